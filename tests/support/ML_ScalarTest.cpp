/*
 * Checks the scalar helpers: angle wrapping and interpolation, the fast trigonometric
 * approximations, clamping, validity and roots. The approximations are swept against the standard
 * library with a fixed error bound, with tighter checks at chosen points. Wrapping and
 * interpolation use tables around the jump at pi. The last test runs extreme and out-of-domain
 * input through the functions, which must answer with finite numbers.
 */
#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace
{

constexpr float c_nan = std::numeric_limits<float>::quiet_NaN();
constexpr float c_infinity = std::numeric_limits<float>::infinity();

TEST(mlScalarTest, AngleNormaliseWrapsIntoHalfOpenRange)
{
    struct Case
    {
        float angle;
        float expected;
    };
    // The range includes -pi but not pi, so pi and 3 pi both come out as -pi.
    const Case cases[] = {
        {0.0f, 0.0f},
        {c_mlPi, -c_mlPi},
        {3.0f * c_mlPi, -c_mlPi},
        {-c_mlHalfPi, -c_mlHalfPi},
        {c_mlTwoPi + 0.5f, 0.5f},
        {-c_mlTwoPi - 0.5f, -0.5f},
        {1.0f, 1.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(mlAngleNormalise(c.angle), c.expected, 1e-4f) << "angle " << c.angle;
    }
    EXPECT_EQ(mlAngleNormalise(c_mlPi), -c_mlPi);
}

TEST(mlScalarTest, AngleNormaliseStaysInRangeForFarAngles)
{
    // Below -631 radians a truncating wrap leaves the range; huge angles have no fraction left.
    for (float angle : {-700.0f, -5000.25f, 1e6f, -1e6f, 1e30f, -1e30f, FLT_MAX, -FLT_MAX})
    {
        // The upper bound is strict: rounding must not let a result land on pi itself.
        const float wrapped = mlAngleNormalise(angle);
        EXPECT_GE(wrapped, -c_mlPi) << angle;
        EXPECT_LT(wrapped, c_mlPi) << angle;
    }
    // Staying in range is not enough. Equal sines show that whole turns were removed and the angle
    // is still the same one.
    EXPECT_NEAR(std::sin(mlAngleNormalise(-700.0f)), std::sin(-700.0), 2e-3);
}

TEST(mlScalarTest, FastSineAndCosineFollowTheLibraryOnTheReducedRange)
{
    for (int i = -1000; i <= 1000; ++i)
    {
        const float x = c_mlPi * static_cast<float>(i) / 1000.0f;
        EXPECT_NEAR(mlSinFast(x), std::sin(x), 0.00042f) << x;
        // The cosine is given a wrapped angle, so for i = 1000 it is evaluated at -pi instead of
        // pi.
        EXPECT_NEAR(mlCosFast(mlAngleNormalise(x)), std::cos(x), 0.0005f) << x;
        float s, c;
        mlSinCosFast(x, s, c);
        // The combined function must return the very same values as the separate ones, so callers
        // can switch between them freely.
        EXPECT_EQ(s, mlSinFast(x));
        EXPECT_EQ(c, mlCosFast(x));
    }
    EXPECT_NEAR(mlSinFast(c_mlHalfPi), 1.0f, 5e-5f);
    EXPECT_NEAR(mlCosFast(c_mlPi), -1.0f, 5e-5f);
    EXPECT_NEAR(mlCosFast(0.0f), 1.0f, 5e-5f);
}

TEST(mlScalarTest, FastArcFunctionsAreExactAtTheEndsAndCloseBetween)
{
    EXPECT_EQ(mlArcCosFast(1.0f), 0.0f);
    EXPECT_FLOAT_EQ(mlArcCosFast(-1.0f), c_mlPi);
    EXPECT_FLOAT_EQ(mlArcCosFast(0.0f), c_mlHalfPi);
    EXPECT_FLOAT_EQ(mlArcSinFast(1.0f), c_mlHalfPi);
    EXPECT_FLOAT_EQ(mlArcSinFast(-1.0f), -c_mlHalfPi);
    EXPECT_NEAR(mlArcSinFast(0.0f), 0.0f, 1e-6f);
    for (int i = -100; i <= 100; ++i)
    {
        const float x = static_cast<float>(i) / 100.0f;
        // The bound of 0.0081 radians is a little under half a degree.
        EXPECT_NEAR(mlArcCosFast(x), std::acos(x), 0.0081f) << x;
        EXPECT_NEAR(mlArcSinFast(x), std::asin(x), 0.0081f) << x;
    }
}

TEST(mlScalarTest, FastArcTangentMatchesForPositiveXAndY)
{
    // Accuracy is checked for positive arguments alone; for other signs the last test asks just
    // for a finite result.
    for (float y : {0.001f, 0.5f, 1.0f, 3.0f, 100.0f})
    {
        for (float x : {0.001f, 0.25f, 1.0f, 7.0f, 100.0f})
        {
            EXPECT_NEAR(mlArcTan2Fast(y, x), std::atan2(y, x), 1e-6f) << y << ", " << x;
        }
    }
}

TEST(mlScalarTest, ClampValidityAndRoots)
{
    EXPECT_EQ(mlClamp(5.0f, 0.0f, 1.0f), 1.0f);
    EXPECT_EQ(mlClamp(-1.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(mlClamp(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_EQ(mlClampT(7, 0, 5), 5);
    EXPECT_EQ(mlClampT(-2, 0, 5), 0);

    EXPECT_FALSE(mlIsValid(c_nan));
    EXPECT_FALSE(mlIsValid(c_infinity));
    EXPECT_FALSE(mlIsValid(-c_infinity));
    EXPECT_TRUE(mlIsValid(FLT_MAX));
    EXPECT_TRUE(mlIsValid(-FLT_MAX));
    EXPECT_TRUE(mlIsValid(0.0f));
    EXPECT_TRUE(mlIsValid(FLT_TRUE_MIN));

    EXPECT_EQ(mlSqrt(4.0f), 2.0f);
    // Negative input is treated by its magnitude, so the root of -4 is 2 and not NaN.
    EXPECT_EQ(mlSqrt(-4.0f), 2.0f);
    EXPECT_EQ(mlInvSqrt(4.0f), 0.5f);
    EXPECT_EQ(mlInvSqrt(-4.0f), 0.5f);
    // The reciprocal root of zero is capped at FLT_MAX in place of infinity, for either sign of
    // zero.
    EXPECT_EQ(mlInvSqrt(0.0f), FLT_MAX);
    EXPECT_EQ(mlInvSqrt(-0.0f), FLT_MAX);
}

TEST(mlScalarTest, AngleInterpolateTakesTheShortWay)
{
    struct Case
    {
        float t, a, b, expected;
    };
    // The start is moved by whole turns towards the end, and the result is not wrapped again. From
    // 3 to -3, the start becomes 3 - 2 pi = -3.283, which is what t = 0 returns, and the middle is
    // (-3.283 - 3) / 2 = -pi. In the other direction the middle is +pi.
    const Case cases[] = {
        {0.5f, 0.0f, 1.0f, 0.5f},
        {0.0f, 3.0f, -3.0f, 3.0f - c_mlTwoPi},
        {1.0f, 3.0f, -3.0f, -3.0f},
        {0.5f, 3.0f, -3.0f, -c_mlPi},
        {0.5f, -3.0f, 3.0f, c_mlPi},
        {0.5f, 10.0f * c_mlTwoPi + 0.5f, 0.0f, 0.25f},
        {0.5f, -10.0f * c_mlTwoPi - 0.5f, 0.0f, -0.25f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(mlAngleInterpolate(c.t, c.a, c.b), c.expected, 1e-4f)
            << c.t << ", " << c.a << ", " << c.b;
    }
    // An angle a huge number of turns away is shifted at once, not turn by turn.
    const float far = mlAngleInterpolate(0.5f, 1e30f, 0.0f);
    EXPECT_TRUE(std::isfinite(far));
}

TEST(mlScalarTest, NoNaNOrInfinityFromFiniteInput)
{
    const float edges[] = {0.0f,  -0.0f,  1.0f,    -1.0f,    2.0f,        -2.0f,
                           1e20f, -1e20f, FLT_MAX, -FLT_MAX, FLT_TRUE_MIN};
    for (float x : edges)
    {
        // mlSinFast does not wrap its argument: at 1e20 it overflows and clamps, as the end of
        // this test shows. Accurate results need an angle reduced beforehand, for example by
        // mlAngleNormalise.
        EXPECT_TRUE(std::isfinite(mlSinFast(x))) << x;
        EXPECT_TRUE(std::isfinite(mlCosFast(x))) << x;
        // The edges include 2 and beyond, where the library's arc cosine would return NaN.
        EXPECT_TRUE(std::isfinite(mlArcCosFast(x))) << x;
        EXPECT_TRUE(std::isfinite(mlArcSinFast(x))) << x;
        EXPECT_TRUE(std::isfinite(mlAngleNormalise(x))) << x;
        EXPECT_TRUE(std::isfinite(mlInvSqrt(x))) << x;
        for (float y : edges)
        {
            // The pairs include zero with zero, where a plain y / x would be NaN.
            EXPECT_TRUE(std::isfinite(mlArcTan2Fast(y, x))) << y << ", " << x;
            EXPECT_TRUE(std::isfinite(mlAngleInterpolate(0.5f, y, x))) << y << ", " << x;
        }
    }
    // An overflow keeps the sign of the exact result.
    EXPECT_EQ(mlSinFast(1e20f), FLT_MAX);
    EXPECT_EQ(mlSinFast(-1e20f), -FLT_MAX);
}

} // namespace
