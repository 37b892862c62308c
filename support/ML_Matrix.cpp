/*
 * Builds rotation matrices and multiplies, transposes, inverts and applies matrices in the
 * row-vector convention, where a vector is multiplied by the matrix on its right. A product
 * therefore applies its second matrix argument first and its first argument after it.
 * Multiplications take a quick path through four-lane rows and fall back to the Exact3 helpers
 * when the quick result fails its finite test. Inverses and the rotation between two vectors are
 * worked out in double from the start.
 */
#include "support/ML_Matrix.h"

#include "support/ML_Quaternion.h"

#include <bit>

// Products run in float and are redone in double (where products and sums of floats cannot overflow)
// only when a float result came out as NaN or infinity; the double result is narrowed with saturation.
// Each product is built in a local before it is stored, so the result may alias an argument.

using mlInternal::IsFinite;
using mlInternal::Saturate;

namespace
{

struct Exact3
{
    double x, y, z;
};

mlVector3D Narrow(const Exact3& r)
{
    return {Saturate(r.x), Saturate(r.y), Saturate(r.z)};
}

// Row vector times matrix: each component scales one row and the scaled rows are added, so (1, 0,
// 0) gives row 0. Reads three rows; a translation row is left to the caller.
Exact3 TimesExact(const Exact3& v, const mlVector3D* rows)
{
    return {v.x * rows[0].x + v.y * rows[1].x + v.z * rows[2].x,
            v.x * rows[0].y + v.y * rows[1].y + v.z * rows[2].y,
            v.x * rows[0].z + v.y * rows[1].z + v.z * rows[2].z};
}

Exact3 Widen(const mlVector3D& v)
{
    return {v.x, v.y, v.z};
}

// Takes the dot product with each row, which multiplies by the transpose. When the rows are
// orthonormal this undoes TimesExact.
Exact3 ByTransposeExact(const Exact3& v, const mlVector3D* rows)
{
    return {rows[0].x * v.x + rows[0].y * v.y + rows[0].z * v.z,
            rows[1].x * v.x + rows[1].y * v.y + rows[1].z * v.z,
            rows[2].x * v.x + rows[2].y * v.y + rows[2].z * v.z};
}

// One quadword as four float lanes, which the compiler keeps in the target's vector registers: the
// products below run a row at a time.
typedef float Lanes __attribute__((vector_size(16)));
typedef int32_t LaneMask __attribute__((vector_size(16)));

template <typename Quadword>
Lanes Load(const Quadword& q)
{
    // std::bit_cast needs equal sizes, so the vector types have to stay one quadword, fourth
    // component included.
    static_assert(sizeof(Quadword) == 16);
    return std::bit_cast<Lanes>(q);
}

// Lanes 0 to 2 pass the test of SumIsFinite.
bool Finite3(Lanes r)
{
    return mlInternal::SumIsFinite(r[0], r[1], r[2]);
}

// Lane 3 of a row carries no value: results write 0 there.
Lanes ZeroFourth(Lanes r)
{
    // A bit mask clears the lane whatever it holds; multiplying by 0 would keep a NaN.
    const LaneMask keep = {-1, -1, -1, 0};
    return reinterpret_cast<Lanes>(reinterpret_cast<LaneMask>(r) & keep);
}

mlVector3D Store(Lanes r)
{
    return std::bit_cast<mlVector3D>(ZeroFourth(r));
}

mlVector3D ToVector3D(Lanes r, float w)
{
    // The caller's w replaces the computed fourth lane, so a transformed point keeps its own w.
    r[3] = w;
    return std::bit_cast<mlVector3D>(r);
}

mlVector4D ToVector4D(Lanes r)
{
    return std::bit_cast<mlVector4D>(r);
}

// b × (the 3×3 part of a), rows in lanes; the sum of all rows is left for the finite test.
template <int Rows>
Lanes ProductRows(Lanes out[], const mlVector3D* a, const mlVector3D* b)
{
    const Lanes a0 = Load(a[0]), a1 = Load(a[1]), a2 = Load(a[2]);
    Lanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < Rows; ++i)
    {
        // Row i of the result is row i of b sent through a: if b's row is (0, 1, 0), the result is
        // a's row 1.
        out[i] = b[i].x * a0 + b[i].y * a1 + b[i].z * a2;
        // Once a lane holds NaN or infinity, further additions cannot make it finite again, so one
        // test after the loop covers all rows.
        sum += out[i];
    }
    return sum;
}

