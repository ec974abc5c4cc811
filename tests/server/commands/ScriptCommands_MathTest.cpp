// The math, dice and angle commands against tables of cases.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "ScriptCommandsFixture.h"
#include "platform/WinRuntime.h"

namespace {

using namespace ScriptVm;

using ScriptCommandsMathTest = ScriptCommandsFixture;

// Drives the commands straight through DispatchCommand, with the arguments pushed by hand. The
// tests pop the result themselves and in several places check that nothing else is left on the
// stack. Inputs outside a function's domain are mixed with ordinary ones, since a script must get
// a plain number back. The dice are compared with the same generator run from the same seed. The
// NaN is both an input and a start value that no expected result can match.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(ScriptCommandsMathTest, FloatFunctions)
{
    struct Case {
        std::int32_t command;
        std::vector<float> arguments; // first declared first
        float expected;
    };
    // Angles are in degrees. Input outside a function's domain gives 0 and is not clamped: command
    // 71 gives 180 for -1 but 0 for -2, and 0 for NaN. In the same way 0 to the power -1 gives 0
    // instead of infinity, while 0 to the power 0 gives 1.
    const Case cases[] = {
        {67, {-2.5f}, 2.5f},          {68, {0.0f}, 1.0f},        {68, {180.0f}, -1.0f},
        {69, {90.0f}, 1.0f},          {70, {45.0f}, 1.0f},       {71, {1.0f}, 0.0f},
        {71, {-1.0f}, 180.0f},        {71, {1.0000001f}, 0.0f},  {71, {-2.0f}, 0.0f},
        {71, {kNaN}, 0.0f},           {72, {1.0f}, 90.0f},       {72, {-1.0f}, -90.0f},
        {72, {2.0f}, 0.0f},           {73, {1.0f}, 45.0f},       {73, {1e30f}, 90.0f},
        {74, {std::exp(1.0f)}, 1.0f}, {74, {0.0f}, 0.0f},        {74, {-1.0f}, 0.0f},
        {75, {2.0f, 10.0f}, 1024.0f}, {75, {0.0f, -1.0f}, 0.0f}, {75, {0.0f, 0.0f}, 1.0f},
        {76, {16.0f}, 4.0f},          {76, {-4.0f}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " (" << c.arguments.front() << ")");
        // Arguments are pushed last to first so that the first declared lies on top. For {2, 10}
        // the 10 goes in before the 2, and the command computes 2 to the power 10.
        for (auto it = c.arguments.rbegin(); it != c.arguments.rend(); ++it) {
            Machine().PushFloat(*it);
        }
        ASSERT_EQ(Commands().DispatchCommand(c.command, static_cast<std::int32_t>(c.arguments.size())),
                  0);
        // Starting from NaN makes the comparison fail if the pop reports success without writing a
        // value.
        float result = kNaN;
        ASSERT_EQ(Machine().PopFloat(result), 1);
        EXPECT_NEAR(result, c.expected, 1e-5f);
        EXPECT_EQ(StackCount(), 0);
    }
}

// The smallest int has no positive counterpart in 32 bits, as 2147483648 does not fit, so it comes
// back unchanged.
TEST_F(ScriptCommandsMathTest, AbsInt)
{
    for (const auto& [value, expected] : std::vector<std::pair<std::int32_t, std::int32_t>>{
             {-5, 5}, {5, 5}, {0, 0}, {INT32_MIN, INT32_MIN}}) {
        Machine().PushInt(value);
        ASSERT_EQ(Commands().DispatchCommand(77, 1), 0);
        std::int32_t result = 0;
        ASSERT_EQ(Machine().PopInt(result), 1);
        EXPECT_EQ(result, expected);
    }
}

// The steps share one stack. The int 1 refused by command 68 lies under the float pushed next, so
// command 75 takes 2.0 as the base and stops at the int. The final call takes that same int, which
// shows it was still whole.
TEST_F(ScriptCommandsMathTest, ArgumentsOfTheWrongTypeStopTheCommand)
{
    Machine().PushInt(1);
    EXPECT_EQ(Commands().DispatchCommand(68, 1), kCommandArgumentFailed);
    EXPECT_EQ(StackCount(), 1) << "the int stays for the run's clean-up";
    Machine().PushFloat(2.0f);
    EXPECT_EQ(Commands().DispatchCommand(75, 2), kCommandArgumentFailed);
    EXPECT_EQ(StackCount(), 1) << "the base was taken, the exponent was not a float";
    EXPECT_EQ(Commands().DispatchCommand(77, 1), 0);
}

// The sum the rules' roller gives for the dice from a seed.
std::int32_t ExpectedRoll(unsigned seed, int dice, int sides)
{
    // Seeding restarts the generator that the commands also use, so the test has to seed it again
    // before it dispatches.
    Zel::srand(seed);
    int sum = 0;
    for (int i = 0; i < dice; ++i) {
        sum += Zel::rand() % sides + 1;
    }
    return sum;
}

TEST_F(ScriptCommandsMathTest, DiceRollTheCountOfTheirSize)
{
    struct Case {
        std::int32_t command;
        std::int32_t argumentCount;
        std::int32_t count;
        int dice;
        int sides;
    };
    // The count is raised to at least 1 and then cut to eight bits, in that order. So 0 and -3
    // roll one die, 257 becomes 1, and 256 becomes 0 and rolls none, for a sum of 0. Cutting first
    // would turn -3 into 253 dice. Command 99 without an argument also rolls one die.
    const Case cases[] = {
        {95, 1, 3, 3, 2},   {96, 1, 2, 2, 3},   {97, 1, 5, 5, 4},     {98, 1, 0, 1, 6},
        {98, 1, -3, 1, 6},  {98, 1, 257, 1, 6}, {98, 1, 256, 0, 6},   {99, 0, 9, 1, 8},
        {100, 1, 4, 4, 10}, {101, 1, 1, 1, 12}, {102, 1, 20, 20, 20}, {103, 1, 255, 255, 100},
        // The count is taken only from a call with exactly one argument.
        {98, 2, 4, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.command << " x" << c.count << " argc " << c.argumentCount);
        const std::int32_t expected = ExpectedRoll(77, c.dice, c.sides);
        for (std::int32_t argument = 0; argument < c.argumentCount; ++argument) {
            Machine().PushInt(c.count);
        }
        // Working out the expected sum has used up numbers from the generator. Without this second
        // seeding the command would roll on from there and the sums would differ.
        Zel::srand(77);
        ASSERT_EQ(Commands().DispatchCommand(c.command, c.argumentCount), 0);
        std::int32_t result = -1;
        ASSERT_EQ(Machine().PopInt(result), 1);
        EXPECT_EQ(result, expected);
        // A single argument is consumed, but with two the command reads neither, and both ints
        // stay under the result.
        EXPECT_EQ(StackCount(), c.argumentCount == 1 ? 0 : c.argumentCount);
        // Removes those leftovers so that the next case starts from an empty stack.
        Machine().GetInternal().GetStack().Clear();
    }
}

TEST_F(ScriptCommandsMathTest, AnglesAndVectors)
{
    struct Case {
        Vector direction;
        float angle;
    };
    // Angles run counter-clockwise from the x axis and are never negative here: straight down is
    // 270, not -90. Length does not matter, so {3, 3, 0} gives 45, and the zero vector gives 0.
    const Case toAngle[] = {
        {{1, 0, 0}, 0.0f},    {{0, 1, 0}, 90.0f}, {{-1, 0, 0}, 180.0f},
        {{0, -1, 0}, 270.0f}, {{0, 0, 0}, 0.0f},  {{3, 3, 0}, 45.0f},
    };
    for (const Case& c : toAngle) {
        Machine().PushVector(c.direction);
        ASSERT_EQ(Commands().DispatchCommand(145, 1), 0);
        float angle = -1.0f;
        ASSERT_EQ(Machine().PopFloat(angle), 1);
        EXPECT_NEAR(angle, c.angle, 1e-3f);
    }
    // The same struct read the other way round, with the angle as input. A negative angle is
    // accepted: -90 points down just as 270 does.
    const Case toVector[] = {
        {{1, 0, 0}, 0.0f}, {{0, 1, 0}, 90.0f}, {{-1, 0, 0}, 180.0f}, {{0, -1, 0}, -90.0f}};
    for (const Case& c : toVector) {
        Machine().PushFloat(c.angle);
        ASSERT_EQ(Commands().DispatchCommand(144, 1), 0);
        // The 9s cannot pass for a result, so z is 0 only if the command wrote it. x and y get a
        // small tolerance because the cosine of 90 degrees is not exactly 0 in floating point.
        Vector direction{9, 9, 9};
        ASSERT_EQ(Machine().PopVector(direction), 1);
        EXPECT_NEAR(direction.x, c.direction.x, 1e-6f);
        EXPECT_NEAR(direction.y, c.direction.y, 1e-6f);
        EXPECT_EQ(direction.z, 0.0f);
    }
}

} // namespace
