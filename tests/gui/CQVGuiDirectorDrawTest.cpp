// What the director draws over everything: the pointer cursor's model where
// the pointer is, and during a mini-game the pause icon and, on a wide
// phone, the black side bars.
#include <gtest/gtest.h>

#include "datatools/GuiDirectorData.h"
#include "gui/CQVGuiDirector.h"
#include "gui/CQVGuiPanel.h"
#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"
#include "render/scene/FrameLists.h"
#include "render/textures/TextureLoading.h"
#include "server/app/CServerExoApp.h"
#include "GuiDrawTestSupport.h"
#include "../render/scene/PixelTargetSupport.h"

namespace {

std::int32_t KindTwoMiniGame()
{
    return 2;
}

class CQVGuiDirectorDrawTest : public GuiDrawTest::Fixture {
protected:
    void SetUp() override
    {
        GuiDrawTest::Fixture::SetUp();
        for (const auto& [name, bytes] : DataTools::GuiDirectorFiles())
            WriteFile(name, bytes);
        Publish();
        // The scene's draw state, as the renderer's start-up sets it; no fog
        // left by an earlier test.
        GLRender::SetupDevice();
        glDisable(GL_FOG);
        m_savedQuery = GetMiniGameKindQuery();
    }
    void TearDown() override
    {
        SetMiniGameKindQuery(m_savedQuery);
        Zel::ResetDeviceProfile();
        GuiDrawTest::Fixture::TearDown();
    }

    // Fills the window red, then runs the director's draw pass.
    void RenderOverRed()
    {
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        Director().Render(0.0f);
    }

