#include "render/scene/Gob.h"

#include <algorithm>
#include <utility>
#include <strings.h>

#include "render/models/Model.h"
#include "render/models/ModelCache.h"
#include "render/scene/Behavior.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Scene.h"

namespace {

// Named gobs sorted by name without regard to case.
std::vector<Gob*>& NamedGobs()
{
    static std::vector<Gob*> gobs;
    return gobs;
}

bool NameLess(const Gob* gob, const char* name) { return strcasecmp(gob->GetName(), name) < 0; }

} // namespace

Gob::Gob(const char* name) : m_name(name != nullptr ? name : "")
{
    if (m_name.empty())
        return;
    auto& gobs = NamedGobs();
    gobs.insert(std::lower_bound(gobs.begin(), gobs.end(), m_name.c_str(), NameLess), this);
}

Gob::~Gob()
{
    m_behavior.reset();
    RemoveGobFromFrameLists(this);
    SetScene(nullptr);
    SetModel(nullptr);
    auto& gobs = NamedGobs();
    const auto found = std::find(gobs.begin(), gobs.end(), this);
    if (found != gobs.end())
        gobs.erase(found);
}

void Gob::SetModel(Model* model)
{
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

void Gob::SetBehavior(CVorBehavior* behavior)
{
    if (behavior == m_behavior.get())
        return;
    // The old behaviour goes after the new one is in place, so nothing it
    // does on its way out finds it still installed.
    std::unique_ptr<CVorBehavior> previous = std::move(m_behavior);
    m_behavior.reset(behavior);
}

int Gob::SetScale(bool relative, float value)
{
    if (m_model == nullptr)
        return 0;
    if (relative) {
        if (m_baseScale != 0.0f)
            m_scale = value * m_scale / m_baseScale;
        m_baseScale = value;
    } else {
        m_scale = m_baseScale * value;
    }
    return 1;
}

void Gob::Update(float /*seconds*/)
{
    BeginFrameUpdate();
}

void Gob::UpdateTransform(int /*flag*/)
{
    m_previousPosition = m_position;
}

bool Gob::BeginFrameUpdate()
{
    const std::uint32_t frame = m_scene != nullptr ? static_cast<std::uint32_t>(m_scene->GetFrameCount()) : 0;
    if (!m_firstUpdate && m_scene != nullptr && frame == m_lastSceneFrame)
        return false;
    m_firstUpdate = false;
    m_lastSceneFrame = frame;
    return true;
}

void Gob::AddListener(GobListener* listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void Gob::RemoveListener(GobListener* listener)
{
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found != m_listeners.end())
        m_listeners.erase(found);
    if (m_reporting != nullptr) {
        const auto pending = std::find(m_reporting->begin(), m_reporting->end(), listener);
        if (pending != m_reporting->end())
            m_reporting->erase(pending);
    }
}

void Gob::ReportEvent(const char* event)
{
    // A snapshot of the listeners still to be told: removals during a report
    // drop from it, so a removed listener is not called afterwards.
    std::vector<GobListener*> pending(m_listeners.rbegin(), m_listeners.rend());
    // A listener may destroy the gob; the safe pointer tells.
    SafePointer<CVorObject> self(this);
    std::vector<GobListener*>* outer = m_reporting;
    m_reporting = &pending;
    while (!pending.empty()) {
        GobListener* listener = pending.back();
        pending.pop_back();
        listener->OnGobEvent(*this, event);
        if (self.Get() == nullptr)
            return;
    }
    m_reporting = outer;
}

Gob* FindGobByName(const char* name)
{
    if (name == nullptr)
        return nullptr;
    auto& gobs = NamedGobs();
    const auto found = std::lower_bound(gobs.begin(), gobs.end(), name, NameLess);
    return found != gobs.end() && strcasecmp((*found)->GetName(), name) == 0 ? *found : nullptr;
}

Gob* CreateModelGob(const char* modelName, const char* gobName, std::FILE* modelFile, std::FILE* vertexFile)
{
    Model* model = modelFile != nullptr ? LoadModelFromFiles(modelFile, vertexFile) : FindOrLoadModel(modelName);
    if (model == nullptr)
        return nullptr;
    std::string name = gobName != nullptr && gobName[0] != '\0' ? gobName : model->GetName();
    const std::string base = name;
    for (int n = 1; FindGobByName(name.c_str()) != nullptr; ++n)
        name = base + std::to_string(n);
    Gob* gob = new Gob(name.c_str());
    gob->SetModel(model);
    return gob;
}
