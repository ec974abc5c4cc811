// Movement, jumping and following: what each command puts on the caller's
// action queue, and when it puts nothing there.
#include <gtest/gtest.h>

#include <vector>

#include "CommandTable.h"
#include "game/CQVParty.h"
#include "server/app/CServerClientLink.h"
#include "server/creatures/CQVSCreature.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// Move flags of a move action: run, a time-out, and the flee's bit 3.
constexpr std::int32_t kMoveRun = 0x1;
// Expected together with a time-out value in parameter 8. Combined with running it makes 1 | 4 =
// 5.
constexpr std::int32_t kMoveTimeout = 0x4;
// Expected on the move queued by 360; with running the word is 1 | 8 = 9.
constexpr std::int32_t kMoveBit3 = 0x8;

// A client whose party formation the follow command reads.
class PartyClientLink : public ItemClientLink {
public:
    // Hands out a pointer to the member below, so the link must stay alive for as long as it is
    // installed.
    CQVParty* GetClientParty() override { return &party; }
    CQVParty party;
};

class ScriptCommandsMovementTest : public CommandCasesFixture {
protected:
    // Collects pointers into the object's own queue. They are good until the queue changes, so the
    // tests call this again after each command instead of keeping an old result.
    static std::vector<const CQVSQueuedAction*> Queue(const CQVSObject& object)
    {
        std::vector<const CQVSQueuedAction*> entries;
        for (const CQVSQueuedAction& entry : object.GetActionQueue()) {
            entries.push_back(&entry);
        }
        return entries;
    }
    static float FloatAt(const CQVSQueuedAction& entry, std::uint32_t index)
    {
        // Starts at -1 so that a parameter that cannot be read does not pass for an expected 0.
        // The EXPECT reports the index and lets the remaining checks run.
        float value = -1.0f;
        EXPECT_TRUE(entry.GetFloat(index, value)) << "float " << index;
        return value;
    }
    static std::int32_t IntAt(const CQVSQueuedAction& entry, std::uint32_t index)
    {
        std::int32_t value = -1;
        EXPECT_TRUE(entry.GetInt(index, value)) << "int " << index;
        return value;
    }
    static ObjectId ObjectAt(const CQVSQueuedAction& entry, std::uint32_t index)
    {
        ObjectId value = 0;
        EXPECT_TRUE(entry.GetObjectId(index, value)) << "object " << index;
        return value;
    }
};

TEST_F(ScriptCommandsMovementTest, WalksToALocationWithOrWithoutATimeout)
{
    CQVSCreature& walker = Make<CQVSCreature>(1.0f);
    struct Case {
        std::int32_t command;
        std::vector<CommandArgument> arguments;
        std::int32_t flags;
        // Expected in parameter 8, with 0 for a walk without a time-out.
        float timeout;
    };
    const Vector goal{6.0f, 2.0f, 0.0f};
    // Covers the defaults for arguments left out: 21 walks when given no run flag, and 382 takes
    // 30 seconds' worth of time-out value when given none. Command 21 sets neither the flag nor a
    // value.
    const Case cases[] = {
        {21, {LocationArg(goal)}, 0, 0.0f},
        {21, {LocationArg(goal), IntArg(1)}, kMoveRun, 0.0f},
        {382, {LocationArg(goal), IntArg(0)}, kMoveTimeout, 30.0f},
        {382, {LocationArg(goal), IntArg(1), FloatArg(4.5f)}, kMoveRun | kMoveTimeout, 4.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " with " << c.arguments.size());
        // Each case starts from an empty queue; otherwise the size check would count the walks of
        // earlier cases.
        walker.RemoveAllActions();
        ASSERT_EQ(Call(c.command, c.arguments, walker.GetId(), 1), 0);
        const auto queue = Queue(walker);
        ASSERT_EQ(queue.size(), 1u);
        EXPECT_EQ(queue[0]->type, kActionMoveToPoint);
        // Parameters 0 and 1 are the goal, 3 its area, 4 the target object, 5 the flags, 6 the
        // stopping distance and 8 the time-out. A walk to a location has no target object and
        // stops at distance 0.
        EXPECT_EQ(FloatAt(*queue[0], 0), goal.x);
        EXPECT_EQ(FloatAt(*queue[0], 1), goal.y);
        EXPECT_EQ(ObjectAt(*queue[0], 3), walker.GetAreaId());
        EXPECT_EQ(ObjectAt(*queue[0], 4), kInvalidObjectId);
        EXPECT_EQ(IntAt(*queue[0], 5), c.flags);
        EXPECT_EQ(FloatAt(*queue[0], 6), 0.0f);
        EXPECT_EQ(FloatAt(*queue[0], 8), c.timeout);
    }
    // Without the caller's flag nothing walks.
    walker.RemoveAllActions();
    ASSERT_EQ(Call(21, {LocationArg(goal)}, walker.GetId(), 0), 0);
    EXPECT_EQ(walker.GetQueuedActionCount(), 0);
}

