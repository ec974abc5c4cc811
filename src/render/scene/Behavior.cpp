/*
 * Moves gobs relative to other gobs once per frame. An update first runs the gobs the behaviour
 * depends on, then reads the part's transform or the followed gob's position and writes the result
 * to the owner. Between updates, an attached child also reacts to its parent through event
 * reports, whose callbacks get either the behaviour or the child as their data pointer. A nested
 * update can replace the running behaviour or drop its parent, so the updates test for both before
 * they place the owner.
 */
#include "render/scene/Behavior.h"

#include <algorithm>
#include <cmath>

#include "platform/WinRuntime.h"
#include "render/models/TextValueParsers.h"
#include "render/scene/Gob.h"
#include "render/scene/Part.h"
#include "render/scene/Scene.h"

namespace {

// Attach behaviours hear their parent from anywhere within this distance.
constexpr float kReportRange = 9999.0f;

// The cast is unchecked: it relies on the pointers having been stored from a Gob by AddGob or a
// constructor. Null stays null.
Gob* AsGob(CVorObject* object)
{
    return static_cast<Gob*>(object);
}

// The lower bound is applied last, so it wins when the bounds are reversed: value 5 with low 10
// and high 2 gives 10.
float Clamp(float value, float low, float high)
{
    return std::max(low, std::min(value, high));
}

} // namespace

// ---- The base ----

void CVorBehavior::AddGob(Gob* gob)
{
    // A slot lives on the heap, so its address stays the same when the vector grows. Nothing
    // filters duplicates: a gob added twice is updated twice per frame.
    m_controlled.push_back(std::make_unique<SafePointer<CVorObject>>(gob));
}

// Takes out the first matching slot, so a gob added twice needs two calls. An unknown gob changes
// nothing.
void CVorBehavior::RemoveGob(Gob* gob)
{
    const auto found = std::find_if(m_controlled.begin(), m_controlled.end(),
                                    [gob](const auto& slot) { return slot->Get() == gob; });
    if (found != m_controlled.end())
        m_controlled.erase(found);
}

