/*
 * Emulates the fixed-function calls on an OpenGL ES 2.0 driver. Lights, fog, materials, client
 * arrays and similar settings go to m_state, matrix calls go to m_matrices, and what the driver
 * still understands is passed through, partly behind records that skip repeated calls. A draw
 * without a program of the caller's runs prepareDraw, which combines the matrices, hands them to
 * the state and has it select a program. m_currentProgram steers this: 0 means no program, -1 an
 * emulated one, another value the caller's own. The current context, colour and default texture
 * are shared at namespace scope.
 */
#include "render/gles1/OpenGLES20Context.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/gles1/GLEnums.h"
#include "render/gles1/OpenGLES20Implementation.h"

namespace OpenGLES::OpenGLES2 {

namespace {

constexpr int kEmulatedVersion = 2;
// The white texture bound to unit 0 when nothing is: 32 by 32 opaque texels.
constexpr GLsizei kDefaultTextureSize = 32;
constexpr std::uint8_t kWhite = 0xFF;
constexpr int kBytesPerTexel = 4;

// The context built last; it is not owned here, and its destructor clears the pointer.
OpenGLES20Context* g_currentContext = nullptr;
Vector4<float> g_currentColour{1, 1, 1, 1};
GLuint g_defaultTexture = 0;

// Capabilities OpenGL ES 2.0 switches itself; the state block keeps the
// others (or ignores them).
bool IsPassedToGL(GLenum capability)
{
    switch (capability) {
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_STENCIL_TEST:
    case GL_DITHER:
    case GL_BLEND:
    case GL_SCISSOR_TEST:
    case GL_POLYGON_OFFSET_FILL:
    case GL_SAMPLE_ALPHA_TO_COVERAGE:
    case GL_SAMPLE_COVERAGE:
        return true;
    // GL_TEXTURE_2D, GL_ALPHA_TEST and GL_FOG end up here; OpenGL ES 2.0 would answer them with
    // GL_INVALID_ENUM.
    default:
        return false;
    }
}

// The cofactor matrix of the upper-left 3x3 block of a modelview matrix:
// the inverse transpose times the determinant, which turns normals the way
// the matrix turns surfaces without a division.
Matrix3x3<float> CofactorMatrix(const Matrix4x4<float>& modelView)
{
    const auto a = [&modelView](int row, int column) { return modelView[static_cast<std::size_t>(4 * column + row)]; };
    Matrix3x3<float> cofactors{};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // For row 0, column 1 these are rows 1 and 2 and columns 2 and 0, giving a(1, 2) *
            // a(2, 0) - a(1, 0) * a(2, 2), already the negated minor.
            const int r0 = (row + 1) % 3;
            const int r1 = (row + 2) % 3;
            const int c0 = (column + 1) % 3;
            const int c1 = (column + 2) % 3;
            // The cyclic order of the remaining rows and columns carries the
            // cofactor's sign.
            cofactors[static_cast<std::size_t>(3 * column + row)] = a(r0, c0) * a(r1, c1) - a(r0, c1) * a(r1, c0);
        }
    }
    return cofactors;
}

} // namespace

OpenGLES20Context* GetCurrentContext()
{
    return g_currentContext;
}

const Vector4<float>& CurrentColour()
{
    return g_currentColour;
}

OpenGLES20Context::OpenGLES20Context()
    : OpenGLESContext(std::make_unique<OpenGLES20Implementation>(), kEmulatedVersion), m_usable(GLES2().Load()),
      m_matrices(m_state, implementation())
{
    // resetStacks reads the texture unit count, so the limits are queried first, and that needs
    // the functions loaded in the initializer list.
    mutableImplementation().queryLimits();
    m_matrices.resetStacks();
    // A texture name of an earlier GL context means nothing in this one.
    g_defaultTexture = 0;
    g_currentColour = {1, 1, 1, 1};
    // The GL context may outlive an emulation before this one: the arrays
    // it left on must be off, as this one's record of them says.
    GLint attributes = 0;
    GLES2().GetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    // Goes to the driver directly, because glDisableVertexAttribArray would skip an array its
    // record says is off. If the query leaves attributes at 0, nothing is switched.
    for (GLint index = 0; index < std::min(attributes, kAttributeArrayFlags); ++index)
        GLES2().DisableVertexAttribArray(static_cast<GLuint>(index));
    g_currentContext = this;
}

OpenGLES20Context::~OpenGLES20Context()
{
    // A newer context may have taken over; destroying the older one must not clear it.
    if (g_currentContext == this)
        g_currentContext = nullptr;
}