// The rows of a row-vector rotation matrix from a quaternion, in the precision of T.
template <typename T>
void RotationRows(T m[3][3], const mlQuaternion& q)
{
    // The components are copied to T first so that, for double, every product below is computed in
    // double. The formulas expect a unit quaternion; with w = z = 0.7071 row 0 becomes (0, 1, 0),
    // a quarter turn taking +X onto +Y.
    const T w = q.w, x = q.x, y = q.y, z = q.z;
    m[0][0] = 1 - 2 * y * y - 2 * z * z;
    m[0][1] = 2 * x * y + 2 * w * z;
    m[0][2] = 2 * x * z - 2 * w * y;
    m[1][0] = 2 * x * y - 2 * w * z;
    m[1][1] = 1 - 2 * x * x - 2 * z * z;
    m[1][2] = 2 * y * z + 2 * w * x;
    m[2][0] = 2 * x * z + 2 * w * y;
    m[2][1] = 2 * y * z - 2 * w * x;
    m[2][2] = 1 - 2 * x * x - 2 * y * y;
}

void SetRotationRows(mlVector3D* rows, const mlQuaternion& q)
{
    float m[3][3];
    RotationRows(m, q);
    const float sum =
        (m[0][0] + m[0][1] + m[0][2]) + (m[1][0] + m[1][1] + m[1][2]) + (m[2][0] + m[2][1] + m[2][2]);
    if (IsFinite(sum)) [[likely]]
    {
        for (int i = 0; i < 3; ++i)
        {
            rows[i] = {m[i][0], m[i][1], m[i][2]};
        }
        return;
    }
    double e[3][3];
    RotationRows(e, q);
    for (int i = 0; i < 3; ++i)
    {
        rows[i] = Narrow({e[i][0], e[i][1], e[i][2]});
    }
}

// The inverse of the 3×3 part of rows: the cross products of row pairs are the adjugate's columns.
void InvertExact(Exact3 inverse[3], const mlVector3D* rows)
{
    const Exact3 r0 = Widen(rows[0]), r1 = Widen(rows[1]), r2 = Widen(rows[2]);
    const auto cross = [](const Exact3& a, const Exact3& b) -> Exact3 {
        return {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
    };
    const Exact3 c0 = cross(r1, r2), c1 = cross(r2, r0), c2 = cross(r0, r1);
    // Expands the determinant along row 0 using the cross product already at hand. For rows
    // (2,0,0), (0,4,0), (0,0,5), c0 is (20,0,0), the determinant is 40 and inverse[0].x is 20 / 40
    // = 0.5.
    const double determinant = r0.x * c0.x + r0.y * c0.y + r0.z * c0.z;
    // What a singular matrix yields is decided by mlInternal::Divide, since the determinant is
    // then 0.
    const double r = mlInternal::Divide(1.0, determinant);
    inverse[0] = {c0.x * r, c1.x * r, c2.x * r};
    inverse[1] = {c0.y * r, c1.y * r, c2.y * r};
    inverse[2] = {c0.z * r, c1.z * r, c2.z * r};
}

} // namespace

