/*
 * Supplies the vector arithmetic that the transforms and debug drawing build on. Sums, differences
 * and scalings saturate each component on its own. Dot products, lengths, interpolation and cross
 * products run in plain float first, test the raw result, and call the matching Exact function in
 * mlInternal only when the test fails, so the usual case pays for one comparison step. The packed
 * type is for storage: it converts implicitly to mlVector3D for arithmetic and back only on
 * request.
 */
#pragma once
// 2-, 3- and 4-component vectors. mlVector3D and mlVector4D are one 16-byte quadword each so that they
// move whole (vector unit, DMA packets); the fourth float of mlVector3D carries no value. Default
// constructors leave the values undefined. Results are never NaN or infinity for finite input: sums of
// products are computed in float and redone exactly, then saturated, when the float result overflowed.

#include "support/ML_Scalar.h"

// Declared ahead because the Exact prototypes name these types, while the inline members further
// down call those prototypes.
class mlVector2D;
class mlVector3D;
class mlVector4D;

namespace mlInternal
{

// Slow paths, called with the original operands rather than the failed float result, since an
// infinity or NaN can no longer be repaired.
float DotExact(const mlVector2D& a, const mlVector2D& b);
float DotExact(const mlVector3D& a, const mlVector3D& b);
float DotExact(const mlVector4D& a, const mlVector4D& b);
float MagnitudeExact(const mlVector2D& v);
float MagnitudeExact(const mlVector3D& v);
float MagnitudeExact(const mlVector4D& v);
// These overwrite the vector in place and handle the zero vector, which fails the IsNormalLength
// test and so arrives here.
void NormaliseExact(mlVector2D& v);
void NormaliseExact(mlVector3D& v);
mlVector2D InterpolateExact(float t, const mlVector2D& a, const mlVector2D& b);
mlVector3D InterpolateExact(float t, const mlVector3D& a, const mlVector3D& b);
mlVector4D InterpolateExact(float t, const mlVector4D& a, const mlVector4D& b);
mlVector3D CrossExact(const mlVector3D& a, const mlVector3D& b);
float DistanceExact(const mlVector3D& a, const mlVector3D& b);

// A squared length whose reciprocal root is exact in float: not zero, not denormal, not overflowed.
inline bool IsNormalLength(float squared)
{
    // A NaN fails both comparisons and is sent to the exact path as well. A vector of length 1e-20
    // squares to 1e-40, below the smallest normal float, and one of length 1e20 squares to
    // infinity; both are rejected here although their lengths fit in a float.
    return squared >= 1.17549435e-38f && squared <= c_mlLargestFloat;
}

} // namespace mlInternal

class mlVector2D
{
public:
    float x, y;

    mlVector2D() = default;
    constexpr mlVector2D(float ax, float ay) : x(ax), y(ay) {}

    void Set(float ax, float ay)
    {
        x = ax;
        y = ay;
    }
    void SetZero() { x = y = 0.0f; }

    mlVector2D operator+(const mlVector2D& b) const
    {
        return {mlInternal::Saturate(x + b.x), mlInternal::Saturate(y + b.y)};
    }
    mlVector2D operator-(const mlVector2D& b) const
    {
        return {mlInternal::Saturate(x - b.x), mlInternal::Saturate(y - b.y)};
    }
    // Built on operator+, so the saturation rule is kept in one place.
    mlVector2D& operator+=(const mlVector2D& b) { return *this = *this + b; }
    mlVector2D& operator-=(const mlVector2D& b) { return *this = *this - b; }
    mlVector2D operator*(float s) const { return {mlInternal::Saturate(x * s), mlInternal::Saturate(y * s)}; }
    mlVector2D& operator*=(float s) { return *this = *this * s; }

    // Dot product.
    float operator*(const mlVector2D& b) const
    {
        // Overflow can hide a small answer: (1e20, 1e20) · (1e20, -1e20) is infinity minus
        // infinity, a NaN, in float, but 0 when redone in double.
        const float d = x * b.x + y * b.y;
        return mlInternal::IsFinite(d) ? d : mlInternal::DotExact(*this, b);
    }

