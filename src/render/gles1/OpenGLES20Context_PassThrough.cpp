// The operations of the context that OpenGL ES 2.0 performs itself: each
// passes its arguments to the driver's function of the same name and
// returns its result.
#include "render/gles1/OpenGLES20Context.h"

namespace OpenGLES::OpenGLES2 {

// The texture goes to the unit the driver has active, so with several units in use glActiveTexture
// has to come first. The first bind of a name also fixes its kind: one bound as GL_TEXTURE_2D
// cannot later be bound as a cube map.
void OpenGLES20Context::glBindTexture(GLenum target, GLuint texture)
{
    GLES2().BindTexture(target, texture);
}

// The clear obeys the scissor box and the write masks but not the viewport. After
// glDepthMask(GL_FALSE), for example, GL_DEPTH_BUFFER_BIT clears nothing until depth writes are
// turned on again.
void OpenGLES20Context::glClear(GLbitfield mask)
{
    GLES2().Clear(mask);
}

// Sets the driver's clear value and nothing else; the current colour from glColor4f is a separate
// thing.
void OpenGLES20Context::glClearColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    GLES2().ClearColor(red, green, blue, alpha);
}

void OpenGLES20Context::glClearDepthf(GLfloat d)
{
    GLES2().ClearDepthf(d);
}

void OpenGLES20Context::glClearStencil(GLint s)
{
    GLES2().ClearStencil(s);
}

void OpenGLES20Context::glColorMask(GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha)
{
    GLES2().ColorMask(red, green, blue, alpha);
}

// The driver checks imageSize against the format and the dimensions and refuses a mismatch with
// GL_INVALID_VALUE. For a format with 8-byte blocks of 4x4 texels, a 64x64 image has 16 * 16
// blocks and needs 2048 bytes.
void OpenGLES20Context::glCompressedTexImage2D(GLenum target, GLint level, GLenum internalformat, GLsizei width,
                                               GLsizei height, GLint border, GLsizei imageSize, const void* data)
{
    GLES2().CompressedTexImage2D(target, level, internalformat, width, height, border, imageSize, data);
}

void OpenGLES20Context::glCompressedTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset,
                                                  GLsizei width, GLsizei height, GLenum format, GLsizei imageSize,
                                                  const void* data)
{
    GLES2().CompressedTexSubImage2D(target, level, xoffset, yoffset, width, height, format, imageSize, data);
}

void OpenGLES20Context::glCopyTexImage2D(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y,
                                         GLsizei width, GLsizei height, GLint border)
{
    GLES2().CopyTexImage2D(target, level, internalformat, x, y, width, height, border);
}

void OpenGLES20Context::glCopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y,
                                            GLsizei width, GLsizei height)
{
    GLES2().CopyTexSubImage2D(target, level, xoffset, yoffset, x, y, width, height);
}

void OpenGLES20Context::glCullFace(GLenum mode)
{
    GLES2().CullFace(mode);
}

// GL ignores zeros and names that are not textures. A deleted texture that is bound in the current
// context is unbound, and its binding goes back to 0.
void OpenGLES20Context::glDeleteTextures(GLsizei n, const GLuint* textures)
{
    GLES2().DeleteTextures(n, textures);
}

void OpenGLES20Context::glDepthFunc(GLenum func)
{
    GLES2().DepthFunc(func);
}

void OpenGLES20Context::glDepthMask(GLboolean flag)
{
    GLES2().DepthMask(flag);
}

// The driver clamps both values to the range 0 to 1. n may be greater than f, which reverses the
// depth mapping.
void OpenGLES20Context::glDepthRangef(GLfloat n, GLfloat f)
{
    GLES2().DepthRangef(n, f);
}

// Blocks until the driver has completed all earlier commands, which is costly within a frame;
// glFlush just makes sure they get started.
void OpenGLES20Context::glFinish()
{
    GLES2().Finish();
}

void OpenGLES20Context::glFlush()
{
    GLES2().Flush();
}

