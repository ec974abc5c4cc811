// The combat camera: it stands high behind the party leader's model so that
// the fight around it shows, turned by the pointer and the stick.
#pragma once

#include "client/CQVCameraBehavior.h"
#include "render/scene/SafePointer.h"

class CQVBehaviorCameraCombat : public CQVCameraBehavior {
public:
    static constexpr int kTypeId = 4208;
    static constexpr float kDistance = 10.0f;
    // The camera's axis 35 degrees above straight down: it looks down 55.
    static constexpr float kPitch = 35.0f;
    static constexpr float kStickDegreesPerSecond = 120.0f;
    static constexpr float kLookHeight = 1.0f;

    explicit CQVBehaviorCameraCombat(Gob* camera);

    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;

    // The model the camera stands behind (null: it stays where it is).
    void SetFollowed(Gob* model);
    Gob* GetFollowed() const;
    // Back behind the followed model's facing, the inputs dropped.
    void Reset();

    // The pointer's turn counts only while the pointer over the world and
    // the mouse-look option differ (one of them, not both, asks to look);
    // else it is 0.
    void SetPointerTurnInput(float value, bool pointerOverWorld, bool mouseLook)
    {
        pointerTurnInput = pointerOverWorld != mouseLook ? value : 0.0f;
    }
    // The pointer's turn in degrees and the stick's (-1 to 1, a rate), each
    // used once.
    float pointerTurnInput = 0.0f;
    float stickTurnInput = 0.0f;

private:
    SafePointer<CVorObject> m_followed;
};
