// The three matrix stacks of the fixed-function pipeline (modelview,
// projection and one texture stack per unit), which OpenGL ES 2.0 does not
// keep. The context's matrix operations act on the current stack; each draw
// reads the tops to fill the program's matrices, and the state front-end
// reads the modelview and projection tops for its own programs.
#pragma once

#include <array>

#include "render/gles1/GLES2Functions.h"
#include "render/gles1/OpenGLESMath.h"

namespace OpenGLES {

class OpenGLESImplementation;

namespace OpenGLES2 {

class FixedFunctionState;

constexpr int kModelViewStackDepth = 64;
constexpr int kProjectionStackDepth = 64;
constexpr int kTextureStackDepth = 16;
constexpr int kTextureStackUnits = 16;

class MatrixStack {
public:
    MatrixStack(FixedFunctionState& state, const OpenGLESImplementation& implementation);
    MatrixStack(const MatrixStack&) = delete;
    MatrixStack& operator=(const MatrixStack&) = delete;

    // One identity matrix on the modelview and projection stacks and on the
    // texture stack of every unit the implementation has; the modelview
    // stack becomes current.
    void resetStacks();

    void setMatrixMode(GLenum mode);
    GLenum matrixMode() const { return m_mode; }
    void loadIdentity();
    void loadMatrix(const float* matrix);
    void multiplyMatrix(const float* matrix);
    void translate(float x, float y, float z);
    void scale(float x, float y, float z);
    void rotate(float angle, float x, float y, float z);
    void frustum(float left, float right, float bottom, float top, float zNear, float zFar);
    void ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // A push on a full stack and a pop of the last matrix are ignored.
    void pushMatrix();
    void popMatrix();

    const Matrix4x4<float>& modelViewMatrix() const;
    const Matrix4x4<float>& projectionMatrix() const;
    // The top of the unit's texture stack; the identity for a unit outside
    // the stacks.
    const Matrix4x4<float>& textureMatrix(int unit) const;

private:
    struct Stack {
        Matrix4x4<float>* matrices;
        int depth;
        int top = 0;
    };

    Matrix4x4<float>& top() { return m_current->matrices[m_current->top]; }

    FixedFunctionState& m_state;
    const OpenGLESImplementation& m_implementation;
    GLenum m_mode = 0;
    std::array<Matrix4x4<float>, kModelViewStackDepth> m_modelViewMatrices{};
    std::array<Matrix4x4<float>, kProjectionStackDepth> m_projectionMatrices{};
    std::array<std::array<Matrix4x4<float>, kTextureStackDepth>, kTextureStackUnits> m_textureMatrices{};
    Stack m_modelView;
    Stack m_projection;
    std::array<Stack, kTextureStackUnits> m_texture;
    Stack* m_current;
};

} // namespace OpenGLES2

} // namespace OpenGLES
