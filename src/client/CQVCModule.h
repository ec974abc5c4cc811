// The client's copy of the module. This form holds the game camera's view
// and the view saved when the player's free-look camera took over, which
// the module gives back when the game takes the camera again.
#pragma once

#include <cstdint>

#include "exobase/Vector.h"
#include "game/CGameObject.h"

class CQVCArea;

class CQVCModule : public CGameObject {
public:
    // Where the game camera looks from and toward, and how far it stands
    // behind what it follows.
    struct CameraView {
        Vector position;
        Vector facing{0.0f, 1.0f, 0.0f};
        float pitch = 0.0f;
        float distance = 0.0f;
    };

    // The module is given its id when the module message arrives.
    CQVCModule();
    ~CQVCModule() override;

    const CameraView& GetCamera() const { return m_camera; }
    void SetCamera(const CameraView& view) { m_camera = view; }
    // Keeps the current view to come back to.
    void SaveCamera() { m_savedCamera = m_camera; }
    // The camera takes the saved view back.
    void RestoreSavedCamera() { m_camera = m_savedCamera; }

    // Turns the camera to look at the point from where it stands; a point
    // at the camera's own place leaves it as it is.
    void AimCamera(const Vector& target);

    // The client area the player is in; null while there is none.
    CQVCArea* GetArea() const { return m_area; }
    void SetArea(CQVCArea* area) { m_area = area; }

    CQVCModule* AsClientModule() override { return this; }

private:
    CQVCArea* m_area = nullptr;
    CameraView m_camera;
    CameraView m_savedCamera;
};
