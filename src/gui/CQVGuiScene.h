// A small 3D scene drawn inside a rectangle through its own camera: the
// models of a scene view, the main-menu room, the pointer cursor. The scene
// owns its models.
#pragma once

#include <memory>
#include <vector>

#include "exobase/Vector.h"
#include "gui/CQVGuiDrawable.h"

class Camera;
class Gob;
class Scene;

class CQVGuiScene : public CQVGuiDrawable {
public:
    static constexpr float kNearClip = 0.1f;
    static constexpr float kFarClip = 10000.0f;

    CQVGuiScene();
    // Deletes the models, the camera and the scene, then lets go of the
    // resource images the GUI has left.
    ~CQVGuiScene() override;
    CQVGuiScene(const CQVGuiScene&) = delete;
    CQVGuiScene& operator=(const CQVGuiScene&) = delete;

    // A new model of that name inserted at the index and put into the
    // scene; null, with the scene unchanged, when there is no such model.
    Gob* AddModel(const char* modelName, int index);
    // Before the entry at the index, or at the end for any index outside
    // the models; 0 for a null model.
    int InsertModel(Gob* model, int index, bool putIntoScene);
    // Takes the entry out, deleting the model with the flag; 0 for an index
    // outside the models.
    int RemoveModel(int index, bool deleteModel);
    Gob* GetModel(int index) const;
    int GetModelCount() const { return static_cast<int>(m_models.size()); }

    // Updates the scene, then renders it through the camera clipped to the
    // extent, clearing depth and stencil and filling with the clear colour.
    void Draw(float timeStep) override;
    // A scene has no layout struct of its own.
    void LoadFromLayout(const CResGFF& layout, const CResGFFStruct& control, const char* label) override;

    void SetClearColour(const Vector& colour) { m_clearColour = colour; }
    const Vector& GetClearColour() const { return m_clearColour; }
    Scene* GetScene() const { return m_scene.get(); }
    Camera* GetCamera() const { return m_camera.get(); }

private:
    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<Camera> m_camera;
    std::vector<Gob*> m_models;
    // (-1, -1, -1): no fill.
    Vector m_clearColour{-1.0f, -1.0f, -1.0f};
};
