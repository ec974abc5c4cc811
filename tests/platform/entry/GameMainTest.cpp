/*
 * Feeds hand-made SDL finger, window and app events to the game's hooks and checks what they leave
 * behind: the two touch drag axes, the pause bit, the audio session and the entry state. Finger
 * and window events go through the hooks' HandleEvent, while background and foreground events go
 * straight to AppLifecycleEventWatch. All of that state is process-wide, so the fixture builds a
 * fresh host before each of its tests and undoes fingers, axes and inputs afterwards. The tests at
 * the end need no host; they cover a stored setting, the notched screen heights and the start of
 * the services.
 */
#include "platform/entry/GameMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "audio/CExoSoundSystem.h"
#include "client/CClientAppCore.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "platform/DeviceServices.h"
#include "platform/EntryState.h"
#include "platform/Preferences.h"
#include "platform/ServiceStartup.h"
#include "platform/entry/CAppHost.h"

namespace {

// The game's own units. At the default display of 1024 x 768 one unit is one pixel, so a drag
// expected in a test is simply the difference of two Touch positions.
constexpr float kGameWidth = 1024.0f;
constexpr float kGameHeight = 768.0f;

// The hooks take plain functions, which cannot capture a test's locals, so a test steers the
// display and the mini-game through these variables. SetUp puts them back before each test.
int g_displayWidth = 1024;
int g_displayHeight = 768;
std::int32_t g_miniGameKind = 0;

std::int32_t Axis(bool vertical)
{
    return vertical ? kTouchDragVertical : kTouchDragHorizontal;
}

bool TestDisplaySize(int& width, int& height)
{
    width = g_displayWidth;
    height = g_displayHeight;
    return true;
}

std::int32_t TestMiniGameKind()
{
    return g_miniGameKind;
}

// Positions are fractions of the window from 0 to 1, as SDL reports touches, so callers divide
// game units or pixels by the matching size first.
SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

SDL_Event WindowEvent(Uint8 kind)
{
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    return event;
}

SDL_Event AppEvent(Uint32 type)
{
    SDL_Event event{};
    event.type = type;
    return event;
}

// A host with its client and options, the display and mini-game under the
// test's control, and every finger lifted and axis cleared afterwards.
class GameHooksTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The host comes first, because Client() reads through it and SetAutoRun needs the options
        // stored on the next line.
        SetAppHost(new CAppHost());
        Client().GetCore()->options = std::make_unique<CQVClientOptions>();
        g_displayWidth = 1024;
        g_displayHeight = 768;
        g_miniGameKind = 0;
        SetTouchHookInputs({&TestDisplaySize, &TestMiniGameKind});
        Zel::GetEntryState() = Zel::EntryState();
        Zel::SetGameControllerType(0);
        SetSoundDisabled(false);
    }

    void TearDown() override
    {
        g_miniGameKind = 0;
        // Fingers 1 to 3 are those the tests put down. They are lifted while the host and inputs
        // are still in place.
        for (SDL_FingerID finger = 1; finger <= 3; ++finger)
            Send(FingerEvent(SDL_FINGERUP, finger, 0.0f, 0.0f));
        // Lifting is not enough: with auto-run on, a vertical drag outlives its finger and would
        // run on into the next test.
        ResetTouchDragAxis(kTouchDragHorizontal);
        ResetTouchDragAxis(kTouchDragVertical);
        SetTouchHookInputs({});
        Zel::SetGameControllerType(0);
        // A pause for the background waits for the next in-game input read,
        // which these tests never make: it must not reach the next test's.
        Zel::GetEntryState().pausedByBackground = false;
        delete GetAppHost();
        SetAppHost(nullptr);
    }

    static CClientExoApp& Client() { return *GetAppHost()->GetClient(); }

    static void SetAutoRun(bool on) { Client().GetOptions()->SetAutoRun(on); }

    static int Send(const SDL_Event& event) { return GetGameHooks().HandleEvent(event); }

    // Positions in game units, nudged to the middle of the unit so that the
    // scaling back truncates to the same unit.
    static int Touch(Uint32 type, SDL_FingerID finger, int x, int y)
    {
        // For example y = 400 is sent as 400.5 / 768 and comes back as about 400.5, which
        // truncates to 400. Sent as 400 / 768, which binary cannot hold exactly, it could come
        // back just below and truncate to 399.
        return Send(FingerEvent(type, finger, (static_cast<float>(x) + 0.5f) / kGameWidth,
                                (static_cast<float>(y) + 0.5f) / kGameHeight));
    }

    // The raw drag on an axis: a range of 1024 keeps the ratio exact and
    // below 1, so reading it neither clamps nor raises the leash.
    static float Drag(bool vertical)
    {
        return ReadTouchDragAxisScaled(Axis(vertical), kGameWidth, false, 0.0f) * kGameWidth;
    }

    static bool IsPaused()
    {
        // The pause for lost focus or the background shows in this same player bit, so a true
        // result does not tell who paused the game.
        return Client().GetPauseBits(CClientExoApp::kPlayerPauseBit) != 0;
    }
};