void OpenGLES20Context::glActiveTexture(GLenum texture)
{
    // The state counts units from 0, so GL_TEXTURE2 becomes 2. State and driver must agree, since
    // bindDefaultTexture later restores the driver's unit from the state.
    m_state.setActiveTexture(static_cast<int>(texture) - static_cast<int>(GL_TEXTURE0));
    GLES2().ActiveTexture(texture);
}

void OpenGLES20Context::glClientActiveTexture(GLenum texture)
{
    m_state.setClientActiveTexture(static_cast<int>(texture) - static_cast<int>(GL_TEXTURE0));
}

void OpenGLES20Context::glBlendFunc(GLenum sfactor, GLenum dfactor)
{
    // Repeated factors are dropped. The record holds only while blend changes come through here; a
    // direct driver call would make a needed one look redundant.
    if (static_cast<GLint>(sfactor) == m_blendSource && static_cast<GLint>(dfactor) == m_blendDestination)
        return;
    m_blendSource = static_cast<GLint>(sfactor);
    m_blendDestination = static_cast<GLint>(dfactor);
    GLES2().BlendFunc(sfactor, dfactor);
}

void OpenGLES20Context::glUseProgram(GLuint program)
{
    // After an emulated draw the record is -1, which matches no real program name, so even
    // glUseProgram(0) reaches the driver and the record returns to 0.
    if (static_cast<int>(program) == m_currentProgram)
        return;
    GLES2().UseProgram(program);
    m_currentProgram = static_cast<int>(program);
}

void OpenGLES20Context::glEnableVertexAttribArray(GLuint index)
{
    if (index >= kAttributeArrayFlags) {
        GLES2().EnableVertexAttribArray(index);
        return;
    }
    if (m_attributeArrays[index])
        return;
    m_attributeArrays[index] = 1;
    GLES2().EnableVertexAttribArray(index);
}

void OpenGLES20Context::glDisableVertexAttribArray(GLuint index)
{
    if (index >= kAttributeArrayFlags) {
        GLES2().DisableVertexAttribArray(index);
        return;
    }
    if (!m_attributeArrays[index])
        return;
    m_attributeArrays[index] = 0;
    GLES2().DisableVertexAttribArray(index);
}

void OpenGLES20Context::glVertexAttribPointer(GLuint index, GLint size, GLenum type, GLboolean normalized,
                                              GLsizei stride, const void* pointer)
{
    GLES2().VertexAttribPointer(index, size, type, normalized, stride, pointer);
    // GL now holds this pointer for the attribute; an emulated array bound
    // at the same location must send its own again.
    m_state.invalidateArrayPointer(static_cast<GLint>(index));
}

void OpenGLES20Context::glEnable(GLenum cap)
{
    if (IsPassedToGL(cap)) {
        GLES2().Enable(cap);
        return;
    }
    const int unit = m_state.activeTexture();
    // The flag follows the active unit, so glActiveTexture must come before the enable.
    // bindDefaultTexture reads the flag of unit 0.
    if (cap == GL_TEXTURE_2D && unit >= 0 && unit < kTexture2DFlagUnits)
        m_texture2D[static_cast<std::size_t>(unit)] = 1;
    m_state.setCapability(cap, true);
}

void OpenGLES20Context::glDisable(GLenum cap)
{
    if (IsPassedToGL(cap)) {
        GLES2().Disable(cap);
        return;
    }
    const int unit = m_state.activeTexture();
    if (cap == GL_TEXTURE_2D && unit >= 0 && unit < kTexture2DFlagUnits)
        m_texture2D[static_cast<std::size_t>(unit)] = 0;
    m_state.setCapability(cap, false);
}

void OpenGLES20Context::glHint(GLenum target, GLenum mode)
{
    if (!m_state.hint(target, mode))
        GLES2().Hint(target, mode);
}

void OpenGLES20Context::glEnableClientState(GLenum array)
{
    m_state.setClientState(array, true);
}

void OpenGLES20Context::glDisableClientState(GLenum array)
{
    m_state.setClientState(array, false);
}

void OpenGLES20Context::glVertexPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    m_state.setVertexPointer(size, type, stride, pointer);
}

void OpenGLES20Context::glNormalPointer(GLenum type, GLsizei stride, const void* pointer)
{
    m_state.setNormalPointer(type, stride, pointer);
}

void OpenGLES20Context::glColorPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    m_state.setColorPointer(size, type, stride, pointer);
}

void OpenGLES20Context::glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const void* pointer)
{
    m_state.setTexCoordPointer(size, type, stride, pointer);
}

