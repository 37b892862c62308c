#pragma once
// 3×3, 3×4 and 4×4 matrices for row vectors (v × M): the rows of a rotation are the images of the X, Y
// and Z axes and the fourth row of a 3×4 is the translation. Every row is one 16-byte quadword; the
// fourth float of a 3×3 or 3×4 row carries no value (results write 0 there). Default constructors leave
// the values undefined.

#include "support/ML_Vector.h"

class mlQuaternion;
class mlMatrix3x3;
class mlMatrix3x4;
class mlMatrix4x4;

namespace mlInternal
{

mlVector3D TransformExact(const mlVector3D& v, const mlVector3D* rows);
mlVector3D TransformPointExact(const mlVector3D& p, const mlVector3D* rows);
mlVector3D TransformByTransposeExact(const mlVector3D& v, const mlVector3D* rows);
mlVector3D TransformPointByTransposeExact(const mlVector3D& p, const mlVector3D* rows);
mlVector4D TransformExact(const mlVector4D& v, const mlVector4D* rows);

// v × the 3×3 part of rows; the fourth float is v's.
inline mlVector3D Transform3(const mlVector3D& v, const mlVector3D* rows)
{
    mlVector3D r(v.x * rows[0].x + v.y * rows[1].x + v.z * rows[2].x,
                 v.x * rows[0].y + v.y * rows[1].y + v.z * rows[2].y,
                 v.x * rows[0].z + v.y * rows[1].z + v.z * rows[2].z);
    r.w = v.w;
    return r;
}

// (row0 · v, row1 · v, row2 · v); the fourth float is v's.
inline mlVector3D TransformByTranspose3(const mlVector3D& v, const mlVector3D* rows)
{
    mlVector3D r(rows[0].x * v.x + rows[0].y * v.y + rows[0].z * v.z,
                 rows[1].x * v.x + rows[1].y * v.y + rows[1].z * v.z,
                 rows[2].x * v.x + rows[2].y * v.y + rows[2].z * v.z);
    r.w = v.w;
    return r;
}

inline bool IsFinite3(const mlVector3D& v)
{
    return SumIsFinite(v.x, v.y, v.z);
}

} // namespace mlInternal

class alignas(16) mlMatrix3x3
{
public:
    mlVector3D m_row[3];

    mlMatrix3x3() = default;
    constexpr mlMatrix3x3(const mlVector3D& row0, const mlVector3D& row1, const mlVector3D& row2)
        : m_row{row0, row1, row2}
    {
    }

    constexpr mlVector3D& operator[](int i) { return m_row[i]; }
    constexpr const mlVector3D& operator[](int i) const { return m_row[i]; }

    // v × M; the fourth float of v is kept.
    mlVector3D Transform(const mlVector3D& v) const
    {
        const mlVector3D r = mlInternal::Transform3(v, m_row);
        return mlInternal::IsFinite3(r) ? r : mlInternal::TransformExact(v, m_row);
    }

    // (row0 · v, row1 · v, row2 · v): the inverse rotation for an orthonormal M; the fourth float of v is
    // kept.
    mlVector3D TransformByTranspose(const mlVector3D& v) const
    {
        const mlVector3D r = mlInternal::TransformByTranspose3(v, m_row);
        return mlInternal::IsFinite3(r) ? r : mlInternal::TransformByTransposeExact(v, m_row);
    }

    // The rotation rows of the quaternion.
    void SetRotation(const mlQuaternion& q);
};

class alignas(16) mlMatrix3x4
{
public:
    mlVector3D m_row[4]; // the X, Y and Z axis rows, then the translation

    mlMatrix3x4() = default;
    constexpr mlMatrix3x4(const mlVector3D& row0, const mlVector3D& row1, const mlVector3D& row2,
                          const mlVector3D& translation)
        : m_row{row0, row1, row2, translation}
    {
    }

    constexpr mlVector3D& operator[](int i) { return m_row[i]; }
    constexpr const mlVector3D& operator[](int i) const { return m_row[i]; }

    // v × the 3×3 part (no translation); the fourth float of v is kept.
    mlVector3D TransformVector(const mlVector3D& v) const
    {
        const mlVector3D r = mlInternal::Transform3(v, m_row);
        return mlInternal::IsFinite3(r) ? r : mlInternal::TransformExact(v, m_row);
    }

    // p × the 3×3 part + the translation row; the fourth float of p is kept.
    mlVector3D TransformPoint(const mlVector3D& p) const
    {
        mlVector3D r = mlInternal::Transform3(p, m_row);
        r.x += m_row[3].x;
        r.y += m_row[3].y;
        r.z += m_row[3].z;
        return mlInternal::IsFinite3(r) ? r : mlInternal::TransformPointExact(p, m_row);
    }

    // TransformPoint for each of count points; out may be in.
    void TransformPoints(mlVector3D* out, const mlVector3D* in, int count) const;

