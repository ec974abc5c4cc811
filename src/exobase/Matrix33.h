// The 3 x 3 float matrix of the math kit, in column order (columns of three).
// It holds the rotation matrix of a quaternion, which RotateVector applies and
// Matrix44 places in its upper corner.
#pragma once

#include <array>

#include "exobase/Vector.h"

struct Quaternion;

struct Matrix33 {
    std::array<float, 9> m{};

    // The rotation matrix of q, written out from its components, so that it
    // turns vectors as q v q* does for a unit quaternion.
    static Matrix33 FromRotation(const Quaternion& q);

    Matrix33 Transposed() const;
    Vector operator*(const Vector& v) const;
};