int CVorBehavior::Update(float seconds)
{
    const SafePointer<CVorObject> owner(m_owner);
    GobDeletionGuard deletionGuard;
    // Walking backwards means an erase shifts just the slots already visited. An update may also
    // shrink the list: if five slots become two while slot 4 runs, slots 3 and 2 are skipped and
    // the walk goes on at 1.
    for (std::size_t i = m_controlled.size(); i-- > 0;) {
        if (i >= m_controlled.size())
            continue;
        Gob* gob = AsGob(m_controlled[i]->Get());
        if (gob == nullptr) {
            m_controlled.erase(m_controlled.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        gob->Update(seconds);
        // The update may have taken this behaviour from its owner.
        if (owner.Get() == nullptr || m_owner->GetBehavior() != this)
            return 0;
    }
    if (owner.Get() == nullptr)
        return 0;
    return m_owner->GetBehavior() == this ? 1 : 0;
}

// ---- Attaching ----

CVorBehaviorAttach::CVorBehaviorAttach(Gob* child, Gob* parent, Part* part) : CVorBehavior(child), m_part(part)
{
    // Makes the parent one of the controlled gobs, so the base update brings it up to date before
    // the part's transform is read.
    AddGob(parent);
    m_parent.Set(parent);
    // The child leaves its old scene before it joins the parent's, even when both are the same
    // scene.
    child->SetScene(nullptr);
    child->SetScene(parent->GetScene());
    Vector position;
    Quaternion orientation;
    part->GetWorldTransform(position, orientation);
    child->SetPosition(position);
    child->SetOrientation(orientation);
    // Attach behaviours whose parent is this child listen for this event, so a chain of
    // attachments moves along at once.
    child->ReportEvent("UpdateDependentPosition");
    parent->AddAttachedGob(child);
    // Compares the parent's scale with the child's scale relative to its base: base 2 and scale 3
    // give 1.5, so a parent at 1.5 needs no change. The zero test guards the division.
    if (child->GetBaseScale() != 0.0f && parent->GetScale() != child->GetScale() / child->GetBaseScale())
        child->SetScale(false, parent->GetScale());

    // The first two reports carry this behaviour as data, the other four the child. Each callback
    // casts the pointer back to exactly that type, so a callback and its data must be changed
    // together. The handles are kept for the destructor, which must remove them before the data
    // pointer goes stale.
    m_reports.push_back(parent->AddKeyEventReport(OnParentEvent, "*", this, 0, kReportRange));
    m_reports.push_back(parent->AddKeyEventReport(OnParentMoved, "UpdateDependentPosition", this, 0, kReportRange));
    m_reports.push_back(parent->AddKeyEventReport(OnParentColorShift, "propagatecolorshift", child, 0, kReportRange));
    m_reports.push_back(
        parent->AddKeyEventReport(OnParentIllumination, "propagateillumination", child, 0, kReportRange));
    m_reports.push_back(parent->AddKeyEventReport(OnParentRender, "propagaterender", child, 0, kReportRange));
    m_reports.push_back(parent->AddKeyEventReport(OnParentViewVolume, "propagateviewvolume", child, 0, kReportRange));
}

CVorBehaviorAttach::~CVorBehaviorAttach()
{
    // With the parent gone there is nothing to unhook, and the stored reports are left untouched.
    Gob* parent = GetParent();
    if (parent == nullptr)
        return;
    // A new attach behaviour on the same parent keeps the child listed.
    CVorBehavior* current = GetOwner()->GetBehavior();
    // The owner may already hold its next behaviour here, whose constructor has listed the child
    // with its own parent. A behaviour of another kind gives null and counts as leaving the
    // parent.
    CVorBehaviorAttach* next = current != nullptr && current != this ? current->AsAttach() : nullptr;
    if (next == nullptr || next->GetParent() != parent)
        parent->RemoveAttachedGob(GetOwner());
    for (KeyEventReport* report : m_reports)
        parent->RemoveKeyEventReport(report);
    m_parent.Clear();
}

Gob* CVorBehaviorAttach::GetParent() const
{
    return AsGob(m_parent.Get());
}

// Reached through the parent's "UpdateScenes" event; keeps the child in the same scene as the
// parent it hangs on.
void CVorBehaviorAttach::OnScenesChanged()
{
    if (Gob* parent = GetParent())
        GetOwner()->SetScene(parent->GetScene());
}

// Runs when the parent reports a move, so the child need not wait for its next update. The event
// sent at the end passes the move down to gobs attached to the child.
void CVorBehaviorAttach::UpdateDependentPosition()
{
    if (GetParent() == nullptr)
        return;
    Vector position;
    Quaternion orientation;
    m_part->GetWorldTransform(position, orientation);
    GetOwner()->SetPosition(position);
    GetOwner()->SetOrientation(orientation);
    GetOwner()->ReportEvent("UpdateDependentPosition");
}

int CVorBehaviorAttach::Update(float seconds)
{
    GobDeletionGuard deletionGuard;
    const Scene* scene = CurrentScene();
    // With behaviour updates switched off in the scene, the controlled gobs are not updated from
    // here, but the child is still placed on the part.
    const bool updateFirst = scene == nullptr || scene->AreBehaviorUpdatesOn() != 0;
    if (updateFirst && CVorBehavior::Update(seconds) == 0)
        return 0;
    Gob* child = GetOwner();
    if (child->GetBehavior() != this)
        return 1;
    // With a parent the child snaps to the part. Without one it is either queued for deletion or
    // merely released, staying where it was last placed.
    if (GetParent() != nullptr) {
        Vector position;
        Quaternion orientation;
        m_part->GetWorldTransform(position, orientation);
        child->SetPosition(position);
        child->SetOrientation(orientation);
    } else if (m_dieWithoutParent != 0) {
        // Deleted once this update and the ones around it have ended.
        DeleteGobWhenSafe(child);
    } else {
        // Deletes this behaviour: nothing of it is touched afterwards.
        child->SetBehavior(nullptr);
    }
    return 1;
}

// True means the key word matched, whatever became of its value.
bool CVorBehaviorAttach::ParseAttachSetting(const char* line)
{
    if (const char* value = MatchKeyword(SkipBlanks(line), "diewithoutparent")) {
        ParseIntOrBool(value, m_dieWithoutParent);
        return true;
    }
    return false;
}

void CVorBehaviorAttach::ParseSetting(const char* line)
{
    ParseAttachSetting(line);
}

// The behaviour's own key is tried first and other lines fall through, so a translating attachment
// takes both "m_vTranslation" and "diewithoutparent".
void CVorBehaviorAttach::ParseVectorSetting(const char* line, const char* key, Vector& value)
{
    if (const char* text = MatchKeyword(SkipBlanks(line), key))
        ParseVector3(text, value);
    else
        ParseAttachSetting(line);
}

bool CVorBehaviorAttach::RunAttachUpdate(float seconds)
{
    // The child is fetched first because the update may delete this behaviour, and it returns 1
    // even then. The comparison afterwards uses just the pointer value. The qualified call matters
    // too: a virtual one would re-enter the derived Update without end.
    Gob* child = GetOwner();
    return CVorBehaviorAttach::Update(seconds) == 1 && child->GetBehavior() == this;
}

// Receives the parent's events by name and acts on two of them, ignoring case. On "Dying" the
// child is queued for deletion at once if it must not outlive the parent.
void CVorBehaviorAttach::OnParentEvent(Gob* /*parent*/, const char* event, void* data)
{
    auto* behavior = static_cast<CVorBehaviorAttach*>(data);
    if (_stricmp(event, "UpdateScenes") == 0)
        behavior->OnScenesChanged();
    else if (_stricmp(event, "Dying") == 0 && behavior->m_dieWithoutParent != 0)
        DeleteGobWhenSafe(behavior->GetOwner());
}

void CVorBehaviorAttach::OnParentMoved(Gob* /*parent*/, const char* /*event*/, void* data)
{
    static_cast<CVorBehaviorAttach*>(data)->UpdateDependentPosition();
}

// The event brings no values, so the callback reads the current shift back from the parent.
void CVorBehaviorAttach::OnParentColorShift(Gob* parent, const char* /*event*/, void* data)
{
    const float* shift = parent->GetColorShift();
    static_cast<Gob*>(data)->SetColorShift(1, shift[0], shift[1], shift[2], shift[3]);
}

void CVorBehaviorAttach::OnParentIllumination(Gob* parent, const char* /*event*/, void* data)
{
    const Vector& light = parent->GetIllumination();
    static_cast<Gob*>(data)->SetIllumination(1, light.x, light.y, light.z);
}

void CVorBehaviorAttach::OnParentRender(Gob* /*parent*/, const char* /*event*/, void* data)
{
    Gob* child = static_cast<Gob*>(data);
    // Holds off a deletion that the update below may request, so the child can still be drawn
    // after it.
    GobDeletionGuard deletionGuard;
    // An update of zero seconds puts the child in place for this draw without advancing time.
    if (CVorBehavior* behavior = child->GetBehavior())
        behavior->Update(0.0f);
    child->Render(1);
}

// Passes on a set flag but not a cleared one: a parent without the flag leaves the child's as it
// is.
void CVorBehaviorAttach::OnParentViewVolume(Gob* parent, const char* /*event*/, void* data)
{
    if (parent->GetViewVolumeFlag() != 0)
        static_cast<Gob*>(data)->SetViewVolumeFlag();
}

int CVorBehaviorAttachTranslate::Update(float seconds)
{
    GobDeletionGuard deletionGuard;
    Gob* child = GetOwner();
    if (!RunAttachUpdate(seconds))
        return 0;
    // The attach update has just put the child back on the part, so the step does not build up: a
    // part at x 1 with a world step of 2 gives 3 on every frame.
    const Vector step = worldSpace != 0 ? translation : RotateVector(child->GetOrientation(), translation);
    child->SetPosition(child->GetPosition() + step);
    return 1;
}

void CVorBehaviorAttachTranslate::ParseSetting(const char* line)
{
    ParseVectorSetting(line, "m_vTranslation", translation);
}

int CVorBehaviorAttachRotate::Update(float seconds)
{
    GobDeletionGuard deletionGuard;
    Gob* child = GetOwner();
    if (!RunAttachUpdate(seconds))
        return 0;
    // Starts from the part's orientation, set anew by the attach update, so the turn does not
    // accumulate from frame to frame.
    child->SetOrientation(child->GetOrientation() * QuaternionFromEulerDegrees(rotation.z, rotation.x, rotation.y));
    return 1;
}

void CVorBehaviorAttachRotate::ParseSetting(const char* line)
{
    ParseVectorSetting(line, "m_vRotation", rotation);
}

int CVorBehaviorAttachNoOrientation::Update(float seconds)
{
    GobDeletionGuard deletionGuard;
    Gob* child = GetOwner();
    // Saved before the attach update overwrites it with the part's orientation, then put back.
    const Quaternion kept = child->GetOrientation();
    if (!RunAttachUpdate(seconds))
        return 0;
    child->SetOrientation(kept);
    return 1;
}

// ---- Following ----

CVorBehaviorCameraFollow::CVorBehaviorCameraFollow(Gob* camera, Gob* followed) : CVorBehavior(camera)
{
    AddGob(followed);
    m_target.Set(followed);
    // Smoothing starts at the followed gob itself, so the camera does not sweep in from the
    // origin.
    smoothedPoint = GetTargetPosition();
}

Gob* CVorBehaviorCameraFollow::GetTarget() const
{
    return AsGob(m_target.Get());
}

Vector CVorBehaviorCameraFollow::GetTargetPosition() const
{
    const Gob* target = GetTarget();
    return target != nullptr ? target->GetPosition() : Vector{};
}

int CVorBehaviorCameraFollow::Update(float seconds)
{
    if (CVorBehavior::Update(seconds) == 0)
        return 1;
    Gob* camera = GetOwner();
    if (GetTarget() == nullptr) {
        // Deletes this behaviour: nothing of it is touched afterwards.
        camera->SetBehavior(nullptr);
        return 1;
    }
    // A rate or a step that is not finite moves nothing.
    const auto advanced = [](float value, float next) { return std::isfinite(next) ? next : value; };
    // The three rates are used up by one update, so a steady turn needs the rate set again before
    // the next. Yaw 350 at rate 90 over 0.1 seconds becomes 359; it is not wrapped at 360.
    yaw = advanced(yaw, yaw + yawRate * seconds);
    yawRate = 0.0f;
    if (clampYaw != 0.0f)
        yaw = Clamp(yaw, minYaw, maxYaw);
    pitch = advanced(pitch, pitch + pitchRate * seconds);
    pitchRate = 0.0f;
    if (clampPitch != 0.0f)
        pitch = Clamp(pitch, minPitch, maxPitch);
    // Zooming is exponential: rate 2 for one second halves the distance, 8 to 4, and rate -2
    // doubles it.
    distance = advanced(distance, distance * std::pow(2.0f, -0.5f * zoomRate * seconds));
    zoomRate = 0.0f;
    if (clampDistance != 0.0f)
        distance = Clamp(distance, minDistance, maxDistance);

    // The share of the gap closed does not depend on the frame rate. Spring 1 closes half in one
    // second; two half-second steps leave about 0.707 x 0.707, again 0.5. Zero seconds gives 0 and
    // no movement.
    const float f = 1.0f - std::pow(0.5f, spring * seconds);
    smoothedPoint = (GetTargetPosition() + offset) * f + smoothedPoint * (1.0f - f);
    const Quaternion goal = QuaternionFromEulerDegrees(yaw, pitch, 0.0f);
    // The engine's slerp gives its argument at 0 and itself at 1.
    const Quaternion turned = goal.Slerp(camera->GetOrientation(), f);
    const Quaternion orientation = NormalizeQuaternion(turned.w, turned.x, turned.y, turned.z);
    camera->SetOrientation(orientation);
    // The camera backs away along its own +z axis, because it looks down -z. Using the smoothed
    // orientation here keeps the smoothed point in the middle of the view.
    camera->SetPosition(smoothedPoint + RotateVector(orientation, {0.0f, 0.0f, 1.0f}) * distance);
    return 1;
}

void CVorBehaviorCameraFollow::ParseSetting(const char* line)
{
    line = SkipBlanks(line);
    if (const char* value = MatchKeyword(line, "offset")) {
        // Starts from the current offset, and the result is stored as a whole: one component that
        // is not finite refuses all three.
        Vector parsed = offset;
        ParseVector3(value, parsed);
        if (parsed.IsFinite())
            offset = parsed;
        return;
    }
    struct Key {
        const char* name;
        float CVorBehaviorCameraFollow::*field;
    };
    static constexpr Key kKeys[] = {
        {"dist", &CVorBehaviorCameraFollow::distance},       {"speed", &CVorBehaviorCameraFollow::zoomRate},
        {"spring", &CVorBehaviorCameraFollow::spring},       {"yaw", &CVorBehaviorCameraFollow::yaw},
        {"turn", &CVorBehaviorCameraFollow::yawRate},        {"pitch", &CVorBehaviorCameraFollow::pitch},
        {"tilt", &CVorBehaviorCameraFollow::pitchRate},      {"clampyaw", &CVorBehaviorCameraFollow::clampYaw},
        {"minyaw", &CVorBehaviorCameraFollow::minYaw},       {"maxyaw", &CVorBehaviorCameraFollow::maxYaw},
        {"clamppitch", &CVorBehaviorCameraFollow::clampPitch}, {"minpitch", &CVorBehaviorCameraFollow::minPitch},
        {"maxpitch", &CVorBehaviorCameraFollow::maxPitch},   {"clampdist", &CVorBehaviorCameraFollow::clampDistance},
        {"mindist", &CVorBehaviorCameraFollow::minDistance}, {"maxdist", &CVorBehaviorCameraFollow::maxDistance},
    };
    // The first matching key ends the search, and an unknown key is ignored. "speed", "turn" and
    // "tilt" set rates, which the next update uses up.
    for (const Key& key : kKeys) {
        if (const char* value = MatchKeyword(line, key.name)) {
            // A value that is not finite is refused.
            float parsed = this->*key.field;
            ParseFloat(value, parsed);
            if (std::isfinite(parsed))
                this->*key.field = parsed;
            return;
        }
    }
}
