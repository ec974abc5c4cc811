// The engine's renderer object: styles and sizes the application window,
// switches display modes, picks a pixel format, makes and binds the GL
// context through WGL, runs the device set-up, makes the vertex-program
// objects, keeps the gamma and tears it all down again. One object exists,
// made by the first GetRenderer and destroyed by the last ReleaseRenderer.
#pragma once

#include <cstdint>

#include "platform/win32/DisplaySettings.h"
#include "render/CVorpen.h"
#include "render/device/WGL.h"

class CVorInternal : public CVorpen {
public:
    CVorInternal() = default;
};

class CVorInternalGL final : public CVorInternal {
public:
    CVorInternalGL();
    // Releases the debug console and the fonts, then Shutdown(1, 1).
    ~CVorInternalGL() override;

    std::int32_t GetWindowMode() override;
    std::int32_t CreateWindowContext(HWND parent, HWND window, std::int32_t width, std::int32_t height,
                                     std::int32_t bitsPerPixel, std::int32_t refreshRate, std::int32_t fullScreen,
                                     std::int32_t colourBits, std::int32_t depthBits) override;
    std::int32_t FindDisplayMode(std::int32_t* width, std::int32_t* height, std::uint8_t* bitsPerPixel,
                                 std::int32_t* refreshRate, std::int32_t adjust) override;
    std::int32_t ApplyDisplayMode(HWND parent, HWND window, std::int32_t width, std::int32_t height,
                                  std::int32_t bitsPerPixel, std::int32_t refreshRate,
                                  std::int32_t fullScreen) override;
    // Only with a context: stores the size as the screen size and sets the
    // viewport (1 for a size of 0).
    void SetViewportSize(std::int32_t width, std::int32_t height) override;
    void ResetGamma() override;
    void RestoreGamma() override;
    void Shutdown(std::int32_t releaseAll, std::int32_t restoreDisplay) override;
    std::int32_t SetGamma(std::int32_t keepSaved, float value) override;
    HGLRC GetRenderContext() override { return m_context; }
    CVorInternalGL* GetInternalGL() override { return this; }

    // GL light 0 through the state cache, skipped when its state is known.
    static void EnableLight0();
    static void DisableLight0();

    std::int32_t GetViewportWidth() const { return m_viewportWidth; }
    std::int32_t GetViewportHeight() const { return m_viewportHeight; }
    float GetSavedGamma() const { return m_savedGamma; }
    bool IsDisplayModeChanged() const { return m_displayModeChanged != 0; }

private:
    // The display mode equal to the request in all four values.
    bool FindExactMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                       std::int32_t refreshRate, DEVMODEA* mode) const;

    DEVMODEA m_savedMode{};
    std::int32_t m_viewportWidth = 0;
    std::int32_t m_viewportHeight = 0;
    std::int32_t m_displayModeChanged = 0;
    std::int32_t m_windowMode = 0;
    float m_savedGamma = 1.0f;
    HGLRC m_context = nullptr;
    // The window of the last context or mode change.
    HWND m_window = nullptr;
};

// The one renderer object, made on the first call; every call takes a
// reference.
CVorInternalGL* GetRenderer();
// Drops a reference; the last destroys the object.
void ReleaseRenderer();

namespace GLRender {

// The options layer's way to the renderer object.
inline CVorInternalGL* GetRenderer()
{
    return ::GetRenderer();
}
inline void ReleaseRenderer()
{
    ::ReleaseRenderer();
}

// The colour and depth bits of the chosen pixel format.
std::uint16_t GetColourBits();
std::uint16_t GetDepthBits();
// The gamma the final render pass applies.
float GetCurrentGamma();
void SetCurrentGamma(float gamma);

} // namespace GLRender
