// What a creature is doing and has just done in combat, as the combat
// scripts ask it: its targets, the last round it fought, the last attack
// against it, who blocked its way and its current queued action.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPathSearch.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Creature state is written straight into fields or the action queue, then asked for through
// numbered commands whose popped results are compared. Single questions go through Call and a
// typed pop, while tables go through ExpectCases, each row holding a command, its arguments, their
// count and the expected result. The helper below asks through a script instead, so a test must
// register k_action before using it.
class ScriptCommandsCombatStateTest : public CommandCasesFixture {
protected:
    std::int32_t CurrentActionByScript(const CQVSCreature& creature)
    {
        std::int32_t type = 0;
        // Starts at -1, a value no test here expects, so a script that leaves no result cannot
        // pass for an answer.
        std::int32_t value = -1;
        // EXPECT is used because googletest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_EQ(Machine().RunNamedScript("k_action", creature.GetId(), 1), 1);
        EXPECT_EQ(Machine().GetIntResult(type, value), 1);
        return value;
    }
};

TEST_F(ScriptCommandsCombatStateTest, TheCurrentActionIsTheLastScriptedOneOfTheHeadGroup)
{
    AddScriptText("k_action", "CONSTANT object 0\nCALL_COMMAND 522 1\nRETURN");
    CQVSCreature& fighter = Make<CQVSCreature>(1.0f);
    EXPECT_EQ(CurrentActionByScript(fighter), 65534) << "idle";

    fighter.QueueAction(kActionPlayAnimation, 5, {});
    EXPECT_EQ(CurrentActionByScript(fighter), 65535) << "no script number";

    // The animation is still queued, so group 5 is the head and now holds animation, move and
    // attack. The attack was queued after the wait of group 6 and is still the answer, so the
    // search must not stop at the first action of another group.
    fighter.QueueAction(kActionMoveToPoint, 5, {});
    fighter.QueueAction(kActionWait, 6, {});
    fighter.QueueAction(kActionAttackObject, 5, {});
    EXPECT_EQ(CurrentActionByScript(fighter), 3) << "the group's attack, not the later group's wait";

    // Group 5 has to go first. If it stayed, it would remain the head group and the result would
    // still be 3.
    fighter.RemoveAllActions();
    fighter.QueueAction(kActionWait, 8, {});
    fighter.QueueAction(kActionHoldForPlayerCreature, 8, {});
    EXPECT_EQ(CurrentActionByScript(fighter), 38);

    // An id with no creature behind it gives 65535, the same as an action without a script number,
    // and not the 65534 of an idle creature.
    ASSERT_EQ(Call(522, {ObjectArg(0x7777)}), 0);
    EXPECT_EQ(PopIntResult(), 65535);
}

TEST_F(ScriptCommandsCombatStateTest, TheLastAttackAgainstACreatureCountsOnlyInCombat)
{
    CQVSCreature& target = Make<CQVSCreature>(1.0f);
    struct Case {
        std::int32_t inCombat;
        std::uint16_t attackType;
        std::uint8_t attackMode;
        std::int32_t type;
        std::int32_t mode;
    };
    // The stored numbers are translated, not passed through. Type 11 becomes 9 and 30 becomes 10,
    // while 5 and 0 become 0. Modes 1 and 3 stay as they are, 4 and 7 become 0, 5 becomes 4 and 6
    // becomes 5. The last row repeats type 11 with inCombat 0 and gets 0 where the first row got
    // 9.
    const Case cases[] = {
        {1, 11, 1, 9, 1}, {1, 30, 3, 10, 3}, {1, 5, 4, 0, 0}, {1, 0, 5, 0, 4},
        {1, 11, 6, 9, 5}, {1, 11, 7, 9, 0}, {0, 11, 2, 0, 0},
    };
    for (const Case& c : cases) {
        target.inCombat = c.inCombat;
        target.lastAttackType = c.attackType;
        target.lastAttackMode = c.attackMode;
        ASSERT_EQ(Call(317, {ObjectArg(target.GetId())}), 0);
        EXPECT_EQ(PopIntResult(), c.type) << c.attackType;
        ASSERT_EQ(Call(318, {ObjectArg(target.GetId())}), 0);
        EXPECT_EQ(PopIntResult(), c.mode) << int{c.attackMode};
        ASSERT_EQ(Call(320, {ObjectArg(target.GetId())}), 0);
        EXPECT_EQ(PopIntResult(), c.inCombat);
    }
}

