// The display-mode calls with which the renderer picks and switches screen
// modes: EnumDisplaySettingsA lists display 0's modes as SDL gives them, and
// ChangeDisplaySettingsA switches the game window between full screen and
// windowed. Also the area display 0 offers the game, which the desktop
// settings report as the work area.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

#include "platform/WinTypes.h"

struct POINTL {
    LONG x;
    LONG y;
};

// The Win32 record with its display fields; the printer fields are unused
// and stay as the caller left them.
struct DEVMODEA {
    BYTE dmDeviceName[32];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    POINTL dmPosition;
    DWORD dmDisplayOrientation;
    DWORD dmDisplayFixedOutput;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    BYTE dmFormName[32];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmICMMethod;
    DWORD dmICMIntent;
    DWORD dmMediaType;
    DWORD dmDitherType;
    DWORD dmReserved1;
    DWORD dmReserved2;
    DWORD dmPanningWidth;
    DWORD dmPanningHeight;
};
static_assert(offsetof(DEVMODEA, dmFields) == 40);
static_assert(offsetof(DEVMODEA, dmDisplayFixedOutput) == 56);
static_assert(offsetof(DEVMODEA, dmBitsPerPel) == 104);
static_assert(offsetof(DEVMODEA, dmPelsWidth) == 108);
static_assert(offsetof(DEVMODEA, dmPelsHeight) == 112);
static_assert(offsetof(DEVMODEA, dmDisplayFlags) == 116);
static_assert(offsetof(DEVMODEA, dmDisplayFrequency) == 120);
static_assert(sizeof(DEVMODEA) == 156);

constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD DM_DISPLAYFIXEDOUTPUT = 0x20000000;

constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFF;
constexpr DWORD ENUM_REGISTRY_SETTINGS = 0xFFFFFFFE;

constexpr DWORD CDS_FULLSCREEN = 0x4;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;

// Mode index n is the n-th of display 0's modes that fit in its desktop mode,
// counted from the end of SDL's list (so from the smallest); a format of four
// bytes a pixel reports 32 bits. The current and
// registry settings are display 0's current mode at the size of its area.
// False, leaving the record as it was, for a device name, an index past the
// list, or when SDL cannot give the modes. The list is read once.
BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeIndex, DEVMODEA* mode);

// CDS_FULLSCREEN puts the game window in full screen at the record's size;
// flags 0 takes it back to a window of its present size. DISP_CHANGE_FAILED
// without a game window, for other flags, or for full screen without a
// record.
LONG ChangeDisplaySettingsA(const DEVMODEA* mode, DWORD flags);

namespace Zel {

// The modes EnumDisplaySettingsA lists, in its order, in place of display
// 0's (a device that reports other modes); null lists display 0's again.
void SetDisplayModeList(const std::vector<SDL_DisplayMode>* modes);

// Display 0's bounds, sized instead as the client of the first game window
// that is full screen on it. False when SDL cannot read the bounds.
bool GetDisplayZeroArea(SDL_Rect* area);

} // namespace Zel