    // Goes through the dot product, so an overflowing square comes back as the largest float, not
    // infinity.
    float MagnitudeSquared() const { return *this * *this; }

    float Magnitude() const
    {
        // The raw sum is needed here. MagnitudeSquared would saturate (1e20, 0) to about 3.4e38,
        // which passes the range test and would give a length near 1.8e19 instead of 1e20.
        const float squared = x * x + y * y;
        return mlInternal::IsNormalLength(squared) ? std::sqrt(squared) : mlInternal::MagnitudeExact(*this);
    }

    // Scales to unit length; a zero vector stays zero.
    void Normalise()
    {
        const float squared = x * x + y * y;
        if (!mlInternal::IsNormalLength(squared)) [[unlikely]]
        {
            mlInternal::NormaliseExact(*this);
            return;
        }
        // The test above bounds r to about 9.2e18, and no component exceeds the length, so the
        // products need no saturation.
        const float r = 1.0f / std::sqrt(squared);
        x *= r;
        y *= r;
    }
};

// Three consecutive floats: the storage form inside packed records.
class mlVector3DPacked
{
public:
    // No fourth float and no 16-byte alignment, so an array of these is tightly spaced at 12
    // bytes.
    float x, y, z;

    mlVector3DPacked() = default;
    constexpr mlVector3DPacked(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    // Explicit because it drops the fourth float. The body has to wait until mlVector3D is a
    // complete type.
    explicit constexpr mlVector3DPacked(const mlVector3D& v);
};

// The alignment makes the compiler place each object on a 16-byte boundary; raw memory that is
// used as one must be aligned the same way.
class alignas(16) mlVector3D
{
public:
    float x, y, z;
    float w; // carries no value; copied with the rest

    mlVector3D() = default;
    constexpr mlVector3D(float ax, float ay, float az) : x(ax), y(ay), z(az), w(0.0f) {}
    // Left implicit so that a packed vector can be passed wherever a const mlVector3D& is
    // expected.
    constexpr mlVector3D(const mlVector3DPacked& p) : x(p.x), y(p.y), z(p.z), w(0.0f) {}

    // Leaves w as it was, unlike SetZero and the constructors. On a default-constructed vector w
    // therefore stays undefined.
    void Set(float ax, float ay, float az)
    {
        x = ax;
        y = ay;
        z = az;
    }
    void SetZero() { x = y = z = w = 0.0f; }

    // The result comes from the three-float constructor, so its w is 0 whatever the operands held.
    mlVector3D operator+(const mlVector3D& b) const
    {
        using mlInternal::Saturate;
        return {Saturate(x + b.x), Saturate(y + b.y), Saturate(z + b.z)};
    }
    mlVector3D operator-(const mlVector3D& b) const
    {
        using mlInternal::Saturate;
        return {Saturate(x - b.x), Saturate(y - b.y), Saturate(z - b.z)};
    }
    // Written out by component instead of through operator+, which would reset w to 0; the
    // compound operators keep the w of the left side.
    mlVector3D& operator+=(const mlVector3D& b)
    {
        using mlInternal::Saturate;
        x = Saturate(x + b.x);
        y = Saturate(y + b.y);
        z = Saturate(z + b.z);
        return *this;
    }
    mlVector3D& operator-=(const mlVector3D& b)
    {
        using mlInternal::Saturate;
        x = Saturate(x - b.x);
        y = Saturate(y - b.y);
        z = Saturate(z - b.z);
        return *this;
    }
    mlVector3D operator*(float s) const
    {
        using mlInternal::Saturate;
        return {Saturate(x * s), Saturate(y * s), Saturate(z * s)};
    }
    mlVector3D& operator*=(float s)
    {
        using mlInternal::Saturate;
        x = Saturate(x * s);
        y = Saturate(y * s);
        z = Saturate(z * s);
        return *this;
    }
    mlVector3D operator-() const { return {-x, -y, -z}; }

