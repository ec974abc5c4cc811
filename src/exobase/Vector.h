// The engine's three-component vector and the scalar helpers that go with it:
// angle conversion, the table-driven sine and cosine, rounding to a step and
// cubic Bezier curves. The renderer, the scene, cameras, path finding and the
// client and server objects all do their positions and directions with these.
//
// The world is z-up and headings are measured from the +y axis. Everything is
// single precision, and the component order is part of the file and message
// formats that carry vectors.
#pragma once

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

    float Magnitude() const;
    // The unit copy, or the x axis when the length is below
    // kMinDirectionLength.
    Vector Normalized() const;
    void Normalize();
    static Vector MultiplyComponents(const Vector& v, const Vector& w);

    Vector& operator+=(const Vector& other);
    Vector& operator-=(const Vector& other);
    Vector& operator*=(float scale);
    // Multiplies by 1 / divisor; a divisor of 0 leaves the vector unchanged.
    Vector& operator/=(float divisor);
    // Exact comparison: callers use it to find shared corners of meshes.
    bool operator==(const Vector& other) const = default;
};

static_assert(sizeof(Vector) == 3 * sizeof(float), "vectors are packed as three floats");

inline constexpr Vector kUnitX{1.0f, 0.0f, 0.0f};
inline constexpr Vector kUnitY{0.0f, 1.0f, 0.0f};
inline constexpr Vector kUnitZ{0.0f, 0.0f, 1.0f};

Vector operator+(Vector a, const Vector& b);
Vector operator-(Vector a, const Vector& b);
Vector operator-(const Vector& v);
Vector operator*(Vector v, float scale);
Vector operator*(float scale, Vector v);

float DotProduct(const Vector& a, const Vector& b);
// Lengths and distances in the ground plane, z left out.
float LengthXY(const Vector& v);
float DistanceSquaredXY(const Vector& a, const Vector& b);
Vector CrossProduct(const Vector& a, const Vector& b);
Vector MinVector(const Vector& a, const Vector& b);
Vector MaxVector(const Vector& a, const Vector& b);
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
