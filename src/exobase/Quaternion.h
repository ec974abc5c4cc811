// The rotation quaternion and the orientation helpers built on it: rotating
// vectors, Euler angles, headings and pitches, interpolation and the shortest
// turns between directions. Objects, models, cameras and the scene keep their
// orientations as these.
//
// Stored w, x, y, z (scalar first); this order is part of the file and message
// formats that carry orientations. Rotations are unit quaternions, and a
// vector v turns as q v q*.
#pragma once

#include "exobase/Vector.h"

struct Quaternion {
    float w = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    // The Hamilton product: (p * q) turns by q first, then by p.
    Quaternion operator*(const Quaternion& q) const;
    // (-w, x, y, z): the negated conjugate, which is the inverse rotation of a
    // unit quaternion.
    Quaternion Inverse() const;

    // The turn by angle radians about the axis, which is normalised first (the
    // x axis when shorter than kMinDirectionLength); an angle of exactly 0
    // gives the identity.
    static Quaternion FromAxisAngle(const Vector& axis, float radians);

    // Spherical interpolation along the shorter arc, weighted the engine's
    // way round: t = 0 gives other and t = 1 gives this. When the two are
    // (numerically) the same rotation, other, negated if that made the arc
    // shorter, comes back unchanged.
    Quaternion Slerp(const Quaternion& other, float t) const;

    // Heading and elevation of the rotated +y axis, and the remaining turn
    // about it once heading and elevation are taken out, in degrees.
    float GetYawDegrees() const;
    float GetPitchDegrees() const;
    float GetRollDegrees() const;
};

static_assert(sizeof(Quaternion) == 4 * sizeof(float), "quaternions are packed as four floats");

// The four values divided by their length; all zero gives the identity.
Quaternion NormalizeQuaternion(float w, float x, float y, float z);

// q v q*. A quaternion whose w is exactly 1 or -1 returns the vector as it is.
Vector RotateVector(const Quaternion& q, const Vector& v);

// Rotations by a degrees about z, then b about x, then c about y, multiplied
// in that order: qZ(a) qX(b) qY(c).
Quaternion QuaternionFromEulerDegrees(float a, float b, float c);

// Heading of a direction from the +y axis, positive towards -x; 0 when the
// direction has no x-y part.
float HeadingDegreesOf(const Vector& direction);
// Elevation of a direction above the x-y plane.
float PitchDegreesOf(const Vector& direction);

// The turn that carries the +z axis onto the direction.
Quaternion RotationFromZAxisTo(const Vector& direction);
// The shortest turn that carries one direction onto the other; opposite
// directions give a half turn about x.
Quaternion RotationBetweenVectors(const Vector& from, const Vector& to);
