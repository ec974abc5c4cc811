/*
 * Rotations are composed, interpolated, converted to and from angles, and derived from directions.
 * Yaw turns about z, pitch about x and roll about y, with +y as the direction of heading 0. The
 * angle getters and QuaternionFromEulerDegrees share that order, so they must change together.
 * Most functions expect unit quaternions and do not normalise them; vectors are turned through
 * Matrix33.
 */
#include "exobase/Quaternion.h"

#include <cmath>

#include "exobase/Matrix33.h"

namespace {

// A half turn about x, (cos(pi/2), 1, 0, 0): the w is the float cosine of the
// float pi/2, which is not quite 0.
constexpr Quaternion kHalfTurnAboutXFromCosine{-4.371139e-8f, 1.0f, 0.0f, 0.0f};
// The same half turn written exactly.
constexpr Quaternion kHalfTurnAboutX{0.0f, 1.0f, 0.0f, 0.0f};

Quaternion Scaled(const Quaternion& q, float scale)
{
    return {q.w * scale, q.x * scale, q.y * scale, q.z * scale};
}

Quaternion Sum(const Quaternion& a, const Quaternion& b)
{
    return {a.w + b.w, a.x + b.x, a.y + b.y, a.z + b.z};
}

float Dot(const Quaternion& a, const Quaternion& b)
{
    return a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
}

// The turn by twice halfRadians about the axis, which is normalised here (the
// x axis when too short to have a direction).
Quaternion FromHalfAngle(float halfRadians, const Vector& axis)
{
    const Vector unitAxis = axis.Normalized();
    const float s = std::sin(halfRadians);
    return {std::cos(halfRadians), unitAxis.x * s, unitAxis.y * s, unitAxis.z * s};
}

// atan2 of the rotated +y axis's heading terms: -x' and y'.
float YawNumerator(const Quaternion& q)
{
    return -2.0f * (q.x * q.y - q.w * q.z);
}

float YawDenominator(const Quaternion& q)
{
    return 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
}

} // namespace

// The Hamilton product: as a rotation, the right operand acts first and the left one second.
Quaternion Quaternion::operator*(const Quaternion& q) const
{
    return {
        w * q.w - x * q.x - y * q.y - z * q.z,
        w * q.x + x * q.w + y * q.z - z * q.y,
        w * q.y - x * q.z + y * q.w + z * q.x,
        w * q.z + x * q.y - y * q.x + z * q.w,
    };
}

// This is the conjugate with all signs flipped, which is the same rotation, and it is the inverse
// only for a unit quaternion. A unit quaternion times its Inverse has w = -1, not 1.
Quaternion Quaternion::Inverse() const
{
    return {-w, x, y, z};
}

Quaternion Quaternion::FromAxisAngle(const Vector& axis, float radians)
{
    if (radians == 0.0f) {
        return {};
    }
    return FromHalfAngle(radians / 2.0f, axis);
}

Quaternion Quaternion::Slerp(const Quaternion& other, float t) const
{
    Quaternion target = other;
    // q and -q are the same rotation, so a negative dot product means the other sign lies nearer;
    // flipping it makes the blend take the shorter way round.
    float cosine = Dot(*this, other);
    if (cosine < 0.0f) {
        target = Scaled(other, -1.0f);
        cosine = -cosine;
    }
    // Rounding can lift the dot product of two unit quaternions just above 1, where acos gives
    // NaN; at exactly 1 the sine used as divisor would be 0.
    if (cosine >= 1.0f) {
        return target;
    }
    const float theta = std::acos(cosine);
    if (theta == 0.0f) {
        return target;
    }
    const float sine = std::sin(theta);
    return Sum(Scaled(*this, std::sin(theta * t) / sine), Scaled(target, std::sin(theta - theta * t) / sine));
}

float Quaternion::GetYawDegrees() const
{
    const float numerator = YawNumerator(*this);
    const float denominator = YawDenominator(*this);
    if (numerator == 0.0f && denominator == 0.0f) {
        return 0.0f;
    }
    return std::atan2(numerator, denominator) * kRadiansToDegrees;
}

float Quaternion::GetPitchDegrees() const
{
    // Together these two give the horizontal length of the turned +y axis; its height over that
    // length is the tangent of the pitch, which stays within -90 to 90 degrees.
    const float across = YawNumerator(*this);
    const float along = YawDenominator(*this);
    return std::atan2(2.0f * (x * w + y * z), std::sqrt(across * across + along * along)) * kRadiansToDegrees;
}

