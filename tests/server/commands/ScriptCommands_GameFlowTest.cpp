// Global values read back by scripts, the journal's states and experience,
// the difficulty, the client's state, the end of the game, feedback lines
// and the character save request.
#include <gtest/gtest.h>

#include <filesystem>

#include "CommandFamilyFixture.h"
#include "datatools/JournalBuilder.h"
#include "datatools/TwoDABuilder.h"
#include "exobase/CExoSystem.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/app/CQVServerInfo.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Calls script commands by number and checks what they answer and what they change outside the
// script. SetUp builds on the base fixture: it writes a small catalogue of globals and a journal
// into a folder, registers that folder as a resource source and only then loads the catalogue from
// it by name. The tests put state straight into the server's objects or the fake client link, run
// a command through Call, and take the answer off the script stack with the Pop helper of the
// matching type. Effects on the client are read from m_familyLink or from the messages m_client
// has collected.
class ScriptCommandsGameFlowTest : public CommandFamilyFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // Row 0 has a multiplier and row 1 has none, so command 523 can be tried both with a cell
        // to read (0.5) and with its fallback of 1.0.
        DataTools::SetCells(set.tables["difficultyopt"].table, 0, {{"Label", "easy"}, {"MULTIPLIER", "0.5"}});
        DataTools::SetCells(set.tables["difficultyopt"].table, 1, {{"Label", "hard"}});
    }

    void SetUp() override
    {
        // Comes first because the steps below use the folder, the resource manager and the server
        // of the base fixture.
        CommandFamilyFixture::SetUp();
        DataTools::TwoDATable catalogue{{"Name", "Type"}, {{"0", {"Gate_Count", "NUMBER"}}, {"1", {"Door_Open", "BOOLEAN"}}}, {}};
        std::filesystem::create_directories(m_folder / "data");
        Write("data/globalcat.2da", DataTools::BuildTextTwoDA(catalogue));
        Write("data/global.jrl", DataTools::BuildJournal({{.tag = "q_relic", .name = "The Relic", .xp = 250},
                                                          {.tag = "q_spire", .name = "The Spire", .xp = 40}}));
        // The files are written before their folder is added, and the catalogue is asked for by
        // its bare name afterwards, so swapping these steps would leave LoadCatalogue without a
        // source to find it in.
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:data"));
        m_server->GetScriptGlobals()->LoadCatalogue("globalcat");
    }
};

TEST_F(ScriptCommandsGameFlowTest, EveryCommandKeepsTheStackBalanced)
{
    // The area is a real object but no creature, so commands 525 and 526 get an id that resolves
    // and still have no player to write to.
    const ObjectId notCreature = m_area->GetId();
    m_server->GetServerOptions()->SetDifficultyLevel(3);
    // The number after the arguments is how many a script must pass. It is lower than the listed
    // count where trailing ones may be left out: 525 lists three here with 2 required, and is
    // called with two further down.
    ExpectCases({
        {194, {TextArg("Nobody")}, 1, R::Text()},
        {267, {}, 0, R::Int(0)},
        {364, {IntArg(0), TextArg("x"), IntArg(1)}, 3, R::None()},
        {365, {}, 0, R::Int(0)},
        {369, {TextArg("q_relic")}, 1, R::Int(0)},
        {384, {TextArg("q_none")}, 1, R::Int(0)},
        {508, {IntArg(-1)}, 1, R::None()},
        {513, {}, 0, R::Int(3)},
        {523, {}, 0, R::Float(1.0f)},
        {525, {IntArg(5), ObjectArg(notCreature), IntArg(0)}, 2, R::None()},
        {526, {TextArg("x"), ObjectArg(notCreature), IntArg(0)}, 2, R::None()},
        {557, {}, 0, R::None()},
        {564, {IntArg(0)}, 0, R::None()},
        {578, {TextArg("Nobody")}, 1, R::Int(0)},
        {580, {TextArg("Nobody")}, 1, R::Int(0)},
        {692, {TextArg("Nobody")}, 1, R::Location()},
        {701, {}, 0, R::Int(0)},
        {711, {}, 0, R::Text()},
        {748, {IntArg(0)}, 1, R::Int(0)},
        {764, {IntArg(0)}, 1, R::Int(0)},
    }, kInvalidObjectId, 0);
    // The name commands and the cheat flag answer -2000 for an argument
    // that is not there.
    for (const std::int32_t command : {194, 578, 580, 692, 764}) {
        EXPECT_EQ(Commands().DispatchCommand(command, 1), kCommandResultFailed) << command;
    }
    // The journal state command reports its missing argument with a different code, which is why
    // it stands outside the loop.
    EXPECT_EQ(Commands().DispatchCommand(369, 1), kCommandArgumentFailed);
}

