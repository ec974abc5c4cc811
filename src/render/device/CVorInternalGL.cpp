/*
 * Turns an application window into a GL drawing surface and owns the context, display mode and
 * gamma state that go with it. Creating the context styles the window, sets a pixel format, makes
 * the context current and only then builds GL objects; Shutdown undoes this in the opposite
 * direction. A later mode change restyles the window and keeps the context. The object is
 * reference counted through GetRenderer and ReleaseRenderer, and the last release destroys it.
 * Colour depth, depth bits and gamma are kept at file level, where the GLRender functions can read
 * them without the object.
 */
#include "render/device/CVorInternalGL.h"

#include "platform/EntryState.h"
#include "platform/win32/GDI.h"
#include "platform/win32/WindowMessageCodes.h"
#include "platform/win32/WindowProcedures.h"
#include "platform/win32/Windows.h"
#include "render/gui/DebugText.h"
#include "render/device/BitmapFont.h"
#include "render/device/GLRender.h"
#include "render/device/RenderTargets.h"
#include "render/device/VertexProgram.h"
#include "render/gles1/GLEntryPoints.h"
#include "render/textures/TextureLoading.h"

#ifndef GL_MULTISAMPLE
#define GL_MULTISAMPLE 0x809D
#endif

namespace {

constexpr DWORD kFullScreenStyle = 0x82000000;  // WS_POPUP | WS_CLIPCHILDREN
constexpr DWORD kWindowedStyle = 0x02CF0000;    // WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN
constexpr DWORD kPopupStyle = 0x80000000;       // WS_POPUP
constexpr DWORD kChildStyle = 0x40000000;       // WS_CHILD
constexpr UINT kWindowPosFlags = 0x0100 | 0x0020; // SWP_NOCOPYBITS | SWP_FRAMECHANGED
constexpr int kShowNormal = 1;
constexpr int kHide = 0;
constexpr DWORD kTestDisplayChange = 0x2;        // CDS_TEST
constexpr std::int32_t kMaxAntialiasSamples = 7;
constexpr int kMaxDepthBits = 24;

CVorInternalGL* g_renderer = nullptr;
// Counts GetRenderer calls not yet matched by ReleaseRenderer.
std::int32_t g_references = 0;
std::uint16_t g_colourBits = 0;
std::uint16_t g_depthBits = 0;
float g_gamma = 1.0f;
// The sample count the last window context was made with.
std::int32_t g_samplesInForce = 0;
// Lasts for the whole process, not for one renderer object.
bool g_displayModeAppliedOnce = false;

void SetDeviceUp()
{
    GLRender::SetupDevice();
}

// With the context current: the vertex-program objects between enabling
// and disabling vertex programs.
void MakeVertexPrograms()
{
    if (!GLRender::HasVertexPrograms())
        return;
    glEnable(GL_VERTEX_PROGRAM_ARB);
    CreateRendererVertexPrograms();
    glDisable(GL_VERTEX_PROGRAM_ARB);
}

LPARAM SizeParameter(std::int32_t width, std::int32_t height)
{
    // WM_SIZE carries the width in the low word and the height in the high word: 640 by 480 gives
    // 0x01E00280.
    return static_cast<LPARAM>((static_cast<std::uint32_t>(height & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(width & 0xFFFF));
}

} // namespace

CVorInternalGL::CVorInternalGL()
{
    InitDebugText();
}

// Fonts let go of their textures while the GL context still exists, so they are released before
// Shutdown deletes it.
CVorInternalGL::~CVorInternalGL()
{
    ReleaseDebugConsole();
    ReleaseAllFonts();
    Shutdown(1, 1);
}

std::int32_t CVorInternalGL::GetWindowMode()
{
    return m_windowMode;
}

// Walks the display modes until all four values match. The mode is meaningful only when the answer
// is true, as failed comparisons leave other modes in it.
bool CVorInternalGL::FindExactMode(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                   std::int32_t refreshRate, DEVMODEA* mode) const
{
    for (DWORD index = 0; EnumDisplaySettingsA(nullptr, index, mode); ++index) {
        if (static_cast<std::int32_t>(mode->dmPelsWidth) == width &&
            static_cast<std::int32_t>(mode->dmPelsHeight) == height &&
            static_cast<std::int32_t>(mode->dmBitsPerPel) == bitsPerPixel &&
            static_cast<std::int32_t>(mode->dmDisplayFrequency) == refreshRate)
            return true;
    }
    return false;
}

// Works in a fixed order: display mode, window style and size, pixel format, context, then GL
// objects. Each failure from GetDC on returns 0 without a context, but the window changes made by
// then stay.
std::int32_t CVorInternalGL::CreateWindowContext(HWND, HWND window, std::int32_t width, std::int32_t height,
                                                 std::int32_t bitsPerPixel, std::int32_t refreshRate,
                                                 std::int32_t fullScreen, std::int32_t colourBits,
                                                 std::int32_t depthBits)
{
    ForgetLight0State();
    m_window = window;

    bool fullScreenStyle = false;
    if (fullScreen) {
        DEVMODEA mode{};
        if (FindExactMode(width, height, bitsPerPixel, refreshRate, &mode)) {
            // Kept so that RestoreGamma can switch back to this mode after the desktop mode was
            // shown.
            m_savedMode = mode;
            ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
            m_displayModeChanged = 1;
            fullScreenStyle = true;
        } else {
            // With no exact match, full screen holds only if an earlier mode switch is still in
            // force; otherwise the window falls back to the windowed style.
            fullScreenStyle = m_displayModeChanged != 0;
        }
    }
    const DWORD style = fullScreenStyle ? kFullScreenStyle : kWindowedStyle;
    m_windowMode = fullScreenStyle ? 1 : 0;
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    RECT rectangle{0, 0, width, height};
    // Grows the client rectangle by the borders the style adds, so the drawing area itself gets
    // the requested size.
    AdjustWindowRect(&rectangle, style, 0);
    if (!fullScreenStyle) {
        SetWindowPos(window, reinterpret_cast<HWND>(static_cast<std::intptr_t>(254)), 0, 0,
                     rectangle.right - rectangle.left, rectangle.bottom - rectangle.top, kWindowPosFlags);
    }
    // The full-screen path makes no SetWindowPos call here, so this message is what hands the
    // requested size to the window procedure.
    SendMessageA(window, WM_SIZE, 0, SizeParameter(width, height));
    ShowWindow(window, kShowNormal);

    // On success the device context is not released, because the GL context stays current on it;
    // the failure paths below release it.
    HDC deviceContext = GetDC(window);
    if (!deviceContext)
        return 0;
    // Starting values, replaced below by what the chosen format is known to give.
    g_colourBits = 32;
    g_depthBits = 24;

    const std::int32_t samples = GLRender::GetRenderOptions().antialiasSamples;
    bool multisampled = false;
    // Multisampling is tried only for 1 to 7 samples and with driver support; otherwise the plain
    // format is used.
    if (samples > 0 && samples <= kMaxAntialiasSamples && GLRender::HasMultisample()) {
        // Pairs of attribute and value, ended by the single 0. The depth request is capped, so 32
        // bits are asked for as 24.
        const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB,
                                  1,
                                  WGL_ACCELERATION_ARB,
                                  WGL_FULL_ACCELERATION_ARB,
                                  WGL_COLOR_BITS_ARB,
                                  colourBits,
                                  WGL_ALPHA_BITS_ARB,
                                  8,
                                  WGL_DEPTH_BITS_ARB,
                                  std::min(depthBits, kMaxDepthBits),
                                  WGL_DOUBLE_BUFFER_ARB,
                                  1,
                                  WGL_SAMPLE_BUFFERS_ARB,
                                  1,
                                  WGL_SAMPLES_ARB,
                                  samples,
                                  WGL_STENCIL_BITS_ARB,
                                  8,
                                  0};
        int format = 0;
        UINT count = 0;
        // The format is set only if one was found. A window's pixel format can be set only once,
        // so the plain path below runs only when this attempt has not succeeded.
        if (wglChoosePixelFormatARB(deviceContext, attributes, nullptr, 1, &format, &count) && format != 0 &&
            SetPixelFormat(deviceContext, format, nullptr)) {
            g_colourBits = static_cast<std::uint16_t>(colourBits);
            g_depthBits = 24;
            multisampled = true;
        }
    }
    if (!multisampled) {
        PIXELFORMATDESCRIPTOR descriptor{};
        descriptor.nSize = sizeof(descriptor);
        descriptor.nVersion = 1;
        descriptor.dwFlags = 0x25; // draw to window, OpenGL, double buffer
        descriptor.iPixelType = 0; // RGBA
        descriptor.cColorBits = 32;
        descriptor.cAlphaBits = 8;
        descriptor.cDepthBits = 24;
        descriptor.cStencilBits = 8;
        const int format = ChoosePixelFormat(deviceContext, &descriptor);
        if (format == 0 || !SetPixelFormat(deviceContext, format, &descriptor)) {
            ReleaseDC(window, deviceContext);
            return 0;
        }
        PIXELFORMATDESCRIPTOR granted{};
        // ChoosePixelFormat returns the nearest match, not necessarily the one described, so the
        // real depths are read back.
        if (DescribePixelFormat(deviceContext, format, sizeof(granted), &granted) != 0) {
            g_colourBits = granted.cColorBits;
            g_depthBits = granted.cDepthBits;
        }
    }

    m_context = wglCreateContext(deviceContext);
    if (!m_context) {
        ReleaseDC(window, deviceContext);
        return 0;
    }
    // On failure the steps are undone in reverse, and m_context is cleared so that SetViewportSize
    // and Shutdown treat the renderer as having no context.
    if (!wglMakeCurrent(deviceContext, m_context)) {
        wglDeleteContext(m_context);
        m_context = nullptr;
        ReleaseDC(window, deviceContext);
        return 0;
    }

    // From here on the calls need the new context to be current.
    SetDeviceUp();
    if (GLRender::HasVertexPrograms())
        glBindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
    GLRender::RememberMainContext();
    // GL objects belong to their context, so textures, render targets and vertex programs have to
    // be made for this one.
    RecreateAllTextures();
    GLRender::CreateRenderTargets();
    MakeVertexPrograms();

    // Multisampling is switched off only if the previous context used it: going from 4 samples to
    // 0 disables it, while 0 to 0 makes no call.
    if (multisampled && samples > 0)
        glEnable(GL_MULTISAMPLE);
    else if (g_samplesInForce > 0)
        glDisable(GL_MULTISAMPLE);
    g_samplesInForce = multisampled ? samples : 0;

    // The swap interval applies to the current context, so it is set after wglMakeCurrent.
    wglSwapIntervalEXT(GLRender::GetRenderOptions().verticalSync);
    return 1;
}

// Width, height and colour depth are upper limits; the refresh rate is not, and matters only in
// the exact comparison at the end. Without adjust the caller's values stay as they were.
std::int32_t CVorInternalGL::FindDisplayMode(std::int32_t* width, std::int32_t* height, std::uint8_t* bitsPerPixel,
                                             std::int32_t* refreshRate, std::int32_t adjust)
{
    if (!width || !height || !bitsPerPixel || !refreshRate)
        return 0;
    DEVMODEA mode{};
    DEVMODEA best{};
    bool found = false;
    for (DWORD index = 0; EnumDisplaySettingsA(nullptr, index, &mode); ++index) {
        const auto modeWidth = static_cast<std::int32_t>(mode.dmPelsWidth);
        const auto modeHeight = static_cast<std::int32_t>(mode.dmPelsHeight);
        if (modeWidth > *width || modeHeight > *height || mode.dmBitsPerPel > *bitsPerPixel)
            continue;
        found = true;
        // A mode replaces the best one only if none of its three sizes is smaller, so 1024x600
        // does not replace 800x768. Best starts at zero, so the first mode within the limits is
        // taken.
        const bool atLeast = mode.dmBitsPerPel >= best.dmBitsPerPel && mode.dmPelsHeight >= best.dmPelsHeight &&
                             mode.dmPelsWidth >= best.dmPelsWidth;
        const bool sameShape = mode.dmBitsPerPel == best.dmBitsPerPel && mode.dmPelsHeight == best.dmPelsHeight &&
                               mode.dmPelsWidth == best.dmPelsWidth;
        // Between equal sizes the higher refresh rate wins: 75 replaces 60, but a later 60 does
        // not replace 75. A larger size wins at any rate.
        if (atLeast && !(sameShape && mode.dmDisplayFrequency < best.dmDisplayFrequency))
            best = mode;
    }
    // When nothing fits, adjust writes nothing back and the final test answers 0.
    if (adjust && found) {
        *width = static_cast<std::int32_t>(best.dmPelsWidth);
        *height = static_cast<std::int32_t>(best.dmPelsHeight);
        *bitsPerPixel = static_cast<std::uint8_t>(best.dmBitsPerPel);
        *refreshRate = static_cast<std::int32_t>(best.dmDisplayFrequency);
        return 1;
    }
    return found && static_cast<std::int32_t>(best.dmPelsWidth) == *width &&
                   static_cast<std::int32_t>(best.dmPelsHeight) == *height && best.dmBitsPerPel == *bitsPerPixel &&
                   static_cast<std::int32_t>(best.dmDisplayFrequency) == *refreshRate
               ? 1
               : 0;
}

std::int32_t CVorInternalGL::ApplyDisplayMode(HWND, HWND window, std::int32_t width, std::int32_t height,
                                              std::int32_t bitsPerPixel, std::int32_t refreshRate,
                                              std::int32_t fullScreen)
{
    m_window = window;
    ShowWindow(window, kHide);
    DWORD style = kChildStyle;
    if (fullScreen) {
        DEVMODEA mode{};
        if (FindExactMode(width, height, bitsPerPixel, refreshRate, &mode)) {
            // The mode is tested before the real switch, so a refused one never reaches
            // m_savedMode or m_displayModeChanged.
            if (ChangeDisplaySettingsA(&mode, kTestDisplayChange) != DISP_CHANGE_SUCCESSFUL)
                return 0;
            m_savedMode = mode;
            ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN);
            m_displayModeChanged = 1;
        } else if (!m_displayModeChanged) {
            // No such mode and no earlier switch to rely on: the window is shown again and
            // m_windowMode keeps its value.
            ShowWindow(window, kShowNormal);
            return 0;
        }
        style = kPopupStyle;
        m_windowMode = 1;
    } else {
        m_windowMode = 0;
    }
    // Only checks that the window can give a device context; it is released at once because the GL
    // context is left alone.
    HDC deviceContext = GetDC(window);
    if (!deviceContext)
        return 0;
    ReleaseDC(window, deviceContext);
    RECT rectangle{0, 0, width, height};
    AdjustWindowRect(&rectangle, style, 0);
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG_PTR>(style));
    const auto insertAfter = reinterpret_cast<HWND>(static_cast<std::intptr_t>(fullScreen ? 255 : 254));
    SetWindowPos(window, insertAfter, 0, 0, rectangle.right - rectangle.left, rectangle.bottom - rectangle.top,
                 kWindowPosFlags);
    // The second call settles the outer size at exactly width by height, whatever the style added
    // in the first.
    SetWindowPos(window, insertAfter, 0, 0, width, height, kWindowPosFlags);
    SendMessageA(window, WM_SIZE, 0, SizeParameter(width, height));
    ShowWindow(window, kShowNormal);
    // Only the first successful pass sets up the device and vertex programs here; later changes
    // reuse them with the kept context.
    if (!g_displayModeAppliedOnce) {
        g_displayModeAppliedOnce = true;
        SetDeviceUp();
        MakeVertexPrograms();
    }
    return 1;
}