namespace mlInternal
{

mlVector3D TransformExact(const mlVector3D& v, const mlVector3D* rows)
{
    mlVector3D r = Narrow(TimesExact(Widen(v), rows));
    r.w = v.w;
    return r;
}

mlVector3D TransformPointExact(const mlVector3D& p, const mlVector3D* rows)
{
    Exact3 e = TimesExact(Widen(p), rows);
    // The translation is added before narrowing, so large terms can cancel first: 4e38 from the
    // product and -2e38 from row 3 give 2e38, not a saturated value.
    e.x += rows[3].x;
    e.y += rows[3].y;
    e.z += rows[3].z;
    mlVector3D r = Narrow(e);
    r.w = p.w;
    return r;
}

mlVector3D TransformByTransposeExact(const mlVector3D& v, const mlVector3D* rows)
{
    mlVector3D r = Narrow(ByTransposeExact(Widen(v), rows));
    r.w = v.w;
    return r;
}

mlVector3D TransformPointByTransposeExact(const mlVector3D& p, const mlVector3D* rows)
{
    // Undoes TransformPointExact in reverse order, translation first and then rotation. It is a
    // true inverse only when rows 0 to 2 are orthonormal.
    const Exact3 d{double(p.x) - rows[3].x, double(p.y) - rows[3].y, double(p.z) - rows[3].z};
    mlVector3D r = Narrow(ByTransposeExact(d, rows));
    r.w = p.w;
    return r;
}

mlVector4D TransformExact(const mlVector4D& v, const mlVector4D* m)
{
    // Here w is a real coordinate that weights row 3: 1 adds the translation in full and 0 leaves
    // it out.
    const double x = v.x, y = v.y, z = v.z, w = v.w;
    return {Saturate(x * m[0].x + y * m[1].x + z * m[2].x + w * m[3].x),
            Saturate(x * m[0].y + y * m[1].y + z * m[2].y + w * m[3].y),
            Saturate(x * m[0].z + y * m[1].z + z * m[2].z + w * m[3].z),
            Saturate(x * m[0].w + y * m[1].w + z * m[2].w + w * m[3].w)};
}

} // namespace mlInternal

void mlMatrix3x3::SetRotation(const mlQuaternion& q)
{
    SetRotationRows(m_row, q);
}

void mlMatrix3x4::SetRotation(const mlQuaternion& q)
{
    SetRotationRows(m_row, q);
}

void mlMatrix3x4::TransformPoints(mlVector3D* out, const mlVector3D* in, int count) const
{
    const Lanes r0 = Load(m_row[0]), r1 = Load(m_row[1]), r2 = Load(m_row[2]), r3 = Load(m_row[3]);
    for (int i = 0; i < count; ++i)
    {
        const mlVector3D& p = in[i];
        const Lanes r = p.x * r0 + p.y * r1 + p.z * r2 + r3;
        // The point is fully computed before it is stored, so out and in may be the same array.
        // The test is made per point, so one overflowing point does not slow the others.
        out[i] = Finite3(r) ? ToVector3D(r, p.w) : mlInternal::TransformPointExact(p, m_row);
    }
}

namespace
{

// Takes a as a bare row pointer so that the 3×3 and 3×4 overloads can share it; a fourth row is
// never read.
void Multiply3x3(mlMatrix3x3& out, const mlVector3D* a, const mlMatrix3x3& b)
{
    Lanes r[3];
    const Lanes sum = ProductRows<3>(r, a, b.m_row);
    // The sum does not tell which row failed, so all three are redone.
    if (!Finite3(sum)) [[unlikely]]
    {
        for (int i = 0; i < 3; ++i)
        {
            r[i] = Load(Narrow(TimesExact(Widen(b[i]), a)));
        }
    }
    out = mlMatrix3x3(Store(r[0]), Store(r[1]), Store(r[2]));
}

} // namespace

void mlMatrixMultiply(mlMatrix3x3& out, const mlMatrix3x3& a, const mlMatrix3x3& b)
{
    Multiply3x3(out, a.m_row, b);
}

void mlMatrixMultiply(mlMatrix3x3& out, const mlMatrix3x4& a, const mlMatrix3x3& b)
{
    Multiply3x3(out, a.m_row, b);
}

void mlMatrixMultiply(mlMatrix3x4& out, const mlMatrix3x4& a, const mlMatrix3x4& b)
{
    Lanes r[4];
    const Lanes translation = Load(a[3]);
    const Lanes sum = ProductRows<4>(r, a.m_row, b.m_row) + translation;
    // Row 3 of b is a point, so it also receives a's translation; rows 0 to 2 are directions and
    // must not.
    r[3] += translation;
    if (!Finite3(sum)) [[unlikely]]
    {
        for (int i = 0; i < 3; ++i)
        {
            r[i] = Load(Narrow(TimesExact(Widen(b[i]), a.m_row)));
        }
        // Starts again from b[3] and adds the translation itself, so the r[3] computed above is
        // simply replaced.
        r[3] = Load(mlInternal::TransformPointExact(b[3], a.m_row));
    }
    out = mlMatrix3x4(Store(r[0]), Store(r[1]), Store(r[2]), Store(r[3]));
}