    // Dot product of x, y and z.
    float operator*(const mlVector3D& b) const
    {
        const float d = x * b.x + y * b.y + z * b.z;
        return mlInternal::IsFinite(d) ? d : mlInternal::DotExact(*this, b);
    }

    float MagnitudeSquared() const { return *this * *this; }

    float Magnitude() const
    {
        // Summed raw for the same reason as in mlVector2D: a saturated square would pass the range
        // test with a wrong value.
        const float squared = x * x + y * y + z * z;
        return mlInternal::IsNormalLength(squared) ? std::sqrt(squared) : mlInternal::MagnitudeExact(*this);
    }

    // Scales x, y and z to unit length; a zero vector stays zero.
    void Normalise()
    {
        // w takes no part in the length and is not scaled on either path.
        const float squared = x * x + y * y + z * z;
        if (!mlInternal::IsNormalLength(squared)) [[unlikely]]
        {
            mlInternal::NormaliseExact(*this);
            return;
        }
        const float r = 1.0f / std::sqrt(squared);
        x *= r;
        y *= r;
        z *= r;
    }

    // Normalises and returns true when |x| + |y| + |z| lies in (2e-18, 1e18); otherwise leaves the
    // vector unchanged and returns false.
    bool NormaliseSafe()
    {
        const float sum = std::fabs(x) + std::fabs(y) + std::fabs(z);
        // Written as a negation so that a NaN sum is refused too. Inside these bounds the squared
        // length lies between about 1.3e-36 (2e-18 squared, over 3) and 1e36, so Normalise stays
        // on its fast path.
        if (!(sum > 2e-18f && sum < 1e18f))
        {
            return false;
        }
        Normalise();
        return true;
    }
};

constexpr mlVector3DPacked::mlVector3DPacked(const mlVector3D& v) : x(v.x), y(v.y), z(v.z) {}

// Here w is a full component: it takes part in the sums, the dot product and the length.
class alignas(16) mlVector4D
{
public:
    float x, y, z, w;

    mlVector4D() = default;
    constexpr mlVector4D(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}

    mlVector4D operator+(const mlVector4D& b) const
    {
        using mlInternal::Saturate;
        return {Saturate(x + b.x), Saturate(y + b.y), Saturate(z + b.z), Saturate(w + b.w)};
    }
    mlVector4D operator-(const mlVector4D& b) const
    {
        using mlInternal::Saturate;
        return {Saturate(x - b.x), Saturate(y - b.y), Saturate(z - b.z), Saturate(w - b.w)};
    }
    mlVector4D& operator+=(const mlVector4D& b) { return *this = *this + b; }
    mlVector4D operator*(float s) const
    {
        using mlInternal::Saturate;
        return {Saturate(x * s), Saturate(y * s), Saturate(z * s), Saturate(w * s)};
    }
    mlVector4D& operator*=(float s) { return *this = *this * s; }

    // Dot product of all four components.
    float operator*(const mlVector4D& b) const
    {
        const float d = x * b.x + y * b.y + z * b.z + w * b.w;
        return mlInternal::IsFinite(d) ? d : mlInternal::DotExact(*this, b);
    }

