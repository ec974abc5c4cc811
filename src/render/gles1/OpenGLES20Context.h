// The fixed-function emulation on OpenGL ES 2.0: the one live context, made
// for each GL context by CreateGLESContext. It passes to ES 2.0 what ES 2.0
// does itself, keeps the fixed-function state in its state block and the
// matrices in its matrix stacks, and at each draw turns that state into the
// uniforms of the emulation's shader program. The gl entry points and the
// state front-end forward to it.
#pragma once

#include <array>
#include <cstdint>

#include "render/gles1/FixedFunctionState.h"
#include "render/gles1/MatrixStack.h"
#include "render/gles1/OpenGLESContext.h"

namespace OpenGLES::OpenGLES2 {

// The units and attribute indices whose enables the context mirrors.
constexpr int kTexture2DFlagUnits = 16;
// The bound is a compile-time size and not the driver's own attribute limit. It gives
// m_attributeArrays slots for the indices 0 to 255; a larger index has no slot, whatever the
// driver allows.
constexpr int kAttributeArrayFlags = 256;

// The entry points differ in how much of the object they use. Many hand their arguments to GLES2()
// and touch no member, and others have an empty body or just log a message. A third kind, such as
// glAlphaFunc or glPushMatrix, names a feature that ES 2.0 does not have, so there is no driver
// function of that name to call. Every gl method is marked override, so its signature has to match
// the one in OpenGLESContext exactly or the class does not compile; change both together.
class OpenGLES20Context : public OpenGLESContext {
public:
    // Loads the driver's functions, reads its limits and builds the state;
    // a GL context must be current. The new object becomes the current
    // context.
    OpenGLES20Context();
    // The override shows that the base destructor is virtual, so deleting a context through an
    // OpenGLESContext pointer runs this destructor as well. The members are then destroyed in the
    // reverse order of their declaration.
    ~OpenGLES20Context() override;

