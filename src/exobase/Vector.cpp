#include "exobase/Vector.h"

#include <array>
#include <cmath>

namespace {

// The angle of one table step, pi/16 at float precision.
constexpr float kFastTrigStep = 0.19634955f;
constexpr int kFastTrigTableSize = 32;
constexpr int kFastTrigIndexMask = kFastTrigTableSize - 1;

// sin(k pi/16) and cos(k pi/16) for k = 0..31.
constexpr std::array<float, kFastTrigTableSize> kSineTable = {
    0.0f, 0.19509032f, 0.38268343f, 0.55557024f, 0.70710677f, 0.8314696f, 0.9238795f, 0.98078525f,
    1.0f, 0.98078525f, 0.9238795f, 0.8314696f, 0.70710677f, 0.55557024f, 0.38268343f, 0.19509032f,
    0.0f, -0.19509032f, -0.38268343f, -0.55557024f, -0.70710677f, -0.8314696f, -0.9238795f, -0.98078525f,
    -1.0f, -0.98078525f, -0.9238795f, -0.8314696f, -0.70710677f, -0.55557024f, -0.38268343f, -0.19509032f,
};
constexpr std::array<float, kFastTrigTableSize> kCosineTable = {
    1.0f, 0.98078525f, 0.9238795f, 0.8314696f, 0.70710677f, 0.55557024f, 0.38268343f, 0.19509032f,
    0.0f, -0.19509032f, -0.38268343f, -0.55557024f, -0.70710677f, -0.8314696f, -0.9238795f, -0.98078525f,
    -1.0f, -0.98078525f, -0.9238795f, -0.8314696f, -0.70710677f, -0.55557024f, -0.38268343f, -0.19509032f,
    0.0f, 0.19509032f, 0.38268343f, 0.55557024f, 0.70710677f, 0.8314696f, 0.9238795f, 0.98078525f,
};

// The step number truncated toward zero, AND 31. The step count is reduced
// modulo 32 in float before it becomes an int, which gives the same index
// for every angle an int can count and keeps angles beyond that range (and
// infinities and NaN, which map to entry 0) from overflowing the conversion.
int FastTrigIndex(float radians)
{
    const float reduced = std::fmod(std::trunc(radians / kFastTrigStep), static_cast<float>(kFastTrigTableSize));
    if (std::isnan(reduced)) {
        return 0;
    }
    return static_cast<int>(reduced) & kFastTrigIndexMask;
}

// De Casteljau's construction, shared by points and single values.
template <typename T>
T Lerp(const T& a, const T& b, float t)
{
    return a * (1.0f - t) + b * t;
}

template <typename T>
T DeCasteljau(const T& p0, const T& p3, const T& p1, const T& p2, float t)
{
    const T a = Lerp(p0, p1, t);
    const T b = Lerp(p1, p2, t);
    const T c = Lerp(p2, p3, t);
    return Lerp(Lerp(a, b, t), Lerp(b, c, t), t);
}

} // namespace

Vector Vector::Normalized() const
{
    const float length = Magnitude();
    if (length < kMinDirectionLength) {
        return kUnitX;
    }
    return {x / length, y / length, z / length};
}

void Vector::Normalize()
{
    *this = Normalized();
}

Vector TriangleNormal(const Vector& p0, const Vector& p1, const Vector& p2)
{
    const Vector normal = CrossProduct(p1 - p0, p2 - p1);
    const float length = normal.Magnitude();
    if (length == 0.0f) {
        return kUnitX;
    }
    return {normal.x / length, normal.y / length, normal.z / length};
}

Vector MaxOfPoints(std::span<const Vector> points)
{
    if (points.empty()) {
        return {};
    }
    Vector result = points.front();
    for (const Vector& point : points.subspan(1)) {
        result = MaxVector(result, point);
    }
    return result;
}

Vector MinOfPoints(std::span<const Vector> points)
{
    if (points.empty()) {
        return {};
    }
    Vector result = points.front();
    for (const Vector& point : points.subspan(1)) {
        result = MinVector(result, point);
    }
    return result;
}

const float* PackVector4(const Vector& v, float w)
{
    static std::array<float, 4> record;
    record = {v.x, v.y, v.z, w};
    return record.data();
}

Vector CubicBezier(const Vector& p0, const Vector& p3, const Vector& p1, const Vector& p2, float t)
{
    return DeCasteljau(p0, p3, p1, p2, t);
}

float CubicBezierScalar(float p0, float p3, float p1, float p2, float t)
{
    return DeCasteljau(p0, p3, p1, p2, t);
}

float DegreesToRadians(float degrees)
{
    return degrees * kDegreesToRadians;
}

float FastSin(float radians)
{
    return kSineTable[FastTrigIndex(radians)];
}

float FastCos(float radians)
{
    return kCosineTable[FastTrigIndex(radians)];
}

float RoundToMultiple(float value, float step)
{
    return std::floor(value / step + 0.5f) * step;
}
