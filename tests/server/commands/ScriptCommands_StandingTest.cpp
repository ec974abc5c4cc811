// Party, factions, alignment, experience and journal: the commands that
// move creatures between factions, shift alignment, record quests and the
// module's journal notes, and destroy objects.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "datatools/JournalBuilder.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSModule.h"
#include "server/app/CQVSPartyState.h"
#include "server/app/CQVSQuestJournal.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSFaction.h"
#include "server/world/CQVSFactionRegistry.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using namespace ScriptVm;

// Most tests here call a command by number through Call, passing its arguments in order and
// sometimes a caller id with a flag. Call answers 0 even when the command leaves everything as it
// was, as with an unknown faction. A return of 0 is therefore no proof of a change, and each test
// also looks at the creature, module, party or event queue.
class ScriptCommandsStandingTest : public CommandCasesFixture {
protected:
    // Gives row 1 of the appearance table two different heads, 7 and 9, so the head test can tell
    // which of the two columns command 500 read.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        DataTools::SetCells(set.tables["appearance"].table, 1, {{"NORMALHEAD", "7"}, {"BACKUPHEAD", "9"}});
    }

    // Taking the messages also removes them from the client, so the count covers only what arrived
    // since the last call. Drain older messages first, or they are added to the step being
    // measured.
    std::size_t JournalMessages() { return m_client.Take(CQVSMessage::kMajorJournal).size(); }
};

// A row holds the command number, its full argument list, the fewest arguments it accepts and the
// expected result. Command 241, for instance, lists four arguments but needs only one. A command
// added here needs the right minimum as well as the right default.
TEST_F(ScriptCommandsStandingTest, EveryCommandGivesItsDefaultForTheWrongKindOfObject)
{
    const CQVSPlaceable& crate = Make<CQVSPlaceable>(1.0f);
    // The module is an existing object but no creature, so the commands meet an object of the
    // wrong kind rather than a missing one.
    const CommandArgument wrong = ObjectArg(ModuleId());
    using R = CommandResult;
    ExpectCases({{173, {wrong, wrong}, 2, R::None()},
                   {201, {wrong, IntArg(2), IntArg(5)}, 3, R::None()},
                   {209, {wrong, wrong, IntArg(5)}, 3, R::None()},
                   {241, {wrong, FloatArg(0.0f), IntArg(0), FloatArg(0.0f)}, 1, R::None()},
                   {367, {TextArg("q_none"), IntArg(1), IntArg(0)}, 2, R::None()},
                   {389, {IntArg(1), wrong}, 2, R::None()},
                   {412, {wrong, IntArg(1)}, 2, R::None()},
                   {480, {wrong}, 1, R::None()},
                   {500, {wrong, wrong}, 2, R::None()},
                   {572, {wrong, wrong}, 2, R::None()},
                   {574, {IntArg(0), wrong}, 2, R::Int(0)},
                   {669, {IntArg(1), TextArg("a"), TextArg("b")}, 3, R::None()},
                   {670, {IntArg(2), IntArg(7)}, 2, R::None()},
                   {673, {IntArg(1)}, 1, R::None()},
                   {674, {IntArg(2)}, 1, R::None()},
                   {672, {}, 0, R::None()},
                   {694, {IntArg(0), wrong}, 2, R::Int(0)},
                   {697, {IntArg(0), TextArg("c_nobody")}, 2, R::Int(0)},
                   {736, {IntArg(1), IntArg(2)}, 2, R::None()},
                   {737, {IntArg(1), IntArg(2)}, 2, R::None()}},
                  crate.GetId(), 0);
    // Four events fit command 241 being run once for each count from one argument to four.
    // Destroying queues its event even for the module's id, and no other row may add one.
    EXPECT_EQ(AIMaster().GetEventCount(), 4u);
}

