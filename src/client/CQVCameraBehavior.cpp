/*
 * Shared motion and placement for the module cameras. A derived camera sets rates or angles, lets
 * IntegrateRates fold them into yaw, pitch and distance, then places its gob through
 * PlaceLookingAt or PlaceAt. The first ends in the second, so the shake is added in one place.
 */
#include "client/CQVCameraBehavior.h"

#include <algorithm>
#include <cmath>

#include "render/scene/Gob.h"

namespace {

constexpr float kFullTurn = 360.0f;
constexpr float kHalfTurn = 180.0f;

// The upper bound first, so that the lower one wins.
float Clamp(float value, float low, float high)
{
    return std::max(std::min(value, high), low);
}

float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

} // namespace

float WrapDegrees(float degrees)
{
    if (!std::isfinite(degrees)) {
        return 0.0f;
    }
    // The remainder keeps its sign and lies within one turn, so a single correction is enough: 270
    // becomes -90, -190 becomes 170, and 540 leaves 180, which stays.
    float wrapped = std::fmod(degrees, kFullTurn);
    if (wrapped > kHalfTurn) {
        wrapped -= kFullTurn;
    } else if (wrapped < -kHalfTurn) {
        wrapped += kFullTurn;
    }
    return wrapped;
}

CQVCameraBehavior::CQVCameraBehavior(Gob* camera) : CVorBehaviorCameraFollow(camera, nullptr) {}

float CQVCameraBehavior::HeadingOf(const Gob& model)
{
    return HeadingDegreesOf(RotateVector(model.GetOrientation(), Vector{0.0f, 1.0f, 0.0f}));
}

Quaternion CQVCameraBehavior::OrientationOf(float yawDegrees, float pitchDegrees, float rollDegrees)
{
    return QuaternionFromEulerDegrees(yawDegrees, pitchDegrees, rollDegrees);
}

void CQVCameraBehavior::IntegrateRates(float seconds)
{
    if (!std::isfinite(seconds)) {
        seconds = 0.0f;
    }
    yaw = WrapDegrees(FiniteOr(yaw + yawRate * seconds, yaw));
    pitch = FiniteOr(pitch + pitchRate * seconds, pitch);
    // Zoom scales the distance by a power of two instead of adding to it: a rate of 2 held for one
    // second halves it, -2 doubles it.
    distance = FiniteOr(distance * std::pow(2.0f, -0.5f * zoomRate * seconds), distance);
    yawRate = 0.0f;
    pitchRate = 0.0f;
    zoomRate = 0.0f;
    if (clampPitch != 0.0f) {
        pitch = Clamp(pitch, minPitch, maxPitch);
    }
    if (clampDistance != 0.0f) {
        distance = Clamp(distance, minDistance, maxDistance);
    }
}

void CQVCameraBehavior::PlaceLookingAt(const Vector& point)
{
    const Quaternion orientation = OrientationOf(yaw, pitch);
    PlaceAt(point + RotateVector(orientation, Vector{0.0f, 0.0f, 1.0f}) * distance, orientation);
}

void CQVCameraBehavior::PlaceAt(const Vector& point, const Quaternion& orientation)
{
    Quaternion turned = orientation;
    if (shakeX != 0.0f || shakeY != 0.0f) {
        // Multiplied on the right, the shake turns about the camera's own axes and not the
        // world's; the stored yaw and pitch never take it in.
        turned = orientation * Quaternion::FromAxisAngle(Vector{1.0f, 0.0f, 0.0f}, shakeX) *
                 Quaternion::FromAxisAngle(Vector{0.0f, 1.0f, 0.0f}, shakeY);
    }
    Gob* const camera = GetOwner();
    camera->SetOrientation(turned);
    camera->SetPosition(point);
}
