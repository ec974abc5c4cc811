/*
 * Flies the camera by rates alone: each update integrates yaw and pitch, adds the roll, then moves
 * the gob along its newly turned axes.
 */
#include "client/CQVCameraNavigate.h"

#include <cmath>

#include "render/scene/Gob.h"

namespace {

constexpr float kRadiansPerDegree = 0.017453292f;

} // namespace

CQVCameraNavigate::CQVCameraNavigate(Gob* camera) : CQVCameraBehavior(camera)
{
    distance = 0.0f;
    if (camera != nullptr) {
        const Vector looking = RotateVector(camera->GetOrientation(), Vector{0.0f, 0.0f, -1.0f});
        yaw = HeadingDegreesOf(looking);
        // Pitch counts from straight down, so the view's elevation is shifted by 90: a level view
        // starts at 90.
        pitch = 90.0f + PitchDegreesOf(looking);
    }
}

int CQVCameraNavigate::Update(float seconds)
{
    if (CVorBehavior::Update(seconds) == 0) {
        return 1;
    }
    if (!std::isfinite(seconds)) {
        seconds = 0.0f;
    }
    IntegrateRates(seconds);
    // The roll and movement rates stay set after use, unlike the yaw and pitch rates, which
    // IntegrateRates clears.
    const float turned = roll + rollRate * seconds;
    if (std::isfinite(turned)) {
        roll = WrapDegrees(turned);
    }
    // The roll turns the view about the camera's own axis.
    const Quaternion orientation =
        OrientationOf(yaw, pitch) * Quaternion::FromAxisAngle(Vector{0.0f, 0.0f, 1.0f}, roll * kRadiansPerDegree);
    const Vector forward = RotateVector(orientation, Vector{0.0f, 0.0f, -1.0f});
    const Vector sideways = RotateVector(orientation, Vector{1.0f, 0.0f, 0.0f});
    const Vector moved = GetOwner()->GetPosition() + forward * (forwardRate * seconds) +
                         sideways * (sidewaysRate * seconds);
    // A step that is not finite leaves the camera where it stood, but the new orientation is still
    // applied.
    PlaceAt(moved.IsFinite() ? moved : GetOwner()->GetPosition(), orientation);
    return 1;
}
