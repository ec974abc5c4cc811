/*
 * Keeps every gob in one name-sorted registry and implements a gob's naming, teardown, event
 * reports, placement, attachment, looks and lights. Deletion goes through DeleteGobWhenSafe: while
 * a GobDeletionGuard is alive the gob waits in a queue, and the guard that brings the depth back
 * to zero empties it. ReportEvent holds such a guard, so a callback can ask for its own gob's
 * deletion while the event is still being told. Changes of scene, view flag and optionally colour
 * are passed on as named events, which reach listeners through the gob's reports.
 */
#include "render/scene/Gob.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <string>
#include <strings.h>

#include "render/device/GLRender.h"
#include "render/device/Material.h"
#include "render/models/Model.h"
#include "render/scene/AnimationPlayRecord.h"
#include "render/scene/Behavior.h"
#include "render/scene/CVorObjectLightContainer.h"
#include "render/scene/FrameLists.h"
#include "render/scene/LookAtAnimation.h"
#include "render/scene/Part.h"
#include "render/scene/PartTriMesh.h"
#include "render/scene/Scene.h"
#include "render/scene/StaticObjectRecord.h"
#include "render/textures/Texture.h"

namespace {

// Every gob, sorted by name without regard to case; unnamed gobs share the
// empty name and sort first.
std::vector<Gob*>& Registry()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

// Must order names exactly as the strcasecmp test in FindGobByName does, since both the insertion
// and the lookup search by halves.
bool NameLess(const Gob* gob, const char* name)
{
    return strcasecmp(gob->GetName(), name) < 0;
}

// Scenes and gobs share one set of names, so a gob cannot take the name of a scene either.
bool NameTaken(const char* name)
{
    return FindScene(name) != nullptr || FindGobByName(name) != nullptr;
}

// Event reports and gob updates running now; gobs whose deletion was asked
// for meanwhile wait in the queue until the outermost one ends.
int g_dispatchDepth = 0;
// Set while the queue is being emptied. Destroying a gob reports "Dying", whose guard can bring
// the depth back to zero and ask for another flush; this flag turns that nested call away and
// leaves the work to the running loop.
bool g_flushingDeletions = false;

// Safe pointers, so an entry whose gob is destroyed by another path reads null and its delete does
// nothing.
std::deque<SafePointer<CVorObject>>& PendingDeletions()
{
    static std::deque<SafePointer<CVorObject>> pending;
    return pending;
}

void FlushPendingDeletions()
{
    if (g_flushingDeletions)
        return;
    g_flushingDeletions = true;
    auto& pending = PendingDeletions();
    // A deletion may queue more (a chain of attached gobs); each is taken
    // from the front once the one before it is gone.
    while (!pending.empty()) {
        // The entry is read and removed before the delete, because the destructor may append to
        // this same queue.
        Gob* gob = static_cast<Gob*>(pending.front().Get());
        pending.front().Clear();
        pending.pop_front();
        delete gob;
    }
    g_flushingDeletions = false;
}

} // namespace

GobDeletionGuard::GobDeletionGuard()
{
    ++g_dispatchDepth;
}

// Guards nest: an event told within another raises the depth to 2, the inner end lowers it to 1
// and deletes nothing, and the outer end reaches 0 and flushes.
GobDeletionGuard::~GobDeletionGuard()
{
    if (--g_dispatchDepth == 0)
        FlushPendingDeletions();
}

void DeleteGobWhenSafe(Gob* gob)
{
    if (gob == nullptr)
        return;
    // During a flush the gob is queued even at depth zero, and the running loop picks it up.
    if (g_dispatchDepth == 0 && !g_flushingDeletions) {
        delete gob;
        return;
    }
    auto& pending = PendingDeletions();
    // A gob asked for twice is queued once.
    for (const SafePointer<CVorObject>& queued : pending)
        if (queued.Get() == gob)
            return;
    pending.emplace_back(gob);
}

