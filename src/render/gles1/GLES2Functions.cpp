/*
 * Fills one shared table of OpenGL ES 2.0 function pointers by asking SDL for each address by
 * name. GLES2() hands out the table, and Load() pairs its members with their gl names and passes
 * each pair to LoadFunction, which stores the driver's address or a NoOp fallback of the same
 * signature. The table is empty of addresses until Load() runs, and Load() needs a current context
 * to find them, so it has to come before any call through GLES2(). A false result tells of a
 * missing function, but the whole table has been assigned by then.
 */
#include "render/gles1/GLES2Functions.h"

#include <SDL.h>

namespace OpenGLES {

namespace {

// Function is deduced from the member passed in, so the cast and the fallback both take that
// member's exact signature. The name is only a string, so the compiler cannot notice a member
// paired with the wrong name; keep the two alike when adding a line to Load(). The result says
// whether the driver supplied the function, not whether the pointer was set.
template <typename Function>
bool LoadFunction(Function& pointer, const char* name)
{
    // SDL returns an untyped address, or null for a name it cannot find; a non-null address is
    // taken as proof that the function exists.
    const auto found = reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
    // The pointer is overwritten on both outcomes, so loading again after a context change leaves
    // no address from the earlier load behind.
    pointer = found ? found : NoOp<Function>();
    return found != nullptr;
}

} // namespace

// Runs through the complete list on each call, whatever fails on the way, and can be repeated for
// a new context.
bool GLES2Functions::Load()
{
    // Starts true and can only be cleared: if glBindBuffer alone were missing, the result would
    // turn false there and stay false through the later successes.
    bool loaded = true;
    // The &= on bool does not short-circuit as && would, so the lookup on the right runs even
    // after a failure. With && the members after the first missing function would be left
    // unassigned.
    loaded &= LoadFunction(ActiveTexture, "glActiveTexture");
    loaded &= LoadFunction(AttachShader, "glAttachShader");
    loaded &= LoadFunction(BindAttribLocation, "glBindAttribLocation");
    // glBindBufferARB calls this pointer directly, while glBindBuffer goes through the context
    // object.
    loaded &= LoadFunction(BindBuffer, "glBindBuffer");
    loaded &= LoadFunction(BindFramebuffer, "glBindFramebuffer");
    loaded &= LoadFunction(BindRenderbuffer, "glBindRenderbuffer");
    loaded &= LoadFunction(BindTexture, "glBindTexture");
    loaded &= LoadFunction(BlendColor, "glBlendColor");
    loaded &= LoadFunction(BlendEquation, "glBlendEquation");
    loaded &= LoadFunction(BlendEquationSeparate, "glBlendEquationSeparate");
    loaded &= LoadFunction(BlendFunc, "glBlendFunc");
    loaded &= LoadFunction(BlendFuncSeparate, "glBlendFuncSeparate");
    loaded &= LoadFunction(BufferData, "glBufferData");
    loaded &= LoadFunction(BufferSubData, "glBufferSubData");
    loaded &= LoadFunction(CheckFramebufferStatus, "glCheckFramebufferStatus");
    loaded &= LoadFunction(Clear, "glClear");
    loaded &= LoadFunction(ClearColor, "glClearColor");
    // OpenGL ES takes the clear depth as a float; the desktop glClearDepth entry point narrows its
    // double before it gets here.
    loaded &= LoadFunction(ClearDepthf, "glClearDepthf");
    loaded &= LoadFunction(ClearStencil, "glClearStencil");
    loaded &= LoadFunction(ColorMask, "glColorMask");
    loaded &= LoadFunction(CompileShader, "glCompileShader");
    loaded &= LoadFunction(CompressedTexImage2D, "glCompressedTexImage2D");
    loaded &= LoadFunction(CompressedTexSubImage2D, "glCompressedTexSubImage2D");
    loaded &= LoadFunction(CopyTexImage2D, "glCopyTexImage2D");
    loaded &= LoadFunction(CopyTexSubImage2D, "glCopyTexSubImage2D");
    loaded &= LoadFunction(CreateProgram, "glCreateProgram");
    loaded &= LoadFunction(CreateShader, "glCreateShader");
    loaded &= LoadFunction(CullFace, "glCullFace");
    loaded &= LoadFunction(DeleteBuffers, "glDeleteBuffers");
    loaded &= LoadFunction(DeleteFramebuffers, "glDeleteFramebuffers");
    loaded &= LoadFunction(DeleteProgram, "glDeleteProgram");
    loaded &= LoadFunction(DeleteRenderbuffers, "glDeleteRenderbuffers");
    loaded &= LoadFunction(DeleteShader, "glDeleteShader");
    loaded &= LoadFunction(DeleteTextures, "glDeleteTextures");
    loaded &= LoadFunction(DepthFunc, "glDepthFunc");
    loaded &= LoadFunction(DepthMask, "glDepthMask");
    // The depth range, too, exists in OpenGL ES only in its float form.
    loaded &= LoadFunction(DepthRangef, "glDepthRangef");
    loaded &= LoadFunction(DetachShader, "glDetachShader");
    loaded &= LoadFunction(Disable, "glDisable");
    loaded &= LoadFunction(DisableVertexAttribArray, "glDisableVertexAttribArray");
    loaded &= LoadFunction(DrawArrays, "glDrawArrays");
    loaded &= LoadFunction(DrawElements, "glDrawElements");
    loaded &= LoadFunction(Enable, "glEnable");
    loaded &= LoadFunction(EnableVertexAttribArray, "glEnableVertexAttribArray");
    loaded &= LoadFunction(Finish, "glFinish");
    loaded &= LoadFunction(Flush, "glFlush");
    loaded &= LoadFunction(FramebufferRenderbuffer, "glFramebufferRenderbuffer");
    loaded &= LoadFunction(FramebufferTexture2D, "glFramebufferTexture2D");
    loaded &= LoadFunction(FrontFace, "glFrontFace");
    loaded &= LoadFunction(GenBuffers, "glGenBuffers");
    loaded &= LoadFunction(GenerateMipmap, "glGenerateMipmap");
    loaded &= LoadFunction(GenFramebuffers, "glGenFramebuffers");
    loaded &= LoadFunction(GenRenderbuffers, "glGenRenderbuffers");
    loaded &= LoadFunction(GenTextures, "glGenTextures");
    loaded &= LoadFunction(GetActiveAttrib, "glGetActiveAttrib");
    loaded &= LoadFunction(GetActiveUniform, "glGetActiveUniform");
    loaded &= LoadFunction(GetAttachedShaders, "glGetAttachedShaders");
    loaded &= LoadFunction(GetAttribLocation, "glGetAttribLocation");
    loaded &= LoadFunction(GetBooleanv, "glGetBooleanv");
    loaded &= LoadFunction(GetBufferParameteriv, "glGetBufferParameteriv");
    // The engine-facing glGetError answers GL_NO_ERROR without asking the driver, so a real error
    // has to be read through this pointer.
    loaded &= LoadFunction(GetError, "glGetError");
    loaded &= LoadFunction(GetFloatv, "glGetFloatv");
    loaded &= LoadFunction(GetFramebufferAttachmentParameteriv, "glGetFramebufferAttachmentParameteriv");
    // The window placement code uses this pointer to ask the driver itself which framebuffer is
    // bound.
    loaded &= LoadFunction(GetIntegerv, "glGetIntegerv");
    loaded &= LoadFunction(GetProgramiv, "glGetProgramiv");
    loaded &= LoadFunction(GetProgramInfoLog, "glGetProgramInfoLog");
    loaded &= LoadFunction(GetRenderbufferParameteriv, "glGetRenderbufferParameteriv");
    loaded &= LoadFunction(GetShaderiv, "glGetShaderiv");
    loaded &= LoadFunction(GetShaderInfoLog, "glGetShaderInfoLog");
    // Precision queries, like glReleaseShaderCompiler and glShaderBinary below, entered OpenGL
    // through the ES line, so a desktop driver without ES 2.0 compatibility may lack them and make
    // the result false.
    loaded &= LoadFunction(GetShaderPrecisionFormat, "glGetShaderPrecisionFormat");
    loaded &= LoadFunction(GetShaderSource, "glGetShaderSource");
    loaded &= LoadFunction(GetString, "glGetString");
    loaded &= LoadFunction(GetTexParameterfv, "glGetTexParameterfv");
    loaded &= LoadFunction(GetTexParameteriv, "glGetTexParameteriv");
    loaded &= LoadFunction(GetUniformfv, "glGetUniformfv");
    loaded &= LoadFunction(GetUniformiv, "glGetUniformiv");
    loaded &= LoadFunction(GetUniformLocation, "glGetUniformLocation");
    loaded &= LoadFunction(GetVertexAttribfv, "glGetVertexAttribfv");
    loaded &= LoadFunction(GetVertexAttribiv, "glGetVertexAttribiv");
    loaded &= LoadFunction(GetVertexAttribPointerv, "glGetVertexAttribPointerv");
    loaded &= LoadFunction(Hint, "glHint");
    loaded &= LoadFunction(IsBuffer, "glIsBuffer");
    loaded &= LoadFunction(IsEnabled, "glIsEnabled");
    loaded &= LoadFunction(IsFramebuffer, "glIsFramebuffer");
    loaded &= LoadFunction(IsProgram, "glIsProgram");
    loaded &= LoadFunction(IsRenderbuffer, "glIsRenderbuffer");
    loaded &= LoadFunction(IsShader, "glIsShader");
    loaded &= LoadFunction(IsTexture, "glIsTexture");
    loaded &= LoadFunction(LineWidth, "glLineWidth");
    loaded &= LoadFunction(LinkProgram, "glLinkProgram");
    loaded &= LoadFunction(PixelStorei, "glPixelStorei");
    loaded &= LoadFunction(PolygonOffset, "glPolygonOffset");
    loaded &= LoadFunction(ReadPixels, "glReadPixels");
    loaded &= LoadFunction(ReleaseShaderCompiler, "glReleaseShaderCompiler");
    loaded &= LoadFunction(RenderbufferStorage, "glRenderbufferStorage");
    loaded &= LoadFunction(SampleCoverage, "glSampleCoverage");
    loaded &= LoadFunction(Scissor, "glScissor");
    loaded &= LoadFunction(ShaderBinary, "glShaderBinary");
    loaded &= LoadFunction(ShaderSource, "glShaderSource");
    loaded &= LoadFunction(StencilFunc, "glStencilFunc");
    loaded &= LoadFunction(StencilFuncSeparate, "glStencilFuncSeparate");
    loaded &= LoadFunction(StencilMask, "glStencilMask");
    loaded &= LoadFunction(StencilMaskSeparate, "glStencilMaskSeparate");
    loaded &= LoadFunction(StencilOp, "glStencilOp");
    loaded &= LoadFunction(StencilOpSeparate, "glStencilOpSeparate");
    loaded &= LoadFunction(TexImage2D, "glTexImage2D");
    loaded &= LoadFunction(TexParameterf, "glTexParameterf");
    loaded &= LoadFunction(TexParameterfv, "glTexParameterfv");
    loaded &= LoadFunction(TexParameteri, "glTexParameteri");
    loaded &= LoadFunction(TexParameteriv, "glTexParameteriv");
    loaded &= LoadFunction(TexSubImage2D, "glTexSubImage2D");
    // The uniform entry points that the engine calls go straight to these pointers, with no
    // context object in between.
    loaded &= LoadFunction(Uniform1f, "glUniform1f");
    loaded &= LoadFunction(Uniform1fv, "glUniform1fv");
    loaded &= LoadFunction(Uniform1i, "glUniform1i");
    loaded &= LoadFunction(Uniform1iv, "glUniform1iv");
    loaded &= LoadFunction(Uniform2f, "glUniform2f");
    loaded &= LoadFunction(Uniform2fv, "glUniform2fv");
    loaded &= LoadFunction(Uniform2i, "glUniform2i");
    loaded &= LoadFunction(Uniform2iv, "glUniform2iv");
    loaded &= LoadFunction(Uniform3f, "glUniform3f");
    loaded &= LoadFunction(Uniform3fv, "glUniform3fv");
    loaded &= LoadFunction(Uniform3i, "glUniform3i");
    loaded &= LoadFunction(Uniform3iv, "glUniform3iv");
    loaded &= LoadFunction(Uniform4f, "glUniform4f");
    loaded &= LoadFunction(Uniform4fv, "glUniform4fv");
    loaded &= LoadFunction(Uniform4i, "glUniform4i");
    loaded &= LoadFunction(Uniform4iv, "glUniform4iv");
    loaded &= LoadFunction(UniformMatrix2fv, "glUniformMatrix2fv");
    loaded &= LoadFunction(UniformMatrix3fv, "glUniformMatrix3fv");
    loaded &= LoadFunction(UniformMatrix4fv, "glUniformMatrix4fv");
    loaded &= LoadFunction(UseProgram, "glUseProgram");
    loaded &= LoadFunction(ValidateProgram, "glValidateProgram");
    loaded &= LoadFunction(VertexAttrib1f, "glVertexAttrib1f");
    loaded &= LoadFunction(VertexAttrib1fv, "glVertexAttrib1fv");
    loaded &= LoadFunction(VertexAttrib2f, "glVertexAttrib2f");
    loaded &= LoadFunction(VertexAttrib2fv, "glVertexAttrib2fv");
    loaded &= LoadFunction(VertexAttrib3f, "glVertexAttrib3f");
    loaded &= LoadFunction(VertexAttrib3fv, "glVertexAttrib3fv");
    loaded &= LoadFunction(VertexAttrib4f, "glVertexAttrib4f");
    loaded &= LoadFunction(VertexAttrib4fv, "glVertexAttrib4fv");
    loaded &= LoadFunction(VertexAttribPointer, "glVertexAttribPointer");
    loaded &= LoadFunction(Viewport, "glViewport");
    // The buffer-mapping extension may be absent.
    LoadFunction(GetBufferPointervOES, "glGetBufferPointervOES");
    // The results of the OES lookups are dropped on purpose: a driver without the extension still
    // counts as fully loaded, and these members still receive their fallbacks.
    LoadFunction(MapBufferOES, "glMapBufferOES");
    LoadFunction(UnmapBufferOES, "glUnmapBufferOES");
    // True only when every lookup joined with &= found its function.
    return loaded;
}

// Returns the same object on each call, by reference, so a Load() made through it is seen by all
// later callers. It does not load anything itself.
GLES2Functions& GLES2()
{
    // A function-local static is built on the first call, so the table can be reached even from
    // the initialisation of other static objects, whatever order they run in.
    static GLES2Functions functions;
    return functions;
}

} // namespace OpenGLES
