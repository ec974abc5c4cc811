// Free look: the camera stands at the creature's eyes and looks where the
// player turns and tilts it, the creature's facing plus the turn the input
// added. The creature's "FreeLookEffect" row is the look's visual effect
// (-1 none).
#pragma once

#include <cstdint>

#include "client/CQVCameraBehavior.h"
#include "render/scene/SafePointer.h"

class CQVCameraFreeLook : public CQVCameraBehavior {
public:
    static constexpr int kTypeId = 4206;
    // Level, and how far the view tilts up or down from it.
    static constexpr float kLevelPitch = 90.0f;
    static constexpr float kPitchRange = 70.0f;
    // The turn rate of a new free look: the turn input turns the view by
    // rate x 30 degrees a second at full tilt.
    static constexpr float kDefaultTurnRate = 3.0f;
    static constexpr float kDegreesPerTurnInput = 30.0f;

    // The camera, the creature's model (its eyes at the height above its
    // position) and the effect row.
    CQVCameraFreeLook(Gob* camera, Gob* creatureModel, float eyeHeight, std::int32_t effect);

    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;

    Gob* GetCreatureModel() const;
    std::int32_t GetEffect() const { return m_effect; }
    float GetEyeHeight() const { return m_eyeHeight; }
    // The turn the inputs added to the creature's facing, in degrees.
    float GetLookYaw() const { return m_lookYaw; }

    // The turn input (-1 to 1, a rate) and the tilt input in degrees, each
    // used once; the turn rate scales the turns.
    float turnInput = 0.0f;
    float turnRate = kDefaultTurnRate;
    float pitchInput = 0.0f;

private:
    SafePointer<CVorObject> m_creature;
    float m_eyeHeight;
    std::int32_t m_effect;
    float m_lookYaw = 0.0f;
};
