#include "render/CVorpen.h"


#include "platform/win32/GLWindow.h"
#include "platform/win32/Windows.h"

namespace {

CVorpen* g_renderer = nullptr;

constexpr int kDepthBits = 24;
constexpr int kStencilBits = 8;

} // namespace

CVorpen::CVorpen() = default;

CVorpen::~CVorpen()
{
    Shutdown(0, 0);
}

std::int32_t CVorpen::GetWindowMode()
{
    return m_fullScreen ? 1 : 0;
}

std::int32_t CVorpen::CreateRenderWindow(HWND, HWND window, std::int32_t width,
                                         std::int32_t height, std::int32_t, std::int32_t,
                                         std::int32_t fullScreen)
{
    HWND_Mac* record = Zel::FindWindowRecord(window);
    if (!record || !record->sdlWindow)
        return 0;
    Shutdown(0, 0);
    m_window = record->sdlWindow;
    m_fullScreen = fullScreen == 1;
    if (m_fullScreen) {
        SDL_SetWindowFullscreen(m_window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(m_window, 0);
        if (width > 0 && height > 0)
            SDL_SetWindowSize(m_window, width, height);
    }
    m_context = Zel::CreateGLWindowContext(m_window, kDepthBits, kStencilBits);
    return m_context ? 1 : 0;
}

std::int32_t CVorpen::FindDisplayMode(std::int32_t* width, std::int32_t* height,
                                      std::int32_t* depth, std::int32_t* refreshRate,
                                      std::int32_t)
{
    if (!width || !height || !depth || !refreshRate)
        return 0;
    SDL_DisplayMode wanted{};
    wanted.w = *width;
    wanted.h = *height;
    wanted.refresh_rate = *refreshRate;
    SDL_DisplayMode closest{};
    if (!SDL_GetClosestDisplayMode(0, &wanted, &closest))
        return 0;
    *width = closest.w;
    *height = closest.h;
    if (closest.refresh_rate > 0)
        *refreshRate = closest.refresh_rate;
    *depth = static_cast<std::int32_t>(SDL_BITSPERPIXEL(closest.format));
    return 1;
}

void CVorpen::ResetGamma()
{
    m_gamma[0] = 1.0f;
    m_gamma[1] = 1.0f;
}

void CVorpen::RestoreGamma()
{
    ResetGamma();
}

void CVorpen::Shutdown(std::int32_t, std::int32_t leaveFullScreen)
{
    if (m_context) {
        Zel::DestroyGLWindowContext(m_context);
        m_context = nullptr;
    }
    if (m_window && leaveFullScreen && m_fullScreen)
        SDL_SetWindowFullscreen(m_window, 0);
    m_window = nullptr;
}

void CVorpen::SetGamma(std::int32_t, float first, float second)
{
    m_gamma[0] = first;
    m_gamma[1] = second;
}

CVorpen* GetVorpen()
{
    return g_renderer;
}

void SetVorpen(CVorpen* renderer)
{
    g_renderer = renderer;
}

const char* GetRendererVersionText()
{
    return "QVPC 0027";
}
