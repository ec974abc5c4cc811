#include "platform/win32/Mouse.h"

#include <mutex>
#include <optional>

namespace {

std::mutex g_cursorLock;
std::optional<RECT> g_clip;

} // namespace

BOOL ClipCursor(const RECT* rectangle)
{
    std::lock_guard lock(g_cursorLock);
    if (rectangle)
        g_clip = *rectangle;
    else
        g_clip.reset();
    return TRUE;
}

BOOL GetClipCursor(RECT* rectangle)
{
    if (!rectangle)
        return FALSE;
    std::lock_guard lock(g_cursorLock);
    *rectangle = g_clip.value_or(RECT{0, 0, 0, 0});
    return g_clip.has_value() ? TRUE : FALSE;
}
