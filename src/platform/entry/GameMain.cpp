#include "platform/entry/GameMain.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <string>

#include "audio/CExoSoundSystem.h"
#include "client/CClientExoApp.h"
#include "client/CQVClientOptions.h"
#include "platform/DeviceServices.h"
#include "platform/EntryState.h"
#include "platform/LocalizedStrings.h"
#include "platform/Preferences.h"
#include "platform/ServiceStartup.h"
#include "platform/entry/CAppHost.h"
#include "platform/entry/Runner.h"
#include "platform/entry/WinMain.h"

namespace {

constexpr char kDontMoveCursorPref[] = "DontMoveCursor";
constexpr char kGameStringTable[] = "Localizable";
// Inside the saves folder this is a save numbered -2 named "cloud", so an
// unpacked cloud archive shows up in the save/load screen.
constexpr char kCloudSaveFolder[] = "ZERUN/saves/-00002 - cloud";

// While in the background the hooks sleep this long between event pumps.
constexpr Uint32 kBackgroundWaitMs = 10;

// The pause corner is measured in the 1024 x 768 game space.
constexpr float kGameHeight = 768.0f;
// A touch in this top-right box of game units pauses a mini-game.
constexpr float kPauseCornerWidth = 256.0f;
constexpr float kPauseCornerHeight = 128.0f;

// Set from will-enter-background until did-enter-foreground. The watch may
// run on the thread that pushes the event while the hooks wait on the main
// thread.
std::atomic<std::int32_t> g_inBackground{0};

// The game is paused for as long as either reason holds: losing the window's
// focus and the application's background transition often come together,
// and one pause must be matched by exactly one resume, or the resume would
// take the game's own pause for the player's, or count a background time
// that never began.
enum PauseReason : std::uint32_t {
    kPausedForFocus = 1u << 0,
    kPausedForBackground = 1u << 1,
};
std::uint32_t g_pauseReasons = 0;

void AddPauseReason(PauseReason reason)
{
    const bool wasRunning = g_pauseReasons == 0;
    g_pauseReasons |= reason;
    if (wasRunning)
        PauseForBackground();
}

void RemovePauseReason(PauseReason reason)
{
    if ((g_pauseReasons & reason) == 0)
        return;
    g_pauseReasons &= ~static_cast<std::uint32_t>(reason);
    if (g_pauseReasons == 0)
        ResumeFromBackground();
}

bool ReadDisplayModeSize(int& width, int& height)
{
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

TouchHookInputs g_inputs;

bool DisplaySize(int& width, int& height)
{
    const auto query = g_inputs.displaySize ? g_inputs.displaySize : &ReadDisplayModeSize;
    return query(width, height);
}

bool IsMiniGameRunning()
{
    const auto query = g_inputs.miniGameKind ? g_inputs.miniGameKind : &GetMiniGameKind;
    return query() != 0;
}

bool IsAutoRunOn()
{
    const CAppHost* host = GetAppHost();
    const CClientExoApp* client = host ? host->GetClient() : nullptr;
    const CQVClientOptions* options = client ? client->GetOptions() : nullptr;
    return options && options->IsAutoRunOn();
}

// Auto run keeps the vertical drag after the finger lifts; a mini-game
// always uses the plain drag.
bool IsAutoRunActive()
{
    return IsAutoRunOn() && !IsMiniGameRunning();
}

void PauseForFocusLoss()
{
    if (g_pauseReasons & kPausedForFocus)
        return;
    AudioSessionSuspend(true);
    AddPauseReason(kPausedForFocus);
}

void ResumeAfterFocusGain()
{
    if ((g_pauseReasons & kPausedForFocus) == 0)
        return;
    RemovePauseReason(kPausedForFocus);
    AudioSessionSuspend(false);
}

int HandleWindowEvent(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The game stays paused until focus returns, but the frame loop keeps
        // running so the window is still drawn and serviced.
        PauseForFocusLoss();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        ResumeAfterFocusGain();
        break;
    default:
        // Moves, resizes, exposures and the pointer entering or leaving are
        // not the game's concern; naming each one only fills the terminal.
        break;
    }
    std::fflush(stdout);
    return 1;
}

// The top-right box of display 0; with its size unknown there is no box.
bool IsInPauseCorner(const SDL_TouchFingerEvent& event)
{
    int width = 0;
    int height = 0;
    if (!DisplaySize(width, height))
        return false;
    const float scale = static_cast<float>(height) / kGameHeight;
    const float x = event.x * static_cast<float>(width);
    const float y = event.y * static_cast<float>(height);
    return static_cast<float>(width) - kPauseCornerWidth * scale < x &&
           y < kPauseCornerHeight * scale;
}

void StopScreenKeyboard()
{
    // On a desktop text input is on all the time and feeds the typed
    // characters; only an on-screen keyboard is put away by a touch. Either
    // way an edit box lifted above the keyboard drops back into place.
    if (SDL_HasScreenKeyboardSupport() && SDL_IsTextInputActive())
        SDL_StopTextInput();
    Zel::OnScreenKeyboardHidden();
}

int HandleFingerDown(const SDL_TouchFingerEvent& event)
{
    StopScreenKeyboard();
    TouchDragFingerDown(event.fingerId, event.x, event.y, IsAutoRunActive());
    if (IsMiniGameRunning() && IsInPauseCorner(event)) {
        Zel::GetEntryState().miniGamePauseRequest = 1;
        return 0;
    }
    return 1;
}

int HandleFingerUp(const SDL_TouchFingerEvent& event)
{
    TouchDragFingerUp(event.fingerId, IsAutoRunOn(), IsAutoRunActive());
    return 1;
}

int HandleFingerMotion(const SDL_TouchFingerEvent& event)
{
    TouchDragFingerMotion(event.fingerId, event.x, event.y, IsAutoRunActive());
    return 1;
}

class Hooks final : public Zel::AppHooks {
public:
    void GetExtraCommandLine(std::string&) override {}
    void OnShutdown() override {}
    int FilterExitCode(int code, bool) override { return code; }
    void Reserved() override {}
    int HandleEvent(const SDL_Event& event) override;
    void OnPump() override {}
};

int Hooks::HandleEvent(const SDL_Event& event)
{
    // Nothing is handled in the background; the foreground event, delivered
    // to the lifecycle watch from inside the pump, ends the wait.
    while (g_inBackground.load(std::memory_order_acquire) != 0) {
        SDL_Delay(kBackgroundWaitMs);
        SDL_PumpEvents();
    }
    switch (event.type) {
    case SDL_WINDOWEVENT:
        return HandleWindowEvent(event.window);
    case SDL_FINGERDOWN:
        return HandleFingerDown(event.tfinger);
    case SDL_FINGERUP:
        return HandleFingerUp(event.tfinger);
    case SDL_FINGERMOTION:
        return HandleFingerMotion(event.tfinger);
    default:
        return 1;
    }
}

Hooks g_hooks;

} // namespace

