// A plane as the engine stores it: a normal and a distance, four floats, so
// that a point p lies on the plane when normal . p + distance = 0. The
// signed distance is positive on the side the normal points to. Clip planes,
// collision faces and the scene's spatial tree all use this form.
#pragma once

#include "exobase/Quaternion.h"
#include "exobase/Vector.h"

struct Plane {
    Vector normal;
    float distance = 0.0f;

    float SignedDistance(const Vector& point) const;
};

static_assert(sizeof(Plane) == 4 * sizeof(float), "planes are packed as four floats");

// Moves the plane, in place, by the map p -> R(rotation) (p - translation);
// with an object's position and inverse orientation this carries a clip plane
// into the object's space. The normal must be of unit length, since the plane
// is carried through its point -distance * normal.
void TransformPlane(Plane& plane, const Vector& translation, const Quaternion& rotation);
