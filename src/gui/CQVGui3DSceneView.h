// A plain control that shows a small 3D scene inside its panel: a character
// model, a room, an item on a bench. The panel that owns it fills the
// scene; the view keeps the scene's viewport on its own rectangle.
#pragma once

#include "gui/CQVGuiControl.h"
#include "gui/CQVGuiScene.h"

class CQVGui3DSceneView : public CQVGuiControl {
public:
    CQVGui3DSceneView() = default;

    // The control and the scene take the extent.
    void SetExtent(const CQVGuiExtent& extent) override;
    void Draw(float timeStep) override;

    CQVGuiScene& GetScene() { return m_scene; }
    const CQVGuiScene& GetScene() const { return m_scene; }

private:
    CQVGuiScene m_scene;
};
