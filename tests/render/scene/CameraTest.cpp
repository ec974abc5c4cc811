#include <gtest/gtest.h>

#include <memory>

#include "exobase/Quaternion.h"
#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"
#include "render/scene/Camera.h"
#include "render/scene/Scene.h"
#include "../device/DeviceTestSupport.h"

namespace {

// A gob that draws a white quad, two units wide, four units ahead of a
// camera at the origin looking down -z.
class QuadGob : public Gob {
public:
    QuadGob() : Gob("camera_test_quad") {}
    void UpdateTransform(int flag) override
    {
        Gob::UpdateTransform(flag);
        DeviceTest::PlainDrawingStateKeepingMatrices();
        glDisable(GL_ALPHA_TEST);
        const GLRender::ColouredVertex quad[4] = {{{-1, -1, -4}, {255, 255, 255, 255}},
                                                  {{1, -1, -4}, {255, 255, 255, 255}},
                                                  {{1, 1, -4}, {255, 255, 255, 255}},
                                                  {{-1, 1, -4}, {255, 255, 255, 255}}};
        GLRender::DrawColouredVertices(5, quad, 4);
        ++draws;
    }
    int draws = 0;
};

class CameraTest : public DeviceTest::DeviceFixture {
protected:
    void TearDown() override
    {
        Zel::ResetDeviceProfile();
        GLRender::ResetDeviceClassCacheForTest();
        DeviceTest::DeviceFixture::TearDown();
    }

    void SetUpScene()
    {
        m_scene.reset(Scene::New("camera_test"));
        m_camera.reset(Camera::Create("camera_test_eye"));
        m_camera->SetScene(m_scene.get());
    }

    std::unique_ptr<Scene> m_scene;
    std::unique_ptr<Camera> m_camera;
};

TEST(CameraStateTest, ViewportAndFieldOfViewTransitions)
{
    Camera camera("camera_state");
    camera.SetViewport(3, 4, 0, -2);
    int x, y, width, height;
    camera.GetViewport(x, y, width, height);
    EXPECT_EQ(width, 1);
    EXPECT_EQ(height, 1);

    camera.SetFieldOfView(30.0f);
    camera.StartFieldOfViewTransition(7, 90.0f, 1.0f);
    camera.Update(0.5f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 30.0f) << "an unknown curve holds the field of view";
    camera.Update(0.6f);
    EXPECT_EQ(camera.GetFieldOfViewTransition(), nullptr);

    camera.StartFieldOfViewTransition(CameraFovTransition::kLinear, 85.0f, 2.0f);
    camera.Update(0.5f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 43.75f);
    camera.StartFieldOfViewTransition(CameraFovTransition::kEaseOut, 60.0f, 1.0f);
    EXPECT_FLOAT_EQ(camera.GetFieldOfViewTransition()->startFov, 45.0f) << "a new transition restarts from 45";
    camera.StopFieldOfViewTransition(true);
    EXPECT_FLOAT_EQ(camera.GetFieldOfView(), 45.0f);
}

TEST_F(CameraTest, OffScreenViewportDrawsNothingButCountsTheFrame)
{
    SetUpScene();
    QuadGob quad;
    quad.SetScene(m_scene.get());
    m_camera->SetViewport(100000, 0, 64, 64);
    // Many times, so unbalanced matrix stacks would overflow.
    for (int frame = 1; frame <= 40; ++frame) {
        m_camera->Render();
        EXPECT_EQ(m_scene->GetFrameCount(), frame);
    }
    EXPECT_EQ(quad.draws, 0);
    EXPECT_EQ(m_camera->HasRendered(), 0);
    EXPECT_EQ(CurrentRenderCamera(), nullptr);

    m_camera->SetViewport(0, 0, 64, 64);
    m_camera->Render();
    EXPECT_EQ(quad.draws, 1);
    EXPECT_EQ(m_camera->HasRendered(), 1);
}

TEST_F(CameraTest, ZeroFieldOfViewIsOrthographicOfTheViewportHeight)
{
    SetUpScene();
    m_camera->SetFieldOfView(0.0f);
    m_camera->SetViewport(0, 0, 40, 20);
    m_camera->Render();
    EXPECT_FLOAT_EQ(m_camera->GetOrthographicScale(), 0.2f);
    EXPECT_FLOAT_EQ(m_camera->GetPlane(5).offset, -0.2f);
    EXPECT_FLOAT_EQ(m_camera->GetPlane(3).offset, -0.4f);
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], GLTest::kWindowSize) << "the GL viewport comes back after a camera viewport";
}

