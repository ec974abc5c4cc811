// The gob's animation stack and its per-frame update: records are started,
// queued, layered, reused and stopped by name; each scene frame advances
// their clocks, ramps their weights, poses the part tree from the bottom of
// the stack to the top and reports the start, loop, done and key events to
// the gob's listeners. Listeners may change the stack or destroy the gob, so
// every loop that reports re-finds its record and checks the gob afterwards.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/WinRuntime.h"
#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Behavior.h"
#include "render/scene/Gob.h"
#include "render/scene/LookAtAnimation.h"
#include "render/scene/Part.h"
#include "render/scene/PartAnimation.h"
#include "render/scene/Scene.h"
#include "render/scene/WindField.h"

namespace {

// A new record playing forwards starts this far before 0, so that events
// at time 0 fire on its first update; one playing backwards this far past
// its end.
constexpr float kStartNudge = 1e-7f;
// Animation events are looked for up to these times when the clock wraps.
constexpr float kEventTimeLimit = 1e9f;
// A keyed record that ran past its key table fades out over this.
constexpr float kKeyedEndTransition = 0.5f;

// Null, an empty string and "NULL" in any letter case all mean that the stack is to be cleared.
// PlayAnimation asks this before anything else, so the name compares after it get a real string.
bool IsClearName(const char* name)
{
    return name == nullptr || name[0] == '\0' || _stricmp(name, "NULL") == 0;
}

bool NameIs(const ModelAnimation& animation, const char* name)
{
    return _stricmp(animation.name, name) == 0;
}

const ModelAnimation* FindInModel(const Model& model, const char* name)
{
    for (const ModelAnimation* animation : model.animations)
        if (animation != nullptr && NameIs(*animation, name))
            return animation;
    return nullptr;
}

// The factor position keys take: the animation scales of the models from
// the one searched up to (not including) the one that holds the animation.
float PositionScaleOf(const Model* searched, const ModelAnimation* animation)
{
    // For a chain A (scale 0.5), B (0.8), C where C owns the animation, the result is 0.5 * 0.8 =
    // 0.4. An animation owned by the searched model itself gives 1. With a null animation or an
    // owner that is not met, the scales of the whole walked chain are multiplied.
    float scale = 1.0f;
    int depth = 0;
    for (const Model* model = searched; model != nullptr && depth < kMaxSuperModelChain;
         model = model->superModel, ++depth) {
        if (animation != nullptr && animation->owner == model)
            break;
        scale *= model->animationScale;
    }
    return scale;
}

} // namespace

const char* AnimationPlayRecord::GetName() const
{
    // An empty string stands in for a missing animation, so callers may hand the result straight
    // to _stricmp and snprintf.
    return animation != nullptr ? animation->name : "";
}

// The nearest model in the chain wins, so a model overrides animations of its super models. A
// non-null result does not prove that the name exists: when no model has it, the "default"
// animation of the last model reached is returned.
const ModelAnimation* FindModelAnimation(const Model* model, const char* name)
{
    if (model == nullptr || name == nullptr)
        return nullptr;
    const Model* last = model;
    int depth = 0;
    for (const Model* link = model; link != nullptr && depth < kMaxSuperModelChain; link = link->superModel, ++depth) {
        last = link;
        if (const ModelAnimation* found = FindInModel(*link, name))
            return found;
    }
    return FindInModel(*last, "default");
}

// ---- The stack ----

std::unique_ptr<AnimationPlayRecord> Gob::TakeRecord(std::size_t index)
{
    // Ownership leaves the slot before the slot is erased, so the record outlives its place and
    // its name can still be reported. The index must be valid, and the records behind it move down
    // by one.
    std::unique_ptr<AnimationPlayRecord> record = std::move(m_animationStack[index]);
    m_animationStack.erase(m_animationStack.begin() + static_cast<std::ptrdiff_t>(index));
    return record;
}

// The record is freed when this returns, as it is held by value. A look-at that drives it is cut
// loose and destroyed first, or it would keep a pointer to freed memory. Records that leave the
// stack for good while the gob lives go through here for that reason.
void Gob::DeleteRecord(std::unique_ptr<AnimationPlayRecord> record)
{
    if (m_lookAt != nullptr && m_lookAt->GetRecord() == record.get()) {
        m_lookAt->SetRecord(nullptr);
        m_lookAt.reset();
    }
}

