#include <gtest/gtest.h>

#include "DeviceTestSupport.h"
#include "platform/EntryState.h"
#include "platform/PlatformCore.h"
#include "platform/win32/GDI.h"
#include "platform/win32/WindowProcedures.h"
#include "platform/win32/Windows.h"
#include "render/device/CVorInternalGL.h"
#include "render/device/VertexProgram.h"
#include "render/device/WGL.h"

namespace {

using namespace GLRender;

GLint Integer(GLenum name)
{
    GLint value = -1;
    OpenGLES::GLES2().GetIntegerv(name, &value);
    return value;
}

class WindowTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Zel::InitPlatform();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "RendererTest";
        RegisterClassA(&windowClass);
    }

    void SetUp() override
    {
        if (!GLTest::EnsureGLContext())
            GTEST_SKIP() << "no OpenGL ES 2.0 context on this machine";
        ResetDeviceForTest();
        m_window = CreateWindowExA(0, "RendererTest", "Renderer", 0, 0, 0, 64, 64, nullptr, nullptr, nullptr,
                                   nullptr);
        ASSERT_NE(m_window, nullptr);
        m_deviceContext = GetDC(m_window);
    }

    void TearDown() override
    {
        if (m_deviceContext)
            ReleaseDC(m_window, m_deviceContext);
        if (m_window)
            DestroyWindow(m_window);
        Zel::ClearWGLRegistry();
        ResetDeviceForTest();
        // Back to the shared test context.
        GLTest::EnsureGLContext();
    }

    HWND m_window = nullptr;
    HDC m_deviceContext = nullptr;
};

using WGLTest = WindowTest;

TEST_F(WGLTest, PixelFormatRequestsAreNumberedDownwards)
{
    const int window[] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_DEPTH_BITS_ARB, 16, WGL_STENCIL_BITS_ARB, 8, 0};
    int format = 0;
    UINT count = 0;
    EXPECT_EQ(wglChoosePixelFormatARB(m_deviceContext, window, nullptr, 1, &format, &count), 1);
    EXPECT_EQ(format, -3);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(wglChoosePixelFormatARB(m_deviceContext, window, nullptr, 1, &format, &count), 1);
    EXPECT_EQ(format, -4);
    EXPECT_EQ(Zel::GetWGLFormatCount(m_deviceContext), 4u);

    const int both[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, WGL_BIND_TO_TEXTURE_RGBA_ARB, 1,
                        WGL_BIND_TO_TEXTURE_DEPTH_NV, 1, 0};
    wglChoosePixelFormatARB(m_deviceContext, both, nullptr, 1, &format, &count);
    EXPECT_EQ(format, -1);
    const int neither[] = {WGL_DRAW_TO_PBUFFER_ARB, 1, 0};
    wglChoosePixelFormatARB(m_deviceContext, neither, nullptr, 1, &format, &count);
    EXPECT_EQ(format, 0);
    EXPECT_EQ(Zel::GetWGLFormatCount(m_deviceContext), 4u) << "pbuffer requests register nothing";
    EXPECT_EQ(wglChoosePixelFormatARB(m_deviceContext, nullptr, nullptr, 1, &format, &count), 0);
}

