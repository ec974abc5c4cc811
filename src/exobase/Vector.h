// The engine's three-component vector and the scalar helpers that go with it:
// angle conversion, the table-driven sine and cosine, rounding to a step and
// cubic Bezier curves. The renderer, the scene, cameras, path finding and the
// client and server objects all do their positions and directions with these.
//
// The world is z-up and headings are measured from the +y axis. Everything is
// single precision, and the component order is part of the file and message
// formats that carry vectors.
#pragma once

#include <cmath>
#include <span>

// The constant factors the engine converts with, kept at float precision so
// every caller rounds the same way.
inline constexpr float kDegreesToRadians = 0.017453292f;
inline constexpr float kRadiansToDegrees = 57.295776f;
inline constexpr float kPi = 3.1415927f;

// Below this length a direction has no usable orientation and the helpers
// fall back to the x axis.
inline constexpr float kMinDirectionLength = 1e-9f;

struct Vector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    // False when a component is infinite or not a number: positions read
    // from files and effects are checked with it before they move anything.
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    // The unit copy, or the x axis when the length is below
    // kMinDirectionLength.
    Vector Normalized() const;
    void Normalize();
    static Vector MultiplyComponents(const Vector& v, const Vector& w) { return {v.x * w.x, v.y * w.y, v.z * w.z}; }

    Vector& operator+=(const Vector& other)
    {
        x += other.x;
        y += other.y;
        z += other.z;
        return *this;
    }
    Vector& operator-=(const Vector& other)
    {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        return *this;
    }
    Vector& operator*=(float scale)
    {
        x *= scale;
        y *= scale;
        z *= scale;
        return *this;
    }
    // Multiplies by 1 / divisor; a divisor of 0 leaves the vector unchanged.
    Vector& operator/=(float divisor)
    {
        if (divisor == 0.0f) {
            return *this;
        }
        return *this *= 1.0f / divisor;
    }
    // Exact comparison: callers use it to find shared corners of meshes.
    bool operator==(const Vector& other) const = default;
};

static_assert(sizeof(Vector) == 3 * sizeof(float), "vectors are packed as three floats");

inline constexpr Vector kUnitX{1.0f, 0.0f, 0.0f};
inline constexpr Vector kUnitY{0.0f, 1.0f, 0.0f};
inline constexpr Vector kUnitZ{0.0f, 0.0f, 1.0f};

// The small operations are defined here so that the walk tests and the
// searches, which call them millions of times, get them inlined.
inline Vector operator+(Vector a, const Vector& b)
{
    return a += b;
}
inline Vector operator-(Vector a, const Vector& b)
{
    return a -= b;
}
inline Vector operator-(const Vector& v)
{
    return {-v.x, -v.y, -v.z};
}
inline Vector operator*(Vector v, float scale)
{
    return v *= scale;
}
inline Vector operator*(float scale, Vector v)
{
    return v *= scale;
}

inline float DotProduct(const Vector& a, const Vector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline float DistanceSquared(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
inline float Distance(const Vector& a, const Vector& b)
{
    return std::sqrt(DistanceSquared(a, b));
}
// Lengths, distances and the cross product in the ground plane, z left out.
inline float LengthXY(const Vector& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
inline float DistanceSquaredXY(const Vector& a, const Vector& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return dx * dx + dy * dy;
}
inline float DistanceXY(const Vector& a, const Vector& b)
{
    return std::sqrt(DistanceSquaredXY(a, b));
}
// The z component of a x b: positive when b turns counter-clockwise from a
// seen from above.
inline float CrossXY(const Vector& a, const Vector& b)
{
    return a.x * b.y - a.y * b.x;
}
// The vector with its z set to 0.
inline Vector FlatXY(const Vector& v)
{
    return {v.x, v.y, 0.0f};
}
inline Vector CrossProduct(const Vector& a, const Vector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vector MinVector(const Vector& a, const Vector& b)
{
    return {a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z};
}
inline Vector MaxVector(const Vector& a, const Vector& b)
{
    return {a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z};
}
// The unit normal of (p1 - p0) x (p2 - p1), or the x axis when that cross
// product has length exactly 0.
Vector TriangleNormal(const Vector& p0, const Vector& p1, const Vector& p2);
// Component-wise extremes over the points, starting from the first one; no
// points give the zero vector.
Vector MaxOfPoints(std::span<const Vector> points);
Vector MinOfPoints(std::span<const Vector> points);

// Copies the vector and a fourth value into one process-wide record of four
// floats, the form the GL light and constant calls take. The next call
// overwrites the record, so only the main thread may use it.
const float* PackVector4(const Vector& v, float w);

// The cubic Bezier point at t, with end points p0 and p3 and control points p1
// and p2 (note the argument order).
Vector CubicBezier(const Vector& p0, const Vector& p3, const Vector& p1, const Vector& p2, float t);
float CubicBezierScalar(float p0, float p3, float p1, float p2, float t);

float DegreesToRadians(float degrees);
// Sine and cosine from 32-entry tables (steps of pi/16, no interpolation).
// The angle is in radians, of any sign: the step number is truncated toward
// zero and wrapped to the table with AND 31.
float FastSin(float radians);
float FastCos(float radians);
// The multiple of step nearest to value, halves rounding up.
float RoundToMultiple(float value, float step);
