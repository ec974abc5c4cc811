// A gob test that draws frames through a camera of its own scene into the
// 128 x 128 offscreen target, with solid images served by name.
#pragma once

#include <memory>

#include "GobTestSupport.h"
#include "PixelTargetSupport.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "render/textures/TextureLoading.h"

namespace PixelTest {

class CameraPixelFixture : public GobTest::GobFixture {
protected:
    void SetUp() override
    {
        GobFixture::SetUp();
        ASSERT_TRUE(m_target.Make());
        scene.reset(Scene::New("px_scene"));
        camera.reset(Camera::Create("px_eye"));
        camera->SetScene(scene.get());
    }
    // Gobs the test holds must go first.
    void TearDown() override
    {
        camera.reset();
        scene.reset();
        ServiceTextureCache();
        m_target.Release();
        GobFixture::TearDown();
    }

    // A frame as the program runs one: the scene's update, then its draw.
    void Frame()
    {
        ServiceTextureCache();
        scene->Update(0.0f);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera->Render();
    }

    std::unique_ptr<Scene> scene;
    std::unique_ptr<Camera> camera;

private:
    SolidImages m_images;
    OffscreenTarget m_target;
};

} // namespace PixelTest
