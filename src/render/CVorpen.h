// The renderer object: owns the render window's GL context and answers the
// entry's display calls (window mode, display modes, gamma). One instance
// lives behind a program-wide pointer, null before the client makes it.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/WinTypes.h"

class CVorpen {
public:
    CVorpen();
    virtual ~CVorpen();
    CVorpen(const CVorpen&) = delete;
    CVorpen& operator=(const CVorpen&) = delete;

    // 1 when the render window is full screen.
    virtual std::int32_t GetWindowMode();
    // Sizes the window's platform window and makes its GL context; 1 on
    // success.
    virtual std::int32_t CreateRenderWindow(HWND parent, HWND window, std::int32_t width,
                                            std::int32_t height, std::int32_t depth,
                                            std::int32_t refreshRate, std::int32_t fullScreen);
    // Adjusts the four values in place to the closest mode display 0 offers.
    virtual std::int32_t FindDisplayMode(std::int32_t* width, std::int32_t* height,
                                         std::int32_t* depth, std::int32_t* refreshRate,
                                         std::int32_t flag);
    virtual void ResetGamma();
    virtual void RestoreGamma();
    // Drops the GL context; leaveFullScreen takes the window out of full
    // screen.
    virtual void Shutdown(std::int32_t flags, std::int32_t leaveFullScreen);
    virtual void SetGamma(std::int32_t flag, float first, float second);

    SDL_Window* GetSDLWindow() const { return m_window; }
    bool HasContext() const { return m_context != nullptr; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    bool m_fullScreen = false;
    float m_gamma[2] = {1.0f, 1.0f};
};

CVorpen* GetVorpen();
void SetVorpen(CVorpen* renderer);

// The renderer's version text: "QVPC 0027".
const char* GetRendererVersionText();
