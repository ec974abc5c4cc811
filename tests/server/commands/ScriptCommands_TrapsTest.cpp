// Traps: the settings of a trap trigger, placeable or door, the creatures
// that found it, and disarming it.
#include <gtest/gtest.h>

#include "ObjectCommandsFixture.h"
#include "server/app/CQVSEvent.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/CQVSWaypoint.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Arms trap records on triggers, doors and placeables, then reads and changes them through the
// trap commands. A trigger takes its difficulties from the rules table while a door uses its own
// record, so the two are given different numbers. Finding a trap adds the creature to the record's
// list, and disarming goes through queued events, so the tests look at the queue and then run it.
// Objects without a trap must give the defaults.
constexpr std::int32_t kTrapType = 3;

class ScriptCommandsTrapsTest : public ObjectCommandsFixture {
protected:
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // 25 and 18 differ from the 12 and 14 that Arm writes, so a result shows whether it came
        // from this row or from the object's record.
        DataTools::SetCells(set.tables["traps"].table, kTrapType,
                            {{"Label", "shock"}, {"DisarmDCMod", "25"}, {"DetectDCMod", "18"}});
    }

    static void Arm(CQVSTrapRecord& trap)
    {
        // The flags are set to 1 except trapOneShot, which lets a command that reads the wrong
        // flag show up as 1 where 0 is expected.
        trap.trapFlag = 1;
        trap.trapType = kTrapType;
        trap.trapDisarmable = 1;
        trap.trapDetectable = 1;
        trap.trapOneShot = 0;
        trap.trapFlagged = 1;
        trap.disarmDC = 12;
        trap.trapDetectDC = 14;
    }
};

TEST_F(ScriptCommandsTrapsTest, EachKindGivesItsSettingsAndAnythingElseTheDefaults)
{
    CQVSTrigger& mine = Make<CQVSTrigger>(0.0f);
    Arm(mine.trap);
    // A trigger carries its own mark of being a trap outside the record; the disarming test relies
    // on this mark alone.
    mine.isTrap = 1;
    mine.keyName = "mine_key";
    mine.creatorId = 0x55;
    CQVSDoor& door = Make<CQVSDoor>(0.0f);
    Arm(door.trap);
    door.lock.keyName = "door_key";
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    struct Case {
        std::int32_t command;
        std::int32_t trigger;
        std::int32_t door;
        std::int32_t other;
    };
    // The columns are trigger, door and an object without a trap. For 535 the trigger gives 25
    // from row 3 of the table and the door its own 12; for 536 they give 18 and 14. The default is
    // 0, except for the trap type of 531, where it is -1.
    const Case cases[] = {
        {527, 1, 1, 0},  {528, 1, 1, 0},   {530, 1, 1, 0},   {531, kTrapType, kTrapType, -1},
        {532, 0, 0, 0},  {535, 25, 12, 0}, {536, 18, 14, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.command);
        EXPECT_EQ(CallInt(row.command, {ObjectArg(mine.GetId())}), row.trigger);
        EXPECT_EQ(CallInt(row.command, {ObjectArg(door.GetId())}), row.door);
        EXPECT_EQ(CallInt(row.command, {ObjectArg(guard.GetId())}), row.other);
    }
    EXPECT_EQ(CallObject(533, {ObjectArg(mine.GetId())}), 0x55u);
    EXPECT_EQ(CallObject(533, {ObjectArg(door.GetId())}), kInvalidObjectId);
    // The comma makes Call run first and leave its text on the stack, then the pop supplies the
    // value to compare. The trigger keeps its key name itself, the door in its lock.
    EXPECT_EQ((Call(534, {ObjectArg(mine.GetId())}), PopTextResult()), "mine_key");
    EXPECT_EQ((Call(534, {ObjectArg(door.GetId())}), PopTextResult()), "door_key");
    EXPECT_EQ((Call(534, {ObjectArg(guard.GetId())}), PopTextResult()), "");
}

TEST_F(ScriptCommandsTrapsTest, AScriptMarksATrapFoundAndACreatureHasNone)
{
    CQVSCreature& scout = Make<CQVSCreature>(0.0f);
    CQVSDoor& door = Make<CQVSDoor>(0.0f);
    Arm(door.trap);
    door.tag = "vault_door";
    // The script has no id for the door and finds it by this tag through command 200.
    Core().module->AddTaggedObject("vault_door", door.GetId());
    // SetTrapDetectedBy(door, self) twice, then
    // GetTrapDetectedBy(door, self) * 10 + GetTrapBaseType(self).
    const std::string findDoor = "    CONSTANT int 0\n    CONSTANT string \"vault_door\"\n    CALL_COMMAND 200 2\n";
    // Arguments are pushed last first, so the script's own object goes on before the door, which
    // ends on top as the first argument. MOVE_SP -4 drops the number that 550 returns, so marks
    // can be strung together without the stack growing.
    const std::string mark = "    CONSTANT object 0\n" + findDoor + "    CALL_COMMAND 550 2\n    MOVE_SP -4\n";
    // 529 gives 1 because the door was found, times 10 makes 10. The scout is a creature without a
    // trap, so 531 adds -1 and the result is 9.
    EXPECT_EQ(RunForInt("k_mark", mark + mark + "    CONSTANT object 0\n" + findDoor +
                                      "    CALL_COMMAND 529 2\n"
                                      "    CONSTANT int 10\n"
                                      "    MULTIPLY ii\n"
                                      "    CONSTANT object 0\n"
                                      "    CALL_COMMAND 531 1\n"
                                      "    ADD ii\n"
                                      "    RETURN\n",
                        scout.GetId()),
              9);
    EXPECT_EQ(door.trap.GetDetectedBy().size(), 1u);
}

