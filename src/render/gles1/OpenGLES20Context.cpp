#include "render/gles1/OpenGLES20Context.h"

namespace OpenGLES::OpenGLES2 {

namespace {

// Capabilities of fixed-function GL that ES 2.0 does not know: lighting and
// the eight lights, fog, the alpha test, 2D texturing, normalising.
constexpr GLenum kFixedFunctionCapabilities[] = {
    0x0B50, // GL_LIGHTING
    0x4000, 0x4001, 0x4002, 0x4003, 0x4004, 0x4005, 0x4006, 0x4007, // GL_LIGHT0..7
    0x0B60, // GL_FOG
    0x0BC0, // GL_ALPHA_TEST
    0x0DE1, // GL_TEXTURE_2D
    0x0BA1, // GL_NORMALIZE
    0x0B57, // GL_COLOR_MATERIAL
};

OpenGLES20Context* g_currentContext = nullptr;

} // namespace

OpenGLES20Context* GetCurrentContext()
{
    return g_currentContext;
}

OpenGLES20Context::OpenGLES20Context() : OpenGLESContext(2)
{
    m_usable = m_gl.Load();
    g_currentContext = this;
}

OpenGLES20Context::~OpenGLES20Context()
{
    if (g_currentContext == this)
        g_currentContext = nullptr;
}

int OpenGLES20Context::FixedFunctionIndex(GLenum capability)
{
    int index = 0;
    for (GLenum known : kFixedFunctionCapabilities) {
        if (known == capability)
            return index;
        ++index;
    }
    return -1;
}

void OpenGLES20Context::glBlendFunc(GLenum source, GLenum destination)
{
    if (!m_usable || (source == m_blendSource && destination == m_blendDestination))
        return;
    m_blendSource = source;
    m_blendDestination = destination;
    m_gl.BlendFunc(source, destination);
}

void OpenGLES20Context::glClear(GLbitfield mask)
{
    if (m_usable)
        m_gl.Clear(mask);
}

void OpenGLES20Context::glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    if (m_usable)
        m_gl.ClearColor(red, green, blue, alpha);
}

void OpenGLES20Context::glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    m_colour = {red, green, blue, alpha};
}

void OpenGLES20Context::glDisable(GLenum capability)
{
    const int index = FixedFunctionIndex(capability);
    if (index >= 0)
        m_fixedFunctionEnables.reset(static_cast<std::size_t>(index));
    else if (m_usable)
        m_gl.Disable(capability);
}

void OpenGLES20Context::glEnable(GLenum capability)
{
    const int index = FixedFunctionIndex(capability);
    if (index >= 0)
        m_fixedFunctionEnables.set(static_cast<std::size_t>(index));
    else if (m_usable)
        m_gl.Enable(capability);
}

GLboolean OpenGLES20Context::glIsEnabled(GLenum capability)
{
    const int index = FixedFunctionIndex(capability);
    return index >= 0 && m_fixedFunctionEnables.test(static_cast<std::size_t>(index));
}

void OpenGLES20Context::glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    if (m_usable)
        m_gl.Viewport(x, y, width, height);
}

} // namespace OpenGLES::OpenGLES2
