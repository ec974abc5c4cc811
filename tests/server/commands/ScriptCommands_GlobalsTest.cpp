// Global variables set by scripts, the journal's quest pictures and
// removals, custom tokens and the plain script values.
#include <gtest/gtest.h>

#include <filesystem>

#include "CommandFamilyFixture.h"
#include "datatools/TwoDABuilder.h"
#include "resources/CTlkTable.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/app/CQVScriptGlobals.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Runs the commands with which scripts change lasting state, and checks the result in the object
// that holds it instead of trusting a second command. SetUp writes and loads a catalogue with one
// global of each kind, because a name is stored only by the command of its own kind. Number and
// Boolean read the globals store directly, while SentTokens collects what went to the client.
// Journal and picture tests build their party, faction and entries by hand before calling a
// command.
class ScriptCommandsGlobalsTest : public CommandFamilyFixture {
protected:
    void SetUp() override
    {
        CommandFamilyFixture::SetUp();
        DataTools::TwoDATable catalogue{{"Name", "Type"}, {}, {}};
        for (const auto& [name, type] : {std::pair{"Gate_Count", "NUMBER"}, {"Door_Open", "BOOLEAN"},
                                         {"Camp_Spot", "LOCATION"}, {"Pilot_Name", "STRING"}}) {
            // The row label is taken from the row count before the push, so the rows are labelled
            // 0 to 3 in the order listed.
            catalogue.rows.push_back({std::to_string(catalogue.rows.size()), {name, type}});
        }
        std::filesystem::create_directories(m_folder / "tables");
        Write("tables/globalcat.2da", DataTools::BuildTextTwoDA(catalogue));
        ASSERT_TRUE(Manager().AddDirectorySource("ARC:tables"));
        Globals().LoadCatalogue("globalcat");
    }

    CQVScriptGlobals& Globals() { return *m_server->GetScriptGlobals(); }

    std::int32_t Number(const char* name)
    {
        // Starts at 0, so a name the store does not know and a stored 0 look the same to the
        // caller. The signed byte is widened on return, which keeps its sign and makes a failed
        // check print a number instead of a character.
        std::int8_t value = 0;
        Globals().GetNumber(name, value);
        return value;
    }
    std::int32_t Boolean(const char* name)
    {
        std::int32_t value = 0;
        Globals().GetBoolean(name, value);
        return value;
    }

    std::vector<std::pair<std::int32_t, std::string>> SentTokens()
    {
        std::vector<std::pair<std::int32_t, std::string>> tokens;
        // Take removes the messages it returns, so each call of this helper sees only the tokens
        // sent since the previous one.
        for (const auto& message : m_client.Take(CQVSMessage::kMajorCustomToken)) {
            BodyReader body(message);
            EXPECT_EQ(message.minor, CQVSMessage::kCustomTokenOne);
            // Read into a variable first: the number comes before the text in the message, and C++
            // does not fix the order in which function arguments are evaluated.
            const std::int32_t number = body->ReadInt32(32);
            tokens.emplace_back(number, body->ReadText(32).GetChars());
        }
        return tokens;
    }
};

TEST_F(ScriptCommandsGlobalsTest, EveryCommandKeepsTheStackBalanced)
{
    const ObjectId notCreature = m_area->GetId();
    // Several rows give the command nothing to work on: "Nobody" is not in the catalogue, token 3
    // is below the first number accepted, and the area is no creature. The arguments must come off
    // the stack all the same.
    ExpectCases({
        {160, {TextArg("Nobody"), TextArg("x")}, 2, R::None()},
        {268, {IntArg(0)}, 1, R::None()},
        {284, {IntArg(3), TextArg("x")}, 2, R::None()},
        {368, {TextArg("q_none")}, 1, R::None()},
        {565, {}, 0, R::Int(0)},
        {579, {TextArg("Nobody"), IntArg(1)}, 2, R::None()},
        {581, {TextArg("Nobody"), IntArg(1)}, 2, R::None()},
        {678, {TextArg("q"), ObjectArg(notCreature), IntArg(2), IntArg(1), IntArg(0)}, 5, R::None()},
        {693, {TextArg("Nobody"), LocationArg({1, 2, 3})}, 2, R::None()},
        {761, {}, 0, R::Int(1)},
    }, kInvalidObjectId, 0);
}

