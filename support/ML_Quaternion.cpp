/*
 * Builds quaternions from an axis and angle, a rotation matrix or a pair of unit vectors, and
 * interpolates between two of them. The inline product, Normalise and TransformVector of the
 * header come here for their double versions when their float check fails. Both matrix overloads
 * share FromRows, and FromVectorRotation goes through the axis and angle constructor. The builders
 * rely on unit axes and orthonormal rows and do not normalise; only interpolation ends with
 * Normalise.
 */
#include "support/ML_Quaternion.h"

#include "support/ML_Matrix.h"

// As for vectors, sums of products run in float and are redone in double, then saturated, only when a
// float result overflowed. The matrix conversion, which takes roots and quotients, runs in double.

using mlInternal::IsFinite;
using mlInternal::Saturate;

namespace
{

bool IsFinite4(const mlQuaternion& q)
{
    return mlInternal::SumIsFinite(q.w, q.x, q.y, q.z);
}

mlQuaternion FromRows(const mlVector3D* rows)
{
    double m[3][3];
    for (int i = 0; i < 3; ++i)
    {
        m[i][0] = rows[i].x;
        m[i][1] = rows[i].y;
        m[i][2] = rows[i].z;
    }
    double w;
    double c[3];
    const double trace = m[0][0] + m[1][1] + m[2][2];
    // A positive trace means s is above 1, so dividing by it is well conditioned. Otherwise the
    // largest diagonal entry picks the component to root, which for a rotation keeps s at 1 or
    // more. A half turn about Z, diagonal (-1, -1, 1), has trace -1, takes i = 2 and s = 2, and
    // gives (0, 0, 0, 1).
    if (trace > 0.0)
    {
        const double s = std::sqrt(1.0 + trace);
        const double f = 0.5 / s;
        w = s * 0.5;
        c[0] = f * (m[1][2] - m[2][1]);
        c[1] = f * (m[2][0] - m[0][2]);
        c[2] = f * (m[0][1] - m[1][0]);
    }
    else
    {
        // i, j, k must stay in cyclic order, or the sign of w flips.
        static constexpr int c_next[3] = {1, 2, 0};
        int i = 0;
        if (m[1][1] > m[0][0])
        {
            i = 1;
        }
        if (m[2][2] > m[i][i])
        {
            i = 2;
        }
        const int j = c_next[i];
        const int k = c_next[j];
        // The magnitude keeps the root real for rows that are not a rotation; a zero root gives
        // the zero quaternion.
        const double s = std::sqrt(std::fabs(1.0 + m[i][i] - (m[j][j] + m[k][k])));
        const double f = s == 0.0 ? 0.0 : 0.5 / s;
        c[i] = s * 0.5;
        w = f * (m[j][k] - m[k][j]);
        c[j] = f * (m[i][j] + m[j][i]);
        c[k] = f * (m[i][k] + m[k][i]);
    }
    return {Saturate(w), Saturate(c[0]), Saturate(c[1]), Saturate(c[2])};
}

float Dot4(const mlQuaternion& a, const mlQuaternion& b)
{
    const float d = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
    if (IsFinite(d)) [[likely]]
    {
        return d;
    }
    return Saturate(double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z);
}

} // namespace

namespace mlInternal
{

mlQuaternion ProductExact(const mlQuaternion& p, const mlQuaternion& q)
{
    const double pw = p.w, px = p.x, py = p.y, pz = p.z;
    return {Saturate(pw * q.w - px * q.x - py * q.y - pz * q.z),
            Saturate(pw * q.x + px * q.w + py * q.z - pz * q.y),
            Saturate(pw * q.y + py * q.w + pz * q.x - px * q.z),
            Saturate(pw * q.z + pz * q.w + px * q.y - py * q.x)};
}

void NormaliseExact(mlQuaternion& q)
{
    // The reciprocal of a zero length is the largest float, so a zero quaternion stays zero.
    const double squared = double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z;
    const double r = squared == 0.0 ? c_mlLargestFloat : 1.0 / std::sqrt(squared);
    q = {Saturate(q.w * r), Saturate(q.x * r), Saturate(q.y * r), Saturate(q.z * r)};
}

// The fourth float is not carried over here; TransformVector restores it from v.
mlVector3D RotateExact(const mlQuaternion& q, const mlVector3D& v)
{
    const double w = q.w, x = q.x, y = q.y, z = q.z;
    const double s = w * w - (x * x + y * y + z * z);
    const double d = 2.0 * (x * v.x + y * v.y + z * v.z);
    const double cx = y * v.z - z * v.y, cy = z * v.x - x * v.z, cz = x * v.y - y * v.x;
    return {Saturate(s * v.x + d * x + 2.0 * w * cx), Saturate(s * v.y + d * y + 2.0 * w * cy),
            Saturate(s * v.z + d * z + 2.0 * w * cz)};
}

} // namespace mlInternal