TEST_F(CameraTest, RetinaTabletViewportIsScaled)
{
    Zel::SetDeviceProfile({Zel::DeviceKind::Tablet, 60, 1024, 768, 2.0});
    GLRender::ResetDeviceClassCacheForTest();
    ASSERT_TRUE(GLRender::IsRetinaTabletScreen());
    SetUpScene();
    glViewport(0, 0, 1024, 768);
    m_camera->Render();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1433);
    EXPECT_EQ(viewport[3], 1075);
}

TEST_F(CameraTest, QuadAheadFillsTheCentreAndNotBehind)
{
    SetUpScene();
    QuadGob quad;
    quad.SetScene(m_scene.get());
    const int centre = GLTest::kWindowSize / 2;
    const int corners[4][2] = {{1, 1}, {62, 1}, {1, 62}, {62, 62}};

    m_camera->Render();
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(centre, centre), {255, 255, 255, 255}, 2));
    for (const auto& corner : corners)
        EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(corner[0], corner[1]), {0, 0, 0, 0}, 2));
    const CameraPlane& near = m_camera->GetPlane(0);
    EXPECT_FLOAT_EQ(near.normal.z, 1.0f);

    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    m_camera->SetOrientation(Quaternion::FromAxisAngle({0.0f, 1.0f, 0.0f}, kPi));
    m_camera->Render();
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(centre, centre), {0, 0, 0, 0}, 2));
    EXPECT_EQ(quad.draws, 2);
}

} // namespace

namespace {

TEST_F(CameraTest, ScreenAndWorldConversionsMeetAtTheViewportCentre)
{
    SetUpScene();
    m_camera->SetPosition(2.0f, 3.0f, 1.0f);
    m_camera->SetOrientation(Quaternion::FromAxisAngle({1.0f, 0.0f, 0.0f}, kPi / 2.0f));
    m_camera->SetViewport(0, 0, 64, 32);

    const Vector direction = m_camera->ScreenToWorldDirection(32.0f, 16.0f);
    const Vector expected = RotateVector(m_camera->GetOrientation(), {0.0f, 0.0f, -1.0f});
    EXPECT_NEAR(direction.x, expected.x, 1e-5f);
    EXPECT_NEAR(direction.y, expected.y, 1e-5f);
    EXPECT_NEAR(direction.z, expected.z, 1e-5f);

    float sx = 0.0f;
    float sy = 0.0f;
    const Vector ahead = m_camera->GetPosition() + expected * 5.0f;
    m_camera->WorldToScreen(false, ahead, sx, sy);
    EXPECT_NEAR(sx, 32.0f, 1e-3f);
    EXPECT_NEAR(sy, 16.0f, 1e-3f);

    // A point one pixel's worth up and right of the centre comes back there.
    const Vector offPixel = m_camera->ScreenToWorldDirection(40.0f, 20.0f);
    m_camera->WorldToScreen(false, m_camera->GetPosition() + offPixel * 7.0f, sx, sy);
    EXPECT_NEAR(sx, 40.0f, 1e-3f);
    EXPECT_NEAR(sy, 20.0f, 1e-3f);

    m_camera->SetFieldOfView(0.0f);
    m_camera->WorldToScreen(false, ahead, sx, sy);
    EXPECT_EQ(sx, 0.0f);
    EXPECT_EQ(sy, 0.0f);
}

} // namespace
