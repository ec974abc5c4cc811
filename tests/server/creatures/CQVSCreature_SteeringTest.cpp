// Direct steering: a heading and movement bits turn and move the creature a
// frame at a time toward a short goal the walkmesh allows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../world/WalkWorld.h"
#include "server/app/CQVSAIMaster.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CServerExoApp.h"
#include "server/commands/CScriptEventData.h"
#include "server/creatures/CQVSActionHandlerTable.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/FixedObjectEvents.h"

namespace {

using P = CQVSActionParameter;

// The bits combine. Forward and backward together, 0x3, do not cancel each other but ask for a
// run.
constexpr std::int32_t kForward = 0x1;
constexpr std::int32_t kBackward = 0x2;
constexpr std::int32_t kStrafeLeft = 0x4;
constexpr std::int32_t kStamp = 7;

// The lane: floor [0, 10] x [0, 3] and [0, 3] x [3, 10].
class SteeringTest : public WalkWorldFixture {
protected:
    CQVSCreature& Steered(CQVSArea& area, const Vector& position, float radius = 0.3f)
    {
        CQVSCreature& creature = Creature(area, position, radius);
        // Facing +x is heading 0, so a command with heading 0 needs no turn.
        creature.SetOrientation(kUnitX);
        // 1.75 m/s walking, 4 m/s running: a walking step is 0.7 m.
        creature.GetStatistics().WalkRate = 1.75f;
        creature.GetStatistics().RunRate = 4.0f;
        return creature;
    }

    // Parameters 0 and 1 are the place the client claims, 2 the heading in tenths of a degree, 3
    // the stamp, 4 the movement bits, 5 the repeat count and 6 the mark of a new command, here 1.
    static CQVSQueuedAction Command(const Vector& client, std::int32_t heading, std::int32_t bits,
                                    std::int32_t repeat = 1)
    {
        CQVSQueuedAction entry;
        entry.type = kActionMoveInDirection;
        entry.groupId = 3;
        entry.SetParameters(ActionParameters(P::Float(client.x), P::Float(client.y), P::Int(heading), P::Int(kStamp),
                                             P::Int(bits), P::Int(repeat), P::Int(1)));
        return entry;
    }

    // The entry is passed by reference because the handler changes it: the mark in parameter 6
    // drops to 0 on the first run. Later frames must therefore pass the same entry again.
    static std::int32_t Run(CQVSCreature& creature, CQVSQueuedAction& entry)
    {
        return GetActionHandlerTable().Get(entry.type).handler(creature, entry);
    }

