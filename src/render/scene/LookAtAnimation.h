// Animations built in code rather than read from a model, played through
// the gob's animation stack like the others. The one kind turns a node of a
// gob (a head, a turret) toward a node of another gob within yaw and pitch
// limits while the target stays near, and lets the node fall back to its
// base animation when released. A gob owns at most one (Gob::StartLookAt).
#pragma once

#include <string>

#include "render/scene/SafePointer.h"

struct AnimationPlayRecord;
struct ModelAnimation;
class CVorObject;
class Gob;
class Part;

class CustomAnimation {
public:
    CustomAnimation() = default;
    virtual ~CustomAnimation();
    CustomAnimation(const CustomAnimation&) = delete;
    CustomAnimation& operator=(const CustomAnimation&) = delete;

    // Whether its play record is still running.
    virtual bool IsActive() const = 0;
    // Asks it to let go: it fades out and then ends.
    virtual void Stop() = 0;
    // Once a gob update, before the animation stack advances.
    virtual void Update() = 0;

    // The play record it rides on in its gob's stack (null while it has
    // none); the gob tells it when the record goes.
    AnimationPlayRecord* GetRecord() const { return m_record; }
    void SetRecord(AnimationPlayRecord* record) { m_record = record; }
    const ModelAnimation* GetAnimation() const { return m_animation; }

protected:
    bool m_releaseRequested = false;
    // The animation it built, with its node chain (freed with it).
    ModelAnimation* m_animation = nullptr;
    AnimationPlayRecord* m_record = nullptr;
};

class LookAtAnimation : public CustomAnimation {
public:
    // Limits at most this many degrees: past it the yaw and pitch of a
    // turn stop being apart.
    static constexpr float kMaxLimitDegrees = 89.0f;
    // Key 1's time: the node closes dt / kKeyTime of its turn an update.
    static constexpr float kKeyTime = 0.25f;

    // Turns the owner's part toward the target's part. Limits, length and
    // distance count by their size (a value that is not finite as 0); the
    // length is the animation's length and transition time.
    LookAtAnimation(Gob& owner, Gob& target, const char* targetPartName, const char* turningPartName,
                    float maxYawDegrees, float maxPitchDegrees, float length, float maxDistance);
    ~LookAtAnimation() override;

    bool IsActive() const override;
    void Stop() override { m_releaseRequested = true; }
    void Update() override;
    // The animation of the turning part's chain from the root part down,
    // its keys both at rest.
    virtual void BuildAnimation();

private:
    // Freezes the node where it is and lets the record fade out.
    void Finish(const Part* turning);
    void Aim(const Part& turning, const Part& aimedAt);

    SafePointer<CVorObject> m_target;
    Gob& m_owner;
    // The parts are found by name each update: either gob may drop them.
    std::string m_targetPartName;
    std::string m_turningPartName;
    float m_maxYaw = 0.0f;
    float m_maxPitch = 0.0f;
    float m_length = 0.0f;
    float m_maxDistance = 0.0f;
    // Four values each (x, y, z, w) in the "looking" node's data.
    float* m_key1 = nullptr;
    float* m_key0 = nullptr;
    bool m_finishing = false;
};
