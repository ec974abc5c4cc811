// glBegin/glEnd for OpenGL ES, which has neither: the vertices of one pair
// are collected in a fixed batch, uploaded into a buffer at glEnd and drawn
// through the state front-end's vertex arrays, quads and quad strips turned
// into triangle strips. The engine's screen quads, debug lines, GUI images
// and particles draw this way, and so does text. The quad index lists that
// glDrawArrays uses for GL_QUADS are built here too.
#pragma once

#include "render/gles1/GLES2Functions.h"

extern "C" {

void glBegin(GLenum mode);
void glEnd();
void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glColor3f(GLfloat red, GLfloat green, GLfloat blue);
void glColor4fv(const GLfloat* v);
void glColor4ubv(const GLubyte* v);
void glTexCoord2f(GLfloat s, GLfloat t);
void glNormal3f(GLfloat x, GLfloat y, GLfloat z);
void glNormal3fv(const GLfloat* v);
void glVertex2f(GLfloat x, GLfloat y);
void glVertex3f(GLfloat x, GLfloat y, GLfloat z);
void glVertex3fv(const GLfloat* v);
void glVertex4f(GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void glMultiTexCoord2f(GLenum target, GLfloat s, GLfloat t);

} // extern "C"

namespace OpenGLES {

// A batch holds at most this many vertices; further vertices of the same
// batch are dropped.
constexpr int kImmediateBatchVertices = 8192;

// Draws vertexCount / 4 quads from firstVertex of the bound vertex arrays as
// one indexed triangle strip. Quads whose indices would not fit 16 bits are
// left out.
void DrawQuadsIndexed(GLsizei vertexCount, GLint firstVertex);
void DrawQuads(GLsizei vertexCount);

// Forgets the buffer names, which a new context does not have, and starts
// the current colour at white, as a new context does.
void ResetImmediateBuffers();

// The texture binding of the text glue: binds texture to GL_TEXTURE_2D
// unless it is bound already; 1 when it bound it, 0 otherwise.
int BindTextureIfChanged(GLuint texture);

} // namespace OpenGLES