// Direction 1 moves toward 50 and stops there, 2 raises and 3 lowers, and the result is held
// between 0 and 100. From 40, direction 1 by 30 would reach 70, so it stops at 50 and records a
// shift of 10.
TEST_F(ScriptCommandsStandingTest, AlignmentMovesTowardItsDirectionWithinItsRange)
{
    CQVSCreature& hero = Hero();
    // The recorded status is not always the distance moved. Direction 2 by 30 from 90 ends at 100,
    // a move of 10, yet records the full 30. Direction 3 records the negated amount, so INT32_MIN,
    // which has no positive counterpart, is recorded as INT32_MAX.
    struct Case {
        std::int32_t direction;
        std::int32_t amount;
        std::int16_t from;
        std::int16_t to;
        std::int32_t status; // 0: none recorded
    };
    // Direction 1 by 5 from 50 has nowhere to go, and direction 7 is unknown; both leave the
    // alignment alone and record no status. A negative amount in direction 1 moves away from 50,
    // which is how 80 ends at 100 in the last case.
    for (const Case& c : {Case{1, 30, 40, 50, 10}, Case{1, 30, 80, 50, -30}, Case{2, 30, 90, 100, 30},
                          Case{3, 10, 50, 40, -10}, Case{1, 5, 50, 50, 0}, Case{7, 10, 50, 50, 0},
                          // The extreme ints land on the ends of the scale.
                          Case{2, INT32_MAX, 90, 100, INT32_MAX}, Case{2, INT32_MIN, 50, 0, INT32_MIN},
                          Case{3, INT32_MAX, 50, 0, -INT32_MAX}, Case{3, INT32_MIN, 50, 100, INT32_MAX},
                          Case{1, INT32_MIN, 80, 100, INT32_MAX}}) {
        SCOPED_TRACE(testing::Message() << c.direction << " by " << c.amount << " from " << c.from);
        hero.GetStatistics().GoodEvil = c.from;
        // Both the status events and the feedback pile up across cases, so they are emptied before
        // each call. Otherwise the size check of 1 would count the shifts of earlier cases.
        m_itemLink.statusEvents.clear();
        Feedback();
        ASSERT_EQ(Call(201, {ObjectArg(hero.GetId()), IntArg(c.direction), IntArg(c.amount)}), 0);
        EXPECT_EQ(hero.GetStatistics().GoodEvil, c.to);
        // Feedback 108 is sent exactly once in each case, even when the alignment stays where it
        // was.
        EXPECT_EQ(Feedback(), std::vector<std::uint16_t>{108});
        if (c.status == 0) {
            EXPECT_TRUE(m_itemLink.statusEvents.empty());
        } else {
            ASSERT_EQ(m_itemLink.statusEvents.size(), 1u);
            EXPECT_EQ(m_itemLink.statusEvents.front(), std::make_pair(4, c.status));
        }
    }
}

// Follows one quest through 3, 5, 5 and 3: up to 5, a refused step back, then the same step with
// the third argument set to 1. Leaving that argument out means lowering is not allowed.
TEST_F(ScriptCommandsStandingTest, QuestStatesRiseUnlessLoweringIsAllowed)
{
    const std::vector<DataTools::JournalQuest> quests = {
        {.tag = "q_harbour", .name = "Harbour", .states = {{3, "Find the pilot.", 0.0f, 0}, {5, "Found.", 0.0f, 1}}}};
    // The journal is built and written before its directory is added as a source, and both come
    // before the first call to command 367, which needs the quest's states.
    Write("journal/global.jrl", DataTools::BuildJournal(quests));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:journal"));
    Hero();
    CQVSQuestJournal& journal = *GetServerJournal();
    // A negative state is stored without its sign, so -3 becomes 3.
    ASSERT_EQ(Call(367, {TextArg("q_harbour"), IntArg(-3)}), 0);
    EXPECT_EQ(journal.GetQuestState("q_harbour"), 3);
    ASSERT_EQ(Call(367, {TextArg("q_harbour"), IntArg(5)}), 0);
    EXPECT_EQ(journal.GetQuestState("q_harbour"), 5);
    ASSERT_EQ(Call(367, {TextArg("q_harbour"), IntArg(3)}), 0);
    EXPECT_EQ(journal.GetQuestState("q_harbour"), 5);
    ASSERT_EQ(Call(367, {TextArg("q_harbour"), IntArg(3), IntArg(1)}), 0);
    EXPECT_EQ(journal.GetQuestState("q_harbour"), 3);
    // Command 367 returns nothing, so four calls must leave the stack empty; a leftover value
    // would show an argument not taken or a result wrongly pushed.
    EXPECT_EQ(StackCount(), 0);
}