TEST_F(ScriptCommandsMovementTest, AWalkToAnObjectStopsNoNearerThanItsApproachDistance)
{
    CQVSCreature& walker = Make<CQVSCreature>(1.0f);
    CQVSCreature& friendly = Make<CQVSCreature>(9.0f);
    Vector point;
    float approach = 0.0f;
    // Asks for the same approach distance the command should use. No tick runs in this test, so
    // both creatures stay where they are and the value holds for every case.
    ASSERT_EQ(walker.GetApproachPoint(friendly.GetId(), point, approach, 0), 1);
    // With an approach distance of 0, a command that ignored it would still pass the cases that
    // ask for a range of 0.
    ASSERT_GT(approach, 0.0f);
    struct Case {
        std::int32_t command;
        std::vector<CommandArgument> arguments;
        float stop;
        float timeout;
    };
    const ObjectId target = friendly.GetId();
    // The stop is the larger of the asked range and the approach distance. Range 0 is raised to
    // the approach distance, approach + 4 is kept, and with no range given 1.0 is used. The last
    // two rows show 383 with its default time-out of 30 and with a given one of 2.
    const Case cases[] = {
        {22, {ObjectArg(target)}, approach > 1.0f ? approach : 1.0f, 0.0f},
        {22, {ObjectArg(target), IntArg(0), FloatArg(0.0f)}, approach, 0.0f},
        {22, {ObjectArg(target), IntArg(1), FloatArg(approach + 4.0f)}, approach + 4.0f, 0.0f},
        {383, {ObjectArg(target), IntArg(0), FloatArg(0.0f)}, approach, 30.0f},
        {383, {ObjectArg(target), IntArg(0), FloatArg(0.0f), FloatArg(2.0f)}, approach, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " with " << c.arguments.size());
        walker.RemoveAllActions();
        ASSERT_EQ(Call(c.command, c.arguments, walker.GetId(), 1), 0);
        const auto queue = Queue(walker);
        // The walk is followed by a second action that holds the same target and range.
        ASSERT_EQ(queue.size(), 2u);
        EXPECT_EQ(queue[0]->type, kActionMoveToPoint);
        EXPECT_EQ(ObjectAt(*queue[0], 4), target);
        // The goal is the target's own position, not the approach point worked out above; keeping
        // clear of it is left to the stopping distance in parameter 6.
        EXPECT_EQ(FloatAt(*queue[0], 0), friendly.GetPosition().x);
        EXPECT_EQ(FloatAt(*queue[0], 6), c.stop);
        EXPECT_EQ(FloatAt(*queue[0], 8), c.timeout);
        EXPECT_EQ(queue[1]->type, kActionMoveToObjectInRange);
        EXPECT_EQ(queue[1]->groupId, queue[0]->groupId) << "one group";
        EXPECT_EQ(ObjectAt(*queue[1], 0), target);
        EXPECT_EQ(FloatAt(*queue[1], 2), c.stop);
        EXPECT_EQ(FloatAt(*queue[1], 3), c.stop);
        // Stays 1 whether the run argument was 0 or 1, so it is not that argument passed along.
        EXPECT_EQ(IntAt(*queue[1], 4), 1);
    }
    // A creature that takes no commands, or a target that is gone, walks
    // nowhere.
    walker.RemoveAllActions();
    // The two refusals are tried one at a time: first a bad target while the walker still takes
    // commands, then a good target once it does not. One count at the end covers both.
    ASSERT_EQ(Call(22, {ObjectArg(kInvalidObjectId)}, walker.GetId(), 1), 0);
    walker.commandable = 0;
    ASSERT_EQ(Call(22, {ObjectArg(target)}, walker.GetId(), 1), 0);
    EXPECT_EQ(walker.GetQueuedActionCount(), 0);
}

