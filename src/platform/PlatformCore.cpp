#include "platform/PlatformCore.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>

#include "platform/KeyTables.h"

namespace Zel {

namespace {

constexpr Uint32 kPlatformSubsystems =
    SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS;
constexpr int kGLMajorVersion = 2;
constexpr int kGLMinorVersion = 0;
constexpr int kTestWindowWidth = 1024;
constexpr int kTestWindowHeight = 768;
// A phone's window fills its screen; on a desktop the game gets an ordinary
// window of its frame size, which the renderer takes to full screen when
// the settings ask for it.
constexpr Uint32 kTestWindowFlags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
// SDL's offscreen driver makes a window's drawing surface once, at the size
// the window is made with, and never resizes it: a window grown past it
// would draw only the surface's columns and rows. Made this large, the
// surface holds any window the engine sizes, anchored at its lower left
// corner as GL draws and reads, so a grown window draws whole, as it does on
// a real display.
constexpr const char* kOffscreenVideoDriver = "offscreen";
constexpr int kOffscreenSurfaceWidth = 2560;
constexpr int kOffscreenSurfaceHeight = 1600;

std::atomic<bool> g_platformUp{false};
AppHooks* g_hooks = nullptr;
std::vector<EventRoute> g_routes;
std::vector<ShutdownStep> g_shutdownSteps;
std::atomic<EventMonitor> g_eventMonitor{nullptr};
std::atomic<FatalErrorHandler> g_fatalErrorHandler{nullptr};
// Each suspension lowers it by one; the pump runs only while it is not
// negative.
std::atomic<int> g_pumpSuspension{0};
SDL_Window* g_testWindow = nullptr;

void RequestOpenGLES2()
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGLMajorVersion);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGLMinorVersion);
}

bool IsMouseButtonEvent(const SDL_Event& event)
{
    return event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP;
}

// Runs inside SDL before an event is queued, on the pushing thread. A mouse
// button event without a button number means nothing to the engine's mouse
// messages, so it never reaches the queue.
int FilterPlatformEvent(void*, SDL_Event* event)
{
    if (const EventMonitor monitor = g_eventMonitor.load())
        monitor(*event);
    if (IsMouseButtonEvent(*event) && event->button.button == 0)
        return 0;
    return 1;
}

bool TakeQueuedEvent(SDL_Event& event)
{
    return SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

} // namespace

void SetAppHooks(AppHooks* hooks)
{
    g_hooks = hooks;
}

void StartPlatform(AppHooks* hooks)
{
    SetAppHooks(hooks);
    g_platformUp = true;
}

bool IsPlatformUp()
{
    return g_platformUp;
}

void SetEventRoutes(std::vector<EventRoute> routes)
{
    g_routes = std::move(routes);
}

void SetShutdownSteps(std::vector<ShutdownStep> steps)
{
    g_shutdownSteps = std::move(steps);
}

void SetEventMonitor(EventMonitor monitor)
{
    g_eventMonitor = monitor;
}

FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler)
{
    return g_fatalErrorHandler.exchange(handler);
}

void InitPlatform()
{
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // Closing the last window is that window's close, which the game asks
    // about, not the system's quit, which ends the program at once.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(kPlatformSubsystems) != 0) {
        std::fprintf(stderr, "SDL could not start: %s\n", SDL_GetError());
        if (const FatalErrorHandler handler = g_fatalErrorHandler.load())
            handler(kFatalErrorNotCaughtKey);
        ExitApp(kExitCodePlatformFailed, false);
    }
    SDL_SetEventFilter(&FilterPlatformEvent, nullptr);
    RequestOpenGLES2();
    BuildKeyTables();
}

void PumpPlatformEvents()
{
    if (g_pumpSuspension < 0)
        return;
    AppHooks* const hooks = g_hooks;
    if (hooks)
        hooks->OnPump();
    SDL_PumpEvents();

    SDL_Event event;
    while (TakeQueuedEvent(event)) {
        if (hooks && hooks->HandleEvent(event) == 0)
            continue;
        for (const EventRoute route : g_routes)
            route(event);
    }
}

void SuspendEventPump(bool on)
{
    if (on)
        --g_pumpSuspension;
    else
        ++g_pumpSuspension;
}

void ShutdownPlatform()
{
    if (!g_platformUp.exchange(false))
        return;
    for (const ShutdownStep step : g_shutdownSteps)
        step();
    ShutdownSDL();
}

void ExitApp(int code, bool immediate)
{
    ShutdownPlatform();
    const int exitCode = g_hooks ? g_hooks->FilterExitCode(code, immediate) : code;
    if (immediate)
        _exit(exitCode);
    std::exit(exitCode);
}

void ShutdownSDL()
{
    g_testWindow = nullptr;
    SDL_Quit();
}

SDL_Window* GetTestGLWindow()
{
    if (!g_testWindow) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_EGL, 1);
        RequestOpenGLES2();
        g_testWindow = SDL_CreateWindow("TESTGL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kTestWindowWidth,
                                        kTestWindowHeight, kTestWindowFlags);
        // The driver is known once a window has started the video.
        const char* const driver = g_testWindow ? SDL_GetCurrentVideoDriver() : nullptr;
        if (driver != nullptr && std::strcmp(driver, kOffscreenVideoDriver) == 0) {
            SDL_DestroyWindow(g_testWindow);
            g_testWindow = SDL_CreateWindow("TESTGL", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            kOffscreenSurfaceWidth, kOffscreenSurfaceHeight, kTestWindowFlags);
            if (g_testWindow)
                SDL_SetWindowSize(g_testWindow, kTestWindowWidth, kTestWindowHeight);
        }
    }
    return g_testWindow;
}

int SdlGetWindowDisplayIndex(SDL_Window* window)
{
    return SDL_GetWindowDisplayIndex(window);
}

void SdlSetWindowSize(SDL_Window* window, int width, int height)
{
    SDL_SetWindowSize(window, width, height);
}

void SdlSetWindowPosition(SDL_Window* window, int x, int y)
{
    SDL_SetWindowPosition(window, x, y);
}

int SdlSetWindowFullscreen(SDL_Window* window, Uint32 flags)
{
    return SDL_SetWindowFullscreen(window, flags);
}

void SdlShowWindow(SDL_Window* window)
{
    SDL_ShowWindow(window);
}

void SdlSetWindowTitle(SDL_Window* window, const char* title)
{
    SDL_SetWindowTitle(window, title);
}

int SdlGetDisplayBounds(int displayIndex, SDL_Rect* bounds)
{
    return SDL_GetDisplayBounds(displayIndex, bounds);
}

void SdlWarpMouseInWindow(SDL_Window* window, int x, int y)
{
    SDL_WarpMouseInWindow(window, x, y);
}

void SdlFreeCursor(SDL_Cursor* cursor)
{
    SDL_FreeCursor(cursor);
}

SDL_Cursor* SdlCreateSystemCursor(SDL_SystemCursor kind)
{
    return SDL_CreateSystemCursor(kind);
}

int SdlShowCursor(int toggle)
{
    return SDL_ShowCursor(toggle);
}

void SdlSetCursor(SDL_Cursor* cursor)
{
    SDL_SetCursor(cursor);
}

Uint32 SdlGetMouseState(int* x, int* y)
{
    return SDL_GetMouseState(x, y);
}

int SdlSetRelativeMouseMode(SDL_bool enabled)
{
    return SDL_SetRelativeMouseMode(enabled);
}

int SdlShowMessageBox(const SDL_MessageBoxData* data, int* buttonId)
{
    return SDL_ShowMessageBox(data, buttonId);
}

} // namespace Zel
