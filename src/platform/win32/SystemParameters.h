// The desktop settings the entry reads and changes at start and restores at
// exit. The device has no such settings: queries answer fixed values and
// changes are accepted without effect.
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

BOOL SystemParametersInfoA(UINT action, UINT parameter, void* value, UINT updateFlags);