void Gob::ClearAnimationStack()
{
    // Records go from the back, so no others have to shift. No "done" event is reported on this
    // path.
    while (!m_animationStack.empty())
        DeleteRecord(TakeRecord(m_animationStack.size() - 1));
}

// Returns 1 when the request was carried out and 0 when there was nothing to stop or no animation
// to play. A record already on the stack is normally taken out, given the new speed and flags and
// put back where those flags place it, so it goes on from its present time and weight.
int Gob::PlayAnimation(const char* name, int playFlags, float speed, float start)
{
    const auto flags = static_cast<std::uint32_t>(playFlags);
    if (IsClearName(name)) {
        ClearAnimationStack();
        return 1;
    }
    std::unique_ptr<AnimationPlayRecord> taken;
    if ((flags & AnimNoReuse) == 0) {
        // The search runs from the bottom of the stack up, so of two records with one name the
        // lower is found.
        for (std::size_t i = m_animationStack.size(); i-- > 0;) {
            if (_stricmp(m_animationStack[i]->GetName(), name) != 0)
                continue;
            if ((flags & AnimEndNow) != 0) {
                // The record is only marked; AdvanceRecord fades it over the next frames and
                // removes it. AnimOnce is added because the fade-out lives in the branch for such
                // records, and a looping one would never reach it.
                m_animationStack[i]->flags |= AnimOnce | AnimEndNow;
                return 1;
            }
            taken = TakeRecord(i);
            break;
        }
    }
    if (taken == nullptr && _stricmp(name, "current") == 0) {
        for (std::size_t i = 0; i < m_animationStack.size(); ++i) {
            if (!m_animationStack[i]->Has(AnimLayered | AnimQueued)) {
                taken = TakeRecord(i);
                break;
            }
        }
    }
    SafePointer<CVorObject> self(this);
    if ((flags & AnimStop) != 0) {
        if (taken == nullptr)
            return 0;
        // The buffer takes "done", up to 59 characters of the name and the terminator; snprintf
        // cuts a longer name. The record is off the stack by now but still owned here, so its name
        // is valid during the report.
        char event[64];
        std::snprintf(event, sizeof event, "done%s", taken->GetName());
        ReportEvent(event);
        // Once the gob is gone, DeleteRecord must not run, as it reads m_lookAt. The local owner
        // then frees the record by itself.
        if (self.Get() != nullptr)
            DeleteRecord(std::move(taken));
        return 1;
    }

    const Model* searched = m_animationModel;
    const ModelAnimation* animation = FindModelAnimation(m_animationModel, name);
    // The gob's own model is asked only when the animation model gives nothing at all, not even
    // its "default". The model asked last is remembered because the position scale is counted from
    // it.
    if (animation == nullptr) {
        searched = m_model;
        animation = FindModelAnimation(m_model, name);
    }
    // Negative, infinite and NaN starts become 0, which the code below reads as no start given.
    float offset = std::isfinite(start) ? std::max(start, 0.0f) : 0.0f;
    if (animation != nullptr && animation->length > 0.0f && offset > animation->length) {
        // With a length of 2, a start of 5 wraps to 1. A start of 6 leaves a remainder of 0 and is
        // set to 2, because 0 would be taken for no start at all.
        offset = std::fmod(offset, animation->length);
        if (offset == 0.0f)
            offset = animation->length;
    }
    // Only a new record takes its time from the start value. A reused one keeps its clock, weight
    // and transition time, so replaying an animation does not make it jump.
    if (taken == nullptr) {
        if (animation == nullptr)
            return 0;
        taken = std::make_unique<AnimationPlayRecord>();
        taken->animation = animation;
        if (speed == 0.0f)
            taken->time = 0.0f;
        else if (speed < 0.0f)
            taken->time = animation->length + kStartNudge;
        // A given start wins over the nudged ends for both directions: speed -1 with start 0.5
        // begins at 0.5, while speed -1 with start 0 keeps the time just past the end. A speed of
        // 0 without a start stays at exactly 0.
        if (speed > 0.0f || offset != 0.0f)
            taken->time = offset != 0.0f ? offset : -kStartNudge;
        if ((flags & AnimFullWeight) == 0) {
            taken->weight = 0.0f;
            taken->transitionTime = animation->transitionTime;
        }
    }
    taken->positionScale = PositionScaleOf(searched, taken->animation);
    // Clearing this revives a reused record that had finished fading. Its flags are replaced as a
    // whole two lines on, which also drops an AnimEndNow set earlier.
    taken->done = 0;
    taken->speed = speed;
    taken->flags = flags;

    // Index 0 is the top of the stack and the back is its base. A queued record goes in just below
    // the layered ones at the top, thus above those queued earlier: with layer L and base B,
    // queueing Q1 and then Q2 gives L, Q2, Q1, B. Q1 is then next to B and follows it first.
    std::size_t at = 0;
    if ((flags & AnimLayered) != 0) {
        while (at < m_animationStack.size() && m_animationStack[at]->Has(AnimKeyed))
            ++at;
    } else {
        const std::uint32_t above = (flags & AnimQueued) != 0 ? AnimLayered : AnimLayered | AnimQueued;
        while (at < m_animationStack.size() && m_animationStack[at]->Has(above))
            ++at;
    }
    // The record lives on the heap, so this pointer stays good while the stack grows or shrinks
    // and serves as its identity when its index has changed.
    AnimationPlayRecord* record = taken.get();
    m_animationStack.insert(m_animationStack.begin() + static_cast<std::ptrdiff_t>(at), std::move(taken));

    // The record takes the clock of its neighbour below, so both run in step while it blends in.
    // The old records stay and no "start" is reported; AdvanceRecord drops them once a record that
    // is not layered reaches full weight.
    if ((flags & AnimSyncTime) != 0) {
        if (at + 1 < m_animationStack.size())
            record->time = m_animationStack[at + 1]->time;
        return 1;
    }
    if ((flags & (AnimLayered | AnimQueued)) != 0)
        return 1;
    // A new base record replaces every record below it at once.
    while (at + 1 < m_animationStack.size()) {
        std::unique_ptr<AnimationPlayRecord> old = TakeRecord(at + 1);
        char event[64];
        std::snprintf(event, sizeof event, "done%s", old->GetName());
        ReportEvent(event);
        if (self.Get() == nullptr)
            return 1;
        DeleteRecord(std::move(old));
        // A listener may have put records above this one or removed it, so its index is looked up
        // again before the next record below is taken. If it is gone, there is nothing left to
        // announce and "start" is not sent.
        const auto found = std::find_if(m_animationStack.begin(), m_animationStack.end(),
                                        [record](const auto& entry) { return entry.get() == record; });
        if (found == m_animationStack.end())
            return 1;
        at = static_cast<std::size_t>(found - m_animationStack.begin());
    }
    char event[64];
    std::snprintf(event, sizeof event, "start%s", record->GetName());
    ReportEvent(event);
    return 1;
}

