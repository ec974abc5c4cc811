// Window modes and letterboxing: the scale, offsets and GL viewport of the
// worked cases, mode changes that do nothing, resize and centre the window or
// reset the cursor clip, and a user's resize of the SDL window.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/GLWindow.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/WindowModes.h"
#include "render/gles1/GLEntryPoints.h"
#include "WindowTestSupport.h"

namespace {

using namespace Zel::Test;

class WindowModesTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ClipCursor(nullptr);
    }

    static void ExpectClip(const RECT& expected, BOOL set)
    {
        RECT clip{};
        EXPECT_EQ(GetClipCursor(&clip), set);
        EXPECT_EQ(clip.left, expected.left);
        EXPECT_EQ(clip.top, expected.top);
        EXPECT_EQ(clip.right, expected.right);
        EXPECT_EQ(clip.bottom, expected.bottom);
    }

    void ExpectSdlWindow(int x, int y, int width, int height) const
    {
        int actualX = 0;
        int actualY = 0;
        int actualWidth = 0;
        int actualHeight = 0;
        SDL_GetWindowPosition(m_sdlWindow, &actualX, &actualY);
        SDL_GetWindowSize(m_sdlWindow, &actualWidth, &actualHeight);
        EXPECT_EQ(actualX, x);
        EXPECT_EQ(actualY, y);
        EXPECT_EQ(actualWidth, width);
        EXPECT_EQ(actualHeight, height);
    }
};

TEST_F(WindowModesTest, ScaleOffsetsAndViewportOfTheWorkedCases)
{
    const SDL_GLContext context = Zel::CreateGLWindowContext(m_sdlWindow, 24, 8);
    ASSERT_NE(context, nullptr);
    struct Case {
        int clientWidth;
        int clientHeight;
        int sdlWidth;
        int sdlHeight;
        double scale;
        int offsetX;
        int offsetY;
        SDL_Rect viewport;
    };
    const Case cases[] = {
        {1136, 640, 1136, 640, 1.0, 0, 0, {0, 0, 1136, 640}},
        {1024, 768, 1136, 640, 1.2, 141, 0, {142, 0, 853, 640}},
        {1024, 576, 1024, 768, 1.0, 0, 96, {0, 96, 1024, 576}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testing::Message() << testCase.clientWidth << "x" << testCase.clientHeight
                                        << " in " << testCase.sdlWidth << "x"
                                        << testCase.sdlHeight);
        SDL_SetWindowSize(m_sdlWindow, testCase.sdlWidth, testCase.sdlHeight);
        m_record->width = testCase.clientWidth;
        m_record->height = testCase.clientHeight;
        Zel::UpdateWindowScale(*m_record);
        Zel::UpdateWindowViewport(*m_record);
        EXPECT_DOUBLE_EQ(m_record->scaleX, testCase.scale);
        EXPECT_DOUBLE_EQ(m_record->scaleY, testCase.scale);
        EXPECT_EQ(m_record->offsetX, testCase.offsetX);
        EXPECT_EQ(m_record->offsetY, testCase.offsetY);
        EXPECT_EQ(m_record->viewport.x, testCase.viewport.x);
        EXPECT_EQ(m_record->viewport.y, testCase.viewport.y);
        EXPECT_EQ(m_record->viewport.w, testCase.viewport.w);
        EXPECT_EQ(m_record->viewport.h, testCase.viewport.h);
        // The GL viewport covers the client.
        GLint glViewportRect[4] = {};
        glGetIntegerv(GL_VIEWPORT, glViewportRect);
        EXPECT_EQ(glViewportRect[2], testCase.clientWidth);
        EXPECT_EQ(glViewportRect[3], testCase.clientHeight);
    }
    // Without the window's context current there is no viewport.
    SDL_GL_MakeCurrent(m_sdlWindow, nullptr);
    Zel::UpdateWindowViewport(*m_record);
    EXPECT_EQ(m_record->viewport.w, 0);
    Zel::DestroyGLWindowContext(context);
}