    // OpenGL ES 1.0
    void glActiveTexture(GLenum texture) override;
    // ES 2.0 has no alpha test: a fragment can be dropped by its alpha just through a discard in
    // the fragment shader. The comparison and its reference value therefore have no driver call to
    // go to.
    void glAlphaFunc(GLenum func, GLfloat ref) override;
    void glAlphaFuncx(GLenum func, GLfixed ref) override;
    void glBindTexture(GLenum target, GLuint texture) override;
    void glBlendFunc(GLenum sfactor, GLenum dfactor) override;
    void glClear(GLbitfield mask) override;
    void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
    void glClearColorx(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha) override;
    void glClearDepthf(GLfloat d) override;
    void glClearDepthx(GLfixed depth) override;
    void glClearStencil(GLint s) override;
    // This selects the unit that glTexCoordPointer and the texture coordinate client state apply
    // to. By GL's rules it is separate from the unit chosen with glActiveTexture, so setting one
    // does not move the other. Units are given as GL_TEXTURE0 + n, so unit 3 is GL_TEXTURE0 + 3
    // and not 3.
    void glClientActiveTexture(GLenum texture) override;
    // The value set here is the one CurrentColour() hands out. glColor4x and glColor4ub do not
    // change it, so a caller that holds byte colours has to convert them first: 255, 128, 0, 255
    // becomes 1.0, about 0.502, 0.0, 1.0.
    void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
    void glColor4x(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha) override;
    void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) override;
    // By GL's rules, pointer is a byte offset when a buffer is bound to GL_ARRAY_BUFFER, and an
    // address in client memory when none is. Client memory has to stay valid until the draws that
    // read it have been issued. The normal, texture coordinate and vertex pointers follow the same
    // convention.
    void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    void glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height,
                                GLint border, GLsizei imageSize, const void* data) override;
    void glCompressedTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                   GLsizei height, GLenum format, GLsizei imageSize, const void* data) override;
    void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                          GLsizei height, GLint border) override;
    void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width,
                             GLsizei height) override;
    void glCullFace(GLenum mode) override;
    void glDeleteTextures(GLsizei n, const GLuint* textures) override;
    void glDepthFunc(GLenum func) override;
    void glDepthMask(GLboolean flag) override;
    void glDepthRangef(GLfloat n, GLfloat f) override;
    void glDepthRangex(GLfixed n, GLfixed f) override;
    void glDisable(GLenum cap) override;
    void glDisableClientState(GLenum array) override;
    // Here first and count are measured in vertices, not bytes. A draw of two separate triangles
    // that starts at the seventh vertex passes first 6 and count 6, and reads the vertices 6 to
    // 11.
    void glDrawArrays(GLenum mode, GLint first, GLsizei count) override;
    // With a buffer bound to GL_ELEMENT_ARRAY_BUFFER, indices is a byte offset into it: starting
    // at index 30 of 16-bit indices means an offset of 60. ES 2.0 itself takes byte and short
    // indices; 32-bit ones need an extension.
    void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) override;
    // Capabilities such as GL_LIGHTING, GL_FOG or GL_ALPHA_TEST mean nothing to an ES 2.0 driver,
    // which answers them with GL_INVALID_ENUM. Fixed-function names have to be told apart from
    // those the driver knows, such as GL_BLEND or GL_DEPTH_TEST, so this cannot be a plain
    // forward.
    void glEnable(GLenum cap) override;
    // The argument names an array by its role, such as GL_VERTEX_ARRAY, whereas ES 2.0 knows just
    // numbered attributes. For GL_TEXTURE_COORD_ARRAY the role alone is not enough: the unit comes
    // from glClientActiveTexture, which has to be called first.
    void glEnableClientState(GLenum array) override;
    void glFinish() override;
    void glFlush() override;
    void glFogf(GLenum pname, GLfloat param) override;
    // The number of floats behind params depends on pname and does not show in the signature:
    // GL_FOG_COLOR stands for four, while the density, start, end and mode are single values. The
    // fixed-point forms glFogx and glFogxv leave the fog as it is.
    void glFogfv(GLenum pname, const GLfloat* params) override;
    void glFogx(GLenum pname, GLfixed param) override;
    void glFogxv(GLenum pname, const GLfixed* param) override;
    void glFrontFace(GLenum mode) override;
    // The matrix is defined by divisions by r - l, t - b and f - n, so no pair may be equal, and n
    // and f must both be positive. Like the other matrix calls, it multiplies the current matrix
    // and does not replace it, so a fresh projection starts with glLoadIdentity.
    void glFrustumf(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) override;
    void glFrustumx(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f) override;
    void glGenTextures(GLsizei n, GLuint* textures) override;
    GLenum glGetError() override;
    void glGetIntegerv(GLenum pname, GLint* data) override;
    const GLubyte* glGetString(GLenum name) override;
    // The hints of the two versions differ: GL_FOG_HINT or GL_PERSPECTIVE_CORRECTION_HINT belong
    // to the fixed-function pipeline, and an ES 2.0 driver rejects them as unknown names.
    void glHint(GLenum target, GLenum mode) override;
    void glLightModelf(GLenum pname, GLfloat param) override;
    void glLightModelfv(GLenum pname, const GLfloat* params) override;
    void glLightModelx(GLenum pname, GLfixed param) override;
    void glLightModelxv(GLenum pname, const GLfixed* param) override;
    void glLightf(GLenum light, GLenum pname, GLfloat param) override;
    // A light is named GL_LIGHT0 + i. As with fog, pname decides how many floats are read: four
    // for the colours and the position, three for the spot direction, and one for the exponent,
    // the cutoff and the attenuation factors. An array that is too short is read past its end.
    void glLightfv(GLenum light, GLenum pname, const GLfloat* params) override;
    void glLightx(GLenum light, GLenum pname, GLfixed param) override;
    void glLightxv(GLenum light, GLenum pname, const GLfixed* params) override;
    void glLineWidth(GLfloat width) override;
    void glLineWidthx(GLfixed width) override;
    void glLoadIdentity() override;
    // Sixteen floats in GL's column-major order. A translation by (2, 3, 4) therefore has 2, 3 and
    // 4 at m[12], m[13] and m[14]; a row-major matrix has to be transposed by the caller. The
    // fixed-point form does not load anything.
    void glLoadMatrixf(const GLfloat* m) override;
    void glLoadMatrixx(const GLfixed* m) override;
    void glLogicOp(GLenum opcode) override;
    void glMaterialf(GLenum face, GLenum pname, GLfloat param) override;
    // OpenGL ES 1.1 accepts just GL_FRONT_AND_BACK as the face, unlike desktop OpenGL, so the two
    // sides of a surface cannot be given different materials through this call.
    void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) override;
    void glMaterialx(GLenum face, GLenum pname, GLfixed param) override;
    void glMaterialxv(GLenum face, GLenum pname, const GLfixed* param) override;
    // The mode is sticky: the load, multiply, push and pop calls that follow act on the stack
    // chosen here until the next call. Code that switches to the projection or texture matrix has
    // to switch back, or later model transforms land on the wrong stack.
    void glMatrixMode(GLenum mode) override;
    // GL multiplies on the right: the current matrix C becomes C * m. The transform given last is
    // thus the first to act on a vertex, so a translate followed by a rotate turns the object
    // about its own origin and then moves it.
    void glMultMatrixf(const GLfloat* m) override;
    void glMultMatrixx(const GLfixed* m) override;
    void glMultiTexCoord4f(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q) override;
    void glMultiTexCoord4x(GLenum texture, GLfixed s, GLfixed t, GLfixed r, GLfixed q) override;
    void glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz) override;
    void glNormal3x(GLfixed nx, GLfixed ny, GLfixed nz) override;
    void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) override;
    // Unlike the frustum, n and f may be zero or negative here, but the pairs must still differ.
    // With l = 0 and r = 320, GL's definition maps x = 0 to -1, x = 160 to 0 and x = 320 to 1.
    void glOrthof(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) override;
    void glOrthox(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f) override;
    void glPixelStorei(GLenum pname, GLint param) override;
    void glPointSize(GLfloat size) override;
    void glPointSizex(GLfixed size) override;
    void glPolygonOffset(GLfloat factor, GLfloat units) override;
    void glPolygonOffsetx(GLfixed factor, GLfixed units) override;
    void glPopMatrix() override;
    // Push duplicates the top of the stack chosen by glMatrixMode, and glPopMatrix brings the
    // saved one back. Each push needs its pop while the same mode is selected, since the stacks
    // are of limited depth.
    void glPushMatrix() override;
    void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                      void* pixels) override;
    // The angle is in degrees, counter-clockwise when the axis points at the viewer. A caller that
    // holds radians converts first: pi / 2 becomes 90.
    void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) override;
    void glRotatex(GLfixed angle, GLfixed x, GLfixed y, GLfixed z) override;
    void glSampleCoverage(GLfloat value, GLboolean invert) override;
    void glSampleCoveragex(GLfixed value, GLboolean invert) override;
    void glScalef(GLfloat x, GLfloat y, GLfloat z) override;
    void glScalex(GLfixed x, GLfixed y, GLfixed z) override;
    void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) override;
    void glShadeModel(GLenum mode) override;
    void glStencilFunc(GLenum func, GLint ref, GLuint mask) override;
    void glStencilMask(GLuint mask) override;
    void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) override;
    void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    // ES 2.0 has no texture environment; how a texel combines with the incoming colour is decided
    // in the fragment shader. This state therefore matters to the emulation's program and not to a
    // program the caller binds.
    void glTexEnvf(GLenum target, GLenum pname, GLfloat param) override;
    void glTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) override;
    void glTexEnvx(GLenum target, GLenum pname, GLfixed param) override;
    void glTexEnvxv(GLenum target, GLenum pname, const GLfixed* params) override;
    void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,
                      GLenum format, GLenum type, const void* pixels) override;
    void glTexParameterf(GLenum target, GLenum pname, GLfloat param) override;
    void glTexParameterx(GLenum target, GLenum pname, GLfixed param) override;
    void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height,
                         GLenum format, GLenum type, const void* pixels) override;
    void glTranslatef(GLfloat x, GLfloat y, GLfloat z) override;
    void glTranslatex(GLfixed x, GLfixed y, GLfixed z) override;
    // A stride of 0 means tightly packed: for three floats the next vertex is 12 bytes on. In an
    // interleaved layout the stride is the size of the whole vertex, so 12 bytes of position and 8
    // of texture coordinates give 20 for both pointers.
    void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) override;

    // OpenGL ES 1.1 additions
    void glBindBuffer(GLenum target, GLuint buffer) override;
    void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) override;
    void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) override;
    // The four floats are the plane's coefficients, and a point is kept where a*x + b*y + c*z + d
    // is not negative. ES 2.0 dropped user clip planes, so the driver has no call for them.
    void glClipPlanef(GLenum p, const GLfloat* eqn) override;
    void glClipPlanex(GLenum plane, const GLfixed* equation) override;
    void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) override;
    void glDeleteBuffers(GLsizei n, const GLuint* buffers) override;
    void glGenBuffers(GLsizei n, GLuint* buffers) override;
    void glGetClipPlanef(GLenum plane, GLfloat* equation) override;
    void glGetFloatv(GLenum pname, GLfloat* data) override;
    void glGetClipPlanex(GLenum plane, GLfixed* equation) override;
    void glGetFixedv(GLenum pname, GLfixed* params) override;
    void glGetLightfv(GLenum light, GLenum pname, GLfloat* params) override;
    void glGetLightxv(GLenum light, GLenum pname, GLfixed* params) override;
    void glGetMaterialfv(GLenum face, GLenum pname, GLfloat* params) override;
    void glGetMaterialxv(GLenum face, GLenum pname, GLfixed* params) override;
    void glGetPointerv(GLenum pname, void** params) override;
    void glGetTexParameterfv(GLenum target, GLenum pname, GLfloat* params) override;
    void glGetTexParameteriv(GLenum target, GLenum pname, GLint* params) override;
    void glGetTexEnvxv(GLenum target, GLenum pname, GLfixed* params) override;
    void glGetTexParameterxv(GLenum target, GLenum pname, GLfixed* params) override;
    void glGetBufferParameteriv(GLenum target, GLenum pname, GLint* params) override;
    void glGetTexEnvfv(GLenum target, GLenum pname, GLfloat* params) override;
    void glGetTexEnviv(GLenum target, GLenum pname, GLint* params) override;
    GLboolean glIsBuffer(GLuint buffer) override;
    GLboolean glIsEnabled(GLenum cap) override;
    GLboolean glIsTexture(GLuint texture) override;
    void glPointParameterf(GLenum pname, GLfloat param) override;
    void glPointParameterfv(GLenum pname, const GLfloat* params) override;
    void glPointParameterx(GLenum pname, GLfixed param) override;
    void glPointParameterxv(GLenum pname, const GLfixed* params) override;
    // Environment modes are enumerants, which arrive here as integers and through glTexEnvf as
    // floats. The float form loses nothing, as GL's enumerants lie far below 2^24, up to which a
    // float holds every integer exactly.
    void glTexEnvi(GLenum target, GLenum pname, GLint param) override;
    void glTexEnviv(GLenum target, GLenum pname, const GLint* params) override;
    void glTexParameteri(GLenum target, GLenum pname, GLint param) override;
    void glTexParameteriv(GLenum target, GLenum pname, const GLint* params) override;

    // extensions
    void glCurrentPaletteMatrixOES(GLuint matrixpaletteindex) override;
    void glLoadPaletteFromModelViewMatrixOES() override;
    void glMatrixIndexPointerOES(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    void glWeightPointerOES(GLint size, GLenum type, GLsizei stride, const void* pointer) override;
    void glPointSizePointerOES(GLenum type, GLsizei stride, const void* pointer) override;
    void glDrawTexsOES(GLshort x, GLshort y, GLshort z, GLshort width, GLshort height) override;
    void glDrawTexiOES(GLint x, GLint y, GLint z, GLint width, GLint height) override;
    void glDrawTexxOES(GLfixed x, GLfixed y, GLfixed z, GLfixed width, GLfixed height) override;
    void glDrawTexsvOES(const GLshort* coords) override;
    void glDrawTexivOES(const GLint* coords) override;
    void glDrawTexxvOES(const GLfixed* coords) override;
    void glDrawTexfOES(GLfloat x, GLfloat y, GLfloat z, GLfloat width, GLfloat height) override;
    void glDrawTexfvOES(const GLfloat* coords) override;

    // OpenGL ES 2.0
    void glAttachShader(GLuint program, GLuint shader) override;
    void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name) override;
    void glBindFramebuffer(GLenum target, GLuint framebuffer) override;
    void glBindRenderbuffer(GLenum target, GLuint renderbuffer) override;
    void glBlendColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) override;
    void glBlendEquation(GLenum mode) override;
    void glBlendEquationSeparate(GLenum modeRGB, GLenum modeAlpha) override;
    void glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha) override;
    GLenum glCheckFramebufferStatus(GLenum target) override;
    void glCompileShader(GLuint shader) override;
    GLuint glCreateProgram() override;
    GLuint glCreateShader(GLenum type) override;
    void glDeleteFramebuffers(GLsizei n, const GLuint* framebuffers) override;
    void glDeleteProgram(GLuint program) override;
    void glDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) override;
    void glDeleteShader(GLuint shader) override;
    void glDetachShader(GLuint program, GLuint shader) override;
    void glDisableVertexAttribArray(GLuint index) override;
    // An enabled array is read from the pointer set for that index; a disabled one supplies the
    // constant given by glVertexAttrib4f and its relatives. Enabling an index that has no valid
    // pointer makes the next draw read bad memory.
    void glEnableVertexAttribArray(GLuint index) override;
    void glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                   GLuint renderbuffer) override;
    void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                GLint level) override;
    void glGenerateMipmap(GLenum target) override;
    void glGenFramebuffers(GLsizei n, GLuint* framebuffers) override;
    void glGenRenderbuffers(GLsizei n, GLuint* renderbuffers) override;
    void glGetActiveAttrib(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type,
                           GLchar* name) override;
    void glGetActiveUniform(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size, GLenum* type,
                            GLchar* name) override;
    void glGetAttachedShaders(GLuint program, GLsizei maxCount, GLsizei* count, GLuint* shaders) override;
    GLint glGetAttribLocation(GLuint program, const GLchar* name) override;
    void glGetFramebufferAttachmentParameteriv(GLenum target, GLenum attachment, GLenum pname, GLint* params) override;
    void glGetProgramiv(GLuint program, GLenum pname, GLint* params) override;
    void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog) override;
    void glGetRenderbufferParameteriv(GLenum target, GLenum pname, GLint* params) override;
    void glGetShaderiv(GLuint shader, GLenum pname, GLint* params) override;
    void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog) override;
    void glGetShaderPrecisionFormat(GLenum shadertype, GLenum precisiontype, GLint* range, GLint* precision) override;
    void glGetShaderSource(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* source) override;
    void glGetUniformfv(GLuint program, GLint location, GLfloat* params) override;
    void glGetUniformiv(GLuint program, GLint location, GLint* params) override;
    GLint glGetUniformLocation(GLuint program, const GLchar* name) override;
    void glGetVertexAttribfv(GLuint index, GLenum pname, GLfloat* params) override;
    void glGetVertexAttribiv(GLuint index, GLenum pname, GLint* params) override;
    void glGetVertexAttribPointerv(GLuint index, GLenum pname, void** pointer) override;
    GLboolean glIsFramebuffer(GLuint framebuffer) override;
    GLboolean glIsProgram(GLuint program) override;
    GLboolean glIsRenderbuffer(GLuint renderbuffer) override;
    GLboolean glIsShader(GLuint shader) override;
    void glLinkProgram(GLuint program) override;
    void glReleaseShaderCompiler() override;
    void glRenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width, GLsizei height) override;
    void glShaderBinary(GLsizei count, const GLuint* shaders, GLenum binaryFormat, const void* binary,
                        GLsizei length) override;
    void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length) override;
    void glStencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask) override;
    void glStencilMaskSeparate(GLenum face, GLuint mask) override;
    void glStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass) override;
    void glTexParameterfv(GLenum target, GLenum pname, const GLfloat* params) override;
    void glUniform1f(GLint location, GLfloat v0) override;
    void glUniform1fv(GLint location, GLsizei count, const GLfloat* value) override;
    void glUniform1i(GLint location, GLint v0) override;
    void glUniform1iv(GLint location, GLsizei count, const GLint* value) override;
    void glUniform2f(GLint location, GLfloat v0, GLfloat v1) override;
    void glUniform2fv(GLint location, GLsizei count, const GLfloat* value) override;
    void glUniform2i(GLint location, GLint v0, GLint v1) override;
    void glUniform2iv(GLint location, GLsizei count, const GLint* value) override;
    void glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) override;
    void glUniform3fv(GLint location, GLsizei count, const GLfloat* value) override;
    void glUniform3i(GLint location, GLint v0, GLint v1, GLint v2) override;
    void glUniform3iv(GLint location, GLsizei count, const GLint* value) override;
    void glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) override;
    void glUniform4fv(GLint location, GLsizei count, const GLfloat* value) override;
    void glUniform4i(GLint location, GLint v0, GLint v1, GLint v2, GLint v3) override;
    void glUniform4iv(GLint location, GLsizei count, const GLint* value) override;
    void glUniformMatrix2fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) override;
    void glUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) override;
    void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) override;
    // The glUniform calls carry no program name and write to the program the driver has in use, so
    // a caller selects its program here before it sets any uniforms. Uniform values stay with
    // their program and survive a switch to another and back.
    void glUseProgram(GLuint program) override;
    void glValidateProgram(GLuint program) override;
    void glVertexAttrib1f(GLuint index, GLfloat x) override;
    void glVertexAttrib1fv(GLuint index, const GLfloat* v) override;
    void glVertexAttrib2f(GLuint index, GLfloat x, GLfloat y) override;
    void glVertexAttrib2fv(GLuint index, const GLfloat* v) override;
    void glVertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z) override;
    void glVertexAttrib3fv(GLuint index, const GLfloat* v) override;
    void glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w) override;
    void glVertexAttrib4fv(GLuint index, const GLfloat* v) override;
    // The buffer bound to GL_ARRAY_BUFFER is captured at the moment of this call, so it has to be
    // bound before and may be unbound afterwards. With normalized set, integers are scaled: an
    // unsigned byte of 255 reaches the shader as 1.0 and not as 255.0.
    void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                               const void* pointer) override;

    // OES buffer mapping
    void glGetBufferPointervOES(GLenum target, GLenum pname, void** params) override;
    void* glMapBufferOES(GLenum target, GLenum access) override;
    GLboolean glUnmapBufferOES(GLenum target) override;

    // False when the driver's functions could not be loaded; the entry points
    // then reach functions that do nothing.
    bool IsUsable() const { return m_usable; }

    // The program the context believes bound: 0 for none (or one another
    // user bound behind it), a caller's program name, or -1 while the
    // emulation's own program is bound.
    int currentProgram() const { return m_currentProgram; }
    // Read-only access: outside code can inspect the matrices, but changes go through the gl
    // matrix calls.
    const MatrixStack& matrixStack() const { return m_matrices; }
    // Hands out the live block and not a copy, so a write through the reference takes effect in
    // this context at once. The reference must not outlive the context.
    FixedFunctionState& state() { return m_state; }
    // Chosen when the context itself is const, so a reader that holds a const reference cannot
    // alter the state.
    const FixedFunctionState& state() const { return m_state; }

