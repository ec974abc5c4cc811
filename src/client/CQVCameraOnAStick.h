// The follow camera on a stick: a behaviour of the module camera's gob that
// keeps the camera at a distance back from what it follows, raised and
// looking down at the followed point's height. It follows a creature's
// model, or, with none, a fixed point (the module's entry point before the
// player's creature is in the area). The camera keeps its own heading: the
// player turns it with the pointer and the stick, and while its model walks
// and nothing turns it, it swings round behind the model's facing.
#pragma once

#include "client/CQVCameraBehavior.h"
#include "exobase/Vector.h"
#include "render/scene/Gob.h"
#include "render/scene/SafePointer.h"

// The camera kept to come back to after a temporary one.
struct CQVSavedCamera {
    static constexpr std::int32_t kKindStick = 0;
    static constexpr std::int32_t kKindFreeLook = 1;

    std::int32_t saved = 0;
    std::int32_t kind = kKindStick;
    Gob* cameraModel = nullptr;
    // Cleared when the followed model goes.
    SafePointer<CVorObject> followed;
    float distance = 0.0f;
    float height = 0.0f;
};

class CQVCameraOnAStick : public CQVCameraBehavior {
public:
    static constexpr int kTypeId = 4202;
    // How far above the horizontal the stick rises behind the target.
    static constexpr float kPitchDegrees = 25.0f;
    // A held stick turns the camera this fast at full tilt.
    static constexpr float kStickDegreesPerSecond = 120.0f;
    // How fast the camera swings behind a walking model.
    static constexpr float kSwingDegreesPerSecond = 90.0f;
    // The stick's tilt stays between looking nearly straight down and level.
    static constexpr float kLowestPitch = 5.0f;
    static constexpr float kHighestPitch = 89.0f;

    // The camera and the followed model (null: a fixed point).
    CQVCameraOnAStick(Gob* camera, Gob* followed, float distance, float height);

    int GetTypeId() const override { return kTypeId; }
    // Turns by the inputs, then places the camera behind the target looking
    // at it.
    int Update(float seconds) override;

    // Follows another model (null: the fixed point); with re-aim the camera
    // turns at once to stand behind the model's facing.
    void Bind(Gob* followed, std::int32_t reaim);
    void SetDistanceAndHeight(float distance, float height);
    // The point and facing followed while no model is.
    void SetFixedTarget(const Vector& point, const Vector& facing);
    // Turns the camera to look at a point from where it stands, the point
    // becoming the fixed target seen along that line.
    void AimAt(const Vector& target);
    // Turns the camera to look along the facing; a facing without a
    // horizontal part keeps the old heading.
    void SetFacing(const Vector& facing);

    // The model the camera's look-at behaviour points at while the player's
    // target is in focus (null: none); the camera keeps following.
    void SetLookAtObject(Gob* model) { m_lookAt.Set(model); }
    Gob* GetLookAtObject() const { return static_cast<Gob*>(m_lookAt.Get()); }

    Gob* GetFollowed() const;
    float GetDistance() const { return distance; }
    float GetHeight() const { return m_height; }
    // The horizontal direction the camera looks along.
    Vector GetFacing() const;
    // The point the camera looks at.
    Vector GetTargetPoint() const;

    // Set while the game tells the camera where to look: it then stays
    // behind the followed model's facing and the inputs do not turn it;
    // steering that takes over lets go of it.
    void SetLookOverride(std::int32_t on) { m_lookOverride = on != 0 ? 1 : 0; }
    std::int32_t GetLookOverride() const { return m_lookOverride; }

    // Inputs the client writes each frame: the pointer's turn and tilt in
    // degrees, the stick's turn from -1 to 1 (a rate). Each is used once.
    float pointerYawInput = 0.0f;
    float pitchInput = 0.0f;
    float stickYawInput = 0.0f;

    // Writes saved 1, kind 0, the camera's model, the followed model, the
    // distance and the height into the record.
    void SaveState(CQVSavedCamera& record) const;

private:
    SafePointer<CVorObject> m_followed;
    SafePointer<CVorObject> m_lookAt;
    Vector m_point;
    Vector m_lastFollowedPosition;
    float m_height;
    std::int32_t m_lookOverride = 0;
};
