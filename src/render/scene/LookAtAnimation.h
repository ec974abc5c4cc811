// Animations built in code rather than read from a model, played through
// the gob's animation stack like the others. The one kind turns a node of a
// gob toward a node of another gob; a gob owns at most one and deletes it
// with itself.
#pragma once

struct AnimationPlayRecord;

class CustomAnimation {
public:
    virtual ~CustomAnimation() = default;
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

protected:
    bool m_releaseRequested = false;
    AnimationPlayRecord* m_record = nullptr;
};

class LookAtAnimation : public CustomAnimation {
public:
    LookAtAnimation() = default;
    LookAtAnimation(const LookAtAnimation&) = delete;
    LookAtAnimation& operator=(const LookAtAnimation&) = delete;

    bool IsActive() const override { return !m_releaseRequested; }
    void Stop() override { m_releaseRequested = true; }
    void Update() override {}
};
