#include "platform/win32/GDI.h"

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/win32/Windows.h"

namespace {

// One device context per window, made on first use and kept with the window.
std::map<HWND, std::unique_ptr<HDC_Mac>>& DeviceContexts()
{
    static std::map<HWND, std::unique_ptr<HDC_Mac>> contexts;
    return contexts;
}

} // namespace

HDC GetDC(HWND window)
{
    if (!Zel::FindWindowRecord(window))
        return nullptr;
    auto& slot = DeviceContexts()[window];
    if (!slot) {
        slot = std::make_unique<HDC_Mac>();
        slot->window = window;
    }
    return slot.get();
}

int ReleaseDC(HWND window, HDC deviceContext)
{
    return deviceContext && deviceContext->window == window ? 1 : 0;
}

BOOL SwapBuffers(HDC deviceContext)
{
    if (!deviceContext)
        return FALSE;
    HWND_Mac* window = Zel::FindWindowRecord(deviceContext->window);
    if (!window || !window->sdlWindow || !SDL_GL_GetCurrentContext())
        return FALSE;
    SDL_GL_SwapWindow(window->sdlWindow);
    return TRUE;
}
