// Emulated windows and window classes. Every window shares the process's one
// SDL window (the platform core's GL window); a window record carries the
// class's procedure, the title and the styles it was made with.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/WinTypes.h"

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

// A window of the emulation.
struct HWND_Mac {
    std::string className;
    std::string title;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    DWORD extendedStyle = 0;
    SDL_Window* sdlWindow = nullptr;
    bool destroyed = false;
};

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

ATOM RegisterClassA(const WNDCLASSA* windowClass);
HWND CreateWindowExA(DWORD extendedStyle, const char* className, const char* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* creationParameter);
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int showCommand);
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
HBRUSH GetStockObject(int object);
HICON LoadIconA(HINSTANCE instance, const char* name);

namespace Zel {

// The window record, or null for an unknown or destroyed window.
HWND_Mac* FindWindowRecord(HWND window);
// Every live window with an SDL window, for broadcasts.
std::size_t LiveWindowCount();
HWND LiveWindowAt(std::size_t index);

} // namespace Zel
