/*
 * Converts between Euler angles, quaternions, matrices and directions; a quaternion is turned into
 * angles by way of its matrix.
 */
#include "support/ML_Euler.h"

#include "support/ML_Matrix.h"

mlQuaternion mlQuaternionFromEulerAngles(const mlEulerAngles& e)
{
    return mlQuaternion(mlAxis_Z, e.z) * mlQuaternion(mlAxis_Y, e.y) * mlQuaternion(mlAxis_X, e.x);
}

mlQuaternion mlQuaternionFromHeadingPitchBank(float heading, float pitch, float bank)
{
    // Heading 0 becomes a quarter turn about Z, taking +X onto +Y; heading pi/2 leaves no turn
    // about Z.
    return mlQuaternion(mlAxis_Z, mlInternal::Saturate(c_mlHalfPi - heading)) *
           mlQuaternion(mlAxis_Y, -pitch) * mlQuaternion(mlAxis_X, bank);
}

mlEulerAngles mlEulerAnglesFromMatrix(const mlMatrix3x3& m)
{
    mlEulerAngles e;
    e.y = -mlArcSinFast(m[0].z);
    // A cosine this small means within about 0.03° of vertical, where both atan2 arguments of the
    // other branch approach 0.
    if (std::fabs(mlCosFast(mlAngleNormalise(e.y))) <= 0.0005f)
    {
        // Pitched straight up or down: X and Z turn about the same axis, so Z takes it all.
        e.x = 0.0f;
        e.z = std::atan2(-m[1].x, m[1].y);
    }
    else
    {
        e.x = std::atan2(m[1].z, m[2].z);
        e.z = std::atan2(m[0].y, m[0].x);
    }
    return e;
}

mlEulerAngles mlEulerAnglesFromQuaternion(const mlQuaternion& q)
{
    mlMatrix3x3 m;
    m.SetRotation(q);
    return mlEulerAnglesFromMatrix(m);
}

mlEulerAngles mlEulerAnglesFromDirection(const mlVector3D& d)
{
    return {0.0f, -mlArcSinFast(d.z), std::atan2(d.y, d.x)};
}