private:
    void prepareDraw(int programValue);
    void bindDefaultTexture();

    // It has no initialiser here, so the constructor has to set it. Being declared first, it is
    // initialised before the state block and the matrices.
    bool m_usable;
    FixedFunctionState m_state;
    MatrixStack m_matrices;
    // Signed, although program names are unsigned, so that -1 can stand for the emulation's own
    // program without colliding with 0 or with a caller's name.
    int m_currentProgram = 0;
    // One byte for each unit. The braces zero the array, which agrees with GL's initial state,
    // where texturing is off on the units.
    std::array<std::uint8_t, kTexture2DFlagUnits> m_texture2D{};
    // Zeroed like the flags above, matching a new GL context, in which the vertex attribute arrays
    // start out disabled.
    std::array<std::uint8_t, kAttributeArrayFlags> m_attributeArrays{};
    // GL's blend factors are not negative, so -1 here and in m_blendDestination equals none of
    // them and cannot be mistaken for a factor that was set.
    GLint m_blendSource = -1;
    GLint m_blendDestination = -1;
};

// The live context, or null.
OpenGLES20Context* GetCurrentContext();

// The colour last given to glColor4f, (1, 1, 1, 1) at start.
const Vector4<float>& CurrentColour();

} // namespace OpenGLES::OpenGLES2
