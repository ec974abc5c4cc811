// The fixed-function GL interface the renderer draws through. OpenGL ES 2.0
// has no fixed-function pipeline, so every gl entry point goes to the current
// context object, which passes to ES 2.0 what it can do itself and keeps the
// fixed-function state (lighting, fog, alpha test) on its own.
#pragma once

#include "render/gles1/GLES2Functions.h"

namespace OpenGLES {

class OpenGLESContext {
public:
    virtual ~OpenGLESContext() = default;

    virtual void glBlendFunc(GLenum source, GLenum destination) = 0;
    virtual void glClear(GLbitfield mask) = 0;
    virtual void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = 0;
    virtual void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = 0;
    virtual void glDisable(GLenum capability) = 0;
    virtual void glEnable(GLenum capability) = 0;
    virtual GLboolean glIsEnabled(GLenum capability) = 0;
    virtual void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;

    // The OpenGL ES major version emulated on.
    int GetVersion() const { return m_version; }

protected:
    explicit OpenGLESContext(int version) : m_version(version) {}

private:
    int m_version;
};

} // namespace OpenGLES
