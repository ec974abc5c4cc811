/*
 * Tests the platform layer around SDL: start-up, the event pump, the event filter, the test
 * window, shutdown and process exit. Events pushed into SDL's queue are pumped to the application
 * hooks and then to three routes, each of which appends to the shared g_log, so one comparison
 * checks both delivery and order. Hooks, routes, steps and monitor are process-wide settings that
 * the fixtures put back. Exit is tested in child processes, since ExitApp ends the process it runs
 * in.
 */
#include "platform/PlatformCore.h"

#include <gtest/gtest.h>


#include <cstdio>
#include <string>
#include <vector>

#include "platform/KeyTables.h"

namespace {

std::vector<std::string> g_log;

void Record(const char* who, const SDL_Event& event)
{
    // SDL queues events of its own, such as window events, which would make the log unpredictable.
    // Only the user events pushed by the tests are recorded.
    if (event.type == SDL_USEREVENT)
        g_log.push_back(std::string(who) + " " + std::to_string(event.user.code));
}

void TranslateRoute(const SDL_Event& event) { Record("translate", event); }
void DirectInputRoute(const SDL_Event& event) { Record("dinput", event); }
void ControllerRoute(const SDL_Event& event) { Record("controller", event); }

// Consumes user events with this code.
constexpr Sint32 kConsumedCode = 7;

class RecordingHooks : public Zel::AppHooks {
public:
    void GetExtraCommandLine(std::string&) override {}
    void OnShutdown() override {}
    // Tells the exit's two paths apart in the exit code.
    int FilterExitCode(int code, bool immediate) override { return code + (immediate ? 10 : 1); }
    void Reserved() override {}
    int HandleEvent(const SDL_Event& event) override
    {
        // Recording comes before the decision, so a consumed event still leaves its "hooks" line.
        // A return of 0 keeps the event from the routes.
        Record("hooks", event);
        return event.type == SDL_USEREVENT && event.user.code == kConsumedCode ? 0 : 1;
    }
    void OnPump() override { g_log.push_back("pump"); }
};

int PushUserEvent(Sint32 code)
{
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    event.user.code = code;
    // SDL returns 1 when the event was queued, 0 when a filter dropped it and a negative value on
    // failure. The tests use this to see the filter at work.
    return SDL_PushEvent(&event);
}

int PushMouseButton(Uint32 type, Uint8 button)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    return SDL_PushEvent(&event);
}

class PlatformCoreTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_log.clear();
        Zel::StartPlatform(&hooks_);
        Zel::InitPlatform();
        Zel::SetEventRoutes({&TranslateRoute, &DirectInputRoute, &ControllerRoute});
    }

    void TearDown() override
    {
        // Shutdown comes first, while the hooks are still set and alive. The pointer to hooks_
        // must then be cleared, because the object is destroyed with the fixture.
        Zel::ShutdownPlatform();
        Zel::SetAppHooks(nullptr);
        Zel::SetEventRoutes({});
        Zel::SetShutdownSteps({});
        Zel::SetEventMonitor(nullptr);
    }

    RecordingHooks hooks_;
};

TEST_F(PlatformCoreTest, PumpHandsEachEventToHooksThenRoutesInOrder)
{
    ASSERT_EQ(PushUserEvent(1), 1);
    ASSERT_EQ(PushUserEvent(2), 1);

    Zel::PumpPlatformEvents();

    const std::vector<std::string> expected = {
        "pump",
        "hooks 1", "translate 1", "dinput 1", "controller 1",
        "hooks 2", "translate 2", "dinput 2", "controller 2",
    };
    EXPECT_EQ(g_log, expected);
}

TEST_F(PlatformCoreTest, ZeroFromHooksConsumesTheEvent)
{
    PushUserEvent(kConsumedCode);
    PushUserEvent(8);

    Zel::PumpPlatformEvents();

    const std::vector<std::string> expected = {
        "pump", "hooks 7", "hooks 8", "translate 8", "dinput 8", "controller 8",
    };
    EXPECT_EQ(g_log, expected);
}

TEST_F(PlatformCoreTest, SuspendedPumpDoesNothingUntilEverySuspensionEnds)
{
    PushUserEvent(3);
    Zel::SuspendEventPump(true);
    Zel::SuspendEventPump(true);
    // Suspensions are counted: two begun and one ended leaves one, so the pump still does nothing.
    // Event 3 stays in the queue and is delivered once the count is back at zero.
    Zel::SuspendEventPump(false);

    Zel::PumpPlatformEvents();
    EXPECT_TRUE(g_log.empty());

    Zel::SuspendEventPump(false);
    Zel::PumpPlatformEvents();
    const std::vector<std::string> expected = {
        "pump", "hooks 3", "translate 3", "dinput 3", "controller 3",
    };
    EXPECT_EQ(g_log, expected);
}

