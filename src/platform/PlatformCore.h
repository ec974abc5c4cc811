// The SDL platform core under the Windows-shaped layers: SDL start-up with
// its hints and GL attributes, the event pump that hands every SDL event to
// the game's hooks and then to the layers above, the once-only platform
// shutdown and the process exit, the process's GL window, and thin wrappers
// over the SDL calls of the window, cursor and message-box emulation.
// The runner starts it; the message queue pumps it on every PeekMessageA.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

namespace Zel {

// What the game gives the runner: one object for the life of the process,
// not owned by the platform.
class AppHooks {
public:
    // May fill a text that the runner appends to the entry's command line.
    virtual void GetExtraCommandLine(std::string& extra) = 0;
    // Called once the entry has returned, before the platform shuts down.
    virtual void OnShutdown() = 0;
    // The exit code the process ends with.
    virtual int FilterExitCode(int code, bool immediate) = 0;
    // Kept for the game; the runner never calls it.
    virtual void Reserved() = 0;
    // Sees every SDL event before the layers above; 0 consumes it.
    virtual int HandleEvent(const SDL_Event& event) = 0;
    // Called at the start of every event pump.
    virtual void OnPump() = 0;

protected:
    ~AppHooks() = default;
};

// A layer above that takes each event the hooks let through.
using EventRoute = void (*)(const SDL_Event& event);
// A service above that stops when the platform shuts down.
using ShutdownStep = void (*)();
// Sees every event inside SDL's event filter, on whatever thread pushed it.
using EventMonitor = void (*)(const SDL_Event& event);

// Exit code when SDL cannot start.
constexpr int kExitCodePlatformFailed = 1;
// The localised message key of the fatal error that a failed start reports.
inline constexpr const char* kFatalErrorNotCaughtKey = "kErrFatalErrorNotCaught";

// Told the message key of a fatal error of the platform core, after the
// reason went to the standard error stream; the process ends once it
// returns. The Win32 layer installs its message box here, which the core,
// lying below it, cannot call. Null (the default) adds nothing to the
// reason. Returns the previous handler.
using FatalErrorHandler = void (*)(const char* messageKey);
FatalErrorHandler SetFatalErrorHandler(FatalErrorHandler handler);

// The hooks the pump and the exit consult; null lets every event through
// and leaves exit codes as they are.
void SetAppHooks(AppHooks* hooks);
// The runner's first step: keeps the hooks and marks the platform up.
void StartPlatform(AppHooks* hooks);
// True from StartPlatform until the shutdown begins.
bool IsPlatformUp();

// The routes, in the order the pump hands each event on.
void SetEventRoutes(std::vector<EventRoute> routes);
// The steps, in the order the shutdown runs them before SDL's own.
void SetShutdownSteps(std::vector<ShutdownStep> steps);
// The movie player's view of every event; null for none.
void SetEventMonitor(EventMonitor monitor);

// Starts SDL (timer, video, game controller, events), installs the event
// filter, asks for OpenGL ES 2.0 contexts and builds the key tables. When
// SDL cannot start, reports the fatal error kFatalErrorNotCaughtKey and ends
// the process with kExitCodePlatformFailed.
void InitPlatform();

// One pass over SDL's event queue: the hooks' OnPump, then each event to the
// hooks' HandleEvent and, unless consumed, to every route in order. Does
// nothing while the pump is suspended.
void PumpPlatformEvents();
// Brackets work during which the pump must not run (window creation and
// destruction, device-context work); calls nest.
void SuspendEventPump(bool on);

// Once, while the platform is up: marks it down, runs the shutdown steps and
// shuts SDL down.
void ShutdownPlatform();
// Shuts the platform down (once) and ends the process with the hooks'
// FilterExitCode of code; immediately, without static clean-up, when asked.
[[noreturn]] void ExitApp(int code, bool immediate);
// SDL's own shutdown; forgets the process's GL window, which SDL destroys.
void ShutdownSDL();

// The process's single window: 1024 x 768, full screen, borderless, OpenGL,
// titled "TESTGL"; made on first use and kept. Null when SDL cannot make it.
SDL_Window* GetTestGLWindow();

// Thin wrappers: each passes its arguments to the SDL call of the same name
// and returns SDL's result.
int SdlGetWindowDisplayIndex(SDL_Window* window);
void SdlSetWindowSize(SDL_Window* window, int width, int height);
void SdlSetWindowPosition(SDL_Window* window, int x, int y);
int SdlSetWindowFullscreen(SDL_Window* window, Uint32 flags);
void SdlShowWindow(SDL_Window* window);
void SdlSetWindowTitle(SDL_Window* window, const char* title);
int SdlGetDisplayBounds(int displayIndex, SDL_Rect* bounds);
void SdlWarpMouseInWindow(SDL_Window* window, int x, int y);
void SdlFreeCursor(SDL_Cursor* cursor);
SDL_Cursor* SdlCreateSystemCursor(SDL_SystemCursor kind);
int SdlShowCursor(int toggle);
void SdlSetCursor(SDL_Cursor* cursor);
Uint32 SdlGetMouseState(int* x, int* y);
int SdlSetRelativeMouseMode(SDL_bool enabled);
int SdlShowMessageBox(const SDL_MessageBoxData* data, int* buttonId);

} // namespace Zel
