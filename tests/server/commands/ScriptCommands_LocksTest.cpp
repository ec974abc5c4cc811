// Doors, placeables and their locks as scripts ask about them: the lock's
// settings, whether the object is locked, open or trapped, and whether the
// caller's creature could open it, pick its lock, bash it or force it.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSTrigger.h"

namespace {

using namespace ScriptVm;

// Checks the questions scripts ask about doors, placeables and trap triggers, by changing one
// condition at a time and asking again. Possible puts the target and an action number to command
// 337 for doors or 546 for placeables, with the acting creature as the caller. The tests change
// the same objects step by step, so each expectation depends on the settings left by the steps
// above it. AddRules and Picker supply the two things the answers rest on beyond the object's own
// state, the cost of a power and a skill rank.
constexpr std::int32_t kForceOpenSpell = 93;
// Picker sets this skill and the picking test reads it back, so both must use the same index.
constexpr std::uint8_t kOpenLockSkill = 6;

class ScriptCommandsLocksTest : public CommandCasesFixture {
protected:
    // The power that forces locks, costing 8 force points.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // The row number is the spell's id, so the cells must sit at kForceOpenSpell. The cost of
        // 8 is what the test with CurrentForce at 7 and then 8 relies on.
        DataTools::SetCells(set.tables["spells"].table, kForceOpenSpell,
                            {{"Label", "ForceOpen"}, {"ForcePoints", "8"}, {"TargetType", "2"}});
    }

    // A creature whose rank in the lock-opening skill is the one given.
    CQVSCreature& Picker(std::int8_t rank)
    {
        CQVSCreature& creature = Make<CQVSCreature>(0.5f);
        creature.GetStatistics().SetSkillRank(kOpenLockSkill, rank);
        return creature;
    }

    // Only the target's id goes on the stack, followed by the action. The caller is the creature
    // whose chances are asked about, and the target is left as it was.
    std::int32_t Possible(std::int32_t command, const CQVSObject& target, std::int32_t action, ObjectId caller)
    {
        return CallForInt(command, {ObjectArg(target.GetId()), IntArg(action)}, caller, 0);
    }
};

TEST_F(ScriptCommandsLocksTest, PickingALockNeedsRankAndNoKey)
{
    CQVSCreature& skilled = Picker(5);
    // Makes sure nothing else adds to the rank. The limit of DC 25 below is exact only if the rank
    // read back is 5.
    ASSERT_EQ(skilled.GetStatistics().GetSkillRank(kOpenLockSkill, nullptr, 0), 5);
    CQVSCreature& unskilled = Picker(0);
    CQVSDoor& door = Make<CQVSDoor>(1.0f);
    door.lock.locked = 1;
    struct Case {
        std::uint8_t dc;
        std::int32_t keyRequired;
        const CQVSCreature* picker;
        std::int32_t expected;
    };
    // A lock can be picked when 20 plus the rank reaches its DC: 20 + 5 meets 25 but not 26. Rank
    // 0 fails even at DC 0, so some rank is needed whatever the sum says. A required key rules
    // picking out even at DC 0.
    const Case cases[] = {
        {25, 0, &skilled, 1},   {26, 0, &skilled, 0},   {0, 0, &unskilled, 0},
        {25, 1, &skilled, 0},   {0, 1, &skilled, 0},
    };
    for (const Case& c : cases) {
        door.lock.openLockDC = c.dc;
        door.lock.keyRequired = c.keyRequired;
        EXPECT_EQ(Possible(337, door, 1, c.picker->GetId()), c.expected)
            << "DC " << int(c.dc) << " key " << c.keyRequired << " rank " << (c.picker == &skilled ? 5 : 0);
    }
    // Only locked objects are picked.
    door.lock.locked = 0;
    // The last case left DC 0 with the key required. Clearing the key makes the missing lock the
    // only reason left for the 0.
    door.lock.keyRequired = 0;
    EXPECT_EQ(Possible(337, door, 1, skilled.GetId()), 0);
}

