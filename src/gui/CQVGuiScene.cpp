/*
 * Keeps a list of models beside one scene and one camera and renders the scene into the drawable's
 * rectangle. The constructor joins the camera to the scene, models enter the list through
 * InsertModel, and Draw advances the scene before rendering it. The destructor deletes the models
 * still listed.
 */
#include "gui/CQVGuiScene.h"

#include "render/gui/GUIDraw.h"
#include "render/scene/Camera.h"
#include "render/scene/Gob.h"
#include "render/scene/Scene.h"
#include "resources/CExoResourceManager.h"
#include "resources/ImageSourceRelease.h"

namespace {

constexpr const char* kSceneName = "scene";
constexpr const char* kCameraName = "camera";
constexpr std::size_t kInitialModelCapacity = 16;

// The scene's tile grid is never used by a GUI scene; it is set up as every
// scene's is.
constexpr int kTileGridWidth = 10;
constexpr int kTileGridHeight = 10;
constexpr int kTileGridA = 5;
constexpr int kTileGridB = 1;
constexpr float kTileGridSpacing = 10.0f;

} // namespace

CQVGuiScene::CQVGuiScene()
    : m_scene(Scene::New(kSceneName)), m_camera(Camera::Create(kCameraName))
{
    m_models.reserve(kInitialModelCapacity);
    if (m_scene == nullptr || m_camera == nullptr) {
        return;
    }
    m_scene->InitTileGrid(kTileGridWidth, kTileGridHeight, kTileGridA, kTileGridB, kTileGridSpacing);
    m_scene->EnableMotion();
    m_scene->SetCurrentRoom(nullptr);
    m_camera->SetNearFar(kNearClip, kFarClip);
    m_camera->SetScene(m_scene.get());
}

CQVGuiScene::~CQVGuiScene()
{
    for (Gob* model : m_models) {
        DeleteGobWhenSafe(model);
    }
    m_models.clear();
    // The camera holds a raw pointer to the scene, so it goes first. The explicit resets also put
    // both ahead of the image release below; left to member destruction, they would outlive that
    // call.
    m_camera.reset();
    m_scene.reset();
    ReleasePendingImageSources(GetExoResourceManager());
}

Gob* CQVGuiScene::AddModel(const char* modelName, int index)
{
    Gob* model = CreateModelGob(modelName, nullptr, nullptr, nullptr);
    if (model == nullptr) {
        return nullptr;
    }
    InsertModel(model, index, true);
    return model;
}

int CQVGuiScene::InsertModel(Gob* model, int index, bool putIntoScene)
{
    if (model == nullptr) {
        return 0;
    }
    // With 3 models, index 1 inserts before the second, while 3 or -1 appends.
    if (index >= 0 && index < GetModelCount()) {
        m_models.insert(m_models.begin() + index, model);
    } else {
        m_models.push_back(model);
    }
    if (putIntoScene) {
        model->SetScene(m_scene.get());
    }
    return 1;
}

int CQVGuiScene::RemoveModel(int index, bool deleteModel)
{
    if (index < 0 || index >= GetModelCount()) {
        return 0;
    }
    Gob* model = m_models[static_cast<std::size_t>(index)];
    // Later models move down one index. With the flag clear, the destructor no longer reaches this
    // model, so deleting it falls to the caller.
    m_models.erase(m_models.begin() + index);
    if (deleteModel) {
        DeleteGobWhenSafe(model);
    }
    return 1;
}

Gob* CQVGuiScene::GetModel(int index) const
{
    return index >= 0 && index < GetModelCount() ? m_models[static_cast<std::size_t>(index)] : nullptr;
}

void CQVGuiScene::Draw(float timeStep)
{
    if (m_scene == nullptr || m_camera == nullptr) {
        return;
    }
    // The update comes before the clip test, so the scene's time advances even when the push fails
    // and nothing is rendered.
    m_scene->Update(timeStep);
    if (PushGUIClipRect(m_extent.left, m_extent.top, m_extent.width, m_extent.height, m_clearColour, true, 1.0f)) {
        m_camera->Render();
        PopGUIClipRect();
    }
}

void CQVGuiScene::LoadFromLayout(const CResGFF&, const CResGFFStruct&, const char*)
{
}
