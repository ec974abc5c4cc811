// Object state and the caller's actions: facing, the stored flags, hit
// points, alignment, the fixed local variables and the work queued for the
// caller.
#include <gtest/gtest.h>

#include <cmath>

#include "ObjectCommandsFixture.h"
#include "datatools/DialogBuilder.h"
#include "server/app/CQVSEvent.h"
#include "server/app/CQVSMessage.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSDoor.h"
#include "server/world/CQVSPlaceable.h"
#include "server/world/CQVSQueuedAction.h"
#include "server/world/CQVSWaypoint.h"

namespace {

using namespace ScriptVm;
using R = CommandResult;

// The client's copy of a creature, keeping the facing target it was given.
class FacingCopy : public CGameObject {
public:
    // Has no id of its own, as the guard reaches it through the pointer passed to SetClientObject.
    FacingCopy() : CGameObject(kObjectTypeCreature, kInvalidObjectId) {}
    void ClientSetFacingTarget(ObjectId target) override { facingTarget = target; }
    // Starts at a value other than kInvalidObjectId, so a reset can be told from a call that never
    // came.
    ObjectId facingTarget = 0x42;
};

// Supplies one formation row for the move test and a helper that lists queued actions by type.
// Most tests pass Call a caller id and a flag saying whether that caller is valid, since many of
// these commands act on the caller.
class ScriptCommandsObjectStateTest : public ObjectCommandsFixture {
protected:
    // Formation row 1: point 0 two metres ahead, to the side by 90°.
    void AddRules(DataTools::RuleTableSet& set) override
    {
        // Only point 0 of row 1 gets cells. The formation test relies on point 1 and row 7 being
        // absent.
        DataTools::SetCells(set.tables["formations"].table, 1,
                            {{"Label", "pair"}, {"ANGLE_0", "90"}, {"DISTANCE_0", "2"}});
    }