std::vector<Uint32> g_monitored;

void MonitorEvent(const SDL_Event& event)
{
    g_monitored.push_back(event.type);
}

TEST_F(PlatformCoreTest, FilterDropsMouseButtonsWithoutNumberAfterTheMonitorSawThem)
{
    g_monitored.clear();
    Zel::SetEventMonitor(&MonitorEvent);

    // Button 0 is refused with a result of 0, for press and release alike. The monitor still lists
    // all four events, so it runs ahead of the filter's decision.
    EXPECT_EQ(PushMouseButton(SDL_MOUSEBUTTONDOWN, 0), 0);
    EXPECT_EQ(PushMouseButton(SDL_MOUSEBUTTONUP, 0), 0);
    EXPECT_EQ(PushMouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), 1);
    EXPECT_EQ(PushUserEvent(4), 1);

    const std::vector<Uint32> expected = {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP,
                                          SDL_MOUSEBUTTONDOWN, SDL_USEREVENT};
    EXPECT_EQ(g_monitored, expected);
}

TEST_F(PlatformCoreTest, StartUpBuildsTheKeyTables)
{
    // The fixture makes no separate call to build the tables, so these lookups show that start-up
    // has filled them.
    EXPECT_EQ(Zel::ScancodeToPCScanCode(SDL_SCANCODE_KP_ENTER), 0x11C);
    EXPECT_EQ(Zel::KeycodeToVirtualKey(SDLK_a), 0x41);
}

TEST_F(PlatformCoreTest, TestWindowIsMadeOnceAndKept)
{
    SDL_Window* window = Zel::GetTestGLWindow();
    ASSERT_NE(window, nullptr) << SDL_GetError();
    EXPECT_EQ(Zel::GetTestGLWindow(), window);
    EXPECT_STREQ(SDL_GetWindowTitle(window), "TESTGL");
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_NE(SDL_GetWindowFlags(window) & SDL_WINDOW_OPENGL, 0u);
}

int g_stepRuns = 0;

void CountingStep()
{
    ++g_stepRuns;
}

TEST_F(PlatformCoreTest, ShutdownRunsOnceAndTakesSDLDown)
{
    g_stepRuns = 0;
    Zel::SetShutdownSteps({&CountingStep});
    ASSERT_TRUE(Zel::IsPlatformUp());

    Zel::ShutdownPlatform();
    // The second call must find the platform down and leave the steps alone. TearDown calls it
    // once more, which relies on the same rule.
    Zel::ShutdownPlatform();

    EXPECT_EQ(g_stepRuns, 1);
    EXPECT_FALSE(Zel::IsPlatformUp());
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

void AnnouncingStep()
{
    // A counter changed in a child process can't be seen by the parent, so this step reports on
    // stderr, which the death test matches.
    std::fputs("controllers stopped\n", stderr);
}

class ExitAppDeathTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The threadsafe style starts the test program again for the child instead of continuing
        // in a bare fork, so SetUp runs there too.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The platform is taken down before the step is installed, so the step's line can't come
        // from here but only from ExitApp.
        Zel::ShutdownPlatform();
        Zel::SetShutdownSteps({&AnnouncingStep});
    }
    void TearDown() override { Zel::SetShutdownSteps({}); }

    RecordingHooks hooks_;
};

TEST_F(ExitAppDeathTest, ShutsDownAndEndsWithTheFilteredCode)
{
    // The hooks add 1 on the normal path and 10 on the immediate one, so code 3 ends as 4 or 13.
    // Both paths run the shutdown steps.
    EXPECT_EXIT(
        {
            Zel::StartPlatform(&hooks_);
            Zel::ExitApp(3, false);
        },
        testing::ExitedWithCode(4), "controllers stopped");
    EXPECT_EXIT(
        {
            Zel::StartPlatform(&hooks_);
            Zel::ExitApp(3, true);
        },
        testing::ExitedWithCode(13), "controllers stopped");
}

TEST_F(ExitAppDeathTest, PlatformNotUpSkipsTheShutdownSteps)
{
    // The hooks are set without starting the platform. The code is still filtered, 0 + 1 = 1,
    // while the anchored pattern allows no step output next to "exiting".
    EXPECT_EXIT(
        {
            Zel::SetAppHooks(&hooks_);
            std::fputs("exiting\n", stderr);
            Zel::ExitApp(0, false);
        },
        testing::ExitedWithCode(1), "^exiting\n$");
}

} // namespace