TEST_F(ScriptCommandsTrapsTest, ACreatureIsListedOnceAsHavingFoundTheTrap)
{
    CQVSPlaceable& chest = Make<CQVSPlaceable>(0.0f);
    CQVSCreature& scout = Make<CQVSCreature>(0.0f);
    const CQVSWaypoint& post = Make<CQVSWaypoint>(0.0f);
    // Asks the command afresh each time, so it sees the marks made between its calls.
    const auto found = [&](ObjectId who) { return CallInt(529, {ObjectArg(chest.GetId()), ObjectArg(who)}); };
    EXPECT_EQ(found(scout.GetId()), 0);
    EXPECT_EQ(CallInt(550, {ObjectArg(chest.GetId()), ObjectArg(scout.GetId())}), 1);
    // Marking again still answers 1: the answer says that the creature is listed, not that it was
    // added. The chest was never armed, so the list is kept even without a live trap.
    EXPECT_EQ(CallInt(550, {ObjectArg(chest.GetId()), ObjectArg(scout.GetId())}), 1);
    EXPECT_EQ(chest.trap.GetDetectedBy().size(), 1u);
    EXPECT_EQ(found(scout.GetId()), 1);
    // The finder must be a creature and the first object must be able to hold a trap; otherwise
    // the answer is 0.
    EXPECT_EQ(CallInt(550, {ObjectArg(chest.GetId()), ObjectArg(post.GetId())}), 0) << "no creature";
    EXPECT_EQ(CallInt(550, {ObjectArg(scout.GetId()), ObjectArg(scout.GetId())}), 0) << "no trap";
}

TEST_F(ScriptCommandsTrapsTest, DisarmingQueuesEventsOnlyForALiveTrap)
{
    CQVSTrigger& plain = Make<CQVSTrigger>(0.0f);
    CQVSPlaceable& chest = Make<CQVSPlaceable>(0.0f);
    CQVSCreature& scout = Make<CQVSCreature>(0.0f);
    // Empties the queue so that the count below holds only what the three calls add.
    ClearEvents();
    // The trigger lacks its isTrap mark, the placeable its trapFlag, and the creature has no trap
    // at all, so none of them may queue anything.
    for (const ObjectId id : {plain.GetId(), chest.GetId(), scout.GetId()}) {
        ASSERT_EQ(Call(555, {ObjectArg(id)}, scout.GetId(), 1), 0);
    }
    EXPECT_EQ(AIMaster().GetEventCount(), 0u);

    CQVSTrigger& mine = Make<CQVSTrigger>(0.0f);
    mine.isTrap = 1;
    // The mark alone makes this trigger a live trap. It gets the script event first and its own
    // destruction after that, so its script can still run on the trigger.
    ASSERT_EQ(Call(555, {ObjectArg(mine.GetId())}, scout.GetId(), 1), 0);
    EXPECT_EQ(ScriptEvents(),
              (std::vector<PostedEvent>{{scout.GetId(), mine.GetId(), 24, kInvalidObjectId, kInvalidObjectId, 0}}));
    EXPECT_EQ(EventKindsFor(mine.GetId()), (std::vector<std::uint32_t>{kEventSignalEvent, kEventDestroyObject}));
    // Drops the trigger's pending events, so the run further down does not carry them out.
    ClearEvents();

    CQVSDoor& door = Make<CQVSDoor>(0.0f);
    Arm(door.trap);
    // Listed beforehand so that the 0 from 529 at the end shows that disarming forgets who found
    // the trap.
    door.trap.AddDetector(scout.GetId());
    ASSERT_EQ(Call(555, {ObjectArg(door.GetId())}, scout.GetId(), 1), 0);
    // Unlike the trigger, a door stays in the world, so no destruction is queued for it.
    EXPECT_EQ(EventKindsFor(door.GetId()), (std::vector<std::uint32_t>{kEventSignalEvent}));
    RunDueEvents();
    EXPECT_EQ(CallInt(529, {ObjectArg(door.GetId()), ObjectArg(scout.GetId())}), 0);
    EXPECT_EQ(door.trap.trapFlag, 0);
}

TEST_F(ScriptCommandsTrapsTest, EveryCountTakesWhatWasPassedAndTheWrongKindGivesTheDefault)
{
    const CQVSWaypoint& post = Make<CQVSWaypoint>(0.0f);
    // A waypoint is a real object of the wrong kind, which tests more than an invalid id would.
    const ObjectId none = post.GetId();
    std::vector<CommandCase> cases;
    for (const std::int32_t command : {527, 528, 530, 532, 535, 536}) {
        cases.push_back({command, {ObjectArg(none)}, 1, R::Int(0)});
    }
    cases.push_back({529, {ObjectArg(none), ObjectArg(none)}, 2, R::Int(0)});
    cases.push_back({531, {ObjectArg(none)}, 1, R::Int(-1)});
    cases.push_back({533, {ObjectArg(none)}, 1, R::Object()});
    cases.push_back({534, {ObjectArg(none)}, 1, R::Text()});
    cases.push_back({550, {ObjectArg(none), ObjectArg(none)}, 2, R::Int(0)});
    // 555 returns nothing, so not even a default may be left on the stack.
    cases.push_back({555, {ObjectArg(none)}, 1, R::None()});
    ExpectCases(cases);
}

} // namespace