// The arguments of command 241 are the object, the delay in seconds, the fade flag and the fade
// delay in seconds. The slot is cleared during the call, while the object itself stays until its
// event comes due.
TEST_F(ScriptCommandsStandingTest, DestroyingWaitsItsDelayButFreesThePartySlotAtOnce)
{
    CQVSCreature& companion = Make<CQVSCreature>(1.0f);
    CQVSPartyState& party = Core().GetPartyState();
    party.SetNPCCreatureId(2, companion.GetId());
    // Seconds become milliseconds: 2.0 puts the event at kTime + 2000, and 1.5 gives a fade delay
    // of 1500.
    ASSERT_EQ(Call(241, {ObjectArg(companion.GetId()), FloatArg(2.0f), IntArg(1), FloatArg(1.5f)}), 0);
    EXPECT_EQ(party.GetNPCCreatureId(2), kInvalidObjectId);
    EXPECT_EQ(companion.GetDestroyFadeFlag(), 1);
    EXPECT_EQ(companion.GetFadeDelay(), 1500);
    const auto events = AIMaster().GetQueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front()->kind, kEventDestroyObject);
    EXPECT_EQ(events.front()->target, companion.GetId());
    EXPECT_EQ(events.front()->time, kTime + 2000);
    // Without this the event of the first call would still be queued, and the check for zero
    // events below could not show that the second was refused.
    ClearEvents();

    // Delays too long for an int saturate, and a day or more is refused.
    ASSERT_EQ(Call(241, {ObjectArg(companion.GetId()), FloatArg(1e12f), IntArg(0), FloatArg(-1e12f)}), 0);
    EXPECT_EQ(AIMaster().GetEventCount(), 0u);
    // The fade delay is stored even though the destruction was refused, so the two are handled
    // separately. -1e12 seconds is far below the range of an int and stops at its lowest value.
    EXPECT_EQ(companion.GetFadeDelay(), INT32_MIN);
}

// Each of the four commands changes the module's notes and must send the client exactly one
// journal message. The message count is read after each step, which also resets it for the next.
TEST_F(ScriptCommandsStandingTest, JournalNotesAreSentOnceEach)
{
    Hero();
    // Drops whatever creating the hero sent, so that the first count below belongs to command 669
    // alone.
    JournalMessages();
    CQVSModule& module = *Core().module;
    ASSERT_EQ(Call(669, {IntArg(4), TextArg("Harbour"), TextArg("Find the pilot")}), 0);
    ASSERT_EQ(module.GetJournalNotes().size(), 1u);
    EXPECT_STREQ(module.GetJournalNotes().front().second.GetChars(), "Find the pilot");
    EXPECT_EQ(module.GetJournalNotes().front().day, kDay);
    EXPECT_EQ(JournalMessages(), 1u);
    // Adds a number note under the same id, 4, as the text note, which sets up the removal that
    // follows.
    ASSERT_EQ(Call(670, {IntArg(4), IntArg(12)}), 0);
    EXPECT_EQ(JournalMessages(), 1u);
    ASSERT_EQ(Call(673, {IntArg(4)}), 0);
    ASSERT_EQ(module.GetJournalNotes().size(), 1u);
    // Command 673 removes the text note only. The number note with the same id stays, so an id
    // does not identify a note without its type.
    EXPECT_TRUE(module.GetJournalNotes().front().isNumber);
    EXPECT_EQ(JournalMessages(), 1u);
    ASSERT_EQ(Call(672, {}), 0);
    EXPECT_TRUE(module.GetJournalNotes().empty());
    EXPECT_EQ(JournalMessages(), 1u);
}