mlQuaternion::mlQuaternion(mlAxis axis, float angle)
{
    float s, c;
    // The angle is halved before wrapping, so w can be negative: 270 degrees gives w near -0.707,
    // where SetRotationAxisAndAngle wraps to -90 first and gives +0.707. Both are the same
    // rotation.
    mlSinCosFast(mlAngleNormalise(angle * 0.5f), s, c);
    w = c;
    x = y = z = 0.0f;
    switch (axis)
    {
    case mlAxis_X:
        x = s;
        break;
    case mlAxis_Y:
        y = s;
        break;
    case mlAxis_Z:
        z = s;
        break;
    default:
        SetIdentity();
        break;
    }
}

void mlQuaternion::SetRotationAxisAndAngle(const mlVector3D& axis, float angle)
{
    // The polynomial cosine only approximates 1, so this keeps the identity exact, whatever the
    // axis.
    if (angle == 0.0f)
    {
        SetIdentity();
        return;
    }
    float s, c;
    mlSinCosFast(mlAngleNormalise(angle) * 0.5f, s, c);
    w = c;
    x = Saturate(s * axis.x);
    y = Saturate(s * axis.y);
    z = Saturate(s * axis.z);
}

float mlQuaternion::MagnitudeSquared() const
{
    return Dot4(*this, *this);
}

mlQuaternion mlQuaternionFromRotationMatrix(const mlMatrix3x3& m)
{
    return FromRows(m.m_row);
}

mlQuaternion mlQuaternionFromRotationMatrix(const mlMatrix3x4& m)
{
    return FromRows(m.m_row);
}

mlQuaternion mlQuaternionFromVectorRotation(const mlVector3D& from, const mlVector3D& to)
{
    mlVector3D axis = mlVectorCross(from, to);
    // For unit inputs this is the squared sine of the angle between them, so the 1e-7 limit is
    // about 0.0003 radian from parallel or opposite.
    const float squared = axis.MagnitudeSquared();
    const float c = from * to;
    // Parallel and opposite vectors alike give the identity: callers rely on "no axis, no turn".
    if (squared < 1e-7f)
        return mlQuaternionIdentity;
    axis *= mlInvSqrt(squared);
    // Rounding can push the dot product just past 1, outside the range of mlArcCosFast.
    return mlQuaternion(axis, mlArcCosFast(mlClamp(c, -1.0f, 1.0f)));
}

mlQuaternion mlQuaternionInterpolate(float t, const mlQuaternion& a, const mlQuaternion& b, int spinCount)
{
    const float d = Dot4(a, b);
    const float ad = std::fabs(d);
    float wa, wb;
    // Here the sine of theta would be a poor divisor. This path ignores spinCount.
    if (1.0f - ad < 0.01f)
    {
        wa = 1.0f - t;
        wb = t;
    }
    else
    {
        // ad < 0.99 here, so theta lies in (0.14, pi/2] and its sine is far from zero.
        const float theta = mlArcCosFast(ad);
        const float r = 1.0f / mlSinFast(mlAngleNormalise(theta));
        // Each spin adds pi to the arc. With t = 1 and one spin the weights are 0 and -1, giving
        // -b, the same rotation as b.
        const float phi = Saturate(t * Saturate(theta + c_mlPi * static_cast<float>(spinCount)));
        wb = Saturate(r * mlSinFast(mlAngleNormalise(phi)));
        wa = Saturate(r * mlSinFast(mlAngleNormalise(Saturate(theta - phi))));
    }
    // q and -q are one rotation, so negating b's weight takes the shorter arc that ad was measured
    // on.
    wb = d < 0.0f ? -wb : wb;
    mlQuaternion q(wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z);
    if (!IsFinite4(q)) [[unlikely]]
    {
        const double da = wa, db = wb;
        q = {Saturate(da * a.w + db * b.w), Saturate(da * a.x + db * b.x), Saturate(da * a.y + db * b.y),
             Saturate(da * a.z + db * b.z)};
    }
    // Linear weights cut inside the unit sphere and the fast sines are approximate, so the length
    // has to be restored.
    q.Normalise();
    return q;
}

mlQuaternion mlQuaternionInterpolateFromIdentity(float t, const mlQuaternion& q)
{
    return mlQuaternionInterpolate(t, mlQuaternionIdentity, q, 0);
}