// The search runs from the top down, and a non-null result means the record is on the stack, which
// keeps owning it. For an animation that is not playing, time is -1 but length is still filled in
// from the models, so a caller can learn it without starting anything.
AnimationPlayRecord* Gob::FindAnimation(const char* name, float* time, float* length) const
{
    if (name == nullptr)
        return nullptr;
    for (const auto& record : m_animationStack) {
        if (_stricmp(record->GetName(), name) != 0)
            continue;
        if (time != nullptr)
            *time = record->time;
        if (length != nullptr)
            *length = record->animation != nullptr ? record->animation->length : 0.0f;
        return record.get();
    }
    const ModelAnimation* animation = FindModelAnimation(m_animationModel, name);
    if (animation == nullptr)
        animation = FindModelAnimation(m_model, name);
    if (time != nullptr)
        *time = -1.0f;
    if (length != nullptr)
        *length = animation != nullptr ? animation->length : -1.0f;
    return nullptr;
}

// Key times are fractions of the duration, and animation fractions are fractions of the
// animation's length. The key times must rise, because ApplyRecord stops at the first one that is
// not below the clock. Each call adds a record at the very top, even if one of that name is there
// already.
int Gob::PlayKeyedAnimation(const char* name, const float* keyTimes, const float* animationFractions, int count,
                            float duration)
{
    // No keys would leave no key to stand on, and a duration of 0 nothing
    // to divide the clock by.
    if (count <= 0 || keyTimes == nullptr || animationFractions == nullptr || !std::isfinite(duration) ||
        duration <= 0.0f)
        return 0;
    const ModelAnimation* animation = FindModelAnimation(m_model, name);
    if (animation == nullptr)
        return 0;
    auto record = std::make_unique<AnimationPlayRecord>();
    record->animation = animation;
    record->flags = AnimOnce | AnimLayered | AnimKeyed;
    record->weight = 0.0f;
    record->transitionTime = animation->transitionTime;
    record->duration = duration;
    // The keys are copied, so the caller's arrays may go away after the call.
    record->keyTimes.assign(keyTimes, keyTimes + count);
    record->animationTimes.resize(static_cast<std::size_t>(count));
    // Fractions become times on the animation's own clock here: 0.25 of an animation of length 2
    // is stored as 0.5.
    for (int i = 0; i < count; ++i)
        record->animationTimes[static_cast<std::size_t>(i)] = animationFractions[i] * animation->length;
    m_animationStack.insert(m_animationStack.begin(), std::move(record));
    return 1;
}