    float Magnitude() const
    {
        const float squared = x * x + y * y + z * z + w * w;
        return mlInternal::IsNormalLength(squared) ? std::sqrt(squared) : mlInternal::MagnitudeExact(*this);
    }
};

// Adding a field or a virtual function to one of these classes would change its size and stop the
// build here.
static_assert(sizeof(mlVector2D) == 8);
static_assert(sizeof(mlVector3DPacked) == 12);
static_assert(sizeof(mlVector3D) == 16 && alignof(mlVector3D) == 16);
static_assert(sizeof(mlVector4D) == 16 && alignof(mlVector4D) == 16);

// Lets the scalar stand on the left. With a vector on both sides, * is the dot product instead.
inline mlVector2D operator*(float s, const mlVector2D& v)
{
    return v * s;
}
inline mlVector3D operator*(float s, const mlVector3D& v)
{
    return v * s;
}
inline mlVector4D operator*(float s, const mlVector4D& v)
{
    return v * s;
}

// a * (1 - t) + b * t.
inline mlVector2D mlInterpolate(float t, const mlVector2D& a, const mlVector2D& b)
{
    // t is not clamped: 0 gives a, 1 gives b, and 2 extrapolates to 2b - a. With a = 2, b = 10 and
    // t = 0.25 the result is 2 × 0.75 + 10 × 0.25 = 4.
    const float u = 1.0f - t;
    const mlVector2D r(a.x * u + b.x * t, a.y * u + b.y * t);
    // One test covers both components, since an infinity or NaN in either spoils the sum. Two
    // large finite values can overflow the sum as well; that only costs a trip through the exact
    // path.
    return mlInternal::IsFinite(r.x + r.y) ? r : mlInternal::InterpolateExact(t, a, b);
}
inline mlVector3D mlInterpolate(float t, const mlVector3D& a, const mlVector3D& b)
{
    const float u = 1.0f - t;
    const mlVector3D r(a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t);
    return mlInternal::SumIsFinite(r.x, r.y, r.z) ? r : mlInternal::InterpolateExact(t, a, b);
}
inline mlVector4D mlInterpolate(float t, const mlVector4D& a, const mlVector4D& b)
{
    const float u = 1.0f - t;
    const mlVector4D r(a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t);
    return mlInternal::SumIsFinite(r.x, r.y, r.z, r.w) ? r : mlInternal::InterpolateExact(t, a, b);
}

// a × b; the fourth float is a's.
inline mlVector3D mlVectorCross(const mlVector3D& a, const mlVector3D& b)
{
    // The order of the operands sets the sign: X × Y gives 1 × 1 - 0 × 0 = 1 in z, so Z, while Y ×
    // X gives -Z.
    mlVector3D r(a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y);
    r.w = a.w;
    return mlInternal::SumIsFinite(r.x, r.y, r.z) ? r : mlInternal::CrossExact(a, b);
}

// Length of a - b.
inline float mlDistanceBetween(const mlVector3D& a, const mlVector3D& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    // If a difference has already overflowed, the square is infinite and DistanceExact subtracts
    // again in double. Equal points give 0, which also takes that path and returns 0.
    const float squared = dx * dx + dy * dy + dz * dz;
    return mlInternal::IsNormalLength(squared) ? std::sqrt(squared) : mlInternal::DistanceExact(a, b);
}

// (x, y, z, 0).
inline mlVector4D mlVectorConvertTo4D(const mlVector3D& v)
{
    // The source's own w is ignored, as it may hold a leftover value.
    return {v.x, v.y, v.z, 0.0f};
}

// (x, y, z).
inline mlVector3D mlVectorConvertTo3D(const mlVector4D& v)
{
    // w is dropped, not divided by, so this is no perspective projection.
    return {v.x, v.y, v.z};
}

// Being constexpr, these can be used in other constant initialisers, such as the default
// constructor of mlTransform.
inline constexpr mlVector3D mlVectorX(1.0f, 0.0f, 0.0f);
inline constexpr mlVector3D mlVectorY(0.0f, 1.0f, 0.0f);
inline constexpr mlVector3D mlVectorZ(0.0f, 0.0f, 1.0f);
inline constexpr mlVector2D mlVector2DZero(0.0f, 0.0f);
inline constexpr mlVector3D mlVector3DZero(0.0f, 0.0f, 0.0f);
inline constexpr mlVector4D mlVector4DZero(0.0f, 0.0f, 0.0f, 0.0f);
inline constexpr mlVector2D mlVector2DOne(1.0f, 1.0f);
inline constexpr mlVector3D mlVector3DOne(1.0f, 1.0f, 1.0f);
inline constexpr mlVector4D mlVector4DOne(1.0f, 1.0f, 1.0f, 1.0f);