Gob::Gob(const char* name) : m_lights(std::make_unique<CVorObjectLightContainer>())
{
    ChooseName(name);
    auto& gobs = Registry();
    // The name must be settled before this, because the place in the registry depends on it; a
    // later change of name would break the sorted order that the lookup relies on.
    gobs.insert(std::lower_bound(gobs.begin(), gobs.end(), m_name, NameLess), this);
}

void Gob::ChooseName(const char* name)
{
    // An unnamed gob skips the uniqueness test.
    if (name == nullptr || name[0] == '\0')
        return;
    constexpr int kLongest = kNameSize - 1;
    const int length = static_cast<int>(std::strlen(name));
    std::snprintf(m_name, sizeof m_name, "%.*s", kLongest, name);
    // A name too long for its number is cut before the number, so that
    // the number always shows.
    for (int n = 1; NameTaken(m_name); ++n) {
        char suffix[16];
        const int suffixLength = std::snprintf(suffix, sizeof suffix, "%d", n);
        // With "door" taken the tries are "door1", "door2" and so on. For a name that fills the
        // buffer, a one-digit number keeps kLongest - 1 of its characters and a two-digit number
        // kLongest - 2.
        const int keep = std::min(length, kLongest - suffixLength);
        std::snprintf(m_name, sizeof m_name, "%.*s%s", keep, name, suffix);
    }
}

Gob::~Gob()
{
    // Told first, while the scene, parts, model and registry entry are still in place for the
    // listeners to use.
    ReportEvent("Dying");
    PlayAnimation(nullptr, 0, 1.0f, 0.0f);
    SetScene(nullptr);
    SetBehavior(nullptr);
    delete m_root;
    m_root = nullptr;
    for (Model* attached : m_attachedModels)
        attached->ReleaseReference();
    m_attachedModels.clear();
    m_attachedRoots.clear();
    SetModel(nullptr);
    ReleaseModel();
    m_reports.clear();
    // The pointer is read before the member is cleared, and the member is cleared before the
    // texture is asked whether it is unused.
    CVorTexture* overrideTexture = m_overrideTexture.Get();
    m_overrideTexture.Clear();
    CVorTexture::ReleaseIfUnused(overrideTexture);
    auto& gobs = Registry();
    // Searched by address, not by name, since unnamed gobs all compare equal.
    const auto found = std::find(gobs.begin(), gobs.end(), this);
    if (found != gobs.end())
        gobs.erase(found);
    RemoveGobFromFrameLists(this);
    // A record whose gob went first no longer deletes it.
    if (m_sceneRecord != nullptr && m_sceneRecord->ownerGob == this)
        m_sceneRecord->ownerGob = nullptr;
    m_sceneRecord = nullptr;
    m_lookAt.reset();
    m_staticLights.clear();
}

const char* Gob::GetModelName() const
{
    return m_model != nullptr ? m_model->GetName() : nullptr;
}

void Gob::SetModel(Model* model)
{
    // The new reference is taken before the old one is dropped, so setting the same model again
    // cannot let its count touch zero in between.
    if (model != nullptr)
        model->AddReference();
    if (m_model != nullptr)
        m_model->ReleaseReference();
    m_model = model;
}

void Gob::SetScene(Scene* scene)
{
    if (scene == m_scene)
        return;
    if (m_scene != nullptr)
        m_scene->RemoveGob(this);
    m_scene = scene;
    if (m_scene != nullptr)
        m_scene->AddGob(this);
    ReportEvent("UpdateScenes");
}

// ---- Per frame ----

bool Gob::BeginFrameUpdate()
{
    // A gob without a scene has no frame count to compare and is updated on each call; otherwise a
    // second call within one frame count is refused.
    if (m_scene == nullptr)
        return true;
    const std::int32_t frame = m_scene->GetFrameCount();
    if (frame == m_lastSceneFrame)
        return false;
    m_lastSceneFrame = frame;
    return true;
}

