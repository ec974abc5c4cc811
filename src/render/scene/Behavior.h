// Behaviours: objects a gob owns that decide, once per frame, where the gob
// goes relative to other gobs. The attach behaviours keep a gob on a part of
// a parent gob and pass the parent's colour, light, drawing and view-volume
// changes on to it; the camera-follow behaviour makes a camera orbit a
// followed gob with spring smoothing. Every reference to another gob is a
// safe pointer, so a gob that goes is simply dropped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "exobase/Vector.h"
#include "render/scene/SafePointer.h"

class Gob;
class Part;
class CVorObject;
class CVorBehaviorAttach;
class CVorBehaviorCameraFollow;
struct KeyEventReport;

class CVorBehavior {
public:
    static constexpr int kTypeId = 0;

    explicit CVorBehavior(Gob* owner) : m_owner(owner) {}
    virtual ~CVorBehavior() = default;
    CVorBehavior(const CVorBehavior&) = delete;
    CVorBehavior& operator=(const CVorBehavior&) = delete;

    Gob* GetOwner() const { return m_owner; }

    // The gobs this behaviour depends on: each is updated before the owner.
    void AddGob(Gob* gob);
    void RemoveGob(Gob* gob);
    std::size_t GetControlledGobCount() const { return m_controlled.size(); }

    // Called when a gob this behaviour watches changed scenes.
    virtual void OnScenesChanged() {}
    // Updates the controlled gobs (dropping those gone); 0 when the owner
    // went meanwhile, else 1 while the owner keeps this behaviour.
    virtual int Update(float seconds);
    // A setting line: a key word and its value.
    virtual void ParseSetting(const char* /*line*/) {}
    virtual int GetTypeId() const { return kTypeId; }
    virtual CVorBehaviorAttach* AsAttach() { return nullptr; }
    virtual CVorBehaviorCameraFollow* AsCameraFollow() { return nullptr; }

private:
    std::vector<std::unique_ptr<SafePointer<CVorObject>>> m_controlled;
    Gob* m_owner = nullptr;
};

// Keeps the owner (the child) at a part of a parent gob.
class CVorBehaviorAttach : public CVorBehavior {
public:
    static constexpr int kTypeId = 1001;

    // Moves the child into the parent's scene, onto the part, and into the
    // parent's attached gobs at its scale, and listens to the parent.
    CVorBehaviorAttach(Gob* child, Gob* parent, Part* part);
    ~CVorBehaviorAttach() override;

    int GetTypeId() const override { return kTypeId; }
    CVorBehaviorAttach* AsAttach() override { return this; }
    void OnScenesChanged() override;
    int Update(float seconds) override;
    void ParseSetting(const char* line) override;
    // The child takes the part's world transform and tells its own children.
    virtual void UpdateDependentPosition();

    Gob* GetParent() const;
    Part* GetPart() const { return m_part; }
    std::int32_t GetDieWithoutParent() const { return m_dieWithoutParent; }

protected:
    // The setting lines every attach behaviour takes; true when understood.
    bool ParseAttachSetting(const char* line);
    // A behaviour's own vector setting, else the attach settings.
    void ParseVectorSetting(const char* line, const char* key, Vector& value);
    // The attach update; true when the child still has this behaviour
    // afterwards. The caller holds a GobDeletionGuard.
    bool RunAttachUpdate(float seconds);

private:
    static void OnParentEvent(Gob* parent, const char* event, void* data);
    static void OnParentMoved(Gob* parent, const char* event, void* data);
    static void OnParentColorShift(Gob* parent, const char* event, void* data);
    static void OnParentIllumination(Gob* parent, const char* event, void* data);
    static void OnParentRender(Gob* parent, const char* event, void* data);
    static void OnParentViewVolume(Gob* parent, const char* event, void* data);

    SafePointer<CVorObject> m_parent;
    Part* m_part = nullptr;
    std::int32_t m_dieWithoutParent = 0;
    std::vector<KeyEventReport*> m_reports;
};

// Attached, then moved by a translation (in the child's axes, or the
// world's with the world-space switch).
class CVorBehaviorAttachTranslate : public CVorBehaviorAttach {
public:
    static constexpr int kTypeId = 1002;
    using CVorBehaviorAttach::CVorBehaviorAttach;
    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;
    void ParseSetting(const char* line) override;

    Vector translation;
    std::int32_t worldSpace = 0;
};

// Attached, then turned by Euler angles in degrees (z, x, y).
class CVorBehaviorAttachRotate : public CVorBehaviorAttach {
public:
    static constexpr int kTypeId = 1003;
    using CVorBehaviorAttach::CVorBehaviorAttach;
    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;
    void ParseSetting(const char* line) override;

    Vector rotation;
};

// Follows the part's position only; the child keeps its orientation.
class CVorBehaviorAttachNoOrientation : public CVorBehaviorAttach {
public:
    static constexpr int kTypeId = 1008;
    using CVorBehaviorAttach::CVorBehaviorAttach;
    int GetTypeId() const override { return kTypeId; }
    int Update(float seconds) override;
};

// The camera orbits the followed gob at a distance, yaw and pitch.
class CVorBehaviorCameraFollow : public CVorBehavior {
public:
    static constexpr int kTypeId = 1005;

    CVorBehaviorCameraFollow(Gob* camera, Gob* followed);

    int GetTypeId() const override { return kTypeId; }
    CVorBehaviorCameraFollow* AsCameraFollow() override { return this; }
    int Update(float seconds) override;
    void ParseSetting(const char* line) override;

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