TEST_F(ScriptCommandsGameFlowTest, GlobalsReadBackByKind)
{
    CQVScriptGlobals& globals = *m_server->GetScriptGlobals();
    globals.SetNumber("Gate_Count", 200);
    globals.SetBoolean("Door_Open", 1);
    struct Case {
        std::int32_t command;
        const char* name;
        std::int32_t expected;
    };
    // 200 does not fit a signed byte and reads back as 200 - 256 = -56. Asking for a global
    // through the command of the other kind is no error: the call succeeds and answers 0.
    for (const Case& c : {Case{580, "Gate_Count", -56}, Case{578, "Gate_Count", 0}, Case{578, "Door_Open", 1},
                          Case{580, "Door_Open", 0}}) {
        ASSERT_EQ(Call(c.command, {TextArg(c.name)}), 0);
        EXPECT_EQ(PopIntResult(), c.expected) << c.command << " " << c.name;
    }
}

TEST_F(ScriptCommandsGameFlowTest, TheJournalAnswersByTag)
{
    // The experience comes from the journal data, matched exactly.
    for (const auto& [tag, xp] : {std::pair{"q_relic", 250}, {"q_spire", 40}, {"Q_RELIC", 0}}) {
        ASSERT_EQ(Call(384, {TextArg(tag)}), 0);
        EXPECT_EQ(PopIntResult(), xp) << tag;
    }
    CQVJournalEntry entry;
    entry.tag = "q_relic";
    entry.state = 20;
    // The entry is stored before a hero exists, so the first answer of 0 is due to the missing
    // player creature and not to a missing entry.
    m_server->GetPartyState().GetQuestJournal().AppendEntry(entry);
    ASSERT_EQ(Call(369, {TextArg("q_relic")}), 0);
    EXPECT_EQ(PopIntResult(), 0) << "no player controls a creature";
    Hero();
    // The state is found under a tag in different case, while the experience lookup above answers
    // 0 for "Q_RELIC".
    ASSERT_EQ(Call(369, {TextArg("Q_Relic")}), 0);
    EXPECT_EQ(PopIntResult(), 20);
}

TEST_F(ScriptCommandsGameFlowTest, FeedbackGoesOnlyToTheControllingPlayer)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& stranger = Make<CQVSCreature>(4.0f);
    // The result is dropped on purpose of the next check: lines sent before this point must not be
    // counted as output of the commands below.
    Feedback();
    // Suppressed unless the script passes 0, and only for a creature a
    // player controls.
    ASSERT_EQ(Call(525, {IntArg(12), ObjectArg(hero.GetId())}), 0);
    ASSERT_EQ(Call(525, {IntArg(12), ObjectArg(stranger.GetId()), IntArg(0)}), 0);
    EXPECT_TRUE(Feedback().empty());
    ASSERT_EQ(Call(525, {IntArg(12), ObjectArg(hero.GetId()), IntArg(0)}), 0);
    ASSERT_EQ(Call(526, {TextArg("Signal lost"), ObjectArg(hero.GetId()), IntArg(0)}), 0);
    const auto messages = m_client.Take(CQVSMessage::kMajorClientSideMessage);
    ASSERT_EQ(messages.size(), 2u);
    // The body is read in the order it was written: a 16-bit kind, the creature's id in its client
    // form, then the payload. Kind 93 carries a number and kind 94 a text, so a change of width or
    // order on the sending side shows up here.
    BodyReader number(messages[0]);
    EXPECT_EQ(number->ReadUInt16(16), 93);
    EXPECT_EQ(number->ReadUInt64(), ServerToClientObjectId(hero.GetId()));
    EXPECT_EQ(number->ReadInt32(32), 12);
    BodyReader text(messages[1]);
    EXPECT_EQ(text->ReadUInt16(16), 94);
    EXPECT_EQ(text->ReadUInt64(), ServerToClientObjectId(hero.GetId()));
    EXPECT_STREQ(text->ReadText(32).GetChars(), "Signal lost");
}

