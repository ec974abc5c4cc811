// Object state, positions and distances: where objects stand and face, how
// far apart objects and locations are, the state flags scripts read, and
// turning an object away from another.
#include <gtest/gtest.h>

#include "CommandTable.h"
#include "server/creatures/CQVSCreature.h"
#include "server/rules/CQVSCreatureStatistics.h"
#include "server/world/CQVSPlaceable.h"

namespace {

using namespace ScriptVm;

// Nothing is added to the base fixture; the class gives these tests a suite of their own. Call()
// pushes the arguments and runs the command, and the test pops the answer with the function for
// its type.
class ScriptCommandsPositionsTest : public CommandCasesFixture {};

TEST_F(ScriptCommandsPositionsTest, EveryCommandGivesItsDefaultForTheWrongKindOfObject)
{
    // The guard is the caller of all the cases and also the valid partner in those that take two
    // objects, so a default comes from the other argument.
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    // The module is a valid object that has no position or facing, so it reaches the kind check of
    // the commands and not the failed lookup.
    const ObjectId module = ModuleId();
    const ObjectId none = kInvalidObjectId;
    // An empty location has a zero position and orientation, which is why its facing is 0 and its
    // distance to itself is 0.
    const CommandArgument here = LocationArg({});
    using R = CommandResult;
    // The defaults differ by command. A facing or a distance from the caller that cannot be told
    // is -1, while a distance between two objects falls back to 0, which a script cannot tell from
    // two objects in one spot. Command 42 is given the invalid id because an existing object of
    // any kind used here would answer 1.
    ExpectCases({{24, {ObjectArg(module)}, 1, R::Object(kInvalidObjectId)},
                   {28, {ObjectArg(module)}, 1, R::Float(-1.0f)},
                   {41, {ObjectArg(module)}, 1, R::Float(-1.0f)},
                   {42, {ObjectArg(none)}, 1, R::Int(0)},
                   {151, {ObjectArg(module), ObjectArg(guard.GetId())}, 2, R::Float(0.0f)},
                   {163, {ObjectArg(module)}, 1, R::Int(0)},
                   {174, {ObjectArg(module)}, 1, R::Int(0)},
                   {213, {ObjectArg(module)}, 1, R::Location()},
                   {223, {here}, 1, R::Vector()},
                   {225, {here}, 1, R::Float(0.0f)},
                   {298, {here, here}, 2, R::Float(0.0f)},
                   {319, {ObjectArg(guard.GetId()), ObjectArg(m_area->GetId())}, 2, R::Float(0.0f)},
                   {332, {ObjectArg(guard.GetId())}, 1, R::Int(0)},
                   {334, {here, here}, 2, R::Float(0.0f)},
                   {335, {ObjectArg(module)}, 1, R::Float(-1.0f)},
                   {445, {ObjectArg(module)}, 1, R::Int(0)},
                   {553, {ObjectArg(module), ObjectArg(guard.GetId())}, 2, R::None()},
                   {715, {ObjectArg(module)}, 1, R::Int(0)}},
                  guard.GetId(), 1);
    // Without an argument GetCommandable asks about the caller.
    ASSERT_EQ(Call(163, {}, guard.GetId(), 0), 0);
    // A new creature is commandable, so the caller answers 1 where the module gave 0. The caller's
    // flag is 0 in this call, so the default argument does not depend on it.
    EXPECT_EQ(PopIntResult(), 1);
}

TEST_F(ScriptCommandsPositionsTest, FacingsAreCompassAnglesForObjectsAndSignedForLocations)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    // The same orientation is read in two ways: from the object as an angle from 0 up to 360, and
    // from its location as a signed angle.
    struct Case {
        Vector orientation;
        float byObject;
        float byLocation;
    };
    // Pointing down the y axis gives -90 degrees, which the object command turns into 270. The z
    // part of 0.5 and the length of 2 change nothing, because the angle is taken in the ground
    // plane.
    for (const Case& c : {Case{{0.0f, -1.0f, 0.0f}, 270.0f, -90.0f}, Case{{1.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
                          Case{{-1.0f, 0.0f, 0.5f}, 180.0f, 180.0f}, Case{{0.0f, 2.0f, 0.0f}, 90.0f, 90.0f}}) {
        SCOPED_TRACE(testing::Message() << c.orientation.x << "," << c.orientation.y);
        guard.SetOrientation(c.orientation);
        ASSERT_EQ(Call(28, {ObjectArg(guard.GetId())}), 0);
        // The angle comes from floating point trigonometry, so it is compared with a small
        // tolerance.
        EXPECT_NEAR(PopFloatResult(), c.byObject, 1e-3f);
        // The location the object gives carries the same orientation.
        ASSERT_EQ(Call(213, {ObjectArg(guard.GetId())}), 0);
        // Command 213 has left its location on the stack, and 225 is dispatched directly to take
        // it as its one argument. Popping in between would break the chain.
        ASSERT_EQ(Commands().DispatchCommand(225, 1), 0);
        EXPECT_NEAR(PopFloatResult(), c.byLocation, 1e-3f);
    }
    ASSERT_EQ(Call(223, {LocationArg({1.0f, 2.0f, 3.0f})}), 0);
    Vector position;
    // A vector is popped as a whole. It must be the location's position and not its orientation.
    ASSERT_EQ(Machine().PopVector(position), 1);
    EXPECT_EQ(position.y, 2.0f);
    EXPECT_EQ(position.z, 3.0f);
}

TEST_F(ScriptCommandsPositionsTest, DistancesFromTheCallerNeedItsFlagAndItsArea)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreature& scout = Make<CQVSCreature>(4.0f);
    // The scout is 3 away from the guard along x and 4 higher, so the full distance is 5 and the
    // distance without height is 3.
    scout.SetPosition({4.0f, 0.0f, 4.0f}, 0, 1);
    CQVSArea elsewhere(CResName("elsewhere"), 0, kInvalidObjectId);
    // The crate stands at the same x as the guard but in another area. If the area were ignored,
    // its distance would be 0 and not -1.
    CQVSPlaceable& crate = Make<CQVSPlaceable>(1.0f);
    crate.AssignArea(&elsewhere);
    struct Case {
        std::int32_t command;
        ObjectId target;
        std::int32_t callerValid;
        float expected;
    };
    // 41 counts the height and 335 leaves it out. The answer is -1 when the caller's flag is 0,
    // when the target is in another area, and when the target is an area and has no position.
    for (const Case& c : {Case{41, scout.GetId(), 1, 5.0f}, Case{335, scout.GetId(), 1, 3.0f},
                          Case{41, scout.GetId(), 0, -1.0f}, Case{41, crate.GetId(), 1, -1.0f},
                          Case{335, m_area->GetId(), 1, -1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.command << " flag " << c.callerValid);
        ASSERT_EQ(Call(c.command, {ObjectArg(c.target)}, guard.GetId(), c.callerValid), 0);
        EXPECT_FLOAT_EQ(PopFloatResult(), c.expected);
    }
    // Between two objects the areas do not matter; an area has no place.
    for (const Case& c : {Case{151, scout.GetId(), 0, 5.0f}, Case{319, scout.GetId(), 0, 3.0f},
                          Case{151, m_area->GetId(), 0, 0.0f}, Case{319, ModuleId(), 0, 0.0f}}) {
        SCOPED_TRACE(c.command);
        // The crate is the second object here, so 5 and 3 are measured across two areas. The flag
        // in the cases is not used in this loop.
        ASSERT_EQ(Call(c.command, {ObjectArg(c.target), ObjectArg(crate.GetId())}), 0);
        EXPECT_FLOAT_EQ(PopFloatResult(), c.expected);
    }
    ASSERT_EQ(Call(151, {ObjectArg(scout.GetId()), ObjectArg(guard.GetId())}), 0);
    EXPECT_FLOAT_EQ(PopFloatResult(), 5.0f);
    // Locations follow the same rule: (3, 0, 4) is 5 from the origin with its height and 3 without
    // it.
    ASSERT_EQ(Call(298, {LocationArg({0.0f, 0.0f, 0.0f}), LocationArg({3.0f, 0.0f, 4.0f})}), 0);
    EXPECT_FLOAT_EQ(PopFloatResult(), 5.0f);
    ASSERT_EQ(Call(334, {LocationArg({0.0f, 0.0f, 0.0f}), LocationArg({3.0f, 0.0f, 4.0f})}), 0);
    EXPECT_FLOAT_EQ(PopFloatResult(), 3.0f);
}

TEST_F(ScriptCommandsPositionsTest, StateFlagsAreasAndConversationsAreRead)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreature& scout = Make<CQVSCreature>(2.0f);
    // The three flags are set so that 174 and 715 must answer 1 and 163 must answer 0. The scout
    // keeps its own commandable flag for comparison.
    guard.listening = 1;
    guard.min1Hp = 1;
    guard.commandable = 0;
    // The guard talks with the scout, who owns the conversation.
    guard.conversationPartner = scout.GetId();
    // A creature that names itself as its partner owns the conversation. The guard counts as
    // talking because its partner, the scout, does so.
    scout.conversationPartner = scout.GetId();
    struct Case {
        std::int32_t command;
        ObjectId target;
        std::int32_t expected;
    };
    // Command 42 also accepts the area, since it asks for an object of whatever kind and not for a
    // creature.
    for (const Case& c : {Case{174, guard.GetId(), 1}, Case{715, guard.GetId(), 1}, Case{163, guard.GetId(), 0},
                          Case{163, scout.GetId(), 1}, Case{445, guard.GetId(), 1}, Case{445, scout.GetId(), 1},
                          Case{42, guard.GetId(), 1}, Case{42, m_area->GetId(), 1}, Case{332, guard.GetId(), 0}}) {
        SCOPED_TRACE(c.command);
        ASSERT_EQ(Call(c.command, {ObjectArg(c.target)}), 0);
        EXPECT_EQ(PopIntResult(), c.expected);
    }
    // Now the two name each other and neither names itself, so no one owns a conversation and the
    // guard's answer drops to 0.
    scout.conversationPartner = guard.GetId();
    ASSERT_EQ(Call(445, {ObjectArg(guard.GetId())}), 0);
    EXPECT_EQ(PopIntResult(), 0);

    // An area asked for its area gives itself, so both ids must lead to the same answer.
    for (const ObjectId id : {guard.GetId(), m_area->GetId()}) {
        ASSERT_EQ(Call(24, {ObjectArg(id)}), 0);
        ObjectId area = 0;
        ASSERT_EQ(Machine().PopObjectId(area), 1);
        EXPECT_EQ(area, m_area->GetId());
    }
}

TEST_F(ScriptCommandsPositionsTest, TurningAwayFacesFromTheOtherUnlessBothStandTogether)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    CQVSCreature& scout = Make<CQVSCreature>(4.0f);
    // The twin shares the guard's position, so the direction between them has no length and cannot
    // be turned into a facing.
    CQVSCreature& twin = Make<CQVSCreature>(1.0f);
    guard.SetOrientation({0.0f, 1.0f, 0.0f});
    ASSERT_EQ(Call(553, {ObjectArg(guard.GetId()), ObjectArg(twin.GetId())}), 0);
    // The guard keeps the orientation it was given above instead of receiving a zero or undefined
    // one.
    EXPECT_FLOAT_EQ(guard.GetOrientation().y, 1.0f);
    ASSERT_EQ(Call(553, {ObjectArg(guard.GetId()), ObjectArg(scout.GetId())}), 0);
    // The scout is at x 4 and the guard at x 1. Away from the scout is 1 - 4 = -3 along x, which
    // becomes -1 at unit length.
    EXPECT_FLOAT_EQ(guard.GetOrientation().x, -1.0f);
    EXPECT_FLOAT_EQ(guard.GetOrientation().y, 0.0f);
    // Command 553 has no result, so neither an argument nor an answer may be left behind.
    EXPECT_EQ(StackCount(), 0);
}

TEST_F(ScriptCommandsPositionsTest, AScriptMeasuresTheDistanceToItsCaller)
{
    CQVSCreature& guard = Make<CQVSCreature>(1.0f);
    // The starting value is set explicitly so that a gain of 10 ends at 60 whatever a new creature
    // begins with.
    guard.GetStatistics().GoodEvil = 50;
    // Object 0 stands for the caller in a script, so command 41 measures the guard's distance to
    // itself. Only an answer of 0.0 passes the comparison and reaches the alignment change; an
    // answer of -1 would jump to done and leave the value at 50.
    AddScriptText("k_distance", "    CONSTANT object 0\n"
                                "    CALL_COMMAND 41 1\n"
                                "    CONSTANT float 0.0\n"
                                "    EQUAL ff\n"
                                "    JUMP_IF_ZERO done\n" +
                                    RaiseCallerAlignment(10) +
                                    "done:\n"
                                    "    RETURN\n");
    // The last argument marks the caller as valid. Without it command 41 would answer -1 and the
    // script would skip its effect.
    ASSERT_EQ(Machine().RunNamedScript("k_distance", guard.GetId(), 1), 1);
    EXPECT_EQ(guard.GetStatistics().GoodEvil, 60);
}

} // namespace
