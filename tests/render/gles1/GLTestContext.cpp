#include "GLTestContext.h"

#include <SDL.h>

#include <filesystem>

#include "platform/DeviceServices.h"

namespace GLTest {

namespace {

struct Window {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

Window MakeWindow()
{
    Window result;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return result;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    result.window = SDL_CreateWindow("gles1", 0, 0, kWindowSize, kWindowSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!result.window)
        return result;
    result.context = SDL_GL_CreateContext(result.window);
    if (result.context)
        SDL_GL_MakeCurrent(result.window, result.context);
    return result;
}

// GL state a test before may have left, which a new emulated context
// does not know of: the tests share one GL context, where the program gets
// a fresh one with every emulated context.
void ResetGLState()
{
    const OpenGLES::GLES2Functions& gl = OpenGLES::GLES2();
    for (const GLenum capability : {GL_BLEND, GL_DEPTH_TEST, GL_CULL_FACE, GL_SCISSOR_TEST, GL_STENCIL_TEST})
        gl.Disable(capability);
    // The write masks bind glClear too: a depth mask left off by an additive
    // pass keeps the next test's depth buffer from being cleared, and an
    // emitter's draw leaves the stencil unwritable.
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.DepthMask(GL_TRUE);
    gl.StencilMask(~0u);
    gl.DepthFunc(GL_LESS);
    gl.BlendFunc(GL_ONE, GL_ZERO);
    gl.BlendEquation(GL_FUNC_ADD);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GL_CCW);
    GLint attributes = 0;
    gl.GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint index = 0; index < attributes; ++index)
        gl.DisableVertexAttribArray(static_cast<GLuint>(index));
    gl.UseProgram(0);
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, 0);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

} // namespace

std::string ShaderFolder()
{
    return (std::filesystem::path(ZEL_SOURCE_DIR) / "demo" / "data").string();
}

bool EnsureGLContext()
{
    static const Window window = MakeWindow();
    // Tests of the renderer object make and delete contexts of their own.
    if (window.context && SDL_GL_GetCurrentContext() != window.context)
        SDL_GL_MakeCurrent(window.window, window.context);
    return window.context != nullptr;
}

Pixel ReadPixel(int x, int y)
{
    OpenGLES::GLES2().Finish();
    std::uint8_t bytes[4] = {};
    OpenGLES::GLES2().ReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, bytes);
    return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

::testing::AssertionResult PixelNear(const Pixel& actual, const Pixel& expected, int tolerance)
{
    for (std::size_t channel = 0; channel < actual.size(); ++channel) {
        if (std::abs(actual[channel] - expected[channel]) > tolerance) {
            return ::testing::AssertionFailure()
                   << "pixel (" << actual[0] << ", " << actual[1] << ", " << actual[2] << ", " << actual[3]
                   << "), expected (" << expected[0] << ", " << expected[1] << ", " << expected[2] << ", "
                   << expected[3] << ") within " << tolerance;
        }
    }
    return ::testing::AssertionSuccess();
}

void GLES1Test::SetUp()
{
    if (!EnsureGLContext())
        GTEST_SKIP() << "no OpenGL ES 2.0 context on this machine";
    m_savedSwitches = OpenGLES::GetBuildSwitches();
    OpenGLES::SetBuildSwitches(Switches());
    m_savedBundleFolder = Zel::GetBundleResourceFolder();
    Zel::SetBundleResourceFolder(ShaderFolder());
    CreateGLESContext();
    ResetGLState();
    SetViewportUnshifted(0, 0, kWindowSize, kWindowSize);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The GL error flag outlives the test that raised it: a test that checks
    // for errors starts with none pending.
    while (OpenGLES::GLES2().GetError() != GL_NO_ERROR) {
    }
}

void GLES1Test::TearDown()
{
    DestroyGLESContext();
    OpenGLES::SetBuildSwitches(m_savedSwitches);
    Zel::SetBundleResourceFolder(m_savedBundleFolder);
}

} // namespace GLTest