float Quaternion::GetRollDegrees() const
{
    // Yaw and then pitch are undone from the left, in the reverse of the order in which they were
    // composed, so that only the turn about y remains to be measured.
    const Quaternion unturned = FromAxisAngle(kUnitZ, -DegreesToRadians(GetYawDegrees())) * *this;
    const Quaternion level = FromAxisAngle(kUnitX, -DegreesToRadians(unturned.GetPitchDegrees())) * unturned;
    return std::atan2(-2.0f * (level.x * level.z - level.w * level.y),
               1.0f - 2.0f * (level.y * level.y + level.z * level.z))
        * kRadiansToDegrees;
}

// All-zero input has no direction to keep and gives the default quaternion instead of a division
// by zero.
Quaternion NormalizeQuaternion(float w, float x, float y, float z)
{
    const float length = std::sqrt(w * w + x * x + y * y + z * z);
    if (length == 0.0f) {
        return {};
    }
    return {w / length, x / length, y / length, z / length};
}

Vector RotateVector(const Quaternion& q, const Vector& v)
{
    // A unit quaternion with w of 1 or -1 turns nothing, so the vector comes back exactly, without
    // rounding from the matrix.
    if (q.w == 1.0f || q.w == -1.0f) {
        return v;
    }
    return Matrix33::FromRotation(q) * v;
}

Quaternion QuaternionFromEulerDegrees(float a, float b, float c)
{
    // Read from right to left: c about y is applied first, then b about x, then a about z.
    return Quaternion::FromAxisAngle(kUnitZ, DegreesToRadians(a)) * Quaternion::FromAxisAngle(kUnitX, DegreesToRadians(b))
        * Quaternion::FromAxisAngle(kUnitY, DegreesToRadians(c));
}

float HeadingDegreesOf(const Vector& direction)
{
    // Straight up or down has no heading. The test also keeps signed zeros from making atan2
    // return 180 degrees.
    if (direction.x == 0.0f && direction.y == 0.0f) {
        return 0.0f;
    }
    return std::atan2(-direction.x, direction.y) * kRadiansToDegrees;
}

float PitchDegreesOf(const Vector& direction)
{
    return std::atan2(direction.z, std::sqrt(direction.x * direction.x + direction.y * direction.y)) * kRadiansToDegrees;
}

Quaternion RotationFromZAxisTo(const Vector& direction)
{
    const Vector d = direction.Normalized();
    // The cross product of +z and d, whose length is the sine of the angle between them.
    const Vector cross{-d.y, d.x, 0.0f};
    const float sine = cross.Magnitude();
    // Rounding can push the sine just over 1, for which asin would return NaN.
    float angle = std::asin(sine < 1.0f ? sine : 1.0f);
    if (angle == 0.0f) {
        // Straight up needs no turn; straight down is a half turn about x.
        return d.z > 0.0f ? Quaternion{} : kHalfTurnAboutXFromCosine;
    }
    const Vector axis = sine < kMinDirectionLength ? kUnitX : Vector{cross.x / sine, cross.y / sine, cross.z / sine};
    // asin only reaches a quarter turn; directions below the x-y plane lie
    // beyond it.
    if (d.z < 0.0f) {
        // For d = (0, 0.707, -0.707) the sine is 0.707 and asin gives 45 degrees, but the turn
        // from +z is 180 - 45 = 135.
        angle = kPi - angle;
    }
    return FromHalfAngle(angle / 2.0f, axis);
}

Quaternion RotationBetweenVectors(const Vector& from, const Vector& to)
{
    const Vector a = from.Normalized();
    const Vector b = to.Normalized();
    const float cosine = DotProduct(a, b);
    if (cosine <= -1.0f) {
        return kHalfTurnAboutX;
    }
    // By the half-angle formulas s is twice the cosine of half the angle, so s / 2 is w, and the
    // cross product over s has the length of the half angle's sine. For vectors at 90 degrees, s
    // is 1.414 and both come to 0.707. Opposite vectors would make s zero, hence the earlier
    // return.
    const float s = std::sqrt(2.0f * (cosine + 1.0f));
    const Vector axis = CrossProduct(a, b);
    return {s / 2.0f, axis.x / s, axis.y / s, axis.z / s};
}
