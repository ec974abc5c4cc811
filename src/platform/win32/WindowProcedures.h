// Window procedures and the calls that reach them. A procedure is never
// stored as a raw pointer: the procedure table hands out handles, and a
// procedure registered as wide is called through the ANSI-to-wide conversion
// of the message arguments (and the reverse). Also the default window
// procedure and the message dispatch of the frame loop.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/WinTypes.h"

using LONG_PTR = std::intptr_t;

// The procedure DefWindowProcA passes a WM_TIMER's lParam to.
using TIMERPROC = void (*)(HWND window, UINT message, WPARAM timerId, DWORD tickCount);

struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const char* lpszName;
    const char* lpszClass;
    DWORD dwExStyle;
};

struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    const wchar_t* lpszName;
    const wchar_t* lpszClass;
    DWORD dwExStyle;
};

// The record of WM_WINDOWPOSCHANGED. One made with new and handed over with
// wParam 0 belongs to the call that delivers it, which deletes it.
struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};

// The procedure is a procedure handle or a plain procedure. 0 for a null
// procedure and for an unknown window. A handle's ANSI half is called
// directly, its wide half through the argument conversion.
LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam);
// The mirror image: the wide half directly, the ANSI half converted.
LRESULT CallWindowProcW(WNDPROC procedure, HWND window, UINT message, WPARAM wParam,
                        LPARAM lParam);
// WM_CLOSE destroys the window, WM_SHOWWINDOW and WM_SETCURSOR answer as
// Win32 does, WM_TIMER calls its timer procedure; 0 otherwise.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the window's GWLP_WNDPROC; 0 for a null message or unknown window.
LRESULT DispatchMessageA(const MSG* message);
// Nothing is ever sent: every message the engine receives comes through its
// queue.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

namespace Zel {

// The low 16 bits of every procedure handle.
constexpr LONG_PTR kProcedureHandleTag = 0xBEEF;
constexpr std::size_t kMaxWindowProcedures = 128;

enum class ProcedureKind { Ansi, Wide };

// The handle of a procedure of the given kind, entering it in the table when
// it is new. A null procedure is the default procedure (kProcedureHandleTag),
// a handle stays as it is; 0 when the table is full.
LONG_PTR RegisterWindowProcedure(WNDPROC procedure, ProcedureKind kind);
bool IsWindowProcedureHandle(LONG_PTR value);

// The messages that carry one character (two for WM_IME_CHAR) in the low
// 16 bits of wParam. WM_CHAR is not among them: it passes unchanged.
bool IsCharacterMessage(UINT message);
// wParam with its character turned from the system code page into a wide
// character, and the reverse (a single byte sign-extended to 16 bits); bits
// 16 to 31 stay and bits 32 to 63 become 0.
WPARAM CharacterToWide(UINT message, WPARAM wParam);
WPARAM CharacterToAnsi(UINT message, WPARAM wParam);

} // namespace Zel
