#pragma once
// Scalar maths: square roots, the fast polynomial trigonometry of per-frame code and angle wrapping.
// The console's floating-point units never produce NaN or infinity from finite input: an overflow or a
// division by zero gives the largest float (with the sign of the exact result), and the square root of
// a negative value is that of its magnitude. Every operation of the maths library keeps that rule.

#include <bit>
#include <cmath>
#include <cstdint>

// Names an axis.
enum mlAxis : int
{
    mlAxis_X = 0,
    mlAxis_Y = 1,
    mlAxis_Z = 2,
};

constexpr float c_mlPi = 3.14159274f;
constexpr float c_mlHalfPi = 1.57079637f;
constexpr float c_mlTwoPi = 6.28318548f;
constexpr float c_mlDegreesToRadians = 0.017453292f;
constexpr float c_mlLargestFloat = 3.40282347e38f;

namespace mlInternal
{

// False for a NaN or an infinity.
inline bool IsFinite(float x)
{
    return std::fabs(x) <= c_mlLargestFloat;
}

// False when any value is a NaN or an infinity, and also (rarely) when their float sum overflows, which
// only sends a caller down its exact path for nothing. One test in place of one per value.
inline bool SumIsFinite(float a, float b, float c)
{
    return IsFinite((a + b) + c);
}
inline bool SumIsFinite(float a, float b, float c, float d)
{
    return IsFinite((a + b) + (c + d));
}

// An overflowed value becomes the largest float of its sign (a NaN passes through).
inline float Saturate(float x)
{
    return x > c_mlLargestFloat ? c_mlLargestFloat : (x < -c_mlLargestFloat ? -c_mlLargestFloat : x);
}

// Narrows an exact result, giving the largest float where it does not fit.
inline float Saturate(double x)
{
    return x > c_mlLargestFloat ? c_mlLargestFloat
                                : (x < -c_mlLargestFloat ? -c_mlLargestFloat : static_cast<float>(x));
}

// a / b; a zero divisor gives the largest float with the sign of a times the sign of b.
template <typename T>
inline T Divide(T a, T b)
{
    if (b == T(0))
    {
        return std::signbit(a) != std::signbit(b) ? T(-c_mlLargestFloat) : T(c_mlLargestFloat);
    }
    return a / b;
}

inline float DivideSaturated(float a, float b)
{
    return Saturate(Divide(a, b));
}

} // namespace mlInternal

// The processor's square root; a negative x gives the root of |x|.
inline float mlSqrt(float x)
{
    return std::sqrt(std::fabs(x));
}

// The standard library's sine, for the few users that want it exact rather than fast.
inline float mlSin(float x)
{
    return std::sin(x);
}

// 1 / sqrt(|x|); 0 gives the largest float.
inline float mlInvSqrt(float x)
{
    const float a = std::fabs(x);
    return a == 0.0f ? c_mlLargestFloat : 1.0f / std::sqrt(a);
}

// False for a NaN or an infinity (exponent bits all set), true otherwise (the largest float included).
inline bool mlIsValid(float x)
{
    return (std::bit_cast<uint32_t>(x) & 0x7f800000u) != 0x7f800000u;
}

// lo when x < lo, else hi when hi < x, else x.
inline float mlClamp(float x, float lo, float hi)
{
    return x < lo ? lo : (hi < x ? hi : x);
}

template <typename T>
constexpr T mlClampT(T x, T lo, T hi)
{
    return x < lo ? lo : (hi < x ? hi : x);
}

// The angle wrapped into [-pi, pi); pi maps to -pi.
inline float mlAngleNormalise(float a)
{
    // The offset of 100.5 turns keeps the value positive for the angles the game uses, so truncation
    // is its floor; below that the floor is taken. From 2^23 on the value has no fraction left.
    constexpr float c_noFraction = 8388608.0f;
    const float u = 100.5f + a * 0.15915494f;
    float fraction = 0.0f;
    if (u >= 0.0f && u < c_noFraction) [[likely]]
    {
        fraction = u - static_cast<float>(static_cast<int32_t>(u));
    }
    else if (u < 0.0f && u > -c_noFraction)
    {
        fraction = u - std::floor(u);
    }
    return c_mlTwoPi * (fraction - 0.5f);
}

// a shifted by whole turns until a - b lies in [-pi, pi], then a + t * (b - a).
float mlAngleInterpolate(float t, float a, float b);

// Polynomial sine for x in [-pi, pi] (within 0.00042); reduce with mlAngleNormalise first.
inline float mlSinFast(float x)
{
    const float x2 = x * x;
    const float p =
        1.00000691f +
        x2 * (-0.166667715f + x2 * (0.0083330255f + x2 * (-0.000198075504f + x2 * 2.49279992e-06f)));
    return mlInternal::Saturate(x * p);
}

// mlSinFast (x + pi/2), the sum wrapped once when it reaches pi.
inline float mlCosFast(float x)
{
    float y = x + c_mlHalfPi;
    if (y >= c_mlPi)
    {
        y -= c_mlTwoPi;
    }
    return mlSinFast(y);
}

// Sine and cosine at once, as mlSinFast and mlCosFast.
inline void mlSinCosFast(float x, float& sine, float& cosine)
{
    sine = mlSinFast(x);
    cosine = mlCosFast(x);
}

// Arc cosine for x in [-1, 1], within 0.0081 radian; exact at -1, 0 and 1.
inline float mlArcCosFast(float x)
{
    constexpr float c_root2 = 1.41421354f;
    constexpr float c_square = 0.156582832f;
    if (x >= 0.0f)
    {
        const float t = 1.0f - x;
        return mlInternal::Saturate(c_root2 * mlSqrt(t) + c_square * (t * t));
    }
    const float t = 1.0f + x;
    return mlInternal::Saturate(c_mlPi - c_root2 * mlSqrt(t) - c_square * (t * t));
}

// pi/2 - mlArcCosFast (x).
inline float mlArcSinFast(float x)
{
    return mlInternal::Saturate(c_mlHalfPi - mlArcCosFast(x));
}

// The angle of (x, y) for x and y both positive (within 1e-7); the polynomial diverges outside that
// quarter.
inline float mlArcTan2Fast(float y, float x)
{
    using mlInternal::Saturate;
    const float t = mlInternal::DivideSaturated(Saturate(y - x), Saturate(y + x));
    const float t2 = t * t;
    const float p =
        0.999999344f +
        t2 * (-0.333298564f +
              t2 * (0.199465364f +
                    t2 * (-0.139085338f +
                          t2 * (0.0964200422f +
                                t2 * (-0.055909887f + t2 * (0.0218612291f + t2 * -0.00405405788f))))));
    return Saturate(0.785398185f + t * p);
}
