// Display settings on SDL's offscreen driver: the mode list is display 0's
// modes as SDL gives them, the current settings follow a full-screen client,
// and ChangeDisplaySettingsA switches the game window's mode.
#include "platform/win32/DisplaySettings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/PlatformCore.h"
#include "platform/win32/GLWindow.h"
#include "platform/win32/SystemParameters.h"
#include "platform/win32/WindowModes.h"
#include "platform/win32/Windows.h"

namespace {

class DisplaySettingsTest : public testing::Test {
protected:
    // Runs once for the whole suite. The window class has to be registered before MakeWindow can
    // create a window of it.
    static void SetUpTestSuite()
    {
        Zel::InitPlatform();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "DisplaySettingsTest";
        RegisterClassA(&windowClass);
    }

    void TearDown() override
    {
        // When both are still there, the context goes before the window it was made for.
        if (m_context)
            Zel::DestroyGLWindowContext(m_context);
        if (m_window)
            DestroyWindow(m_window);
    }

    // Keeps the handle in m_window so that TearDown destroys the window, and returns the record
    // behind it, whose size and SDL window the tests read.
    HWND_Mac& MakeWindow()
    {
        m_window = CreateWindowExA(0, "DisplaySettingsTest", "Display", 0, 0, 0, 0, 0, nullptr,
                                   nullptr, nullptr, nullptr);
        HWND_Mac* record = Zel::FindWindowRecord(m_window);
        EXPECT_NE(record, nullptr);
        return *record;
    }

    // The display modes EnumDisplaySettingsA must report, read from SDL.
    static std::vector<SDL_DisplayMode> ExpectedModes()
    {
        SDL_DisplayMode desktop{};
        EXPECT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
        std::vector<SDL_DisplayMode> modes;
        for (int i = 0; i < SDL_GetNumDisplayModes(0); ++i) {
            SDL_DisplayMode mode{};
            SDL_GetDisplayMode(0, i, &mode);
            // A mode must fit the desktop in both directions: on a 1024x768 desktop, 1280x720 is
            // left out for its width alone. Inserting at the front turns SDL's order, largest
            // first, into smallest first.
            if (mode.w <= desktop.w && mode.h <= desktop.h)
                modes.insert(modes.begin(), mode);
        }
        return modes;
    }

    HWND m_window = nullptr;
    SDL_GLContext m_context = nullptr;
};

TEST_F(DisplaySettingsTest, ModesAreThoseSdlGivesInReverseOrder)
{
    const std::vector<SDL_DisplayMode> expected = ExpectedModes();
    ASSERT_FALSE(expected.empty());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        DEVMODEA mode{};
        ASSERT_TRUE(EnumDisplaySettingsA(nullptr, static_cast<DWORD>(i), &mode));
        EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(expected[i].w));
        EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(expected[i].h));
        EXPECT_EQ(mode.dmBitsPerPel, SDL_BYTESPERPIXEL(expected[i].format) == 4 ? 32u
                                                                                 : SDL_BITSPERPIXEL(expected[i].format));
        EXPECT_EQ(mode.dmDisplayFrequency, static_cast<DWORD>(expected[i].refresh_rate));
        EXPECT_EQ(mode.dmFields, 0x205C0000u);
    }

    DEVMODEA untouched;
    // A known fill makes any write by a failing call show up in the comparison at the end.
    std::memset(&untouched, 0xCD, sizeof untouched);
    DEVMODEA probe = untouched;
    // Valid indices run from 0 to size - 1, so the size itself is the first one that ends the
    // enumeration.
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, static_cast<DWORD>(expected.size()), &probe));
    EXPECT_FALSE(EnumDisplaySettingsA("\\\\.\\DISPLAY2", 0, &probe));
    EXPECT_FALSE(EnumDisplaySettingsA(nullptr, 0, nullptr));
    EXPECT_EQ(std::memcmp(&probe, &untouched, sizeof probe), 0);
}

