// The desktop-named gl entry points the engine calls (desktop OpenGL 1.x
// with a few ARB, EXT and NV extensions), with C linkage so that libraries
// written against the same names reach them too. Most forward to the current
// fixed-function context; a few call OpenGL ES 2.0 directly; a few are
// ignored; the rest adapt what OpenGL ES 2.0 cannot take as it is: texture
// formats and uploads, compressed textures, read-back, the extension string,
// integer queries and the viewport on phone-size screens. Including this
// header gives the whole set: the state front-end's entries and the
// immediate mode come with it.
#pragma once

#include <cstdint>

#include "render/gles1/GLEnums.h"
#include "render/gles1/ImmediateMode.h"
#include "render/gles1/StateFrontEnd.h"

extern "C" {

// Forwarded to the current context.
void glActiveTexture(GLenum texture);
void glActiveTextureARB(GLenum texture);
void glClientActiveTextureARB(GLenum texture);
void glBindBuffer(GLenum target, GLuint buffer);
void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void glBufferDataARB(GLenum target, GLsizeiptr size, const void* data, GLenum usage);
void glDeleteBuffers(GLsizei n, const GLuint* buffers);
void glGenBuffers(GLsizei n, GLuint* buffers);
void glGetBufferParameterivARB(GLenum target, GLenum pname, GLint* params);
void glBlendFunc(GLenum sfactor, GLenum dfactor);
void glClear(GLbitfield mask);
void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void glClearStencil(GLint s);
void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha);
void glDepthFunc(GLenum func);
void glDepthMask(GLboolean flag);
void glFlush();
void glFrontFace(GLenum mode);
void glLineWidth(GLfloat width);
void glPixelStorei(GLenum pname, GLint param);
void glPointSize(GLfloat size);
void glScissor(GLint x, GLint y, GLsizei width, GLsizei height);
void glStencilFunc(GLenum func, GLint ref, GLuint mask);
void glStencilMask(GLuint mask);
void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass);
void glClearDepth(double depth);
void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                      GLsizei height, GLint border);
void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                         GLsizei height);
void glDeleteTextures(GLsizei n, const GLuint* textures);
void glGenTextures(GLsizei n, GLuint* textures);
GLboolean glIsTexture(GLuint texture);
void glTexEnvi(GLenum target, GLenum pname, GLint param);
// An update in the format the texture was made with is sent with the
// texture's own pixel type (a 4-4-4-4 texture given bytes keeps its type).
void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                     GLenum format, GLenum type, const void* pixels);
void glGetFloatv(GLenum pname, GLfloat* data);
GLboolean glIsEnabled(GLenum cap);
void glLightfv(GLenum light, GLenum pname, const GLfloat* params);
void glLightModelfv(GLenum pname, const GLfloat* params);
void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params);
void glLoadIdentity();
void glMatrixMode(GLenum mode);
void glMultMatrixf(const GLfloat* m);
void glPopMatrix();
void glPushMatrix();
void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z);
void glScalef(GLfloat x, GLfloat y, GLfloat z);
void glTranslatef(GLfloat x, GLfloat y, GLfloat z);
void glUseProgram(GLuint program);
void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name);
GLboolean glIsProgramARB(GLuint program);
void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                           const void* pointer);
void glEnableVertexAttribArray(GLuint index);
void glDisableVertexAttribArray(GLuint index);
void glVertexAttrib1f(GLuint index, GLfloat x);
void glVertexAttrib2f(GLuint index, GLfloat x, GLfloat y);
void glVertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z);
void glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
void glGenerateMipmap(GLenum target);

// Straight to OpenGL ES 2.0, bypassing the context: the renderer's buffer
// pools and the engine's own shader code.
void glBindBufferARB(GLenum target, GLuint buffer);
void glDeleteBuffersARB(GLsizei n, const GLuint* buffers);
void glGenBuffersARB(GLsizei n, GLuint* buffers);
void glBufferSubDataARB(GLenum target, GLintptr offset, GLsizeiptr size, const void* data);
void glBindRenderbuffer(GLenum target, GLuint renderbuffer);
void glDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers);
void glUniform1f(GLint location, GLfloat v0);
void glUniform1i(GLint location, GLint v0);
void glUniform3fv(GLint location, GLsizei count, const GLfloat* value);
void glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3);
void glUniform4fv(GLint location, GLsizei count, const GLfloat* value);
void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value);
GLuint glCreateProgram();
void glDeleteProgram(GLuint program);
GLuint glCreateShader(GLenum type);
void glDeleteShader(GLuint shader);
void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length);
void glCompileShader(GLuint shader);
void glAttachShader(GLuint program, GLuint shader);
void glLinkProgram(GLuint program);
void glGetShaderiv(GLuint shader, GLenum pname, GLint* params);
void glGetProgramiv(GLuint program, GLenum pname, GLint* params);
void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog);
GLint glGetUniformLocation(GLuint program, const GLchar* name);
GLint glGetAttribLocation(GLuint program, const GLchar* name);