void OpenGLES20Context::glAlphaFunc(GLenum func, GLfloat ref)
{
    m_state.alphaFunc(func, ref);
}

void OpenGLES20Context::glFogf(GLenum pname, GLfloat param)
{
    m_state.fogf(pname, param);
}

void OpenGLES20Context::glFogfv(GLenum pname, const GLfloat* param)
{
    m_state.fogfv(pname, param);
}

void OpenGLES20Context::glLightModelf(GLenum pname, GLfloat param)
{
    m_state.lightModelf(pname, param);
}

void OpenGLES20Context::glLightModelfv(GLenum pname, const GLfloat* param)
{
    m_state.lightModelfv(pname, param);
}

void OpenGLES20Context::glLightf(GLenum light, GLenum pname, GLfloat param)
{
    m_state.lightf(light, pname, param);
}

void OpenGLES20Context::glLightfv(GLenum light, GLenum pname, const GLfloat* params)
{
    // Fixed-function rules place a light by the modelview matrix in force at this call, so it is
    // handed over now; a later matrix change must not move the light.
    m_state.lightfv(light, pname, params, m_matrices.modelViewMatrix());
}

void OpenGLES20Context::glMaterialf(GLenum, GLenum pname, GLfloat param)
{
    // The face is not passed on, so front and back share one material.
    m_state.materialf(pname, param);
}

void OpenGLES20Context::glMaterialfv(GLenum, GLenum pname, const GLfloat* params)
{
    m_state.materialfv(pname, params);
}

void OpenGLES20Context::glGetMaterialfv(GLenum, GLenum pname, GLfloat* params)
{
    m_state.getMaterialfv(pname, params);
}

void OpenGLES20Context::glTexEnvf(GLenum, GLenum pname, GLfloat param)
{
    m_state.texEnvf(pname, param);
}

void OpenGLES20Context::glTexEnvfv(GLenum, GLenum pname, const GLfloat* params)
{
    m_state.texEnvfv(pname, params);
}

void OpenGLES20Context::glTexEnvi(GLenum, GLenum pname, GLint param)
{
    m_state.texEnvi(pname, param);
}

void OpenGLES20Context::glTexEnviv(GLenum, GLenum pname, const GLint* params)
{
    m_state.texEnviv(pname, params);
}

void OpenGLES20Context::glClipPlanef(GLenum p, const GLfloat* eqn)
{
    // As with light positions, the plane belongs to the modelview matrix of this call, not to that
    // of the draw.
    m_state.clipPlanef(p, eqn, m_matrices.modelViewMatrix());
}

void OpenGLES20Context::glGetClipPlanef(GLenum plane, GLfloat* equation)
{
    m_state.getClipPlanef(plane, equation);
}

void OpenGLES20Context::glMatrixMode(GLenum mode)
{
    m_matrices.setMatrixMode(mode);
}

void OpenGLES20Context::glLoadIdentity()
{
    m_matrices.loadIdentity();
}

void OpenGLES20Context::glLoadMatrixf(const GLfloat* m)
{
    m_matrices.loadMatrix(m);
}

void OpenGLES20Context::glMultMatrixf(const GLfloat* m)
{
    m_matrices.multiplyMatrix(m);
}

void OpenGLES20Context::glPushMatrix()
{
    m_matrices.pushMatrix();
}

void OpenGLES20Context::glPopMatrix()
{
    m_matrices.popMatrix();
}

void OpenGLES20Context::glTranslatef(GLfloat x, GLfloat y, GLfloat z)
{
    m_matrices.translate(x, y, z);
}

void OpenGLES20Context::glRotatef(GLfloat angle, GLfloat x, GLfloat y, GLfloat z)
{
    m_matrices.rotate(angle, x, y, z);
}

void OpenGLES20Context::glScalef(GLfloat x, GLfloat y, GLfloat z)
{
    m_matrices.scale(x, y, z);
}

void OpenGLES20Context::glFrustumf(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f)
{
    m_matrices.frustum(l, r, b, t, n, f);
}

void OpenGLES20Context::glOrthof(GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f)
{
    m_matrices.ortho(l, r, b, t, n, f);
}

void OpenGLES20Context::glGetFloatv(GLenum pname, GLfloat* data)
{
    // OpenGL ES 2.0 keeps neither value, so both are answered here. The caller's array needs 16
    // floats for the matrix and 4 for the colour.
    if (pname == GL_MODELVIEW_MATRIX) {
        const Matrix4x4<float>& matrix = m_matrices.modelViewMatrix();
        std::copy(matrix.begin(), matrix.end(), data);
    } else if (pname == GL_CURRENT_COLOR) {
        std::copy(g_currentColour.begin(), g_currentColour.end(), data);
    } else {
        GLES2().GetFloatv(pname, data);
    }
}

