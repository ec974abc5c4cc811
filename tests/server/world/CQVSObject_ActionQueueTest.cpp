/*
 * Exercises the action queue that objects carry: how entries are grouped, cleared, summarised and
 * added by the higher-level queueing calls. Queued actions belong to groups with 16-bit ids, and
 * clearing, removal and summaries work on whole groups or runs of them. The commandable flag gates
 * both clearing and the queueing operations, so the tests switch it off to see a refusal and on
 * again to go on. For creatures, clearing the queue also reaches into the path search and, on
 * request, the combat round. Nothing here runs an action; the tests read the queue and the state
 * around it.
 */
#include "server/world/CQVSObject.h"

#include <gtest/gtest.h>

#include "resources/CResGFF.h"
#include "resources/CResGFFStruct.h"
#include "server/combat/CQVSCombatRound.h"
#include "server/combat/CQVSItem.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPathSearch.h"
#include "support/ServerFixture.h"

namespace {

using Zel::Test::ServerFixture;

class CQVSObjectActionQueueTest : public ServerFixture {
protected:
    // Gives one id per entry in queue order, so repeated ids show which actions share a group and
    // an out-of-place entry shows up in the comparison.
    static std::vector<std::uint16_t> Groups(const CQVSObject& object)
    {
        std::vector<std::uint16_t> groups;
        for (const CQVSQueuedAction& entry : object.GetActionQueue()) {
            groups.push_back(entry.groupId);
        }
        return groups;
    }
};

TEST_F(CQVSObjectActionQueueTest, GroupIdsWrapBeforeTheNewGroupValue)
{
    CQVSItem item;
    // Starting at 0xFFFD, the new groups are 0xFFFD, 0xFFFE and then 0, since 0xFFFF is never
    // handed out as an id. The kCurrentGroup entry joins 0xFFFE without using up an id.
    item.SetNextGroupId(0xFFFD);
    item.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    item.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    item.QueueAction(kActionWait, CQVSObject::kCurrentGroup, {});
    item.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    // An explicit id leaves the counter alone, which is why the next id is 1 and not 8.
    item.QueueAction(kActionWait, 7, {});
    EXPECT_EQ(Groups(item), (std::vector<std::uint16_t>{0xFFFD, 0xFFFE, 0xFFFE, 0, 7}));
    EXPECT_EQ(item.GetNextGroupId(), 1);
    EXPECT_EQ(item.CountActionGroups(), 4);
    // Group starts are counted from 0 over groups and not entries: index 2 is the fourth entry,
    // because 0xFFFE holds two. With four groups, index 4 is past the end and gives a null
    // pointer.
    EXPECT_EQ(item.GetActionGroupStart(2)->groupId, 0);
    EXPECT_EQ(item.GetActionGroupStart(4), nullptr);
}

TEST_F(CQVSObjectActionQueueTest, ParametersStopAtTheFirstOfTypeNone)
{
    CQVSItem item;
    // The empty parameter in the middle ends the list, so the count is 1 and the 9 behind it is
    // dropped. Optional parameters can therefore only be left out from the end.
    item.QueueAction(kActionWait, 3,
                     ActionParameters(CQVSActionParameter::Float(1.5f), CQVSActionParameter{},
                                      CQVSActionParameter::Int(9)));
    const CQVSQueuedAction& entry = item.GetActionQueue().front();
    EXPECT_EQ(entry.parameterCount, 1);
    float seconds = 0.0f;
    std::int32_t wrongType = 0;
    EXPECT_TRUE(entry.GetFloat(0, seconds));
    EXPECT_EQ(seconds, 1.5f);
    EXPECT_FALSE(entry.GetInt(0, wrongType)) << "a float is never read as an int";
    EXPECT_FALSE(entry.GetInt(2, wrongType)) << "past the count";
}

TEST_F(CQVSObjectActionQueueTest, ClearingAsksTheCancelRule)
{
    CQVSCreature creature;
    creature.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    creature.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    creature.QueueAction(kActionWait, CQVSObject::kNewGroup, {});
    // The three groups are 0, 1 and 2. Marking the middle one shows that clearing works group by
    // group: it removes what lies before and after and keeps group 1, instead of stopping at it.
    creature.SetGroupCancellable(1, 0);

    creature.commandable = 0;
    creature.ClearActionQueue(0);
    EXPECT_EQ(creature.GetQueuedActionCount(), 3) << "an object that takes no commands keeps its queue";
    creature.commandable = 1;
    creature.ClearActionQueue(0);
    EXPECT_EQ(Groups(creature), (std::vector<std::uint16_t>{1}));

    creature.conversationPaused = 1;
    creature.SetGroupCancellable(1, 1);
    // The resume action goes in front of group 1 under its own id 9. Dropping it must also lift
    // the pause, since the action that would have resumed the conversation is gone.
    creature.QueueActionAtFront(kActionResumeConversation, 9, {});
    creature.DropHeadActionIfCancellable();
    EXPECT_EQ(creature.conversationPaused, 0);
    EXPECT_EQ(Groups(creature), (std::vector<std::uint16_t>{1}));
    creature.RemoveActionGroup(1);
    EXPECT_EQ(creature.GetQueuedActionCount(), 0);
}

TEST_F(CQVSObjectActionQueueTest, ClearingStopsACreaturesWalkAndOnRequestItsAttacks)
{
    CQVSCreature creature;
    CQVSPathSearch& walker = creature.GetPathSearch();
    CQVSCombatRound& round = creature.GetCombatRound();
    // Puts the creature in the middle of a walk and a fight. It is called again before the second
    // clearing because the first one resets the walk. The walk's goal, 0x21, is also one of the
    // four combat targets, so the test can tell that slot from the others.
    const auto startWalkingAndFighting = [&] {
        creature.QueueAction(kActionMoveToPoint, CQVSObject::kNewGroup, {});
        creature.moveState = CQVSCreature::kMoveWalking;
        creature.combatTargetIds = {0x20, 0x21, 0x22, 0x23};
        walker.targetId = 0x21;
        walker.newRequest = 1;
        walker.bumpValues = {4, 5, 6};
        round.onHandAttacks = 2;
        round.currentAttack = 0;
        round.attackRecords[0].attackType = 1;
        round.attackRecords[1].attackType = 1;
    };

    startWalkingAndFighting();
    // With commandable off, even the request to drop attacks changes nothing: neither the queue's
    // walk nor its goal is touched.
    creature.commandable = 0;
    creature.ClearActionQueue(1);
    EXPECT_EQ(creature.moveState, CQVSCreature::kMoveWalking) << "an object that takes no commands walks on";
    EXPECT_EQ(walker.targetId, 0x21u);

    creature.commandable = 1;
    // Emptying the queue alone would leave the creature moving toward a goal no action stands for,
    // so the move state and the path search are reset with it. Argument 0 spares the combat round.
    creature.ClearActionQueue(0);
    EXPECT_EQ(creature.GetQueuedActionCount(), 0);
    EXPECT_EQ(creature.moveState, CQVSCreature::kMovementStopped);
    EXPECT_EQ(walker.newRequest, 0u) << "the path search starts over";
    EXPECT_EQ(walker.targetId, kInvalidObjectId);
    EXPECT_EQ(walker.bumpValues, (std::array<std::uint32_t, 3>{0, 0, 0}));
    EXPECT_EQ(creature.combatTargetIds, (std::array<ObjectId, 4>{0x20, kInvalidObjectId, 0x22, 0x23}))
        << "only the walk's goal object leaves the partners";
    EXPECT_EQ(round.attackRecords[1].attackType, 1) << "attacks stay without the combat flag";

    startWalkingAndFighting();
    // Argument 1 also wipes the pending attacks, the current one at index 0 included.
    creature.ClearActionQueue(1);
    EXPECT_EQ(round.attackRecords[0].attackType, 0);
    EXPECT_EQ(round.attackRecords[1].attackType, 0);
}

TEST_F(CQVSObjectActionQueueTest, SummariesLookOnlyAtTheFirstRunOfTheGroup)
{
    CQVSItem item;
    // Group 4 appears in two runs, split by the group 5 entry. The search passes over the move,
    // picks the door and never reaches the attack in the second run.
    item.QueueAction(kActionMoveToPoint, 4, {});
    item.QueueAction(kActionOpenDoor, 4, {});
    item.QueueAction(kActionSpeakString, 4, {});
    item.QueueAction(kActionWait, 5, {});
    item.QueueAction(kActionAttackObject, 4, {});
    const CQVSQueuedAction* found = nullptr;
    EXPECT_EQ(item.FindSummaryAction(4, found), kActionOpenDoor);
    EXPECT_EQ(found->type, kActionOpenDoor);
    // For a group that is not queued the output pointer is reset, so the door entry found before
    // cannot be mistaken for a result.
    EXPECT_EQ(item.FindSummaryAction(8, found), CQVSObject::kNoActionType);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(item.FindQueuedAction(kActionWait)->groupId, 5);

    struct Case {
        std::int32_t type;
        std::int32_t alternate;
        std::uint16_t code;
    };
    // The second argument selects between two sets of codes: type 1 has code 0 in the first and
    // none in the second. Since 0 is a real code, a missing one is reported as 0xFFFF.
    for (const Case& c : {Case{1, 0, 0}, Case{50, 0, 31}, Case{63, 0, 39}, Case{13, 0, 0xFFFF}, Case{30, 1, 24},
                          Case{11, 1, 27}, Case{1, 1, 0xFFFF}}) {
        EXPECT_EQ(CQVSObject::GetActionSummaryCode(c.type, c.alternate), c.code) << c.type;
    }
    EXPECT_EQ(CQVSObject::IsSummaryActionType(64), 0);
    EXPECT_EQ(CQVSObject::IsSummaryActionType(61), 1);
}

TEST_F(CQVSObjectActionQueueTest, QueueingOperationsRefuseWithoutCommands)
{
    CQVSItem item;
    CQVSItem door;
    // Each accepted call opens a group of its own, giving 0 and 1. The refused calls below must
    // not add an entry, which the unchanged list confirms.
    EXPECT_EQ(item.QueueOpenDoorAction(door.GetId(), 1), 1);
    EXPECT_EQ(item.QueueUsePlaceableAction(door.GetId()), 1);
    item.commandable = 0;
    EXPECT_EQ(item.QueueUseObjectAction(door.GetId(), 0), 0);
    EXPECT_EQ(item.QueueLockAction(door.GetId()), 0);
    EXPECT_EQ(Groups(item), (std::vector<std::uint16_t>{0, 1}));
}

TEST_F(CQVSObjectActionQueueTest, GivingAndTakingItemsCheckTheirHolders)
{
    CQVSCreature giver;
    CQVSCreature taker;
    CQVSItem stack;
    stack.possessor = giver.GetId();
    stack.stackSize = 3;
    // Ten are asked for but the stack holds three, so the count stored at parameter 2 is min(10,
    // 3) = 3.
    EXPECT_EQ(giver.QueueGiveItemAction(stack.GetId(), taker.GetId(), 10, 0), 1);
    std::int32_t count = 0;
    ASSERT_TRUE(giver.GetActionQueue().back().GetInt(2, count));
    EXPECT_EQ(count, 3) << "no more than the stack holds";
    EXPECT_EQ(taker.QueueGiveItemAction(stack.GetId(), giver.GetId(), 1, 0), 0) << "not the taker's item";
    EXPECT_EQ(giver.QueueGiveItemAction(0x5555, taker.GetId(), 1, 0), 0) << "no such item";
    // The stack's possessor is still giver, because queueing the gift above moved nothing.
    EXPECT_EQ(giver.QueueTakeItemAction(stack.GetId(), taker.GetId(), 0), 0) << "already the giver's";

    // A creature walks to the owner first, running from more than 5 m.
    CQVSItem chest;
    for (const float distance : {10.0f, 3.0f}) {
        chest.SetPosition(Vector{distance, 0.0f, 0.0f}, 0, 1);
        stack.possessor = chest.GetId();
        // The previous pass left two groups, the walk and the take, so the current group and the
        // one before it are removed. The cast is needed because the subtraction is done in int.
        taker.RemoveActionGroup(taker.GetCurrentGroupId());
        taker.RemoveActionGroup(static_cast<std::uint16_t>(taker.GetCurrentGroupId() - 1));
        ASSERT_EQ(taker.QueueTakeItemAction(stack.GetId(), chest.GetId(), 0), 1);
        ASSERT_EQ(taker.GetQueuedActionCount(), 2);
        const CQVSQueuedAction& walk = taker.GetActionQueue().front();
        EXPECT_EQ(walk.type, kActionMoveToPoint);
        float x = 0.0f;
        std::int32_t flags = 0;
        // Parameter 0 is the x of the goal and bit 0 of parameter 5 asks for running. From 10 m
        // the bit is set; from 3 m it is clear.
        EXPECT_TRUE(walk.GetFloat(0, x) && walk.GetInt(5, flags));
        EXPECT_EQ(x, distance);
        EXPECT_EQ(flags & 1, distance > 5.0f ? 1 : 0) << "runs from " << distance;
        EXPECT_EQ(taker.GetActionQueue().back().type, kActionTakeItem);
        // The walk and the take are separate groups, so code that removes by group has to deal
        // with both.
        EXPECT_NE(taker.GetActionQueue().back().groupId, walk.groupId);
    }
    CQVSItem shelf;
    // The shelf is an item and gets the take action alone, with no walk in front of it.
    EXPECT_EQ(shelf.QueueTakeItemAction(stack.GetId(), chest.GetId(), 0), 1);
    EXPECT_EQ(shelf.GetQueuedActionCount(), 1) << "other objects take it from where they are";
}

} // namespace