void Gob::EndKeyedAnimation(const char* name)
{
    const bool keyed = std::any_of(m_animationStack.begin(), m_animationStack.end(),
                                   [](const auto& record) { return record->Has(AnimKeyed); });
    // This is done only with a keyed record on the stack, because PlayAnimation starts an
    // animation when it finds no record of that name.
    if (keyed)
        PlayAnimation(name, AnimEndNow, 1.0f, 0.0f);
}

void Gob::SetBaseAnimationFlags(std::uint32_t flags)
{
    if (!m_animationStack.empty())
        m_animationStack.back()->flags |= flags;
}

void Gob::ClearBaseAnimationFlags(std::uint32_t flags)
{
    // Callers clear flags they set; masking them off (rather than
    // subtracting) leaves the others whole when one was never set.
    if (flags != 0 && !m_animationStack.empty() && m_animationStack.back()->flags != 0)
        m_animationStack.back()->flags &= ~flags;
}

// ---- The update ----

bool Gob::PassesVisibilityTest(bool& pose) const
{
    // True lets the update go on; pose is only ever switched off here, never on. The tests that
    // ask for full posing come before the character case, so a character that is shown keeps its
    // pose updated.
    const std::uint16_t classes = m_model != nullptr ? m_model->classification : 0;
    if (m_model == nullptr || IsShown() == 0 || m_firstUpdatePending != 0 || m_hasDynamicLights != 0 ||
        (classes & (Model::kClassEmitterBounds | Model::kClassForceUpdate)) != 0)
        return true;
    if (m_updateWhenHidden != 0 || (classes & Model::kClassFadeAlpha) != 0 || m_viewVolumeFlag != 0 ||
        (classes & Model::kClassAnimateHidden) != 0)
        return true;
    // A character out of view keeps its clocks running unposed.
    if ((classes & Model::kClassCharacter) != 0) {
        // Without pose ApplyRecord leaves the parts alone, while AdvanceRecord still moves the
        // clocks and fires the events.
        pose = false;
        return true;
    }
    return false;
}