void Gob::ForceUpdate(float seconds)
{
    if (m_scene == nullptr) {
        Update(seconds);
        return;
    }
    // With the scene's count and the gob's last frame both at 7, BeginFrameUpdate would refuse.
    // Advancing to 8 lets this update through, and advancing again to 9 afterwards lets the next
    // regular one through as well.
    m_scene->AdvanceFrameCount();
    Update(seconds);
    if (m_scene != nullptr)
        m_scene->AdvanceFrameCount();
}

// ---- Events ----

KeyEventReport* Gob::AddKeyEventReport(KeyEventCallback callback, const char* name, void* data,
                                       std::int32_t inViewFlag, float maxDistance)
{
    // The gob owns the report; the returned pointer is the handle for RemoveKeyEventReport and is
    // valid until then or until the gob is destroyed. A report added during an event is not in
    // that event's waiting list, so it first hears a later one.
    auto report = std::make_unique<KeyEventReport>();
    report->callback = callback;
    std::snprintf(report->name, sizeof report->name, "%s", name != nullptr ? name : "");
    report->data = data;
    report->inViewFlag = inViewFlag;
    report->maxDistance = maxDistance;
    m_reports.push_back(std::move(report));
    return m_reports.back().get();
}

void Gob::RemoveKeyEventReport(KeyEventReport* report)
{
    // Taken out of the waiting list of the dispatch in progress before it is freed below, so that
    // loop does not reach a freed report.
    if (m_reporting != nullptr)
        m_reporting->erase(std::remove(m_reporting->begin(), m_reporting->end(), report), m_reporting->end());
    const auto found = std::find_if(m_reports.begin(), m_reports.end(),
                                    [report](const std::unique_ptr<KeyEventReport>& r) { return r.get() == report; });
    if (found != m_reports.end())
        m_reports.erase(found);
}

bool Gob::ReportHears(const KeyEventReport& report, const char* event) const
{
    // An empty name, or one starting with '*', matches every event.
    const bool named = report.name[0] == '\0' || report.name[0] == '*' || strcasecmp(report.name, event) == 0;
    if (!named)
        return false;
    // With maxDistance 10, a gob at 12, or at exactly 10, is heard only if the report has its
    // in-view flag set and the gob is marked in view.
    return m_viewDistance < report.maxDistance || (report.inViewFlag != 0 && m_viewVolumeFlag != 0);
}

void Gob::ReportEvent(const char* event, void* data)
{
    // Without reports nothing is told, and no deletion waits on this
    // dispatch: the frame marks every gob in view through here.
    if (event == nullptr || m_reports.empty())
        return;
    GobDeletionGuard deletionGuard;
    // The reports still to be told, newest last so that it goes first;
    // removals while one is told drop from it.
    std::vector<KeyEventReport*> pending;
    pending.reserve(m_reports.size());
    for (const auto& report : m_reports)
        pending.push_back(report.get());
    // Turns null if a callback destroys this gob. The loop must then return without touching any
    // member, including the restore of m_reporting.
    SafePointer<CVorObject> self(this);
    // A callback may report another event on the same gob; the outer waiting list is put back once
    // the inner one is done.
    std::vector<KeyEventReport*>* outer = m_reporting;
    m_reporting = &pending;
    while (!pending.empty()) {
        KeyEventReport* report = pending.back();
        pending.pop_back();
        if (report->callback == nullptr || !ReportHears(*report, event))
            continue;
        // Data given with the event takes precedence over the data stored in the report. The
        // report is already off the list and is not read after the call, so its callback can
        // remove it.
        report->callback(this, event, data != nullptr ? data : report->data);
        if (self.Get() == nullptr)
            return;
    }
    m_reporting = outer;
}

// ---- Placement ----

int Gob::SetScale(bool replaceBase, float value)
{
    if (m_model == nullptr)
        return 0;
    // Replacing the base keeps the factor on top of it: scale 3 over base 2 with a new base of 4
    // gives 3 / 2 * 4 = 6. Otherwise the value is itself the factor, so base 2 and value 3 give 6.
    // A zero base cannot be divided by and leaves the scale as it was.
    if (replaceBase) {
        if (m_baseScale != 0.0f)
            m_scale = m_scale / m_baseScale * value;
        m_baseScale = value;
    } else {
        m_scale = m_baseScale * value;
    }
    // Attached gobs take this gob's full scale as the factor on their own base, and pass theirs on
    // in turn.
    for (Gob* attached : m_attachedGobs)
        attached->SetScale(false, m_scale);
    return 1;
}

