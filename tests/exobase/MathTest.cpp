/*
 * Checks the scalar, vector, quaternion, matrix and plane functions against results worked out by
 * hand, mostly as tables of cases run through one loop. Quaternions are written w first and
 * matrices column by column. Comparisons are exact where the arithmetic is, and use a tolerance
 * where rounding enters. The quaternion and plane tests lean on RotateVector to judge other
 * functions by where they send a vector, so a fault there shows up in many tests at once. The
 * printers and comparison helpers at the top serve the tests below, which share no changing state
 * of their own.
 */
#include "exobase/Matrix33.h"
#include "exobase/Matrix44.h"
#include "exobase/Plane.h"
#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <ostream>
#include <vector>

// GoogleTest finds this overload by argument-dependent lookup, so it must stand in Vector's own
// namespace, the global one. Inside the unnamed namespace below it would not be found.
void PrintTo(const Vector& v, std::ostream* out)
{
    *out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

// Prints w first, in the same order as the braced values in the tests, so a failure message can be
// compared with them directly.
void PrintTo(const Quaternion& q, std::ostream* out)
{
    *out << "(" << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}

namespace {

// Expected values below are worked out by hand in exact arithmetic; this is
// the room left for single-precision rounding of a handful of operations.
constexpr float kTolerance = 1e-5f;
// Angles come out of atan2 scaled by 57.3, so their rounding is larger.
constexpr float kDegreesTolerance = 1e-3f;

// The sine and cosine of 45 degrees. A quaternion holds half its angle, so this is both w and the
// axis part of a quarter turn.
constexpr float kHalfRoot2 = 0.70710678f;

// EXPECT rather than ASSERT lets all three components be checked, and each failure prints the
// whole vector.
void ExpectVectorNear(const Vector& actual, const Vector& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << testing::PrintToString(actual);
}

// Compares component by component, so q and -q count as different although they are the same
// rotation. Tests using it therefore fix the sign as well.
void ExpectQuaternionNear(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_NEAR(actual.w, expected.w, kTolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << testing::PrintToString(actual);
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << testing::PrintToString(actual);
}

// For results that must carry no rounding at all. Zero and negative zero still compare equal.
void ExpectQuaternionEq(const Quaternion& actual, const Quaternion& expected)
{
    EXPECT_EQ(actual.w, expected.w) << testing::PrintToString(actual);
    EXPECT_EQ(actual.x, expected.x) << testing::PrintToString(actual);
    EXPECT_EQ(actual.y, expected.y) << testing::PrintToString(actual);
    EXPECT_EQ(actual.z, expected.z) << testing::PrintToString(actual);
}

// A quarter turn about z: +x goes to +y and +y to -x.
constexpr Quaternion kQuarterTurnZ{kHalfRoot2, 0.0f, 0.0f, kHalfRoot2};
// A third of a turn about (1, 1, 1): +x goes to +y, +y to +z and +z to +x,
// with every matrix entry exact in floats.
constexpr Quaternion kThirdTurnDiagonal{0.5f, 0.5f, 0.5f, 0.5f};

// ---------------------------------------------------------------- scalars

TEST(MathScalarTest, FastTrigReadsTruncatedStepWrappedToTheTable)
{
    struct Case {
        float radians;
        float sine;
        float cosine;
    };
    // A turn has 32 steps of 2 pi / 32, about 0.19635. So -0.2 is step -1.02, cut to -1 and masked
    // to 31, and -3.0 is step -15.28, cut to -15 and masked to 17. Infinity and NaN land on step
    // 0.
    const Case cases[] = {
        {0.1f, 0.0f, 1.0f},                         // step 0
        {-0.1f, 0.0f, 1.0f},                        // truncated toward zero, not down
        {3.2f, 0.0f, -1.0f},                        // step 16
        {-0.2f, -0.19509032f, 0.98078525f},         // step -1 AND 31 = 31
        {1.6f, 1.0f, 0.0f},                         // step 8
        {6.4f, 0.0f, 1.0f},                         // step 32 wraps to 0
        {-3.0f, -0.19509032f, -0.98078525f},        // step -15 AND 31 = 17
        {1e12f, 0.0f, 1.0f},                        // far beyond an int: a multiple of 32 steps
        {std::numeric_limits<float>::infinity(), 0.0f, 1.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radians);
        // The expected values are those of the step, not of the angle itself: 0.1 gives a sine of
        // exactly 0.
        EXPECT_FLOAT_EQ(FastSin(c.radians), c.sine);
        EXPECT_FLOAT_EQ(FastCos(c.radians), c.cosine);
    }
}

TEST(MathScalarTest, RoundToMultipleRoundsHalvesUp)
{
    struct Case {
        float value;
        float step;
        float expected;
    };
    // A half goes toward positive infinity, not away from zero: 7.5 / 5 = 1.5 goes up to 2 and
    // gives 10, while -7.5 / 5 = -1.5 goes up to -1 and gives -5.
    const Case cases[] = {
        {7.0f, 5.0f, 5.0f},
        {7.5f, 5.0f, 10.0f},
        {-7.5f, 5.0f, -5.0f},
        {12.4f, 0.5f, 12.5f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(RoundToMultiple(c.value, c.step), c.expected) << c.value << " by " << c.step;
    }
}

TEST(MathScalarTest, DegreesToRadians)
{
    EXPECT_NEAR(DegreesToRadians(180.0f), 3.1415927f, kTolerance);
    // The sign is kept; a negative angle is not wrapped into a positive turn.
    EXPECT_NEAR(DegreesToRadians(-90.0f), -1.5707963f, kTolerance);
}

// ---------------------------------------------------------------- vectors

TEST(VectorTest, NormalizedFallsBackToXBelowTheMinimumLength)
{
    struct Case {
        Vector input;
        Vector expected;
    };
    // The lengths 5e-10 and 2e-9 lie on either side of the minimum. The shorter one loses its
    // direction and becomes +x, the longer one keeps +y.
    const Case cases[] = {
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},
        {{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, 0.0f}, kUnitX},
        {{0.0f, 5e-10f, 0.0f}, kUnitX},
        {{0.0f, 2e-9f, 0.0f}, kUnitY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        ExpectVectorNear(c.input.Normalized(), c.expected);
        // Normalize changes its object, so it works on a copy. Both forms must agree, the fallback
        // included.
        Vector inPlace = c.input;
        inPlace.Normalize();
        ExpectVectorNear(inPlace, c.expected);
    }
}

TEST(VectorTest, ArithmeticAndExactEquality)
{
    // 9 + 16 + 144 = 169, the square of 13. The outer parentheses keep the macro from splitting
    // its arguments at the commas in the braces.
    EXPECT_FLOAT_EQ((Vector{3.0f, 4.0f, 12.0f}.Magnitude()), 13.0f);

    Vector v{1.0f, 2.0f, 3.0f};
    v += Vector{1.0f, 1.0f, 1.0f};
    v -= Vector{0.0f, 2.0f, 4.0f};
    // (1, 2, 3) becomes (2, 3, 4) after the addition and (2, 1, 0) after the subtraction, exactly,
    // since small whole numbers do not round.
    EXPECT_EQ(v, (Vector{2.0f, 1.0f, 0.0f}));
    v *= 4.0f;
    EXPECT_EQ(v, (Vector{8.0f, 4.0f, 0.0f}));
    // Dividing by zero leaves the vector as it was instead of filling it with infinities and NaN.
    v /= 0.0f;
    EXPECT_EQ(v, (Vector{8.0f, 4.0f, 0.0f}));
    v /= 8.0f;
    EXPECT_EQ(v, (Vector{1.0f, 0.5f, 0.0f}));

    EXPECT_EQ(Vector::MultiplyComponents({1.0f, 2.0f, 3.0f}, {4.0f, -5.0f, 0.5f}), (Vector{4.0f, -10.0f, 1.5f}));
    // The z values differ by one float step, which is enough: operator== has no tolerance.
    EXPECT_FALSE((Vector{1.0f, 2.0f, 3.0f} == Vector{1.0f, 2.0f, std::nextafter(3.0f, 4.0f)}));
}

TEST(VectorTest, CrossProductIsRightHanded)
{
    EXPECT_EQ(CrossProduct(kUnitX, kUnitY), kUnitZ);
    EXPECT_EQ(CrossProduct(kUnitY, kUnitZ), kUnitX);
    // By components: 2*6 - 3*5 = -3, 3*4 - 1*6 = 6 and 1*5 - 2*4 = -3.
    EXPECT_EQ(CrossProduct({1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}), (Vector{-3.0f, 6.0f, -3.0f}));
}

TEST(VectorTest, TriangleNormalFallsBackOnlyForAZeroCrossProduct)
{
    struct Case {
        Vector p0, p1, p2;
        Vector expected;
    };
    // Points in counterclockwise order seen from +z give +z, and swapping the last two turns the
    // normal over. Three points on one line have a zero cross product and give +x.
    const Case cases[] = {
        {{0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, kUnitZ},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -1.0f}},
        {{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {2.0f, 2.0f, 2.0f}, kUnitX},
        // The cross product is 1e-10 long, below the limit Normalized uses,
        // and still gives its direction.
        {{0.0f, 0.0f, 0.0f}, {1e-5f, 0.0f, 0.0f}, {1e-5f, 1e-5f, 0.0f}, kUnitZ},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.p1));
        ExpectVectorNear(TriangleNormal(c.p0, c.p1, c.p2), c.expected);
    }
}

TEST(VectorTest, MinimaAndMaximaAreComponentWise)
{
    const std::vector<Vector> points = {{1.0f, 5.0f, -2.0f}, {3.0f, -1.0f, 0.0f}, {-4.0f, 2.0f, 7.0f}};
    // Each component is chosen by itself, so the result need not be one of the points: x comes
    // from the first here and y from the second.
    EXPECT_EQ(MinVector(points[0], points[1]), (Vector{1.0f, -1.0f, -2.0f}));
    EXPECT_EQ(MaxVector(points[0], points[1]), (Vector{3.0f, 5.0f, 0.0f}));
    EXPECT_EQ(MinOfPoints(points), (Vector{-4.0f, -1.0f, -2.0f}));
    EXPECT_EQ(MaxOfPoints(points), (Vector{3.0f, 5.0f, 7.0f}));
    // A single point is its own maximum, so no zero start value may leak in: its z of -2 would
    // otherwise become 0.
    EXPECT_EQ(MaxOfPoints(std::span(points).first(1)), points[0]);
    // With no points the answer is the zero vector, not an infinite bound. A caller cannot tell it
    // from a real point at the origin.
    EXPECT_EQ(MinOfPoints({}), Vector{});
    EXPECT_EQ(MaxOfPoints({}), Vector{});
}

TEST(VectorTest, PackVector4ReusesOneRecord)
{
    const float* first = PackVector4({1.0f, 2.0f, 3.0f}, 4.0f);
    EXPECT_EQ((std::array<float, 4>{first[0], first[1], first[2], first[3]}), (std::array<float, 4>{1, 2, 3, 4}));
    // This call overwrites what first points to. A caller that needs the packed values for longer
    // must copy them before packing again.
    const float* second = PackVector4({5.0f, 6.0f, 7.0f}, 0.0f);
    EXPECT_EQ(second, first);
    EXPECT_EQ((std::array<float, 4>{first[0], first[1], first[2], first[3]}), (std::array<float, 4>{5, 6, 7, 0}));
}

TEST(VectorTest, CubicBezierTakesEndPointsBeforeControlPoints)
{
    // End points (0, 0) and (8, 0), controls (0, 8) then (8, 8); the values
    // are the Bernstein sums (1-t)^3 p0 + 3(1-t)^2 t p1 + 3(1-t) t^2 p2 + t^3 p3.
    const Vector start{0.0f, 0.0f, 0.0f};
    const Vector end{8.0f, 0.0f, 0.0f};
    const Vector firstControl{0.0f, 8.0f, 0.0f};
    const Vector secondControl{8.0f, 8.0f, 0.0f};
    struct Case {
        float t;
        Vector expected;
    };
    // At t = 0.25 the weights are 0.421875, 0.421875, 0.140625 and 0.015625. So x = 8 * (0.140625
    // + 0.015625) = 1.25 and y = 8 * (0.421875 + 0.140625) = 4.5.
    const Case cases[] = {
        {0.0f, start},
        {0.25f, {1.25f, 4.5f, 0.0f}},
        {0.5f, {4.0f, 6.0f, 0.0f}},
        {1.0f, end},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // Both end points come before both controls, unlike the order of the terms in the sum. All
        // four are of one type, so the compiler would not notice a swap.
        ExpectVectorNear(CubicBezier(start, end, firstControl, secondControl, c.t), c.expected);
        // The scalar form must give the same curve for one axis at a time.
        EXPECT_NEAR(CubicBezierScalar(start.x, end.x, firstControl.x, secondControl.x, c.t), c.expected.x, kTolerance);
        EXPECT_NEAR(CubicBezierScalar(start.y, end.y, firstControl.y, secondControl.y, c.t), c.expected.y, kTolerance);
    }
}

// ---------------------------------------------------------------- quaternions

TEST(QuaternionTest, ProductIsHamiltons)
{
    // For w: 1*5 - 2*6 - 3*7 - 4*8 = -60. For x: 1*6 + 2*5 + 3*8 - 4*7 = 12. Whole numbers this
    // small are exact in floats, so the comparison can be exact.
    ExpectQuaternionEq(Quaternion{1, 2, 3, 4} * Quaternion{5, 6, 7, 8}, {-60, 12, 30, 24});
    // Here i times j is k, and below, j times i is -k: the order of the factors matters.
    ExpectQuaternionEq(Quaternion{0, 1, 0, 0} * Quaternion{0, 0, 1, 0}, {0, 0, 0, 1});
    ExpectQuaternionEq(Quaternion{0, 0, 1, 0} * Quaternion{0, 1, 0, 0}, {0, 0, 0, -1});
}

TEST(QuaternionTest, InverseNegatesWAndUndoesTheRotation)
{
    // The result is the negative of the usual conjugate (0.5, -0.5, -0.5, -0.5). Both are the same
    // rotation, but code that compares or blends components sees the other sign.
    ExpectQuaternionEq(kThirdTurnDiagonal.Inverse(), {-0.5f, 0.5f, 0.5f, 0.5f});
    // The squares add up to 0.99, so the values must be normalised before they stand for a pure
    // rotation that can be undone.
    const Quaternion q = NormalizeQuaternion(0.3f, -0.4f, 0.5f, 0.7f);
    const Vector v{1.0f, -2.0f, 3.0f};
    ExpectVectorNear(RotateVector(q.Inverse(), RotateVector(q, v)), v);
}

TEST(QuaternionTest, NormalizeQuaternionFallsBackToIdentityForZero)
{
    struct Case {
        std::array<float, 4> input;
        Quaternion expected;
    };
    // A negative w stays negative: (-1, 1, -1, 1) has length 2 and is only halved, not flipped to
    // the equal rotation with positive w.
    const Case cases[] = {
        {{2, 0, 0, 0}, {1, 0, 0, 0}},
        {{0, 0, 3, 4}, {0, 0, 0.6f, 0.8f}},
        {{-1, 1, -1, 1}, {-0.5f, 0.5f, -0.5f, 0.5f}},
        {{0, 0, 0, 0}, {1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        ExpectQuaternionNear(NormalizeQuaternion(c.input[0], c.input[1], c.input[2], c.input[3]), c.expected);
    }
}

TEST(QuaternionTest, RotateVectorTurnsRightHandedAndSkipsWOfOne)
{
    struct Case {
        const char* name;
        Quaternion q;
        Vector input;
        Vector expected;
    };
    // In the last case the general formula would send +y to (0, 0.75, 1), so an unchanged +y shows
    // that the w test comes first. A w of -1 with no vector part also leaves the vector alone.
    const Case cases[] = {
        {"quarter turn z, x", kQuarterTurnZ, kUnitX, kUnitY},
        {"quarter turn z, y", kQuarterTurnZ, kUnitY, {-1.0f, 0.0f, 0.0f}},
        {"third turn diagonal, x", kThirdTurnDiagonal, kUnitX, kUnitY},
        {"third turn diagonal, z", kThirdTurnDiagonal, {0.0f, 0.0f, 2.0f}, {2.0f, 0.0f, 0.0f}},
        {"half turn x", {0, 1, 0, 0}, {1.0f, 2.0f, 3.0f}, {1.0f, -2.0f, -3.0f}},
        {"w of -1", {-1, 0, 0, 0}, {1.0f, 2.0f, 3.0f}, {1.0f, 2.0f, 3.0f}},
        // Not a unit quaternion, but w is exactly 1, so no rotation is applied.
        {"w of 1, non-unit", {1, 0.5f, 0, 0}, kUnitY, kUnitY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectVectorNear(RotateVector(c.q, c.input), c.expected);
    }
}

TEST(QuaternionTest, FromAxisAngleNormalisesTheAxis)
{
    // The axis has length 2 and must be brought to 1 first, or the z part would come out twice too
    // large.
    ExpectQuaternionNear(Quaternion::FromAxisAngle({0.0f, 0.0f, 2.0f}, kPi / 2.0f), kQuarterTurnZ);
    // No usable axis: the turn is about x.
    ExpectQuaternionNear(Quaternion::FromAxisAngle({}, kPi / 2.0f), {kHalfRoot2, kHalfRoot2, 0.0f, 0.0f});
    // A zero angle gives the identity exactly, whatever the axis, since the sine of 0 removes the
    // vector part.
    ExpectQuaternionEq(Quaternion::FromAxisAngle({0.0f, 3.0f, 4.0f}, 0.0f), {});
}

TEST(QuaternionTest, EulerDegreesComposeZThenXThenY)
{
    // qZ(a) qX(b) qY(c) applies the y turn first and the z turn last.
    struct Case {
        // The angles in degrees, in argument order: a about z, b about x and c about y.
        float a, b, c;
        Vector input;
        Vector expected;
    };
    // In the last case the y turn takes +x to -z, then the x turn takes -z to +y. In the opposite
    // order the x turn would leave +x alone and the result would be -z.
    const Case cases[] = {
        {90.0f, 0.0f, 0.0f, kUnitY, {-1.0f, 0.0f, 0.0f}},
        {0.0f, 90.0f, 0.0f, kUnitY, kUnitZ},
        {0.0f, 0.0f, 90.0f, kUnitX, {0.0f, 0.0f, -1.0f}},
        {90.0f, 90.0f, 0.0f, kUnitY, kUnitZ},
        {0.0f, 90.0f, 90.0f, kUnitX, kUnitY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << ", " << c.b << ", " << c.c);
        ExpectVectorNear(RotateVector(QuaternionFromEulerDegrees(c.a, c.b, c.c), c.input), c.expected);
    }
}

TEST(QuaternionTest, YawPitchAndRollRecoverEulerDegrees)
{
    // The rotated +y axis of qZ(a) qX(b) qY(c) has heading a and elevation b,
    // and c is the turn left about it.
    struct Case {
        Quaternion q;
        float yaw, pitch, roll;
    };
    // Pitch is an elevation, so the cases keep it within 90 degrees either way, while yaw goes
    // past 90. The last case has roll 90 because qX(90) qY(90) multiplies out to (0.5, 0.5, 0.5,
    // 0.5).
    const Case cases[] = {
        {QuaternionFromEulerDegrees(90.0f, 0.0f, 0.0f), 90.0f, 0.0f, 0.0f},
        {QuaternionFromEulerDegrees(30.0f, 20.0f, 10.0f), 30.0f, 20.0f, 10.0f},
        {QuaternionFromEulerDegrees(-45.0f, -30.0f, 60.0f), -45.0f, -30.0f, 60.0f},
        {QuaternionFromEulerDegrees(120.0f, 45.0f, -80.0f), 120.0f, 45.0f, -80.0f},
        {{}, 0.0f, 0.0f, 0.0f},
        // +y turns to +z: no heading (both atan2 arguments 0), straight up.
        {kThirdTurnDiagonal, 0.0f, 90.0f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.q));
        // The three angles are read from the quaternion separately, and together they must give
        // back the ones it was built from.
        EXPECT_NEAR(c.q.GetYawDegrees(), c.yaw, kDegreesTolerance);
        EXPECT_NEAR(c.q.GetPitchDegrees(), c.pitch, kDegreesTolerance);
        EXPECT_NEAR(c.q.GetRollDegrees(), c.roll, kDegreesTolerance);
    }
}

TEST(QuaternionTest, SlerpGivesOtherAtZeroAndThisAtOne)
{
    // A default quaternion is the identity (1, 0, 0, 0); {} in the case tables means the same.
    const Quaternion identity;
    // The same rotation as kQuarterTurnZ with all signs turned, which makes its dot product with
    // the identity negative.
    const Quaternion negatedQuarterTurn{-kHalfRoot2, 0.0f, 0.0f, -kHalfRoot2};
    // Turns about z by the given fraction of a quarter turn.
    const auto partTurn = [](float fraction) {
        // A quarter turn is pi / 2 and the quaternion takes half the angle, hence pi / 4 times the
        // fraction.
        return Quaternion{std::cos(fraction * kPi / 4.0f), 0.0f, 0.0f, std::sin(fraction * kPi / 4.0f)};
    };
    struct Case {
        const char* name;
        Quaternion from;
        Quaternion other;
        float t;
        Quaternion expected;
    };
    // The weight t belongs to the object called, not to the argument, so t = 0.25 is three
    // quarters of the way to other. With a negative dot product other is negated first, so even t
    // = 0 gives kQuarterTurnZ and not the quaternion passed in.
    const Case cases[] = {
        {"t = 0", identity, kQuarterTurnZ, 0.0f, kQuarterTurnZ},
        {"t = 1", identity, kQuarterTurnZ, 1.0f, identity},
        {"t = 0.5", identity, kQuarterTurnZ, 0.5f, partTurn(0.5f)},
        {"t = 0.25 lies nearer other", identity, kQuarterTurnZ, 0.25f, partTurn(0.75f)},
        {"negative dot, t = 0", identity, negatedQuarterTurn, 0.0f, kQuarterTurnZ},
        {"negative dot, t = 0.5", identity, negatedQuarterTurn, 0.5f, partTurn(0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectQuaternionNear(c.from.Slerp(c.other, c.t), c.expected);
    }
}

TEST(QuaternionTest, SlerpReturnsTheOtherUnchangedForTheSameRotation)
{
    const Quaternion negated{-0.5f, -0.5f, -0.5f, -0.5f};
    // Between equal rotations the angle is 0, and the usual blend would divide by its sine. An
    // exact match for each t shows that no blend takes place.
    for (const float t : {0.0f, 0.3f, 1.0f}) {
        SCOPED_TRACE(t);
        // The negation is turned back (dot -1), and |dot| = 1 returns it.
        ExpectQuaternionEq(kThirdTurnDiagonal.Slerp(negated, t), kThirdTurnDiagonal);
        // The same early return with a dot product of +1, where nothing has to be negated.
        ExpectQuaternionEq(Quaternion{}.Slerp(Quaternion{}, t), Quaternion{});
    }
}

TEST(QuaternionTest, HeadingAndPitchOfDirections)
{
    struct Case {
        Vector direction;
        float heading;
        float pitch;
    };
    // Heading 0 is +y and grows counterclockwise seen from +z, so +x is at -90. Pitch is the angle
    // above the x-y plane. A zero direction gives 0 for both.
    const Case cases[] = {
        {{0.0f, 1.0f, 0.0f}, 0.0f, 0.0f},
        {{1.0f, 0.0f, 0.0f}, -90.0f, 0.0f},
        {{-1.0f, 0.0f, 0.0f}, 90.0f, 0.0f},
        // -x is -0 here, and atan2(-0, -1) is -pi.
        {{0.0f, -1.0f, 0.0f}, -180.0f, 0.0f},
        {{1.0f, 1.0f, 0.0f}, -45.0f, 0.0f},
        {{0.0f, 3.0f, 3.0f}, 0.0f, 45.0f},
        {{0.0f, 0.0f, -5.0f}, 0.0f, -90.0f},
        {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.direction));
        EXPECT_NEAR(HeadingDegreesOf(c.direction), c.heading, kDegreesTolerance);
        EXPECT_NEAR(PitchDegreesOf(c.direction), c.pitch, kDegreesTolerance);
    }
}

TEST(QuaternionTest, RotationFromZAxisToCarriesZOntoTheDirection)
{
    // The length does not matter: (0, 0, 3) already points along +z, so no turn is needed.
    ExpectQuaternionEq(RotationFromZAxisTo({0.0f, 0.0f, 3.0f}), {});
    // Straight down is a half turn about x. Its w is the float cosine of pi / 2, which is not
    // quite 0, and the exact comparison holds it to that value.
    ExpectQuaternionEq(RotationFromZAxisTo({0.0f, 0.0f, -1.0f}), {-4.371139e-8f, 1.0f, 0.0f, 0.0f});
    // A zero direction stands for +x.
    ExpectQuaternionNear(RotationFromZAxisTo({}), {kHalfRoot2, 0.0f, kHalfRoot2, 0.0f});

    const Vector directions[] = {
        {1.0f, 0.0f, 0.0f},
        {0.0f, 1.0f, 1.0f},
        {0.0f, -1.0f, 0.0f},
        {1.0f, -2.0f, -3.0f}, // below the x-y plane: the turn passes a quarter
    };
    for (const Vector& d : directions) {
        SCOPED_TRACE(testing::PrintToString(d));
        // Only the image of +z is checked, so an extra turn about z before the rotation would go
        // unnoticed. The directions have different lengths, hence Normalized on the expected side.
        ExpectVectorNear(RotateVector(RotationFromZAxisTo(d), kUnitZ), d.Normalized());
    }
}

TEST(QuaternionTest, RotationBetweenVectorsIsTheShortestTurn)
{
    struct Case {
        Vector from;
        Vector to;
        Quaternion expected;
    };
    // Only directions count, so (2, 0, 0) to (1, 0, 0) is the identity. Opposite vectors have a
    // zero cross product and thus no axis of their own; for +z to -z the half turn is about x.
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, {0.0f, 2.0f, 0.0f}, kQuarterTurnZ},
        {{0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, kQuarterTurnZ}, // a zero direction stands for +x
        {{2.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {}},
        {{0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}, {0.0f, 1.0f, 0.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {kHalfRoot2, kHalfRoot2, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.to));
        // The comparison also fixes the sign, so the negated form of the same turn would fail.
        ExpectQuaternionNear(RotationBetweenVectors(c.from, c.to), c.expected);
    }
}

// ---------------------------------------------------------------- matrices

TEST(Matrix44Test, FromPositionRotationPlacesColumnsAndTranslation)
{
    struct Case {
        const char* name;
        Vector position;
        Quaternion rotation;
        std::array<float, 16> expected;
    };
    // Each group of four is one column: where +x, +y and +z go, then the position in elements 12
    // to 14. For the quarter turn +x goes to (0, 1, 0) and +y to (-1, 0, 0).
    const Case cases[] = {
        {"identity", {}, {}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"quarter turn z", {1, 2, 3}, kQuarterTurnZ, {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}},
        {"third turn diagonal", {-4, 0, 5}, kThirdTurnDiagonal, {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, -4, 0, 5, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Matrix44 matrix = Matrix44::FromPositionRotation(c.position, c.rotation);
        // The elements are compared one by one with a tolerance, because the entries built from
        // kHalfRoot2 carry rounding.
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(matrix.m[i], c.expected[i], kTolerance) << "element " << i;
        }
    }
}

TEST(Matrix33Test, ColumnOrderProductAndTranspose)
{
    // The values fill the columns in turn, so 1, 2, 3 is the first column and the image of +x.
    const Matrix33 m{{1, 2, 3, 4, 5, 6, 7, 8, 9}};
    EXPECT_EQ(m * kUnitX, (Vector{1, 2, 3}));
    // Adds the three columns: 1 + 4 + 7 = 12, 2 + 5 + 8 = 15 and 3 + 6 + 9 = 18.
    EXPECT_EQ(m * (Vector{1, 1, 1}), (Vector{12, 15, 18}));
    EXPECT_EQ(m * (Vector{0, 0, 2}), (Vector{14, 16, 18}));
    EXPECT_EQ(m.Transposed().m, (std::array<float, 9>{1, 4, 7, 2, 5, 8, 3, 6, 9}));
    // Exact equality is possible because products and sums of halves do not round. The columns are
    // the images +y, +z and +x.
    EXPECT_EQ(Matrix33::FromRotation(kThirdTurnDiagonal).m, (std::array<float, 9>{0, 1, 0, 0, 0, 1, 1, 0, 0}));
}

// ---------------------------------------------------------------- planes

TEST(PlaneTest, SignedDistanceIsPositiveOnTheNormalsSide)
{
    // The plane is normal . p + distance = 0, so the plane z = 2 stores -2, not 2.
    const Plane heightTwo{kUnitZ, -2.0f};
    EXPECT_FLOAT_EQ(heightTwo.SignedDistance({5.0f, 5.0f, 3.0f}), 1.0f);
    // The origin lies two below the plane, on the side away from the normal, so the distance is
    // negative.
    EXPECT_FLOAT_EQ(heightTwo.SignedDistance({0.0f, 0.0f, 0.0f}), -2.0f);
    EXPECT_FLOAT_EQ(heightTwo.SignedDistance({7.0f, -1.0f, 2.0f}), 0.0f);
}

TEST(PlaneTest, TransformPlaneFollowsTheMovedPoints)
{
    struct Case {
        const char* name;
        Plane plane;
        Vector translation;
        Quaternion rotation;
        Plane expected;
    };
    // The translation is subtracted before the turn. The new distance is the old one plus normal .
    // translation, as in -3 + 1 = -2 for the second case; a turn alone leaves it at 4.
    const Case cases[] = {
        // z = 0 moved down by 5 is z = -5.
        {"translation", {kUnitZ, 0.0f}, {0, 0, 5}, {}, {kUnitZ, 5.0f}},
        // x = 3 shifted to x = 2, then turned a quarter about z: y = 2.
        {"translation and turn", {kUnitX, -3.0f}, {1, 0, 0}, kQuarterTurnZ, {kUnitY, -2.0f}},
        {"turn", {{0, -1, 0}, 4.0f}, {}, kThirdTurnDiagonal, {{0, 0, -1}, 4.0f}},
    };
    // A point off all three planes. In the second case its distance is 4 - 3 = 1; it moves to (3,
    // 7, -1), turns to (-7, 3, -1), and 3 - 2 is 1 again.
    const Vector probe{4.0f, 7.0f, -1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // TransformPlane changes its argument, and the unmoved plane is still needed for the last
        // check.
        Plane moved = c.plane;
        TransformPlane(moved, c.translation, c.rotation);
        ExpectVectorNear(moved.normal, c.expected.normal);
        EXPECT_NEAR(moved.distance, c.expected.distance, kTolerance);
        // Any point keeps its signed distance when it moves with the plane.
        EXPECT_NEAR(moved.SignedDistance(RotateVector(c.rotation, probe - c.translation)), c.plane.SignedDistance(probe),
            kTolerance);
    }
}

} // namespace
