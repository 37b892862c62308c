#pragma once
// Arithmetic with the vector unit's rules, for the VU1 programs written in C++. The unit has no
// infinities and no NaNs: results beyond the float range become the largest float of their sign,
// division by zero gives the largest float with the sign of the operands, and the conversions to
// fixed point truncate toward zero and saturate to the 32-bit range.

#include <cmath>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct vuVector
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

namespace vuMath
{

constexpr float c_max = 3.40282347e38f;

// Brings an infinity or NaN into range (NaN counts as positive).
inline float Clamp(float v)
{
    if (std::isnan(v))
        return c_max;
    if (v > c_max)
        return c_max;
    if (v < -c_max)
        return -c_max;
    return v;
}

inline float Add(float a, float b)
{
    return Clamp(a + b);
}
inline float Sub(float a, float b)
{
    return Clamp(a - b);
}
inline float Mul(float a, float b)
{
    return Clamp(a * b);
}
inline float Madd(float acc, float a, float b)
{
    return Clamp(acc + a * b);
}

// a / b; b = 0 gives the largest float with the sign of a xor b (also for 0 / 0).
inline float Div(float a, float b)
{
    if (b == 0.0f)
        return std::signbit(a) != std::signbit(b) ? -c_max : c_max;
    return Clamp(a / b);
}

// Square root of |a|.
inline float Sqrt(float a)
{
    return std::sqrt(std::fabs(a));
}

// a / sqrt(|b|); b = 0 gives the largest float with the sign of a.
inline float Rsqrt(float a, float b)
{
    if (b == 0.0f)
        return std::signbit(a) ? -c_max : c_max;
    return Clamp(a / std::sqrt(std::fabs(b)));
}

// e to the power -x, as the elementary function unit's EEXP.
inline float Eexp(float x)
{
    return Clamp(std::exp(-x));
}

// Float to fixed point with the given fraction bits (FTOI0, FTOI4, FTOI12, FTOI15): truncation toward
// zero, saturation at the 32-bit limits.
inline int32_t FloatToFixed(float v, int fractionBits)
{
    double scaled = static_cast<double>(Clamp(v)) * static_cast<double>(1u << fractionBits);
    if (scaled >= 2147483647.0)
        return INT32_MAX;
    if (scaled <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(scaled);
}
inline int32_t Ftoi0(float v)
{
    return FloatToFixed(v, 0);
}
inline int32_t Ftoi4(float v)
{
    return FloatToFixed(v, 4);
}
inline int32_t Ftoi12(float v)
{
    return FloatToFixed(v, 12);
}
inline int32_t Ftoi15(float v)
{
    return FloatToFixed(v, 15);
}

// Fixed point to float (ITOF0, ITOF4, ITOF12, ITOF15).
inline float FixedToFloat(int32_t v, int fractionBits)
{
    return static_cast<float>(v) / static_cast<float>(1u << fractionBits);
}
inline float Itof0(int32_t v)
{
    return FixedToFloat(v, 0);
}
inline float Itof4(int32_t v)
{
    return FixedToFloat(v, 4);
}
inline float Itof12(int32_t v)
{
    return FixedToFloat(v, 12);
}
inline float Itof15(int32_t v)
{
    return FixedToFloat(v, 15);
}

// Component-wise operations on four-float vectors.
inline vuVector Add(const vuVector& a, const vuVector& b)
{
    return {Add(a.x, b.x), Add(a.y, b.y), Add(a.z, b.z), Add(a.w, b.w)};
}
inline vuVector Sub(const vuVector& a, const vuVector& b)
{
    return {Sub(a.x, b.x), Sub(a.y, b.y), Sub(a.z, b.z), Sub(a.w, b.w)};
}
inline vuVector Mul(const vuVector& a, const vuVector& b)
{
    return {Mul(a.x, b.x), Mul(a.y, b.y), Mul(a.z, b.z), Mul(a.w, b.w)};
}
inline vuVector Mul(const vuVector& a, float s)
{
    return {Mul(a.x, s), Mul(a.y, s), Mul(a.z, s), Mul(a.w, s)};
}

// Row vector times the matrix of four rows (the MULA/MADDA chain of a transform): each component
// ((x r0 + y r1) + z r2) + w r3, then clamped.
inline vuVector Transform(const vuVector& v, const vuVector rows[4])
{
#if defined(__SSE2__)
    // The four components side by side, each summed in the same order; min takes its second operand for
    // a NaN, so NaN becomes the largest float as in Clamp.
    static_assert(sizeof(vuVector) == 16, "four floats");
    __m128 sum = _mm_mul_ps(_mm_set1_ps(v.x), _mm_loadu_ps(&rows[0].x));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(v.y), _mm_loadu_ps(&rows[1].x)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(v.z), _mm_loadu_ps(&rows[2].x)));
    sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(v.w), _mm_loadu_ps(&rows[3].x)));
    sum = _mm_max_ps(_mm_min_ps(sum, _mm_set1_ps(c_max)), _mm_set1_ps(-c_max));
    vuVector out;
    _mm_storeu_ps(&out.x, sum);
    return out;
#else
    vuVector r;
    r.x = Clamp(v.x * rows[0].x + v.y * rows[1].x + v.z * rows[2].x + v.w * rows[3].x);
    r.y = Clamp(v.x * rows[0].y + v.y * rows[1].y + v.z * rows[2].y + v.w * rows[3].y);
    r.z = Clamp(v.x * rows[0].z + v.y * rows[1].z + v.z * rows[2].z + v.w * rows[3].z);
    r.w = Clamp(v.x * rows[0].w + v.y * rows[1].w + v.z * rows[2].w + v.w * rows[3].w);
    return r;
#endif
}
} // namespace vuMath