TEST_F(ScriptCommandsGlobalsTest, AScriptStoresGlobalsOfEachKind)
{
    // Numbers keep their low byte, read back signed; any non-zero boolean
    // is 1; a name of another kind changes nothing.
    AddScriptText("k_globals", R"(
        CONSTANT int 300
        CONSTANT string "Gate_Count"
        CALL_COMMAND 581 2
        CONSTANT int 5
        CONSTANT string "Door_Open"
        CALL_COMMAND 579 2
        CONSTANT int 1
        CONSTANT string "Gate_Count"
        CALL_COMMAND 579 2
        CONSTANT string "Vela"
        CONSTANT string "Pilot_Name"
        CALL_COMMAND 160 2
        RETURN
    )");
    // The script pushes the value first and the name last, because a command finds its first
    // argument on top of the stack. 300 is 256 + 44, so 44 is stored. The third call offers
    // "Gate_Count" to the boolean command and has to leave that 44 alone.
    ASSERT_EQ(Machine().RunNamedScript("k_globals", kInvalidObjectId, 0), 1);
    EXPECT_EQ(Number("Gate_Count"), 44);
    EXPECT_EQ(Boolean("Door_Open"), 1);
    CExoText pilot;
    Globals().GetString("Pilot_Name", pilot);
    EXPECT_STREQ(pilot.GetChars(), "Vela");

    ASSERT_EQ(Call(581, {TextArg("Gate_Count"), IntArg(-1)}), 0);
    EXPECT_EQ(Number("Gate_Count"), -1);
    ASSERT_EQ(Call(693, {TextArg("Camp_Spot"), LocationArg({4, 5, 6}, {0, 1, 0})}), 0);
    CQVSLocation camp;
    Globals().GetLocation("Camp_Spot", camp);
    EXPECT_EQ(camp.position, (Vector{4, 5, 6}));
    EXPECT_EQ(camp.orientation, (Vector{0, 1, 0}));
    EXPECT_EQ(StackCount(), 0);
}

TEST_F(ScriptCommandsGlobalsTest, ScriptTokensAreStoredAndSent)
{
    Hero();
    CTlkTable& table = *GetTlkTable();
    // Clears tokens sent up to now, so that the checks below see only those of this test's own
    // calls.
    m_client.Take(CQVSMessage::kMajorCustomToken);
    // The limit lies between 9 and 10: number 9 is dropped without an error, so the call still
    // answers 0, and 10 is taken.
    ASSERT_EQ(Call(284, {IntArg(9), TextArg("ignored")}), 0);
    EXPECT_TRUE(SentTokens().empty());
    // Looks in the table as well, since storing a token and sending it are separate effects and
    // either could happen without the other.
    for (const CTlkCustomToken& token : table.GetCustomTokens()) {
        EXPECT_NE(token.number, 9);
    }
    ASSERT_EQ(Call(284, {IntArg(10), TextArg("Aurin Spire")}), 0);
    EXPECT_EQ(SentTokens(), (std::vector<std::pair<std::int32_t, std::string>>{{10, "Aurin Spire"}}));
    bool stored = false;
    for (const CTlkCustomToken& token : table.GetCustomTokens()) {
        stored = stored || (token.number == 10 && token.value == CExoText("Aurin Spire"));
    }
    EXPECT_TRUE(stored);
}

