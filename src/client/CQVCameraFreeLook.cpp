/*
 * Looks out from a creature's eye height: inputs gather in a turn relative to its facing and in an
 * absolute pitch, and each update places the camera from both.
 */
#include "client/CQVCameraFreeLook.h"

#include <algorithm>
#include <cmath>

#include "render/scene/Gob.h"

CQVCameraFreeLook::CQVCameraFreeLook(Gob* camera, Gob* creatureModel, float eyeHeight, std::int32_t effect)
    : CQVCameraBehavior(camera), m_eyeHeight(std::isfinite(eyeHeight) ? eyeHeight : 0.0f), m_effect(effect)
{
    m_creature.Set(creatureModel);
    pitch = kLevelPitch;
    distance = 0.0f;
    if (creatureModel != nullptr) {
        yaw = HeadingOf(*creatureModel);
    }
}

Gob* CQVCameraFreeLook::GetCreatureModel() const
{
    return static_cast<Gob*>(m_creature.Get());
}

int CQVCameraFreeLook::Update(float seconds)
{
    if (CVorBehavior::Update(seconds) == 0) {
        return 1;
    }
    if (!std::isfinite(seconds)) {
        seconds = 0.0f;
    }
    // A full input at the default rate gives 1 x 3 x 30, or 90 degrees a second; the pitch input
    // below is already in degrees and takes no time factor.
    const float turn = turnInput * turnRate * kDegreesPerTurnInput * seconds;
    if (std::isfinite(turn)) {
        m_lookYaw = WrapDegrees(m_lookYaw + turn);
    }
    if (std::isfinite(pitchInput)) {
        pitch += pitchInput;
    }
    turnInput = 0.0f;
    pitchInput = 0.0f;
    IntegrateRates(seconds);
    pitch = std::max(std::min(pitch, kLevelPitch + kPitchRange), kLevelPitch - kPitchRange);
    const Gob* const creature = GetCreatureModel();
    if (creature == nullptr) {
        return 1;
    }
    // Rebuilt from the model each frame, so the view turns with the creature and the yaw that
    // IntegrateRates left is replaced.
    yaw = WrapDegrees(HeadingOf(*creature) + m_lookYaw);
    PlaceAt(creature->GetPosition() + Vector{0.0f, 0.0f, m_eyeHeight}, OrientationOf(yaw, pitch));
    return 1;
}
