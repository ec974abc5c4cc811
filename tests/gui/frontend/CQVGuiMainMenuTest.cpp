// The title screen's menu is laid out for the game's drawing area: its
// layout's rectangle, widened to a drawing area wider than 1024, and laid out
// again when the display mode changes while it is on the screen.
#include "gui/frontend/CQVGuiMainMenu.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "../GuiFixture.h"
#include "platform/DisplayMetrics.h"
#include "platform/win32/DisplaySettings.h"

namespace {

using Zel::Test::GuiFixture;

class CQVGuiMainMenuTest : public GuiFixture {
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_entry = Zel::GetEntryState();
        AddLayout("mainmenu", DataTools::GuiPanelLayout{DataTools::GuiExtent{0, 0, 1024, 768}, {}, {}});
        Zel::SetDisplayModeList(&m_modes);
        m_client.GetCore()->guiDirector = m_director.get();
    }

    void TearDown() override
    {
        m_client.GetCore()->CloseMainMenu();
        m_client.GetCore()->guiDirector = nullptr;
        Zel::SetDisplayModeList(nullptr);
        Zel::ResetDeviceProfile();
        Zel::GetEntryState() = m_entry;
        GuiFixture::TearDown();
    }

    static void SetDesktop(int width, int height)
    {
        Zel::DeviceProfile desktop;
        desktop.pointWidth = width;
        desktop.pointHeight = height;
        Zel::SetDeviceProfile(desktop);
    }

    static SDL_DisplayMode Mode(int width, int height)
    {
        return SDL_DisplayMode{SDL_PIXELFORMAT_RGB888, width, height, 60, nullptr};
    }

    const std::vector<SDL_DisplayMode> m_modes = {Mode(1600, 1200), Mode(1280, 960), Mode(1024, 768)};
    Zel::EntryState m_entry;
};

TEST_F(CQVGuiMainMenuTest, TheMenuOnTheScreenIsLaidOutAgainForEachDisplayMode)
{
    CClientAppCore& core = *m_client.GetCore();
    SetDesktop(1920, 1080);
    m_client.ShowMainMenu();
    ASSERT_NE(dynamic_cast<CQVGuiMainMenu*>(core.mainMenu), nullptr);
    EXPECT_EQ(core.mainMenu->GetExtent(), (CQVGuiExtent{0, 0, 1920, 768}));
    EXPECT_TRUE(core.mainMenu->HasFlags(CQVGuiPanelFlags::kPositioned));

    // A drawing area of 1024 or less takes the layout's width again.
    struct Case {
        int desktopWidth;
        std::int32_t mode;
        std::int32_t width;
    };
    for (const Case& c : {Case{1440, 1, 1440}, Case{1024, 2, 1024}, Case{1600, 0, 1600}}) {
        SCOPED_TRACE(c.desktopWidth);
        SetDesktop(c.desktopWidth, 768);
        ASSERT_EQ(m_client.SetDisplayMode(c.mode, 2), 1);
        EXPECT_EQ(m_director->GetScreenWidth(), c.width);
        EXPECT_EQ(core.mainMenu->GetExtent(), (CQVGuiExtent{0, 0, c.width, 768}));
    }

    // A menu off the screen is left as it is.
    m_director->RemovePanel(core.mainMenu);
    SetDesktop(1920, 1080);
    ASSERT_EQ(m_client.SetDisplayMode(1, 2), 1);
    EXPECT_EQ(m_director->GetScreenWidth(), 1920);
    EXPECT_EQ(core.mainMenu->GetExtent().width, 1600);
}

} // namespace
