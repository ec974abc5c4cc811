#include "platform/win32/SystemParameters.h"

#include <SDL.h>

#include <cstring>

namespace {

void WriteValue(void* destination, std::int32_t value)
{
    std::memcpy(destination, &value, sizeof value);
}

bool WriteWorkArea(void* destination)
{
    SDL_Rect bounds{0, 0, 0, 0};
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDisplayBounds(0, &bounds) != 0)
        bounds = {0, 0, 0, 0};
    const std::int32_t area[4] = {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
    std::memcpy(destination, area, sizeof area);
    return true;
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
        WriteValue(value, 3);
        return TRUE;
    case SPI_GETWORKAREA:
        return value && WriteWorkArea(value) ? TRUE : FALSE;
    case SPI_SETSCREENSAVETIMEOUT:
    case SPI_SETSCREENSAVEACTIVE:
    case SPI_SETFONTSMOOTHING:
    case SPI_SETMOUSETRAILS:
    case SPI_GETMOUSETRAILS:
    case 4122:
    case 4123:
    case 4124:
    case 4125:
    case 8193:
        return TRUE;
    default:
        return FALSE;
    }
}