void Gob::Update(float seconds)
{
    GobDeletionGuard deletionGuard;
    // The summary is refreshed before any early return, so even an update of 0 seconds, such as
    // the one CreateModelGob makes, brings it up to date.
    RefreshPartSummary();
    if (!BeginFrameUpdate())
        return;
    if (m_scene != nullptr && m_windDisturbance != 0) {
        // A gob that stirs the air leaves a gust each frame, as strong as it
        // moved unless it has a strength of its own.
        constexpr float kDefaultWindRadius = 1.2f;
        const float radius = m_windRadius != 0.0f ? m_windRadius : kDefaultWindRadius;
        // A gob that moved 0.3 since its previous position gives a strength of 0.3, and one that
        // moved 4 is capped at 1.
        const float strength =
            m_windStrength != 0.0f ? m_windStrength : std::min(Distance(m_position, m_previousPosition), 1.0f);
        m_scene->GetWindField().AddGust(m_position.x, m_position.y, m_position.z, radius, m_windValueA, strength);
    }
    SafePointer<CVorObject> self(this);
    if (m_behavior != nullptr) {
        m_behavior->Update(seconds);
        if (self.Get() == nullptr)
            return;
    }
    const std::uint16_t classes = m_model != nullptr ? m_model->classification : 0;
    const bool keepsUpdating = (classes & Model::kClassAnimateHidden) != 0;
    if (seconds <= 0.0f && !keepsUpdating)
        return;
    m_viewDistance = 0.0f;
    if (m_scene != nullptr) {
        const Vector focus = m_scene->GetFocusPosition();
        // The distance is the larger of the x and y offsets, with height left out: offsets of 3
        // and -7 give 7.
        m_viewDistance = std::max(std::fabs(m_position.x - focus.x), std::fabs(m_position.y - focus.y));
    }
    // With the scene's motion off, only gobs set to keep animating are still posed. Models of the
    // animate-hidden class go on too, but with pose false, so their clocks run while their parts
    // stand still.
    bool pose = m_scene == nullptr || m_scene->IsMotionEnabled() != 0;
    if (!pose) {
        pose = m_keepAnimating != 0;
        if (!pose && !keepsUpdating)
            return;
    }
    if (m_root != nullptr && m_vertexAnimated != 0)
        AnimateMeshUV(m_root);
    if (m_lookAt != nullptr) {
        if (m_lookAt->IsActive())
            m_lookAt->Update();
        else
            DestroyLookAt();
    }
    if (!PassesVisibilityTest(pose))
        return;
    // Cleared only after the visibility test, so a gob whose first updates returned earlier still
    // gets past that test once, even when hidden.
    m_firstUpdatePending = 0;
    m_animating = m_animationStack.empty() ? 0 : 1;

    // A queued record at the bottom has nothing left to wait for. Its flag must go here, or
    // AdvanceRecord would skip it in every frame.
    if (!m_animationStack.empty() && m_animationStack.back()->Has(AnimQueued)) {
        AnimationPlayRecord& bottom = *m_animationStack.back();
        bottom.flags &= ~AnimQueued;
        char event[64];
        std::snprintf(event, sizeof event, "start%s", bottom.GetName());
        ReportEvent(event);
        if (self.Get() == nullptr)
            return;
    }
    // The bottom is posed first, so that the records above it are applied over its result.
    for (std::size_t i = m_animationStack.size(); i-- > 0;) {
        bool removed = false;
        if (!AdvanceRecord(i, seconds, pose, removed))
            return;
        // Listeners may have grown or shrunk the stack.
        i = std::min(i, m_animationStack.size());
    }
    if (m_root != nullptr && ((m_scene != nullptr && m_animating != 0) || keepsUpdating)) {
        m_root->Tick(seconds);
        ComputeBoundingSphere();
    }
}

