#include "exobase/Plane.h"

float Plane::SignedDistance(const Vector& point) const
{
    return DotProduct(normal, point) + distance;
}

void TransformPlane(Plane& plane, const Vector& translation, const Quaternion& rotation)
{
    // Carry the normal and one point of the plane, then read the distance
    // back off the moved point.
    const Vector pointOnPlane = plane.normal * -plane.distance;
    const Vector movedNormal = RotateVector(rotation, plane.normal);
    const Vector movedPoint = RotateVector(rotation, pointOnPlane - translation);
    plane.normal = movedNormal;
    plane.distance = -DotProduct(movedNormal, movedPoint);
}
