/*
 * Runs action queues through CQVSObject::RunActionQueue to check what happens to an entry after
 * its handler answers, when a tick ends, who may run which action and how long queues shrink.
 * Handle puts ScriptedHandler into the shared handler table; the runner calls it, and it notes the
 * entry's type and returns what the test's script answers. The script is reached through g_script,
 * so SetUp must set that pointer before any tick, and TearDown puts the saved table entries back.
 * Tests that install no handler exercise the table as it stands.
 */
#include "server/world/CQVSObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "server/app/CQVSAIMaster.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CGameEffectData.h"
#include "server/world/CQVSPathSearch.h"
#include "support/ServerFixture.h"

namespace {

using Zel::Test::ServerFixture;
using Actors = CQVSActionHandlerTable::Actors;

// The handlers of a test: each answers what the test's script says and
// notes the types it ran.
struct HandlerScript {
    // Must be set before a scripted handler runs, since calling an empty std::function throws.
    std::function<std::int32_t(CQVSObject&, CQVSQueuedAction&)> answer;
    std::vector<std::int32_t> ran;
};

// The handler's signature has no room for a test's own data, so the script is reached through this
// pointer. It is null outside a running test.
HandlerScript* g_script = nullptr;

std::int32_t ScriptedHandler(CQVSObject& object, CQVSQueuedAction& entry)
{
    // The type is noted before the answer is asked for, so an entry counts as run whatever its
    // result.
    g_script->ran.push_back(entry.type);
    return g_script->answer(object, entry);
}

class CQVSObjectActionRunnerTest : public ServerFixture {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        g_script = &m_script;
    }

    void TearDown() override
    {
        // Entries go back in the order they were saved, so a test may replace each type only once.
        // A second save of the same type would hold the scripted entry and be restored last.
        for (const auto& [type, entry] : m_saved) {
            GetActionHandlerTable().Set(type, entry);
        }
        g_script = nullptr;
        ServerFixture::TearDown();
    }

    void Handle(std::int32_t type, Actors actors)
    {
        // Set hands back the entry it replaces, which is kept for TearDown because the table
        // outlives the test.
        m_saved.emplace_back(type, GetActionHandlerTable().Set(type, {actors, &ScriptedHandler}));
    }

    void Tick(CQVSObject& object)
    {
        // The tick's start is the clock's present value, so the whole time budget is open unless a
        // handler moves the clock.
        object.RunActionQueue(kDay, kTime, m_time.microseconds);
    }

    HandlerScript m_script;
    std::vector<std::pair<std::int32_t, CQVSActionHandlerTable::Entry>> m_saved;
};

TEST_F(CQVSObjectActionRunnerTest, ResultsDecideWhereTheEntryGoes)
{
    Handle(kActionWait, Actors::kAny);
    Handle(kActionSpeakString, Actors::kAny);
    CQVSItem item;
    item.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    item.QueueAction(kActionSpeakString, CQVSObject::kNewGroup, {});

    m_script.answer = [](CQVSObject&, CQVSQueuedAction&) { return kActionInProgress; };
    Tick(item);
    EXPECT_EQ(m_script.ran, (std::vector<std::int32_t>{kActionWait})) << "1 ends the tick";
    EXPECT_EQ(item.GetActionQueue().front().type, kActionWait) << "and keeps the entry at the head";
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    item.GetActionStartTime(day, time);
    EXPECT_EQ(day, kDay);

    for (const std::int32_t result : {kActionDone, kActionFailed}) {
        m_script.ran.clear();
        m_script.answer = [result](CQVSObject&, CQVSQueuedAction&) { return result; };
        item.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
        Tick(item);
        // In the first pass the queue still holds the wait and the speech from above plus the new
        // wait, so 3 run. The second pass starts from an empty queue and runs its one entry.
        EXPECT_EQ(m_script.ran.size(), result == kActionDone ? 3u : 1u) << result;
        EXPECT_EQ(item.GetQueuedActionCount(), 0) << result;
        item.GetActionStartTime(day, time);
        // The start time falls back to 0 once nothing is running, while the last action's time,
        // checked below, is kept.
        EXPECT_EQ(day, 0u);
    }
    EXPECT_EQ(Server().GetAIMaster()->GetLastActionType(), kActionWait);
    item.GetLastActionTime(day, time);
    EXPECT_EQ(time, kTime);
    EXPECT_EQ(item.GetCurrentActionType(), CQVSObject::kNoActionType);
}