TEST_F(GameHooksTest, AutoRunTapStopsAndDragKeepsRunningAfterLift)
{
    SetAutoRun(true);
    Touch(SDL_FINGERDOWN, 1, 500, 400);
    Touch(SDL_FINGERMOTION, 1, 500, 200);
    // The finger went up 200 units, yet the drag reads 150: with auto-run on the upward drag stops
    // there, while the 100 units of a later test come through whole. Up is negative.
    EXPECT_FLOAT_EQ(Drag(true), -150.0f);
    Touch(SDL_FINGERUP, 1, 500, 200);
    EXPECT_FLOAT_EQ(Drag(true), -150.0f) << "a drag keeps running after the finger lifts";
    EXPECT_FLOAT_EQ(Drag(false), 0.0f);

    Touch(SDL_FINGERDOWN, 1, 500, 400);
    Touch(SDL_FINGERMOTION, 1, 505, 410);
    // The kept run of -150 plus the new finger's 10 units down gives -140.
    EXPECT_FLOAT_EQ(Drag(true), -140.0f) << "a new drag adds to the running one";
    // Moving 5 across and 10 down is still small enough to count as a tap, so this lift clears the
    // run instead of keeping -140.
    Touch(SDL_FINGERUP, 1, 505, 410);
    EXPECT_FLOAT_EQ(Drag(true), 0.0f) << "a tap stops the run";
}

TEST_F(GameHooksTest, WithoutAutoRunTheDragFollowsTheFingerAndEndsOnLift)
{
    Touch(SDL_FINGERDOWN, 1, 500, 400);
    Touch(SDL_FINGERMOTION, 1, 530, 200);
    EXPECT_FLOAT_EQ(Drag(false), 30.0f);
    // The same upward motion as in the auto-run test, but without auto-run it is not cut to 150.
    EXPECT_FLOAT_EQ(Drag(true), -200.0f);
    Touch(SDL_FINGERUP, 1, 530, 200);
    EXPECT_FLOAT_EQ(Drag(false), 0.0f);
    EXPECT_FLOAT_EQ(Drag(true), 0.0f);
}

TEST_F(GameHooksTest, OnlyThePrimaryFingerDrivesTheAxes)
{
    SetAutoRun(true);
    Touch(SDL_FINGERDOWN, 1, 500, 400);
    Touch(SDL_FINGERMOTION, 1, 540, 300);
    Touch(SDL_FINGERDOWN, 2, 100, 100);
    // Had this finger counted, it would have added 800 units across and 600 down.
    Touch(SDL_FINGERMOTION, 2, 900, 700);
    EXPECT_FLOAT_EQ(Drag(false), 40.0f);
    EXPECT_FLOAT_EQ(Drag(true), -100.0f);
    Touch(SDL_FINGERMOTION, 1, 540, 290);
    // The drag is still measured from the first finger's start, 290 - 400. Folding it into the run
    // at the second touch would count the first 100 units again.
    EXPECT_FLOAT_EQ(Drag(true), -110.0f) << "the second finger did not fold the drag into the run";

    Touch(SDL_FINGERUP, 1, 540, 290);
    Touch(SDL_FINGERMOTION, 2, 300, 300);
    EXPECT_FLOAT_EQ(Drag(true), -110.0f) << "no finger is primary after the first lifts";
    // Only the vertical drag runs on after a lift; the 40 units across end with the finger.
    EXPECT_FLOAT_EQ(Drag(false), 0.0f);

    // Finger 2 is still down here but never inherited the primary role, so the role is free for
    // the next finger that lands.
    Touch(SDL_FINGERDOWN, 3, 500, 400);
    Touch(SDL_FINGERMOTION, 3, 520, 400);
    EXPECT_FLOAT_EQ(Drag(false), 20.0f) << "a new finger becomes primary";
}