void OpenGLES20Context::glFrontFace(GLenum mode)
{
    GLES2().FrontFace(mode);
}

// Reserves names without creating textures: glIsTexture answers GL_FALSE for a new name until it
// has been bound once.
void OpenGLES20Context::glGenTextures(GLsizei n, GLuint* textures)
{
    GLES2().GenTextures(n, textures);
}

// Reading an error also clears it, so a second call does not return the same one. The flag belongs
// to the GL context and not to the caller, so an error left by the emulation's own driver calls
// shows up here too.
GLenum OpenGLES20Context::glGetError()
{
    return GLES2().GetError();
}

// The driver answers, so the names understood are those of ES 2.0 and its extensions. Some names
// fill more than one integer, such as GL_VIEWPORT with four, and data has to have room for them.
void OpenGLES20Context::glGetIntegerv(GLenum pname, GLint* data)
{
    GLES2().GetIntegerv(pname, data);
}

// The strings are the driver's own, so GL_VERSION describes the real context and not the
// fixed-function interface on top of it. The memory belongs to the driver and must not be freed.
const GLubyte* OpenGLES20Context::glGetString(GLenum name)
{
    return GLES2().GetString(name);
}

void OpenGLES20Context::glLineWidth(GLfloat width)
{
    GLES2().LineWidth(width);
}

// The alignment applies to later uploads and read-backs and starts at 4. An RGB image 5 texels
// wide has 15 bytes a row but is read as 16 a row, so tightly packed rows of that width need an
// alignment of 1 to avoid a skewed image.
void OpenGLES20Context::glPixelStorei(GLenum pname, GLint param)
{
    GLES2().PixelStorei(pname, param);
}

// The offset is kept but has no effect until GL_POLYGON_OFFSET_FILL is enabled.
void OpenGLES20Context::glPolygonOffset(GLfloat factor, GLfloat units)
{
    GLES2().PolygonOffset(factor, units);
}

// Rows arrive from the bottom up, padded to GL_PACK_ALIGNMENT. GL_RGBA with GL_UNSIGNED_BYTE is
// the pair every ES 2.0 driver accepts, and 100x50 pixels of it need 20000 bytes. The call waits
// for the drawing to finish.
void OpenGLES20Context::glReadPixels(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                                     void* pixels)
{
    GLES2().ReadPixels(x, y, width, height, format, type, pixels);
}

void OpenGLES20Context::glSampleCoverage(GLfloat value, GLboolean invert)
{
    GLES2().SampleCoverage(value, invert);
}

// The origin is the lower left corner, so a box given from the top has to be flipped: in a target
// 480 high, a box 100 high that starts 20 from the top has y = 480 - 20 - 100 = 360.
void OpenGLES20Context::glScissor(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLES2().Scissor(x, y, width, height);
}

// Sets the front and back faces together, and so overwrites what glStencilFuncSeparate chose for
// either face.
void OpenGLES20Context::glStencilFunc(GLenum func, GLint ref, GLuint mask)
{
    GLES2().StencilFunc(func, ref, mask);
}

void OpenGLES20Context::glStencilMask(GLuint mask)
{
    GLES2().StencilMask(mask);
}

void OpenGLES20Context::glStencilOp(GLenum fail, GLenum zfail, GLenum zpass)
{
    GLES2().StencilOp(fail, zfail, zpass);
}

// In ES 2.0 internalformat has to equal format, as the driver converts nothing between them. Null
// pixels allocate the level with undefined content, which suits a render target or a texture
// filled later in pieces.
void OpenGLES20Context::glTexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height,
                                     GLint border, GLenum format, GLenum type, const void* pixels)
{
    GLES2().TexImage2D(target, level, internalformat, width, height, border, format, type, pixels);
}

// The setting belongs to the texture bound at the time and not to the unit, so bind first. The
// default minifying filter expects mipmaps; a texture with a single level needs GL_NEAREST or
// GL_LINEAR to be complete.
void OpenGLES20Context::glTexParameterf(GLenum target, GLenum pname, GLfloat param)
{
    GLES2().TexParameterf(target, pname, param);
}

