#include "render/scene/Scene.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "render/device/GLRender.h"
#include "render/device/VertexProgram.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/models/Model.h"
#include "render/scene/LightManager.h"
#include "render/scene/Part.h"
#include "render/scene/WindField.h"
#include "render/textures/Texture.h"
#include "render/textures/TextureLoading.h"

namespace {

std::vector<Scene*>& Registry()
{
    static std::vector<Scene*> scenes;
    return scenes;
}

Scene* g_currentScene = nullptr;
int g_dummyModelCounter = 0;
int g_sceneMode = 1;
int g_framePhase = 2;
bool g_gobUpdateWhileDrawingArea = false;
float g_viewDistance = 10000.0f;
Gob* g_visionEffect = nullptr;

// Tuning values of the frame.
constexpr bool kRenderEnabled = true;
constexpr bool kUpdateGobsWhileDrawing = true;

bool UpdatingGobsWhileDrawing()
{
    return kUpdateGobsWhileDrawing && g_gobUpdateWhileDrawingArea;
}

// Sets the current scene for one entry point and clears it on the way out.
class CurrentSceneScope {
public:
    explicit CurrentSceneScope(Scene* scene) { g_currentScene = scene; }
    ~CurrentSceneScope() { g_currentScene = nullptr; }
    CurrentSceneScope(const CurrentSceneScope&) = delete;
    CurrentSceneScope& operator=(const CurrentSceneScope&) = delete;
};

bool NameTaken(const char* name)
{
    return FindScene(name) != nullptr || FindGobByName(name) != nullptr;
}

void EraseLast(std::vector<Gob*>& gobs, Gob* gob)
{
    for (auto it = gobs.rbegin(); it != gobs.rend(); ++it) {
        if (*it == gob) {
            gobs.erase(std::next(it).base());
            return;
        }
    }
}

void SetBaseDrawState()
{
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnable(GL_ALPHA_TEST);
    glAlphaFunc(GL_GREATER, 0.0f);
}

} // namespace

Scene* Scene::New(const char* name)
{
    return new Scene(name);
}

Scene::Scene(const char* name)
{
    ChooseName(name);

    char modelName[64];
    std::snprintf(modelName, sizeof modelName, "c_FocusGobDummyModel%d", g_dummyModelCounter++);
    m_focusGob.SetModel(new Model(modelName));

    m_lightManager = std::make_unique<LightManager>();
    m_windField = std::make_unique<WindField>();
    m_normCubeMap.Set(GetNormalisationCubeMap());
    Registry().push_back(this);
    m_focusGob.SetScene(this);
    m_filmNoiseTexture.Set(CVorTexture::Acquire("filmnoisetex"));
    m_distortionTexture.Set(CVorTexture::Acquire("distortiontex"));
    if (GLRender::HasVertexPrograms())
        ResetVertexPrograms();
}

Scene::~Scene()
{
    while (!m_gobs.empty()) {
        Gob* gob = m_gobs.back();
        if (gob->GetScene() == this)
            gob->SetScene(nullptr);
        else
            m_gobs.pop_back();
    }
    m_focusGob.SetScene(nullptr);

    auto& registry = Registry();
    const auto found = std::find(registry.rbegin(), registry.rend(), this);
    if (found != registry.rend())
        registry.erase(std::next(found).base());
    if (g_currentScene == this)
        g_currentScene = nullptr;

    m_lightManager.reset();
    m_windField.reset();

    CVorTexture* normCubeMap = m_normCubeMap.Get();
    m_normCubeMap.Clear();
    CVorTexture::ReleaseIfUnused(normCubeMap);
    for (SafePointer<CVorTexture>* slot : {&m_filmNoiseTexture, &m_distortionTexture}) {
        CVorTexture* texture = slot->Get();
        slot->Clear();
        CVorTexture::ReleaseIfUnused(texture);
    }
    m_focusGob.SetModel(nullptr);
}

void Scene::ChooseName(const char* name)
{
    if (name == nullptr)
        return;
    // A long name is cut so that it and any number after it fit the field.
    char buffer[kNameSize];
    std::snprintf(buffer, sizeof buffer, "%s", name);
    for (int n = 1; NameTaken(buffer); ++n) {
        char suffix[16];
        const int suffixLength = std::snprintf(suffix, sizeof suffix, "%d", n);
        const int keep = std::min<int>(static_cast<int>(std::strlen(name)), kNameSize - 1 - suffixLength);
        std::snprintf(buffer, sizeof buffer, "%.*s%s", keep, name, suffix);
    }
    std::memcpy(m_name, buffer, sizeof m_name);
}

Gob* Scene::FindGob(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (Gob* gob : m_gobs)
        if (strcasecmp(gob->GetName(), name) == 0)
            return gob;
    return nullptr;
}

void Scene::DrawFrame()
{
    CurrentSceneScope current(this);

    if (!UpdatingGobsWhileDrawing())
        ++m_frameCount;
    g_framePhase = (g_framePhase + 1) % 3;

    if (kRenderEnabled) {
        m_focusGob.SetPosition(m_focusPosition.x, m_focusPosition.y, m_focusPosition.z);
        ServiceTextureCache();
        AnimateBoundTextures();
        SetBaseDrawState();
    }
    RenderWithoutRooms();

    if (UpdatingGobsWhileDrawing())
        ++m_frameCount;
}

