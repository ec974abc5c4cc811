#include "platform/win32/Windows.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "platform/PlatformCore.h"
#include "platform/win32/MessageQueue.h"
#include "platform/win32/WindowMessageCodes.h"

namespace {

struct WindowRegistry {
    std::map<std::string, WNDCLASSA> classes;
    std::vector<std::unique_ptr<HWND_Mac>> windows;
    ATOM nextAtom = 1;
};

WindowRegistry& Registry()
{
    static WindowRegistry registry;
    return registry;
}

} // namespace

ATOM RegisterClassA(const WNDCLASSA* windowClass)
{
    if (!windowClass || !windowClass->lpszClassName)
        return 0;
    auto& registry = Registry();
    if (registry.classes.count(windowClass->lpszClassName))
        return 0;
    registry.classes[windowClass->lpszClassName] = *windowClass;
    return registry.nextAtom++;
}

HWND CreateWindowExA(DWORD extendedStyle, const char* className, const char* title, DWORD style,
                     int, int, int, int, HWND, HMENU, HINSTANCE, void*)
{
    auto& registry = Registry();
    if (!className)
        return nullptr;
    const auto found = registry.classes.find(className);
    if (found == registry.classes.end())
        return nullptr;
    SDL_Window* sdlWindow = Zel::GetTestGLWindow();
    if (!sdlWindow)
        return nullptr;

    auto window = std::make_unique<HWND_Mac>();
    window->className = className;
    window->title = title ? title : "";
    window->procedure = found->second.lpfnWndProc;
    window->style = style;
    window->extendedStyle = extendedStyle;
    window->sdlWindow = sdlWindow;
    SDL_SetWindowTitle(sdlWindow, window->title.c_str());
    SDL_SetWindowData(sdlWindow, "H", window.get());
    registry.windows.push_back(std::move(window));
    return registry.windows.back().get();
}

BOOL DestroyWindow(HWND window)
{
    auto& windows = Registry().windows;
    const auto found = std::find_if(windows.begin(), windows.end(),
                                    [window](const auto& record) { return record.get() == window; });
    if (found == windows.end())
        return FALSE;
    Zel::SuspendEventPump(true);
    if ((*found)->sdlWindow && SDL_GetWindowData((*found)->sdlWindow, "H") == window)
        SDL_SetWindowData((*found)->sdlWindow, "H", nullptr);
    windows.erase(found);
    Zel::RemoveWindowMessages(window);
    Zel::SuspendEventPump(false);
    return TRUE;
}

BOOL ShowWindow(HWND window, int)
{
    HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record)
        return FALSE;
    const bool wasShown = (SDL_GetWindowFlags(record->sdlWindow) & SDL_WINDOW_SHOWN) != 0;
    SDL_RaiseWindow(record->sdlWindow);
    return wasShown ? TRUE : FALSE;
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM, LPARAM)
{
    if (message == WM_CLOSE)
        DestroyWindow(window);
    return 0;
}

HBRUSH GetStockObject(int)
{
    return nullptr;
}

HICON LoadIconA(HINSTANCE, const char*)
{
    return nullptr;
}

namespace Zel {

HWND_Mac* FindWindowRecord(HWND window)
{
    for (const auto& record : Registry().windows) {
        if (record.get() == window)
            return record.get();
    }
    return nullptr;
}

std::size_t LiveWindowCount()
{
    return Registry().windows.size();
}

HWND LiveWindowAt(std::size_t index)
{
    auto& windows = Registry().windows;
    return index < windows.size() ? windows[index].get() : nullptr;
}

} // namespace Zel
