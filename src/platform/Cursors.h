// The cursor objects behind the emulated Win32 cursor calls (SetCursor,
// ShowCursor, DestroyCursor and the window-class cursor): Windows system
// cursors loaded by number as SDL system cursors and shared per number, the
// current cursor on the screen, and the timer that steps a cursor with
// several frames.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "platform/WinTypes.h"

struct HCURSOR_Mac {
    HCURSOR_Mac() = default;
    HCURSOR_Mac(const HCURSOR_Mac&) = delete;
    HCURSOR_Mac& operator=(const HCURSOR_Mac&) = delete;
    // Frees every frame through the cursor backend.
    ~HCURSOR_Mac();

    std::uint32_t id = 0;                  // the Windows cursor number; 0 when not loaded by number
    std::uint32_t step = 0;                // position in sequence
    std::vector<SDL_Cursor*> frames;       // owned
    std::vector<std::uint32_t> sequence;   // frame indices in the order shown
    std::vector<std::uint32_t> rates;      // milliseconds each frame stays, by frame
};

namespace Zel {

// The SDL calls behind the cursors. Tests put their own in place because
// SDL's offscreen video driver makes no system cursors.
struct CursorBackend {
    SDL_Cursor* (*createSystemCursor)(SDL_SystemCursor kind);
    void (*freeCursor)(SDL_Cursor* cursor);
    void (*setCursor)(SDL_Cursor* cursor);
    int (*showCursor)(int toggle);
    SDL_TimerID (*addTimer)(Uint32 interval, SDL_TimerCallback callback, void* parameter);
    SDL_bool (*removeTimer)(SDL_TimerID timer);
};

// Puts a backend in place and returns the previous one.
CursorBackend SetCursorBackend(const CursorBackend& backend);

// The SDL system cursor a Windows cursor number loads; false for a number
// without one.
bool SystemCursorForId(std::uint32_t id, SDL_SystemCursor* kind);

// The shared cursor object of a Windows cursor number; null for 0, for an
// unknown number and when SDL cannot make the cursor.
HCURSOR LoadCursorById(std::uint32_t id);

// Makes a cursor object that is not loaded by number (id 0) from its frames,
// which it then owns. Null, with the frames freed, when the sequence is empty,
// names a frame that does not exist, or (with several steps) a shown frame
// has no rate.
HCURSOR CreateCursorObject(std::vector<SDL_Cursor*> frames, std::vector<std::uint32_t> sequence,
                           std::vector<std::uint32_t> rates);

// Makes the cursor current on the screen; a cursor with several steps starts
// the animation timer while the cursor is shown.
void ApplyCursor(HCURSOR cursor);

bool IsCursorShown();

// Shows (nonzero) or hides (0) the cursor, starting or stopping the animation
// timer to match; returns SDL's cursor state after the change.
int SetCursorShown(int show);

// Frees a cursor object that was not loaded by number and returns 1; a cursor
// loaded by number, or one this layer did not make, stays and gives 0.
int DestroyCursorObject(HCURSOR cursor);

// The animation timer's callback: shows the current animated cursor's next
// frame and returns how long it stays (0 stops the timer).
Uint32 CursorAnimationStep(Uint32 interval, void* parameter);

// Frees every cursor object, for the end of the program (while SDL still
// runs) and for tests.
void ReleaseAllCursors();

} // namespace Zel
