// What the director draws over everything: the pointer cursor's model where
// the pointer is, and during a mini-game the pause icon and, on a wide
// phone, the black side bars.
#include <gtest/gtest.h>

#include "datatools/GuiDirectorData.h"
#include "gui/CQVGuiDirector.h"
#include "platform/DisplayMetrics.h"
#include "render/device/GLRender.h"
#include "render/scene/FrameLists.h"
#include "render/textures/TextureLoading.h"
#include "GuiDrawTestSupport.h"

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

    // The left bar is 131 wide: all of the window goes black.
    Zel::SetDeviceProfile({Zel::DeviceKind::Phone, 0, 568, 320, 2.0});
    RenderOverRed();
    EXPECT_TRUE(GuiDrawTest::ColourAt(10, 10, 255, 0, 0)) << "no mini-game, no bars";
    SetMiniGameKindQuery(&KindTwoMiniGame);
    RenderOverRed();
    EXPECT_TRUE(GuiDrawTest::ColourAt(10, 10, 0, 0, 0));
    EXPECT_TRUE(GuiDrawTest::ColourAt(60, 40, 0, 0, 0));
}

} // namespace
