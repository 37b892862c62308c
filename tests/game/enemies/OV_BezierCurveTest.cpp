// The curve the flying creatures follow: its ends, its length, its direction and the sign of its
// bend in the ground plane.

#include "game/enemies/OV_BezierCurve.h"

#include "support/ML_Euler.h"

#include <gtest/gtest.h>

#include <cmath>

namespace ovBezierCurveTests
{

TEST(ovBezierCurveTest, TheEndsClampTheParameterAndTheLengthFollowsTheChords)
{
    ovBezierCurve curve;
    EXPECT_FALSE(curve.IsValid());
    const mlVector3D a(1.0f, 2.0f, 3.0f);
    curve.Initialise(a, a, a, a);
    EXPECT_TRUE(curve.IsValid());
    EXPECT_EQ(curve.GetLength(), 0.0f);
    EXPECT_EQ(curve.GetCurveLength(1.0f, 0.05f), 0.0f);

    const mlVector3D p0(0.0f, 0.0f, 0.0f), p3(9.0f, 0.0f, 0.0f);
    curve.Initialise(p0, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(6.0f, 0.0f, 0.0f), p3);
    EXPECT_EQ(curve.GetPosition(-0.5f).x, 0.0f);
    EXPECT_EQ(curve.GetPosition(2.0f).x, 9.0f);
    EXPECT_NEAR(curve.GetPosition(0.5f).x, 4.5f, 1e-5f);
    EXPECT_NEAR(curve.GetLength(), 9.0f, 0.01f);
    // Samples up to but not at the end.
    EXPECT_NEAR(curve.GetCurveLength(1.0f, 0.05f), 9.0f * 0.95f, 1e-3f);
    EXPECT_EQ(curve.GetCurveLength(0.05f, 0.05f), 0.0f);

    ovBezierCurve copy;
    copy = curve;
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetControlPoint(3).x, 9.0f);
    EXPECT_NEAR(copy.GetLength(), curve.GetLength(), 1e-5f);
}

TEST(ovBezierCurveTest, TheDirectionAndOrientationFollowTheCurveAndALeftBendIsNegative)
{
    ovBezierCurve straight;
    straight.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(0.0f, 6.0f, 0.0f),
                        mlVector3D(0.0f, 9.0f, 0.0f));
    EXPECT_EQ(straight.GetCurvatureXY(0.5f, 1.0f / 30.0f, 0.05f), 0.0f);
    const mlVector3D d = straight.GetDirectionVector(0.99f, 0.025f);
    EXPECT_GT(d.y, 0.0f);
    EXPECT_NEAR(mlEulerAnglesFromQuaternion(straight.GetOrientation(0.3f, 0.025f)).z, 1.5707963f, 1e-4f);

    struct Case
    {
        float endX;
        bool negative;
    } const cases[] = {{-5.0f, true}, {5.0f, false}};
    for (const Case& c : cases)
    {
        // Heading north, bending to the west (left) or the east.
        ovBezierCurve bend;
        bend.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 5.0f, 0.0f), mlVector3D(c.endX, 5.0f, 0.0f),
                        mlVector3D(c.endX, 5.0f, 0.0f));
        const float curvature = bend.GetCurvatureXY(0.5f, 1.0f / 30.0f, 0.05f);
        EXPECT_EQ(curvature < 0.0f, c.negative);
        EXPECT_NE(curvature, 0.0f);
    }
    // No time: no rate.
    ovBezierCurve bend;
    bend.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 5.0f, 0.0f), mlVector3D(5.0f, 5.0f, 0.0f),
                    mlVector3D(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(bend.GetCurvatureXY(0.5f, 0.0f, 0.05f), 0.0f);
}

} // namespace ovBezierCurveTests
