// What an event script reads back of the event that started it: the spell
// the caller cast and at what, the user-defined number, the damage taken,
// the save DC and the module's last levelled-up creature.
#include <gtest/gtest.h>

#include <memory>

#include "CommandTable.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSRoundAction.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSAreaOfEffectObject.h"
#include "server/world/CQVSTrigger.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Sets state on creatures, placeables, triggers, areas of effect and the module, then runs
// commands as one of them and checks what they read back. For most of these commands the caller
// chooses the source of the answer, so the tests vary the caller rather than the arguments.
// EventArg builds an event argument with its number at int index 0 and pushes it only when the
// command is called. Signalled events wait in a queue until RunDueEvents, so a test can look at
// the queue first and at the receiver's recorded state afterwards.
CommandArgument EventArg(std::uint16_t type, std::int32_t number)
{
    return {[type, number](CScriptVirtualMachine& machine) {
        CScriptEventData event;
        event.eventType = type;
        event.SetInt(0, number);
        machine.PushStructure(kStructureEvent, &event);
    }};
}

class ScriptCommandsLastEventTest : public CommandCasesFixture {};

// A creature and a placeable keep the target of a cast in different fields, and commands 47 and
// 222 must read the right ones for the caller. The stored ids 0x21 to 0x23 are plain numbers
// rather than objects made here, so they must come back just as they were stored.
TEST_F(ScriptCommandsLastEventTest, TheSpellTargetKeepsTheCallersFacing)
{
    CQVSCreature& caster = Make<CQVSCreature>(1.0f);
    caster.SetOrientation(Vector{0.0f, 1.0f, 0.0f});
    caster.spellImpactTargetId = 0x21;
    caster.spellImpactTargetPosition = {5.0f, 6.0f, 0.0f};
    caster.spellImpactSpellId = 12;
    caster.spellImpactItemId = 0x22;
    CQVSPlaceable& turret = Make<CQVSPlaceable>(2.0f);
    turret.castTargetId = 0x23;
    turret.castTargetLocation = {7.0f, 8.0f, 0.0f};
    struct Case {
        ObjectId caller;
        std::int32_t valid;
        ObjectId target;
        Vector position;
        Vector facing;
    };
    // The position comes from the stored target but the facing from the caller, which is why the
    // turret's row expects its own orientation. With valid at 0 even the caster gives no target
    // and a default location, and the module gives the same with valid at 1.
    const Case cases[] = {
        {caster.GetId(), 1, 0x21, {5.0f, 6.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
        {turret.GetId(), 1, 0x23, {7.0f, 8.0f, 0.0f}, turret.GetOrientation()},
        {caster.GetId(), 0, kInvalidObjectId, {}, {}},
        {ModuleId(), 1, kInvalidObjectId, {}, {}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Call(47, {}, c.caller, c.valid), 0);
        ObjectId target = 0;
        ASSERT_EQ(Machine().PopObjectId(target), 1);
        EXPECT_EQ(target, c.target);
        ASSERT_EQ(Call(222, {}, c.caller, c.valid), 0);
        const CQVSLocation location = PopLocationResult();
        EXPECT_EQ(location.position, c.position);
        EXPECT_EQ(location.orientation, c.facing);
    }
    const std::vector<CommandCase> creatureOnly = {
        {248, {}, 0, R::Int(12)},
        {438, {}, 0, R::Object(0x22)},
    };
    ExpectCases(creatureOnly, caster.GetId(), 0);
    // The turret has a cast target but gives no spell, no item and no round action. The missing
    // spell is -1, not 0.
    const std::vector<CommandCase> others = {
        {248, {}, 0, R::Int(-1)},
        {438, {}, 0, R::Object(kInvalidObjectId)},
        {514, {}, 0, R::Int(0)},
    };
    ExpectCases(others, turret.GetId());
}

// For an area of effect the creator decides the DC as long as it exists. The cloud's own
// spellSaveDC of 17 is used only once the creator's id finds no object, as with 0x7777 here. A
// trigger gives the fixed 14.
TEST_F(ScriptCommandsLastEventTest, SaveDCsOfCreaturesAndAreasOfEffect)
{
    CQVSCreature& caster = Make<CQVSCreature>(1.0f);
    CQVSTrigger& trigger = Make<CQVSTrigger>(2.0f);
    CQVSAreaOfEffectObject& cloud = Make<CQVSAreaOfEffectObject>(3.0f);
    cloud.spellSaveDC = 17;
    cloud.SetCreatorId(0x7777);
    ASSERT_EQ(Call(111, {}, trigger.GetId(), 1), 0);
    EXPECT_EQ(PopIntResult(), 14);
    ASSERT_EQ(Call(111, {}, cloud.GetId(), 1), 0);
    EXPECT_EQ(PopIntResult(), 17) << "its creator is gone";
    cloud.SetCreatorId(caster.GetId());
    // The caster and its cloud must give the same number now, so the cloud's 17 no longer shows.
    for (const ObjectId caller : {caster.GetId(), cloud.GetId()}) {
        ASSERT_EQ(Call(111, {}, caller, 1), 0);
        EXPECT_EQ(PopIntResult(), caster.GetSpellSaveDC());
    }
}

TEST_F(ScriptCommandsLastEventTest, AUserDefinedEventReachesTheTriggersScript)
{
    // The trigger's user-defined script answers the number of its event;
    // another script builds the event and signals it to the trigger.
    AddScriptText("k_number", "CALL_COMMAND 247 0\nRETURN");
    // The event is built first and the object pushed last, so the object lies on top, where the
    // first argument is taken. Object 0 stands for the object running the script, as the posted
    // event shows: the trigger is both its sender and its target.
    AddScriptText("k_signal", R"(
        CONSTANT int 42
        CALL_COMMAND 132 1
        CONSTANT object 0
        CALL_COMMAND 131 2
        RETURN
    )");
    CQVSTrigger& trigger = Make<CQVSTrigger>(2.0f);
    trigger.scriptUserDefine = "k_number";
    CQVSCreature& sender = Make<CQVSCreature>(1.0f);
    ASSERT_EQ(Machine().RunNamedScript("k_signal", trigger.GetId(), 1), 1);
    // Checked before RunDueEvents, because signalling only queues the event and the trigger's
    // script has not run yet. The entry has type 11 and carries the number 42.
    ASSERT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{trigger.GetId(), trigger.GetId(), 11, kInvalidObjectId,
                                                         kInvalidObjectId, 42}}));
    // Delivering the event runs k_number on the trigger. The int that script leaves is the
    // machine's result, and the number also stays on the trigger for later reads.
    RunDueEvents();
    std::int32_t type = 0;
    std::int32_t number = 0;
    ASSERT_EQ(Machine().GetIntResult(type, number), 1);
    EXPECT_EQ(number, 42);
    EXPECT_EQ(trigger.userDefinedEventNumber, 42);

    // A sender that is no object is sent as none; a target that is none
    // gets nothing.
    ASSERT_EQ(Call(131, {ObjectArg(sender.GetId()), EventArg(11, 3)}, 0x7777, 1), 0);
    // The call still returns 0 with a target that does not exist. The queue below holds only the
    // event numbered 3, so number 4 was dropped without an error.
    ASSERT_EQ(Call(131, {ObjectArg(0x7777), EventArg(11, 4)}, sender.GetId(), 1), 0);
    EXPECT_EQ(ScriptEvents(), (std::vector<PostedEvent>{{kInvalidObjectId, sender.GetId(), 11, kInvalidObjectId,
                                                         kInvalidObjectId, 3}}));
    // The event numbered 3 is still waiting and would otherwise stay queued for the sender.
    ClearEvents();

    // A caller that does not exist gives -1, while one that exists but has had no event gives 0,
    // as the trigger in the last test shows.
    ASSERT_EQ(Call(247, {}, 0x7777, 1), 0);
    EXPECT_EQ(PopIntResult(), -1) << "no such caller";
}

