/*
 * Builds, multiplies and inverts 4x4 float matrices held as 16 floats. Multiplication and
 * inversion both work in local storage and write out at the end, so the result may overwrite an
 * input. Inversion keeps two line arrays side by side: each exchange, division and subtraction
 * made on the copy of m is repeated on a copy of the identity, which thereby turns into the
 * inverse.
 */
#include "render/gles1/OpenGLESMath.h"

#include <cmath>
#include <utility>

#include "render/gles1/OpenGLESDiagnostics.h"

namespace OpenGLES {

namespace {

constexpr int kSize = 4;

using Lines = float[kSize][kSize];

void SwapLines(Lines& lines, int first, int second)
{
    for (int column = 0; column < kSize; ++column)
        std::swap(lines[first][column], lines[second][column]);
}

// The last line below k whose element k is larger in magnitude than the
// pivot, or k itself.
int FindExchangeLine(const Lines& lines, int k)
{
    int exchange = k;
    for (int line = k + 1; line < kSize; ++line) {
        if (std::fabs(lines[line][k]) > std::fabs(lines[k][k]))
            exchange = line;
    }
    return exchange;
}

} // namespace

Matrix4x4<float> IdentityMatrix4()
{
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

void MultiplyMatrix4(float* out, const float* a, const float* b)
{
    // Writing straight to out would spoil elements of a or b that later sums still read.
    float result[kMatrixElementCount];
    for (int column = 0; column < kSize; ++column) {
        for (int row = 0; row < kSize; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < kSize; ++k)
                sum += b[kSize * k + row] * a[kSize * column + k];
            result[kSize * column + row] = sum;
        }
    }
    for (int i = 0; i < kMatrixElementCount; ++i)
        out[i] = result[i];
}

// The lines here are the columns of a GL matrix. Since the inverse of a transpose is the transpose
// of the inverse, the result lands in the same column order as m.
bool InvertMatrix(float* out, const float* m)
{
    Lines work;
    Lines inverse;
    for (int line = 0; line < kSize; ++line) {
        for (int column = 0; column < kSize; ++column) {
            work[line][column] = m[kSize * line + column];
            inverse[line][column] = line == column ? 1.0f : 0.0f;
        }
    }

    bool singular = false;
    for (int k = 0; k < kSize && !singular; ++k) {
        const int exchange = FindExchangeLine(work, k);
        SwapLines(work, k, exchange);
        SwapLines(inverse, k, exchange);

        // The pivot is kept in a local because the loop below turns work[k][k] into 1 before the
        // later columns are divided.
        const float pivot = work[k][k];
        if (pivot == 0.0f) {
            singular = true;
            break;
        }
        for (int column = 0; column < kSize; ++column) {
            work[k][column] /= pivot;
            inverse[k][column] /= pivot;
        }
        for (int line = 0; line < kSize; ++line) {
            if (line == k)
                continue;
            // Read before the subtraction, which brings work[line][k] to 0: with a factor of 3 and
            // a pivot line scaled to 1, it becomes 3 - 3 * 1.
            const float factor = work[line][k];
            for (int column = 0; column < kSize; ++column) {
                work[line][column] -= factor * work[k][column];
                inverse[line][column] -= factor * inverse[k][column];
            }
        }
    }

    for (int line = 0; line < kSize; ++line) {
        for (int column = 0; column < kSize; ++column)
            out[kSize * line + column] = inverse[line][column];
    }
    if (singular && LogErrors())
        LogMessage(__FILE__, __LINE__, "ERROR: Matrix is singular, cannot invert.");
    return !singular;
}

} // namespace OpenGLES
