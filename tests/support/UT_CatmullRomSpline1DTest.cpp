/*
 * Evaluates the one-dimensional spline at its knots, between them, outside its range and with too
 * few knots.
 */
#include "support/UT_CatmullRomSpline1D.h"

#include <gtest/gtest.h>

namespace
{

TEST(utCatmullRomSpline1DTest, TheLinearKnotsGiveTheArgumentClampedToOneTurn)
{
    const struct
    {
        float t, value;
    } cases[] = {{0.0f, 0.0f}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {-3.0f, 0.0f}, {7.0f, 1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(c_catmullRomLinear(c.t), c.value, 1e-6f) << c.t;
}

TEST(utCatmullRomSpline1DTest, TheCurveRunsFromTheSecondToTheNextToLastKnotThroughTheInnerKnots)
{
    const float knots[] = {5.0f, 0.0f, 0.6f, 0.8f, 0.9f, 3.0f};
    // The outer two knots only shape the ends, so six knots make three segments and thirds land on
    // knots.
    const utCatmullRomSpline1D curve{6, knots};
    EXPECT_FLOAT_EQ(curve(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve(1.0f / 3.0f), 0.6f);
    EXPECT_FLOAT_EQ(curve(2.0f / 3.0f), 0.8f);
    EXPECT_FLOAT_EQ(curve(1.0f), 0.9f);
    // Halfway along the first segment: the uniform Catmull-Rom blend of its four knots.
    const float f = 0.5f;
    // By hand: 0.5 * (-2.2 + 0.5 * (5.8 - 1.5)) = -0.025; the outer knot at 5 bends the curve
    // below zero.
    const float expected =
        0.0f + f * (-0.5f * 5.0f + 0.5f * 0.6f +
                    f * ((5.0f - 0.0f + 1.2f - 0.4f) + f * (-2.5f + 0.0f - 0.9f + 0.4f)));
    EXPECT_NEAR(curve(1.0f / 6.0f), expected, 1e-5f);
}

TEST(utCatmullRomSpline1DTest, FewerThanFourKnotsGiveZero)
{
    // One segment needs four knots.
    const float knots[] = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ((utCatmullRomSpline1D{3, knots})(0.5f), 0.0f);
    EXPECT_EQ(utCatmullRomSpline1D{}(0.5f), 0.0f);
}

} // namespace
