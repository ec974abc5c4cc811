// The desktop settings the entry reads and changes at start, switches off
// and back on with the application's activation, and restores at exit. The
// device has no such settings: queries answer fixed values (the work area is
// display 0's area) and changes are accepted without effect.
#pragma once

#include "platform/WinTypes.h"

constexpr UINT SPI_GETSCREENSAVETIMEOUT = 14;
constexpr UINT SPI_SETSCREENSAVETIMEOUT = 15;
constexpr UINT SPI_GETSCREENSAVEACTIVE = 16;
constexpr UINT SPI_SETSCREENSAVEACTIVE = 17;
constexpr UINT SPI_GETWORKAREA = 48;
constexpr UINT SPI_GETFONTSMOOTHING = 74;
constexpr UINT SPI_SETFONTSMOOTHING = 75;
constexpr UINT SPI_SETMOUSETRAILS = 93;
constexpr UINT SPI_GETMOUSETRAILS = 94;
constexpr UINT SPI_GETWHEELSCROLLLINES = 104;
constexpr UINT SPI_GETSCREENSAVERRUNNING = 114;
constexpr UINT SPI_GETCURSORSHADOW = 0x101A;
constexpr UINT SPI_SETCURSORSHADOW = 0x101B;
constexpr UINT SPI_GETMOUSESONAR = 0x101C;
constexpr UINT SPI_SETMOUSESONAR = 0x101D;
constexpr UINT SPI_SETFOREGROUNDLOCKTIMEOUT = 0x2001;

// 1 for the actions the engine uses, 0 for all others. Values are written as
// 32-bit values, the work area as a RECT.
BOOL SystemParametersInfoA(UINT action, UINT parameter, void* value, UINT updateFlags);

namespace Zel {

// Remembers and switches off the desktop's mouse trails and screen saver
// while the game is active; RestoreDesktopSettings puts back what was
// switched off.
void SaveAndDisableDesktopSettings();
void RestoreDesktopSettings();

} // namespace Zel
