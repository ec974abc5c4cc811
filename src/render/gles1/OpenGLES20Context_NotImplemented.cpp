// The operations of the context that the engine never relies on: the
// fixed-point forms and the rest of OpenGL ES 1.1 that the emulation leaves
// out, which do nothing (and say so with the diagnostics on), and the
// extension entries, which are accepted without effect.
#include "render/gles1/OpenGLES20Context.h"
#include "render/gles1/OpenGLESDiagnostics.h"

namespace OpenGLES::OpenGLES2 {

namespace {

// The caller passes its own __LINE__, because the macro expanded in here would give this helper's
// line for every report. __FILE__ can stay inside, as the callers are in the same file. No GL
// error is raised, so glGetError does not reveal these calls.
void NotImplemented(int line)
{
    // Checked on each call, so nothing is logged while the diagnostics are off. With them on, a
    // call made every frame logs every frame.
    if (LogErrors())
        LogMessage(__FILE__, line, "ERROR: Not implemented.");
}

} // namespace

// Silent even with the diagnostics on, unlike glFogxv below, which logs.
void OpenGLES20Context::glFogx(GLenum, GLfixed) {}
// The matrix palette calls are accepted without a log entry. Indices and weights go nowhere, so
// vertices are not skinned by them.
void OpenGLES20Context::glCurrentPaletteMatrixOES(GLuint) {}
void OpenGLES20Context::glLoadPaletteFromModelViewMatrixOES() {}
void OpenGLES20Context::glMatrixIndexPointerOES(GLint, GLenum, GLsizei, const void*) {}
void OpenGLES20Context::glWeightPointerOES(GLint, GLenum, GLsizei, const void*) {}
void OpenGLES20Context::glPointSizePointerOES(GLenum, GLsizei, const void*) {}
// The eight forms of this draw call return without drawing. Callers get neither pixels nor a
// message, whichever argument type they use.
void OpenGLES20Context::glDrawTexsOES(GLshort, GLshort, GLshort, GLshort, GLshort) {}
void OpenGLES20Context::glDrawTexiOES(GLint, GLint, GLint, GLint, GLint) {}
void OpenGLES20Context::glDrawTexxOES(GLfixed, GLfixed, GLfixed, GLfixed, GLfixed) {}
void OpenGLES20Context::glDrawTexsvOES(const GLshort*) {}
void OpenGLES20Context::glDrawTexivOES(const GLint*) {}
void OpenGLES20Context::glDrawTexxvOES(const GLfixed*) {}
void OpenGLES20Context::glDrawTexfOES(GLfloat, GLfloat, GLfloat, GLfloat, GLfloat) {}
void OpenGLES20Context::glDrawTexfvOES(const GLfloat*) {}

// The fixed-point forms take 16.16 numbers, where 65536 is 1.0 and 32768 is 0.5. Here the value is
// dropped unread, so the alpha test keeps what glAlphaFunc set.
void OpenGLES20Context::glAlphaFuncx(GLenum, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glClearColorx(GLfixed, GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glClearDepthx(GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glColor4x(GLfixed, GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glDepthRangex(GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glFogxv(GLenum, const GLfixed*)
{
    NotImplemented(__LINE__);
}

// The current matrix is not multiplied, so a projection built through this call stays as it was
// before. The same holds for glOrthox, glRotatex, glScalex and glTranslatex.
void OpenGLES20Context::glFrustumx(GLfixed, GLfixed, GLfixed, GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glLightModelx(GLenum, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glLightModelxv(GLenum, const GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glLightx(GLenum, GLenum, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glLightxv(GLenum, GLenum, const GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glLineWidthx(GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glLoadMatrixx(const GLfixed*)
{
    NotImplemented(__LINE__);
}

// Logic operations on colours are absent from ES 2.0, so there is no driver function to forward
// to.
void OpenGLES20Context::glLogicOp(GLenum)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glMaterialx(GLenum, GLenum, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glMaterialxv(GLenum, GLenum, const GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glMultMatrixx(const GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glMultiTexCoord4f(GLenum, GLfloat, GLfloat, GLfloat, GLfloat)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glMultiTexCoord4x(GLenum, GLfixed, GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

// Sets no current normal, so calling it does not alter how later draws are lit.
void OpenGLES20Context::glNormal3f(GLfloat, GLfloat, GLfloat)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glNormal3x(GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glOrthox(GLfixed, GLfixed, GLfixed, GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

// ES 2.0 has no point size state: the vertex shader writes gl_PointSize. The size given here does
// not reach it.
void OpenGLES20Context::glPointSize(GLfloat)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glPointSizex(GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glPolygonOffsetx(GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glRotatex(GLfixed, GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glSampleCoveragex(GLfixed, GLboolean)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glScalex(GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

// Neither GL_FLAT nor GL_SMOOTH is recorded, so switching between them changes nothing in what is
// drawn.
void OpenGLES20Context::glShadeModel(GLenum)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glTexEnvx(GLenum, GLenum, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glTexEnvxv(GLenum, GLenum, const GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glTexParameterx(GLenum, GLenum, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glTranslatex(GLfixed, GLfixed, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glClipPlanex(GLenum, const GLfixed*)
{
    NotImplemented(__LINE__);
}

// CurrentColour() keeps its earlier value after this call, so byte colours have to go through
// glColor4f.
void OpenGLES20Context::glColor4ub(GLubyte, GLubyte, GLubyte, GLubyte)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glGetClipPlanex(GLenum, GLfixed*)
{
    NotImplemented(__LINE__);
}

// Here and in the other queries below, the output is not written. The caller's variable keeps its
// old content, and one that was not initialised is still indeterminate afterwards.
void OpenGLES20Context::glGetFixedv(GLenum, GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glGetLightfv(GLenum, GLenum, GLfloat*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glGetLightxv(GLenum, GLenum, GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glGetMaterialxv(GLenum, GLenum, GLfixed*)
{
    NotImplemented(__LINE__);
}

// The pointer behind params is left alone as well, so it must not be dereferenced on the strength
// of this call.
void OpenGLES20Context::glGetPointerv(GLenum, void**)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glGetTexEnvxv(GLenum, GLenum, GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glGetTexParameterxv(GLenum, GLenum, GLfixed*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glGetTexEnvfv(GLenum, GLenum, GLfloat*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glGetTexEnviv(GLenum, GLenum, GLint*)
{
    NotImplemented(__LINE__);
}

// Size limits and distance attenuation for points are dropped in all four forms.
void OpenGLES20Context::glPointParameterf(GLenum, GLfloat)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glPointParameterfv(GLenum, const GLfloat*)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glPointParameterx(GLenum, GLfixed)
{
    NotImplemented(__LINE__);
}

void OpenGLES20Context::glPointParameterxv(GLenum, const GLfixed*)
{
    NotImplemented(__LINE__);
}

} // namespace OpenGLES::OpenGLES2