void CVorInternalGL::SetViewportSize(std::int32_t width, std::int32_t height)
{
    if (!m_context)
        return;
    m_viewportWidth = width;
    m_viewportHeight = height;
    Zel::EntryState& entry = Zel::GetEntryState();
    entry.screenWidth = width;
    entry.screenHeight = height;
    // A zero side is raised to 1 for GL only: 0 by 480 sets a 1 by 480 viewport, while the
    // recorded sizes keep the 0.
    glViewport(0, 0, width != 0 ? width : 1, height != 0 ? height : 1);
}

void CVorInternalGL::ResetGamma()
{
    // Passing 1 leaves m_savedGamma alone, so RestoreGamma can bring it back. m_displayModeChanged
    // also stays set, which tells RestoreGamma to return to m_savedMode.
    SetGamma(1, 1.0f);
    if (m_displayModeChanged)
        ChangeDisplaySettingsA(nullptr, 0);
}

void CVorInternalGL::RestoreGamma()
{
    SetGamma(1, m_savedGamma);
    if (m_displayModeChanged)
        ChangeDisplaySettingsA(&m_savedMode, CDS_FULLSCREEN);
}

// With keepSaved 0 the value is remembered even if the call then answers 0 for lack of a device
// context; g_gamma changes only on success.
std::int32_t CVorInternalGL::SetGamma(std::int32_t keepSaved, float value)
{
    if (!keepSaved)
        m_savedGamma = value;
    // The window the renderer draws into stands for the main window.
    HDC deviceContext = Zel::FindWindowRecord(m_window) ? GetDC(m_window) : nullptr;
    if (!deviceContext)
        return 0;
    ReleaseDC(m_window, deviceContext);
    g_gamma = value;
    return 1;
}

