// The 4 x 4 float transform in column order, as glMultMatrixf and glLoadMatrixf
// take it. The renderer builds one from an object's position and orientation.
//
// Elements 0-2, 4-6 and 8-10 are the three columns of the rotation, 12-14 the
// translation; 3, 7 and 11 are 0 and 15 is 1 for a rigid placement.
#pragma once

#include <array>

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

struct Matrix44 {
    std::array<float, 16> m{};

    static Matrix44 FromPositionRotation(const Vector& position, const Quaternion& rotation);
};