    // Real time moves on by a frame.
    void Frame(std::uint32_t ms = 100)
    {
        // The factor is widened to 64 bits before the multiplication. At 1.75 m/s a walking step
        // of 0.7 m takes 0.4 s, which is four frames of the default length.
        m_time.microseconds += std::uint64_t{ms} * 1000;
        Server().GetMainClock()->Advance();
    }
};

TEST_F(SteeringTest, TheBitsPickTheAnimationAndTheHeadingTheWay)
{
    struct Case {
        const char* what;
        std::int32_t walkOnly;
        std::int32_t heading;
        std::int32_t bits;
        std::int32_t animation;
        // The unit direction of travel, kept apart from the heading because backing off and
        // strafing move the creature without turning it.
        Vector way;
    };
    const std::vector<Case> cases = {
        {"run under walk-only walks forward", 1, 0, kForward | kBackward, 10002, {1, 0, 0}},
        {"heading 900 walks along +y", 0, 900, kForward, 10002, {0, 1, 0}},
        {"both bits run", 0, 0, kForward | kBackward, 10004, {1, 0, 0}},
        {"backward alone backs off", 0, 0, kBackward, 10003, {-1, 0, 0}},
        {"a strafe to the left of +x goes along +y", 0, 0, kStrafeLeft, 10078, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        const Vector start{5.0f, 1.0f, 0.0f};
        CQVSCreature& creature = Steered(LoadArea("tw_lane"), start);
        creature.walkOnly = c.walkOnly;
        // The client's place equals the server's, so no correction of the position mixes into the
        // distance measured below.
        CQVSQueuedAction entry = Command(start, c.heading, c.bits);
        EXPECT_EQ(Run(creature, entry), kActionInProgress) << c.what;
        EXPECT_EQ(creature.steeringActive, 1) << c.what;
        std::int32_t fresh = -1;
        ASSERT_TRUE(entry.GetInt(6, fresh));
        EXPECT_EQ(fresh, 0) << c.what << ": a command is new only once";
        Frame();
        const std::int32_t result = Run(creature, entry);
        EXPECT_TRUE(result == kActionInProgress || result == kActionDone) << c.what;
        // The animation is compared only while the step is under way, since a finished step need
        // not keep it.
        if (result == kActionInProgress) {
            EXPECT_EQ(creature.GetAnimation(), c.animation) << c.what;
        }
        const Vector moved = creature.GetPosition() - start;
        const float length = std::sqrt(moved.x * moved.x + moved.y * moved.y);
        // Guards the divisions below: a creature that did not move would give a length of 0.
        ASSERT_GT(length, 0.01f) << c.what;
        EXPECT_NEAR(moved.x / length, c.way.x, 1e-3f) << c.what;
        EXPECT_NEAR(moved.y / length, c.way.y, 1e-3f) << c.what;
        // Heading 900 is 90 degrees, about 1.571 radians. Backing off and strafing use heading 0,
        // so the creature must still face +x although it travels another way.
        const float facing = std::atan2(creature.GetOrientation().y, creature.GetOrientation().x);
        EXPECT_NEAR(facing, static_cast<float>(c.heading) / 10.0f * kDegreesToRadians, 1e-3f) << c.what;
    }
}

TEST_F(SteeringTest, TheClientsPlaceIsTakenOnlyNearTheServersOwn)
{
    const Vector start{5.0f, 1.5f, 0.0f};
    // 0.8 m off: the creature is set down at the client's place.
    CQVSCreature& near = Steered(LoadArea("tw_lane"), start);
    // Heading 900 leads along +y, so a change in x can only come from taking over the client's
    // place.
    CQVSQueuedAction nearCommand = Command({5.8f, 1.5f, 0.0f}, 900, kForward);
    Run(near, nearCommand);
    EXPECT_NEAR(near.GetPosition().x, 5.8f, 0.05f);
    // 4 m off in the ground plane: the server keeps its own.
    CQVSCreature& far = Steered(LoadArea("tw_lane"), start);
    CQVSQueuedAction farCommand = Command({1.0f, 1.5f, 0.0f}, 900, kForward);
    Run(far, farCommand);
    EXPECT_FLOAT_EQ(far.GetPosition().x, 5.0f);
}

TEST_F(SteeringTest, AWallAheadSlidesAlongItAndNothingWalkableFails)
{
    // Against the lane's far wall: neither the step nor any part of it is
    // walkable, and the creature slides along the wall instead, at a
    // quarter of the step.
    CQVSCreature& sliding = Steered(LoadArea("tw_lane"), {9.999f, 1.5f, 0.0f});
    // The creature stands 1 mm short of the lane's edge at x = 10, and heading 0 leads straight at
    // it.
    CQVSQueuedAction slide = Command(sliding.GetPosition(), 0, kForward);
    EXPECT_EQ(Run(sliding, slide), kActionInProgress);
    // Ten frames make one second, far more than a slide of 0.175 m needs at walking speed.
    for (int frame = 0; frame < 10; ++frame) {
        Frame();
        Run(sliding, slide);
    }
    // A quarter of the 0.7 m step is 0.175 m. The sign is dropped because the slide may go either
    // way along the wall.
    EXPECT_NEAR(std::abs(sliding.GetPosition().y - 1.5f), 0.7f * 0.25f, 0.01f);
    EXPECT_LE(sliding.GetPosition().x, 10.0f);

    // With no floor under it nothing is walkable: the command fails, the
    // creature stands and steering ends.
    CQVSCreature& adrift = Steered(LoadArea("tw_lane"), {12.0f, 1.5f, 0.0f});
    // A walking animation is put on first, so that standing afterwards shows the handler changed
    // it.
    adrift.ChangeAnimation(10002);
    CQVSQueuedAction stuck = Command(adrift.GetPosition(), 0, kForward);
    EXPECT_EQ(Run(adrift, stuck), kActionFailed);
    EXPECT_EQ(adrift.GetAnimation(), 10000);
    EXPECT_EQ(adrift.steeringActive, 0);
    EXPECT_FLOAT_EQ(adrift.GetPosition().x, 12.0f);
}

TEST_F(SteeringTest, ARepeatCountQueuesFollowUpStepsAtTheNewPlace)
{
    CQVSCreature& creature = Steered(LoadArea("tw_lane"), {2.0f, 1.5f, 0.0f});
    // The count includes the step itself: 3 queues a follow-up with 2, that one queues a follow-up
    // with 1, and the last queues none.
    CQVSQueuedAction entry = Command(creature.GetPosition(), 0, kForward, 3);
    std::vector<std::int32_t> counts;
    for (int step = 0; step < 3; ++step) {
        std::int32_t result = Run(creature, entry);
        // The limit of 50 frames turns a step that does not end into a failed expectation instead
        // of an endless loop.
        for (int frame = 0; frame < 50 && result == kActionInProgress; ++frame) {
            Frame();
            result = Run(creature, entry);
        }
        EXPECT_EQ(result, kActionDone);
        // An empty queue means the step just finished was the last one.
        if (creature.GetActionQueue().empty()) {
            break;
        }
        const CQVSQueuedAction& next = creature.GetActionQueue().back();
        ASSERT_EQ(next.type, kActionMoveInDirection);
        EXPECT_EQ(next.groupId, 3);
        float x = 0.0f;
        std::int32_t heading = -1;
        std::int32_t count = 0;
        ASSERT_TRUE(next.GetFloat(0, x) && next.GetInt(2, heading) && next.GetInt(5, count));
        EXPECT_FLOAT_EQ(x, creature.GetPosition().x) << "the next step starts where this one ended";
        EXPECT_EQ(heading, 0);
        counts.push_back(count);
        // Built from the values read above, because the next line discards the queued entry that
        // the reference points to. The follow-up is then run by hand like the first step.
        entry = Command(creature.GetPosition(), heading, kForward, count);
        creature.RemoveAllActions();
    }
    EXPECT_EQ(counts, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(creature.steeringActive, 0);
    // Three full steps would lead from 2.0 to about 4.1, so the bound leaves ample room.
    EXPECT_GT(creature.GetPosition().x, 2.5f);
}

TEST_F(SteeringTest, AStepThroughATransitionDoorClicksItAndStops)
{
    CQVSArea& lane = LoadArea("tw_lane");
    CQVSDoor& door = Door(lane, {5.0f, 1.5f, 0.0f}, true, 1);
    door.linkedToFlags = CQVSDoor::kLinkedToDoor;
    // The creature starts 0.3 m in front of the door and heads along +y. A full step of 0.7 m
    // would end at y = 1.9, beyond it.
    CQVSCreature& creature = Steered(lane, {5.0f, 1.2f, 0.0f});
    CQVSQueuedAction entry = Command(creature.GetPosition(), 900, kForward);
    std::int32_t result = Run(creature, entry);
    for (int frame = 0; frame < 20 && result == kActionInProgress; ++frame) {
        Frame();
        result = Run(creature, entry);
    }
    // Reaching the door ends the command as failed, not as done, and no further step is tried.
    EXPECT_EQ(result, kActionFailed);
    EXPECT_EQ(creature.steeringActive, 0);
    EXPECT_LT(creature.GetPosition().y, 1.5f) << "the creature stays on its side";
    bool clicked = false;
    // The click is looked for in the queue of the AI master, since nothing here delivers the event
    // to the door.
    for (const CQVSEvent* event : Server().GetAIMaster()->GetQueuedEvents()) {
        const auto* data = static_cast<const CScriptEventData*>(event->GetData());
        // The kind is tested before the data is read, because the cast above only fits events that
        // carry script data.
        if (event->target == door.GetId() && event->kind == kEventSignalEvent && data != nullptr &&
            data->eventType == ScriptEventType::kClicked) {
            clicked = data->GetObjectId(0) == creature.GetId();
        }
    }
    EXPECT_TRUE(clicked);
}

TEST_F(SteeringTest, AQueuedDirectMoveWalksTheHeadingOnlyInAnArea)
{
    CQVSCreature& creature = Steered(LoadArea("tw_lane"), {2.0f, 1.5f, 0.0f});
    // A run under walk-only keeps the forward bit only.
    creature.walkOnly = 1;
    // The bits are reduced while queuing, not while walking, so the entry already holds kForward
    // alone when it is read below.
    ASSERT_EQ(creature.QueueDirectMove(CQVSObject::kNewGroup, 2.0f, 1.5f, 0, kStamp, kForward | kBackward, 5), 1);
    ASSERT_EQ(creature.GetQueuedActionCount(), 1);
    const CQVSQueuedAction& head = creature.GetActionQueue().front();
    EXPECT_EQ(head.type, kActionMoveInDirection);
    std::int32_t bits = -1;
    std::int32_t repeat = -1;
    std::int32_t fresh = -1;
    ASSERT_TRUE(head.GetInt(4, bits) && head.GetInt(5, repeat) && head.GetInt(6, fresh));
    EXPECT_EQ(bits, kForward);
    EXPECT_EQ(repeat, 5);
    // Still 1, because the handler has not run on this entry yet.
    EXPECT_EQ(fresh, 1);
    // The action runner walks it: the creature goes along +x.
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        // The walk goes by the real time in the last argument; the world day and time stay at 0
        // throughout.
        creature.RunActionQueue(0, 0, m_time.microseconds);
    }
    EXPECT_GT(creature.GetPosition().x, 2.1f);
    EXPECT_NEAR(creature.GetPosition().y, 1.5f, 1e-3f);
    EXPECT_EQ(creature.GetAnimation(), 10002);

    // This creature was not placed in an area, so the move is refused with 0 and nothing is
    // queued.
    CQVSCreature nowhere;
    EXPECT_EQ(nowhere.QueueDirectMove(CQVSObject::kNewGroup, 0.0f, 0.0f, 0, kStamp, kForward, 1), 0);
    EXPECT_EQ(nowhere.GetQueuedActionCount(), 0);
}

// Halting a creature (the player's steering does, as it takes a busy
// leader back) resets its walker; its own body must still not stand in its
// way, or no step is ever found again.
TEST_F(SteeringTest, ACreatureStillSteersAfterItsQueueWasCleared)
{
    CQVSCreature& creature = Steered(LoadArea("tw_lane"), {2.0f, 1.5f, 0.0f});
    creature.commandable = 1;
    creature.ClearActionQueue(1);
    // The path search has to keep the creature's id through the reset, since that id tells it
    // whose body to leave out.
    EXPECT_EQ(creature.GetPathSearch().ownerId, creature.GetId());
    ASSERT_EQ(creature.QueueDirectMove(CQVSObject::kNewGroup, 2.0f, 1.5f, 0, kStamp, kForward, 5), 1);
    for (int frame = 0; frame < 5; ++frame) {
        Frame();
        creature.RunActionQueue(0, 0, m_time.microseconds);
    }
    // Five frames at 1.75 m/s give about 0.875 m. Passing 2.5 therefore leaves room for no more
    // than two idle frames.
    EXPECT_GT(creature.GetPosition().x, 2.5f);
}

} // namespace
