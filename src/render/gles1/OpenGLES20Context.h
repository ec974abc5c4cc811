// The fixed-function emulation on OpenGL ES 2.0: one per GL context, made by
// CreateGLWindowContext and current while it lives. The capabilities that ES
// 2.0 lacks are kept here as state for the engine's shaders to read.
#pragma once

#include <array>
#include <bitset>

#include "render/gles1/OpenGLESContext.h"

namespace OpenGLES::OpenGLES2 {

class OpenGLES20Context : public OpenGLESContext {
public:
    OpenGLES20Context();
    ~OpenGLES20Context() override;
    OpenGLES20Context(const OpenGLES20Context&) = delete;
    OpenGLES20Context& operator=(const OpenGLES20Context&) = delete;

    // False when the driver's functions could not be loaded; every entry
    // point then does nothing.
    bool IsUsable() const { return m_usable; }
    const GLES2Functions& GetFunctions() const { return m_gl; }

    void glBlendFunc(GLenum source, GLenum destination) override;
    void glClear(GLbitfield mask) override;
    void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
    void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
    void glDisable(GLenum capability) override;
    void glEnable(GLenum capability) override;
    GLboolean glIsEnabled(GLenum capability) override;
    void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) override;

    const std::array<GLfloat, 4>& GetCurrentColour() const { return m_colour; }

private:
    // Fixed-function capabilities that ES 2.0 would reject; the index is the
    // capability's place in kFixedFunctionCapabilities.
    static int FixedFunctionIndex(GLenum capability);

    GLES2Functions m_gl;
    bool m_usable = false;
    std::bitset<16> m_fixedFunctionEnables;
    std::array<GLfloat, 4> m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    GLenum m_blendSource = static_cast<GLenum>(-1);
    GLenum m_blendDestination = static_cast<GLenum>(-1);
};

// The live context, or null; the gl entry points act on it.
OpenGLES20Context* GetCurrentContext();

} // namespace OpenGLES::OpenGLES2