    MiniGameKindQuery m_savedQuery = nullptr;
};

TEST_F(CQVGuiDirectorDrawTest, TheCursorIsDrawnWithItsTipAtThePointer)
{
    // A 4:3 screen of the window's width: the scene's unit is 100 pixels.
    Director().SetScreenSize(64, 48);
    Director().SetCursor(1, false, false);
    ASSERT_EQ(Director().CreateCursor(), 1);
    Director().HandleMouseMove(20, 20);
    // The first pass reads the pictures.
    RenderOverRed();
    ServicePendingTextures();
    RenderOverRed();
    // "gui_mp_defaultu" is magenta, 12 pixels right of and below the tip.
    EXPECT_TRUE(GuiDrawTest::ColourAt(22, 22, 255, 0, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(30, 30, 255, 0, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(17, 22, 255, 0, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(35, 30, 255, 0, 0));

    // The pressed walk picture, centred on the pointer.
    Director().SetCursor(3, true, true);
    RenderOverRed();
    ServicePendingTextures();
    RenderOverRed();
    EXPECT_TRUE(GuiDrawTest::ColourAt(16, 16, 0, 255, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(24, 24, 0, 255, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(30, 30, 255, 0, 0));
}

TEST_F(CQVGuiDirectorDrawTest, ASuspendedCursorIsNotDrawnUntilItIsRestored)
{
    Director().SetScreenSize(64, 48);
    Director().SetCursor(1, false, false);
    ASSERT_EQ(Director().CreateCursor(), 1);
    Director().HandleMouseMove(20, 20);
    RenderOverRed();
    ServicePendingTextures();
    Director().SuspendCursor();
    RenderOverRed();
    EXPECT_TRUE(GuiDrawTest::ColourAt(22, 22, 255, 0, 0));
    // The pointer moved meanwhile: the cursor comes back where it now is.
    Director().HandleMouseMove(30, 10);
    Director().RestoreCursor();
    RenderOverRed();
    EXPECT_TRUE(GuiDrawTest::ColourAt(32, 12, 255, 0, 255));
    EXPECT_TRUE(GuiDrawTest::ColourAt(22, 22, 255, 0, 0));
}

TEST_F(CQVGuiDirectorDrawTest, PanelsAreDrawnAtTheDirectorsOpacity)
{
    Director().SetScreenSize(64, 48);
    CQVGuiPanel panel(&Director());
    panel.SetExtent({0, 0, 32, 32});
    panel.SetColour({0.0f, 0.0f, 1.0f});
    panel.SetAlpha(1.0f);
    Director().AddPanel(&panel, 0, false);
    struct Case {
        float opacity;
        int red;
        int blue;
    };
    const Case cases[] = {{1.0f, 0, 255}, {0.0f, 255, 0}, {0.5f, 128, 127}, {-3.0f, 255, 0}, {7.0f, 0, 255}};
    for (const Case& test : cases) {
        Director().SetDrawOpacity(test.opacity);
        RenderOverRed();
        EXPECT_TRUE(GuiDrawTest::ColourAt(10, 10, test.red, 0, test.blue)) << test.opacity;
        EXPECT_TRUE(GuiDrawTest::ColourAt(50, 40, 255, 0, 0)) << test.opacity;
        // What draws after the director's pass is not faded.
        EXPECT_FLOAT_EQ(GetGUIDrawOpacity(), 1.0f);
    }
    EXPECT_FLOAT_EQ(Director().GetDrawOpacity(), 1.0f);
    Director().RemovePanel(&panel);
}

TEST_F(CQVGuiDirectorDrawTest, ThePauseIconSitsByTheScreenAndWidePhonesGetSideBars)
{
    struct Case {
        const char* name;
        int pointWidth, pointHeight;
        std::int32_t kind;
        bool loadScreen;
        CQVGuiDirector::PauseIconLayout layout;
    };
    const Case cases[] = {
        {"desktop", 0, 0, 2, false, {960, 0}},
        {"1136 phone", 568, 320, 2, false, {960, 80, true, 131, 1035, 101}},
        {"1136 phone, other game", 568, 320, 1, false, {960, 80}},
        {"1136 phone, loading", 568, 320, 2, true, {960, 80}},
        {"960 phone", 480, 320, 2, false, {896, 80}},
    };
    for (const Case& test : cases) {
        if (test.pointWidth == 0)
            Zel::ResetDeviceProfile();
        else
            Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 0, test.pointWidth, test.pointHeight, 2.0});
        const CQVGuiDirector::PauseIconLayout layout = CQVGuiDirector::LayOutPauseIcon(test.kind, test.loadScreen);
        EXPECT_EQ(layout.x, test.layout.x) << test.name;
        EXPECT_EQ(layout.y, test.layout.y) << test.name;
        EXPECT_EQ(layout.sideBars, test.layout.sideBars) << test.name;
        EXPECT_EQ(layout.leftBarWidth, test.layout.leftBarWidth) << test.name;
        EXPECT_EQ(layout.rightBarLeft, test.layout.rightBarLeft) << test.name;
        EXPECT_EQ(layout.rightBarWidth, test.layout.rightBarWidth) << test.name;
    }

}

// Drawn on a target of the 1136 x 640 phone's size: the icon's square and
// the two black strips, at their pixels.
TEST_F(CQVGuiDirectorDrawTest, OnTheWidePhoneTheIconDrawsBetweenBlackStrips)
{
    constexpr int kWidth = 1136;
    constexpr int kHeight = 640;
    PixelTest::OffscreenTarget target(kWidth, kHeight);
    ASSERT_TRUE(target.Make());
    Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 0, 568, 320, 2.0});
    Director().SetScreenSize(kWidth, kHeight);
    // GUI rows count from the top.
    const auto at = [&](int x, int y, int red, int green, int blue) {
        return DeviceTest::ColourNear(x, kHeight - 1 - y, red, green, blue, 8);
    };
    const auto drawTwice = [&] {
        // The first pass reads the picture.
        RenderOverRed();
        ServicePendingTextures();
        RenderOverRed();
    };
    drawTwice();
    EXPECT_TRUE(at(10, 300, 255, 0, 0)) << "no mini-game, no strips";
    EXPECT_TRUE(at(990, 110, 255, 0, 0)) << "no mini-game, no icon";

    SetMiniGameKindQuery(&KindTwoMiniGame);
    struct Case {
        const char* name;
        bool paused;
        int red, green, blue;
    };
    // "i_pause" is orange, "i_pause3" (the player's pause on) yellow.
    for (const Case& test : {Case{"running", false, 255, 128, 0}, Case{"paused", true, 255, 255, 0}}) {
        std::unique_ptr<CServerExoApp> server;
        if (test.paused) {
            server = std::make_unique<CServerExoApp>();
            server->StartUp();
            server->ChangePauseBit(CClientExoApp::kPlayerPauseBit, true);
        }
        drawTwice();
        // The 64 x 64 square from (960, 80).
        for (const auto& [x, y] : {std::pair{960, 80}, std::pair{1023, 143}, std::pair{990, 110}})
            EXPECT_TRUE(at(x, y, test.red, test.green, test.blue)) << test.name << " icon at " << x << ", " << y;
        for (const auto& [x, y] : {std::pair{958, 110}, std::pair{1026, 110}, std::pair{990, 78}, std::pair{990, 146}})
            EXPECT_TRUE(at(x, y, 255, 0, 0)) << test.name << " beside the icon at " << x << ", " << y;
        // Strips of 131 and 101 pixels, the full height; the game between.
        for (const int y : {0, 320, 639}) {
            EXPECT_TRUE(at(0, y, 0, 0, 0)) << test.name;
            EXPECT_TRUE(at(130, y, 0, 0, 0)) << test.name;
            EXPECT_TRUE(at(131, y, 255, 0, 0)) << test.name;
            EXPECT_TRUE(at(1034, y, 255, 0, 0)) << test.name;
            EXPECT_TRUE(at(1035, y, 0, 0, 0)) << test.name;
            EXPECT_TRUE(at(1135, y, 0, 0, 0)) << test.name;
        }
    }
    target.Release();
    glViewport(0, 0, GuiDrawTest::kWindow, GuiDrawTest::kWindow);
}

} // namespace