void mlMatrixMultiply(mlMatrix4x4& out, const mlMatrix4x4& a, const mlMatrix4x4& b)
{
    const Lanes a0 = Load(a[0]), a1 = Load(a[1]), a2 = Load(a[2]), a3 = Load(a[3]);
    Lanes r[4];
    Lanes sum = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < 4; ++i)
    {
        const mlVector4D& v = b[i];
        r[i] = v.x * a0 + v.y * a1 + v.z * a2 + v.w * a3;
        sum += r[i];
    }
    // All four lanes are tested, because the fourth column of a 4×4 matrix carries values.
    if (!mlInternal::SumIsFinite(sum[0], sum[1], sum[2], sum[3])) [[unlikely]]
    {
        for (int i = 0; i < 4; ++i)
        {
            r[i] = Load(mlInternal::TransformExact(b[i], a.m_row));
        }
    }
    out = mlMatrix4x4(ToVector4D(r[0]), ToVector4D(r[1]), ToVector4D(r[2]), ToVector4D(r[3]));
}

void mlMatrixTranspose(mlMatrix3x3& out, const mlMatrix3x3& a)
{
    // Built in a local, since writing straight to out would overwrite elements still to be read
    // when out is a.
    const mlMatrix3x3 r({a[0].x, a[1].x, a[2].x}, {a[0].y, a[1].y, a[2].y}, {a[0].z, a[1].z, a[2].z});
    out = r;
}

void mlMatrixInvert(mlMatrix3x3& out, const mlMatrix3x3& a)
{
    Exact3 inverse[3];
    InvertExact(inverse, a.m_row);
    out = mlMatrix3x3(Narrow(inverse[0]), Narrow(inverse[1]), Narrow(inverse[2]));
}

void mlMatrixInvert(mlMatrix3x4& out, const mlMatrix3x4& a)
{
    Exact3 inverse[3];
    InvertExact(inverse, a.m_row);
    const Exact3 t = Widen(a[3]);
    // From p' = p × R + t follows p = (p' - t) × inverse R, so the new translation is -t × inverse
    // R. With identity rows and t = (1, 2, 3) it is (-1, -2, -3). The inverse is used before
    // narrowing, which keeps its double precision.
    const Exact3 translation{-(t.x * inverse[0].x + t.y * inverse[1].x + t.z * inverse[2].x),
                             -(t.x * inverse[0].y + t.y * inverse[1].y + t.z * inverse[2].y),
                             -(t.x * inverse[0].z + t.y * inverse[1].z + t.z * inverse[2].z)};
    out = mlMatrix3x4(Narrow(inverse[0]), Narrow(inverse[1]), Narrow(inverse[2]), Narrow(translation));
}

namespace mlMatrixUtility
{

// Expects unit vectors: the cross product then has the sine as its length and the dot product c is
// the cosine. From +X to +Y the cross product is (0, 0, 1), c is 0 and h is 1, which gives the
// rows (0, 1, 0), (-1, 0, 0), (0, 0, 1).
void MatrixFromVectorRotation(mlMatrix3x3& out, const mlVector3D& from, const mlVector3D& to)
{
    const Exact3 f = Widen(from), t = Widen(to);
    const double vx = f.y * t.z - t.y * f.z;
    const double vy = f.z * t.x - t.z * f.x;
    const double vz = f.x * t.y - t.x * f.y;
    const double vv = vx * vx + vy * vy + vz * vz;
    const double c = f.x * t.x + f.y * t.y + f.z * t.z;
    // Parallel and opposite vectors alike give the identity: callers rely on "no axis, no turn".
    if (vv <= 1.17549435e-37)
    {
        out = mlMatrix3x3Identity;
        return;
    }
    // For unit vectors vv is 1 - c², so h equals 1 / (1 + c). The early return above keeps vv from
    // being 0 here.
    const double h = (1.0 - c) / vv;
    out = mlMatrix3x3(Narrow({c + h * vx * vx, h * vx * vy + vz, h * vx * vz - vy}),
                      Narrow({h * vx * vy - vz, c + h * vy * vy, h * vy * vz + vx}),
                      Narrow({h * vx * vz + vy, h * vy * vz - vx, c + h * vz * vz}));
}

} // namespace mlMatrixUtility
