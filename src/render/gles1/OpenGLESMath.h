// The small value types and matrix helpers of the fixed-function emulation.
// Matrices are 16 floats in column order (row r, column c at 4c + r), as GL
// takes them. The matrix stacks, the draw preparation, the clip planes and
// the state front-end share these.
#pragma once

#include <array>

namespace OpenGLES {

template <typename T>
using Vector3 = std::array<T, 3>;
template <typename T>
using Vector4 = std::array<T, 4>;
template <typename T>
using Matrix3x3 = std::array<T, 9>;
template <typename T>
using Matrix4x4 = std::array<T, 16>;

constexpr int kMatrixElementCount = 16;

Matrix4x4<float> IdentityMatrix4();

// out = b × a: column j of out is b applied to column j of a. out may be a
// or b.
void MultiplyMatrix4(float* out, const float* a, const float* b);

// out = m⁻¹ by Gauss-Jordan elimination over the four stored lines with
// partial pivoting. False, with out left as far as it got, when m is
// singular.
bool InvertMatrix(float* out, const float* m);

} // namespace OpenGLES