TEST_F(GameHooksTest, UnknownFingersChangeNothing)
{
    Touch(SDL_FINGERDOWN, 1, 500, 400);
    Touch(SDL_FINGERMOTION, 1, 520, 400);
    // Finger 7 never went down. The result 1 leaves the event to others, where 0 would mean the
    // hooks consumed it.
    EXPECT_EQ(Touch(SDL_FINGERMOTION, 7, 0, 0), 1);
    EXPECT_EQ(Touch(SDL_FINGERUP, 7, 0, 0), 1);
    EXPECT_FLOAT_EQ(Drag(false), 20.0f);
}

TEST_F(GameHooksTest, MiniGamePauseCornerIsConsumed)
{
    struct Case {
        float pixelX;
        float pixelY;
        std::int32_t miniGame;
        int expectedResult;
    };
    const Case cases[] = {
        {1600.0f, 100.0f, 1, 0},  // inside the 512 x 256 pixel corner at scale 2
        {1400.0f, 100.0f, 1, 1},  // left of it
        {1600.0f, 300.0f, 1, 1},  // below it
        {1600.0f, 100.0f, 0, 1},  // no mini-game runs
    };
    // Twice the game's size in both directions. The corner's 512 pixels then start at x = 2048 -
    // 512 = 1536, so 1600 is inside and 1400 is not.
    g_displayWidth = 2048;
    g_displayHeight = 1536;
    for (const Case& c : cases) {
        g_miniGameKind = c.miniGame;
        // A consumed touch leaves the request at 1, so it is cleared for each case.
        Zel::GetEntryState().miniGamePauseRequest = 0;
        const SDL_Event down =
            FingerEvent(SDL_FINGERDOWN, 1, c.pixelX / 2048.0f, c.pixelY / 1536.0f);
        EXPECT_EQ(Send(down), c.expectedResult) << c.pixelX << "," << c.pixelY;
        EXPECT_EQ(Zel::GetEntryState().miniGamePauseRequest, c.expectedResult == 0 ? 1 : 0);
        Send(FingerEvent(SDL_FINGERUP, 1, 0.0f, 0.0f));
    }
}

TEST_F(GameHooksTest, AxisValueSubtractsTheDeadZoneAndRaisesTheLeash)
{
    Touch(SDL_FINGERDOWN, 1, 100, 400);
    Touch(SDL_FINGERMOTION, 1, 150, 400);
    // 50 units over a range of 100 is 0.5, less the dead zone of 0.2 leaves 0.3.
    EXPECT_NEAR(ReadTouchDragAxisScaled(kTouchDragHorizontal, 100.0f, false, 0.2f), 0.3f, 1e-6f);
    EXPECT_EQ(ReadTouchDragAxisScaled(kTouchDragHorizontal, 100.0f, false, 0.6f), 0.0f) << "inside the dead zone";

    Touch(SDL_FINGERMOTION, 1, 250, 400);
    // 150 / 100 less 0.2 is 1.3, clamped to 1. This read past the range is also what sets the
    // leash to 100, so it must come before the next motion; without it the drag would read 160
    // there.
    EXPECT_FLOAT_EQ(ReadTouchDragAxisScaled(kTouchDragHorizontal, 100.0f, false, 0.2f), 1.0f);
    // The leash of 100 now pulls the anchor to 160 as the finger goes on.
    Touch(SDL_FINGERMOTION, 1, 260, 400);
    EXPECT_FLOAT_EQ(Drag(false), 100.0f);

    // The finger is 160 left of the anchor, so the leash pulls the anchor to 100 and the drag
    // stays at -100.
    Touch(SDL_FINGERMOTION, 1, 0, 400);
    EXPECT_FLOAT_EQ(Drag(false), -100.0f) << "the leash holds in the other direction too";
    // The full -1.0 shrinks by the dead zone to -0.8; what is left is not stretched back to the
    // full range.
    EXPECT_NEAR(ReadTouchDragAxisScaled(kTouchDragHorizontal, 100.0f, false, 0.2f), -0.8f, 1e-6f);
}

