// One entry of a gob's animation stack: an animation of the gob's model (or
// of its animation model) with its own clock, speed, blend weight and play
// flags. The gob owns its records; Gob::PlayAnimation makes them and
// Gob::Update advances, blends and applies them.
#pragma once

#include <cstdint>
#include <vector>

struct ModelAnimation;
class Model;

// The play flags callers pass to Gob::PlayAnimation, combined by OR.
enum AnimationPlayFlags : std::uint32_t {
    // Play to the end (the start backwards), fade out and report "done".
    AnimOnce = 0x1,
    // Start at weight 1 with no blend-in.
    AnimFullWeight = 0x2,
    // Report "loop" each time the time wraps.
    AnimLoopEvents = 0x4,
    // An overlay: above the base records, never removing them.
    AnimLayered = 0x8,
    // Take the time of the record just below; no start event.
    AnimSyncTime = 0x10,
    // Wait until the record below ends.
    AnimQueued = 0x20,
    // Never reuse a record of the same name.
    AnimNoReuse = 0x40,
    // Stop the named (or current) record at once.
    AnimStop = 0x80,
    // Report every controller key passed as "ReportKey".
    AnimReportKeys = 0x100,
    // Made by Gob::PlayKeyedAnimation.
    AnimKeyed = 0x200,
    // End now: fade out as at the end, starting the queued record above.
    AnimEndNow = 0x400,
};

struct AnimationPlayRecord {
    const ModelAnimation* animation = nullptr;
    float speed = 1.0f;
    std::uint32_t flags = 0;
    float previousTime = 0.0f;
    float time = 0.0f;
    float weight = 1.0f;
    float transitionTime = 0.0f;
    float positionScale = 1.0f;
    std::int32_t done = 0;
    // Keyed records: the seconds of the key table, and per key its time as
    // a fraction of that and the animation time it stands for.
    float duration = 0.0f;
    std::vector<float> keyTimes;
    std::vector<float> animationTimes;

    bool Has(std::uint32_t flag) const { return (flags & flag) != 0; }
    const char* GetName() const;
};

// The animation of that name (case ignored) in the model or up its
// supermodel chain (no further than kMaxSuperModelChain models); when none
// has it, the last model's "default"; null for no name or no model.
const ModelAnimation* FindModelAnimation(const Model* model, const char* name);