// Accepted without effect: this platform has no such state.
void glActiveStencilFaceEXT(GLenum face);
void glColorMaterial(GLenum face, GLenum mode);
void glDrawBuffer(GLenum buffer);
void glTexGeni(GLenum coord, GLenum pname, GLint param);
// Always 0: no entry raises errors, and asking the GL would cost a round
// trip for every check the engine makes.
GLenum glGetError();

// Adapted.
// GL_TEXTURE_3D is ignored.
void glBindTexture(GLenum target, GLuint texture);
// GL_TEXTURE_WRAP_R is ignored and GL_CLAMP becomes GL_CLAMP_TO_EDGE.
void glTexParameteri(GLenum target, GLenum pname, GLint param);
// GL_VIEWPORT answers the rectangle last set (before any shift) and
// GL_STENCIL_BITS answers 8.
void glGetIntegerv(GLenum pname, GLint* data);
// The empty string before a context exists; GL_EXTENSIONS adds the desktop
// extensions the emulation stands in for.
const GLubyte* glGetString(GLenum name);
// Remembers the rectangle and, on phone-size screens, shifts it so that a
// 1024 by 768 layout stays centred.
void glViewport(GLint x, GLint y, GLsizei width, GLsizei height);
// 16-bit RGB5_A1 and RGB5 pixels are converted to RGBA with a mipmap chain
// for level 0, BGRA bytes are reordered to RGBA, and every internal format
// is one OpenGL ES 2.0 takes.
void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                  GLenum format, GLenum type, const void* pixels);
// A 2D texture one texel high.
void glTexImage1D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLint border, GLenum format,
                  GLenum type, const void* pixels);
// PVRTC goes to the GL; DXT1, DXT3 and DXT5 are decoded and uploaded as
// RGBA (level 0 of a power-of-two texture with its mipmap chain; other
// sizes through the mipmap builder alone). Data shorter than its blocks
// uploads nothing.
void glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
                            GLint border, GLsizei imageSize, const void* data);
void glCompressedTexImage2DARB(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
                               GLint border, GLsizei imageSize, const void* data);
// Reads bytes as RGBA; GL_RGB is packed three bytes a pixel, other formats
// write nothing.
void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);
// Multiply the current matrix by a projection; degenerate ranges leave it.
void glOrtho(double left, double right, double bottom, double top, double zNear, double zFar);
void gluPerspective(double fovy, double aspect, double zNear, double zFar);

} // extern "C"

// Makes the fixed-function context for the GL context current on this
// thread, destroying the one before; the immediate mode and the state
// front-end start over with it. Called by the window layer.
void CreateGLESContext();
// Destroys the context (before its GL context goes).
void DestroyGLESContext();

// The context's own glColor4f, glTexImage2D and glReadPixels, for the
// immediate mode and the adapted entries.
void ContextColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha);
void ContextTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                       GLenum format, GLenum type, const void* pixels);
void ContextReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels);

// Stores the rectangle and sets it unchanged (the main loop, the loading
// frame and the movie layer draw the whole window).
void SetViewportUnshifted(GLint x, GLint y, GLsizei width, GLsizei height);
// Sets the remembered viewport to (0, 0, width, height), sizes truncated;
// nothing reaches the GL. The window layer calls it with the window size.
void SetRememberedViewport(float width, float height);
// Where the engine's client area of clientWidth x clientHeight pixels lies
// in the window it draws to: at (x, y), width x height window pixels, as
// the window modes letterbox it. While the window's own framebuffer is
// bound, the viewports, scissor boxes and read-backs the engine gives in
// client pixels land there; glGetIntegerv still answers in client pixels.
// An empty client places it at the window's origin, unscaled.
void SetWindowPlacement(GLint x, GLint y, GLsizei width, GLsizei height, GLsizei clientWidth,
                        GLsizei clientHeight);
// Turns GL light 0 off unless it is known to be off; after a new context its
// state is unknown, so the next call always reaches the GL.
void DisableLight0();
// Turns GL light 0 on unless it is known to be on.
void EnableLight0();
// -1 unknown, 0 off, 1 on.
std::int32_t GetLight0State();
// The next EnableLight0 or DisableLight0 reaches the GL.
void ForgetLight0State();
// How many glLightfv calls have reached the entry point since the program
// started: what sending a gob's lights costs can be counted.
std::uint32_t GetLightfvCallCount();

namespace OpenGLES {

// The internal format OpenGL ES 2.0 takes for a desktop one: 1 and 2
// components are luminance and luminance-alpha, 3 and GL_RGB5 RGB, 4 and
// GL_RGBA8 RGBA; a sized format that remains becomes the format itself.
GLint MapInternalFormatForES(GLenum format, GLint internalFormat);

// Where a viewport set for the 1024 by 768 layout goes on a phone-size game
// screen of the given size: centred, by moving its origin.
void ShiftViewportForPhoneScreen(GLint& x, GLint& y, int gameWidth, int gameHeight);

} // namespace OpenGLES
