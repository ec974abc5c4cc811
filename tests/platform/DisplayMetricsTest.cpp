/*
 * Checks how the game's screen size follows from the display's size in points, where the screen
 * bounds come from with and without SDL video, and how the documents folder is found and copied
 * into a buffer. GetGameScreenSize is tested against GameScreenSizeForPoints, so the same rules
 * are applied to the real display. The bounds tests depend on whether SDL video runs, which is
 * state shared by the whole process.
 */
#include "platform/DisplayMetrics.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "support/ScopedEnvironment.h"

namespace {

using Zel::Test::ScopedEnvironment;

TEST(GameScreenSize, DeviceFamiliesAreToldApartByTheirWidth)
{
    struct Case {
        int pointWidth;
        int pointHeight;
        int width;
        int height;
        int phoneLayout;
    };
    // Some sizes are doubled (480x320 to 960x640), others scaled to a fixed height with the
    // fraction dropped: 736 * 750 / 414 is 1333.3, giving 1333x750, and 1194 * 768 / 834 is
    // 1099.5, giving 1099x768. Unmatched widths pass through unchanged, as does the upright
    // 320x568.
    const Case cases[] = {
        {480, 320, 960, 640, 1},     {568, 320, 1136, 640, 1},    {667, 375, 1334, 750, 1},
        {812, 375, 1624, 750, 1},    {736, 414, 1333, 750, 1},    {1194, 834, 1099, 768, 0},
        {1366, 1024, 1024, 768, 0},  {1024, 768, 1024, 768, 0},   {1112, 834, 1112, 834, 0},
        {1920, 1080, 1920, 1080, 0}, {320, 568, 320, 568, 0},
    };
    for (const Case& c : cases) {
        // Starting from -1 shows that both values are written, even for sizes passed through
        // unchanged.
        int width = -1;
        int height = -1;
        EXPECT_EQ(Zel::GameScreenSizeForPoints(c.pointWidth, c.pointHeight, &width, &height),
                  c.phoneLayout)
            << c.pointWidth << "x" << c.pointHeight;
        EXPECT_EQ(width, c.width) << c.pointWidth << "x" << c.pointHeight;
        EXPECT_EQ(height, c.height) << c.pointWidth << "x" << c.pointHeight;
    }
}

TEST(ScreenBounds, FallBackToTheBaseResolutionWithoutSdlVideo)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "SDL video was left running by an earlier test";
    const Zel::ScreenRect bounds = Zel::GetScreenBounds();
    EXPECT_EQ(bounds.width, Zel::kFallbackScreenWidth);
    EXPECT_EQ(bounds.height, Zel::kFallbackScreenHeight);
    int width = 0;
    int height = 0;
    EXPECT_EQ(Zel::GetGameScreenSize(&width, &height), 0);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
}

TEST(ScreenBounds, ComeFromTheMainDisplayWhenSdlVideoRuns)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Rect display{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0) << SDL_GetError();
    const Zel::ScreenRect bounds = Zel::GetScreenBounds();
    int width = 0;
    int height = 0;
    int expectedWidth = 0;
    int expectedHeight = 0;
    // Must be asked before SDL video is shut down below; afterwards the fallback size would be
    // used instead of the display's.
    const int phoneLayout = Zel::GetGameScreenSize(&width, &height);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);

    EXPECT_EQ(bounds.x, display.x);
    EXPECT_EQ(bounds.y, display.y);
    EXPECT_EQ(bounds.width, display.w);
    EXPECT_EQ(bounds.height, display.h);
    // Expected values are worked out from the display's own bounds, so the test holds for whatever
    // display is present.
    EXPECT_EQ(phoneLayout,
              Zel::GameScreenSizeForPoints(display.w, display.h, &expectedWidth, &expectedHeight));
    EXPECT_EQ(width, expectedWidth);
    EXPECT_EQ(height, expectedHeight);
}

TEST(DocumentsFolder, FollowsTheXdgDataHomeRule)
{
    const ScopedEnvironment home("HOME", "/home/player");
    struct Case {
        const char* dataHome;
        const char* expected;
    };
    // Only an absolute XDG_DATA_HOME counts. Unset, empty and relative values all fall back to
    // .local/share below HOME.
    const Case cases[] = {
        {"/data/home", "/data/home"},
        {nullptr, "/home/player/.local/share"},
        {"", "/home/player/.local/share"},
        {"relative/data", "/home/player/.local/share"},
    };
    for (const Case& c : cases) {
        const ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        char buffer[256] = {};
        Zel::GetDocumentsFolderPath(buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.expected) << (c.dataHome ? c.dataHome : "unset");
    }
}

TEST(DocumentsFolder, ALongerPathIsCutAndTerminated)
{
    const ScopedEnvironment dataHome("XDG_DATA_HOME", "/abcdefgh");
    // Six bytes, of which the function is told of five: four characters and the terminator fit,
    // and the sixth must keep its '#'.
    char buffer[6] = {'#', '#', '#', '#', '#', '#'};
    Zel::GetDocumentsFolderPath(buffer, 5);
    EXPECT_STREQ(buffer, "/abc");
    EXPECT_EQ(buffer[5], '#');

    Zel::GetDocumentsFolderPath(buffer, 1);
    EXPECT_STREQ(buffer, "");
    // A null buffer must be accepted even with a size above 0. Returning at all is the check.
    Zel::GetDocumentsFolderPath(nullptr, 10);
}

} // namespace