TEST_F(ScriptCommandsMovementTest, FleeingGoesOnlyAsFarAsTheDistance)
{
    CQVSCreature& runner = Make<CQVSCreature>(1.0f);
    CQVSCreature& threat = Make<CQVSCreature>(3.0f);

    // From an object: one action in the current group.
    ASSERT_EQ(Call(23, {ObjectArg(threat.GetId()), IntArg(1)}, runner.GetId(), 1), 0);
    auto queue = Queue(runner);
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->type, kActionMoveAwayFromObject);
    // The threat is stored by id, so the action refers to the object and not to the place where it
    // stood.
    EXPECT_EQ(ObjectAt(*queue[0], 0), threat.GetId());
    EXPECT_EQ(IntAt(*queue[0], 1), 1);
    // No distance was given, so this is the default; the flee from a location below shows the same
    // 40.
    EXPECT_EQ(FloatAt(*queue[0], 2), 40.0f);
    EXPECT_EQ(IntAt(*queue[0], 3), 10);

    // From a location: nothing while already farther away than asked.
    runner.RemoveAllActions();
    // The runner stands at x = 1, so it is already 29 away from the point and 20 was asked.
    ASSERT_EQ(Call(360, {LocationArg({30.0f, 0.0f, 0.0f}), IntArg(0), FloatArg(20.0f)}, runner.GetId(), 1), 0);
    EXPECT_EQ(runner.GetQueuedActionCount(), 0);
    // Now the point is 2 away, well inside the default of 40, so the flee is queued.
    ASSERT_EQ(Call(360, {LocationArg({3.0f, 0.0f, 0.0f}), IntArg(1)}, runner.GetId(), 1), 0);
    queue = Queue(runner);
    // Unlike the flee from an object, this one queues a move first and then the action that holds
    // the point, both in one group.
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0]->type, kActionMoveToPoint);
    EXPECT_EQ(IntAt(*queue[0], 5), kMoveRun | kMoveBit3) << "only the flee sets bit 3";
    EXPECT_EQ(queue[1]->type, kActionMoveAwayFromPoint);
    EXPECT_EQ(queue[1]->groupId, queue[0]->groupId);
    EXPECT_EQ(FloatAt(*queue[1], 0), 3.0f);
    EXPECT_EQ(IntAt(*queue[1], 3), 1);
    EXPECT_EQ(FloatAt(*queue[1], 4), 40.0f);
    EXPECT_EQ(IntAt(*queue[1], 5), 10);
}

