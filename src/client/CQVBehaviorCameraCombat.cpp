/*
 * Holds a camera at a fixed distance and pitch around a followed model, each update adding the
 * pending turn inputs to the yaw before the camera is placed.
 */
#include "client/CQVBehaviorCameraCombat.h"

#include <cmath>

#include "render/scene/Gob.h"

CQVBehaviorCameraCombat::CQVBehaviorCameraCombat(Gob* camera) : CQVCameraBehavior(camera)
{
    distance = kDistance;
    pitch = kPitch;
    yaw = camera != nullptr ? camera->GetOrientation().GetYawDegrees() : 0.0f;
}

void CQVBehaviorCameraCombat::SetFollowed(Gob* model)
{
    m_followed.Set(model);
}

Gob* CQVBehaviorCameraCombat::GetFollowed() const
{
    return static_cast<Gob*>(m_followed.Get());
}

void CQVBehaviorCameraCombat::Reset()
{
    pointerTurnInput = 0.0f;
    stickTurnInput = 0.0f;
    distance = kDistance;
    pitch = kPitch;
    if (const Gob* const followed = GetFollowed()) {
        yaw = HeadingOf(*followed);
    }
}

int CQVBehaviorCameraCombat::Update(float seconds)
{
    if (CVorBehavior::Update(seconds) == 0) {
        return 1;
    }
    if (!std::isfinite(seconds)) {
        seconds = 0.0f;
    }
    // The pointer's input is already in degrees while the stick's is a rate: a stick at 0.5 over
    // 0.1 seconds turns 0.5 * 120 * 0.1 = 6 degrees.
    const float turn = pointerTurnInput + stickTurnInput * kStickDegreesPerSecond * seconds;
    if (std::isfinite(turn)) {
        yaw = WrapDegrees(yaw + turn);
    }
    // Cleared even when the turn was not finite, so a bad value lasts one update at most.
    pointerTurnInput = 0.0f;
    stickTurnInput = 0.0f;
    IntegrateRates(seconds);
    if (const Gob* const followed = GetFollowed()) {
        PlaceLookingAt(followed->GetPosition() + Vector{0.0f, 0.0f, kLookHeight});
    }
    return 1;
}