TEST_F(ScriptCommandsCombatStateTest, TheCreatureTellsWhatItRecorded)
{
    CQVSCreature& fighter = Make<CQVSCreature>(1.0f);
    // A creature that has not fought answers -1 for 722 and 723 but 0 for 724, so the defaults
    // differ between commands that look alike.
    const std::vector<CommandCase> fresh = {
        {722, {ObjectArg(fighter.GetId())}, 1, R::Int(-1)},
        {723, {ObjectArg(fighter.GetId())}, 1, R::Int(-1)},
        {724, {ObjectArg(fighter.GetId())}, 1, R::Int(0)},
        {409, {ObjectArg(fighter.GetId())}, 1, R::Int(0)},
        {316, {ObjectArg(fighter.GetId())}, 1, R::Object(kInvalidObjectId)},
    };
    ExpectCases(fresh, kInvalidObjectId, 0);

    // Every field gets a different value, so a command that reads a neighbouring field shows up as
    // a wrong id or number in the table below.
    fighter.lastAttackerId = 0x11;
    fighter.currentAttackTarget = 0x12;
    fighter.lastWeaponUsed = 0x13;
    fighter.attackTarget = 0x14;
    fighter.spellTarget = 0x15;
    fighter.combatTargetIds[1] = 0x16;
    fighter.GetPathSearch().lastBlockerId = 0x17;
    fighter.GetPathSearch().pathFailObjectId = 0x18;
    fighter.lastAttackTarget = 0x19;
    fighter.lastCombatActionKind = 4;
    fighter.lastCombatSpellId = 21;
    fighter.previousSpecialAttack = 7;
    fighter.encounterId = 0x1a;
    const ObjectId id = fighter.GetId();
    // Rows with an empty argument list ask about the caller, which is why the fighter's id is
    // passed to ExpectCases. 409 answers 1 because an encounter id is stored, not the id itself.
    // 486 and 725 still give their defaults, since nothing recorded above feeds them.
    const std::vector<CommandCase> recorded = {
        {211, {ObjectArg(id)}, 1, R::Object(0x11)},
        {316, {ObjectArg(id)}, 1, R::Object(0x12)},
        {328, {ObjectArg(id)}, 1, R::Object(0x13)},
        {361, {}, 0, R::Object(0x14)},
        {375, {}, 0, R::Object(0x15)},
        {489, {}, 0, R::Object(0x16)},
        {490, {ObjectArg(id)}, 1, R::Object(0x17)},
        {495, {ObjectArg(id)}, 1, R::Object(0x18)},
        {721, {ObjectArg(id)}, 1, R::Object(0x19)},
        {722, {ObjectArg(id)}, 1, R::Int(4)},
        {723, {ObjectArg(id)}, 1, R::Int(21)},
        {724, {ObjectArg(id)}, 1, R::Int(7)},
        {409, {ObjectArg(id)}, 1, R::Int(1)},
        {486, {ObjectArg(id)}, 1, R::Object(kInvalidObjectId)},
        {725, {ObjectArg(id)}, 1, R::Int(0)},
    };
    // The caller's rows read the stored id whatever its flag says.
    ExpectCases(recorded, id, 0);

    // A cleared queue forgets the walk's goal.
    fighter.ClearActionQueue(1);
    // Command 489 returned 0x16 from combatTargetIds[1] a moment ago, so the invalid id read here
    // comes from clearing the queue.
    ASSERT_EQ(Call(489, {}, id, 1), 0);
    ObjectId goal = 0;
    ASSERT_EQ(Machine().PopObjectId(goal), 1);
    EXPECT_EQ(goal, kInvalidObjectId);
}

TEST_F(ScriptCommandsCombatStateTest, IdsOfAnotherKindGiveTheDefaults)
{
    const ObjectId module = ModuleId();
    std::vector<CommandCase> calls;
    for (const std::int32_t command : {211, 316, 328, 486, 490, 495, 721}) {
        calls.push_back({command, {ObjectArg(module)}, 1, R::Object(kInvalidObjectId)});
    }
    // For 722 and 723 this 0 differs from the -1 of a fresh creature, so the two cases must not
    // share one default.
    for (const std::int32_t command : {317, 318, 320, 409, 722, 723, 724, 725}) {
        calls.push_back({command, {ObjectArg(module)}, 1, R::Int(0)});
    }
    // These commands take no argument, so the wrong kind of object reaches them as the caller.
    for (const std::int32_t command : {361, 375, 489}) {
        calls.push_back({command, {}, 0, R::Object(kInvalidObjectId)});
    }
    calls.push_back({522, {ObjectArg(module)}, 1, R::Int(65535)});
    ExpectCases(calls, module);

    // The last attack requester answers a failed pop with -2000.
    Machine().PushInt(1);
    // Neither command finds an object id on the stack, yet their codes differ, so 211 cannot share
    // the usual argument check. Clearing the stack afterwards removes whatever the failed pops
    // left.
    EXPECT_EQ(Commands().DispatchCommand(211, 1), kCommandResultFailed);
    EXPECT_EQ(Commands().DispatchCommand(316, 1), kCommandArgumentFailed);
    Machine().GetInternal().GetStack().Clear();
}

} // namespace