TEST_F(GameHooksTest, AxisValueAddsTheConnectedGamepad)
{
    struct Case {
        int controllerType;
        bool vertical;
        float expected;
    };
    const Case cases[] = {
        {2, false, 0.25f},  // extended gamepad, horizontal stick
        {2, true, -0.5f},   // extended gamepad, vertical stick
        {1, false, 0.125f}, // basic gamepad's horizontal value
        {1, true, 0.0f},    // a basic gamepad adds nothing vertically
        {0, false, 0.125f}, // without an extended gamepad the basic value
    };
    SetBasicGamepadHorizontal(0.125f);
    SetExtendedGamepadStick(0.25f, -0.5f);
    for (const Case& c : cases) {
        Zel::SetGameControllerType(c.controllerType);
        EXPECT_FLOAT_EQ(ReadTouchDragAxis(Axis(c.vertical), 100.0f, 0.0f), c.expected)
            << c.controllerType << (c.vertical ? " vertical" : " horizontal");
        // The scaled read leaves the gamepad out, and with no finger down it is zero whatever the
        // sticks say.
        EXPECT_FLOAT_EQ(ReadTouchDragAxisScaled(Axis(c.vertical), 100.0f, false, 0.0f), 0.0f);
    }
    // TearDown does not clear these values, and even controller type 0 adds the basic one, so it
    // would leak into later tests.
    SetBasicGamepadHorizontal(0.0f);
    SetExtendedGamepadStick(0.0f, 0.0f);
}

TEST_F(GameHooksTest, FocusLossPausesWithoutBlockingAndFocusGainResumes)
{
    CExoSoundSystem sound;
    SetSoundSystem(&sound);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), 1);
    EXPECT_EQ(Zel::GetEntryState().accumulatedBackgroundTime, 0u)
        << "a gain without a loss resumes nothing";

    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), 1);
    EXPECT_TRUE(IsPaused());
    EXPECT_TRUE(IsAudioSessionSuspended());
    EXPECT_TRUE(sound.IsDevicePaused()) << "the sound device stops mixing";
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), 1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_MOVED)), 1);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_ENTER)), 1);
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "window events are not reported on the terminal";

    // One gain undoes all three losses: lost focus is a state, not a count.
    EXPECT_EQ(Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)), 1);
    EXPECT_FALSE(IsPaused()) << "a repeated loss must not take the game's pause for the player's";
    EXPECT_FALSE(IsAudioSessionSuspended());
    EXPECT_FALSE(sound.IsDevicePaused());
    // The sound system is a local of this test, so the global pointer must be cleared before it
    // goes out of scope.
    SetSoundSystem(nullptr);
}

TEST_F(GameHooksTest, FocusLossKeepsThePlayersOwnPause)
{
    // The bit is set before focus is lost, so the gain has to leave it alone.
    Client().SetPauseBit(CClientExoApp::kPlayerPauseBit, 1, nullptr);
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(IsPaused());
}

TEST_F(GameHooksTest, LifecycleWatchPausesAndResumesAroundTheBackground)
{
    SDL_Event event = AppEvent(SDL_APP_WILLENTERBACKGROUND);
    EXPECT_EQ(AppLifecycleEventWatch(nullptr, &event), 0);
    EXPECT_TRUE(IsPaused());
    EXPECT_TRUE(Zel::GetEntryState().pausedByBackground);

    // Without a running game the quick save leaves everything as it was.
    event = AppEvent(SDL_APP_DIDENTERBACKGROUND);
    EXPECT_EQ(AppLifecycleEventWatch(nullptr, &event), 0);
    EXPECT_TRUE(IsPaused());

    event = AppEvent(SDL_APP_DIDENTERFOREGROUND);
    EXPECT_EQ(AppLifecycleEventWatch(nullptr, &event), 0);
    EXPECT_FALSE(IsPaused());
}