// ---- Behaviours and attachment ----

void Gob::SetBehavior(CVorBehavior* behavior)
{
    // The gob owns its behaviour. Without this test, setting the installed one again would put it
    // back and then delete it through the previous pointer.
    if (behavior == m_behavior.get())
        return;
    // The old behaviour goes after the new one is in place, so nothing it
    // does on its way out finds it still installed.
    std::unique_ptr<CVorBehavior> previous = std::move(m_behavior);
    m_behavior.reset(behavior);
}

CVorBehavior* Gob::GetBehavior(int typeId) const
{
    // A type of -1 accepts whatever behaviour is installed.
    if (m_behavior == nullptr || typeId == -1 || m_behavior->GetTypeId() == typeId)
        return m_behavior.get();
    return nullptr;
}

void Gob::SetBehaviorSetting(const char* line)
{
    if (m_behavior != nullptr && line != nullptr)
        m_behavior->ParseSetting(line);
}

CVorBehavior* Gob::AttachToPart(Gob* parent, const char* partName, int kind)
{
    Part* part = parent != nullptr ? parent->FindPart(partName) : nullptr;
    // A missing parent or part also removes the behaviour the gob had.
    if (part == nullptr) {
        SetBehavior(nullptr);
        return nullptr;
    }
    return AttachToPartObject(parent, part, kind);
}

CVorBehavior* Gob::AttachToPartObject(Gob* parent, Part* part, int kind)
{
    // Parent and part must not be null here. The gob is moved onto the part first, so the
    // behaviour's constructor already finds it in place.
    part->GetWorldTransform(m_position, m_orientation);
    m_frameTurnsStale = 1;
    CVorBehavior* behavior = nullptr;
    switch (kind) {
    case kAttach:
        behavior = new CVorBehaviorAttach(this, parent, part);
        break;
    case kAttachTranslate:
        behavior = new CVorBehaviorAttachTranslate(this, parent, part);
        break;
    case kAttachRotate:
        behavior = new CVorBehaviorAttachRotate(this, parent, part);
        break;
    case kAttachNoOrientation:
        behavior = new CVorBehaviorAttachNoOrientation(this, parent, part);
        break;
    // An unknown kind leaves no behaviour installed, yet the gob still moves to the part and joins
    // the parent's scene.
    default:
        break;
    }
    SetBehavior(behavior);
    SetScene(parent->GetScene());
    return behavior;
}

void Gob::AddAttachedGob(Gob* gob)
{
    if (std::find(m_attachedGobs.begin(), m_attachedGobs.end(), gob) == m_attachedGobs.end())
        m_attachedGobs.push_back(gob);
}

void Gob::RemoveAttachedGob(Gob* gob)
{
    const auto found = std::find(m_attachedGobs.rbegin(), m_attachedGobs.rend(), gob);
    // A reverse iterator's base() is one element further on. With A, B, C and B found,
    // found.base() is C, and stepping once more before base() gives B.
    if (found != m_attachedGobs.rend())
        m_attachedGobs.erase(std::next(found).base());
}

// ---- Looks ----

void Gob::SetColorShift(int propagate, float r, float g, float b, float a)
{
    m_hasColorShift = 1;
    m_colorShift[0] = r;
    m_colorShift[1] = g;
    m_colorShift[2] = b;
    m_colorShift[3] = a;
    if (propagate != 0)
        ReportEvent("propagatecolorshift");
}

void Gob::SetIllumination(int propagate, float r, float g, float b)
{
    m_hasIllumination = 1;
    m_illumination = {r, g, b};
    if (propagate != 0)
        ReportEvent("propagateillumination");
}