TEST_F(ScriptCommandsLastEventTest, TheModuleRecordsWhoLevelledUp)
{
    CQVSCreature& hero = Hero();
    ASSERT_EQ(Call(542, {}), 0);
    ObjectId levelled = 0;
    ASSERT_EQ(Machine().PopObjectId(levelled), 1);
    EXPECT_EQ(levelled, kInvalidObjectId);
    // Both events are queued before one run. Type 37 makes its sender, the hero, the creature
    // command 542 reports; type 11 sets the number that command 247 reads from the module.
    ASSERT_EQ(Call(131, {ObjectArg(ModuleId()), EventArg(37, 0)}, hero.GetId(), 1), 0);
    ASSERT_EQ(Call(131, {ObjectArg(ModuleId()), EventArg(11, 9)}, hero.GetId(), 1), 0);
    RunDueEvents();
    ASSERT_EQ(Call(542, {}), 0);
    ASSERT_EQ(Machine().PopObjectId(levelled), 1);
    EXPECT_EQ(levelled, hero.GetId());
    ASSERT_EQ(Call(247, {}, ModuleId(), 1), 0);
    EXPECT_EQ(PopIntResult(), 9);
}

// Negative entries are skipped, not subtracted: 5 + 7 gives 12, where adding the -3 would give 9.
// The types are single bits and 16384 is 1 << 14, so the sum has to reach that far up.
TEST_F(ScriptCommandsLastEventTest, TotalDamageCountsOnlyWhatWasTaken)
{
    CQVSCreature& victim = Make<CQVSCreature>(1.0f);
    victim.SetDamageByType(1, 5);
    victim.SetDamageByType(2, -3);
    victim.SetDamageByType(16384, 7);
    ASSERT_EQ(Call(345, {}, victim.GetId(), 1), 0);
    EXPECT_EQ(PopIntResult(), 12);
    ASSERT_EQ(Call(345, {}, ModuleId(), 1), 0);
    EXPECT_EQ(PopIntResult(), 0);
}