// The level must already exist with a size that covers the rectangle, since this replaces texels
// and does not allocate.
void OpenGLES20Context::glTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width,
                                        GLsizei height, GLenum format, GLenum type, const void* pixels)
{
    GLES2().TexSubImage2D(target, level, xoffset, yoffset, width, height, format, type, pixels);
}

void OpenGLES20Context::glViewport(GLint x, GLint y, GLsizei width, GLsizei height)
{
    GLES2().Viewport(x, y, width, height);
}

// For GL_ARRAY_BUFFER the binding also decides how later pointer calls read their last argument:
// as an offset with a buffer bound, as an address with 0 bound.
void OpenGLES20Context::glBindBuffer(GLenum target, GLuint buffer)
{
    GLES2().BindBuffer(target, buffer);
}

// Replaces the whole store, so the old content and size are gone even when data is null.
// glBufferSubData below keeps the store and must stay inside its size.
void OpenGLES20Context::glBufferData(GLenum target, GLsizeiptr size, const void* data, GLenum usage)
{
    GLES2().BufferData(target, size, data, usage);
}

void OpenGLES20Context::glBufferSubData(GLenum target, GLintptr offset, GLsizeiptr size, const void* data)
{
    GLES2().BufferSubData(target, offset, size, data);
}

// Deleting a buffer that is bound resets that binding to 0, after which pointer calls take client
// addresses again.
void OpenGLES20Context::glDeleteBuffers(GLsizei n, const GLuint* buffers)
{
    GLES2().DeleteBuffers(n, buffers);
}

void OpenGLES20Context::glGenBuffers(GLsizei n, GLuint* buffers)
{
    GLES2().GenBuffers(n, buffers);
}

void OpenGLES20Context::glGetTexParameterfv(GLenum target, GLenum pname, GLfloat* params)
{
    GLES2().GetTexParameterfv(target, pname, params);
}

void OpenGLES20Context::glGetTexParameteriv(GLenum target, GLenum pname, GLint* params)
{
    GLES2().GetTexParameteriv(target, pname, params);
}

void OpenGLES20Context::glGetBufferParameteriv(GLenum target, GLenum pname, GLint* params)
{
    GLES2().GetBufferParameteriv(target, pname, params);
}

GLboolean OpenGLES20Context::glIsBuffer(GLuint buffer)
{
    return GLES2().IsBuffer(buffer);
}

GLboolean OpenGLES20Context::glIsTexture(GLuint texture)
{
    return GLES2().IsTexture(texture);
}

void OpenGLES20Context::glTexParameteri(GLenum target, GLenum pname, GLint param)
{
    GLES2().TexParameteri(target, pname, param);
}

void OpenGLES20Context::glTexParameteriv(GLenum target, GLenum pname, const GLint* params)
{
    GLES2().TexParameteriv(target, pname, params);
}

void OpenGLES20Context::glAttachShader(GLuint program, GLuint shader)
{
    GLES2().AttachShader(program, shader);
}

// Takes effect at the next glLinkProgram, so it has to come before the link; a program that is
// already linked keeps its locations.
void OpenGLES20Context::glBindAttribLocation(GLuint program, GLuint index, const GLchar* name)
{
    GLES2().BindAttribLocation(program, index, name);
}

// Name 0 selects the framebuffer supplied by the window system. Reads, clears and draws all go to
// the one bound here.
void OpenGLES20Context::glBindFramebuffer(GLenum target, GLuint framebuffer)
{
    GLES2().BindFramebuffer(target, framebuffer);
}

void OpenGLES20Context::glBindRenderbuffer(GLenum target, GLuint renderbuffer)
{
    GLES2().BindRenderbuffer(target, renderbuffer);
}

// This constant has an effect just through blend factors such as GL_CONSTANT_COLOR.
void OpenGLES20Context::glBlendColor(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    GLES2().BlendColor(red, green, blue, alpha);
}

