#pragma once
// Unit quaternions for orientations, stored scalar first (w, x, y, z) in one 16-byte quadword. The
// rotation by angle a about unit axis n is (cos(a/2), sin(a/2) n); rotations are active and right-handed,
// and the product p × q rotates by q first, then by p.

#include "support/ML_Vector.h"

class mlQuaternion;

namespace mlInternal
{

mlQuaternion ProductExact(const mlQuaternion& p, const mlQuaternion& q);
void NormaliseExact(mlQuaternion& q);
mlVector3D RotateExact(const mlQuaternion& q, const mlVector3D& v);

} // namespace mlInternal

class alignas(16) mlQuaternion
{
public:
    float w, x, y, z;

    mlQuaternion() = default;
    constexpr mlQuaternion(float aw, float ax, float ay, float az) : w(aw), x(ax), y(ay), z(az) {}
    // The rotation by the angle about the X, Y or Z axis; another axis value gives the identity.
    mlQuaternion(mlAxis axis, float angle);
    // The rotation by the angle about a unit axis; an angle of exactly 0 gives the identity.
    mlQuaternion(const mlVector3D& axis, float angle) { SetRotationAxisAndAngle(axis, angle); }

    // As the constructor from an axis vector and an angle.
    void SetRotationAxisAndAngle(const mlVector3D& axis, float angle);

    void SetIdentity()
    {
        w = 1.0f;
        x = y = z = 0.0f;
    }

    // w² + x² + y² + z².
    float MagnitudeSquared() const;

    // Scales to unit length; a zero quaternion stays zero.
    void Normalise()
    {
        const float squared = w * w + x * x + y * y + z * z;
        if (!mlInternal::IsNormalLength(squared)) [[unlikely]]
        {
            mlInternal::NormaliseExact(*this);
            return;
        }
        const float r = 1.0f / std::sqrt(squared);
        w *= r;
        x *= r;
        y *= r;
        z *= r;
    }

    // q v q* (for a unit q, q v q⁻¹): v turned by the rotation; the fourth float of v is kept.
    mlVector3D TransformVector(const mlVector3D& v) const
    {
        // q v q* = (w² - u·u) v + 2 (u·v) u + 2w (u × v) for q = (w, u), unit or not.
        const float s = w * w - (x * x + y * y + z * z);
        const float d = 2.0f * (x * v.x + y * v.y + z * v.z);
        const float w2 = 2.0f * w;
        const float cx = y * v.z - z * v.y, cy = z * v.x - x * v.z, cz = x * v.y - y * v.x;
        mlVector3D r(s * v.x + d * x + w2 * cx, s * v.y + d * y + w2 * cy, s * v.z + d * z + w2 * cz);
        if (!mlInternal::SumIsFinite(r.x, r.y, r.z)) [[unlikely]]
        {
            r = mlInternal::RotateExact(*this, v);
        }
        r.w = v.w;
        return r;
    }
};

static_assert(sizeof(mlQuaternion) == 16 && alignof(mlQuaternion) == 16);

// The Hamilton product: as a rotation, q first, then p.
inline mlQuaternion operator*(const mlQuaternion& p, const mlQuaternion& q)
{
    const mlQuaternion r(
        p.w * q.w - p.x * q.x - p.y * q.y - p.z * q.z, p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
        p.w * q.y + p.y * q.w + p.z * q.x - p.x * q.z, p.w * q.z + p.z * q.w + p.x * q.y - p.y * q.x);
    if (mlInternal::SumIsFinite(r.w, r.x, r.y, r.z)) [[likely]]
    {
        return r;
    }
    return mlInternal::ProductExact(p, q);
}

inline constexpr mlQuaternion mlQuaternionIdentity(1.0f, 0.0f, 0.0f, 0.0f);

class mlMatrix3x3;
class mlMatrix3x4;

// The rotation of a row-vector rotation matrix (the 3×3 part of a 3×4).
mlQuaternion mlQuaternionFromRotationMatrix(const mlMatrix3x3& m);
mlQuaternion mlQuaternionFromRotationMatrix(const mlMatrix3x4& m);

// The shortest rotation turning unit vector from into unit vector to. Parallel and opposite
// vectors (no axis) give the identity.
mlQuaternion mlQuaternionFromVectorRotation(const mlVector3D& from, const mlVector3D& to);

// Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc, with spinCount extra half
// turns; nearly equal rotations are interpolated linearly. The result is normalised.
mlQuaternion mlQuaternionInterpolate(float t, const mlQuaternion& a, const mlQuaternion& b, int spinCount);

// mlQuaternionInterpolate from the identity to q without spin.
mlQuaternion mlQuaternionInterpolateFromIdentity(float t, const mlQuaternion& q);