TEST_F(ScriptCommandsGameFlowTest, TheClientsStateIsAskedForAndChanged)
{
    m_familyLink.cardGameWon = 1;
    m_familyLink.conversationPending = true;
    m_familyLink.cheatFlag = 1;
    m_familyLink.difficultyOption = 0;
    struct Case {
        std::int32_t command;
        std::vector<CommandArgument> arguments;
        std::int32_t expected;
    };
    // With the cheat flag set, command 764 answers 1 only for argument 0. Argument 1 still gets 0,
    // so the argument takes part in the answer.
    const Case cases[] = {
        {365, {}, 1},
        {701, {}, 1},
        {764, {IntArg(0)}, 1},
        {764, {IntArg(1)}, 0},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Call(c.command, c.arguments), 0);
        EXPECT_EQ(PopIntResult(), c.expected) << c.command;
    }
    // The options' row of "difficultyopt", 1.0 when its cell is missing.
    ASSERT_EQ(Call(523, {}), 0);
    EXPECT_EQ(PopFloatResult(), 0.5f);
    m_familyLink.difficultyOption = 1;
    ASSERT_EQ(Call(523, {}), 0);
    EXPECT_EQ(PopFloatResult(), 1.0f);

    ASSERT_EQ(Call(508, {IntArg(4)}), 0);
    EXPECT_EQ(m_familyLink.screenEffects, std::vector<std::int32_t>{4});

    // The end of the game waits for the closing sequence unless told not
    // to show it.
    ASSERT_EQ(Call(564, {IntArg(0)}), 0);
    // A missing argument does not act like 0: the call with 0 records {1, 0, 0.0}, with no wait,
    // and this one records {1, 1, 5.0}.
    ASSERT_EQ(Call(564, {}), 0);
    EXPECT_EQ(m_familyLink.menuReturns, (std::vector<CommandFamilyClientLink::MenuReturn>{{1, 0, 0.0f}, {1, 1, 5.0f}}));

    ASSERT_EQ(Call(557, {}), 0);
    // Also covers the calls above, since an argument or answer left behind by one of them would
    // still be counted here.
    EXPECT_EQ(StackCount(), 0);
}

TEST_F(ScriptCommandsGameFlowTest, ACardGameStartsWithNoStakeBelowNothingAndOnlyAResourceNameAsItsEndScript)
{
    using Game = CommandFamilyClientLink::CardGame;
    ASSERT_EQ(Call(364, {IntArg(2), TextArg("cards_end"), IntArg(50)}), 0);
    // A stake of -30 is raised to 0, while the -1 in the first argument is passed on unchanged.
    // The two trailing arguments reach the client as given; where they are left out, the link
    // records 0 and the invalid id.
    ASSERT_EQ(Call(364, {IntArg(-1), TextArg("cards_end"), IntArg(-30), IntArg(1), ObjectArg(m_area->GetId())}), 0);
    // A name with a path in it, or one of 19 characters as in the next call, is not handed to the
    // client as the end script. The game itself still starts, with its stake of 5.
    ASSERT_EQ(Call(364, {IntArg(0), TextArg("..\\cards_end"), IntArg(5)}), 0);
    ASSERT_EQ(Call(364, {IntArg(0), TextArg("a_name_far_too_long"), IntArg(5)}), 0);
    EXPECT_EQ(m_familyLink.cardGames,
              (std::vector<Game>{{2, "cards_end", 50, 0, kInvalidObjectId},
                                 {-1, "cards_end", 0, 1, m_area->GetId()},
                                 {0, "", 5, 0, kInvalidObjectId},
                                 {0, "", 5, 0, kInvalidObjectId}}));
    EXPECT_EQ(StackCount(), 0);
}

TEST_F(ScriptCommandsGameFlowTest, ContentFolderOneIsAlwaysThere)
{
    // Only folder 2 gets an alias here. Folder 1 answers 1 without one, and 3 and 7 answer 0
    // because none was added for them.
    GetExoSystem()->GetPathAliases().AddAlias("LIVE2", Aliased("\\live2"));
    struct Case {
        std::int32_t number;
        std::int32_t available;
    };
    for (const Case& c : {Case{1, 1}, Case{2, 1}, Case{3, 0}, Case{7, 0}, Case{-1, 0}}) {
        ASSERT_EQ(Call(748, {IntArg(c.number)}), 0);
        EXPECT_EQ(PopIntResult(), c.available) << c.number;
    }
}

TEST_F(ScriptCommandsGameFlowTest, TheLastSpokenTextIsTheLastConversationsString)
{
    CQVSCreature& listener = Make<CQVSCreature>(2.0f);
    ASSERT_EQ(Call(711, {}), 0);
    EXPECT_EQ(PopTextResult(), "");
    m_server->SetPendingDialogName("Halt there");
    ASSERT_EQ(Call(711, {}), 0);
    EXPECT_EQ(PopTextResult(), "Halt there");
    // A conversation event as scripts build it carries no strings.
    auto* const conversation = new CScriptEventData();
    conversation->eventType = 7;
    // The event is handed over as a raw pointer and is not deleted here. With both delays at 0 it
    // is already due, so RunDueEvents delivers it to the listener before the next call asks for
    // the text.
    AIMaster().ScheduleEventAfter(0, 0, kInvalidObjectId, listener.GetId(), kEventSignalEvent, conversation);
    RunDueEvents();
    ASSERT_EQ(Call(711, {}), 0);
    EXPECT_EQ(PopTextResult(), "");
}

} // namespace