GLboolean OpenGLES20Context::glIsEnabled(GLenum cap)
{
    if (cap == GL_ALPHA_TEST)
        return m_state.alphaTestEnabled() ? GL_TRUE : GL_FALSE;
    if (cap == GL_FOG)
        return m_state.fogEnabled() ? GL_TRUE : GL_FALSE;
    return GLES2().IsEnabled(cap);
}

void OpenGLES20Context::glColor4f(GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha)
{
    g_currentColour = {red, green, blue, alpha};
}

void OpenGLES20Context::glDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    // Both values mean the emulation draws. prepareDraw is told which: 0 when no emulated draw has
    // followed glUseProgram(0) yet, -1 when one has. Setting -1 afterwards records that the
    // emulation has taken over the program binding.
    if (m_currentProgram == 0 || m_currentProgram == -1) {
        prepareDraw(m_currentProgram);
        m_currentProgram = -1;
    }
    GLES2().DrawArrays(mode, first, count);
}

void OpenGLES20Context::glDrawElements(GLenum mode, GLsizei count, GLenum type, const void* indices)
{
    if (m_currentProgram == 0 || m_currentProgram == -1) {
        prepareDraw(m_currentProgram);
        m_currentProgram = -1;
    } else {
        // The caller's program takes no matrices or state from here, but unit 0 still gets the
        // white texture while its 2D flag is off.
        bindDefaultTexture();
    }
    GLES2().DrawElements(mode, count, type, indices);
}

void OpenGLES20Context::prepareDraw(int programValue)
{
    bindDefaultTexture();
    const Matrix4x4<float>& modelView = m_matrices.modelViewMatrix();
    m_state.setModelViewMatrix(modelView);
    Matrix4x4<float> modelViewProjection;
    // In this order the product is projection times modelview, so a vertex meets the modelview
    // matrix first.
    MultiplyMatrix4(modelViewProjection.data(), modelView.data(), m_matrices.projectionMatrix().data());
    m_state.setModelViewProjectionMatrix(modelViewProjection);

    if (m_state.normalEnabled()) {
        const Matrix3x3<float> normalMatrix = CofactorMatrix(modelView);
        m_state.setNormalMatrix(normalMatrix);
        if (m_state.rescaleNormalEnabled()) {
            // The first row of the normal matrix.
            const float n00 = normalMatrix[0];
            // The matrix is column-major with three rows, so stepping by 3 walks along a row.
            const float n01 = normalMatrix[3];
            const float n02 = normalMatrix[6];
            // Uniform scaling by 2 makes the cofactors 4 on the diagonal, a row length of 4 and a
            // factor of 1/4, which brings unit normals back to length 1. One row stands for all
            // three, which holds for uniform scaling.
            m_state.setRescaleNormalFactor(1.0f / std::sqrt(n00 * n00 + n01 * n01 + n02 * n02));
        }
    }
    for (int unit = 0; unit < implementation().textureUnitCount(); ++unit) {
        if (m_state.texCoordEnabled(unit))
            m_state.setTextureMatrix(unit, m_matrices.textureMatrix(unit));
    }
    // Comes last, so that the choice sees the matrices and normal settings of this draw.
    m_state.selectProgram(programValue);
}

void OpenGLES20Context::bindDefaultTexture()
{
    if (m_texture2D[0])
        return;
    const GLES2Functions& gl = GLES2();
    // Made on unit 0, so that no other unit loses the texture bound to it.
    gl.ActiveTexture(GL_TEXTURE0);
    if (g_defaultTexture == 0) {
        gl.GenTextures(1, &g_defaultTexture);
        gl.BindTexture(GL_TEXTURE_2D, g_defaultTexture);
        // Only level 0 is uploaded. GL's default minifying filter expects mipmaps, and the texture
        // would then be incomplete and sample as black.
        gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        gl.TexParameterf(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        const std::vector<std::uint8_t> white(
            static_cast<std::size_t>(kDefaultTextureSize * kDefaultTextureSize * kBytesPerTexel), kWhite);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kDefaultTextureSize, kDefaultTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      white.data());
    }
    // Bound again on every call with the flag off, as the caller may have bound another texture to
    // unit 0 since.
    gl.BindTexture(GL_TEXTURE_2D, g_defaultTexture);
    gl.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(m_state.activeTexture()));
}

} // namespace OpenGLES::OpenGLES2