void OpenGLES20Context::glBlendEquation(GLenum mode)
{
    GLES2().BlendEquation(mode);
}

void OpenGLES20Context::glBlendEquationSeparate(GLenum modeRGB, GLenum modeAlpha)
{
    GLES2().BlendEquationSeparate(modeRGB, modeAlpha);
}

void OpenGLES20Context::glBlendFuncSeparate(GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha,
                                            GLenum dfactorAlpha)
{
    GLES2().BlendFuncSeparate(sfactorRGB, dfactorRGB, sfactorAlpha, dfactorAlpha);
}

// Anything but GL_FRAMEBUFFER_COMPLETE means that draws to the framebuffer fail. A return of 0
// reports an error in the call itself and not a state of the attachments.
GLenum OpenGLES20Context::glCheckFramebufferStatus(GLenum target)
{
    return GLES2().CheckFramebufferStatus(target);
}

// Returns nothing about success: the caller asks glGetShaderiv for GL_COMPILE_STATUS and reads the
// log with glGetShaderInfoLog.
void OpenGLES20Context::glCompileShader(GLuint shader)
{
    GLES2().CompileShader(shader);
}

GLuint OpenGLES20Context::glCreateProgram()
{
    return GLES2().CreateProgram();
}

GLuint OpenGLES20Context::glCreateShader(GLenum type)
{
    return GLES2().CreateShader(type);
}

void OpenGLES20Context::glDeleteFramebuffers(GLsizei n, const GLuint* framebuffers)
{
    GLES2().DeleteFramebuffers(n, framebuffers);
}

// GL just marks a program that is in use and deletes it once another is selected. The context's
// record of the current program can therefore stay unchanged here.
void OpenGLES20Context::glDeleteProgram(GLuint program)
{
    GLES2().DeleteProgram(program);
}

void OpenGLES20Context::glDeleteRenderbuffers(GLsizei n, const GLuint* renderbuffers)
{
    GLES2().DeleteRenderbuffers(n, renderbuffers);
}

// A shader still attached to a program is kept until it is detached or the program goes, so it can
// be deleted right after linking.
void OpenGLES20Context::glDeleteShader(GLuint shader)
{
    GLES2().DeleteShader(shader);
}

void OpenGLES20Context::glDetachShader(GLuint program, GLuint shader)
{
    GLES2().DetachShader(program, shader);
}

void OpenGLES20Context::glFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbuffertarget,
                                                  GLuint renderbuffer)
{
    GLES2().FramebufferRenderbuffer(target, attachment, renderbuffertarget, renderbuffer);
}

// ES 2.0 itself requires level to be 0. Texture 0 detaches what was attached at that point.
void OpenGLES20Context::glFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture,
                                               GLint level)
{
    GLES2().FramebufferTexture2D(target, attachment, textarget, texture, level);
}

// Builds the smaller levels from level 0, so it comes after the upload and has to be repeated when
// level 0 changes.
void OpenGLES20Context::glGenerateMipmap(GLenum target)
{
    GLES2().GenerateMipmap(target);
}

void OpenGLES20Context::glGenFramebuffers(GLsizei n, GLuint* framebuffers)
{
    GLES2().GenFramebuffers(n, framebuffers);
}

void OpenGLES20Context::glGenRenderbuffers(GLsizei n, GLuint* renderbuffers)
{
    GLES2().GenRenderbuffers(n, renderbuffers);
}

void OpenGLES20Context::glGetActiveAttrib(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size,
                                          GLenum* type, GLchar* name)
{
    GLES2().GetActiveAttrib(program, index, bufSize, length, size, type, name);
}

void OpenGLES20Context::glGetActiveUniform(GLuint program, GLuint index, GLsizei bufSize, GLsizei* length, GLint* size,
                                           GLenum* type, GLchar* name)
{
    GLES2().GetActiveUniform(program, index, bufSize, length, size, type, name);
}

void OpenGLES20Context::glGetAttachedShaders(GLuint program, GLsizei maxCount, GLsizei* count, GLuint* shaders)
{
    GLES2().GetAttachedShaders(program, maxCount, count, shaders);
}

