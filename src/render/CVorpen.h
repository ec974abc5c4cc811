// The renderer interface: what the entry and the client ask of the renderer
// object that turns the application window into a GL drawing surface. The
// one renderer object (CVorInternalGL, made by GetRenderer) publishes itself
// here for the layers that only look at it.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

struct HGLRC_Mac;
class CVorInternalGL;

class CVorpen {
public:
    CVorpen() = default;
    virtual ~CVorpen() = default;
    CVorpen(const CVorpen&) = delete;
    CVorpen& operator=(const CVorpen&) = delete;

    // 1 full screen, 0 windowed.
    virtual std::int32_t GetWindowMode() = 0;
    // Styles and sizes the window, picks a pixel format and makes and binds
    // its GL context; 1 on success, 0 (with no context) on failure.
    virtual std::int32_t CreateWindowContext(HWND parent, HWND window, std::int32_t width, std::int32_t height,
                                             std::int32_t bitsPerPixel, std::int32_t refreshRate,
                                             std::int32_t fullScreen, std::int32_t colourBits,
                                             std::int32_t depthBits) = 0;
    // The best display mode within the request; with adjust it is written
    // back. 1 when found (without adjust: only an exact one).
    virtual std::int32_t FindDisplayMode(std::int32_t* width, std::int32_t* height, std::uint8_t* bitsPerPixel,
                                         std::int32_t* refreshRate, std::int32_t adjust) = 0;
    // Changes mode and window, keeping the GL context.
    virtual std::int32_t ApplyDisplayMode(HWND parent, HWND window, std::int32_t width, std::int32_t height,
                                          std::int32_t bitsPerPixel, std::int32_t refreshRate,
                                          std::int32_t fullScreen) = 0;
    virtual void SetViewportSize(std::int32_t width, std::int32_t height) = 0;
    // Desktop gamma and mode (the application going to the background) and
    // back.
    virtual void ResetGamma() = 0;
    virtual void RestoreGamma() = 0;
    virtual void Shutdown(std::int32_t releaseAll, std::int32_t restoreDisplay) = 0;
    virtual std::int32_t SetGamma(std::int32_t keepSaved, float value) = 0;
    virtual HGLRC_Mac* GetRenderContext() = 0;
    virtual CVorInternalGL* GetInternalGL() = 0;
};

// The published renderer, null while none exists.
CVorpen* GetVorpen();
void SetVorpen(CVorpen* renderer);