TEST_F(GameHooksTest, BackgroundAndFocusLossTogetherPauseOnce)
{
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    SDL_Event event = AppEvent(SDL_APP_WILLENTERBACKGROUND);
    AppLifecycleEventWatch(nullptr, &event);
    event = AppEvent(SDL_APP_DIDENTERFOREGROUND);
    // Two causes hold one pause. The foreground removes one of them, and the game stays paused
    // until the lost focus is made good too.
    AppLifecycleEventWatch(nullptr, &event);
    EXPECT_TRUE(IsPaused()) << "focus has not come back yet";
    Send(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_FALSE(IsPaused());
}

TEST_F(GameHooksTest, InTheBackgroundEventsWaitForTheForeground)
{
    // The finger goes down before the background begins; afterwards this call would wait as well.
    Touch(SDL_FINGERDOWN, 1, 500, 400);
    SDL_Event event = AppEvent(SDL_APP_WILLENTERBACKGROUND);
    AppLifecycleEventWatch(nullptr, &event);

    // The platform delivers the foreground event on another thread while the
    // hooks wait; the motion is handled once it has arrived.
    std::thread foreground([] {
        SDL_Event back = AppEvent(SDL_APP_DIDENTERFOREGROUND);
        AppLifecycleEventWatch(nullptr, &back);
    });
    // This blocks until the other thread's event arrives, so sending that event from this thread
    // afterwards would hang the test. If the foreground comes first there is nothing to wait for,
    // and either way the drag is 520 - 500 = 20.
    Touch(SDL_FINGERMOTION, 1, 520, 400);
    foreground.join();
    EXPECT_FALSE(IsPaused());
    EXPECT_FLOAT_EQ(Drag(false), 20.0f);
}

TEST(PauseButtonHidden, StoresTheValue)
{
    SetPauseButtonHidden(60);
    EXPECT_EQ(GetPauseButtonHidden(), 60);
    SetPauseButtonHidden(0);
    EXPECT_EQ(GetPauseButtonHidden(), 0);
}

TEST(NotchedIPhone, NotchedHeightsOnPhonesOnly)
{
    struct Case {
        bool phone;
        std::int32_t height;
        bool notched;
    };
    // Heights are matched one by one, not against a threshold: 2532 is refused although it lies
    // between 2436 and 2688. A matching height alone is not enough without a phone.
    const Case cases[] = {
        {true, 1624, true},  {true, 1792, true},  {true, 2436, true},  {true, 2688, true},
        {false, 2436, false}, {true, 2532, false}, {true, 1334, false}, {true, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsNotchedScreen(c.phone, c.height), c.notched) << c.phone << " " << c.height;
    // Without arguments the question is about the machine running the tests.
    EXPECT_FALSE(IsNotchedIPhone());
}

TEST(GameServices, KeysComeFromTheEnvironmentOrTheDefaults)
{
    setenv(kAnalyticsApiKeyVariable, "OVERRIDDENAPIKEY0001", 1);
    // Set but empty, which differs from unset for getenv, yet must still give the default.
    setenv(kPushApplicationIdVariable, "", 1);
    StartGameServices();
    // The values were taken at the start, so the variables can go before the checks and do not
    // reach the next test's start.
    unsetenv(kAnalyticsApiKeyVariable);
    unsetenv(kPushApplicationIdVariable);

    const ServiceConfiguration& services = GetServiceConfiguration();
    EXPECT_EQ(services.analyticsApiKey, "OVERRIDDENAPIKEY0001");
    EXPECT_EQ(services.pushApplicationId, kDefaultPushApplicationId) << "empty means unset";
    EXPECT_EQ(services.analyticsTrackingId, kDefaultAnalyticsTrackingId);
    EXPECT_EQ(services.analyticsClientToken, kDefaultAnalyticsKey);
    EXPECT_EQ(services.noOpApplicationId, kDefaultNoOpApplicationId);
    EXPECT_EQ(services.noOpSignature, kDefaultNoOpSignature);
    EXPECT_TRUE(services.pushStarted && services.analyticsStarted && services.noOpStarted);
    EXPECT_TRUE(services.pushRegistered);
    EXPECT_TRUE(services.cloudStarted);
    EXPECT_EQ(services.cloudUnzipFolder, "ZERUN/saves/-00002 - cloud");
    EXPECT_FALSE(services.cloudDeleteBeforeUnzip);
}

TEST(GameServices, DontMoveCursorFollowsThePreference)
{
    const std::filesystem::path preferences = Zel::GetPreferencesFilePath();
    std::filesystem::create_directories(preferences.parent_path());
    // The temporary stream closes at the end of this statement, so the line is on disk before the
    // services start and read it.
    std::ofstream(preferences) << "DontMoveCursor = no\n";
    StartGameServices();
    EXPECT_FALSE(DontMoveCursor);

    // Each start reads the preference anew, so with the file gone the earlier "no" gives way to
    // the default.
    std::filesystem::remove(preferences);
    StartGameServices();
    EXPECT_TRUE(DontMoveCursor) << "the preference defaults to on";
}

} // namespace
