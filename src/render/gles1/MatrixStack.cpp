/*
 * Keeps the modelview, projection and texture matrices as arrays with a top index and applies the
 * fixed-function matrix operations to the stack that setMatrixMode selected last. rotate, frustum
 * and ortho build a matrix and hand it to multiplyMatrix, while translate and scale work the
 * product out directly on the affected columns. New transforms multiply from the right, so the one
 * issued last reaches a vertex first. The matrices start as zeros, so resetStacks must run before
 * products are taken.
 */
#include "render/gles1/MatrixStack.h"

#include <cmath>

#include "render/gles1/FixedFunctionState.h"
#include "render/gles1/GLEnums.h"
#include "render/gles1/OpenGLESDiagnostics.h"
#include "render/gles1/OpenGLESImplementation.h"

namespace OpenGLES::OpenGLES2 {

namespace {

// π as the float the rotation is specified with.
constexpr float kPi = 3.1415927f;

// Element (row, column) of a column-major matrix.
float& At(Matrix4x4<float>& matrix, int row, int column)
{
    return matrix[static_cast<std::size_t>(4 * column + row)];
}

} // namespace

// The stacks and m_current point into this object's own arrays, which is why it cannot be copied.
// The state and the implementation are held by reference and must outlive it.
MatrixStack::MatrixStack(FixedFunctionState& state, const OpenGLESImplementation& implementation)
    : m_state(state), m_implementation(implementation), m_modelView{m_modelViewMatrices.data(), kModelViewStackDepth},
      m_projection{m_projectionMatrices.data(), kProjectionStackDepth}, m_current(&m_modelView)
{
    for (int unit = 0; unit < kTextureStackUnits; ++unit)
        m_texture[static_cast<std::size_t>(unit)] = {m_textureMatrices[static_cast<std::size_t>(unit)].data(),
                                                     kTextureStackDepth};
}

void MatrixStack::resetStacks()
{
    m_modelView.top = 0;
    m_modelViewMatrices[0] = IdentityMatrix4();
    m_projection.top = 0;
    m_projectionMatrices[0] = IdentityMatrix4();
    // The unit count comes from the implementation, so its limits must be known before this call;
    // a count above 16 is cut to the stacks there are.
    for (int unit = 0; unit < m_implementation.textureUnitCount() && unit < kTextureStackUnits; ++unit) {
        Stack& stack = m_texture[static_cast<std::size_t>(unit)];
        stack.top = 0;
        stack.matrices[0] = IdentityMatrix4();
    }
    m_current = &m_modelView;
}

void MatrixStack::setMatrixMode(GLenum mode)
{
    m_mode = mode;
    switch (mode) {
    case GL_MODELVIEW:
        m_current = &m_modelView;
        return;
    case GL_PROJECTION:
        m_current = &m_projection;
        return;
    case GL_TEXTURE: {
        // The active unit is read at this moment, so after a change of unit the mode has to be set
        // again to reach the other unit's stack.
        const int unit = m_state.activeTexture();
        if (unit >= 0 && unit < kTextureStackUnits) {
            m_current = &m_texture[static_cast<std::size_t>(unit)];
            m_state.markTextureMatrixEnabled(unit);
            return;
        }
        break;
    }
    default:
        break;
    }
    if (LogErrors())
        LogMessage(__FILE__, __LINE__, "ERROR: Unknown matrix mode.");
}

void MatrixStack::loadIdentity()
{
    top() = IdentityMatrix4();
}

void MatrixStack::loadMatrix(const float* matrix)
{
    for (int i = 0; i < kMatrixElementCount; ++i)
        top()[static_cast<std::size_t>(i)] = matrix[i];
}

void MatrixStack::multiplyMatrix(const float* matrix)
{
    // The top is both operand and destination. In this argument order the stored result is top
    // times matrix.
    MultiplyMatrix4(top().data(), matrix, top().data());
}

void MatrixStack::translate(float x, float y, float z)
{
    Matrix4x4<float>& t = top();
    // Multiplying in a translation changes just the last column. After scale(2, 2, 2) on the
    // identity, translate(5, 0, 0) puts 2 * 5 = 10 there, so the move is itself scaled.
    for (int row = 0; row < 4; ++row)
        At(t, row, 3) += x * At(t, row, 0) + y * At(t, row, 1) + z * At(t, row, 2);
}

void MatrixStack::scale(float x, float y, float z)
{
    Matrix4x4<float>& t = top();
    for (int row = 0; row < 4; ++row) {
        At(t, row, 0) *= x;
        At(t, row, 1) *= y;
        At(t, row, 2) *= z;
    }
}

void MatrixStack::rotate(float angle, float x, float y, float z)
{
    const float theta = angle * kPi / 180.0f;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    const float length = std::sqrt(x * x + y * y + z * z);
    if (length != 0.0f && length != 1.0f) {
        x /= length;
        y /= length;
        z /= length;
    }
    const float k = 1.0f - c;
    Matrix4x4<float> r = IdentityMatrix4();
    At(r, 0, 0) = c + k * x * x;
    At(r, 0, 1) = k * x * y - s * z;
    At(r, 0, 2) = k * x * z + s * y;
    At(r, 1, 0) = k * x * y + s * z;
    At(r, 1, 1) = c + k * y * y;
    At(r, 1, 2) = k * y * z - s * x;
    At(r, 2, 0) = k * x * z - s * y;
    At(r, 2, 1) = k * y * z + s * x;
    At(r, 2, 2) = c + k * z * z;
    multiplyMatrix(r.data());
}

void MatrixStack::frustum(float left, float right, float bottom, float top, float zNear, float zFar)
{
    if (right - left <= 0 || top - bottom <= 0 || zFar - zNear <= 0 || zNear <= 0 || zFar <= 0)
        return;
    Matrix4x4<float> f{};
    At(f, 0, 0) = 2 * zNear / (right - left);
    At(f, 1, 1) = 2 * zNear / (top - bottom);
    At(f, 0, 2) = (right + left) / (right - left);
    At(f, 1, 2) = (top + bottom) / (top - bottom);
    At(f, 2, 2) = -(zFar + zNear) / (zFar - zNear);
    // Puts -z into w, so the later divide shrinks distant points. With zNear 1 and zFar 3, row 2
    // holds -2 and -3: z = -1 gives 2 - 3 = -1 over w = 1, and z = -3 gives 6 - 3 = 3 over w = 3,
    // the depths -1 and 1.
    At(f, 3, 2) = -1;
    At(f, 2, 3) = -2 * zFar * zNear / (zFar - zNear);
    multiplyMatrix(f.data());
}

void MatrixStack::ortho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    // Equal bounds would divide by zero. Reversed bounds are accepted: bottom 480 and top 0 send y
    // = 0 to 1 and y = 480 to -1, a y axis that points down.
    if (right - left == 0 || top - bottom == 0 || zFar - zNear == 0) {
        if (LogErrors())
            LogText("Invalid ortho");
        return;
    }
    Matrix4x4<float> o{};
    At(o, 0, 0) = 2 / (right - left);
    At(o, 1, 1) = 2 / (top - bottom);
    At(o, 2, 2) = -2 / (zFar - zNear);
    At(o, 0, 3) = -(right + left) / (right - left);
    At(o, 1, 3) = -(top + bottom) / (top - bottom);
    At(o, 2, 3) = -(zFar + zNear) / (zFar - zNear);
    At(o, 3, 3) = 1;
    multiplyMatrix(o.data());
}

void MatrixStack::pushMatrix()
{
    if (m_current->top + 1 >= m_current->depth)
        return;
    m_current->matrices[m_current->top + 1] = m_current->matrices[m_current->top];
    ++m_current->top;
}

void MatrixStack::popMatrix()
{
    if (m_current->top > 0)
        --m_current->top;
}

const Matrix4x4<float>& MatrixStack::modelViewMatrix() const
{
    return m_modelView.matrices[m_modelView.top];
}

const Matrix4x4<float>& MatrixStack::projectionMatrix() const
{
    return m_projection.matrices[m_projection.top];
}

const Matrix4x4<float>& MatrixStack::textureMatrix(int unit) const
{
    // Static because the function returns a reference, which must stay valid after the call.
    static const Matrix4x4<float> identity = IdentityMatrix4();
    if (unit < 0 || unit >= kTextureStackUnits)
        return identity;
    const Stack& stack = m_texture[static_cast<std::size_t>(unit)];
    return stack.matrices[stack.top];
}

} // namespace OpenGLES::OpenGLES2