// Command 173 copies the faction of another creature, 412 sets one by number, and 736 and 737 move
// the members of one faction to another. The steps build on each other: the raider must be in
// faction 1 before the guard can take it over.
TEST_F(ScriptCommandsStandingTest, FactionChangesSkipPlayerCharactersAndUnknownFactions)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreature& raider = Make<CQVSCreature>(2.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(3.0f);
    CQVSCreature& hero = Hero();
    // The registry needs its factions before members can be enrolled. With a count of 5, number
    // 999 names none, and the guard keeps faction 2.
    m_server->GetFactionRegistry()->SetFactionCount(5);
    CQVSFaction* const hostile = m_server->GetFactionRegistry()->GetFactionById(1);
    ASSERT_NE(hostile, nullptr);
    hostile->EnrollMember(raider.GetId(), 1);
    const std::int32_t heroFaction = hero.GetFactionId();

    ASSERT_EQ(Call(173, {ObjectArg(guard.GetId()), ObjectArg(raider.GetId())}), 0);
    EXPECT_EQ(guard.GetFactionId(), 1);
    ASSERT_EQ(Call(412, {ObjectArg(guard.GetId()), IntArg(2)}), 0);
    EXPECT_EQ(guard.GetFactionId(), 2);
    ASSERT_EQ(Call(412, {ObjectArg(guard.GetId()), IntArg(999)}), 0);
    EXPECT_EQ(guard.GetFactionId(), 2);
    ASSERT_EQ(Call(412, {ObjectArg(hero.GetId()), IntArg(1)}), 0);
    ASSERT_EQ(Call(173, {ObjectArg(hero.GetId()), ObjectArg(raider.GetId())}), 0);
    // Neither way of changing factions moved the hero, though faction 1 is valid and the same
    // calls worked for the guard.
    EXPECT_EQ(hero.GetFactionId(), heroFaction);
    ASSERT_EQ(Call(412, {ObjectArg(crate.GetId()), IntArg(3)}), 0);
    // A placeable keeps its faction number in its own field, so the test reads that field instead
    // of asking for a faction id as it does for creatures.
    EXPECT_EQ(crate.faction, 3u);

    // Moving an area's members needs a caller; the raider then belongs to
    // faction 3 and its combat is over.
    raider.inCombat = 1;
    // The command reaches creatures through the area, so the raider has to be attached to it
    // before the move.
    ASSERT_EQ(m_area->AttachObject(raider.GetId(), 0), 1);
    // The guard's id is passed, but the flag after it is 0, so the command has no valid caller and
    // the raider stays in faction 1. The same call with 1 moves it.
    ASSERT_EQ(Call(736, {IntArg(1), IntArg(3)}, guard.GetId(), 0), 0);
    EXPECT_EQ(raider.GetFactionId(), 1);
    ASSERT_EQ(Call(736, {IntArg(1), IntArg(3)}, guard.GetId(), 1), 0);
    EXPECT_EQ(raider.GetFactionId(), 3);
    EXPECT_EQ(raider.inCombat, 0);
    // The area itself can be the caller of command 737; a creature inside it is not required.
    ASSERT_EQ(Call(737, {IntArg(3), IntArg(1)}, m_area->GetId(), 1), 0);
    EXPECT_EQ(raider.GetFactionId(), 1);
}

// Runs the commands from script text instead of Call, which also checks the order in which
// arguments come off the stack.
TEST_F(ScriptCommandsStandingTest, AScriptMovesAlignmentTowardNeutralAndDestroysItsCaller)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    guard.GetStatistics().GoodEvil = 80;
    // Arguments are pushed last first, so command 201 receives the caller, direction 1 and amount
    // 30, and 80 falls to 50. Object 0 stands for the caller given to RunNamedScript. Command 241
    // is called with two arguments, leaving both fade settings at their defaults.
    AddScriptText("k_party", R"(
        CONSTANT int 30
        CONSTANT int 1
        CONSTANT object 0
        CALL_COMMAND 201 3
        CONSTANT float 2.0
        CONSTANT object 0
        CALL_COMMAND 241 2
        RETURN
    )");
    ASSERT_EQ(Machine().RunNamedScript("k_party", guard.GetId(), 1), 1);
    EXPECT_EQ(guard.GetStatistics().GoodEvil, 50);
    ASSERT_EQ(AIMaster().GetEventCount(), 1u);
    EXPECT_EQ(AIMaster().GetQueuedEvents().front()->time, kTime + 2000);
}