    // Lists the types from the front of the queue to the back, so one comparison checks the number
    // of actions and their order.
    static std::vector<std::int32_t> QueuedTypes(const CQVSObject& object)
    {
        std::vector<std::int32_t> types;
        for (const CQVSQueuedAction& entry : object.GetActionQueue()) {
            types.push_back(entry.type);
        }
        return types;
    }
};

// Command 10 takes degrees, counted from the x axis towards y: 90 gives (0, 1). Command 143 takes
// a point and uses the direction from the caller to it. The steps build on each other, as the
// refused calls are checked against the facing left by the first.
TEST_F(ScriptCommandsObjectStateTest, TheCallerTurnsToADirectionOrAPoint)
{
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    FacingCopy copy;
    guard.SetClientObject(&copy);
    const ObjectId id = guard.GetId();
    ASSERT_EQ(Call(10, {FloatArg(90.0f)}, id, 1), 0);
    // Compared with a tolerance because the cosine of 90 degrees is not exactly 0 in floating
    // point.
    EXPECT_NEAR(guard.GetOrientation().x, 0.0f, 1e-6f);
    EXPECT_NEAR(guard.GetOrientation().y, 1.0f, 1e-6f);
    EXPECT_EQ(copy.facingTarget, kInvalidObjectId) << "the client's creature stops facing its target";
    // The copy is a local variable, so the guard has to drop its pointer before the test ends.
    guard.ForgetClientObject();
    // If obeyed, 0 degrees would turn the guard to (1, 0); y staying at 1 shows the call did
    // nothing.
    ASSERT_EQ(Call(10, {FloatArg(0.0f)}, id, 0), 0);
    EXPECT_NEAR(guard.GetOrientation().y, 1.0f, 1e-6f) << "a caller not marked valid stays";
    // The guard stands at this very point, so the difference has length 0 and can't be scaled to a
    // unit direction.
    const CommandArgument own = VectorArg({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(Call(143, {own}, id, 1), 0);
    EXPECT_NEAR(guard.GetOrientation().y, 1.0f, 1e-6f) << "its own place gives no direction";
    // From the origin to (3, 0, 0) the unit direction is (1, 0), whatever the distance.
    const CommandArgument east = VectorArg({3.0f, 0.0f, 0.0f});
    ASSERT_EQ(Call(143, {east}, id, 1), 0);
    EXPECT_NEAR(guard.GetOrientation().x, 1.0f, 1e-6f);
}

// Command 682 stores small numbers and 680 stores flags. A value or index out of range is dropped:
// it is neither clamped nor wrapped, and the command still returns 0.
TEST_F(ScriptCommandsObjectStateTest, FixedLocalsTakeOnlyIndexesAndValuesThatFit)
{
    CQVSWaypoint& post = Make<CQVSWaypoint>(0.0f);
    struct Case {
        std::int32_t index;
        std::int32_t value;
        std::uint32_t stored; // the byte at index 1 afterwards
    };
    // -128 to 127 fit, and -128 is held as the byte 128. The values 128 and -129 are one step
    // outside and leave 0. The last two rows write 5 at index 8 and -1, which must not spill into
    // index 1.
    const Case numbers[] = {{1, -128, 128}, {1, 128, 0}, {1, -129, 0}, {1, 127, 127}, {8, 5, 0}, {-1, 5, 0}};
    for (const Case& row : numbers) {
        // Without this the 128 from the first row would remain, and a refused write could not be
        // told from a stored one.
        post.fixedVariables.Clear();
        ASSERT_EQ(Call(682, {ObjectArg(post.GetId()), IntArg(row.index), IntArg(row.value)}), 0);
        EXPECT_EQ(post.fixedVariables.GetNumber(1), row.stored) << row.index << " " << row.value;
    }
    // The module, the area and a placed object each keep their own set. Index 95 is accepted,
    // while 96 and -1 are tried to show that they leave no mark.
    for (const ObjectId owner : {ModuleId(), m_area->GetId(), post.GetId()}) {
        ASSERT_EQ(Call(680, {ObjectArg(owner), IntArg(95), IntArg(7)}), 0);
        ASSERT_EQ(Call(680, {ObjectArg(owner), IntArg(96), IntArg(1)}), 0);
        ASSERT_EQ(Call(680, {ObjectArg(owner), IntArg(-1), IntArg(1)}), 0);
    }
    // Compared with 0 and not with 1, since a flag counts as set for any value other than 0.
    EXPECT_NE(Core().module->fixedVariables.GetBoolean(95), 0u);
    EXPECT_NE(m_area->fixedVariables.GetBoolean(95), 0u);
    EXPECT_NE(post.fixedVariables.GetBoolean(95), 0u);
    ASSERT_EQ(Call(680, {ObjectArg(post.GetId()), IntArg(95), IntArg(0)}), 0);
    EXPECT_EQ(post.fixedVariables.GetBoolean(95), 0u);
    // With 95 cleared again, every lower flag must still be 0. This catches a write to 96 or -1
    // that landed on another index.
    for (std::uint32_t index = 0; index < 95; ++index) {
        EXPECT_EQ(post.fixedVariables.GetBoolean(index), 0u) << index;
    }
}

TEST_F(ScriptCommandsObjectStateTest, AScriptSetsItsOwnNumberAlignmentAndHitPoints)
{
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    // Keeps hit points from falling below 1, which is why setting them to 0 at the end of the
    // script leaves 1.
    guard.min1Hp = 1;
    // Arguments are pushed last first: -128, then 2, then the object make up the call 682(self, 2,
    // -128). Object 0 stands for the object running the script.
    AddScriptText("k_set", R"(
        CONSTANT int -128
        CONSTANT int 2
        CONSTANT object 0
        CALL_COMMAND 682 3
        CONSTANT int 150
        CONSTANT object 0
        CALL_COMMAND 750 2
        CONSTANT int 0
        CONSTANT object 0
        CALL_COMMAND 758 2
        RETURN
)");
    ASSERT_EQ(Machine().RunNamedScript("k_set", guard.GetId(), 1), 1);
    EXPECT_EQ(guard.fixedVariables.GetNumber(2), 128u) << "-128 as its byte";
    // 150 is clamped to the top of the range, 100.
    EXPECT_EQ(guard.GetStatistics().GoodEvil, 100);
    EXPECT_EQ(guard.hitPoints, 1);
    // The base takes the 0 as given; only the current hit points are held at 1.
    EXPECT_EQ(guard.maxHitPoints, 0);
}

TEST_F(ScriptCommandsObjectStateTest, HitPointsFlagsAndAlignment)
{
    CQVSPlaceable& crate = Make<CQVSPlaceable>(0.0f);
    // Any number other than 0 turns the flag on, so 3 is stored as 1. The next call depends on it,
    // since the flag is what holds the crate at 1 hit point.
    ASSERT_EQ(Call(716, {ObjectArg(crate.GetId()), IntArg(3)}), 0);
    EXPECT_EQ(crate.min1Hp, 1);
    ASSERT_EQ(Call(758, {ObjectArg(crate.GetId()), IntArg(0)}), 0);
    EXPECT_EQ(crate.hitPoints, 1);
    EXPECT_EQ(crate.maxHitPoints, 0);
    ASSERT_EQ(Call(758, {ObjectArg(crate.GetId()), IntArg(70000)}), 0);
    // Cutting 70000 down to 16 bits would give 70000 - 65536 = 4464; the command stops at the
    // largest signed 16-bit value instead.
    EXPECT_EQ(crate.maxHitPoints, 32767) << "the base saturates";

    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    for (const auto& [value, expected] : std::vector<std::pair<std::int32_t, std::int32_t>>{{150, 100}, {-5, 0}, {40, 40}}) {
        ASSERT_EQ(Call(750, {ObjectArg(guard.GetId()), IntArg(value)}), 0);
        EXPECT_EQ(guard.GetStatistics().GoodEvil, expected) << value;
    }
    // Here the value is cut and not saturated: 0x12345 loses everything above its low 16 bits and
    // reads back as 0x2345.
    ASSERT_EQ(Call(707, {ObjectArg(guard.GetId()), IntArg(0x12345)}), 0);
    EXPECT_EQ(CallInt(705, {ObjectArg(guard.GetId())}), 0x2345);
    ASSERT_EQ(Call(731, {ObjectArg(crate.GetId()), ObjectArg(guard.GetId())}), 0);
    // The id comes back as a plain integer, hence the cast on the expected side.
    EXPECT_EQ(CallInt(726, {ObjectArg(guard.GetId())}), static_cast<std::int32_t>(crate.GetId()));

    CQVSDoor& door = Make<CQVSDoor>(0.0f);
    // The same three commands go to a door, a placeable and a creature. The guard has no lock
    // checked below, but 324 must still accept it and return 0.
    for (const ObjectId id : {door.GetId(), crate.GetId(), guard.GetId()}) {
        ASSERT_EQ(Call(324, {ObjectArg(id), IntArg(1)}), 0);
        ASSERT_EQ(Call(456, {ObjectArg(id), IntArg(1)}), 0);
        ASSERT_EQ(Call(175, {ObjectArg(id), IntArg(1)}), 0);
    }
    EXPECT_EQ(door.lock.locked, 1);
    EXPECT_EQ(crate.lock.locked, 1);
    // Both flags are 1, so the sum checks the two at once.
    EXPECT_EQ(guard.plot + guard.listening, 2);
    ASSERT_EQ(Call(176, {ObjectArg(guard.GetId()), TextArg("**halt**"), IntArg(4)}), 0);
    // A second pattern under number 4 must not add an entry beside the first.
    ASSERT_EQ(Call(176, {ObjectArg(guard.GetId()), TextArg("**stop**"), IntArg(4)}), 0);
    EXPECT_EQ(guard.GetListenPatterns().size(), 1u) << "one matcher per number";
}

// Covers commands whose trailing arguments may be left out. They must take exactly as many values
// as were passed, and each missing one gets a default.
TEST_F(ScriptCommandsObjectStateTest, CommandableAndDestroyableTakeWhatWasPassed)
{
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    guard.GetStatistics().IsPC = 0;
    guard.SetPlayerCharacter(0);
    ASSERT_EQ(Call(162, {IntArg(0)}, guard.GetId(), 1), 0);
    EXPECT_EQ(guard.commandable, 0) << "one argument sets the caller";
    // With a second argument the named object is changed, and no caller is needed. The 5 is stored
    // as 1.
    ASSERT_EQ(Call(162, {IntArg(5), ObjectArg(guard.GetId())}), 0);
    EXPECT_EQ(guard.commandable, 1);

    guard.hitPoints = -20;
    // Checked before going on, because the destroy event below is expected for a creature that is
    // already dead.
    ASSERT_TRUE(guard.IsDead());
    guard.SetAttentionTargetId(Hero().GetId());
    // Drops events queued during setup, so the single one counted below comes from command 323.
    ClearEvents();
    // Two arguments take two: the third stays on the stack below them.
    Machine().PushInt(77);
    ASSERT_EQ(Call(323, {IntArg(1), IntArg(0)}, guard.GetId(), 1), 0);
    // Had the command taken a third value, the 77 would be gone from the stack.
    EXPECT_EQ(PopIntResult(), 77);
    EXPECT_EQ(guard.destroyable, 1);
    EXPECT_EQ(guard.raisable, 0);
    // No third argument was passed, so this 0 is the default.
    EXPECT_EQ(guard.selectableWhenDead, 0);
    EXPECT_EQ(guard.GetAttentionTargetId(), kInvalidObjectId);
    const auto events = AIMaster().GetQueuedEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front()->kind, kEventDestroyObject);
    // The body is not removed at once: the event is due 3000 after the current time.
    EXPECT_EQ(events.front()->time, kTime + 3000);
    // The one argument clears destroyable, so no second event joins the queue. The raisable flag,
    // set to 0 by the call before, returns to its default of 1.
    ASSERT_EQ(Call(323, {IntArg(0)}, guard.GetId(), 1), 0);
    EXPECT_EQ(guard.raisable, 1) << "raiseable unless told otherwise";
    EXPECT_EQ(AIMaster().GetQueuedEvents().size(), 1u);
}

// Commands 45, 46 and 202 queue actions on the caller and do not act at once. A caller that isn't
// marked valid or isn't commandable gets nothing queued, although the call still returns 0.
TEST_F(ScriptCommandsObjectStateTest, TheCallerIsGivenWorkOnlyWhileItTakesCommands)
{
    CQVSCreature& guard = Make<CQVSCreature>(0.0f);
    CQVSPlaceable& crate = Make<CQVSPlaceable>(0.0f);
    const ObjectId id = guard.GetId();
    ASSERT_EQ(Call(45, {FloatArg(1.0f)}, id, 1), 0);
    ASSERT_EQ(Call(46, {TextArg("Halt!")}, id, 1), 0);
    ASSERT_EQ(Call(202, {FloatArg(2.5f)}, id, 1), 0);
    EXPECT_EQ(QueuedTypes(guard), (std::vector<std::int32_t>{kActionSendPlayerMessage, kActionBroadcastTextNearby,
                                                             kActionWait}));
    float angle = 0.0f;
    ASSERT_TRUE(guard.GetActionQueue().front().GetFloat(1, angle));
    // The argument is turned from radians to degrees before it is queued: 1 * 180 / pi is about
    // 57.2958.
    EXPECT_NEAR(angle, 57.295776f, 1e-4f);
    ASSERT_EQ(Call(45, {FloatArg(1.0f)}, crate.GetId(), 1), 0);
    ASSERT_EQ(Call(46, {TextArg("Creak")}, crate.GetId(), 1), 0);
    EXPECT_EQ(QueuedTypes(crate), (std::vector<std::int32_t>{kActionBroadcastTextNearby})) << "a camera for creatures";
    guard.commandable = 0;
    ASSERT_EQ(Call(46, {TextArg("Halt!")}, id, 1), 0);
    // The caller is not marked valid here, so this wait is refused as well.
    ASSERT_EQ(Call(202, {FloatArg(1.0f)}, id, 0), 0);
    // Still the three actions from the start of the test; neither refused call added one.
    EXPECT_EQ(guard.GetQueuedActionCount(), 3);
}

// The conversation holds one entry and one starting link. Command 417 speaks its line as a chat
// message and needs a valid caller.
TEST_F(ScriptCommandsObjectStateTest, AOneLinerIsSpokenFromTheNamedConversation)
{
    DataTools::DialogSpec spec;
    DataTools::DialogNodeSpec line;
    line.text = "Mind the nets!";
    spec.entries = {line};
    spec.starting = {DataTools::DialogLinkSpec{}};
    Write("dialogs/k_nets.dlg", DataTools::BuildDialog(spec));
    ASSERT_TRUE(Manager().AddDirectorySource("ARC:dialogs"));
    m_area->AttachObject(Hero().GetId(), 0);
    CQVSCreature& crier = Place<CQVSCreature>({3.0f, 0.0f, 0.0f});
    // Clears earlier chat, so the count of 1 below is the spoken line alone.
    m_client.Take(CQVSMessage::kMajorChat);
    ASSERT_EQ(Call(417, {TextArg("k_nets"), ObjectArg(Hero().GetId())}, crier.GetId(), 1), 0);
    EXPECT_EQ(m_client.Take(CQVSMessage::kMajorChat).size(), 1u);
    ASSERT_EQ(Call(417, {TextArg("k_nets")}, crier.GetId(), 0), 0);
    // With no arguments the caller's own conversation is used. There is none, so nothing is said
    // and the call still returns 0.
    ASSERT_EQ(Call(417, {}, crier.GetId(), 1), 0) << "the crier has no conversation of its own";
    // Covers both calls above, because the queue was emptied when the first line was counted.
    EXPECT_TRUE(m_client.Take(CQVSMessage::kMajorChat).empty());
}

TEST_F(ScriptCommandsObjectStateTest, AFormationMoveRunsToThePointAndFacesTheWayTheReferenceFaces)
{
    CQVSCreature& leader = Make<CQVSCreature>(0.0f);
    CQVSCreature& follower = Make<CQVSCreature>(0.0f);
    // Returns the result of Call, so each use can assert it; only the row and the point vary.
    const auto move = [&](std::int32_t row, std::int32_t point) {
        return Call(729, {ObjectArg(leader.GetId()), ObjectArg(follower.GetId()), IntArg(row), IntArg(point)});
    };
    ASSERT_EQ(move(1, 1), 0);
    ASSERT_EQ(move(7, 0), 0);
    // Checked between the bad moves and the good one. A missing point and a missing row both
    // return 0 without queuing anything.
    EXPECT_EQ(follower.GetQueuedActionCount(), 0) << "no such cells";
    ASSERT_EQ(move(1, 0), 0);
    EXPECT_EQ(QueuedTypes(follower), (std::vector<std::int32_t>{kActionMoveToPoint, kActionFacePoint}));
    // The move and the turn carry one group id, which marks them as parts of the same order.
    EXPECT_EQ(follower.GetActionQueue().front().groupId, follower.GetActionQueue().back().groupId);
}

// Here the third number in a row is below the length of the argument list where trailing arguments
// are optional: 1 of 2 for 162, 1 of 3 for 323 and 0 of 2 for 417. None of these commands leaves a
// result on the stack, even when the object is invalid or of the wrong kind.
TEST_F(ScriptCommandsObjectStateTest, EveryCountTakesWhatWasPassed)
{
    const CQVSWaypoint& post = Make<CQVSWaypoint>(0.0f);
    // A waypoint resolves to a real object but is no creature, so creature commands get the wrong
    // kind and not a missing one.
    const ObjectId none = post.GetId();
    const CommandArgument vector = VectorArg({});
    ExpectCases({
        {10, {FloatArg(0.0f)}, 1, R::None()},
        {45, {FloatArg(0.0f)}, 1, R::None()},
        {46, {TextArg("x")}, 1, R::None()},
        {143, {vector}, 1, R::None()},
        {162, {IntArg(1), ObjectArg(none)}, 1, R::None()},
        {175, {ObjectArg(none), IntArg(1)}, 2, R::None()},
        {176, {ObjectArg(kInvalidObjectId), TextArg("x"), IntArg(1)}, 3, R::None()},
        {202, {FloatArg(0.0f)}, 1, R::None()},
        {323, {IntArg(1), IntArg(1), IntArg(0)}, 1, R::None()},
        {324, {ObjectArg(none), IntArg(1)}, 2, R::None()},
        {417, {TextArg(""), ObjectArg(none)}, 0, R::None()},
        {456, {ObjectArg(kInvalidObjectId), IntArg(1)}, 2, R::None()},
        {680, {ObjectArg(kInvalidObjectId), IntArg(1), IntArg(1)}, 3, R::None()},
        {682, {ObjectArg(kInvalidObjectId), IntArg(1), IntArg(1)}, 3, R::None()},
        {707, {ObjectArg(none), IntArg(1)}, 2, R::None()},
        {716, {ObjectArg(kInvalidObjectId), IntArg(1)}, 2, R::None()},
        {729, {ObjectArg(none), ObjectArg(none), IntArg(0), IntArg(0)}, 4, R::None()},
        {731, {ObjectArg(none), ObjectArg(none)}, 2, R::None()},
        {750, {ObjectArg(none), IntArg(1)}, 2, R::None()},
        {758, {ObjectArg(kInvalidObjectId), IntArg(1)}, 2, R::None()},
    }, none);
}

} // namespace
