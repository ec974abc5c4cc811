/*
 * Reads the processor count from sysconf and merges the bounds SDL reports for the displays into
 * one desktop rectangle.
 */
#include "platform/win32/SystemQueries.h"

#include <SDL.h>
#include <unistd.h>

#include "platform/PlatformCore.h"

namespace Zel {

int GetLogicalProcessorCount()
{
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? static_cast<int>(count) : 1;
}

ScreenRect GetDesktopRect()
{
    SDL_Rect desktop{};
    bool found = false;
    // A negative count, SDL's error answer, skips the loop and leaves the rectangle zero.
    const int displays = SDL_GetNumVideoDisplays();
    for (int index = 0; index < displays; ++index) {
        SDL_Rect bounds{};
        if (SdlGetDisplayBounds(index, &bounds) != 0)
            continue;
        // Displays of 1920x1080 at 0, 0 and 1280x1024 at 1920, 0 merge into 3200x1080 at 0, 0.
        if (found)
            SDL_UnionRect(&desktop, &bounds, &desktop);
        else
            desktop = bounds;
        found = true;
    }
    return ScreenRect{static_cast<double>(desktop.x), static_cast<double>(desktop.y),
                      static_cast<double>(desktop.w), static_cast<double>(desktop.h)};
}

} // namespace Zel