// Releases GL objects first, then the context, then the display mode. A second call finds
// m_context and m_displayModeChanged already cleared and skips those parts.
void CVorInternalGL::Shutdown(std::int32_t releaseAll, std::int32_t restoreDisplay)
{
    ReleaseAllVertexPrograms();
    DeleteRendererVertexPrograms();
    GLRender::ReleaseDeviceResources(releaseAll != 0);
    // The targets' GL objects go while their context is still current.
    GLRender::ReleaseRenderTargets();
    if (m_context) {
        // The context is unbound before it is deleted, so no deleted context stays current.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_displayModeChanged) {
        if (restoreDisplay)
            ChangeDisplaySettingsA(nullptr, 0);
        // Cleared even when the display is not restored, after which ResetGamma and RestoreGamma
        // no longer change the mode.
        m_displayModeChanged = 0;
        m_windowMode = 0;
    }
    // Passing 0 sets the saved gamma back to 1 as well as the current one.
    if (releaseAll)
        SetGamma(0, 1.0f);
}

// The leading :: reaches the free function; without it the method would call itself.
void CVorInternalGL::EnableLight0()
{
    ::EnableLight0();
}

void CVorInternalGL::DisableLight0()
{
    ::DisableLight0();
}

// Creates and publishes the renderer on first use. Each call adds a reference that needs its own
// ReleaseRenderer.
CVorInternalGL* GetRenderer()
{
    if (!g_renderer) {
        g_renderer = new CVorInternalGL();
        SetVorpen(g_renderer);
    }
    ++g_references;
    return g_renderer;
}

void ReleaseRenderer()
{
    // Does nothing without a renderer. After two GetRenderer calls the first release only lowers
    // the count to 1, and the second goes on to destroy the object.
    if (!g_renderer || --g_references > 0)
        return;
    CVorInternalGL* renderer = g_renderer;
    // The globals are cleared before the delete, so code run by the destructor no longer finds the
    // dying object through them.
    g_renderer = nullptr;
    g_references = 0;
    // Withdraws the published pointer only if it is still this renderer, leaving one set by
    // someone else in place.
    if (GetVorpen() == renderer)
        SetVorpen(nullptr);
    delete renderer;
}

namespace GLRender {

std::uint16_t GetColourBits()
{
    return g_colourBits;
}

std::uint16_t GetDepthBits()
{
    return g_depthBits;
}

float GetCurrentGamma()
{
    return g_gamma;
}

// Changes only the recorded value; RestoreGamma still returns to the renderer's own m_savedGamma.
void SetCurrentGamma(float gamma)
{
    g_gamma = gamma;
}

} // namespace GLRender
