#pragma once
// Comparisons of maths values for the maths tests.

#include "support/ML_Matrix.h"
#include "support/ML_Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

inline std::ostream& operator<<(std::ostream& out, const mlVector3D& v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}

inline std::ostream& operator<<(std::ostream& out, const mlVector4D& v)
{
    return out << "(" << v.x << ", " << v.y << ", " << v.z << ", " << v.w << ")";
}

inline std::ostream& operator<<(std::ostream& out, const mlQuaternion& q)
{
    return out << "(w " << q.w << ", " << q.x << ", " << q.y << ", " << q.z << ")";
}

// Rotations built by the fast constructors are as exact as the fast sine (within 0.00042), and are
// not quite of unit length: they are compared with this tolerance.
constexpr float c_fastTolerance = 1e-3f;

inline mlVector3D Unit(float x, float y, float z)
{
    mlVector3D v(x, y, z);
    v.Normalise();
    return v;
}

// The rotation by angle about a unit axis from the library's trigonometry: a unit quaternion, where
// the fast constructors are only as exact as the fast sine (about 4e-4).
inline mlQuaternion ExactRotation(const mlVector3D& axis, double angle)
{
    const double s = std::sin(angle / 2);
    return {float(std::cos(angle / 2)), float(s * axis.x), float(s * axis.y), float(s * axis.z)};
}

inline ::testing::AssertionResult Near(const mlVector3D& a, const mlVector3D& b, float tolerance)
{
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

inline ::testing::AssertionResult Near(const mlVector4D& a, const mlVector4D& b, float tolerance)
{
    if (std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
        std::fabs(a.z - b.z) <= tolerance && std::fabs(a.w - b.w) <= tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

inline ::testing::AssertionResult Near(const mlQuaternion& a, const mlQuaternion& b, float tolerance)
{
    if (std::fabs(a.w - b.w) <= tolerance && std::fabs(a.x - b.x) <= tolerance &&
        std::fabs(a.y - b.y) <= tolerance && std::fabs(a.z - b.z) <= tolerance)
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << a << " is not within " << tolerance << " of " << b;
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(const mlQuaternion& a, const mlQuaternion& b, float tolerance)
{
    if (Near(a, b, tolerance) || Near(a, mlQuaternion(-b.w, -b.x, -b.y, -b.z), tolerance))
    {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << a << " is not the rotation " << b << " (within " << tolerance << ")";
}

template <typename Matrix>
::testing::AssertionResult RowsNear(const Matrix& a, const Matrix& b, int rows, float tolerance)
{
    for (int i = 0; i < rows; ++i)
    {
        if (!Near(a[i], b[i], tolerance))
        {
            return ::testing::AssertionFailure()
                   << "row " << i << ": " << a[i] << " is not within " << tolerance << " of " << b[i];
        }
    }
    return ::testing::AssertionSuccess();
}

inline bool AllFinite(const mlVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

inline bool AllFinite(const mlQuaternion& q)
{
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
