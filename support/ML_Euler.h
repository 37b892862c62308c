#pragma once
// Euler angles: rotations about the X, Y and Z axes (radians), applied X first, then Y, then Z. Heading,
// pitch and bank are a designer's form of the same rotations, offset and negated.

#include "support/ML_Quaternion.h"

class mlMatrix3x3;

// Three packed floats.
class mlEulerAngles
{
public:
    float x, y, z;

    mlEulerAngles() = default;
    constexpr mlEulerAngles(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
};

static_assert(sizeof(mlEulerAngles) == 12);

inline constexpr mlEulerAngles mlEulerAnglesZero(0.0f, 0.0f, 0.0f);

// Qz (e.z) × Qy (e.y) × Qx (e.x): the rotation about X is applied first.
mlQuaternion mlQuaternionFromEulerAngles(const mlEulerAngles& e);

// Qz (pi/2 - heading) × Qy (-pitch) × Qx (bank): heading 0 faces +Y and grows clockwise seen from above;
// a positive pitch raises the nose.
mlQuaternion mlQuaternionFromHeadingPitchBank(float heading, float pitch, float bank);

// The angles of a row-vector rotation matrix; at a pitch of ±90° the X angle is 0.
mlEulerAngles mlEulerAnglesFromMatrix(const mlMatrix3x3& m);

// The angles of a rotation, through its matrix.
mlEulerAngles mlEulerAnglesFromQuaternion(const mlQuaternion& q);

// The angles that turn +X onto direction d: x 0, y from the rise of d, z from its bearing.
mlEulerAngles mlEulerAnglesFromDirection(const mlVector3D& d);
