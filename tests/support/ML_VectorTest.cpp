/*
 * Checks the arithmetic of the 2D, 3D and 4D vectors, often with zero tolerance because the chosen
 * numbers are exact in float. Between two vectors the * operator is the dot product. One rule runs
 * through the tests with huge input: a result beyond the float range stops at plus or minus
 * FLT_MAX, and an intermediate overflow must not spoil a result that fits. The normalising tests
 * also cover the other end, down to denormal and zero vectors.
 */
#include "support/ML_Vector.h"

#include "tests/support/ML_TestHelpers.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{

TEST(mlVector3DTest, FourthFloatIsCopiedAndZeroFromComponents)
{
    mlVector3D a(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(a.w, 0.0f);
    a.w = 7.0f;
    const mlVector3D b = a;
    EXPECT_EQ(b.w, 7.0f);
    mlVector3D c(0.0f, 0.0f, 0.0f);
    c = a;
    EXPECT_EQ(c.w, 7.0f);

    // The fourth float does not survive the trip through the packed form: 7 goes in and 0 comes
    // back.
    const mlVector3DPacked packed(a);
    const mlVector3D back = packed;
    EXPECT_EQ(back.x, 1.0f);
    EXPECT_EQ(back.y, 2.0f);
    EXPECT_EQ(back.z, 3.0f);
    EXPECT_EQ(back.w, 0.0f);
}

TEST(mlVector3DTest, ArithmeticAndProducts)
{
    const mlVector3D a(1.0f, 2.0f, 3.0f);
    const mlVector3D b(4.0f, -5.0f, 6.0f);
    EXPECT_TRUE(Near(a + b, {5.0f, -3.0f, 9.0f}, 0.0f));
    EXPECT_TRUE(Near(a - b, {-3.0f, 7.0f, -3.0f}, 0.0f));
    EXPECT_TRUE(Near(a * 2.0f, {2.0f, 4.0f, 6.0f}, 0.0f));
    EXPECT_TRUE(Near(2.0f * a, {2.0f, 4.0f, 6.0f}, 0.0f));
    EXPECT_TRUE(Near(-a, {-1.0f, -2.0f, -3.0f}, 0.0f));
    EXPECT_EQ(a * b, 12.0f);
    EXPECT_EQ(a.MagnitudeSquared(), 14.0f);
    EXPECT_FLOAT_EQ(mlVector3D(2.0f, 3.0f, 6.0f).Magnitude(), 7.0f);
    // The difference is (2, 3, 6), and 4 + 9 + 36 = 49 gives 7.
    EXPECT_FLOAT_EQ(mlDistanceBetween(a, {3.0f, 5.0f, 9.0f}), 7.0f);

    mlVector3D c = a;
    c += b;
    c -= mlVector3D(1.0f, 1.0f, 1.0f);
    c *= 0.5f;
    EXPECT_TRUE(Near(c, {2.0f, -2.0f, 4.0f}, 0.0f));

    EXPECT_TRUE(Near(mlInterpolate(0.0f, a, b), a, 0.0f));
    EXPECT_TRUE(Near(mlInterpolate(1.0f, a, b), b, 0.0f));
    EXPECT_TRUE(Near(mlInterpolate(0.5f, a, b), {2.5f, -1.5f, 4.5f}, 0.0f));

    // Widening fills the fourth component with zero, not one; narrowing drops it.
    const mlVector4D wide = mlVectorConvertTo4D(a);
    EXPECT_TRUE(Near(wide, {1.0f, 2.0f, 3.0f, 0.0f}, 0.0f));
    EXPECT_TRUE(Near(mlVectorConvertTo3D(mlVector4D(1.0f, 2.0f, 3.0f, 4.0f)), a, 0.0f));
}

TEST(mlVector3DTest, CrossProductIsRightHanded)
{
    struct Case
    {
        mlVector3D a, b, expected;
    };
    // Swapping the operands flips the sign, and parallel operands give zero. The mixed case is (2
    // * 6 - 3 * 5, 3 * 4 - 1 * 6, 1 * 5 - 2 * 4).
    const Case cases[] = {
        {mlVectorX, mlVectorY, mlVectorZ},
        {mlVectorY, mlVectorZ, mlVectorX},
        {mlVectorZ, mlVectorX, mlVectorY},
        {mlVectorY, mlVectorX, -mlVectorZ},
        {{1.0f, 2.0f, 3.0f}, {4.0f, 5.0f, 6.0f}, {-3.0f, 6.0f, -3.0f}},
        {{1.0f, 2.0f, 3.0f}, {2.0f, 4.0f, 6.0f}, mlVector3DZero},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Near(mlVectorCross(c.a, c.b), c.expected, 0.0f));
    }
    mlVector3D a = mlVectorX;
    // The result takes its w from the first operand.
    a.w = 5.0f;
    EXPECT_EQ(mlVectorCross(a, mlVectorY).w, 5.0f);
}