float Gob::GetEffectiveAlpha() const
{
    // Models of the fading class take their alpha from the fade value and ignore the colour
    // shift's.
    if (m_model != nullptr && (m_model->classification & Model::kClassFadeAlpha) != 0)
        return m_fadeAlpha;
    return m_colorShift[3];
}

void Gob::SetFog(std::uint8_t enabled)
{
    // Reaches only the meshes in the tree now; parts added later keep their own setting.
    VisitPartTree(m_root, [enabled](Part* part) {
        if (PartTriMesh* mesh = part->AsTriMesh())
            mesh->fogEnabled = enabled;
    });
}

void Gob::CollectLightParts(std::vector<PartLight*>& list) const
{
    // Breadth first, as the scene expects the nearer lights first.
    std::deque<std::pair<Part*, int>> queue;
    if (m_root != nullptr)
        queue.emplace_back(m_root, 0);
    while (!queue.empty()) {
        // Copied, not referenced, because pop_front destroys the entry. Parts at kMaxPartDepth are
        // still looked at, but their children are not queued. Lights are appended, so the caller's
        // list keeps what it held.
        const auto [part, depth] = queue.front();
        queue.pop_front();
        if (PartLight* light = part->AsLight())
            list.push_back(light);
        if (depth < kMaxPartDepth)
            for (Part* child : part->children)
                queue.emplace_back(child, depth + 1);
    }
}

void Gob::SetLightPriority(std::int32_t priority)
{
    std::vector<PartLight*> lights;
    CollectLightParts(lights);
    for (PartLight* light : lights)
        light->priority = priority;
}

float Gob::GetMaxLightRadius() const
{
    std::vector<PartLight*> lights;
    CollectLightParts(lights);
    // A gob without lights answers 0.
    float largest = 0.0f;
    for (const PartLight* light : lights)
        largest = std::max(largest, light->radius);
    return largest;
}

void Gob::SetColorTable(std::int32_t count, const float* triples)
{
    m_colorTableSize = count;
    m_colorTableIndex = GLRender::RegisterColorTable(count, triples);
}

// ---- Flags ----

void Gob::SetViewVolumeFlag()
{
    // Set before the event is told, so reports with the in-view flag hear this very event whatever
    // their distance.
    m_viewVolumeFlag = 1;
    ReportEvent("propagateviewvolume");
}

void Gob::SetModelAnimateHidden()
{
    // The flag is written to the model, not the gob, so it holds for every gob using the same
    // model.
    if (m_model != nullptr)
        m_model->classification |= Model::kClassAnimateHidden;
}

void Gob::SetWindDisturbance(std::uint8_t enable, float a, float radius, float strength)
{
    m_windDisturbance = enable;
    m_windValueA = a;
    m_windRadius = radius;
    m_windStrength = strength;
}

// ---- Lights ----

void Gob::AddLightPart(PartLight* light)
{
    // A light with dynamicType 0 and affectDynamic set counts on both sides: it raises the flag
    // and joins the static list.
    if (light->affectDynamic != 0 || light->dynamicType != 0)
        m_hasDynamicLights = 1;
    if (light->dynamicType == 0)
        m_staticLights.push_back(light);
}

void Gob::ForgetStaticLight(const PartLight* light)
{
    m_staticLights.erase(std::remove(m_staticLights.begin(), m_staticLights.end(), light), m_staticLights.end());
}

// Static lists hold raw pointers and any gob may list the light, so the whole registry is walked.
void ForgetStaticLightInAllGobs(const PartLight* light)
{
    for (Gob* gob : Registry())
        gob->ForgetStaticLight(light);
}

Gob* FindGobByName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto& gobs = Registry();
    const auto found = std::lower_bound(gobs.begin(), gobs.end(), name, NameLess);
    // The search stops at the first name not less than the one sought, which need not be equal:
    // looking for "cow" among "cat" and "dog" lands on "dog", and the comparison turns that into
    // null.
    return found != gobs.end() && strcasecmp((*found)->GetName(), name) == 0 ? *found : nullptr;
}