TEST_F(ScriptCommandsLastEventTest, ARoundActionCountsWhileBothTargetsLive)
{
    CQVSCreature& fighter = Make<CQVSCreature>(1.0f);
    CQVSCreature& foe = Make<CQVSCreature>(2.0f);
    CQVSCreature& fallen = Make<CQVSCreature>(3.0f);
    foe.SetHitPointsLeft(10);
    fallen.SetHitPointsLeft(0);
    struct Case {
        ObjectId target;
        ObjectId second;
        std::int32_t flag;
        std::int32_t expected;
    };
    // The answer is 1 only if requestFlag is set and both ids lead to objects with hit points
    // left. The other rows break one condition at a time: the flag, a second target with 0 hit
    // points, and a target id with no object.
    const Case cases[] = {
        {foe.GetId(), foe.GetId(), 1, 1},
        {foe.GetId(), foe.GetId(), 0, 0},
        {foe.GetId(), fallen.GetId(), 1, 0},
        {0x7777, foe.GetId(), 1, 0},
    };
    for (const Case& c : cases) {
        auto action = std::make_unique<CQVSRoundAction>();
        action->target = c.target;
        action->targetObject = c.second;
        action->requestFlag = c.flag;
        CQVSCombatRound& round = fighter.GetCombatRound();
        // The list is emptied first so that the action of the case before cannot answer for this
        // one. The move then hands the new action over to the round.
        round.scheduledActions.clear();
        round.scheduledActions.push_back(std::move(action));
        ASSERT_EQ(Call(514, {}, fighter.GetId(), 1), 0);
        EXPECT_EQ(PopIntResult(), c.expected);
    }
}

// The results differ by command: 14 for the save DC, -1 for the spell and 0 for the other ints.
// Command 222 still pushes a location structure, so a script that takes its result finds one on
// the stack.
TEST_F(ScriptCommandsLastEventTest, CallersOfAnotherKindGiveTheDefaults)
{
    CQVSTrigger& trigger = Make<CQVSTrigger>(2.0f);
    const std::vector<CommandCase> calls = {
        {47, {}, 0, R::Object(kInvalidObjectId)},
        {111, {}, 0, R::Int(14)},
        {222, {}, 0, R::Structure(kStructureLocation)},
        {247, {}, 0, R::Int(0)},
        {248, {}, 0, R::Int(-1)},
        {345, {}, 0, R::Int(0)},
        {438, {}, 0, R::Object(kInvalidObjectId)},
        {514, {}, 0, R::Int(0)},
        {542, {}, 0, R::Object(kInvalidObjectId)},
    };
    ExpectCases(calls, trigger.GetId());
}

} // namespace