// Gives -1 for a name that is not an active attribute, which includes one the compiler removed as
// unused. Check for it before using the result as an unsigned index.
GLint OpenGLES20Context::glGetAttribLocation(GLuint program, const GLchar* name)
{
    return GLES2().GetAttribLocation(program, name);
}

void OpenGLES20Context::glGetFramebufferAttachmentParameteriv(GLenum target, GLenum attachment, GLenum pname,
                                                              GLint* params)
{
    GLES2().GetFramebufferAttachmentParameteriv(target, attachment, pname, params);
}

void OpenGLES20Context::glGetProgramiv(GLuint program, GLenum pname, GLint* params)
{
    GLES2().GetProgramiv(program, pname, params);
}

// bufSize counts the terminating zero and the returned length does not: a log of 20 characters
// needs 21 bytes, and length comes back as 20.
void OpenGLES20Context::glGetProgramInfoLog(GLuint program, GLsizei bufSize, GLsizei* length, GLchar* infoLog)
{
    GLES2().GetProgramInfoLog(program, bufSize, length, infoLog);
}

void OpenGLES20Context::glGetRenderbufferParameteriv(GLenum target, GLenum pname, GLint* params)
{
    GLES2().GetRenderbufferParameteriv(target, pname, params);
}

void OpenGLES20Context::glGetShaderiv(GLuint shader, GLenum pname, GLint* params)
{
    GLES2().GetShaderiv(shader, pname, params);
}

void OpenGLES20Context::glGetShaderInfoLog(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* infoLog)
{
    GLES2().GetShaderInfoLog(shader, bufSize, length, infoLog);
}

void OpenGLES20Context::glGetShaderPrecisionFormat(GLenum shadertype, GLenum precisiontype, GLint* range,
                                                   GLint* precision)
{
    GLES2().GetShaderPrecisionFormat(shadertype, precisiontype, range, precision);
}

void OpenGLES20Context::glGetShaderSource(GLuint shader, GLsizei bufSize, GLsizei* length, GLchar* source)
{
    GLES2().GetShaderSource(shader, bufSize, length, source);
}

void OpenGLES20Context::glGetUniformfv(GLuint program, GLint location, GLfloat* params)
{
    GLES2().GetUniformfv(program, location, params);
}

void OpenGLES20Context::glGetUniformiv(GLuint program, GLint location, GLint* params)
{
    GLES2().GetUniformiv(program, location, params);
}

// Valid after a successful link, and to be asked again after a relink, as the locations may move.
// A missing uniform gives -1, which the glUniform calls ignore silently, so an unused uniform
// needs no special case.
GLint OpenGLES20Context::glGetUniformLocation(GLuint program, const GLchar* name)
{
    return GLES2().GetUniformLocation(program, name);
}

void OpenGLES20Context::glGetVertexAttribfv(GLuint index, GLenum pname, GLfloat* params)
{
    GLES2().GetVertexAttribfv(index, pname, params);
}

void OpenGLES20Context::glGetVertexAttribiv(GLuint index, GLenum pname, GLint* params)
{
    GLES2().GetVertexAttribiv(index, pname, params);
}

void OpenGLES20Context::glGetVertexAttribPointerv(GLuint index, GLenum pname, void** pointer)
{
    GLES2().GetVertexAttribPointerv(index, pname, pointer);
}

GLboolean OpenGLES20Context::glIsFramebuffer(GLuint framebuffer)
{
    return GLES2().IsFramebuffer(framebuffer);
}

GLboolean OpenGLES20Context::glIsProgram(GLuint program)
{
    return GLES2().IsProgram(program);
}

GLboolean OpenGLES20Context::glIsRenderbuffer(GLuint renderbuffer)
{
    return GLES2().IsRenderbuffer(renderbuffer);
}

GLboolean OpenGLES20Context::glIsShader(GLuint shader)
{
    return GLES2().IsShader(shader);
}

