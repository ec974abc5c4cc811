// The logical processor count and the desktop rectangle.
#include "platform/win32/SystemQueries.h"

#include <gtest/gtest.h>
#include <SDL.h>
#include <unistd.h>

namespace {

TEST(SystemQueriesTest, ProcessorCountIsTheSystemsOnlineCount)
{
    EXPECT_EQ(Zel::GetLogicalProcessorCount(), sysconf(_SC_NPROCESSORS_ONLN));
}

TEST(SystemQueriesTest, DesktopIsAllZeroWithoutDisplays)
{
    if (SDL_WasInit(SDL_INIT_VIDEO))
        GTEST_SKIP() << "another test left SDL video running";
    const Zel::ScreenRect desktop = Zel::GetDesktopRect();
    EXPECT_EQ(desktop.x, 0);
    EXPECT_EQ(desktop.y, 0);
    EXPECT_EQ(desktop.width, 0);
    EXPECT_EQ(desktop.height, 0);
}

TEST(SystemQueriesTest, DesktopCoversTheDisplays)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_GE(SDL_GetNumVideoDisplays(), 1);
    SDL_Rect first{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &first), 0);
    const Zel::ScreenRect desktop = Zel::GetDesktopRect();
    EXPECT_LE(desktop.x, first.x);
    EXPECT_LE(desktop.y, first.y);
    EXPECT_GE(desktop.x + desktop.width, first.x + first.w);
    EXPECT_GE(desktop.y + desktop.height, first.y + first.h);
    if (SDL_GetNumVideoDisplays() == 1) {
        EXPECT_EQ(desktop.width, first.w);
        EXPECT_EQ(desktop.height, first.h);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