TEST_F(ScriptCommandsGlobalsTest, PlainValuesAreKept)
{
    EXPECT_EQ(Call(565, {}), 0);
    EXPECT_EQ(PopIntResult(), 0) << "no script ran with a parameter yet";
    AddScriptText("k_none", "RETURN");
    // Command 8 runs a script with a parameter, and 565 reads that parameter. The 77 is still
    // there after the script has returned.
    ASSERT_EQ(Call(8, {TextArg("k_none"), ObjectArg(kInvalidObjectId), IntArg(77)}), 0);
    ASSERT_EQ(Call(565, {}), 0);
    EXPECT_EQ(PopIntResult(), 77);

    ASSERT_EQ(Call(268, {IntArg(-40)}), 0);
    ASSERT_EQ(Call(267, {}), 0);
    EXPECT_EQ(PopIntResult(), -40);
}

TEST_F(ScriptCommandsGlobalsTest, QuestPicturesReachTheChosenCreatures)
{
    CQVSCreature& hero = Hero();
    CQVSCreature& ally = Make<CQVSCreature>(2.0f);
    CQVSCreature& stranger = Make<CQVSCreature>(3.0f);
    // Ids start at 0, so a count of 3 is the smallest that includes the faction with id 2 used
    // below.
    m_server->GetFactionRegistry()->SetFactionCount(3);
    CQVSFaction* const faction = m_server->GetFactionRegistry()->GetFactionById(2);
    ASSERT_NE(faction, nullptr);
    faction->EnrollMember(hero.GetId(), 1);
    faction->EnrollMember(ally.GetId(), 1);
    // The picture is kept on the creature itself, as a local variable whose name is a fixed prefix
    // followed directly by the quest's tag.
    const CExoText variable("ZB_JOURNAL_PICTUREq_relic");
    const auto picture = [&variable](CQVSCreature& creature) { return creature.localVariables.GetInt(variable); };

    struct Case {
        ObjectId target;
        std::int32_t allParty;
        std::int32_t allPlayers;
        std::int32_t hero;
        std::int32_t ally;
        std::int32_t stranger;
    };
    // Without flags only the target gets the picture. The party flag widens this to the target's
    // faction, here hero and ally. The player flag wins over both: in the last row the stranger is
    // the target and still gets nothing, because only the hero is controlled by a player.
    const Case cases[] = {
        {stranger.GetId(), 0, 0, 0, 0, 7},
        {hero.GetId(), 1, 0, 7, 7, 0},
        {stranger.GetId(), 1, 1, 7, 0, 0},
    };
    for (const Case& c : cases) {
        // Pictures stay set between calls, so without this reset the stranger's 7 from the first
        // row would fail the second.
        for (CQVSCreature* creature : {&hero, &ally, &stranger}) {
            creature->localVariables.SetInt(variable, 0);
        }
        ASSERT_EQ(Call(678, {TextArg("q_relic"), ObjectArg(c.target), IntArg(7), IntArg(c.allParty),
                             IntArg(c.allPlayers)}),
                  0);
        EXPECT_EQ(picture(hero), c.hero);
        EXPECT_EQ(picture(ally), c.ally);
        EXPECT_EQ(picture(stranger), c.stranger);
    }
}

TEST_F(ScriptCommandsGlobalsTest, ARemovedQuestLeavesTheJournal)
{
    CQVSQuestJournal& journal = m_server->GetPartyState().GetQuestJournal();
    CQVJournalEntry entry;
    entry.tag = "q_relic";
    entry.state = 20;
    // Stored directly, before any hero exists, so the first removal has something to remove and is
    // stopped only by the missing player.
    journal.AppendEntry(entry);
    // Without a player's creature nobody's journal changes.
    ASSERT_EQ(Call(368, {TextArg("q_relic")}), 0);
    EXPECT_EQ(journal.GetQuestState("q_relic"), 20);
    Hero();
    ASSERT_EQ(Call(368, {TextArg("q_relic")}), 0);
    // A quest that is not in the journal reads as state 0, which is why the entry was given
    // another state.
    EXPECT_EQ(journal.GetQuestState("q_relic"), 0);
}

} // namespace
