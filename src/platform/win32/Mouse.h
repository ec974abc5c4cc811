// The mouse the Win32 way: an emulated cursor kept in the engine's client
// coordinates beside the platform's pointer, mapped between the two with the
// window's scale and letterbox offsets, confined to a clip rectangle, and
// turned from SDL mouse events into WM_MOUSEMOVE, button and wheel messages
// (those SDL made of a touch carry the touch signature as extra information).
// Also the cursor calls (SetCursor, DestroyCursor) and the switch of SDL's
// relative mouse mode when the engine wants raw movement or hides a clipped
// cursor. The platform-event translation feeds it; the runner, DirectInput
// and the client call it.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/WinTypes.h"

class HBITMAP_Mac;

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP_Mac* hbmMask;
    HBITMAP_Mac* hbmColor;
};

// Moves the emulated cursor (clamped into the clip) to a point of the window
// with the keyboard focus; 0 when there is none.
BOOL SetCursorPos(int x, int y);
// Confines the cursor to the rectangle's part of the desktop (the whole
// desktop when they do not meet); null confines it to the desktop.
BOOL ClipCursor(const RECT* rectangle);
// The clip rectangle; 0 while ClipCursor was given no rectangle.
BOOL GetClipCursor(RECT* rectangle);
// Makes the cursor current on the calling thread and returns the previous
// one; the first call makes the arrow current first.
HCURSOR SetCursor(HCURSOR cursor);
// Frees a created cursor (a current one is replaced by none); a cursor
// loaded by number stays. 0, with last error 87, for null.
BOOL DestroyCursor(HCURSOR cursor);
// The engine's own cursor images are not turned into cursors: always null,
// and the caller keeps the current cursor.
HICON CreateIconIndirect(const ICONINFO* iconInfo);

namespace Zel {

// The SDL calls behind the mouse mode. Tests put their own in place because
// SDL's offscreen video driver gives no window the keyboard focus and has no
// relative mouse mode.
struct MouseBackend {
    SDL_Window* (*getKeyboardFocus)();
    SDL_bool (*getRelativeMouseMode)();
    int (*setRelativeMouseMode)(SDL_bool enabled);
};

// Puts a backend in place and returns the previous one.
MouseBackend SetMouseBackend(const MouseBackend& backend);
// The SDL window with the keyboard focus, as the backend reports it.
SDL_Window* GetKeyboardFocusWindow();

// The engine's wish for raw mouse movement (DirectInput's exclusive mouse).
void SetRelativeMouseWanted(bool wanted);
// Switches SDL's relative mode to what the engine wants: on when wanted, or
// when the cursor is clipped and hidden, for a focused window; off without
// one. Leaving it puts the platform pointer where the emulated cursor is.
void RefreshMouseMode();

// The modifiers of the last key event, for the mouse messages' MK_ flags.
void SetKeyModifierState(Uint16 modifiers);
// The emulated cursor's position, the point every queued message carries.
POINT GetCursorMessagePoint();

// Turns an SDL mouse motion, button or wheel event into window messages for
// the window on the event's SDL window.
void TranslateMouseEvent(const SDL_Event& event);

} // namespace Zel

// The platform pointer captured into relative movement (flag nonzero) or
// free again: SDL's relative mouse mode, as the engine's wish for raw mouse
// movement.
void SetRelativePointerMode(std::int32_t flag);
