/*
 * Walks creatures through a two-room yard and checks where they end, how they look on the way and
 * what they leave in the queues. A test fills in a move request, queues it and steps frames; each
 * frame advances the clocks first and then lets the AI master run the queued action. Some tests
 * skip the frame and call the AI tick, the action handler or the event handler directly, to look
 * at a single pass. The yard, the module and the world time are shared through the fixture, so
 * loops that reuse a lane take their creatures out of it again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSModule.h"
#include "server/app/CServerClientLink.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVWorldClock.h"
#include "server/app/CServerAppCore.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSActionNode.h"
#include "server/world/CQVSTrigger.h"
#include "server/world/WalkWorld.h"

namespace {

constexpr std::int32_t kAnimationPause = 10000;
constexpr std::int32_t kAnimationWalk = 10002;
constexpr std::int32_t kAnimationBackwards = 10003;
constexpr std::int32_t kAnimationRun = 10004;
// Twenty frames to the second; the frame counts in the tests follow from this.
constexpr std::uint32_t kFrameMs = 50;

// Creatures walking in the yard: room 0 over [0, 4] x [0, 4] with a pillar
// over [2, 3] x [2, 3], room 1 open floor over [4, 8] x [0, 4].
class CreatureMovementTest : public WalkWorldFixture {
protected:
    // The base fixture must run first, since it provides the server whose core takes the module.
    // The yard then becomes the module's current area.
    void SetUp() override
    {
        WalkWorldFixture::SetUp();
        m_server->GetCore()->module = std::make_unique<CQVSModule>();
        m_yard = &Yard();
        m_server->GetCore()->module->SetCurrentArea(m_yard);
    }

    void TearDown() override
    {
        // The module goes while the server that holds it still exists; the base tear-down comes
        // last.
        m_server->GetCore()->module.reset();
        WalkWorldFixture::TearDown();
    }

    // A walker the player sees (or not), walking at 2 m/s and running at 5.
    CQVSCreature& Mover(const Vector& position, bool seen = true)
    {
        CQVSCreature& creature = Creature(*m_yard, position, 0.3f);
        creature.SetVisibleToPlayer(seen ? 1 : 0);
        creature.GetStatistics().WalkRate = 2.0f;
        creature.GetStatistics().RunRate = 5.0f;
        // Everyone starts facing along +x. The backwards walk depends on it: a goal at a smaller x
        // lies behind the creature.
        creature.SetOrientation(Vector{1.0f, 0.0f, 0.0f});
        return creature;
    }

    // A request with just a goal and its area. Tests add a run, a range or a time-out to it; all
    // other fields keep their defaults.
    CQVSCreature::MoveRequest To(const Vector& point)
    {
        CQVSCreature::MoveRequest request;
        request.point = point;
        request.areaId = m_yard->GetId();
        return request;
    }

    // One frame: real and world time move on, the clocks advance and the
    // AI master runs its tick.
    void Frame(std::uint32_t ms = kFrameMs)
    {
        // Widened to 64 bits before multiplying, since milliseconds times 1000 would wrap in 32
        // bits after a little over an hour. A plain frame adds 50000 microseconds.
        m_time.microseconds += std::uint64_t{ms} * 1000;
        m_worldTime += ms;
        SetWorldTime(kDay, m_worldTime);
        // The clock has to advance before the AI master updates, or the creatures would act on the
        // previous frame's time.
        m_server->GetMainClock()->Advance();
        m_server->GetAIMaster()->Update();
    }

    // Frames until the creature's queue is empty, at most the count.
    int WalkUntilIdle(CQVSCreature& creature, int frames = 400)
    {
        int frame = 0;
        for (; frame < frames && creature.GetQueuedActionCount() > 0; ++frame) {
            Frame();
        }
        return frame;
    }

    CQVSArea* m_yard = nullptr;
    // Milliseconds within the day kDay. Frames only add to it and the day is not carried over,
    // which is enough for walks of a few seconds.
    std::uint32_t m_worldTime = kTime;
};

// The same walk done in five ways. In sight and out of sight take different states after the first
// frame but must end on the same spot.
TEST_F(CreatureMovementTest, AQueuedMoveReachesItsGoalInFineAndCoarseSteps)
{
    struct Case {
        const char* what;
        bool seen;
        std::int32_t run;
        std::int32_t walkOnly;
        std::int32_t animation;
        // Out of sight the slowing walk comes within a tenth of the goal,
        // and the next pass of the handler puts it there, ready.
        std::int32_t endAnimation;
    };
    const Case cases[] = {
        {"walking in sight", true, 0, 0, kAnimationWalk, kAnimationPause},
        {"running in sight", true, 1, 0, kAnimationRun, kAnimationPause},
        {"a run request of a walker", true, 1, 1, kAnimationWalk, kAnimationPause},
        // Out of combat the ready animation is the plain stance.
        {"walking out of sight", false, 0, 0, kAnimationWalk, kAnimationPause},
        {"running out of sight", false, 1, 0, kAnimationRun, kAnimationPause},
    };
    for (const Case& c : cases) {
        CQVSCreature& creature = Mover({0.5f, 0.5f, 0.0f}, c.seen);
        creature.walkOnly = c.walkOnly;
        // The goal is in the other room, so the path has to cross from x below 4 to x above it.
        // The straight way is about 6 m.
        CQVSCreature::MoveRequest request = To({6.5f, 1.0f, 0.0f});
        request.run = c.run;
        creature.QueueMoveToPoint(CQVSObject::kNewGroup, request);
        // Queueing alone puts the creature into the search state; it does not move until a frame
        // runs.
        EXPECT_EQ(creature.moveState, CQVSCreature::kMoveSearching) << c.what;

        Frame();
        // The animation shows which speed was chosen: a run request gives the run, unless the
        // creature may only walk.
        EXPECT_EQ(creature.GetAnimation(), c.animation) << c.what;
        EXPECT_EQ(creature.moveState, c.seen ? CQVSCreature::kMoveWalking : CQVSCreature::kMoveReplan) << c.what;
        // At 2 m/s the 6 m take about 3 s, or 60 frames, plus speeding up and slowing down. The
        // limit of 400 is there to end a walk that gets stuck.
        const int frames = WalkUntilIdle(creature);
        EXPECT_LT(frames, 400) << c.what;
        EXPECT_NEAR(creature.GetPosition().x, 6.5f, 1e-3f) << c.what;
        EXPECT_NEAR(creature.GetPosition().y, 1.0f, 1e-3f) << c.what;
        EXPECT_EQ(creature.GetAnimation(), c.endAnimation) << c.what;
        if (c.seen) {
            EXPECT_EQ(creature.moveState, CQVSCreature::kMovementStopped) << c.what;
        }
        // Out of the yard, so that it does not stand on the start or the path of the next case.
        creature.PlaceInArea(nullptr, 0, 0, 0.0f, 0.0f, 0.0f);
    }
}

TEST_F(CreatureMovementTest, RunningCoversTheWayFasterThanWalking)
{
    int frames[2] = {};
    // The run flag is also the index into the frame counts: 0 for walking, 1 for running.
    for (const std::int32_t run : {0, 1}) {
        CQVSCreature& creature = Mover({4.5f, 0.5f, 0.0f});
        CQVSCreature::MoveRequest request = To({7.5f, 0.5f, 0.0f});
        request.run = run;
        creature.QueueMoveToPoint(CQVSObject::kNewGroup, request);
        frames[run] = WalkUntilIdle(creature);
        creature.PlaceInArea(nullptr, 0, 0, 0.0f, 0.0f, 0.0f);
    }
    // 3 m at no more than 2 m/s, with a second to speed up and a slower
    // end.
    EXPECT_GT(frames[0], 1500 / static_cast<int>(kFrameMs) + 1000 / static_cast<int>(kFrameMs) / 2);
    EXPECT_LT(frames[1], frames[0]);
}

TEST_F(CreatureMovementTest, AGoalWithinATenthEndsAtOnceOnTheSpot)
{
    CQVSCreature& creature = Mover({5.0f, 1.0f, 0.0f});
    // Off by 0.05 on both axes, about 0.07 in all and so under the tenth. One frame has to finish
    // the action and put the creature exactly on the goal.
    creature.QueueMoveToPoint(CQVSObject::kNewGroup, To({5.05f, 1.05f, 0.0f}));
    Frame();
    EXPECT_EQ(creature.GetQueuedActionCount(), 0);
    EXPECT_EQ(creature.GetAnimation(), kAnimationPause);
    EXPECT_FLOAT_EQ(creature.GetPosition().x, 5.05f);
    EXPECT_FLOAT_EQ(creature.GetPosition().y, 1.05f);
}

// Follows a time-out of 3 s from the request to the parameters, then to the event behind it, then
// to the jump when time runs out.
TEST_F(CreatureMovementTest, ATimeOutBecomesADeadlineThatForcesTheMove)
{
    CQVSCreature& creature = Mover({4.5f, 0.5f, 0.0f});
    CQVSCreature::MoveRequest request = To({7.5f, 3.5f, 0.0f});
    request.timeout = 3.0f;
    creature.QueueMoveToPoint(CQVSObject::kNewGroup, request);
    ASSERT_EQ(creature.GetActionQueue().front().parameterCount, 13);
    // A single AI tick without a frame: the world time stands still, so the deadline can be
    // compared exactly.
    creature.RunAiTick();

    ASSERT_EQ(creature.GetQueuedActionCount(), 1);
    const CQVSQueuedAction& head = creature.GetActionQueue().front();
    std::int32_t flags = 0;
    float timeout = -1.0f;
    std::int32_t day = 0;
    std::int32_t time = 0;
    // The action's parameters are read by position: 5 holds the flags, 8 the time-out, 11 and 12
    // the deadline's day and time. The first pass replaces the relative 3 s with a fixed moment,
    // so later passes have no time-out left to start counting again.
    ASSERT_TRUE(head.GetInt(5, flags) && head.GetFloat(8, timeout) && head.GetInt(11, day) && head.GetInt(12, time));
    EXPECT_EQ(flags & 0x4, 0);
    EXPECT_EQ(timeout, 0.0f);
    EXPECT_EQ(static_cast<std::uint32_t>(day), kDay);
    EXPECT_EQ(static_cast<std::uint32_t>(time), m_worldTime + 3000);

    // The deadline is backed by a forced-action event for the walk's group
    // at that moment.
    std::vector<const CQVSEvent*> forced;
    // Filtered by kind, since other events may be waiting in the same queue.
    for (const CQVSEvent* event : m_server->GetAIMaster()->GetQueuedEvents()) {
        if (event->kind == kEventForcedAction) {
            forced.push_back(event);
        }
    }
    ASSERT_EQ(forced.size(), 1u);
    EXPECT_EQ(forced[0]->target, creature.GetId());
    EXPECT_EQ(forced[0]->time, m_worldTime + 3000);
    // The event's data is an action node that repeats the walk: its action, group, area and goal.
    // The group ties it to this walk and not to a later one.
    const auto& jump = *static_cast<const CQVSActionNode*>(forced[0]->GetData());
    EXPECT_EQ(jump.actionId, static_cast<std::uint32_t>(kActionMoveToPoint));
    EXPECT_EQ(jump.groupId, head.groupId);
    EXPECT_EQ(jump.targetArea, m_yard->GetId());
    EXPECT_FLOAT_EQ(jump.targetLocation.x, 7.5f);
    EXPECT_EQ(jump.targetObject, kInvalidObjectId);

    Frame();
    EXPECT_EQ(creature.moveState, CQVSCreature::kMoveWalking);
    // With the frame before it this adds up to 3050 ms, just past the 3000 ms deadline.
    Frame(3000);
    EXPECT_FLOAT_EQ(creature.GetPosition().x, 7.5f) << "the deadline passed before the creature arrived";
    EXPECT_FLOAT_EQ(creature.GetPosition().y, 3.5f);
    EXPECT_EQ(creature.moveState, CQVSCreature::kMovementStopped);
    // The jump ends in the short wait every jump leaves behind.
    EXPECT_LT(WalkUntilIdle(creature), 400) << "the walk is over";
}

TEST_F(CreatureMovementTest, AForcedActionEventSetsAWaitingWalkerDownAtItsGoal)
{
    // The walk's group still waiting: it goes and the creature jumps to the
    // goal. A group already gone, or a forced action that is no walk, moves
    // nobody.
    struct Case {
        const char* what;
        bool groupWaits;
        std::uint32_t actionId;
        bool jumps;
    };
    const Case cases[] = {
        {"a waiting walk", true, kActionMoveToPoint, true},
        {"a walk already over", false, kActionMoveToPoint, false},
        {"not a walk", true, kActionOpenDoor, false},
    };
    for (const Case& c : cases) {
        CQVSCreature& creature = Mover({4.5f, 0.5f, 0.0f});
        creature.QueueMoveToPoint(CQVSObject::kNewGroup, To({7.5f, 3.5f, 0.0f}));
        // Read while the move is still queued; the case that empties the queue needs the id
        // afterwards.
        const std::uint16_t group = creature.GetActionQueue().front().groupId;
        if (!c.groupWaits) {
            creature.RemoveAllActions();
        }
        auto* jump = new CQVSActionNode(
            CQVSCreature::MakeForcedMove(group, {7.5f, 3.5f, 0.0f}, m_yard->GetId(), kInvalidObjectId));
        // MakeForcedMove builds the node and this sets the action it names, so the three cases
        // differ only in the group and the action.
        jump->actionId = c.actionId;
        creature.HandleEvent(kEventForcedAction, creature.GetId(), jump, kDay, m_worldTime);
        // Both coordinates must match the goal exactly for a jump, since a forced move sets the
        // creature down and does not walk it there.
        EXPECT_EQ(creature.GetPosition().x == 7.5f && creature.GetPosition().y == 3.5f, c.jumps) << c.what;
        // Holds for the door case too: the waiting group is dropped even when the event's action
        // moves nobody.
        EXPECT_EQ(creature.FindQueuedAction(kActionMoveToPoint), nullptr) << c.what;
    }

    // A goal object sets the creature down beside the object instead.
    CQVSCreature& goal = Mover({6.5f, 2.5f, 0.0f});
    CQVSCreature& walker = Mover({4.5f, 0.5f, 0.0f});
    walker.QueueMoveToPoint(CQVSObject::kNewGroup, To({7.5f, 3.5f, 0.0f}));
    const std::uint16_t group = walker.GetActionQueue().front().groupId;
    walker.HandleEvent(
        kEventForcedAction, walker.GetId(),
        new CQVSActionNode(CQVSCreature::MakeForcedMove(group, {7.5f, 3.5f, 0.0f}, m_yard->GetId(), goal.GetId())),
        kDay, m_worldTime);
    // Squared distances are compared, so the limit is 2.25. The walker starts at 8, being 2 m away
    // on both axes.
    EXPECT_LT(DistanceSquared(walker.GetPosition(), goal.GetPosition()), 1.5f * 1.5f);
}

// A range lets a walker stop short of its goal, but only where it has a clear line to it.
TEST_F(CreatureMovementTest, ARangeToAGoalBehindAWallCountsForNothing)
{
    struct Case {
        const char* what;
        Vector start;
        Vector goal;
        float arrival;
    };
    // Both goals are 2 m away, inside the range of 3. Along y = 0.5 the line is open and the range
    // stands; along y = 2.5 it runs through the pillar from x = 2 to 3, and the arrival distance
    // drops to 0, so the walker has to go all the way round.
    const Case cases[] = {
        {"in sight", {0.5f, 0.5f, 0.0f}, {2.5f, 0.5f, 0.0f}, 3.0f},
        {"behind the pillar", {1.4f, 2.5f, 0.0f}, {3.4f, 2.5f, 0.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        CQVSCreature& creature = Mover(c.start);
        CQVSCreature::MoveRequest request = To(c.goal);
        request.range = 3.0f;
        creature.QueueMoveToPoint(CQVSObject::kNewGroup, request);
        creature.RunAiTick();
        EXPECT_FLOAT_EQ(creature.GetPathSearch().arrivalDistance, c.arrival) << c.what;
        // One tick does not finish the walk, so the rest of the queue is cleared before the
        // creature leaves the yard.
        creature.ClearActionQueue(0);
        creature.PlaceInArea(nullptr, 0, 0, 0.0f, 0.0f, 0.0f);
    }
}

TEST_F(CreatureMovementTest, BumpsEndTheWalkWhereItIsBlocked)
{
    struct Case {
        const char* what;
        std::uint32_t earlierBumps;
        bool creatureInTheWay;
        bool pathKept;
    };
    // The first case starts with five bumps counted, so the next one is the sixth. The others
    // start from zero and differ in what stands in the way.
    const Case cases[] = {
        {"the sixth bump", 5, false, false},
        {"a crate in the way", 0, false, true},
        {"a creature no detour gets round", 0, true, true},
    };
    for (const Case& c : cases) {
        CQVSCreature& creature = Mover({4.5f, 1.0f, 0.0f});
        creature.QueueMoveToPoint(CQVSObject::kNewGroup, To({7.5f, 1.0f, 0.0f}));
        Frame();
        ASSERT_EQ(creature.moveState, CQVSCreature::kMoveWalking) << c.what;
        CQVSObject* blocker = nullptr;
        if (c.creatureInTheWay) {
            CQVSCreature& other = Creature(*m_yard, {5.6f, 1.0f, 0.0f}, 0.3f);
            other.SetPlayerControlled(1, 0);
            blocker = &other;
        } else {
            blocker = &Crate(*m_yard, {5.9f, 1.0f, 0.0f});
        }
        // Set after the first frame, when the path is found and the creature is walking, so the
        // count applies to this walk.
        creature.GetPathSearch().bumpCount = c.earlierBumps;
        // 100 frames are 5 s, enough for the walker to meet the obstacle about a metre ahead and
        // give up.
        WalkUntilIdle(creature, 100);
        EXPECT_EQ(creature.GetQueuedActionCount(), 0) << c.what;
        // The queue is empty but the goal at 7.5 was not reached: the walker stands at least half
        // a metre short of the blocker's centre.
        EXPECT_LT(creature.GetPosition().x, blocker->GetPosition().x - 0.5f) << c.what;
        EXPECT_EQ(creature.moveState, CQVSCreature::kMovementStopped) << c.what;
        // Moved to a far corner and taken out of the area, so the lane along y = 1 is free for the
        // next case.
        blocker->SetPosition({0.5f, 3.5f, 0.0f});
        m_yard->DetachObject(blocker->GetId());
        creature.PlaceInArea(nullptr, 0, 0, 0.0f, 0.0f, 0.0f);
    }
}

TEST_F(CreatureMovementTest, AShortStepBackIsWalkedBackwards)
{
    CQVSCreature& creature = Mover({6.0f, 1.0f, 0.0f});
    // The goal is 1 m straight behind the creature, near enough to step back to without turning
    // round.
    creature.QueueMoveToPoint(CQVSObject::kNewGroup, To({5.0f, 1.0f, 0.0f}));
    Frame();
    Frame();
    EXPECT_EQ(creature.GetAnimation(), kAnimationBackwards);
    EXPECT_LT(creature.GetPosition().x, 6.0f);
    EXPECT_FLOAT_EQ(creature.GetOrientation().x, 1.0f) << "it keeps facing the way it faced";
}

// Calls the handler directly with parameter lists built by hand, so its result can be read without
// the queue in between. The list is x, y, z, area, goal object, flags.
TEST_F(CreatureMovementTest, ACorruptMoveFromASaveFailsInsteadOfBeingRead)
{
    struct Case {
        const char* what;
        std::vector<CQVSActionParameter> parameters;
    };
    using P = CQVSActionParameter;
    std::vector<Case> cases;
    // Ends after the three coordinates. The area at position 3 has no default, so the move fails.
    cases.push_back({"no area", ActionParameters(P::Float(5.0f), P::Float(1.0f), P::Float(0.0f))});
    cases.push_back({"a text for the flags",
                     ActionParameters(P::Float(5.0f), P::Float(1.0f), P::Float(0.0f), P::Object(m_yard->GetId()),
                                      P::Object(kInvalidObjectId), P::Text(CExoText("run")))});
    // The kinds must match exactly; the whole number 5 is not converted to a coordinate.
    cases.push_back({"an int for a coordinate",
                     ActionParameters(P::Int(5), P::Float(1.0f), P::Float(0.0f), P::Object(m_yard->GetId()))});
    CQVSCreature& creature = Mover({4.5f, 1.0f, 0.0f});
    for (Case& c : cases) {
        CQVSQueuedAction action;
        action.type = kActionMoveToPoint;
        // The list is moved out of the case, which is why the loop takes its cases by non-const
        // reference.
        action.SetParameters(std::move(c.parameters));
        EXPECT_EQ(creature.HandleMoveToPoint(action), kActionFailed) << c.what;
    }
    CQVSQueuedAction shortest;
    shortest.type = kActionMoveToPoint;
    // Four parameters are the least that works. The goal is 0.05 away, so the action is done in
    // the same call.
    shortest.SetParameters(
        ActionParameters(P::Float(4.55f), P::Float(1.0f), P::Float(0.0f), P::Object(m_yard->GetId())));
    EXPECT_EQ(creature.HandleMoveToPoint(shortest), kActionDone) << "the other parameters take their defaults";
}

TEST_F(CreatureMovementTest, AHugeTimeOutIsHeldToADay)
{
    CQVSCreature& creature = Mover({4.5f, 1.0f, 0.0f});
    CQVSCreature::MoveRequest request = To({7.5f, 1.0f, 0.0f});
    // Far more seconds than an integer holds. Converting such a float directly is undefined in
    // C++, so the value has to be limited before it becomes a day and a time.
    request.timeout = 1e30f;
    creature.QueueMoveToPoint(CQVSObject::kNewGroup, request);
    creature.RunAiTick();
    std::int32_t day = 0;
    ASSERT_TRUE(creature.GetActionQueue().front().GetInt(11, day));
    EXPECT_GE(static_cast<std::uint32_t>(day), kDay);
    // A real day is 86400 seconds, and dividing by the seconds in a world day turns it into world
    // days. The factor 2 leaves room for rounding and a start late in the day. With 2880 seconds
    // to a world day the bound would be 60 days.
    EXPECT_LE(static_cast<std::uint32_t>(day), kDay + 2 * 86400 / (m_server->GetMainClock()->GetSecondsPerDay()));
}

TEST_F(CreatureMovementTest, WalkingThroughATriggerEntersAndLeavesIt)
{
    CQVSTrigger& trigger = Place<CQVSTrigger>(*m_yard, {5.5f, 0.5f, 0.0f});
    // The outline covers x from 5 to 6 and y from 0 to 2, so steps along y = 1 between 4.5 and 6.5
    // begin and end outside it and pass through it.
    trigger.points = {{5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {6.0f, 2.0f, 0.0f}, {5.0f, 2.0f, 0.0f}};
    m_yard->GetRegionObjects().push_back(trigger.GetId());
    CQVSCreature& creature = Mover({4.5f, 1.0f, 0.0f});
    CQVSAIMaster& master = *m_server->GetAIMaster();

    // Events are counted from here, since the queue need not be empty at the start.
    std::size_t events = master.GetEventCount();
    // Without a list of crossed volumes the contacts follow from where each step ends: entering
    // adds the trigger and one event, staying adds nothing, leaving removes it and adds one more.
    creature.UpdateTriggerContacts({4.5f, 1.0f, 0.0f}, {5.5f, 1.0f, 0.0f}, 1, nullptr, 1);
    EXPECT_EQ(creature.triggerContacts, std::vector<ObjectId>{trigger.GetId()});
    EXPECT_EQ(master.GetEventCount(), events + 1) << "entered";
    creature.UpdateTriggerContacts({5.5f, 1.0f, 0.0f}, {5.6f, 1.0f, 0.0f}, 1, nullptr, 1);
    EXPECT_EQ(master.GetEventCount(), events + 1) << "still inside";
    creature.UpdateTriggerContacts({5.6f, 1.0f, 0.0f}, {6.5f, 1.0f, 0.0f}, 1, nullptr, 1);
    EXPECT_TRUE(creature.triggerContacts.empty());
    EXPECT_EQ(master.GetEventCount(), events + 2) << "left";

    // A step across the whole trigger posts both.
    events = master.GetEventCount();
    // Both ends of this step lie outside, so the end points alone would show no contact. The list
    // of volumes crossed by the segment tells the creature about the trigger, giving one event for
    // entering and one for leaving.
    std::vector<ObjectId> crossed;
    m_yard->CollectVolumesCrossedBySegment({4.5f, 1.0f, 0.0f}, {6.5f, 1.0f, 0.0f}, crossed);
    ASSERT_EQ(crossed, std::vector<ObjectId>{trigger.GetId()});
    creature.UpdateTriggerContacts({4.5f, 1.0f, 0.0f}, {6.5f, 1.0f, 0.0f}, 1, &crossed, 1);
    EXPECT_TRUE(creature.triggerContacts.empty());
    EXPECT_EQ(master.GetEventCount(), events + 2);
}

TEST_F(CreatureMovementTest, AClientMoveAcrossATriggerEntersAndLeavesIt)
{
    CQVSTrigger& trigger = Place<CQVSTrigger>(*m_yard, {5.5f, 0.5f, 0.0f});
    trigger.points = {{5.0f, 0.0f, 0.0f}, {6.0f, 0.0f, 0.0f}, {6.0f, 2.0f, 0.0f}, {5.0f, 2.0f, 0.0f}};
    m_yard->GetRegionObjects().push_back(trigger.GetId());
    CQVSCreature& creature = Mover({4.5f, 1.0f, 0.0f});
    CQVSAIMaster& master = *m_server->GetAIMaster();
    const std::size_t events = master.GetEventCount();
    // The same crossing as reported by a client: the server takes the client's form of the id and
    // finds the crossed triggers itself.
    m_server->UpdateCreatureCrossings(ServerToClientObjectId(creature.GetId()), {4.5f, 1.0f, 0.0f},
                                      {6.5f, 1.0f, 0.0f});
    EXPECT_TRUE(creature.triggerContacts.empty());
    EXPECT_EQ(master.GetEventCount(), events + 2) << "entered and left in one step";
    // Walks back in from the far side and stops inside, so the contact stays and there is one
    // event more, three in all.
    m_server->UpdateCreatureCrossings(ServerToClientObjectId(creature.GetId()), {6.5f, 1.0f, 0.0f},
                                      {5.5f, 1.0f, 0.0f});
    EXPECT_EQ(creature.triggerContacts, std::vector<ObjectId>{trigger.GetId()});
    // The id given is the trigger's own, not a creature's, so the call posts nothing and the count
    // stays at three.
    m_server->UpdateCreatureCrossings(ServerToClientObjectId(trigger.GetId()), {6.5f, 1.0f, 0.0f},
                                      {5.5f, 1.0f, 0.0f});
    EXPECT_EQ(master.GetEventCount(), events + 3) << "only creatures cross";
}

} // namespace