// Relinking the program in use installs the new code at once if it succeeds, and the uniforms go
// back to zero. A failed link leaves the old code running until another program is selected.
void OpenGLES20Context::glLinkProgram(GLuint program)
{
    GLES2().LinkProgram(program);
}

void OpenGLES20Context::glReleaseShaderCompiler()
{
    GLES2().ReleaseShaderCompiler();
}

void OpenGLES20Context::glRenderbufferStorage(GLenum target, GLenum internalformat, GLsizei width, GLsizei height)
{
    GLES2().RenderbufferStorage(target, internalformat, width, height);
}

void OpenGLES20Context::glShaderBinary(GLsizei count, const GLuint* shaders, GLenum binaryFormat, const void* binary,
                                       GLsizei length)
{
    GLES2().ShaderBinary(count, shaders, binaryFormat, binary, length);
}

// With a null length each string must end in a zero; otherwise a negative entry marks a string
// that does. The driver copies the text, so the caller may free it on return.
void OpenGLES20Context::glShaderSource(GLuint shader, GLsizei count, const GLchar* const* string, const GLint* length)
{
    GLES2().ShaderSource(shader, count, string, length);
}

void OpenGLES20Context::glStencilFuncSeparate(GLenum face, GLenum func, GLint ref, GLuint mask)
{
    GLES2().StencilFuncSeparate(face, func, ref, mask);
}

void OpenGLES20Context::glStencilMaskSeparate(GLenum face, GLuint mask)
{
    GLES2().StencilMaskSeparate(face, mask);
}

void OpenGLES20Context::glStencilOpSeparate(GLenum face, GLenum sfail, GLenum dpfail, GLenum dppass)
{
    GLES2().StencilOpSeparate(face, sfail, dpfail, dppass);
}

void OpenGLES20Context::glTexParameterfv(GLenum target, GLenum pname, const GLfloat* params)
{
    GLES2().TexParameterfv(target, pname, params);
}

void OpenGLES20Context::glUniform1f(GLint location, GLfloat v0)
{
    GLES2().Uniform1f(location, v0);
}

void OpenGLES20Context::glUniform1fv(GLint location, GLsizei count, const GLfloat* value)
{
    GLES2().Uniform1fv(location, count, value);
}

// Samplers are set through this form with the number of the unit and not its enumerant: 2 for
// GL_TEXTURE2.
void OpenGLES20Context::glUniform1i(GLint location, GLint v0)
{
    GLES2().Uniform1i(location, v0);
}

void OpenGLES20Context::glUniform1iv(GLint location, GLsizei count, const GLint* value)
{
    GLES2().Uniform1iv(location, count, value);
}

void OpenGLES20Context::glUniform2f(GLint location, GLfloat v0, GLfloat v1)
{
    GLES2().Uniform2f(location, v0, v1);
}

void OpenGLES20Context::glUniform2fv(GLint location, GLsizei count, const GLfloat* value)
{
    GLES2().Uniform2fv(location, count, value);
}

void OpenGLES20Context::glUniform2i(GLint location, GLint v0, GLint v1)
{
    GLES2().Uniform2i(location, v0, v1);
}

void OpenGLES20Context::glUniform2iv(GLint location, GLsizei count, const GLint* value)
{
    GLES2().Uniform2iv(location, count, value);
}

void OpenGLES20Context::glUniform3f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2)
{
    GLES2().Uniform3f(location, v0, v1, v2);
}

void OpenGLES20Context::glUniform3fv(GLint location, GLsizei count, const GLfloat* value)
{
    GLES2().Uniform3fv(location, count, value);
}

void OpenGLES20Context::glUniform3i(GLint location, GLint v0, GLint v1, GLint v2)
{
    GLES2().Uniform3i(location, v0, v1, v2);
}

void OpenGLES20Context::glUniform3iv(GLint location, GLsizei count, const GLint* value)
{
    GLES2().Uniform3iv(location, count, value);
}

void OpenGLES20Context::glUniform4f(GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3)
{
    GLES2().Uniform4f(location, v0, v1, v2, v3);
}