TEST_F(CQVSObjectActionRunnerTest, RequeuedActionsCirculateUntilTheBudgetIsSpent)
{
    Handle(kActionWait, Actors::kAny);
    CQVSItem item;
    item.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    const std::uint64_t start = m_time.microseconds;
    // The handler moves the clock itself. Without that the budget would never run out, and an
    // entry that is requeued each time would go round for ever.
    m_script.answer = [this](CQVSObject&, CQVSQueuedAction&) {
        m_time.microseconds += 300;
        return kActionRequeue;
    };
    item.RunActionQueue(kDay, kTime, start);
    EXPECT_EQ(m_script.ran.size(), 4u) << "runs at 300, 600, 900 and 1200 microseconds; more than 1000 ends it";
    EXPECT_EQ(item.GetQueuedActionCount(), 1);
}

TEST_F(CQVSObjectActionRunnerTest, MovesEndTheTickAndWaitsDoNot)
{
    Handle(kActionMoveToPoint, Actors::kCreatures);
    Handle(kActionWait, Actors::kAny);
    CQVSCreature creature;
    // Every handler answers done, so the tick ends after the move because of the action's type and
    // not its result. The last wait is left for the next tick.
    m_script.answer = [](CQVSObject&, CQVSQueuedAction&) { return kActionDone; };
    creature.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    creature.QueueAction(kActionMoveToPoint, CQVSObject::kNewGroup, {});
    creature.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    Tick(creature);
    EXPECT_EQ(m_script.ran, (std::vector<std::int32_t>{kActionWait, kActionMoveToPoint}));
    EXPECT_EQ(creature.GetQueuedActionCount(), 1);
}

TEST_F(CQVSObjectActionRunnerTest, ActionsTheObjectMayNotRunAreDropped)
{
    Handle(kActionMoveToPoint, Actors::kCreatures);
    Handle(kActionHoldForPlayerCreature, Actors::kControlledCreatures);
    m_script.answer = [](CQVSObject&, CQVSQueuedAction&) { return kActionDone; };
    CQVSItem item;
    // Types 13 and 99 get no handler from this test, and the move has one that is for creatures
    // only. All three go in a single tick, so a refused entry does not block those behind it.
    item.QueueAction(13, CQVSObject::kNewGroup, {});
    item.QueueAction(99, CQVSObject::kNewGroup, {});
    item.QueueAction(kActionMoveToPoint, CQVSObject::kNewGroup, {});
    Tick(item);
    EXPECT_TRUE(m_script.ran.empty());
    EXPECT_EQ(item.GetQueuedActionCount(), 0);

    CQVSCreature creature;
    creature.QueueAction(kActionHoldForPlayerCreature, CQVSObject::kNewGroup, {});
    Tick(creature);
    EXPECT_TRUE(m_script.ran.empty()) << "only for a creature a player controls";
    creature.playerControlled = 1;
    creature.QueueAction(kActionHoldForPlayerCreature, CQVSObject::kNewGroup, {});
    Tick(creature);
    EXPECT_EQ(m_script.ran.size(), 1u);
}

TEST_F(CQVSObjectActionRunnerTest, TheAttackTargetIsSetWhileTheAttackRuns)
{
    Handle(kActionAttackObject, Actors::kCreatures);
    CQVSCreature creature;
    // The target is read inside the handler, because it is already cleared again when the tick
    // returns.
    ObjectId seen = kInvalidObjectId;
    m_script.answer = [&seen](CQVSObject& object, CQVSQueuedAction&) {
        seen = object.GetAttackTarget();
        return kActionDone;
    };
    // The attack's parameters: an int, then the target.
    creature.QueueAction(kActionAttackObject, CQVSObject::kNewGroup,
                         ActionParameters(CQVSActionParameter::Int(0), CQVSActionParameter::Object(0x33)));
    Tick(creature);
    EXPECT_EQ(seen, 0x33u);
    EXPECT_EQ(creature.GetAttackTarget(), kInvalidObjectId);

    creature.QueueAction(kActionAttackObject, CQVSObject::kNewGroup,
                         ActionParameters(CQVSActionParameter::Int(0), CQVSActionParameter::Int(0x33)));
    Tick(creature);
    // The count is still the 1 from the first attack, so the second entry never reached the
    // handler.
    EXPECT_EQ(m_script.ran.size(), 1u) << "an int where the target belongs fails the entry unrun";
}