TEST_F(ScriptCommandsLocksTest, EachActionHasItsTest)
{
    CQVSCreature& actor = Picker(0);
    CQVSDoor& door = Make<CQVSDoor>(1.0f);
    door.SetOpenState(CQVSDoor::kStateClosed, 0);
    CQVSPlaceable& chest = Make<CQVSPlaceable>(2.0f);
    chest.ChangeAnimation(CQVSPlaceable::kAnimationClosed);
    struct Target {
        std::int32_t command;
        CQVSObject* object;
        CQVSLockRecord* lock;
    };
    // Each lock pointer leads into the object beside it, so the changes made through target.lock
    // are seen by the command. The same steps can then run for a door and a placeable.
    for (const Target& target : {Target{337, &door, &door.lock}, Target{546, &chest, &chest.lock}}) {
        SCOPED_TRACE(target.command);
        EXPECT_EQ(Possible(target.command, *target.object, 0, actor.GetId()), 1) << "closed and unlocked";
        // From here on the object stays locked. Opening it is refused and bashing it becomes the
        // way in.
        target.lock->locked = 1;
        EXPECT_EQ(Possible(target.command, *target.object, 0, actor.GetId()), 0);
        EXPECT_EQ(Possible(target.command, *target.object, 2, actor.GetId()), 1);
        target.object->plot = 1;
        EXPECT_EQ(Possible(target.command, *target.object, 2, actor.GetId()), 0) << "a plot object is not bashed";
        // Action 3 is still possible on an object that is both locked and plot, which makes it the
        // right one for the checks of kind and caller below.
        EXPECT_EQ(Possible(target.command, *target.object, 3, actor.GetId()), 1);
        for (const std::int32_t other : {5, -1}) {
            EXPECT_EQ(Possible(target.command, *target.object, other, actor.GetId()), 0) << other;
        }
        // Neither kind answers for the other, and only a creature acts.
        EXPECT_EQ(Possible(target.command == 337 ? 546 : 337, *target.object, 3, actor.GetId()), 0);
        EXPECT_EQ(Possible(target.command, *target.object, 3, m_area->GetId()), 0);
    }
    // The loop left the door locked, so the lock is taken off first. Otherwise the 0 below could
    // come from the lock and not from the open state.
    door.lock.locked = 0;
    door.SetOpenState(CQVSDoor::kStateOpen1, 0);
    EXPECT_EQ(Possible(337, door, 0, actor.GetId()), 0) << "an open door is not opened";

    // Forcing a lock takes the points for the power from a class slot.
    door.plot = 0;
    // The door is unlocked and open by now, so the answers turn only on the points and the key: 7
    // is short of the cost of 8, 8 is just enough, and a required key refuses even then.
    CQVSCreatureStatistics& statistics = actor.GetStatistics();
    statistics.CurrentForce = 7;
    EXPECT_EQ(Possible(337, door, 4, actor.GetId()), 0);
    statistics.CurrentForce = 8;
    EXPECT_EQ(Possible(337, door, 4, actor.GetId()), 1);
    door.lock.keyRequired = 1;
    EXPECT_EQ(Possible(337, door, 4, actor.GetId()), 0);

    // Nothing is possible on a door or placeable of the scenery.
    door.lock.keyRequired = 0;
    // The door said yes to actions 3 and 4 before isStatic was set, so the flag alone turns those
    // answers to 0. The chest's plot flag is cleared so that it cannot be what stops the bashing.
    door.isStatic = 1;
    chest.isStatic = 1;
    chest.plot = 0;
    for (const std::int32_t action : {0, 1, 2, 3, 4}) {
        EXPECT_EQ(Possible(337, door, action, actor.GetId()), 0) << action;
        EXPECT_EQ(Possible(546, chest, action, actor.GetId()), 0) << action;
    }
}

TEST_F(ScriptCommandsLocksTest, TheLockAndStateReadBack)
{
    CQVSDoor& door = Make<CQVSDoor>(1.0f);
    CQVSPlaceable& chest = Make<CQVSPlaceable>(2.0f);
    for (CQVSLockRecord* lock : {&door.lock, &chest.lock}) {
        lock->locked = 1;
        lock->lockable = 1;
        lock->keyRequired = 1;
        lock->keyName = "key_cellar";
        // 240 does not fit in a signed byte, where it would read back as -16, so this checks that
        // the DC is treated as unsigned all the way to the script.
        lock->openLockDC = 240;
        lock->closeLockDC = 18;
    }
    door.trap.trapFlag = 1;
    // The casts give both pointers the one type a braced list needs. The door and the chest share
    // the expected values except for the trap, which is set on the door only.
    for (const CQVSObject* target : {static_cast<CQVSObject*>(&door), static_cast<CQVSObject*>(&chest)}) {
        struct Case {
            std::int32_t command;
            std::int32_t expected;
        };
        const std::int32_t trapped = target == &door ? 1 : 0;
        for (const Case& c : {Case{325, 1}, Case{539, 1}, Case{537, 1}, Case{540, 240}, Case{541, 18},
                              Case{551, trapped}, Case{443, 0}}) {
            EXPECT_EQ(CallForInt(c.command, {ObjectArg(target->GetId())}), c.expected) << c.command;
        }
        ASSERT_EQ(Call(538, {ObjectArg(target->GetId())}), 0);
        EXPECT_EQ(PopTextResult(), "key_cellar");
    }
    // The other open state from the one used in the test above; both have to count as open.
    door.SetOpenState(CQVSDoor::kStateOpen2, 0);
    chest.ChangeAnimation(CQVSPlaceable::kAnimationOpen);
    EXPECT_EQ(CallForInt(443, {ObjectArg(door.GetId())}), 1);
    EXPECT_EQ(CallForInt(443, {ObjectArg(chest.GetId())}), 1);

    // A trigger counts as trapped by its isTrap flag. Being a trigger is not enough, as the
    // transition shows.
    CQVSTrigger& trap = Make<CQVSTrigger>(3.0f);
    trap.isTrap = 1;
    CQVSTrigger& transition = Make<CQVSTrigger>(4.0f);
    transition.isTransition = 1;
    EXPECT_EQ(CallForInt(551, {ObjectArg(trap.GetId())}), 1);
    EXPECT_EQ(CallForInt(551, {ObjectArg(transition.GetId())}), 0);
}

TEST_F(ScriptCommandsLocksTest, EveryCommandGivesItsDefaultForAnObjectOfAnotherKind)
{
    CQVSCreature& creature = Make<CQVSCreature>(1.0f);
    const ObjectId other = creature.GetId();
    const CommandResult zero = CommandResult::Int(0);
    // The creature is both target and caller, so the caller is of the right kind and only the
    // target is wrong. Action 3 is used because doors and placeables allow it even when locked,
    // which leaves the kind of the target as the reason for the 0.
    const std::vector<CommandCase> rows = {
        {325, {ObjectArg(other)}, 1, zero},
        {337, {ObjectArg(other), IntArg(3)}, 2, zero},
        {443, {ObjectArg(other)}, 1, zero},
        {537, {ObjectArg(other)}, 1, zero},
        {538, {ObjectArg(other)}, 1, CommandResult::Text()},
        {539, {ObjectArg(other)}, 1, zero},
        {540, {ObjectArg(other)}, 1, zero},
        {541, {ObjectArg(other)}, 1, zero},
        {546, {ObjectArg(other), IntArg(3)}, 2, zero},
        {551, {ObjectArg(other)}, 1, zero},
    };
    ExpectCases(rows, other);
}

} // namespace
