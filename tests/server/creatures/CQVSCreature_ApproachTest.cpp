/*
 * Hands single action entries to their handlers on a small walkable yard and checks the result
 * code, the creature's place and facing, and the actions left in its queue. Entry builds an action
 * without queueing it and Run calls the handler for its type, so new queue entries are the
 * handler's own work. An approach that cannot finish at once queues a wait, a walk and itself
 * again, and still reports that it is done. The queue lasts through a test, so RemoveAllActions
 * separates cases that must not see each other's entries.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../world/WalkWorld.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerExoApp.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/world/CQVSObject.h"
#include "server/world/CQVSWaypoint.h"

namespace {

using P = CQVSActionParameter;

// Creature actions run on the yard: room 0 [0, 4] x [0, 4] with a pillar
// over [2, 3] x [2, 3], room 1 open floor [4, 8] x [0, 4].
class ApproachTest : public WalkWorldFixture {
protected:
    void SetUp() override
    {
        WalkWorldFixture::SetUp();
        m_yard = &Yard();
        // The start is on the open floor of room 1, facing along +x. The distances and facings
        // expected in the tests are worked out from this spot.
        m_creature = &Creature(*m_yard, {4.5f, 1.0f, 0.0f}, 0.4f);
        m_creature->SetOrientation(kUnitX);
    }

    // The entry gets kGroup unless told otherwise, so a test can see whether the actions a handler
    // queues stay in the group of the one that ran.
    static CQVSQueuedAction Entry(std::int32_t type, std::vector<CQVSActionParameter> parameters,
                                  std::uint16_t group = kGroup)
    {
        CQVSQueuedAction entry;
        entry.type = type;
        entry.groupId = group;
        entry.SetParameters(std::move(parameters));
        return entry;
    }

    // Runs the entry through the server's handler table, as the runner does.
    std::int32_t Run(CQVSQueuedAction& entry)
    {
        return GetActionHandlerTable().Get(entry.type).handler(*m_creature, entry);
    }
    // A temporary cannot bind to the overload above. Inside this function the named parameter is
    // an lvalue, so the call goes to that overload and does not recurse.
    std::int32_t Run(CQVSQueuedAction&& entry) { return Run(entry); }

    struct Queued {
        std::int32_t type;
        std::uint16_t group;
    };
    // Copies type and group out of the queue, so the result stays valid when later steps change
    // the queue.
    std::vector<Queued> Queue() const
    {
        std::vector<Queued> queue;
        for (const CQVSQueuedAction& entry : m_creature->GetActionQueue()) {
            queue.push_back({entry.type, entry.groupId});
        }
        return queue;
    }
    // Gives only the types, in queue order, so a whole chain can be compared with one list.
    std::vector<std::int32_t> QueueTypes() const
    {
        std::vector<std::int32_t> types;
        for (const CQVSQueuedAction& entry : m_creature->GetActionQueue()) {
            types.push_back(entry.type);
        }
        return types;
    }
    // Needs a queue that is not empty. The reference must not be used after the entry has left the
    // queue.
    const CQVSQueuedAction& Head() const { return m_creature->GetActionQueue().front(); }

    // Differs from the groups 2, 3 and 4 that tests give to their own queued actions, so the two
    // cannot be confused.
    static constexpr std::uint16_t kGroup = 7;
    CQVSArea* m_yard = nullptr;
    CQVSCreature* m_creature = nullptr;
};

TEST_F(ApproachTest, OutOfReachTheQueueReadsWaitMoveAndTheActionInItsGroup)
{
    // The target is 3 metres off along x and 2.5 along y, about 3.9 in all, which is too far to
    // count as reached.
    CQVSCreature& friendFar = Creature(*m_yard, {7.5f, 3.5f, 0.0f});
    EXPECT_EQ(Run(Entry(kActionMoveToObject, ActionParameters(P::Object(friendFar.GetId()), P::Int(1)))),
              kActionDone);
    const std::vector<Queued> queue = Queue();
    ASSERT_EQ(queue.size(), 3u);
    EXPECT_EQ(queue[0].type, kActionWait);
    EXPECT_EQ(queue[1].type, kActionMoveToPoint);
    EXPECT_EQ(queue[2].type, kActionMoveToObject);
    // The whole chain keeps the group of the action that ran, so it still counts as one action in
    // the queue.
    for (const Queued& entry : queue) {
        EXPECT_EQ(entry.group, kGroup);
    }
    float wait = 0.0f;
    ASSERT_TRUE(Head().GetFloat(0, wait));
    EXPECT_FLOAT_EQ(wait, 0.3f);
    ObjectId goal = kInvalidObjectId;
    // Parameter 4 of the walk names the object being walked to, beside the coordinates in front of
    // it.
    ASSERT_TRUE(std::next(m_creature->GetActionQueue().begin())->GetObjectId(4, goal));
    EXPECT_EQ(goal, friendFar.GetId());

    // A player-controlled creature waits a tenth of a second.
    m_creature->RemoveAllActions();
    m_creature->playerControlled = 1;
    Run(Entry(kActionMoveToObject, ActionParameters(P::Object(friendFar.GetId()), P::Int(0))));
    ASSERT_TRUE(Head().GetFloat(0, wait));
    EXPECT_FLOAT_EQ(wait, 0.1f);
}

TEST_F(ApproachTest, HandlersRefuseEntriesWhoseParametersAreNotTheirs)
{
    // The lists fail in different ways: a wrong first type, no parameters at all, too few of them,
    // or a wrong type after several right ones, such as an int where the jump expects the area.
    const struct {
        std::int32_t type;
        std::vector<std::uint32_t> types;
    } cases[] = {
        {kActionMoveToObject, {P::kInt, P::kInt}},
        {kActionFaceObject, {}},
        {kActionFacePoint, {P::kFloat}},
        {kActionMoveToLocationInRange, {P::kFloat, P::kFloat, P::kFloat, P::kObject}},
        {kActionJumpToPoint, {P::kFloat, P::kFloat, P::kFloat, P::kInt}},
        {kActionRandomWalk, {P::kFloat, P::kFloat, P::kFloat, P::kObject, P::kInt}},
        {kActionWaitForCombatRound, {P::kInt}},
    };
    for (const auto& testCase : cases) {
        std::vector<CQVSActionParameter> parameters;
        for (const std::uint32_t type : testCase.types) {
            // Only the type is set and no value, so the refusal has to rest on the types.
            CQVSActionParameter parameter;
            parameter.type = type;
            parameters.push_back(std::move(parameter));
        }
        EXPECT_EQ(Run(Entry(testCase.type, std::move(parameters))), kActionFailed) << "type " << testCase.type;
    }
    // A refused entry must not leave part of a chain behind.
    EXPECT_TRUE(m_creature->GetActionQueue().empty());
}

TEST_F(ApproachTest, MoveAwayWithNoAttemptsLeftIsDoneAndCancelsTheOtherChain)
{
    CQVSCreature& threat = Creature(*m_yard, {5.0f, 1.0f, 0.0f});
    // Another chain leaving the same object, group 3, and an unrelated one.
    m_creature->QueueAction(kActionWait, 3, ActionParameters(P::Float(0.3f)));
    // The last parameter is the number of attempts left. This chain still has two, yet it must go
    // as well, because it leaves the same object.
    m_creature->QueueAction(kActionMoveAwayFromObject, 3,
                            ActionParameters(P::Object(threat.GetId()), P::Int(0), P::Float(5.0f), P::Int(2)));
    m_creature->QueueAction(kActionWait, 4, ActionParameters(P::Float(1.0f)));
    EXPECT_EQ(Run(Entry(kActionMoveAwayFromObject, ActionParameters(P::Object(threat.GetId()), P::Int(0),
                                                                      P::Float(5.0f), P::Int(0)))),
              kActionDone);
    // Of the three queued entries, both of group 3 are gone, including the wait in front of the
    // move. Group 4 has nothing to do with the object and stays.
    ASSERT_EQ(Queue().size(), 1u);
    EXPECT_EQ(Queue()[0].group, 4);

    // With attempts left it walks away and tries again with one fewer.
    m_creature->RemoveAllActions();
    Run(Entry(kActionMoveAwayFromObject,
              ActionParameters(P::Object(threat.GetId()), P::Int(0), P::Float(5.0f), P::Int(2))));
    EXPECT_EQ(QueueTypes(), (std::vector<std::int32_t>{kActionWait, kActionMoveToPoint, kActionMoveAwayFromObject}));
    std::int32_t left = 0;
    // The entry that ran had 2 attempts, so the one queued behind the walk carries 1. The count
    // falls with each try, which is what ends the chain.
    ASSERT_TRUE(m_creature->GetActionQueue().back().GetInt(3, left));
    EXPECT_EQ(left, 1);
}

TEST_F(ApproachTest, MoveToLocationInRangeMeasuresInThePlane)
{
    const ObjectId area = m_yard->GetId();
    // This point is straight above the creature: 5 metres away in space but 0 in the plane. That
    // is why a range of 0 is already met and nothing is queued.
    const Vector above{4.5f, 1.0f, 5.0f};
    EXPECT_EQ(Run(Entry(kActionMoveToLocationInRange,
                        ActionParameters(P::Float(above.x), P::Float(above.y), P::Float(above.z), P::Object(area),
                                         P::Object(kInvalidObjectId), P::Int(0), P::Float(0.0f), P::Int(0)))),
              kActionDone);
    EXPECT_TRUE(m_creature->GetActionQueue().empty());
    // Two metres off with a range of one: walk there.
    Run(Entry(kActionMoveToLocationInRange,
              ActionParameters(P::Float(6.5f), P::Float(1.0f), P::Float(0.0f), P::Object(area),
                               P::Object(kInvalidObjectId), P::Int(0), P::Float(1.0f), P::Int(0))));
    EXPECT_EQ(QueueTypes(),
              (std::vector<std::int32_t>{kActionWait, kActionMoveToPoint, kActionMoveToLocationInRange}));
    // An area that is none fails.
    EXPECT_EQ(Run(Entry(kActionMoveToLocationInRange,
                        ActionParameters(P::Float(6.5f), P::Float(1.0f), P::Float(0.0f), P::Object(0x7777),
                                         P::Object(kInvalidObjectId), P::Int(0), P::Float(1.0f), P::Int(0)))),
              kActionFailed);
}

TEST_F(ApproachTest, RandomWalkAtAiLevelZeroWaitsFifteenSecondsThenItself)
{
    m_creature->aiLevel = 0;
    // This older wait must not survive. The queue expected below has exactly two entries, and its
    // head lasts 15 seconds, not 9.
    m_creature->QueueAction(kActionWait, 2, ActionParameters(P::Float(9.0f)));
    EXPECT_EQ(Run(Entry(kActionRandomWalk, ActionParameters(P::Float(6.0f), P::Float(2.0f), P::Float(0.0f),
                                                             P::Object(m_yard->GetId())))),
              kActionDone);
    ASSERT_EQ(QueueTypes(), (std::vector<std::int32_t>{kActionWait, kActionRandomWalk}));
    float wait = 0.0f;
    ASSERT_TRUE(Head().GetFloat(0, wait));
    EXPECT_FLOAT_EQ(wait, 15.0f);

    // Awake, it waits three seconds and, when it finds a walkable target,
    // walks there first.
    m_creature->aiLevel = 2;
    Run(Entry(kActionRandomWalk,
              ActionParameters(P::Float(6.0f), P::Float(2.0f), P::Float(0.0f), P::Object(m_yard->GetId()))));
    // The target is picked at random and may not be walkable, so only the last two entries are
    // certain and a walk in front of them is optional.
    const std::vector<std::int32_t> types = QueueTypes();
    ASSERT_GE(types.size(), 2u);
    EXPECT_EQ(types[types.size() - 2], kActionWait);
    EXPECT_EQ(types.back(), kActionRandomWalk);
    // The queue was not cleared between the two runs. Had the first pair stayed, there would be at
    // least four entries, so this also shows that a new step replaces the old one.
    EXPECT_LE(types.size(), 3u);
}

TEST_F(ApproachTest, FacingTurnsTowardTheTargetInThePlane)
{
    // The other creature is 2 metres off along +y and 2 metres higher. The height must drop out,
    // leaving a facing of (0, 1, 0) and no upward tilt.
    CQVSCreature& other = Creature(*m_yard, {4.5f, 3.0f, 2.0f});
    EXPECT_EQ(Run(Entry(kActionFaceObject, ActionParameters(P::Object(other.GetId())))), kActionDone);
    EXPECT_NEAR(m_creature->GetOrientation().y, 1.0f, 1e-5f);
    EXPECT_NEAR(m_creature->GetOrientation().z, 0.0f, 1e-5f);
    // Toward its own position it keeps its facing.
    EXPECT_EQ(Run(Entry(kActionFacePoint, ActionParameters(P::Float(4.5f), P::Float(1.0f)))), kActionDone);
    // The point equals the creature's position, so the direction has no length and cannot be
    // normalised; the facing from the step before has to remain. The entry also leaves out z,
    // which the handler accepts.
    EXPECT_NEAR(m_creature->GetOrientation().y, 1.0f, 1e-5f);
    // This point is one metre off toward -x, so the facing becomes (-1, 0, 0).
    EXPECT_EQ(Run(Entry(kActionFacePoint, ActionParameters(P::Float(3.5f), P::Float(1.0f), P::Float(0.0f)))),
              kActionDone);
    EXPECT_NEAR(m_creature->GetOrientation().x, -1.0f, 1e-5f);
    // The area itself is no target.
    EXPECT_EQ(Run(Entry(kActionFaceObject, ActionParameters(P::Object(m_yard->GetId())))), kActionFailed);
}

TEST_F(ApproachTest, AJumpLandsOnAStandingSpotAndFollowsTheStoredPathNext)
{
    CQVSCreature& there = Creature(*m_yard, {7.0f, 3.0f, 0.0f});
    there.SetOrientation(Vector{0.0f, -1.0f, 0.0f});
    EXPECT_EQ(Run(Entry(kActionJumpToObject, ActionParameters(P::Object(there.GetId())))), kActionDone);
    EXPECT_EQ(QueueTypes(), (std::vector<std::int32_t>{kActionFollowStoredPath}));
    EXPECT_EQ(m_creature->jumped, 1);
    // Not on the other creature: beside it.
    EXPECT_GT(DistanceSquaredXY(m_creature->GetPosition(), there.GetPosition()), 0.5f);
    // These are squared distances: the landing spot must lie between about 0.7 and 2 metres from
    // the other creature.
    EXPECT_LT(DistanceSquaredXY(m_creature->GetPosition(), there.GetPosition()), 4.0f);

    // A jump to a point nothing can stand near fails and keeps no path.
    m_creature->RemoveAllActions();
    // A leftover path is planted so that the failing jump has something to clear; with an empty
    // one the check below would pass by itself.
    m_creature->GetPathSearch().smoothedPath = {1.0f, 1.0f, 2.0f, 2.0f};
    // The point (60, 60) lies far outside the yard, whose floor ends at x 8 and y 4.
    EXPECT_EQ(Run(Entry(kActionJumpToPoint, ActionParameters(P::Float(60.0f), P::Float(60.0f), P::Float(0.0f),
                                                              P::Object(m_yard->GetId())))),
              kActionFailed);
    EXPECT_TRUE(m_creature->GetPathSearch().smoothedPath.empty());
}

TEST_F(ApproachTest, AJumpToAWaypointFacesTheWaypointsWay)
{
    CQVSWaypoint& quayside = Place<CQVSWaypoint>(*m_yard, {6.5f, 2.5f, 0.0f});
    quayside.SetOrientation(Vector{0.0f, -1.0f, 0.0f});
    EXPECT_EQ(Run(Entry(kActionJumpToObject, ActionParameters(P::Object(quayside.GetId())))), kActionDone);
    // The limit is squared too, so the creature must be within a millimetre of the waypoint.
    EXPECT_LT(DistanceSquaredXY(m_creature->GetPosition(), quayside.GetPosition()), 1e-6f)
        << "nothing stands on a waypoint: the creature lands on it";
    EXPECT_NEAR(m_creature->GetOrientation().x, 0.0f, 1e-5f);
    EXPECT_NEAR(m_creature->GetOrientation().y, -1.0f, 1e-5f);

    // Another creature keeps the jumper's own facing.
    CQVSCreature& there = Creature(*m_yard, {7.0f, 1.0f, 0.0f});
    // The two creatures face different ways, +x and +y, so the result tells whose facing was kept.
    there.SetOrientation(kUnitX);
    m_creature->SetOrientation(Vector{0.0f, 1.0f, 0.0f});
    EXPECT_EQ(Run(Entry(kActionJumpToObject, ActionParameters(P::Object(there.GetId())))), kActionDone);
    EXPECT_NEAR(m_creature->GetOrientation().y, 1.0f, 1e-5f);
}

TEST_F(ApproachTest, APlayerControlledJumpIntoAnotherAreaWaitsForTheAreaAfterTheStoredPath)
{
    CQVSArea& hall = LoadArea("tw_hall");
    m_creature->playerControlled = 1;
    EXPECT_EQ(Run(Entry(kActionJumpToPoint,
                        ActionParameters(P::Float(1.0f), P::Float(1.0f), P::Float(0.0f), P::Object(hall.GetId()),
                                         P::Int(1), P::Float(20.0f), P::Float(0.0f), P::Float(1.0f)))),
              kActionDone);
    EXPECT_EQ(QueueTypes(), (std::vector<std::int32_t>{kActionFollowStoredPath, kActionWaitForAreaEntry}));
    // The creature came in facing +x, so a y of 1 has to come from the (0, 1) at the end of the
    // jump's parameters.
    EXPECT_NEAR(m_creature->GetOrientation().y, 1.0f, 1e-5f);
    // The wait ends once the creature is in an area; only player
    // characters wait.
    CQVSQueuedAction wait = Entry(kActionWaitForAreaEntry, {});
    // Being controlled by a player is not enough: the creature is not yet a player character, so
    // the wait fails at once.
    EXPECT_EQ(Run(wait), kActionFailed);
    m_creature->SetPlayerCharacter(1);
    // The test does not fix whether the creature already has an area here, so the expected result
    // is read from its area id: done with an area, still in progress without one.
    EXPECT_EQ(Run(wait), m_creature->GetAreaId() != kInvalidObjectId ? kActionDone : kActionInProgress);
}

TEST_F(ApproachTest, StartFollowingQueuesAFollowStepInNewGroups)
{
    CQVSCreature& leader = Creature(*m_yard, {6.0f, 2.0f, 0.0f});
    leader.SetOrientation(kUnitX);
    EXPECT_EQ(Run(Entry(kActionStartFollowing,
                        ActionParameters(P::Object(leader.GetId()), P::Int(0), P::Float(-1.0f), P::Float(0.0f)))),
              kActionDone);
    ASSERT_EQ(QueueTypes(), (std::vector<std::int32_t>{kActionFollowPartyLeader, kActionStartFollowing}));
    // Each entry has its own group, unlike the approach chains, whose entries share one.
    EXPECT_NE(Queue()[0].group, Queue()[1].group);

    // The follow step walks to one metre behind the leader.
    CQVSQueuedAction follow = Entry(kActionFollowPartyLeader,
                                    ActionParameters(P::Object(leader.GetId()), P::Int(0), P::Float(-1.0f),
                                                     P::Float(0.0f), P::Int(0), P::Float(4.5f), P::Float(1.0f)));
    // Clears the two entries from above, so the list below holds only what the follow step queues
    // itself.
    m_creature->RemoveAllActions();
    EXPECT_EQ(Run(std::move(follow)), kActionDone);
    ASSERT_EQ(QueueTypes(), (std::vector<std::int32_t>{kActionMoveToPoint, kActionWait, kActionFollowPartyLeader}));
    float x = 0.0f;
    ASSERT_TRUE(Head().GetFloat(0, x));
    // The offset of -1 is measured along the leader's facing. The leader stands at x 6 and faces
    // +x, so the goal is 6 - 1 = 5.
    EXPECT_NEAR(x, 5.0f, 1e-5f);
}

TEST_F(ApproachTest, APointAroundAnObjectComesFromItsFormationRow)
{
    CQVSCreature& post = Creature(*m_yard, {6.0f, 2.0f, 0.0f});
    post.SetOrientation(kUnitX);
    // The last argument picks the place within the formation row. Place 1 has no distance in the
    // table, so the call returns 0 and queues nothing.
    EXPECT_EQ(m_creature->QueueMoveToPointAroundObject(post.GetId(), kFormationRow, 1), 0) << "no distance";
    EXPECT_EQ(m_creature->QueueMoveToPointAroundObject(kInvalidObjectId, kFormationRow, 0), 0);
    EXPECT_TRUE(m_creature->GetActionQueue().empty());
    ASSERT_EQ(m_creature->QueueMoveToPointAroundObject(post.GetId(), kFormationRow, 0), 1);
    ASSERT_EQ(QueueTypes(), (std::vector<std::int32_t>{kActionMoveToPoint, kActionFacePoint}));
    // The walk and the turn at its end share a group, so they belong together as one action.
    EXPECT_EQ(Queue()[0].group, Queue()[1].group);
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t flags = 0;
    Head().GetFloat(0, x);
    Head().GetFloat(1, y);
    Head().GetInt(5, flags);
    // The post stands at (6, 2) facing +x, and the goal is (6, 4): 2 metres to its left, so the
    // offset follows the post's facing.
    EXPECT_NEAR(x, 6.0f, 1e-4f);
    EXPECT_NEAR(y, 4.0f, 1e-4f);
    EXPECT_EQ(flags & 1, 1) << "running";
    const CQVSQueuedAction& face = m_creature->GetActionQueue().back();
    face.GetFloat(0, x);
    face.GetFloat(1, y);
    // The point to face is the goal moved one metre along the post's own facing, (6 + 1, 4). Once
    // there, the creature looks the same way as the post and not toward it.
    EXPECT_NEAR(x, 7.0f, 1e-4f);
    EXPECT_NEAR(y, 4.0f, 1e-4f);
}

} // namespace
