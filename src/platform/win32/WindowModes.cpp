/*
 * Switches an emulated window between windowed and full-screen modes and works out how its client
 * area is placed inside the SDL window. ApplyWindowMode hands the request to SwitchWindowMode,
 * which updates the client size, lets MoveSdlWindow touch the SDL window, then recomputes scale
 * and viewport. The results live in the HWND_Mac record. UpdateWindowScale has to run before
 * UpdateWindowViewport, because the viewport is derived from the scale and offsets it leaves
 * there.
 */
#include "platform/win32/WindowModes.h"

#include <cmath>
#include <cstdint>

#include "platform/PlatformCore.h"
#include "platform/win32/Mouse.h"
#include "platform/win32/Windows.h"
#include "render/gles1/GLEntryPoints.h"

namespace Zel {

namespace {

struct WindowMode {
    bool fullScreen;
    int width;
    int height;
    int display;
};

void MoveSdlWindow(const HWND_Mac& window, const WindowMode& mode, int currentDisplay)
{
    SDL_Window* sdlWindow = window.sdlWindow;
    // A window that becomes windowed or changes display leaves full screen first, so that it can
    // be placed on the target display. A full-screen request for the current display skips this
    // block.
    if (!mode.fullScreen || mode.display != currentDisplay) {
        SdlSetWindowFullscreen(sdlWindow, 0);
        if (!mode.fullScreen)
            SdlSetWindowSize(sdlWindow, window.width, window.height);
        // The window is centred only if SDL really left full screen. The macro packs the display
        // index into the coordinate, so one value serves for x and y.
        if (!IsFullScreenWindow(sdlWindow)) {
            const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(mode.display));
            SdlSetWindowPosition(sdlWindow, centred, centred);
        }
    }
    // The desktop's own mode stays: a full-screen window fills the display and
    // the client is letterboxed into it.
    if (mode.fullScreen) {
        SdlSetWindowSize(sdlWindow, window.width, window.height);
        SdlSetWindowFullscreen(sdlWindow, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void SwitchWindowMode(HWND_Mac& window, WindowMode mode)
{
    SDL_Window* sdlWindow = window.sdlWindow;
    const bool wasFullScreen = IsFullScreenWindow(sdlWindow);
    // change: the cursor clip must be reset; changed: the SDL window must be
    // touched at all.
    bool change = wasFullScreen != mode.fullScreen;
    bool changed = change;
    // A client size of zero marks the first call. Setting changed forces the scale and viewport to
    // be computed even if the requested mode equals the present one.
    if (window.width == 0 || window.height == 0) {
        SDL_GetWindowSize(sdlWindow, &window.width, &window.height);
        changed = true;
    }
    if (mode.width > 0 && mode.width != window.width) {
        window.width = mode.width;
        // The plain assignment loses nothing: if the full-screen state differs, one of the two
        // operands is true. A resize that stays windowed leaves change false, so the cursor clip
        // survives it.
        change = mode.fullScreen || wasFullScreen;
        changed = true;
    }
    if (mode.height > 0 && mode.height != window.height) {
        window.height = mode.height;
        change = change || mode.fullScreen;
        changed = true;
    }
    const int currentDisplay = SdlGetWindowDisplayIndex(sdlWindow);
    // Resolved before the comparisons below; left at kCurrentDisplay, the value would look like a
    // move to another display.
    if (mode.display == kCurrentDisplay)
        mode.display = currentDisplay;
    if (mode.display == currentDisplay && !changed)
        return;
    if (mode.display != currentDisplay)
        change = change || mode.fullScreen;

    MoveSdlWindow(window, mode, currentDisplay);
    SetRememberedViewport(static_cast<float>(window.width), static_cast<float>(window.height));
    UpdateWindowScale(window);
    UpdateWindowViewport(window);
    if (change)
        ClipCursor(nullptr);
}

} // namespace

void ApplyWindowMode(HWND_Mac& window, bool fullScreen, int width, int height, int display)
{
    if (!window.sdlWindow)
        return;
    // SwitchWindowMode's early return also comes back here, so each suspension is matched by its
    // release.
    SuspendEventPump(true);
    SwitchWindowMode(window, {fullScreen, width, height, display});
    SuspendEventPump(false);
}

// The scale is client pixels per SDL window pixel, taken from the tighter axis; the other axis
// gets the offset, in SDL window pixels. An 800x600 client in a 1920x1080 window compares 864000
// with 1152000 and takes the height: scale 600/1080, offsetX (1920 - 1440) / 2 = 240. The products
// are 64-bit so they cannot overflow. Missing windows, empty sizes and equal sizes keep scale 1
// and no offsets.
void UpdateWindowScale(HWND_Mac& window)
{
    window.scaleX = 1.0;
    window.scaleY = 1.0;
    window.offsetX = 0;
    window.offsetY = 0;
    if (!window.sdlWindow)
        return;
    int platformWidth = 0;
    int platformHeight = 0;
    SDL_GetWindowSize(window.sdlWindow, &platformWidth, &platformHeight);
    const int width = window.width;
    const int height = window.height;
    if (platformWidth <= 0 || platformHeight <= 0 || width <= 0 || height <= 0)
        return;
    if (platformWidth == width && platformHeight == height)
        return;
    // Compared as cross products: width / height >= platformWidth / platformHeight.
    if (std::int64_t{width} * platformHeight >= std::int64_t{platformWidth} * height) {
        const double scale = static_cast<double>(width) / platformWidth;
        window.scaleX = window.scaleY = scale;
        window.offsetY = RoundToPixel((platformHeight - height / scale) * 0.5);
    } else {
        const double scale = static_cast<double>(height) / platformHeight;
        window.scaleX = window.scaleY = scale;
        window.offsetX = RoundToPixel((platformWidth - width / scale) * 0.5);
    }
}

void UpdateWindowViewport(HWND_Mac& window)
{
    window.viewport = SDL_Rect{};
    if (!window.sdlWindow || SDL_GL_GetCurrentWindow() != window.sdlWindow ||
        !SDL_GL_GetCurrentContext())
        return;
    int platformWidth = 0;
    int platformHeight = 0;
    SDL_GetWindowSize(window.sdlWindow, &platformWidth, &platformHeight);
    double factorX = 1.0;
    double factorY = 1.0;
    // At most one offset is nonzero, and a nonzero one implies a client size above zero, so the
    // division is sound. For 800x600 in 1920x1080, factorX is 0.5556 * 1920 / 800 = 1.333, giving
    // a viewport 1440 wide at x 240 and the full 1080 high.
    if (window.offsetX != 0)
        factorX = window.scaleX * platformWidth / window.width;
    else if (window.offsetY != 0)
        factorY = window.scaleY * platformHeight / window.height;
    SDL_Rect& viewport = window.viewport;
    viewport.w = RoundToPixel(platformWidth / factorX);
    viewport.h = RoundToPixel(platformHeight / factorY);
    viewport.x = RoundToPixel((platformWidth - viewport.w) * 0.5);
    viewport.y = RoundToPixel((platformHeight - viewport.h) * 0.5);
    // The engine keeps drawing in client pixels; the GL layer puts them in
    // the letterbox.
    SetWindowPlacement(viewport.x, viewport.y, viewport.w, viewport.h, window.width, window.height);
    glViewport(0, 0, window.width, window.height);
}

bool IsFullScreenWindow(SDL_Window* sdlWindow)
{
    // SDL_WINDOW_FULLSCREEN_DESKTOP includes SDL_WINDOW_FULLSCREEN's bit.
    return (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int RoundToPixel(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace Zel
