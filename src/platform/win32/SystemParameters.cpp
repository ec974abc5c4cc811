/*
 * Answers desktop-setting queries with fixed values, except the work area, which is read from the
 * display on each call, and accepts a listed set of changes without storing them. One switch
 * handles the queries that write a value; its default branch looks the action up in a table and
 * refuses whatever is not there. The save and restore pair goes through that same entry point and
 * keeps what was on in one file-wide record, so a restore has nothing to put back until a save has
 * run.
 */
#include "platform/win32/SystemParameters.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "platform/win32/DisplaySettings.h"

namespace {

// Changes the engine makes, accepted without effect, and queries that have
// nothing to report here and leave their value as it is.
constexpr UINT kAcceptedWithoutEffect[] = {
    SPI_SETSCREENSAVETIMEOUT, SPI_SETSCREENSAVEACTIVE, SPI_SETFONTSMOOTHING,
    SPI_SETMOUSETRAILS,       SPI_GETMOUSETRAILS,      SPI_GETCURSORSHADOW,
    SPI_SETCURSORSHADOW,      SPI_GETMOUSESONAR,       SPI_SETMOUSESONAR,
    SPI_SETFOREGROUNDLOCKTIMEOUT,
};

constexpr std::int32_t kWheelScrollLines = 3;

struct DesktopSettings {
    std::int32_t mouseTrails = 0;
    std::int32_t screenSaverActive = 0;
};

DesktopSettings g_saved;

void WriteValue(void* destination, std::int32_t value)
{
    std::memcpy(destination, &value, sizeof value);
}

// The four values follow RECT's order of left, top, right, bottom, so the size becomes an edge: an
// area at 100, 50 measuring 800 by 600 is written as 100, 50, 900, 650. A failed display query
// gives four zeros.
void WriteWorkArea(void* destination)
{
    SDL_Rect area{0, 0, 0, 0};
    if (!Zel::GetDisplayZeroArea(&area))
        area = {0, 0, 0, 0};
    const std::int32_t rectangle[4] = {area.x, area.y, area.x + area.w, area.y + area.h};
    std::memcpy(destination, rectangle, sizeof rectangle);
}

} // namespace

BOOL SystemParametersInfoA(UINT action, UINT, void* value, UINT)
{
    switch (action) {
    case SPI_GETSCREENSAVETIMEOUT:
    case SPI_GETSCREENSAVERRUNNING:
        if (value)
            WriteValue(value, 0);
        return TRUE;
    case SPI_GETSCREENSAVEACTIVE:
        if (value)
            WriteValue(value, 1);
        return TRUE;
    case SPI_GETFONTSMOOTHING:
        if (!value)
            return FALSE;
        WriteValue(value, 1);
        return TRUE;
    case SPI_GETWHEELSCROLLLINES:
        if (!value)
            return FALSE;
        WriteValue(value, kWheelScrollLines);
        return TRUE;
    case SPI_GETWORKAREA:
        if (!value)
            return FALSE;
        WriteWorkArea(value);
        return TRUE;
    default:
        for (const UINT accepted : kAcceptedWithoutEffect) {
            if (action == accepted)
                return TRUE;
        }
        return FALSE;
    }
}

namespace Zel {

void SaveAndDisableDesktopSettings()
{
    // The mouse trails query succeeds without writing anything, so this zero is what the test
    // below reads, and that branch is then skipped.
    std::int32_t value = 0;
    if (SystemParametersInfoA(SPI_GETMOUSETRAILS, 0, &value, 0) && value > 0) {
        g_saved.mouseTrails = value;
        SystemParametersInfoA(SPI_SETMOUSETRAILS, 0, nullptr, 0);
    }
    value = 0;
    if (SystemParametersInfoA(SPI_GETSCREENSAVEACTIVE, 0, &value, 0) && value > 0) {
        g_saved.screenSaverActive = value;
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE, 0, nullptr, 0);
    }
}

void RestoreDesktopSettings()
{
    if (g_saved.mouseTrails > 0)
        SystemParametersInfoA(SPI_SETMOUSETRAILS, static_cast<UINT>(g_saved.mouseTrails),
                              nullptr, 0);
    if (g_saved.screenSaverActive > 0)
        SystemParametersInfoA(SPI_SETSCREENSAVEACTIVE,
                              static_cast<UINT>(g_saved.screenSaverActive), nullptr, 0);
}

} // namespace Zel
