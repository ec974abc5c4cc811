// The follow camera on a stick: a behaviour of the module camera's gob that
// keeps the camera at a distance behind what it follows, along its facing,
// raised and looking down at the followed point's height. It follows a
// creature's model, or, with none, a fixed point and facing (the module's
// entry point before the player's creature is in the area).
#pragma once

#include "exobase/Vector.h"
#include "render/scene/Behavior.h"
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

class CQVCameraOnAStick : public CVorBehavior {
public:
    static constexpr int kTypeId = 4202;
    // How far above the horizontal the stick rises behind the target.
    static constexpr float kPitchDegrees = 25.0f;

    // The camera and the followed model (null: a fixed point).
    CQVCameraOnAStick(Gob* camera, Gob* followed, float distance, float height);

    int GetTypeId() const override { return kTypeId; }
    // Places the camera behind the target and turns it to look at it.
    int Update(float seconds) override;

    // Follows another model (null: the fixed point) with its distance and
    // height.
    void Bind(Gob* followed, float distance, float height);
    // The point and facing followed while no model is.
    void SetFixedTarget(const Vector& point, const Vector& facing);
    // Turns the camera to look at a point from where it stands, the point
    // becoming the fixed target seen along that line.
    void AimAt(const Vector& target);
    // The facing the stick stands behind while it follows no model; a
    // facing without a horizontal part keeps the old one.
    void SetFacing(const Vector& facing);

    // The model the camera's look-at behaviour points at while the player's
    // target is in focus (null: none); the camera keeps following.
    void SetLookAtObject(Gob* model) { m_lookAt.Set(model); }
    Gob* GetLookAtObject() const { return static_cast<Gob*>(m_lookAt.Get()); }

    Gob* GetFollowed() const;
    float GetDistance() const { return m_distance; }
    float GetHeight() const { return m_height; }
    const Vector& GetFacing() const { return m_facing; }
    // The point the camera looks at.
    Vector GetTargetPoint() const;

    // Set while something else tells the camera where to look (a look
    // the player holds); steering that takes over lets go of it.
    void SetLookOverride(std::int32_t on) { m_lookOverride = on != 0 ? 1 : 0; }
    std::int32_t GetLookOverride() const { return m_lookOverride; }

    // Writes saved 1, kind 0, the camera's model, the followed model, the
    // distance and the height into the record.
    void SaveState(CQVSavedCamera& record) const;

private:
    SafePointer<CVorObject> m_followed;
    SafePointer<CVorObject> m_lookAt;
    Vector m_point;
    Vector m_facing{0.0f, 1.0f, 0.0f};
    float m_distance;
    float m_height;
    std::int32_t m_lookOverride = 0;
};
