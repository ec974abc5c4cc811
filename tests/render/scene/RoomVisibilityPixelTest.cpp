// The test rooms seen from above through a camera, read back from an
// offscreen context with GL light 0 off as the main loop leaves it: only
// the rooms the current room sees are drawn, unless the scene draws all of
// them.
#include <gtest/gtest.h>

#include <memory>

#include "PixelTargetSupport.h"
#include "RoomTestSupport.h"
#include "exobase/TextStream.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/scene/Camera.h"
#include "render/scene/FrameLists.h"
#include "render/scene/Scene.h"

namespace {

using RoomTest::AreaTexts;

// The window's clear colour: what a room that is not drawn leaves.
constexpr GLTest::Pixel kClear{0, 255, 0, 255};

class RoomVisibilityPixelTest : public RoomTest::RoomFixture {
protected:
    void SetUp() override
    {
        PixelTest::SolidImages::colours = {{"zt_orange", {255, 128, 0, 255}},
                                           {"zt_blue", {0, 0, 255, 255}},
                                           {"zt_marker", {255, 255, 255, 255}},
                                           {"zt_flare", {0, 0, 0, 255}}};
        ForgetLight0State();
        DisableLight0();
        SetFrameTimeStep(0.1f);
        RoomTest::RoomFixture::SetUp();
        AreaTexts::texts.clear();
        TextStreamOpenHook = &AreaTexts::Open;
        TextStreamCloseHook = &AreaTexts::Close;
        BuildTwoRooms();
        m_scene->SetCurrentRoomByIndex(0);
        ASSERT_EQ(m_scene->UseVisibility(), 1);

        // Straight down from 30 above the rooms' shared edge: amber's floor
        // (x 0 to 10) on the left half of the window, cobalt's (x 10 to 20)
        // on the right.
        m_camera.reset(Camera::Create("rooms_eye"));
        m_camera->SetFieldOfView(60.0f);
        m_camera->SetPosition(10.0f, 5.0f, 30.0f);
        m_camera->SetScene(m_scene.get());
    }
    void TearDown() override
    {
        m_camera.reset();
        DestroyScene();
        ResetFrameLists();
        TextStreamOpenHook = nullptr;
        TextStreamCloseHook = nullptr;
        AreaTexts::texts.clear();
        RoomTest::RoomFixture::TearDown();
    }

    // Draws a frame and reads the pixel over the world point (x, y) of the
    // floor: the window spans 2 x 30 x tan(30 degrees) units.
    GLTest::Pixel FloorAt(float x, float y)
    {
        glClearColor(kClear[0] / 255.0f, kClear[1] / 255.0f, kClear[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        m_camera->Render();
        const float halfWidth = 30.0f * std::tan(30.0f * kDegreesToRadians);
        const auto pixel = [&](float offset) {
            return static_cast<int>((offset / halfWidth + 1.0f) * 0.5f * GLTest::kWindowSize);
        };
        return GLTest::ReadPixel(pixel(x - 10.0f), pixel(y - 5.0f));
    }

    PixelTest::SolidImages m_images;
    std::unique_ptr<Camera> m_camera;
};

TEST_F(RoomVisibilityPixelTest, OnlyTheRoomsTheCurrentRoomSeesAreDrawn)
{
    // Amber sees nothing: its floor, under its red light, is drawn; cobalt's
    // is not.
    AreaTexts::texts["zt_area.vis"] = "zt_amber 0\nzt_cobalt 0\n";
    ASSERT_EQ(m_scene->ReadVisibility("zt_area"), 1);
    ASSERT_EQ(m_scene->GetCurrentRoom(), m_scene->GetRoom(0));
    const GLTest::Pixel amber = FloorAt(5.0f, 5.0f);
    EXPECT_GT(amber[0], 100) << "amber's orange floor under its red light";
    EXPECT_LT(amber[1], 60);
    EXPECT_TRUE(GLTest::PixelNear(FloorAt(15.0f, 5.0f), kClear, 0)) << "cobalt is not drawn";
    EXPECT_TRUE(GLTest::PixelNear(FloorAt(15.0f, 2.0f), kClear, 0));

    // Listed under amber, cobalt is drawn too: its blue floor takes nothing
    // of the red light, and covers the clear colour.
    AreaTexts::texts["zt_area.vis"] = "zt_amber 1\n  zt_cobalt\n";
    ASSERT_EQ(m_scene->ReadVisibility("zt_area"), 1);
    EXPECT_FALSE(GLTest::PixelNear(FloorAt(15.0f, 5.0f), kClear, 20)) << "cobalt is drawn";
    EXPECT_FALSE(GLTest::PixelNear(FloorAt(5.0f, 5.0f), kClear, 20)) << "amber still is";

    // Drawing every room needs no list.
    AreaTexts::texts["zt_area.vis"] = "zt_amber 0\n";
    ASSERT_EQ(m_scene->ReadVisibility("zt_area"), 1);
    EXPECT_TRUE(GLTest::PixelNear(FloorAt(15.0f, 5.0f), kClear, 0));
    m_scene->DrawAllRooms();
    EXPECT_FALSE(GLTest::PixelNear(FloorAt(15.0f, 5.0f), kClear, 20)) << "cobalt is drawn";
    EXPECT_FALSE(GLTest::PixelNear(FloorAt(5.0f, 5.0f), kClear, 20));
}

} // namespace