TEST_F(WGLTest, ContextsTakeTheirFormatsBits)
{
    const int request[] = {WGL_DRAW_TO_WINDOW_ARB, 1, WGL_DEPTH_BITS_ARB, 24, WGL_STENCIL_BITS_ARB, 8, 0};
    int format = 0;
    UINT count = 0;
    wglChoosePixelFormatARB(m_deviceContext, request, nullptr, 1, &format, &count);
    ASSERT_TRUE(SetPixelFormat(m_deviceContext, format, nullptr));
    HGLRC context = wglCreateContext(m_deviceContext);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), nullptr) << "the binding before is made current again";
    ASSERT_EQ(wglMakeCurrent(m_deviceContext, context), 1);
    EXPECT_EQ(wglGetCurrentDC(), m_deviceContext);
    EXPECT_GE(Integer(GL_DEPTH_BITS), 24);
    EXPECT_GE(Integer(GL_STENCIL_BITS), 8);

    // A pbuffer-format context made beside it shares with it.
    HPBUFFERARB pbuffer = wglCreatePbufferARB(m_deviceContext, kColourTexturePixelFormat, 32, 32, nullptr);
    HDC pbufferDC = wglGetPbufferDCARB(pbuffer);
    ASSERT_NE(pbufferDC, nullptr);
    HGLRC pbufferContext = wglCreateContext(pbufferDC);
    ASSERT_NE(pbufferContext, nullptr);
    EXPECT_EQ(wglGetCurrentContext(), context);
    EXPECT_EQ(wglShareLists(context, pbufferContext), 1);
    EXPECT_EQ(wglShareLists(pbufferContext, context), 0);
    EXPECT_EQ(wglBindTexImageARB(pbuffer, 0), 1);
    EXPECT_EQ(wglGetCurrentContext(), context);
    EXPECT_EQ(wglDeleteContext(pbufferContext), 1);
    EXPECT_EQ(wglReleasePbufferDCARB(pbuffer, pbufferDC), 1);
    EXPECT_EQ(wglReleasePbufferDCARB(pbuffer, pbufferDC), 0);
    EXPECT_EQ(wglDestroyPbufferARB(pbuffer), 1);

    // Deleting the current context empties the binding.
    EXPECT_EQ(wglDeleteContext(context), 1);
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(wglGetCurrentDC(), nullptr);
    EXPECT_EQ(wglDeleteContext(nullptr), 0);

    ASSERT_TRUE(SetPixelFormat(m_deviceContext, 0, nullptr));
    EXPECT_EQ(wglCreateContext(m_deviceContext), nullptr) << "format 0 makes no context";
}

class RendererTest : public WindowTest {
protected:
    void TearDown() override
    {
        if (m_renderer) {
            m_renderer->Shutdown(1, 1);
            ::ReleaseRenderer();
        }
        WindowTest::TearDown();
    }

    CVorInternalGL& Renderer()
    {
        if (!m_renderer)
            m_renderer = ::GetRenderer();
        return *m_renderer;
    }

    std::int32_t Create()
    {
        return Renderer().CreateWindowContext(nullptr, m_window, 64, 64, 32, 60, 0, 32, 24);
    }

    CVorInternalGL* m_renderer = nullptr;
};

TEST_F(RendererTest, OneObjectPublishedWhileReferenced)
{
    CVorInternalGL* first = ::GetRenderer();
    CVorInternalGL* second = ::GetRenderer();
    EXPECT_EQ(first, second);
    EXPECT_EQ(GetVorpen(), first);
    EXPECT_EQ(first->GetInternalGL(), first);
    EXPECT_EQ(first->GetWindowMode(), 0);
    ::ReleaseRenderer();
    EXPECT_EQ(GetVorpen(), first);
    ::ReleaseRenderer();
    EXPECT_EQ(GetVorpen(), nullptr);
}

TEST_F(RendererTest, TheWindowContextSetsTheDeviceUp)
{
    ASSERT_EQ(Create(), 1);
    ASSERT_NE(Renderer().GetRenderContext(), nullptr);
    EXPECT_EQ(wglGetCurrentContext(), Renderer().GetRenderContext());
    EXPECT_EQ(GetMainDeviceContext(), m_deviceContext);
    EXPECT_NE(GetRequestPool(), nullptr);
    EXPECT_TRUE(HasFragmentProgram());
    EXPECT_EQ(GetColourBits(), 32);
    EXPECT_EQ(GetDepthBits(), 24);
    for (int index = 0; index < kRendererVertexPrograms; ++index)
        EXPECT_NE(GetRendererVertexProgram(index), nullptr) << index;
    EXPECT_EQ(GetRendererVertexProgram(0)->GetText(), GetSkinnedBumpMapProgramText());

    // Light 0 is unknown after a new context: the first switch reaches the
    // GL, the second does not.
    EXPECT_EQ(GetLight0State(), -1);
    CVorInternalGL::DisableLight0();
    EXPECT_EQ(GetLight0State(), 0);
    OpenGLES::OpenGLES2::OpenGLES20Context& context = *OpenGLES::OpenGLES2::GetCurrentContext();
    context.glEnable(GL_LIGHT0);
    CVorInternalGL::DisableLight0();
    const auto& light0 = static_cast<const OpenGLES::OpenGLES2::Uniform<bool>&>(
        context.state().uniform(OpenGLES::OpenGLES2::kLight0Enabled));
    EXPECT_TRUE(light0.value()) << "the second call made no GL call";
    CVorInternalGL::EnableLight0();
    EXPECT_EQ(GetLight0State(), 1);
}

