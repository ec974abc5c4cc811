/*
 * A position and a rotation are combined into one column-order transform that rotates first and
 * then translates, with the rotation part taken from Matrix33.
 */
#include "exobase/Matrix44.h"

#include "exobase/Matrix33.h"

Matrix44 Matrix44::FromPositionRotation(const Vector& position, const Quaternion& rotation)
{
    const Matrix33 turn = Matrix33::FromRotation(rotation);
    Matrix44 result;
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // The columns are four elements apart here and three in the source, so index 5 lands
            // at 6. Elements 3, 7 and 11 keep the zeros they were initialised with.
            result.m[4 * column + row] = turn.m[3 * column + row];
        }
    }
    result.m[12] = position.x;
    result.m[13] = position.y;
    result.m[14] = position.z;
    result.m[15] = 1.0f;
    return result;
}