TEST_F(CQVSObjectActionRunnerTest, SetCommandableTakesAnIntAndALivingObject)
{
    CQVSItem item;
    item.QueueAction(kActionSetCommandable, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Int(0)));
    Tick(item);
    EXPECT_EQ(item.commandable, 0);
    // Both later attempts ask for a value of 1, so a commandable that stays 0 shows the refusal.
    item.QueueAction(kActionSetCommandable, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(1.0f)));
    Tick(item);
    EXPECT_EQ(item.commandable, 0) << "a float parameter fails";
    item.hitPoints = 0;
    item.QueueAction(kActionSetCommandable, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Int(1)));
    Tick(item);
    EXPECT_EQ(item.commandable, 0) << "the dead take no more commands";
    EXPECT_EQ(item.GetQueuedActionCount(), 0);
}

TEST_F(CQVSObjectActionRunnerTest, LongQueuesAreTrimmedFromTheHead)
{
    Handle(kActionWait, Actors::kAny);
    m_script.answer = [](CQVSObject&, CQVSQueuedAction&) { return kActionInProgress; };
    CQVSCreature creature;
    for (int index = 0; index < 600; ++index) {
        creature.QueueAction(kActionWait, static_cast<std::uint16_t>(index < 50 ? 1 : 2), {});
    }
    // Group 1 holds the first 50 entries and can be cancelled; group 2 holds the other 550 and
    // cannot.
    creature.SetGroupCancellable(2, 0);
    Tick(creature);
    // The head stays in progress; then the 50 cancellable entries go from
    // the head, and the first kept entry stops the trimming.
    EXPECT_EQ(creature.GetQueuedActionCount(), 550);

    // The 550 kept entries and 600 new ones make 1150. Above 1000 a group that cannot be cancelled
    // is no longer spared either.
    for (int index = 0; index < 600; ++index) {
        creature.QueueAction(kActionWait, 2, {});
    }
    Tick(creature);
    EXPECT_EQ(creature.GetQueuedActionCount(), 0) << "more than 1000 entries left: all go";
}

TEST_F(CQVSObjectActionRunnerTest, AnEmptyQueueKeepsTheLastActionTime)
{
    CQVSItem item;
    // A day other than 0 is passed in, so the 0 read below shows that an empty tick records
    // nothing.
    item.RunActionQueue(kDay + 5, kTime, m_time.microseconds);
    std::uint32_t day = 0;
    std::uint32_t time = 0;
    item.GetLastActionTime(day, time);
    EXPECT_EQ(day, 0u);
}

TEST_F(CQVSObjectActionRunnerTest, AnIdleCreatureForgetsItsActionTargets)
{
    Handle(kActionWait, Actors::kAny);
    m_script.answer = [](CQVSObject&, CQVSQueuedAction&) { return kActionInProgress; };
    CQVSCreature creature;
    const auto giveTargets = [&creature] {
        creature.combatTargetIds = {0x10, 0x11, 0x12, 0x13};
        creature.GetPathSearch().targetId = 0x11;
        creature.GetPathSearch().bumpValues = {7, 8, 9};
    };
    giveTargets();
    creature.QueueAction(kActionWait, 0xFFFF, {});
    Tick(creature);
    EXPECT_EQ(creature.combatTargetIds[2], 0x12u) << "a queued action keeps its targets";

    // Removing the current group empties the queue, and the next tick then finds the creature
    // idle. The targets are cleared by that tick.
    creature.RemoveActionGroup(creature.GetCurrentGroupId());
    Tick(creature);
    for (const ObjectId target : creature.combatTargetIds) {
        EXPECT_EQ(target, kInvalidObjectId);
    }
    EXPECT_EQ(creature.GetPathSearch().targetId, kInvalidObjectId);
    // Only the first two bump values are reset; the third keeps its 9.
    EXPECT_EQ(creature.GetPathSearch().bumpValues, (std::array<std::uint32_t, 3>{0, 0, 9}));
}

} // namespace