TEST_F(ScriptCommandsMovementTest, JumpsGoToEitherEndOfTheQueue)
{
    CQVSCreature& jumper = Make<CQVSCreature>(1.0f);
    const CQVSPlaceable& crate = Make<CQVSPlaceable>(5.0f);
    struct Case {
        std::int32_t command;
        std::vector<CommandArgument> arguments;
        std::int32_t type;
        // Whether the jump is expected ahead of the waiting action or behind it.
        bool atFront;
        std::int32_t flag;
    };
    const Vector to{4.0f, 5.0f, 0.0f};
    const Vector facing{0.0f, 1.0f, 0.0f};
    // 214 and 196 join the back of the queue, 313 and 385 go to the front. The first two leave out
    // the last argument and must give 1; the other two pass 0 to show that it is read.
    const Case cases[] = {
        {214, {LocationArg(to, facing)}, kActionJumpToPoint, false, 1},
        {313, {LocationArg(to, facing), IntArg(0)}, kActionJumpToPoint, true, 0},
        {196, {ObjectArg(crate.GetId())}, kActionJumpToObject, false, 1},
        {385, {ObjectArg(crate.GetId()), IntArg(0)}, kActionJumpToObject, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        jumper.RemoveAllActions();
        // Puts an action in the queue first, because in an empty queue the front and the back
        // would be the same place.
        jumper.QueueAction(kActionWait, CQVSObject::kNewGroup, ActionParameters(CQVSActionParameter::Float(1.0f)));
        ASSERT_EQ(Call(c.command, c.arguments, jumper.GetId(), 1), 0);
        const auto queue = Queue(jumper);
        ASSERT_EQ(queue.size(), 2u);
        const CQVSQueuedAction& jump = *queue[c.atFront ? 0 : 1];
        EXPECT_EQ(queue[c.atFront ? 1 : 0]->type, kActionWait);
        // Stops the test on a wrong type, since the parameters read below are laid out differently
        // for the two kinds of jump.
        ASSERT_EQ(jump.type, c.type);
        if (c.type == kActionJumpToPoint) {
            EXPECT_EQ(FloatAt(jump, 0), to.x);
            EXPECT_EQ(FloatAt(jump, 1), to.y);
            EXPECT_EQ(ObjectAt(jump, 3), jumper.GetAreaId());
            EXPECT_EQ(IntAt(jump, 4), c.flag);
            EXPECT_EQ(FloatAt(jump, 5), 20.0f);
            // The facing travels with the jump apart from the position; its y of 1 cannot be
            // mistaken for the goal's y of 5.
            EXPECT_EQ(FloatAt(jump, 7), facing.y);
        } else {
            EXPECT_EQ(ObjectAt(jump, 0), crate.GetId());
            EXPECT_EQ(IntAt(jump, 1), c.flag);
        }
    }
}

TEST_F(ScriptCommandsMovementTest, FollowersWalkBehindTheTargetOrToTheirFormationPlace)
{
    CQVSCreature& follower = Make<CQVSCreature>(1.0f);
    CQVSCreature& leader = Make<CQVSCreature>(8.0f);
    // Facing along y makes the expected place easy to work out: a distance along the facing
    // changes y and leaves x alone.
    leader.SetOrientation(Vector{0.0f, 1.0f, 0.0f});
    const CQVSPlaceable& crate = Make<CQVSPlaceable>(5.0f);

    // The caller's flag is 0 and the follow is still queued, unlike the walk of 21, which needs
    // it.
    ASSERT_EQ(Call(167, {ObjectArg(leader.GetId()), FloatArg(-2.0f)}, follower.GetId(), 0), 0);
    auto queue = Queue(follower);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[0]->type, kActionFollowPartyLeader);
    EXPECT_EQ(ObjectAt(*queue[0], 0), leader.GetId());
    // The place is the leader's position plus its facing times the distance: x = 8 + 0 * -2 = 8
    // and y = 0 + 1 * -2 = -2. A negative distance therefore means behind the leader.
    EXPECT_EQ(FloatAt(*queue[0], 2), 8.0f);
    EXPECT_EQ(FloatAt(*queue[0], 3), -2.0f);
    EXPECT_EQ(FloatAt(*queue[0], 5), 1.0f) << "where the follower stands";
    EXPECT_EQ(queue[1]->type, kActionStartFollowing);
    // The two actions are in separate groups, in contrast to the pairs queued by a walk to an
    // object or a flee from a point.
    EXPECT_NE(queue[1]->groupId, queue[0]->groupId);
    EXPECT_EQ(FloatAt(*queue[1], 3), -2.0f);

    // A party member goes to its formation place, drawn back by the
    // formation's spacing.
    PartyClientLink link;
    // The order of joining matters: the leader takes place 0 and the follower place 1, the one
    // asked for below. The party works with client ids, so the server ids are converted first.
    link.party.AddMember(ServerToClientObjectId(leader.GetId()));
    link.party.AddMember(ServerToClientObjectId(follower.GetId()));
    // Gives the party the leader's position and facing before a formation point is asked for.
    link.party.RestartFollowing(leader.GetPosition(), leader.GetOrientation());
    Vector place;
    ASSERT_TRUE(link.party.GetFormationPoint(1, place));
    SetServerClientLink(&link);
    follower.RemoveAllActions();
    ASSERT_EQ(Call(167, {ObjectArg(leader.GetId()), FloatArg(-2.0f)}, follower.GetId(), 0), 0);
    // Puts the fixture's link back before the local one goes out of scope. The queue already holds
    // the finished numbers and needs the party no longer.
    SetServerClientLink(&m_itemLink);
    queue = Queue(follower);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(FloatAt(*queue[0], 2), place.x);
    // Drawn back along the leader's facing (0, 1), so the spacing comes off y and x stays as the
    // formation gave it. The place comes from the party here, not from the distance of -2.
    EXPECT_EQ(FloatAt(*queue[0], 3), place.y - CQVParty::kDefaultSpacing);

    // An invalid target or a caller that is no creature follows nobody.
    follower.RemoveAllActions();
    // This time the caller's flag is 1, so the empty queue is due to the target alone.
    ASSERT_EQ(Call(167, {ObjectArg(kInvalidObjectId), FloatArg(1.0f)}, follower.GetId(), 1), 0);
    EXPECT_EQ(follower.GetQueuedActionCount(), 0);
    // The target is good here, and the caller is a placeable, so it is the caller that is refused.
    ASSERT_EQ(Call(167, {ObjectArg(leader.GetId()), FloatArg(1.0f)}, crate.GetId(), 1), 0);
    EXPECT_EQ(crate.GetQueuedActionCount(), 0);
}

