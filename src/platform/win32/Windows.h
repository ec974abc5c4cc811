// Emulated windows and window classes. Every window shares the process's one
// SDL window (the platform core's GL window), which carries the newest window
// record as its data item "H"; the desktop window has none. A window record
// keeps its class, title, window longs, owner thread and the scale, letterbox
// offsets and viewport that map the SDL window's pixels to the engine's
// client pixels. The entry creates its render window here; the message
// queue, the mouse, the device contexts and the renderer look records up.
// Windows are created and used on the main thread.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/WinTypes.h"
#include "platform/win32/WindowProcedures.h"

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

struct WNDCLASSEXA {
    UINT cbSize;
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
    HICON hIconSm;
};

// A registered class: the fields it was registered with, its class name
// pointing at the record's own copy of the name.
struct WindowClass {
    WNDCLASSEXA fields{};
    std::string name;
};

// A window of the emulation. An HWND is a pointer to one and is a valid
// window only while the record is in the window list.
struct HWND_Mac {
    static constexpr std::uint32_t kDestroyed = 0x1;
    // The window's procedure takes wide character messages.
    static constexpr std::uint32_t kWideProcedure = 0x2;

    // Null for the desktop window.
    SDL_Window* sdlWindow = nullptr;
    // Engine pixels per screen pixel, equal on both axes once computed.
    double scaleX = 1.0;
    double scaleY = 1.0;
    // Client size in engine pixels; 0 x 0 until the first window mode.
    int width = 0;
    int height = 0;
    // Letterbox margins in screen pixels, left and top.
    int offsetX = 0;
    int offsetY = 0;
    // UTF-8.
    std::string title;
    // The class's extra bytes followed by the standard window longs.
    std::vector<std::uint8_t> windowLongs;
    // Posted messages for the window go to this thread's queue.
    DWORD ownerThread = 0;
    // Null for a window made without a class.
    const WindowClass* windowClass = nullptr;
    // The letterboxed GL viewport in screen pixels.
    SDL_Rect viewport{};
    std::uint32_t flags = 0;
};

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000);

// The window longs after a class's extra bytes.
constexpr std::size_t kStandardWindowLongBytes = 48;
// Win32 refuses classes asking for more extra bytes than this.
constexpr int kMaxClassExtraBytes = 40;
// GetWindowLongA and SetWindowLongA with an index outside the buffer.
constexpr DWORD ERROR_INVALID_INDEX = 1413;

// Class names compare case-sensitively; registering a name again updates the
// class and returns a new atom. 0, with last error 87, for a null record or
// class name or class extra bytes outside 0 to kMaxClassExtraBytes (the
// window longs of the class's windows begin with that many bytes).
ATOM RegisterClassA(const WNDCLASSA* windowClass);
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);

// The requested position, size, style, parent, menu, instance and creation
// parameter are not used: a window takes the SDL window's size as its client
// size. The class is a name or an atom; null makes a window without a class.
// Null for an unknown class or when the SDL window cannot be had.
HWND CreateWindowExA(DWORD extendedStyle, const char* className, const char* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* creationParameter);
// A window without an SDL window or class, the size of display 0 (or of a
// full-screen window on it); made on the first call.
HWND GetDesktopWindow();
// Releases the window's device context and drops every message for it from
// the current thread's queue; the shared SDL window stays. 0 for an unknown
// window.
BOOL DestroyWindow(HWND window);
// Whether the SDL window was shown; the showing commands raise it.
BOOL ShowWindow(HWND window, int showCommand);
// Changes the client size (unless SWP_NOSIZE or full screen); position and
// z-order are ignored.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
// There are no frames: the rectangle stays as it is.
BOOL AdjustWindowRect(RECT* rectangle, DWORD style, BOOL menu);
BOOL GetWindowRect(HWND window, RECT* rectangle);
BOOL ClientToScreen(HWND window, POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);
// The text is in the system code page.
BOOL SetWindowTextA(HWND window, const char* text);
// Stores the capture window and returns the previous one; nothing reads it.
HWND SetCapture(HWND window);
LONG_PTR GetWindowLongA(HWND window, int index);
LONG_PTR GetWindowLongW(HWND window, int index);
// For GWLP_WNDPROC the value is a procedure, stored as its handle.
LONG_PTR SetWindowLongA(HWND window, int index, LONG_PTR value);

HBRUSH GetStockObject(int object);
HICON LoadIconA(HINSTANCE instance, const char* name);

namespace Zel {

// The name under which a window record hangs on its SDL window.
constexpr const char* kWindowDataKey = "H";

// A class name given as an atom is a number below 0x10000, not text.
bool IsAtomName(const void* name);
// The window record, or null for a value that is not a listed window.
HWND_Mac* FindWindowRecord(HWND window);
// The listed windows in creation order.
std::vector<HWND> ListedWindows();

// Where a message posted to a window goes.
struct PostTarget {
    HWND window;
    DWORD ownerThread;
};
// The owner thread of a listed window; false for any other value. Unlike
// the look-ups above, safe on any thread while the main thread makes and
// destroys windows.
bool FindWindowOwner(HWND window, DWORD* ownerThread);
// Every listed window on an SDL window, for a broadcast; safe on any thread.
std::vector<PostTarget> BroadcastTargets();
// The first listed window whose SDL window is full screen on the display.
HWND_Mac* FullScreenWindowOnDisplay(int display);
// The window record the SDL window carries; null when it has none.
HWND_Mac* WindowOfSdlWindow(SDL_Window* sdlWindow);

} // namespace Zel