void Scene::RenderWithoutRooms()
{
    m_lightManager->ApplyFadedLights();
    glDisable(GL_ALPHA_TEST);
    InvalidateVertexProgramBinding();
    for (std::size_t i = 0; i < m_gobs.size(); ++i) {
        Gob* gob = m_gobs[i];
        m_lightManager->ApplyLightsNearPoint(gob->GetPosition());
        gob->UpdateTransform(0);
    }
}

void Scene::Update(float seconds)
{
    CurrentSceneScope current(this);
    const auto updateFromLast = [this, seconds](const std::vector<Gob*>& gobs, bool honourSkipFlag) {
        // An update may remove or destroy gobs, its own or others: the gobs
        // are held by safe pointers, so each one still in the scene is
        // updated once, and none that left it.
        const std::size_t count = gobs.size();
        const std::unique_ptr<SafePointer<CVorObject>[]> pending(new SafePointer<CVorObject>[count]);
        for (std::size_t i = 0; i < count; ++i)
            pending[i].Set(gobs[i]);
        for (std::size_t i = count; i-- > 0;) {
            Gob* gob = static_cast<Gob*>(pending[i].Get());
            if (gob == nullptr || gob->GetScene() != this)
                continue;
            if (honourSkipFlag && gob->GetSkipSceneUpdate())
                continue;
            gob->Update(seconds);
        }
    };
    if (UpdatingGobsWhileDrawing()) {
        updateFromLast(m_cameras, false);
        updateFromLast(m_gobs, true);
    } else {
        updateFromLast(m_gobs, false);
    }
}

void Scene::SetGobScale(Gob* gob, float scale)
{
    gob->SetScale(true, scale);
}

float Scene::GetGobScale(Gob* gob)
{
    return gob->GetScale();
}

void Scene::SetVisionEffect(Gob* visionObject)
{
    g_visionEffect = visionObject;
}

Gob* GetVisionEffect()
{
    return g_visionEffect;
}

int Scene::SetSceneMode(int mode)
{
    if (mode != 1 && mode != 2 && mode != 4)
        return 0;
    g_sceneMode = mode;
    return 1;
}

int Scene::IsSceneMode1() const
{
    return g_sceneMode == 1 ? 1 : 0;
}

bool Scene::TakeGob(Gob* gob)
{
    const std::size_t before = m_gobs.size();
    EraseLast(m_gobs, gob);
    return m_gobs.size() != before;
}

void Scene::MoveGobToFront(Gob* gob)
{
    if (TakeGob(gob))
        m_gobs.insert(m_gobs.begin(), gob);
}

void Scene::MoveGobToBack(Gob* gob)
{
    if (TakeGob(gob))
        m_gobs.push_back(gob);
}

void Scene::MoveGobAfter(Gob* gob, Gob* other)
{
    if (!TakeGob(gob))
        return;
    const auto found = std::find(m_gobs.begin(), m_gobs.end(), other);
    m_gobs.insert(found == m_gobs.end() ? m_gobs.begin() : std::next(found), gob);
}

void Scene::MoveGobBefore(Gob* gob, Gob* other)
{
    if (!TakeGob(gob))
        return;
    // With `other` absent the gob goes to the front rather than being lost.
    const auto found = std::find(m_gobs.begin(), m_gobs.end(), other);
    m_gobs.insert(found == m_gobs.end() ? m_gobs.begin() : found, gob);
}

void Scene::AddGob(Gob* gob)
{
    if (gob->GetModel() != nullptr)
        AddPartLightsAndEmitters(gob->GetRootPart());
    m_gobs.push_back(gob);
    if (gob->AsCameraInterface() != nullptr)
        m_cameras.push_back(gob);
}

void Scene::RemoveGob(Gob* gob)
{
    if (gob->GetModel() != nullptr)
        RemovePartLightsAndEmitters(gob->GetRootPart());
    EraseLast(m_gobs, gob);
    if (gob->AsCameraInterface() != nullptr)
        EraseLast(m_cameras, gob);
}

void Scene::AddPartLightsAndEmitters(Part* part)
{
    if (part == nullptr)
        return;
    if (PartLight* light = part->AsLight())
        m_lightManager->AddLight(light);
    if (PartEmitter* emitter = part->AsEmitter()) {
        if (std::find(m_emitters.begin(), m_emitters.end(), emitter) == m_emitters.end())
            m_emitters.push_back(emitter);
    }
    for (Part* child : part->GetChildren())
        AddPartLightsAndEmitters(child);
}

void Scene::RemovePartLightsAndEmitters(Part* part)
{
    if (part == nullptr)
        return;
    if (PartLight* light = part->AsLight())
        m_lightManager->RemoveLight(light);
    if (PartEmitter* emitter = part->AsEmitter()) {
        const auto found = std::find(m_emitters.rbegin(), m_emitters.rend(), emitter);
        if (found != m_emitters.rend())
            m_emitters.erase(std::next(found).base());
    }
    for (Part* child : part->GetChildren())
        RemovePartLightsAndEmitters(child);
}

Scene* FindScene(const char* name)
{
    if (name == nullptr)
        return nullptr;
    for (Scene* scene : Registry())
        if (strcasecmp(scene->GetName(), name) == 0)
            return scene;
    return nullptr;
}

Scene* CurrentScene()
{
    return g_currentScene;
}

float GetSceneViewDistance()
{
    return g_viewDistance;
}

void SetSceneViewDistance(float distance)
{
    g_viewDistance = distance;
}

void EnableGobUpdateWhileDrawing()
{
    g_gobUpdateWhileDrawingArea = true;
}

void DisableGobUpdateWhileDrawing()
{
    g_gobUpdateWhileDrawingArea = false;
}