// False means the gob is gone and the caller must not touch it. True covers everything else,
// including a record that was removed or still waits in the queue.
bool Gob::AdvanceRecord(std::size_t index, float seconds, bool pose, bool& removed)
{
    SafePointer<CVorObject> self(this);
    AnimationPlayRecord* record = m_animationStack[index].get();
    // After a report, whether the gob lives and still holds the record (at
    // which index).
    const auto stillHeld = [&]() {
        if (self.Get() == nullptr)
            return false;
        const auto found = std::find_if(m_animationStack.begin(), m_animationStack.end(),
                                        [record](const auto& entry) { return entry.get() == record; });
        if (found == m_animationStack.end()) {
            removed = true;
            return false;
        }
        // The index is captured by reference, so the code after a report goes on with the record's
        // present place.
        index = static_cast<std::size_t>(found - m_animationStack.begin());
        return true;
    };
    const auto report = [&](const char* format, const char* name) {
        char event[64];
        std::snprintf(event, sizeof event, format, name);
        ReportEvent(event);
    };

    if (record->Has(AnimQueued))
        return true;
    const ModelAnimation* animation = record->animation;
    const float length = animation != nullptr ? animation->length : 0.0f;
    // The time before the step is kept because the pose and the events both need the whole span
    // covered this frame.
    record->previousTime = record->time;
    record->time += record->speed * seconds;
    bool keyedEnd = false;
    bool ending = false;
    if (record->Has(AnimOnce)) {
        // The mark was set in an earlier frame, which still applied the last pose. Only now does
        // the record leave the stack, and it stays owned here until "done" has been reported.
        if (record->done != 0) {
            std::unique_ptr<AnimationPlayRecord> finished = TakeRecord(index);
            removed = true;
            report("done%s", finished->GetName());
            if (self.Get() == nullptr)
                return false;
            DeleteRecord(std::move(finished));
            return true;
        }
        bool ended = false;
        if (record->time < 0.0f) {
            record->time = 0.0f;
            ended = true;
        } else if (record->Has(AnimKeyed) && record->time > record->duration) {
            record->transitionTime = kKeyedEndTransition;
            record->time = record->duration;
            ended = keyedEnd = true;
        } else if (!record->Has(AnimKeyed) && record->time > length) {
            record->time = length;
            ended = true;
        }
        if (ended || record->Has(AnimEndNow)) {
            ending = true;
            // The queued record directly above starts when this one begins to end, not when it is
            // gone, so one fades in while the other fades out. Update reaches it later in the same
            // pass.
            if (index > 0 && m_animationStack[index - 1]->Has(AnimQueued)) {
                AnimationPlayRecord& next = *m_animationStack[index - 1];
                next.flags &= ~AnimQueued;
                report("start%s", next.GetName());
                if (!stillHeld())
                    return self.Get() != nullptr;
            }
            // The fade-out takes half the transition time: with 0.5 and frames of 0.05 the weight
            // drops by 0.2, from 1 to 0 in five frames. A transition time of 0 takes off 2, which
            // ends it at once.
            record->weight -= record->transitionTime > 0.0f ? 2.0f * seconds / record->transitionTime : 2.0f;
            if (record->weight <= 0.0f) {
                record->done = 1;
                // The final pose is applied at full weight once more.
                record->weight = record->transitionTime == 0.0f ? 1.0f : 0.0f;
            }
        }
    } else {
        // Running backwards, a time of -0.1 with length 2 becomes 1.9. The speed tests here and
        // below keep a new record from wrapping at once, since it may start just before 0 or just
        // past its end. One frame reports at most one loop.
        if (record->speed <= 0.0f && record->time < 0.0f) {
            if (record->Has(AnimLoopEvents)) {
                report("loop%s", record->GetName());
                if (!stillHeld())
                    return self.Get() != nullptr;
            }
            record->time = std::max(record->time + length, 0.0f);
        }
        if (record->time > length && record->speed >= 0.0f) {
            if (record->Has(AnimLoopEvents)) {
                report("loop%s", record->GetName());
                if (!stillHeld())
                    return self.Get() != nullptr;
            }
            record->time -= length;
            // A step longer than the animation is not wrapped repeatedly: 5 with length 2 becomes
            // 3 and is then held at 2.
            if (record->time > length)
                record->time = length;
        }
    }
    // An ending record only fades: blending it in again would stretch its
    // fade-out over the whole transition time instead of half of it.
    if (record->done == 0 && !ending && record->weight < 1.0f) {
        record->weight += record->transitionTime > 0.0f ? seconds / record->transitionTime : 1.0f;
        if (record->weight >= 1.0f) {
            record->weight = 1.0f;
            // At full weight a record that is not layered hides all below it, so those are deleted
            // without a "done" event. They lie behind this index, which therefore stays right.
            if (!record->Has(AnimLayered))
                while (index + 1 < m_animationStack.size())
                    DeleteRecord(TakeRecord(index + 1));
        }
    }

    SetAnimationPositionScale(record->positionScale);
    const bool reverse = record->speed < 0.0f;
    if (record->Has(AnimReportKeys))
        SetKeyReportContext(reverse, length);
    // Both times are copied because the record is not read again after ApplyRecord; a listener
    // called during the posing may have removed it.
    const float from = record->previousTime;
    const float to = record->time;
    ApplyRecord(*record, pose, keyedEnd);
    if (self.Get() == nullptr)
        return false;
    if (animation != nullptr)
        FireAnimationEvents(*animation, reverse, from, to);
    // Only records with AnimReportKeys set the context, so it is cleared before the next record is
    // advanced.
    ClearKeyReportContext();
    return self.Get() != nullptr;
}