TEST(mlVector3DTest, NormaliseGivesUnitLengthAndKeepsZero)
{
    // Squaring 1e-30 in float would underflow to zero and squaring 1e30 would overflow, so
    // dividing by a length summed in float would fail for these.
    const mlVector3D cases[] = {
        {3.0f, 4.0f, 0.0f},      {0.0f, 0.0f, -2.0f},  {1e-30f, 0.0f, 0.0f},
        {1e-44f, -1e-44f, 0.0f}, {1e30f, 1e30f, 0.0f}, {FLT_MAX, FLT_MAX, -FLT_MAX},
    };
    for (const mlVector3D& c : cases)
    {
        mlVector3D v = c;
        v.Normalise();
        // The reference length is worked out in double, whose range holds the squares of all these
        // inputs, FLT_MAX included.
        const double length = std::sqrt(double(c.x) * c.x + double(c.y) * c.y + double(c.z) * c.z);
        EXPECT_TRUE(Near(v, {float(c.x / length), float(c.y / length), float(c.z / length)}, 1e-6f)) << c;
    }

    // Zero has no direction; it stays zero instead of becoming 0 / 0.
    mlVector3D zero = mlVector3DZero;
    zero.Normalise();
    EXPECT_TRUE(Near(zero, mlVector3DZero, 0.0f));
    mlVector2D zero2D = mlVector2DZero;
    zero2D.Normalise();
    EXPECT_EQ(zero2D.x, 0.0f);
    EXPECT_EQ(zero2D.y, 0.0f);
    mlVector2D v2D(-3.0f, 4.0f);
    v2D.Normalise();
    EXPECT_FLOAT_EQ(v2D.x, -0.6f);
    EXPECT_FLOAT_EQ(v2D.y, 0.8f);
}

TEST(mlVector3DTest, NormaliseSafeRefusesTinyAndHugeVectors)
{
    struct Case
    {
        mlVector3D v;
        bool normalised;
    };
    // Lengths of 1.41e-18 and 7.07e17 are refused while 1e-17 and 1.41e17 are accepted, so the
    // limits lie between them.
    const Case cases[] = {
        {{1e-19f, 0.0f, 0.0f}, false}, {{1e-18f, 1e-18f, 0.0f}, false}, {mlVector3DZero, false},
        {{1e18f, 0.0f, 0.0f}, false},  {{5e17f, 5e17f, 1.0f}, false},   {{2.0f, 0.0f, 0.0f}, true},
        {{1e-17f, 0.0f, 0.0f}, true},  {{1e17f, -1e17f, 0.0f}, true},
    };
    for (const Case& c : cases)
    {
        mlVector3D v = c.v;
        EXPECT_EQ(v.NormaliseSafe(), c.normalised) << c.v;
        if (c.normalised)
        {
            EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-6f) << c.v;
        }
        else
        {
            // A refused vector is left as it was, so a caller still has its input after a false
            // return.
            EXPECT_TRUE(Near(v, c.v, 0.0f));
        }
    }
}

TEST(mlVector3DTest, NoNaNOrInfinityFromFiniteInput)
{
    const mlVector3D big(FLT_MAX, FLT_MAX, -FLT_MAX);
    const mlVector3D other(FLT_MAX, -FLT_MAX, FLT_MAX);
    EXPECT_TRUE(Near(big + big, big, 0.0f));
    // Each component is clamped by itself: x is FLT_MAX - FLT_MAX = 0, while y and z overflow in
    // opposite directions.
    EXPECT_TRUE(Near(big - other, {0.0f, FLT_MAX, -FLT_MAX}, 0.0f));
    EXPECT_TRUE(Near(big * 2.0f, big, 0.0f));
    mlVector3D grown = big;
    grown += big;
    grown *= 4.0f;
    EXPECT_TRUE(Near(grown, big, 0.0f));

    // Float sums of overflowed products would be inf - inf; the exact results are finite.
    EXPECT_EQ(mlVector3D(FLT_MAX, FLT_MAX, 0.0f) * mlVector3D(FLT_MAX, -FLT_MAX, 0.0f), 0.0f);
    EXPECT_EQ(big * big, FLT_MAX);
    EXPECT_EQ(big * other, -FLT_MAX);
    EXPECT_EQ(big.MagnitudeSquared(), FLT_MAX);
    EXPECT_EQ(big.Magnitude(), FLT_MAX);
    // The square, 1e60, does not fit a float, but the length does and must come out unclamped.
    EXPECT_FLOAT_EQ(mlVector3D(1e30f, 0.0f, 0.0f).Magnitude(), 1e30f);
    EXPECT_EQ(mlDistanceBetween({-FLT_MAX, 0.0f, 0.0f}, {FLT_MAX, 0.0f, 0.0f}), FLT_MAX);
    EXPECT_FLOAT_EQ(mlDistanceBetween({-1e30f, 0.0f, 0.0f}, {1e30f, 0.0f, 0.0f}), 2e30f);
    // Each component is a difference of two equal products that overflow, which in float would be
    // inf - inf, or NaN.
    EXPECT_TRUE(Near(mlVectorCross(big, big), mlVector3DZero, 0.0f));
    EXPECT_TRUE(
        Near(mlVectorCross({FLT_MAX, 0.0f, 0.0f}, {0.0f, FLT_MAX, 0.0f}), {0.0f, 0.0f, FLT_MAX}, 0.0f));
    // The step from -big to big is twice FLT_MAX; clamping it before halving would miss the
    // midpoint at zero.
    EXPECT_TRUE(Near(mlInterpolate(0.5f, -big, big), mlVector3DZero, 0.0f));
    EXPECT_TRUE(Near(mlInterpolate(FLT_MAX, mlVector3DZero, big), big, 0.0f));
}

