// The fixed-function GL interface the renderer draws through: one virtual
// operation per OpenGL ES 1.1 entry point, with the OpenGL ES 2.0 entry
// points the engine's own shaders use. OpenGL ES 2.0 has no fixed-function
// pipeline, so the gl entry points send every call to the one current
// context object, which passes to ES 2.0 what it can do itself and emulates
// the rest. The context owns the implementation object holding the driver's
// limits.
#pragma once

#include <memory>
#include <utility>

#include "render/gles1/GLES2Functions.h"
#include "render/gles1/OpenGLESImplementation.h"

namespace OpenGLES {

// The GL operations are pure virtual, so a derived context has to supply all of them before an
// object can be made. The base holds no GL state of its own: it keeps just the limits object and
// the version number, both handed to the protected constructor. A new entry point added here must
// also be implemented in every concrete context.
class OpenGLESContext {
public:
    // Virtual so that deleting a context through a base pointer also runs the derived destructor.
    virtual ~OpenGLESContext() = default;
    // Declaring the copies deleted also stops the compiler from generating moves, so a context
    // keeps its identity and its limits object for life.
    OpenGLESContext(const OpenGLESContext&) = delete;
    OpenGLESContext& operator=(const OpenGLESContext&) = delete;

    // OpenGL ES 1.0
    virtual void glActiveTexture(GLenum texture) = 0;
    // ES 2.0 has no alpha test, so the comparison has to happen in a fragment shader that discards
    // the fragments that fail it.
    virtual void glAlphaFunc(GLenum func, GLfloat ref) = 0;
    // GLfixed is a signed 16.16 number: 65536 means 1.0 and 32768 means 0.5. To reach the float
    // form, a value is divided by 65536; a plain cast would turn 0.5 into 32768.0.
    virtual void glAlphaFuncx(GLenum func, GLfixed ref) = 0;
    virtual void glBindTexture(GLenum target, GLuint texture) = 0;
    virtual void glBlendFunc(GLenum sfactor, GLenum dfactor) = 0;
    virtual void glClear(GLbitfield mask) = 0;
    virtual void glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = 0;
    virtual void glClearColorx(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha) = 0;
    virtual void glClearDepthf(GLfloat d) = 0;
    virtual void glClearDepthx(GLfixed depth) = 0;
    virtual void glClearStencil(GLint s) = 0;
    // Selects the unit for glTexCoordPointer and the texture coordinate array switch only.
    // glActiveTexture has its own selector: with this one at GL_TEXTURE1 and that one at
    // GL_TEXTURE0, a coordinate pointer goes to unit 1 while glBindTexture still acts on unit 0.
    virtual void glClientActiveTexture(GLenum texture) = 0;
    // Sets the current colour, which GL uses for every vertex of a draw while the colour array is
    // disabled.
    virtual void glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = 0;
    virtual void glColor4x(GLfixed red, GLfixed green, GLfixed blue, GLfixed alpha) = 0;
    virtual void glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) = 0;
    // With a buffer bound to GL_ARRAY_BUFFER, pointer is a byte offset into that buffer, and the
    // binding is the one in force at this call, not at the draw. Otherwise it is client memory
    // that must stay valid until the draw has read it. A stride of 0 means tightly packed: four
    // GL_UNSIGNED_BYTE components give 4 bytes per vertex.
    virtual void glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    virtual void glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                                        GLsizei height, GLint border, GLsizei imageSize, const void* data) = 0;
    virtual void glCompressedTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                           GLsizei height, GLenum format, GLsizei imageSize, const void* data) = 0;
    virtual void glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width,
                                  GLsizei height, GLint border) = 0;
    virtual void glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                     GLsizei width, GLsizei height) = 0;
    virtual void glCullFace(GLenum mode) = 0;
    // GL ignores zero and unused names in the list, and a deleted texture that is bound in the
    // current context has its binding reset to 0. State that mirrors bindings has to follow that
    // reset.
    virtual void glDeleteTextures(GLsizei n, const GLuint* textures) = 0;
    virtual void glDepthFunc(GLenum func) = 0;
    virtual void glDepthMask(GLboolean flag) = 0;
    virtual void glDepthRangef(GLfloat n, GLfloat f) = 0;
    virtual void glDepthRangex(GLfixed n, GLfixed f) = 0;
    // The capability may be one ES 2.0 shares, such as GL_BLEND, or a fixed-function one, such as
    // GL_LIGHTING, which an ES 2.0 driver rejects with GL_INVALID_ENUM. The two kinds therefore
    // need separate handling. GL_TEXTURE_2D is switched per active texture unit.
    virtual void glDisable(GLenum cap) = 0;
    virtual void glDisableClientState(GLenum array) = 0;
    // ES 2.0 draws only with a program, so by this point the collected fixed-function state must
    // have become a program, its uniforms and its vertex attributes.
    virtual void glDrawArrays(GLenum mode, GLint first, GLsizei count) = 0;
    // With a buffer bound to GL_ELEMENT_ARRAY_BUFFER, indices is a byte offset: for
    // GL_UNSIGNED_SHORT, starting at the seventh index means an offset of 12.
    virtual void glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices) = 0;
    virtual void glEnable(GLenum cap) = 0;
    virtual void glEnableClientState(GLenum array) = 0;
    virtual void glFinish() = 0;
    virtual void glFlush() = 0;
    virtual void glFogf(GLenum pname, GLfloat param) = 0;
    virtual void glFogfv(GLenum pname, const GLfloat* params) = 0;
    // The scaling depends on pname. GL_FOG_DENSITY is a 16.16 number, but for GL_FOG_MODE the
    // parameter is the enum itself, and dividing it by 65536 would destroy it. The same split
    // applies to the other x setters that accept enums.
    virtual void glFogx(GLenum pname, GLfixed param) = 0;
    virtual void glFogxv(GLenum pname, const GLfixed* param) = 0;
    virtual void glFrontFace(GLenum mode) = 0;
    // Multiplies the current matrix rather than replacing it, so a projection normally starts from
    // glLoadIdentity. GL requires n and f to be positive and rejects equal opposite planes, which
    // would divide by zero.
    virtual void glFrustumf(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) = 0;
    virtual void glFrustumx(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f) = 0;
    virtual void glGenTextures(GLsizei n, GLuint* textures) = 0;
    // Reading an error also clears it, so a diagnostic call placed before the caller's own check
    // would hide the error from that caller.
    virtual GLenum glGetError() = 0;
    // The caller's array must fit pname: GL_VIEWPORT writes 4 integers and GL_MODELVIEW_MATRIX 16.
    // Names of fixed-function state are unknown to an ES 2.0 driver.
    virtual void glGetIntegerv(GLenum pname, GLint* data) = 0;
    virtual const GLubyte* glGetString(GLenum name) = 0;
    virtual void glHint(GLenum target, GLenum mode) = 0;
    virtual void glLightModelf(GLenum pname, GLfloat param) = 0;
    virtual void glLightModelfv(GLenum pname, const GLfloat* params) = 0;
    virtual void glLightModelx(GLenum pname, GLfixed param) = 0;
    virtual void glLightModelxv(GLenum pname, const GLfixed* param) = 0;
    virtual void glLightf(GLenum light, GLenum pname, GLfloat param) = 0;
    // GL transforms GL_POSITION by the modelview matrix in force at this call and stores the
    // result in eye space. Later matrix changes do not move the light, so the order of the two
    // calls matters.
    virtual void glLightfv(GLenum light, GLenum pname, const GLfloat* params) = 0;
    virtual void glLightx(GLenum light, GLenum pname, GLfixed param) = 0;
    virtual void glLightxv(GLenum light, GLenum pname, const GLfixed* params) = 0;
    virtual void glLineWidth(GLfloat width) = 0;
    virtual void glLineWidthx(GLfixed width) = 0;
    virtual void glLoadIdentity() = 0;
    // Reads 16 values in column-major order, which puts the translation in elements 12, 13 and 14.
    // It replaces the top of the stack that glMatrixMode selected.
    virtual void glLoadMatrixf(const GLfloat* m) = 0;
    virtual void glLoadMatrixx(const GLfixed* m) = 0;
    virtual void glLogicOp(GLenum opcode) = 0;
    virtual void glMaterialf(GLenum face, GLenum pname, GLfloat param) = 0;
    // ES 1.1 accepts only GL_FRONT_AND_BACK for face, so both sides share one material.
    virtual void glMaterialfv(GLenum face, GLenum pname, const GLfloat* params) = 0;
    virtual void glMaterialx(GLenum face, GLenum pname, GLfixed param) = 0;
    virtual void glMaterialxv(GLenum face, GLenum pname, const GLfixed* param) = 0;
    // Chooses the stack that later load, multiply, push and pop calls work on. The texture stack
    // is separate for each unit, so GL_TEXTURE also depends on glActiveTexture.
    virtual void glMatrixMode(GLenum mode) = 0;
    // Multiplies on the right, so the matrix given last reaches the vertex first. After a
    // translation by 10 and a scale by 2, x = 1 becomes 2 and then 12; the reverse order would
    // give 22.
    virtual void glMultMatrixf(const GLfloat* m) = 0;
    virtual void glMultMatrixx(const GLfixed* m) = 0;
    virtual void glMultiTexCoord4f(GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q) = 0;
    virtual void glMultiTexCoord4x(GLenum texture, GLfixed s, GLfixed t, GLfixed r, GLfixed q) = 0;
    virtual void glNormal3f(GLfloat nx, GLfloat ny, GLfloat nz) = 0;
    virtual void glNormal3x(GLfixed nx, GLfixed ny, GLfixed nz) = 0;
    virtual void glNormalPointer(GLenum type, GLsizei stride, const void* pointer) = 0;
    // Maps l..r to -1..1 in x and b..t likewise in y. With l = 0 and r = 480, x = 240 lands on 0.
    virtual void glOrthof(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f) = 0;
    virtual void glOrthox(GLfixed l, GLfixed r, GLfixed b, GLfixed t, GLfixed n, GLfixed f) = 0;
    // Alignment changes how rows are read and written: at the default of 4, a row of three RGB
    // byte pixels takes 9 bytes but the next row starts at byte 12.
    virtual void glPixelStorei(GLenum pname, GLint param) = 0;
    // In ES 2.0 the point size comes from gl_PointSize in the vertex shader, so this value has to
    // reach the program.
    virtual void glPointSize(GLfloat size) = 0;
    virtual void glPointSizex(GLfixed size) = 0;
    virtual void glPolygonOffset(GLfloat factor, GLfloat units) = 0;
    virtual void glPolygonOffsetx(GLfixed factor, GLfixed units) = 0;
    // GL reports GL_STACK_UNDERFLOW and leaves the stack alone when only one matrix remains.
    virtual void glPopMatrix() = 0;
    virtual void glPushMatrix() = 0;
    virtual void glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                              void* pixels) = 0;
    virtual void glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void glRotatex(GLfixed angle, GLfixed x, GLfixed y, GLfixed z) = 0;
    virtual void glSampleCoverage(GLfloat value, GLboolean invert) = 0;
    virtual void glSampleCoveragex(GLfixed value, GLboolean invert) = 0;
    virtual void glScalef(GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void glScalex(GLfixed x, GLfixed y, GLfixed z) = 0;
    virtual void glScissor(GLint x, GLint y, GLsizei width, GLsizei height) = 0;
    // ES 2.0 varyings are interpolated with no flat option, so GL_FLAT has no direct counterpart
    // to pass it to.
    virtual void glShadeModel(GLenum mode) = 0;
    virtual void glStencilFunc(GLenum func, GLint ref, GLuint mask) = 0;
    virtual void glStencilMask(GLuint mask) = 0;
    virtual void glStencilOp(GLenum fail, GLenum zfail, GLenum zpass) = 0;
    virtual void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    // Applies to the active texture unit. An ES 2.0 driver has no texture environment, so the
    // combining has to be done in the fragment shader.
    virtual void glTexEnvf(GLenum target, GLenum pname, GLfloat param) = 0;
    virtual void glTexEnvfv(GLenum target, GLenum pname, const GLfloat* params) = 0;
    virtual void glTexEnvx(GLenum target, GLenum pname, GLfixed param) = 0;
    virtual void glTexEnvxv(GLenum target, GLenum pname, const GLfixed* params) = 0;
    // GL ES requires internalformat to equal format, as it does no conversion here. Null pixels
    // allocate the level with undefined contents, to be filled later through glTexSubImage2D.
    virtual void glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                              GLint border, GLenum format, GLenum type, const void* pixels) = 0;
    virtual void glTexParameterf(GLenum target, GLenum pname, GLfloat param) = 0;
    virtual void glTexParameterx(GLenum target, GLenum pname, GLfixed param) = 0;
    virtual void glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                 GLsizei height, GLenum format, GLenum type, const void* pixels) = 0;
    virtual void glTranslatef(GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void glTranslatex(GLfixed x, GLfixed y, GLfixed z) = 0;
    virtual void glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    virtual void glViewport(GLint x, GLint y, GLsizei width, GLsizei height) = 0;

    // OpenGL ES 1.1 additions
    virtual void glBindBuffer(GLenum target, GLuint buffer) = 0;
    virtual void glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage) = 0;
    virtual void glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data) = 0;
    // GL converts the plane to eye space with the inverse of the modelview matrix in force at this
    // call, so the matrix must be set first. glGetClipPlanef returns the converted plane, not the
    // one passed in.
    virtual void glClipPlanef(GLenum p, const GLfloat* eqn) = 0;
    virtual void glClipPlanex(GLenum plane, const GLfixed* equation) = 0;
    // Components map 0..255 to 0..1, so 255 gives 1.0 and 128 gives about 0.502.
    virtual void glColor4ub(GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) = 0;
    virtual void glDeleteBuffers(GLsizei n, const GLuint* buffers) = 0;
    virtual void glGenBuffers(GLsizei n, GLuint* buffers) = 0;
    virtual void glGetClipPlanef(GLenum plane, GLfloat* equation) = 0;
    virtual void glGetFloatv(GLenum pname, GLfloat* data) = 0;
    virtual void glGetClipPlanex(GLenum plane, GLfixed* equation) = 0;
    virtual void glGetFixedv(GLenum pname, GLfixed* params) = 0;
    virtual void glGetLightfv(GLenum light, GLenum pname, GLfloat* params) = 0;
    virtual void glGetLightxv(GLenum light, GLenum pname, GLfixed* params) = 0;
    virtual void glGetMaterialfv(GLenum face, GLenum pname, GLfloat* params) = 0;
    virtual void glGetMaterialxv(GLenum face, GLenum pname, GLfixed* params) = 0;
    virtual void glGetPointerv(GLenum pname, void** params) = 0;
    virtual void glGetTexParameterfv(GLenum target, GLenum pname, GLfloat* params) = 0;
    virtual void glGetTexParameteriv(GLenum target, GLenum pname, GLint* params) = 0;
    virtual void glGetTexEnvxv(GLenum target, GLenum pname, GLfixed* params) = 0;
    virtual void glGetTexParameterxv(GLenum target, GLenum pname, GLfixed* params) = 0;
    virtual void glGetBufferParameteriv(GLenum target, GLenum pname, GLint* params) = 0;
    virtual void glGetTexEnvfv(GLenum target, GLenum pname, GLfloat* params) = 0;
    virtual void glGetTexEnviv(GLenum target, GLenum pname, GLint* params) = 0;
    virtual GLboolean glIsBuffer(GLuint buffer) = 0;
    virtual GLboolean glIsEnabled(GLenum cap) = 0;
    virtual GLboolean glIsTexture(GLuint texture) = 0;
    virtual void glPointParameterf(GLenum pname, GLfloat param) = 0;
    // GL_POINT_DISTANCE_ATTENUATION takes three factors a, b, c, and the size is scaled by sqrt(1
    // / (a + b*d + c*d*d)). With 0, 0, 1, a point at distance 2 is drawn at half size.
    virtual void glPointParameterfv(GLenum pname, const GLfloat* params) = 0;
    virtual void glPointParameterx(GLenum pname, GLfixed param) = 0;
    virtual void glPointParameterxv(GLenum pname, const GLfixed* params) = 0;
    virtual void glTexEnvi(GLenum target, GLenum pname, GLint param) = 0;
    virtual void glTexEnviv(GLenum target, GLenum pname, const GLint* params) = 0;
    virtual void glTexParameteri(GLenum target, GLenum pname, GLint param) = 0;
    virtual void glTexParameteriv(GLenum target, GLenum pname, const GLint* params) = 0;

    // extensions
    virtual void glCurrentPaletteMatrixOES(GLuint matrixpaletteindex) = 0;
    // Copies the current modelview matrix into the palette entry chosen by
    // glCurrentPaletteMatrixOES, so that entry has to be selected first.
    virtual void glLoadPaletteFromModelViewMatrixOES() = 0;
    virtual void glMatrixIndexPointerOES(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    // Weights pair by position with the indices from glMatrixIndexPointerOES, so both arrays need
    // the same component count.
    virtual void glWeightPointerOES(GLint size, GLenum type, GLsizei stride, const void* pointer) = 0;
    virtual void glPointSizePointerOES(GLenum type, GLsizei stride, const void* pointer) = 0;
    // Draws a rectangle placed in window coordinates, untouched by the modelview and projection
    // matrices. The texels come from each texture's crop rectangle.
    virtual void glDrawTexsOES(GLshort x, GLshort y, GLshort z, GLshort width, GLshort height) = 0;
    virtual void glDrawTexiOES(GLint x, GLint y, GLint z, GLint width, GLint height) = 0;
    virtual void glDrawTexxOES(GLfixed x, GLfixed y, GLfixed z, GLfixed width, GLfixed height) = 0;
    // Reads five values in the order x, y, z, width, height.
    virtual void glDrawTexsvOES(const GLshort* coords) = 0;
    virtual void glDrawTexivOES(const GLint* coords) = 0;
    virtual void glDrawTexxvOES(const GLfixed* coords) = 0;
    virtual void glDrawTexfOES(GLfloat x, GLfloat y, GLfloat z, GLfloat width, GLfloat height) = 0;
    virtual void glDrawTexfvOES(const GLfloat* coords) = 0;

    // OpenGL ES 2.0
    virtual void glAttachShader(GLuint program, GLuint shader) = 0;
    // A binding takes effect at the next glLinkProgram; an already linked program keeps its
    // locations.
    virtual void glBindAttribLocation(GLuint program, GLuint index, const GLchar* name) = 0;
    virtual void glBindFramebuffer(GLenum target, GLuint framebuffer) = 0;
    virtual void glBindRenderbuffer(GLenum target, GLuint renderbuffer) = 0;
    virtual void glBlendColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) = 0;
    virtual void glBlendEquation(GLenum mode) = 0;
    virtual void glBlendEquationSeparate(GLenum modeRGB, GLenum modeAlpha) = 0;
    virtual void glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha,
                                     GLenum dfactorAlpha) = 0;
    virtual GLenum glCheckFramebufferStatus(GLenum target) = 0;
    virtual void glCompileShader(GLuint shader) = 0;
    virtual GLuint glCreateProgram() = 0;
    virtual GLuint glCreateShader(GLenum type) = 0;
    virtual void glDeleteFramebuffers(GLsizei n, const GLuint* framebuffers) = 0;
    // GL delays the deletion while the program is current, so its name can outlive this call.
    virtual void glDeleteProgram(GLuint program) = 0;
    virtual void glDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers) = 0;
    virtual void glDeleteShader(GLuint shader) = 0;
    virtual void glDetachShader(GLuint program, GLuint shader) = 0;
    virtual void glDisableVertexAttribArray(GLuint index) = 0;
    // Generic attributes are the only vertex inputs ES 2.0 has, so emulated arrays and the
    // engine's own shaders draw on the same driver slots.
    virtual void glEnableVertexAttribArray(GLuint index) = 0;
    virtual void glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                           GLuint renderbuffer) = 0;
    virtual void glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                        GLint level) = 0;
    virtual void glGenerateMipmap(GLenum target) = 0;
    virtual void glGenFramebuffers(GLsizei n, GLuint* framebuffers) = 0;
    virtual void glGenRenderbuffers(GLsizei n, GLuint* renderbuffers) = 0;
    // bufSize counts the terminator but length does not: the name "pos" needs 4 bytes and reports
    // 3.
    virtual void glGetActiveAttrib(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size,
                                   GLenum* type, GLchar* name) = 0;
    virtual void glGetActiveUniform(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size,
                                    GLenum* type, GLchar* name) = 0;
    virtual void glGetAttachedShaders(GLuint program, GLsizei maxCount, GLsizei* count, GLuint* shaders) = 0;
    virtual GLint glGetAttribLocation(GLuint program, const GLchar* name) = 0;
    virtual void glGetFramebufferAttachmentParameteriv(GLenum target, GLenum attachment, GLenum pname,
                                                       GLint* params) = 0;
    virtual void glGetProgramiv(GLuint program, GLenum pname, GLint* params) = 0;
    virtual void glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog) = 0;
    virtual void glGetRenderbufferParameteriv(GLenum target, GLenum pname, GLint* params) = 0;
    virtual void glGetShaderiv(GLuint shader, GLenum pname, GLint* params) = 0;
    virtual void glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog) = 0;
    virtual void glGetShaderPrecisionFormat(GLenum shadertype, GLenum precisiontype, GLint* range,
                                            GLint* precision) = 0;
    virtual void glGetShaderSource(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* source) = 0;
    virtual void glGetUniformfv(GLuint program, GLint location, GLfloat* params) = 0;
    virtual void glGetUniformiv(GLuint program, GLint location, GLint* params) = 0;
    // Returns -1 for a name that is not an active uniform, including one the linker dropped. GL
    // silently ignores uniform writes to -1.
    virtual GLint glGetUniformLocation(GLuint program, const GLchar* name) = 0;
    virtual void glGetVertexAttribfv(GLuint index, GLenum pname, GLfloat* params) = 0;
    virtual void glGetVertexAttribiv(GLuint index, GLenum pname, GLint* params) = 0;
    virtual void glGetVertexAttribPointerv(GLuint index, GLenum pname, void** pointer) = 0;
    virtual GLboolean glIsFramebuffer(GLuint framebuffer) = 0;
    virtual GLboolean glIsProgram(GLuint program) = 0;
    virtual GLboolean glIsRenderbuffer(GLuint renderbuffer) = 0;
    virtual GLboolean glIsShader(GLuint shader) = 0;
    // A successful link resets the program's uniforms to 0 and may move them, so cached locations
    // and values must be fetched or set again.
    virtual void glLinkProgram(GLuint program) = 0;
    virtual void glReleaseShaderCompiler() = 0;
    virtual void glRenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width, GLsizei height) = 0;
    virtual void glShaderBinary(GLsizei count, const GLuint* shaders, GLenum binaryFormat, const void* binary,
                                GLsizei length) = 0;
    // With a null length, each string must be null-terminated; a negative entry says the same for
    // that one string.
    virtual void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length) = 0;
    virtual void glStencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask) = 0;
    virtual void glStencilMaskSeparate(GLenum face, GLuint mask) = 0;
    virtual void glStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass) = 0;
    virtual void glTexParameterfv(GLenum target, GLenum pname, const GLfloat* params) = 0;
    virtual void glUniform1f(GLint location, GLfloat v0) = 0;
    virtual void glUniform1fv(GLint location, GLsizei count, const GLfloat* value) = 0;
    // Also sets samplers, which take the unit's number, such as 1, and not the enum GL_TEXTURE1.
    virtual void glUniform1i(GLint location, GLint v0) = 0;
    virtual void glUniform1iv(GLint location, GLsizei count, const GLint* value) = 0;
    virtual void glUniform2f(GLint location, GLfloat v0, GLfloat v1) = 0;
    virtual void glUniform2fv(GLint location, GLsizei count, const GLfloat* value) = 0;
    virtual void glUniform2i(GLint location, GLint v0, GLint v1) = 0;
    virtual void glUniform2iv(GLint location, GLsizei count, const GLint* value) = 0;
    virtual void glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2) = 0;
    virtual void glUniform3fv(GLint location, GLsizei count, const GLfloat* value) = 0;
    virtual void glUniform3i(GLint location, GLint v0, GLint v1, GLint v2) = 0;
    virtual void glUniform3iv(GLint location, GLsizei count, const GLint* value) = 0;
    virtual void glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3) = 0;
    virtual void glUniform4fv(GLint location, GLsizei count, const GLfloat* value) = 0;
    virtual void glUniform4i(GLint location, GLint v0, GLint v1, GLint v2, GLint v3) = 0;
    virtual void glUniform4iv(GLint location, GLsizei count, const GLint* value) = 0;
    virtual void glUniformMatrix2fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) = 0;
    virtual void glUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) = 0;
    // ES 2.0 demands GL_FALSE for transpose, so matrices must already be in column-major order.
    virtual void glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value) = 0;
    // The driver has one current program, shared by emulated draws and the engine's own shaders.
    // Uniform writes go to whichever is current.
    virtual void glUseProgram(GLuint program) = 0;
    virtual void glValidateProgram(GLuint program) = 0;
    // GL fills the components not given with 0 for y and z and 1 for w.
    virtual void glVertexAttrib1f(GLuint index, GLfloat x) = 0;
    virtual void glVertexAttrib1fv(GLuint index, const GLfloat* v) = 0;
    virtual void glVertexAttrib2f(GLuint index, GLfloat x, GLfloat y) = 0;
    virtual void glVertexAttrib2fv(GLuint index, const GLfloat* v) = 0;
    virtual void glVertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z) = 0;
    virtual void glVertexAttrib3fv(GLuint index, const GLfloat* v) = 0;
    virtual void glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w) = 0;
    virtual void glVertexAttrib4fv(GLuint index, const GLfloat* v) = 0;
    // With normalized set, an unsigned byte of 255 reaches the shader as 1.0; without it, as
    // 255.0.
    virtual void glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized, GLsizei stride,
                                       const void* pointer) = 0;

    // OES buffer mapping
    virtual void glGetBufferPointervOES(GLenum target, GLenum pname, void** params) = 0;
    // Returns null on failure. The pointer is valid only until the buffer is unmapped, which must
    // happen before a draw uses the buffer.
    virtual void* glMapBufferOES(GLenum target, GLenum access) = 0;
    // GL_FALSE means the contents were lost while mapped and must be written again.
    virtual GLboolean glUnmapBufferOES(GLenum target) = 0;

    // The OpenGL ES major version emulated on.
    int GetVersion() const { return m_version; }
    // The reference is to an object the context owns, so it must not outlive the context.
    const OpenGLESImplementation& implementation() const { return *m_implementation; }

protected:
    // Takes over ownership of the limits object. It must not be null, because both accessors
    // dereference it unchecked.
    OpenGLESContext(std::unique_ptr<OpenGLESImplementation> implementation, int version)
        : m_implementation(std::move(implementation)), m_version(version)
    {
    }

    // Gives derived contexts write access, which queryLimits needs; outside callers get the const
    // view.
    OpenGLESImplementation& mutableImplementation() { return *m_implementation; }

private:
    // Destroyed after the derived destructor has run, so that destructor can still read the
    // limits.
    std::unique_ptr<OpenGLESImplementation> m_implementation;
    int m_version;
};

} // namespace OpenGLES