void StartGameServices()
{
    DontMoveCursor = Zel::GetPrefBool(kDontMoveCursorPref, true);
    Zel::RegisterStringTable(kGameStringTable);

    const std::string pushId = GetServiceSetting(kPushApplicationIdVariable,
                                                 kDefaultPushApplicationId);
    StartPushService(pushId.c_str());

    const std::string trackingId = GetServiceSetting(kAnalyticsTrackingIdVariable,
                                                     kDefaultAnalyticsTrackingId);
    const std::string clientToken = GetServiceSetting(kAnalyticsKeyVariable, kDefaultAnalyticsKey);
    const std::string apiKey = GetServiceSetting(kAnalyticsApiKeyVariable, kDefaultAnalyticsApiKey);
    StartAnalytics(trackingId.c_str(), clientToken.c_str(), apiKey.c_str());

    const std::string noOpId = GetServiceSetting(kNoOpApplicationIdVariable,
                                                 kDefaultNoOpApplicationId);
    const std::string signature = GetServiceSetting(kNoOpSignatureVariable, kDefaultNoOpSignature);
    StartNoOpService(noOpId.c_str(), signature.c_str());

    IosCloudInit(kCloudSaveFolder);
    RegisterForPushNotifications();
}

extern "C" int SDL_main(int argc, char* argv[])
{
    StartGameServices();
    SDL_AddEventWatch(&AppLifecycleEventWatch, nullptr);
    Zel::RunApp(argc, argv, &g_hooks, &WinMain);
}

int AppLifecycleEventWatch(void*, SDL_Event* event)
{
    if (!event)
        return 0;
    switch (event->type) {
    case SDL_APP_WILLENTERBACKGROUND:
        g_inBackground.store(1, std::memory_order_release);
        AddPauseReason(kPausedForBackground);
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        QuickSaveForBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        // Resumed before the flag clears, so the hooks' wait ends on a
        // running game.
        RemovePauseReason(kPausedForBackground);
        g_inBackground.store(0, std::memory_order_release);
        break;
    default:
        break;
    }
    return 0;
}

Zel::AppHooks& GetGameHooks()
{
    return g_hooks;
}

void SetTouchHookInputs(const TouchHookInputs& inputs)
{
    g_inputs = inputs;
}


