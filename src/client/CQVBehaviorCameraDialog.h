// The dialogue camera: while a conversation runs it frames the speaker,
// either over the listener's shoulder or, for the close-up shot, near the
// speaker's face, or it stands at one of the area's static cameras. The
// conversation's camera style is the flag it is made with.
#pragma once

#include <cstdint>

#include "client/CQVCameraBehavior.h"
#include "exobase/Quaternion.h"
#include "render/scene/SafePointer.h"

class CQVBehaviorCameraDialog : public CQVCameraBehavior {
public:
    static constexpr int kTypeId = 4205;
    static constexpr std::int32_t kAngleCloseUp = 1;
    static constexpr std::int32_t kKindStatic = 6;
    // Where a participant's eyes are, above its position.
    static constexpr float kEyeHeight = 1.6f;
    // How far back over the listener's shoulder the shot stands, and aside.
    static constexpr float kShoulderBack = 1.2f;
    static constexpr float kShoulderSide = 0.5f;
    // The close-up's distance when the shot gives none.
    static constexpr float kCloseUpDistance = 1.5f;

    CQVBehaviorCameraDialog(Gob* camera, std::int32_t style);

    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;

    std::int32_t GetStyle() const { return m_style; }
    // A shot of the speaker for the listener (models; either may be null).
    void SetShot(std::int32_t angle, Gob* speaker, Gob* listener, float cameraHeightOffset, float targetHeightOffset,
                 float closeUpRange);
    // A fixed place (kind 6, a static camera of the area) with its field of
    // view; the camera stays there until the next shot.
    void PlaceStatic(std::int32_t kind, const Vector& position, const Quaternion& orientation, float fieldOfView);

    std::int32_t GetAngle() const { return m_angle; }
    std::int32_t GetKind() const { return m_kind; }
    Gob* GetSpeaker() const;
    Gob* GetListener() const;
    float GetCameraHeightOffset() const { return m_cameraHeightOffset; }
    float GetTargetHeightOffset() const { return m_targetHeightOffset; }
    float GetCloseUpRange() const { return m_closeUpRange; }
    float GetFieldOfView() const { return m_fieldOfView; }

private:
    std::int32_t m_style;
    std::int32_t m_angle = -1;
    std::int32_t m_kind = 0;
    SafePointer<CVorObject> m_speaker;
    SafePointer<CVorObject> m_listener;
    float m_cameraHeightOffset = 0.0f;
    float m_targetHeightOffset = 0.0f;
    float m_closeUpRange = 0.0f;
    Vector m_staticPosition;
    Quaternion m_staticOrientation;
    float m_fieldOfView = 0.0f;
};
