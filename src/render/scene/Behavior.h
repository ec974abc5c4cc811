// Behaviours: objects a gob owns that decide, once per frame, where the gob
// goes relative to other gobs. The camera-follow behaviour makes a camera
// orbit a followed gob.
#pragma once

#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"

class Gob;
class CVorObject;
class CVorBehaviorCameraFollow;

class CVorBehavior {
public:
    static constexpr int kTypeId = 0;

    explicit CVorBehavior(Gob* owner) : m_owner(owner) {}
    virtual ~CVorBehavior() = default;
    CVorBehavior(const CVorBehavior&) = delete;
    CVorBehavior& operator=(const CVorBehavior&) = delete;

    Gob* GetOwner() const { return m_owner; }

    // The per-frame step; 1 while the owner keeps this behaviour.
    virtual int Update(float /*seconds*/) { return 1; }
    virtual int GetTypeId() const { return kTypeId; }
    virtual CVorBehaviorCameraFollow* AsCameraFollow() { return nullptr; }

private:
    Gob* m_owner = nullptr;
};

// The camera orbits the followed gob at a distance, yaw and pitch.
class CVorBehaviorCameraFollow : public CVorBehavior {
public:
    static constexpr int kTypeId = 1005;

    CVorBehaviorCameraFollow(Gob* camera, Gob* followed);

    int GetTypeId() const override { return kTypeId; }
    CVorBehaviorCameraFollow* AsCameraFollow() override { return this; }

    // The followed gob, null once it is gone.
    Gob* GetTarget() const;
    // The followed gob's position; the origin once it is gone.
    Vector GetTargetPosition() const;

    Vector smoothedPoint;
    Vector offset{0.0f, 0.0f, 1.0f};
    float distance = 8.0f;
    float zoomRate = 0.0f;
    float spring = 1.0f;
    float yaw = 0.0f;
    float yawRate = 0.0f;
    float pitch = 45.0f;
    float pitchRate = 0.0f;
    float clampYaw = 0.0f;
    float minYaw = 0.0f;
    float maxYaw = 360.0f;
    float clampPitch = 0.0f;
    float minPitch = 0.0f;
    float maxPitch = 360.0f;
    float clampDistance = 0.0f;
    float minDistance = 0.0f;
    float maxDistance = 10.0f;

private:
    SafePointer<CVorObject> m_target;
};