// count is the number of vectors and not of floats: with count 3 the driver reads 12 floats.
void OpenGLES20Context::glUniform4fv(GLint location, GLsizei count, const GLfloat* value)
{
    GLES2().Uniform4fv(location, count, value);
}

void OpenGLES20Context::glUniform4i(GLint location, GLint v0, GLint v1, GLint v2, GLint v3)
{
    GLES2().Uniform4i(location, v0, v1, v2, v3);
}

void OpenGLES20Context::glUniform4iv(GLint location, GLsizei count, const GLint* value)
{
    GLES2().Uniform4iv(location, count, value);
}

void OpenGLES20Context::glUniformMatrix2fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    GLES2().UniformMatrix2fv(location, count, transpose, value);
}

void OpenGLES20Context::glUniformMatrix3fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    GLES2().UniformMatrix3fv(location, count, transpose, value);
}

// transpose must be GL_FALSE in ES 2.0, or the driver raises GL_INVALID_VALUE and stores nothing.
// The matrices are column-major, and with count 2 the driver reads 32 floats.
void OpenGLES20Context::glUniformMatrix4fv(GLint location, GLsizei count, GLboolean transpose, const GLfloat* value)
{
    GLES2().UniformMatrix4fv(location, count, transpose, value);
}

// Tests the program against the state as it is now, so the answer, read as GL_VALIDATE_STATUS,
// holds until that state changes.
void OpenGLES20Context::glValidateProgram(GLuint program)
{
    GLES2().ValidateProgram(program);
}

// GL fills the missing components with 0, 0 and 1, so x = 5 reaches a four-component attribute as
// (5, 0, 0, 1). The value belongs to the context and not to a program, and is used while the array
// at that index is disabled.
void OpenGLES20Context::glVertexAttrib1f(GLuint index, GLfloat x)
{
    GLES2().VertexAttrib1f(index, x);
}

void OpenGLES20Context::glVertexAttrib1fv(GLuint index, const GLfloat* v)
{
    GLES2().VertexAttrib1fv(index, v);
}

void OpenGLES20Context::glVertexAttrib2f(GLuint index, GLfloat x, GLfloat y)
{
    GLES2().VertexAttrib2f(index, x, y);
}

void OpenGLES20Context::glVertexAttrib2fv(GLuint index, const GLfloat* v)
{
    GLES2().VertexAttrib2fv(index, v);
}

void OpenGLES20Context::glVertexAttrib3f(GLuint index, GLfloat x, GLfloat y, GLfloat z)
{
    GLES2().VertexAttrib3f(index, x, y, z);
}

void OpenGLES20Context::glVertexAttrib3fv(GLuint index, const GLfloat* v)
{
    GLES2().VertexAttrib3fv(index, v);
}

void OpenGLES20Context::glVertexAttrib4f(GLuint index, GLfloat x, GLfloat y, GLfloat z, GLfloat w)
{
    GLES2().VertexAttrib4f(index, x, y, z, w);
}

void OpenGLES20Context::glVertexAttrib4fv(GLuint index, const GLfloat* v)
{
    GLES2().VertexAttrib4fv(index, v);
}

void OpenGLES20Context::glGetBufferPointervOES(GLenum target, GLenum pname, void** params)
{
    GLES2().GetBufferPointervOES(target, pname, params);
}

// Comes from an extension that a driver need not offer. A null result means that the mapping
// failed, and a mapped buffer cannot be drawn from until it has been unmapped.
void* OpenGLES20Context::glMapBufferOES(GLenum target, GLenum access)
{
    return GLES2().MapBufferOES(target, access);
}

// GL_FALSE can mean that the content was lost while mapped, in which case the data has to be
// written again. The pointer from glMapBufferOES is dead after this call.
GLboolean OpenGLES20Context::glUnmapBufferOES(GLenum target)
{
    return GLES2().UnmapBufferOES(target);
}

} // namespace OpenGLES::OpenGLES2
