#include "platform/win32/WindowMessages.h"

#include "platform/PlatformCore.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/Windows.h"

namespace Zel {

namespace {

void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    PostToQueue(MSG{window, message, wParam, lParam, 0, {0, 0}}, false);
}

HWND WindowOf(Uint32 sdlWindowId)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(sdlWindowId);
    if (!sdlWindow)
        return nullptr;
    return static_cast<HWND>(SDL_GetWindowData(sdlWindow, "H"));
}

// A request to quit (the close button of the last window, SIGINT, SIGTERM)
// reaches every window as WM_CLOSE, whose handling ends the program; with no
// window to take it the program ends at once.
void CloseEveryWindow()
{
    const std::size_t count = LiveWindowCount();
    if (count == 0) {
        ExitApp(0, 0);
        return;
    }
    for (std::size_t i = 0; i < count; ++i)
        PostInput(LiveWindowAt(i), WM_CLOSE, 0, 0);
}

} // namespace

void TranslatePlatformEvent(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        CloseEveryWindow();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            if (HWND window = WindowOf(event.window.windowID))
                PostInput(window, WM_CLOSE, 0, 0);
        }
        break;
    default:
        break;
    }
}

} // namespace Zel