// A window grown past the display's 1024 x 768, as a wide phone's screen
// asks, draws to its last column and row, whatever size the SDL window
// was made with.
TEST_F(WindowModesTest, AWindowGrownPastTheDisplayDrawsItsLastColumnAndRow)
{
    Zel::ApplyWindowMode(*m_record, false, 1334, 750, Zel::kCurrentDisplay);
    const SDL_GLContext context = Zel::CreateGLWindowContext(m_sdlWindow, 24, 8);
    ASSERT_NE(context, nullptr);
    glViewport(0, 0, 1334, 750);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    std::uint8_t corner[4] = {};
    glReadPixels(1333, 749, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner);
    EXPECT_EQ(corner[0], 255);
    EXPECT_EQ(corner[1], 0);
    Zel::DestroyGLWindowContext(context);
}

TEST_F(WindowModesTest, AModeThatChangesNothingTouchesNothing)
{
    SDL_SetWindowPosition(m_sdlWindow, 10, 20);
    const RECT clip{0, 0, 100, 100};
    ClipCursor(&clip);
    Zel::ApplyWindowMode(*m_record, false, 0, 0, Zel::kCurrentDisplay);
    Zel::ApplyWindowMode(*m_record, false, kTestWidth, kTestHeight, 0);
    Zel::ApplyWindowMode(*m_record, false, -5, -5, Zel::kCurrentDisplay);
    ExpectSdlWindow(10, 20, kTestWidth, kTestHeight);
    ExpectClip(clip, TRUE);
}

TEST_F(WindowModesTest, AWindowedSizeResizesAndCentresTheWindow)
{
    const RECT clip{0, 0, 100, 100};
    ClipCursor(&clip);
    Zel::ApplyWindowMode(*m_record, false, 800, 600, Zel::kCurrentDisplay);
    EXPECT_EQ(m_record->width, 800);
    EXPECT_EQ(m_record->height, 600);
    EXPECT_EQ(m_record->scaleX, 1.0);
    ExpectSdlWindow((1024 - 800) / 2, (768 - 600) / 2, 800, 600);
    ExpectClip(clip, TRUE);
}

TEST_F(WindowModesTest, FullScreenLetterboxesTheClientAndResetsTheClip)
{
    const RECT clip{0, 0, 100, 100};
    ClipCursor(&clip);
    Zel::ApplyWindowMode(*m_record, true, 1024, 576, Zel::kCurrentDisplay);
    EXPECT_TRUE(SDL_GetWindowFlags(m_sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    // The window fills the 1024 x 768 display; the client keeps its size.
    EXPECT_EQ(m_record->width, 1024);
    EXPECT_EQ(m_record->height, 576);
    EXPECT_EQ(m_record->offsetY, 96);
    // The desktop counts the display with the full-screen client's size.
    ExpectClip(RECT{0, 0, 1024, 576}, FALSE);
    // Full screen keeps its size against SetWindowPos.
    SetWindowPos(m_window, nullptr, 0, 0, 640, 480, 0);
    EXPECT_EQ(m_record->width, 1024);

    // Back to a window: the clip is reset again.
    ClipCursor(&clip);
    Zel::ApplyWindowMode(*m_record, false, 0, 0, Zel::kCurrentDisplay);
    EXPECT_FALSE(SDL_GetWindowFlags(m_sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP);
    ExpectClip(RECT{0, 0, 1024, 768}, FALSE);
}

TEST_F(WindowModesTest, AResizedSdlWindowLetterboxesTheClient)
{
    SDL_SetWindowSize(m_sdlWindow, 1136, 640);
    DrainMessages();
    EXPECT_EQ(m_record->width, kTestWidth);
    EXPECT_DOUBLE_EQ(m_record->scaleX, 1.2);
    EXPECT_EQ(m_record->offsetX, 141);
}

} // namespace