TEST(mlVector2DTest, ArithmeticAndEdges)
{
    const mlVector2D a(1.0f, 2.0f);
    const mlVector2D b(3.0f, -4.0f);
    const mlVector2D sum = a + b;
    EXPECT_EQ(sum.x, 4.0f);
    EXPECT_EQ(sum.y, -2.0f);
    const mlVector2D scaled = 2.0f * (a - b);
    EXPECT_EQ(scaled.x, -4.0f);
    EXPECT_EQ(scaled.y, 12.0f);
    EXPECT_EQ(a * b, -5.0f);
    EXPECT_EQ(b.Magnitude(), 5.0f);
    EXPECT_EQ(b.MagnitudeSquared(), 25.0f);
    // A quarter of the way: 1 + 0.25 * 2 = 1.5 and 2 - 0.25 * 6 = 0.5.
    const mlVector2D middle = mlInterpolate(0.25f, a, b);
    EXPECT_EQ(middle.x, 1.5f);
    EXPECT_EQ(middle.y, 0.5f);

    EXPECT_EQ(mlVector2D(FLT_MAX, FLT_MAX) * mlVector2D(FLT_MAX, -FLT_MAX), 0.0f);
    EXPECT_EQ(mlVector2D(FLT_MAX, 0.0f).Magnitude(), FLT_MAX);
    mlVector2D huge(FLT_MAX, -FLT_MAX);
    huge.Normalise();
    EXPECT_FLOAT_EQ(huge.x, 0.70710678f);
    EXPECT_FLOAT_EQ(huge.y, -0.70710678f);
}

TEST(mlVector4DTest, ArithmeticAndEdges)
{
    const mlVector4D a(1.0f, 2.0f, 3.0f, 4.0f);
    const mlVector4D b(-1.0f, 1.0f, 0.5f, 2.0f);
    EXPECT_TRUE(Near(a + b, {0.0f, 3.0f, 3.5f, 6.0f}, 0.0f));
    EXPECT_TRUE(Near(a - b, {2.0f, 1.0f, 2.5f, 2.0f}, 0.0f));
    EXPECT_TRUE(Near(0.5f * a, {0.5f, 1.0f, 1.5f, 2.0f}, 0.0f));
    // All four components count: -1 + 2 + 1.5 + 8 = 10.5.
    EXPECT_EQ(a * b, 10.5f);
    EXPECT_FLOAT_EQ(mlVector4D(1.0f, 1.0f, 1.0f, 1.0f).Magnitude(), 2.0f);
    EXPECT_TRUE(Near(mlInterpolate(0.5f, a, b), {0.0f, 1.5f, 1.75f, 3.0f}, 0.0f));
    mlVector4D c = a;
    c += b;
    c *= 2.0f;
    EXPECT_TRUE(Near(c, {0.0f, 6.0f, 7.0f, 12.0f}, 0.0f));

    const mlVector4D big(FLT_MAX, -FLT_MAX, FLT_MAX, -FLT_MAX);
    EXPECT_EQ(big * mlVector4DOne, 0.0f);
    EXPECT_EQ(big * big, FLT_MAX);
    // The exact length is 2 * FLT_MAX, so it is clamped.
    EXPECT_EQ(big.Magnitude(), FLT_MAX);
    EXPECT_TRUE(Near(big + big, big, 0.0f));
}

} // namespace