    // (row0 · v, row1 · v, row2 · v); the fourth float of v is kept.
    mlVector3D TransformVectorByTranspose(const mlVector3D& v) const
    {
        const mlVector3D r = mlInternal::TransformByTranspose3(v, m_row);
        return mlInternal::IsFinite3(r) ? r : mlInternal::TransformByTransposeExact(v, m_row);
    }

    // TransformVectorByTranspose (p - translation): the inverse of TransformPoint for an orthonormal
    // matrix.
    mlVector3D TransformPointByTranspose(const mlVector3D& p) const
    {
        mlVector3D d(p.x - m_row[3].x, p.y - m_row[3].y, p.z - m_row[3].z);
        d.w = p.w;
        const mlVector3D r = mlInternal::TransformByTranspose3(d, m_row);
        return mlInternal::IsFinite3(r) ? r : mlInternal::TransformPointByTransposeExact(p, m_row);
    }

    // The rotation rows of the quaternion; the translation row is not touched.
    void SetRotation(const mlQuaternion& q);
};

class alignas(16) mlMatrix4x4
{
public:
    mlVector4D m_row[4];

    mlMatrix4x4() = default;
    constexpr mlMatrix4x4(const mlVector4D& row0, const mlVector4D& row1, const mlVector4D& row2,
                          const mlVector4D& row3)
        : m_row{row0, row1, row2, row3}
    {
    }
    // The three axis rows with 0 in their fourth column, then (tx, ty, tz, 1).
    explicit constexpr mlMatrix4x4(const mlMatrix3x4& m);

    constexpr mlVector4D& operator[](int i) { return m_row[i]; }
    constexpr const mlVector4D& operator[](int i) const { return m_row[i]; }

    // v × M over all four rows and columns.
    mlVector4D TransformVector(const mlVector4D& v) const
    {
        const mlVector4D* m = m_row;
        const mlVector4D r(v.x * m[0].x + v.y * m[1].x + v.z * m[2].x + v.w * m[3].x,
                           v.x * m[0].y + v.y * m[1].y + v.z * m[2].y + v.w * m[3].y,
                           v.x * m[0].z + v.y * m[1].z + v.z * m[2].z + v.w * m[3].z,
                           v.x * m[0].w + v.y * m[1].w + v.z * m[2].w + v.w * m[3].w);
        if (!mlInternal::SumIsFinite(r.x, r.y, r.z, r.w)) [[unlikely]]
        {
            return mlInternal::TransformExact(v, m_row);
        }
        return r;
    }
};

constexpr mlMatrix4x4::mlMatrix4x4(const mlMatrix3x4& m)
    : m_row{{m[0].x, m[0].y, m[0].z, 0.0f},
            {m[1].x, m[1].y, m[1].z, 0.0f},
            {m[2].x, m[2].y, m[2].z, 0.0f},
            {m[3].x, m[3].y, m[3].z, 1.0f}}
{
}

static_assert(sizeof(mlMatrix3x3) == 48 && alignof(mlMatrix3x3) == 16);
static_assert(sizeof(mlMatrix3x4) == 64 && alignof(mlMatrix3x4) == 16);
static_assert(sizeof(mlMatrix4x4) == 64 && alignof(mlMatrix4x4) == 16);

// out = b × a: transforming by out is transforming by b, then by a. For 3×4 the translation row is b's
// translation transformed by a (a's 3×3 part plus a's translation). out may be a or b.
void mlMatrixMultiply(mlMatrix3x3& out, const mlMatrix3x3& a, const mlMatrix3x3& b);
void mlMatrixMultiply(mlMatrix3x4& out, const mlMatrix3x4& a, const mlMatrix3x4& b);
void mlMatrixMultiply(mlMatrix4x4& out, const mlMatrix4x4& a, const mlMatrix4x4& b);
// out = b × (the 3×3 part of a).
void mlMatrixMultiply(mlMatrix3x3& out, const mlMatrix3x4& a, const mlMatrix3x3& b);

// The transposed rows; out may be a.
void mlMatrixTranspose(mlMatrix3x3& out, const mlMatrix3x3& a);

// Adjugate divided by the determinant. A singular matrix is not detected: its zero determinant
// divides as the largest float. out may be a.
void mlMatrixInvert(mlMatrix3x3& out, const mlMatrix3x3& a);
// The 3×3 inverse as above and the translation row -t × that inverse. out may be a.
void mlMatrixInvert(mlMatrix3x4& out, const mlMatrix3x4& a);

namespace mlMatrixUtility
{

// The rotation that turns unit vector from into unit vector to (from × out = to). Parallel and
// opposite vectors (no axis) give the identity.
void MatrixFromVectorRotation(mlMatrix3x3& out, const mlVector3D& from, const mlVector3D& to);

} // namespace mlMatrixUtility

inline constexpr mlMatrix3x3 mlMatrix3x3Identity(mlVectorX, mlVectorY, mlVectorZ);
inline constexpr mlMatrix3x4 mlMatrix3x4Identity(mlVectorX, mlVectorY, mlVectorZ, mlVector3DZero);
inline constexpr mlMatrix4x4 mlMatrix4x4Identity({1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f, 0.0f},
                                                 {0.0f, 0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 1.0f});