TEST_F(RendererTest, AZeroViewportIsOnePixelAndAZeroScreen)
{
    Renderer().SetViewportSize(320, 200);
    EXPECT_EQ(Zel::GetEntryState().screenWidth, 800) << "nothing without a context";
    ASSERT_EQ(Create(), 1);
    Renderer().SetViewportSize(0, 0);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 1);
    EXPECT_EQ(viewport[3], 1);
    EXPECT_EQ(Zel::GetEntryState().screenWidth, 0);
    EXPECT_EQ(Zel::GetEntryState().screenHeight, 0);
    Zel::GetEntryState() = Zel::EntryState{};
}

TEST_F(RendererTest, RequestsSurviveANewContext)
{
    ASSERT_EQ(Create(), 1);
    const RequestHandle quad = DeviceTest::MakeQuadRequest(30, 200, 120);
    DeviceTest::PlainDrawingState();
    DrawRequestQuads(quad, 4);
    Renderer().Shutdown(0, 0);
    EXPECT_EQ(Renderer().GetRenderContext(), nullptr);
    ASSERT_NE(GetRequestPool(), nullptr) << "the pool outlives the context";
    ASSERT_EQ(Create(), 1);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    SetViewportUnshifted(0, 0, 64, 64);
    DeviceTest::PlainDrawingState();
    DrawRequestQuads(quad, 4);
    EXPECT_TRUE(GLTest::PixelNear(GLTest::ReadPixel(32, 32), {30, 200, 120, 255}, 1));
}

TEST_F(RendererTest, GammaNeedsTheWindowAndKeepsItsSavedValue)
{
    EXPECT_EQ(Renderer().SetGamma(0, 1.5f), 0) << "no window yet";
    EXPECT_EQ(Renderer().GetSavedGamma(), 1.5f);
    ASSERT_EQ(Create(), 1);
    EXPECT_EQ(Renderer().SetGamma(1, 0.8f), 1);
    EXPECT_EQ(GetCurrentGamma(), 0.8f);
    EXPECT_EQ(Renderer().GetSavedGamma(), 1.5f);
    Renderer().RestoreGamma();
    EXPECT_EQ(GetCurrentGamma(), 1.5f);
    Renderer().ResetGamma();
    EXPECT_EQ(GetCurrentGamma(), 1.0f);
    Renderer().Shutdown(1, 1);
    EXPECT_EQ(Renderer().GetSavedGamma(), 1.0f);
}

TEST_F(RendererTest, DisplayModesWithinTheRequest)
{
    DEVMODEA mode{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, 0, &mode));
    std::int32_t width = static_cast<std::int32_t>(mode.dmPelsWidth) + 7;
    std::int32_t height = static_cast<std::int32_t>(mode.dmPelsHeight) + 3;
    std::uint8_t bits = 32;
    std::int32_t refresh = 500;
    EXPECT_EQ(Renderer().FindDisplayMode(&width, &height, &bits, &refresh, 0), 0) << "only a smaller mode";
    EXPECT_EQ(Renderer().FindDisplayMode(&width, &height, &bits, &refresh, 1), 1);
    EXPECT_LE(width, static_cast<std::int32_t>(mode.dmPelsWidth));
    EXPECT_EQ(Renderer().FindDisplayMode(&width, &height, &bits, &refresh, 0), 1) << "now exact";

    // A full-screen request for a mode the list lacks, before any mode was
    // applied, gives a windowed window.
    ASSERT_EQ(Renderer().CreateWindowContext(nullptr, m_window, 123, 45, 32, 1, 1, 32, 24), 1);
    EXPECT_EQ(Renderer().GetWindowMode(), 0);
    EXPECT_FALSE(Renderer().IsDisplayModeChanged());
}

} // namespace