// Four bytes a pixel is a 32-bit mode with or without alpha: the desktop's
// usual format (the offscreen driver's too) leaves its fourth byte unused.
TEST_F(DisplaySettingsTest, AModeOfFourBytesAPixelHas32Bits)
{
    struct Case {
        Uint32 format;
        DWORD bits;
    };
    // RGB888 has 24 colour bits but takes four bytes, so it reports 32; RGB24 packs the same bits
    // into three bytes and reports 24.
    const Case cases[] = {
        {SDL_PIXELFORMAT_RGB888, 32},   {SDL_PIXELFORMAT_BGR888, 32}, {SDL_PIXELFORMAT_ARGB8888, 32},
        {SDL_PIXELFORMAT_RGB24, 24},    {SDL_PIXELFORMAT_RGB565, 16}, {SDL_PIXELFORMAT_ARGB2101010, 32},
    };
    std::vector<SDL_DisplayMode> modes;
    for (const Case& c : cases)
        modes.push_back(SDL_DisplayMode{c.format, 1280, 960, 60, nullptr});
    Zel::SetDisplayModeList(&modes);
    // An installed list is read in its own order, unlike SDL's modes, so index i belongs to
    // cases[i].
    for (std::size_t i = 0; i < modes.size(); ++i) {
        DEVMODEA mode{};
        ASSERT_TRUE(EnumDisplaySettingsA(nullptr, static_cast<DWORD>(i), &mode));
        EXPECT_EQ(mode.dmBitsPerPel, cases[i].bits) << SDL_GetPixelFormatName(cases[i].format);
    }
    // Null takes the test's list out again; other tests in this suite expect the modes SDL
    // reports.
    Zel::SetDisplayModeList(nullptr);
}

TEST_F(DisplaySettingsTest, CurrentSettingsAndWorkAreaFollowAFullScreenClient)
{
    SDL_Rect bounds{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &bounds), 0);
    HWND_Mac& window = MakeWindow();

    struct Case {
        bool fullScreen;
        int width;
        int height;
        int expectedWidth;
        int expectedHeight;
    };
    // The second row starts from the full-screen state the first one left, so it also shows that
    // the display's own size comes back. The windowed client's 640x480 must not be reported.
    const Case cases[] = {
        {true, 800, 600, 800, 600},
        {false, 640, 480, bounds.w, bounds.h},
    };
    for (const Case& c : cases) {
        Zel::ApplyWindowMode(window, c.fullScreen, c.width, c.height, Zel::kCurrentDisplay);
        for (const DWORD index : {ENUM_CURRENT_SETTINGS, ENUM_REGISTRY_SETTINGS}) {
            DEVMODEA mode{};
            ASSERT_TRUE(EnumDisplaySettingsA(nullptr, index, &mode));
            EXPECT_EQ(mode.dmPelsWidth, static_cast<DWORD>(c.expectedWidth));
            EXPECT_EQ(mode.dmPelsHeight, static_cast<DWORD>(c.expectedHeight));
        }
        RECT workArea{};
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0));
        EXPECT_EQ(workArea.left, bounds.x);
        EXPECT_EQ(workArea.top, bounds.y);
        // Right and bottom are the origin plus the size, so a display that does not start at 0,0
        // still gives a correct area.
        EXPECT_EQ(workArea.right, bounds.x + c.expectedWidth);
        EXPECT_EQ(workArea.bottom, bounds.y + c.expectedHeight);
    }
}

TEST_F(DisplaySettingsTest, ChangesSwitchTheGameWindowsMode)
{
    HWND_Mac& window = MakeWindow();
    m_context = Zel::CreateGLWindowContext(window.sdlWindow, 24, 8);
    ASSERT_NE(m_context, nullptr);

    DEVMODEA mode{};
    mode.dmPelsWidth = 640;
    mode.dmPelsHeight = 480;
    // The call names no window; it has to find the game window by itself, which here is the one
    // just made.
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(window.width, 640);
    EXPECT_EQ(window.height, 480);
    EXPECT_NE(SDL_GetWindowFlags(window.sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);

    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, 0), DISP_CHANGE_SUCCESSFUL);
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the bit of SDL_WINDOW_FULLSCREEN, so a result of 0
    // rules out both kinds of full screen.
    EXPECT_EQ(SDL_GetWindowFlags(window.sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
    // Going back to a window keeps the client size of the mode that was left.
    EXPECT_EQ(window.width, 640);

    // A mode needs the full-screen flag and the full-screen flag needs a mode; either one without
    // the other fails.
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, 2), DISP_CHANGE_FAILED);
    EXPECT_EQ(ChangeDisplaySettingsA(nullptr, CDS_FULLSCREEN), DISP_CHANGE_FAILED);

    DestroyWindow(m_window);
    // Cleared so that TearDown does not destroy the window a second time. With no game window
    // left, even the request that worked above must fail.
    m_window = nullptr;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_FAILED);
}

} // namespace