TEST_F(ScriptCommandsMovementTest, AnAssembledScriptWandersAndFollowsTheLeader)
{
    // The caller wanders, then holds for the player's creature: only a
    // creature under player control does.
    AddScriptText("k_wander",
                  "    CALL_COMMAND 20 0\n"
                  "    CALL_COMMAND 730 0\n"
                  "    RETURN\n");
    CQVSCreature& wanderer = Make<CQVSCreature>(2.0f);
    // Runs both commands through the script machine, so the commands also have to work when called
    // from assembled script code.
    ASSERT_EQ(Machine().RunNamedScript("k_wander", wanderer.GetId(), 1), 1);
    auto queue = Queue(wanderer);
    // One entry means that 730 ran and queued nothing for a creature not under player control.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0]->type, kActionRandomWalk);
    // The walk starts from where the wanderer stands, at x = 2.
    EXPECT_EQ(FloatAt(*queue[0], 0), 2.0f);
    EXPECT_EQ(ObjectAt(*queue[0], 3), wanderer.GetAreaId());

    wanderer.RemoveAllActions();
    // The one thing changed before the same script runs again, so the second entry below is due to
    // it.
    wanderer.playerControlled = 1;
    ASSERT_EQ(Machine().RunNamedScript("k_wander", wanderer.GetId(), 1), 1);
    queue = Queue(wanderer);
    ASSERT_EQ(queue.size(), 2u);
    EXPECT_EQ(queue[1]->type, kActionHoldForPlayerCreature);
    EXPECT_EQ(queue[1]->parameterCount, 0);
}

TEST_F(ScriptCommandsMovementTest, EveryCallLeavesTheStackBalanced)
{
    // The module serves as the object argument and as the caller. It is no creature, so the
    // commands are tried with an object they have no movement for and must still pop all their
    // arguments.
    const ObjectId module = ModuleId();
    const CommandArgument place = LocationArg({1.0f, 1.0f, 0.0f});
    // The third field is lower than the number of arguments where a script may leave some out: 1
    // for 21, which the first test calls with the location alone, but 2 for 167, which is given
    // both throughout. None of the thirteen commands pushes a result.
    ExpectCases({{20, {}, 0, R::None()},
                 {21, {place, IntArg(1)}, 1, R::None()},
                 {22, {ObjectArg(module), IntArg(1), FloatArg(2.0f)}, 1, R::None()},
                 {23, {ObjectArg(module), IntArg(1), FloatArg(2.0f)}, 1, R::None()},
                 {167, {ObjectArg(module), FloatArg(2.0f)}, 2, R::None()},
                 {196, {ObjectArg(module), IntArg(0)}, 1, R::None()},
                 {214, {place, IntArg(0)}, 1, R::None()},
                 {313, {place, IntArg(0)}, 1, R::None()},
                 {360, {place, IntArg(1), FloatArg(2.0f)}, 1, R::None()},
                 {382, {place, IntArg(1), FloatArg(2.0f)}, 1, R::None()},
                 {383, {ObjectArg(module), IntArg(1), FloatArg(2.0f), FloatArg(3.0f)}, 1, R::None()},
                 {385, {ObjectArg(module), IntArg(0)}, 1, R::None()},
                 {730, {}, 0, R::None()}},
                module);
}

} // namespace