void Gob::ApplyRecord(AnimationPlayRecord& record, bool pose, bool keyedEnd)
{
    const ModelAnimation* animation = record.animation;
    if (!pose || animation == nullptr || animation->rootNode == nullptr || m_root == nullptr)
        return;
    if (record.Has(AnimKeyed)) {
        const std::vector<float>& keys = record.keyTimes;
        const std::vector<float>& times = record.animationTimes;
        if (keys.empty())
            return;
        const float u = record.time / record.duration;
        // Keys 0, 0.5, 1 with a duration of 4 and a time of 3 give u = 0.75. The first key not
        // below it is the third, so the pose lies (0.75 - 0.5) / 0.5 = half way between the second
        // and third animation times.
        std::size_t j = 0;
        while (j < keys.size() && keys[j] < u)
            ++j;
        j = std::min(j, keys.size() - 1);
        const std::size_t before = j > 0 ? j - 1 : 0;
        const float gap = keys[j] - keys[before];
        // Before or on the first key its pose is held, and two equal keys give 1 instead of a
        // division by zero.
        const float fraction = j == 0 ? 0.0f : (gap > 0.0f ? (u - keys[before]) / gap : 1.0f);
        // While the keys run, the last argument is the fraction between two key poses. At the end
        // it is the record's fading weight, and the first time is then passed encoded, as for a
        // plain record.
        if (keyedEnd)
            ApplyAnimationTree(m_root, animation->rootNode, false, kEncodedTimeBase - times[before], times[j],
                               record.weight);
        else
            ApplyAnimationTree(m_root, animation->rootNode, false, times[before], times[j], fraction);
    } else {
        ApplyAnimationTree(m_root, animation->rootNode, false, kEncodedTimeBase - record.previousTime, record.time,
                           record.weight);
    }
    m_partsPosed = 1;
}

void Gob::FireAnimationEvents(const ModelAnimation& animation, bool reverse, float from, float to)
{
    // The range leaves out the old time and takes in the new one, so an event at 1.0 fires in the
    // frame from 0.9 to 1.0 and not again from 1.0 to 1.1. A clock that stands still fires
    // nothing.
    SafePointer<CVorObject> self(this);
    const ModelList<AnimationEvent>& events = animation.events;
    // Reports the events whose time lies in the range, in play order; false
    // once the gob is gone.
    const auto fire = [&](float low, float high, bool lowOpen, bool highOpen) {
        const auto inRange = [&](float t) {
            return (lowOpen ? t > low : t >= low) && (highOpen ? t < high : t <= high);
        };
        for (std::uint32_t n = 0; n < events.count; ++n) {
            const AnimationEvent& event = events[reverse ? events.count - 1 - n : n];
            if (!inRange(event.time))
                continue;
            ReportEvent(event.name);
            if (self.Get() == nullptr)
                return false;
        }
        return true;
    };
    if (!reverse) {
        // Running forwards, a clock that went down has wrapped: from 1.9 to 0.1 the events after
        // 1.9 come first, then those up to 0.1. The backward case below mirrors this.
        if (from > to) {
            if (fire(from, kEventTimeLimit, true, false))
                fire(-kEventTimeLimit, to, true, false);
        } else {
            fire(from, to, true, false);
        }
    } else if (from < to) {
        if (fire(-kEventTimeLimit, from, false, true))
            fire(to, kEventTimeLimit, false, true);
    } else {
        fire(to, from, false, true);
    }
}
