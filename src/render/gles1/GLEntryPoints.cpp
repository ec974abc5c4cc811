#include "render/gles1/GLEntryPoints.h"

#include "platform/DisplayMetrics.h"
#include "render/gles1/OpenGLES20Context.h"

using OpenGLES::OpenGLES2::GetCurrentContext;

namespace {

// The frame every screen is laid out for.
constexpr GLsizei kFrameWidth = 1024;
constexpr GLsizei kFrameHeight = 768;
constexpr GLenum kLight0 = 0x4000;

OpenGLES::Viewport g_viewport;

} // namespace

void glBlendFunc(GLenum source, GLenum destination)
{
    if (auto* context = GetCurrentContext())
        context->glBlendFunc(source, destination);
}

void glClear(GLbitfield mask)
{
    if (auto* context = GetCurrentContext())
        context->glClear(mask);
}

void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    if (auto* context = GetCurrentContext())
        context->glClearColor(red, green, blue, alpha);
}

void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    if (auto* context = GetCurrentContext())
        context->glColor4f(red, green, blue, alpha);
}

void glDisable(GLenum capability)
{
    if (auto* context = GetCurrentContext())
        context->glDisable(capability);
}

void glEnable(GLenum capability)
{
    if (auto* context = GetCurrentContext())
        context->glEnable(capability);
}

void glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    g_viewport = {x, y, width, height};
    int screenWidth = 0;
    int screenHeight = 0;
    Zel::GetGameScreenSize(&screenWidth, &screenHeight);
    if (screenWidth < kFrameWidth || screenHeight < kFrameHeight) {
        x -= (kFrameWidth - screenWidth) / 2;
        y -= (kFrameHeight - screenHeight) / 2;
    }
    if (auto* context = GetCurrentContext())
        context->glViewport(x, y, width, height);
}

namespace OpenGLES {

const Viewport& GetRememberedViewport()
{
    return g_viewport;
}

} // namespace OpenGLES

void SetViewportUnshifted(GLint x, GLint y, GLsizei width, GLsizei height)
{
    g_viewport = {x, y, width, height};
    if (auto* context = GetCurrentContext())
        context->glViewport(x, y, width, height);
}

void SetRememberedViewport(float width, float height)
{
    g_viewport = {0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height)};
}

void DisableLight0()
{
    auto* context = GetCurrentContext();
    if (context && context->glIsEnabled(kLight0))
        context->glDisable(kLight0);
}
