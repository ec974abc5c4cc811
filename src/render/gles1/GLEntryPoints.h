// The desktop-named gl entry points the engine calls. Each forwards to the
// current fixed-function context; with no context they do nothing. The
// frame loop's housekeeping helpers of the device layer are here too.
#pragma once

#include "render/gles1/GLES2Functions.h"

void glBlendFunc(GLenum source, GLenum destination);
void glClear(GLbitfield mask);
void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glDisable(GLenum capability);
void glEnable(GLenum capability);
// Remembers the viewport and, on screens whose game drawing area is smaller
// than 1024 x 768, centres the 1024 x 768 frame by shifting it.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);

namespace OpenGLES {

struct Viewport {
    GLint x = 0;
    GLint y = 0;
    GLsizei width = 0;
    GLsizei height = 0;
};

// The viewport as last set by the engine (before any shift).
const Viewport& GetRememberedViewport();

} // namespace OpenGLES

void SetViewportUnshifted(GLint x, GLint y, GLsizei width, GLsizei height);
void SetRememberedViewport(float width, float height);
// Turns GL light 0 off unless it is known to be off.
void DisableLight0();
