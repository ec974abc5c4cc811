/*
 * Rotation matrices are built from quaternions, transposed and applied to vectors here. All three
 * functions rely on the same column order, with element (row, column) at index 3 * column + row,
 * so a change of layout has to be made in each.
 */
#include "exobase/Matrix33.h"

#include "exobase/Quaternion.h"

Matrix33 Matrix33::FromRotation(const Quaternion& q)
{
    const float w = q.w;
    const float x = q.x;
    const float y = q.y;
    const float z = q.z;
    // Listed row by row; element (row, column) lives at 3 column + row.
    Matrix33 result;
    result.m[0] = 1.0f - 2.0f * (y * y + z * z);
    result.m[3] = 2.0f * (x * y - z * w);
    result.m[6] = 2.0f * (x * z + y * w);

    result.m[1] = 2.0f * (x * y + z * w);
    result.m[4] = 1.0f - 2.0f * (x * x + z * z);
    result.m[7] = 2.0f * (y * z - x * w);

    result.m[2] = 2.0f * (x * z - y * w);
    result.m[5] = 2.0f * (y * z + x * w);
    result.m[8] = 1.0f - 2.0f * (x * x + y * y);
    return result;
}

// For a rotation matrix the transpose is also the inverse. The element at index 3 (row 0, column
// 1) moves to index 1 (row 1, column 0).
Matrix33 Matrix33::Transposed() const
{
    Matrix33 result;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            result.m[3 * row + column] = m[3 * column + row];
        }
    }
    return result;
}

Vector Matrix33::operator*(const Vector& v) const
{
    return {
        m[0] * v.x + m[3] * v.y + m[6] * v.z,
        m[1] * v.x + m[4] * v.y + m[7] * v.z,
        m[2] * v.x + m[5] * v.y + m[8] * v.z,
    };
}