TEST_F(ScriptCommandsStandingTest, HeadsClassesAndReputationsAreCopiedAddedAndShifted)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreature& twin = Make<CQVSCreature>(2.0f);
    // Points at the table row filled in AddRules. Command 500 takes the head from the twin's row:
    // 7 normally, 9 once the twin's backup flag is set.
    twin.GetStatistics().Appearance_Type = 1;
    ASSERT_EQ(Call(500, {ObjectArg(guard.GetId()), ObjectArg(twin.GetId())}), 0);
    EXPECT_EQ(guard.GetStatistics().Appearance_Head, 7);
    twin.GetStatistics().UseBackupHead = 1;
    ASSERT_EQ(Call(500, {ObjectArg(guard.GetId()), ObjectArg(twin.GetId())}), 0);
    EXPECT_EQ(guard.GetStatistics().Appearance_Head, 9);

    // The party gets what the creature lacks for its next level.
    CQVSCreatureStatistics& stats = guard.GetStatistics();
    const std::int32_t pool = Core().GetPartyState().GetExperiencePool();
    // Worked out before the call, because the command changes the classes these numbers belong to.
    const std::int32_t lacking = static_cast<std::int32_t>(stats.GetExperienceForNextLevel() - stats.Experience);
    ASSERT_EQ(Call(389, {IntArg(2), ObjectArg(guard.GetId())}), 0);
    EXPECT_EQ(stats.ClassCount, 2);
    EXPECT_EQ(stats.GetClassId(1), 2);
    // The new class starts at level 0; the creature gains the class but no level in it.
    EXPECT_EQ(stats.GetClassLevel(1, 0), 0);
    EXPECT_EQ(Core().GetPartyState().GetExperiencePool(), pool + lacking);
    // A creature past its next level's experience lacks nothing.
    stats.Experience = 4000000000u;
    ASSERT_EQ(Call(389, {IntArg(4), ObjectArg(guard.GetId())}), 0);
    // Class 4 takes position 1 from class 2, which the first call had put there, rather than a
    // third position.
    EXPECT_EQ(stats.GetClassId(1), 4);
    EXPECT_EQ(Core().GetPartyState().GetExperiencePool(), pool + lacking);

    // The guard's faction thinks less of the twin's.
    CQVSFactionRegistry& table = *m_server->GetFactionRegistry();
    table.SetFactionCount(5);
    table.GetFactionById(2)->EnrollMember(guard.GetId(), 1);
    table.GetFactionById(3)->EnrollMember(twin.GetId(), 1);
    // The twin's faction comes first and the guard's second. Command 209 takes the creatures the
    // other way round.
    const std::int32_t before = table.GetReputation(3, 2);
    ASSERT_EQ(Call(209, {ObjectArg(guard.GetId()), ObjectArg(twin.GetId()), IntArg(-20)}), 0);
    EXPECT_EQ(table.GetReputation(3, 2), before - 20);
    // Any int a script passes lands on the ends of the scale.
    ASSERT_EQ(Call(209, {ObjectArg(guard.GetId()), ObjectArg(twin.GetId()), IntArg(INT32_MAX)}), 0);
    EXPECT_EQ(table.GetReputation(3, 2), 100);
    ASSERT_EQ(Call(209, {ObjectArg(guard.GetId()), ObjectArg(twin.GetId()), IntArg(INT32_MIN)}), 0);
    EXPECT_EQ(table.GetReputation(3, 2), 0);
    // The last call left the reputation at 0, so adding before - 20 brings it back to the value
    // reached by the first shift.
    ASSERT_EQ(Call(209, {ObjectArg(guard.GetId()), ObjectArg(twin.GetId()), IntArg(before - 20)}), 0);
    // Once the twin is a plot creature the same shift of -20 is ignored. Had it counted, the
    // reputation would fall below before - 20.
    twin.plot = 1;
    ASSERT_EQ(Call(209, {ObjectArg(guard.GetId()), ObjectArg(twin.GetId()), IntArg(-20)}), 0);
    EXPECT_EQ(table.GetReputation(3, 2), before - 20);
}

TEST_F(ScriptCommandsStandingTest, AreaExperienceIsGrantedOnceAndPlayersJoinTheirLeadersFaction)
{
    CQVSCreature& scout = Make<CQVSCreature>(1.0f);
    m_area->SetStealthXPEnabled(1);
    m_area->SetStealthXPMax(100);
    m_area->SetStealthXPCurrent(40);
    const std::int32_t pool = Core().GetPartyState().GetExperiencePool();
    // The first call grants the 40 the area currently holds, not its maximum of 100. The second
    // finds nothing left, so the pool gains 40 rather than 80 and only one status event is
    // recorded.
    for (int call = 0; call < 2; ++call) {
        ASSERT_EQ(Call(480, {ObjectArg(scout.GetId())}), 0);
    }
    EXPECT_EQ(Core().GetPartyState().GetExperiencePool(), pool + 40);
    EXPECT_EQ(m_itemLink.statusEvents, (std::vector<std::pair<std::int32_t, std::int32_t>>{{3, 40}}));

    CQVSCreature& leader = Make<CQVSCreature>(2.0f);
    CQVSCreature& member = Make<CQVSCreature>(3.0f);
    CQVSFactionRegistry& table = *m_server->GetFactionRegistry();
    table.SetFactionCount(5);
    table.GetFactionById(4)->EnrollMember(leader.GetId(), 1);
    table.GetFactionById(2)->EnrollMember(member.GetId(), 1);
    leader.GetStatistics().IsPC = 1;
    // Everything but this flag is ready for the move, so the first call staying at faction 2 and
    // the second reaching 4 depend on the flag alone.
    member.GetStatistics().IsPC = 0;
    ASSERT_EQ(Call(572, {ObjectArg(member.GetId()), ObjectArg(leader.GetId())}), 0);
    EXPECT_EQ(member.GetFactionId(), 2) << "only player characters move";
    member.GetStatistics().IsPC = 1;
    ASSERT_EQ(Call(572, {ObjectArg(member.GetId()), ObjectArg(leader.GetId())}), 0);
    EXPECT_EQ(member.GetFactionId(), 4);
}

} // namespace
