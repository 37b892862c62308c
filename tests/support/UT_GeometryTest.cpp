/*
 * Each test feeds one or two of the geometry helpers inputs whose answers can be worked out on
 * paper, then compares the result exactly where the floats allow it and within a tolerance where
 * roots or trigonometry round. Planes are four-component vectors: the unit normal in x, y, z and
 * the distance along it in w. Degenerate input such as zero-length lines, coincident points or a
 * zero normal is tried beside the ordinary cases, because the helpers promise a defined result
 * there. The tests share no state except the scripted draws, which their one user resets first.
 */
#include "support/UT_Geometry.h"

#include "ML_TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// A point p lies on the plane when its dot product with the normal equals w, so w is the offset
// itself and not its negative: for z = 7 the distance is 7 - 2 = 5.
const mlVector4D c_groundUp(0.0f, 0.0f, 1.0f, 2.0f); // the plane z = 2, facing up

uint32_t s_draws[3];
int s_drawIndex = 0;
// Plays back s_draws in order. The array holds three values, so a test fills it, sets s_drawIndex
// to 0 and may then take at most three draws.
uint32_t ScriptedDraw()
{
    return s_draws[s_drawIndex++];
}

bool Finite(const mlVector3D& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

TEST(utGeometryTest, PlaneDistancesAndClosestPoints)
{
    EXPECT_EQ(utSignedDistanceFromPlane({5.0f, -3.0f, 7.0f}, c_groundUp), 5.0f);
    EXPECT_EQ(utSignedDistanceFromPlane({0.0f, 0.0f, 0.5f}, c_groundUp), -1.5f);
    EXPECT_TRUE(
        Near(utClosestPointOnPlaneToPoint(c_groundUp, {5.0f, -3.0f, 7.0f}), {5.0f, -3.0f, 2.0f}, 0.0f));
    // Reversing negates all four components, which keeps the same set of points but swaps the
    // sides: z = 7 now gives -7 - (-2) = -5.
    const mlVector4D reversed = utReversePlane(c_groundUp);
    EXPECT_TRUE(Near(reversed, {0.0f, 0.0f, -1.0f, -2.0f}, 0.0f));
    EXPECT_EQ(utSignedDistanceFromPlane({1.0f, 1.0f, 7.0f}, reversed), -5.0f);
}

TEST(utGeometryTest, PlaneThroughThreePoints)
{
    // Anticlockwise seen from above: the normal points up.
    const mlVector4D plane =
        utPlaneIntersectingPoints({1.0f, 0.0f, 3.0f}, {0.0f, 1.0f, 3.0f}, {0.0f, 0.0f, 3.0f});
    EXPECT_TRUE(Near(plane, {0.0f, 0.0f, -1.0f, -3.0f}, 1e-6f) ||
                Near(plane, {0.0f, 0.0f, 1.0f, 3.0f}, 1e-6f))
        << plane;
    // Both accepted signs describe the plane z = 3, so the distances of the three corners must be
    // zero whichever one came back.
    for (const mlVector3D& p : {mlVector3D(1, 0, 3), mlVector3D(0, 1, 3), mlVector3D(0, 0, 3)})
        EXPECT_NEAR(utSignedDistanceFromPlane(p, plane), 0.0f, 1e-6f);
    // Degenerate triangles: collinear and coincident points give the zero plane.
    const mlVector3D degenerate[][3] = {
        {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
        {{4, 5, 6}, {4, 5, 6}, {4, 5, 6}},
        {{0, 0, 0}, {1, 0, 0}, {1e-4f, 1e-9f, 0}},
    };
    // The last triangle is not exactly flat: its edges have a cross product about 1e-9 long. The
    // exact zero expected for it means that tiny areas count as degenerate too, instead of being
    // normalised into a noisy normal.
    for (const auto& t : degenerate)
        EXPECT_TRUE(Near(utPlaneIntersectingPoints(t[0], t[1], t[2]), mlVector4DZero, 0.0f));
}

TEST(utGeometryTest, LineMeetsPlane)
{
    struct Case
    {
        mlVector3D p, direction, expected;
    };
    // The answer is p + t * direction with t free to be negative. In the second row t = (2 - 10) /
    // 4 = -2, giving z = 10 - 8 = 2; in the slanted row t = 2 moves (0, 0, 4) to (2, 0, 2).
    const Case cases[] = {
        {{1, 1, 10}, {0, 0, -1}, {1, 1, 2}}, // straight down
        {{1, 1, 10}, {0, 0, 4}, {1, 1, 2}},  // pointing away: the line still meets it behind
        {{0, 0, 4}, {1, 0, -1}, {2, 0, 2}},  // slanted
        {{3, 4, 2}, {1, 0, 0}, {4, 4, 2}},   // lying in the plane: p + direction
        {{0, 0, 1}, {0, 0, 1}, {0, 0, 2}},   // p + direction on the plane
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(utPointProjectedOnPlane(c.p, c.direction, c_groundUp), c.expected, 1e-5f)) << c.p;
    // Parallel above the plane: far along the line, never a NaN.
    const mlVector3D parallel = utPointProjectedOnPlane({0, 0, 5}, {1, 0, 0}, c_groundUp);
    // The direction has no component along the normal, so a plain division would give infinity,
    // and infinity times the zero z component is NaN. The exact z of 5 shows that the huge step
    // leaves the other axes alone.
    EXPECT_TRUE(Finite(parallel));
    EXPECT_GT(parallel.x, 1e5f);
    EXPECT_EQ(parallel.z, 5.0f);
}

TEST(utGeometryTest, LineSegmentParametersAndClosestPoints)
{
    const mlVector3D a(1, 0, 0), b(5, 0, 0);
    // The parameter is the projection onto b - a divided by its squared length: (3 - 1) * 4 / 16 =
    // 0.5. The offset of 7 in y is at right angles to the segment and adds nothing.
    EXPECT_EQ(utLineSegmentTimeOfPoint(a, b, {3, 7, 0}), 0.5f);
    EXPECT_EQ(utLineSegmentTimeOfPoint(a, b, {-3, 0, 1}), -1.0f); // not clamped
    EXPECT_EQ(utLineSegmentTimeOfPoint(a, a, {3, 7, 0}), 0.0f);   // zero length: no division
    struct Case
    {
        mlVector3D p, expected;
    };
    // Here the parameter is clamped: the second point has -1.25 and lands on a, the third has 2
    // and lands on b.
    const Case cases[] = {{{3, 2, 0}, {3, 0, 0}}, {{-4, 1, 1}, {1, 0, 0}}, {{9, -1, 0}, {5, 0, 0}}};
    for (const Case& c : cases)
        EXPECT_TRUE(Near(utClosestPointOnLineSegmentToPoint(a, b, c.p), c.expected, 1e-6f)) << c.p;
    EXPECT_TRUE(Near(utClosestPointOnLineSegmentToPoint(a, a, {3, 3, 3}), a, 0.0f));
}

TEST(utGeometryTest, LineThroughSphere)
{
    float t1 = -7.0f, t2 = -7.0f;
    ASSERT_TRUE(utTimeOfLineIntersectionWithSphere({-2, 0, 0}, {2, 0, 0}, {0, 0, 0}, 1.0f, t1, t2));
    // The first output is the larger root. The line runs from x = -2 to x = 2, so it leaves the
    // unit sphere at x = 1, t = 3/4, and enters it at x = -1, t = 1/4.
    EXPECT_FLOAT_EQ(t1, 0.75f);
    EXPECT_FLOAT_EQ(t2, 0.25f);
    ASSERT_TRUE(
        utTimeOfLineIntersectionWithSphere({-2, 1, 0}, {2, 1, 0}, {0, 0, 0}, 1.0f, t1, t2)); // touching
    EXPECT_FLOAT_EQ(t1, 0.5f);
    EXPECT_FLOAT_EQ(t2, 0.5f);
    t1 = t2 = -7.0f;
    // The size argument is the squared radius: 4 means radius 2, which misses the line at y = 3,
    // while a radius of 4 would reach it.
    EXPECT_FALSE(utTimeOfLineIntersectionWithSphere({-2, 3, 0}, {2, 3, 0}, {0, 0, 0}, 4.0f, t1, t2));
    // A line of no length has no direction to solve along, so it reports no hit even though its
    // point is the sphere's centre.
    EXPECT_FALSE(utTimeOfLineIntersectionWithSphere({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 4.0f, t1, t2));
    // A miss leaves both outputs untouched, so callers must look at the return value before
    // reading them.
    EXPECT_EQ(t1, -7.0f);
    EXPECT_EQ(t2, -7.0f);
}

TEST(utGeometryTest, PointInsideConvexPolygonInEitherWinding)
{
    // The corners have different z values and one test point has z = 100: only x and y may
    // influence the answer. Seen from above, the shape is a 4 by 3 rectangle.
    const mlVector3D a(0, 0, 5), b(4, 0, 0), c(4, 3, 0), d(0, 3, -5);
    struct Case
    {
        mlVector3D p;
        bool inside;
    };
    const Case cases[] = {{{1, 1, 0}, true},
                          {{3.9f, 2.9f, 100}, true},
                          {{5, 1, 0}, false},
                          {{-0.1f, 1, 0}, false},
                          {{2, 4, 0}, false}};
    for (const Case& k : cases)
    {
        EXPECT_EQ(utPointInsideConvexPoly2D(k.p, 4, &a, &b, &c, &d), k.inside) << k.p;
        EXPECT_EQ(utPointInsideConvexPoly2D(k.p, 4, &d, &c, &b, &a), k.inside) << k.p;
        // Dropping d leaves the triangle under the diagonal y = 0.75x. The point (1, 1) is then
        // outside since 1 > 0.75, while (3.9, 2.9) stays inside since 2.9 < 2.925.
        EXPECT_EQ(utPointInsideConvexPoly2D(k.p, 3, &a, &b, &c), k.inside && k.p.y < k.p.x * 0.75f) << k.p;
    }
    // Two vertices count as inside; fewer as outside; a collinear triangle holds nothing off its line.
    EXPECT_TRUE(utPointInsideConvexPoly2D({9, 9, 9}, 2, &a, &b));
    EXPECT_FALSE(utPointInsideConvexPoly2D({0, 0, 0}, 1, &a));
    EXPECT_FALSE(utPointInsideConvexPoly2D({0, 0, 0}, 0));
    const mlVector3D e(8, 0, 0);
    EXPECT_FALSE(utPointInsideConvexPoly2D({2, 1, 0}, 3, &a, &b, &e));
}

TEST(utGeometryTest, BasisAxesOnAPlane)
{
    // The last normal points almost along -X. Its cross product with X is only about 0.0001 long,
    // so the checks on unit length and right angles cover the neighbourhood of the special case as
    // well.
    for (const mlVector3D& n : {mlVectorX, mlVectorZ, Unit(1, 2, 3), Unit(-1, 0, 0.0001f)})
    {
        mlVector3D u, v;
        utCalculateBasisAxesOnPlane(n, u, v);
        EXPECT_NEAR(u.Magnitude(), 1.0f, 1e-5f) << n;
        EXPECT_NEAR(v.Magnitude(), 1.0f, 1e-5f) << n;
        EXPECT_NEAR(u * n, 0.0f, 1e-5f) << n;
        EXPECT_NEAR(v * n, 0.0f, 1e-5f) << n;
        EXPECT_NEAR(u * v, 0.0f, 1e-5f) << n;
    }
    // The normal along X falls back to X × Y for the first axis: u = Z, v = Z × X = Y.
    mlVector3D u, v;
    utCalculateBasisAxesOnPlane(mlVectorX, u, v);
    EXPECT_TRUE(Near(u, mlVectorZ, 1e-6f)) << u;
    EXPECT_TRUE(Near(v, mlVectorY, 1e-6f)) << v;
    // A zero normal gives zero axes, not NaN.
    utCalculateBasisAxesOnPlane(mlVector3DZero, u, v);
    EXPECT_TRUE(Near(u, mlVector3DZero, 0.0f));
}

TEST(utGeometryTest, RotatedAndSphericalVectors)
{
    const float tolerance = 1e-3f;
    EXPECT_TRUE(Near(utRotatedVectorOnBasisAxes(c_mlHalfPi, mlVectorX, mlVectorY), mlVectorY, tolerance));
    // Angles beyond one turn are accepted: 7π is three full turns and a half, which ends opposite
    // the first axis.
    EXPECT_TRUE(Near(utRotatedVectorOnBasisAxes(7.0f * c_mlPi, mlVectorX, mlVectorY), -mlVectorX, tolerance));
    const mlVector3D centre(1, 2, 3);
    // The second angle is measured from +Z. At zero the first angle has no effect, so 0.3 still
    // gives the centre plus 2 along z.
    EXPECT_TRUE(Near(utSphericalCoordinatesToCartesian(0.3f, 0.0f, centre, 2.0f), {1, 2, 5}, tolerance));
    EXPECT_TRUE(
        Near(utSphericalCoordinatesToCartesian(c_mlHalfPi, c_mlHalfPi, centre, 2.0f), {1, 4, 3}, tolerance));
    EXPECT_TRUE(
        Near(utSphericalCoordinatesToCartesian(c_mlPi, c_mlHalfPi, centre, 1.0f), {0, 2, 3}, tolerance));
}

TEST(utGeometryTest, ComponentLimitsAndRamps)
{
    EXPECT_TRUE(Near(utMaxs({1, -5, 3}, {0, 2, 3}), {1, 2, 3}, 0.0f));
    EXPECT_TRUE(Near(utMins({1, -5, 3}, {0, 2, 3}), {0, -5, 3}, 0.0f));
    struct Case
    {
        float value, target, step, expected;
    };
    // A step never passes the target from either side: 0.9 + 0.3 stops at 1, and so does 1.2 -
    // 0.3. Only 2.0, further away than one step, moves by the full 0.3.
    const Case cases[] = {{0.0f, 1.0f, 0.3f, 0.3f}, {0.9f, 1.0f, 0.3f, 1.0f}, {1.2f, 1.0f, 0.3f, 1.0f},
                          {2.0f, 1.0f, 0.3f, 1.7f}, {1.0f, 1.0f, 0.3f, 1.0f}, {-5.0f, 5.0f, 1e38f, 5.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(utRampValueTo(c.value, c.target, c.step), c.expected) << c.value << " " << c.target;
}

TEST(utGeometryTest, AngleDifferencesAndWrapping)
{
    struct Case
    {
        float a, b, expected;
    };
    // The result is the unsigned shorter way round, between 0 and π. For 3 and -3 the plain
    // difference is 6, more than half a turn, so the answer is 2π - 6, about 0.28.
    const Case differences[] = {{0.1f, c_mlTwoPi - 0.1f, 0.2f},
                                {0.0f, c_mlPi, c_mlPi},
                                {3.0f, -3.0f, c_mlTwoPi - 6.0f},
                                {10.0f * c_mlPi + 0.5f, 0.0f, 0.5f},
                                {-1.0f, 1.0f, 2.0f}};
    for (const Case& c : differences)
        EXPECT_NEAR(utDifferenceBetweenAngles(c.a, c.b), c.expected, 2e-5f) << c.a << " " << c.b;

    // The middle value is only filler here, since wrapping takes one angle. For -13 three turns
    // are added, giving about 5.85.
    const Case wraps[] = {{-0.5f, 0, c_mlTwoPi - 0.5f},
                          {c_mlTwoPi, 0, 0.0f},
                          {7.0f, 0, 7.0f - c_mlTwoPi},
                          {-13.0f, 0, 3.0f * c_mlTwoPi - 13.0f}};
    for (const Case& c : wraps)
        EXPECT_NEAR(utLargeAngleNormalise(c.a), c.expected, 2e-6f) << c.a;
    // Adding 2π to -1e-9 rounds to 2π itself in a float, which the half-open range [0, 2π)
    // excludes. At 1e30 neighbouring floats lie many turns apart, so only the range can be checked
    // there.
    for (float angle : {-1e-9f, -1e-30f, 1e30f, -3.4e38f, 123456.789f})
    {
        const float wrapped = utLargeAngleNormalise(angle);
        EXPECT_GE(wrapped, 0.0f) << angle;
        EXPECT_LT(wrapped, c_mlTwoPi) << angle;
    }
    const mlEulerAngles e = utLargeAngleNormalise(mlEulerAngles(-0.5f, 7.0f, 1.0f));
    EXPECT_NEAR(e.x, c_mlTwoPi - 0.5f, 2e-6f);
    EXPECT_NEAR(e.y, 7.0f - c_mlTwoPi, 2e-6f);
    EXPECT_EQ(e.z, 1.0f);
}

TEST(utGeometryTest, RandomVectorDrawsZThenYThenX)
{
    // The three draws differ so that the order shows in the result. A draw maps linearly from
    // 0..65535 onto -2..2, and 16384 therefore lands near -1.
    s_draws[0] = 0;
    s_draws[1] = 65535;
    s_draws[2] = 16384;
    s_drawIndex = 0;
    const mlVector3D v = utRandomVector(2.0f, &ScriptedDraw);
    EXPECT_EQ(s_drawIndex, 3);
    EXPECT_EQ(v.z, -2.0f);
    EXPECT_EQ(v.y, 2.0f);
    EXPECT_NEAR(v.x, -2.0f + 4.0f * 16384.0f / 65535.0f, 1e-6f);
}

TEST(utGeometryTest, PrimitiveVertexRecord)
{
    const utPrimitiveVertex vertex({1, 2, 3}, 0x80FF0000u, {0.25f, 0.75f});
    EXPECT_EQ(vertex.x, 1.0f);
    EXPECT_EQ(vertex.z, 3.0f);
    EXPECT_EQ(vertex.colour, 0x80FF0000u);
    EXPECT_EQ(vertex.u, 0.25f);
    EXPECT_EQ(vertex.v, 0.75f);
}

TEST(utGeometryTest, SpecularMappingSendsTheDirectionToTheTextureCentre)
{
    for (const mlVector3D& d : {mlVectorZ, Unit(1, 1, 1), Unit(0.3f, -2, 0.5f)})
    {
        const mlMatrix4x4 m = utCalculateSpecularMappingTexGenMatrix(d);
        // With w = 0 the input is a direction, so any translation in the matrix drops out. The
        // texture position appears only after dividing by the resulting w.
        const mlVector4D centre = m.TransformVector({d.x, d.y, d.z, 0.0f});
        // The w may have either sign but must be well away from zero. The assertion ends the test
        // before the divisions below could blow up.
        ASSERT_GT(std::fabs(centre.w), 0.5f) << d;
        EXPECT_NEAR(centre.x / centre.w, 0.5f, 1e-5f) << d;
        EXPECT_NEAR(centre.y / centre.w, 0.5f, 1e-5f) << d;
        // Directions across the reflection move off the centre but stay finite.
        mlVector3D u, v;
        // The axis u is a unit vector at right angles to d, so adding half of it tilts the
        // direction by about 27 degrees.
        utCalculateBasisAxesOnPlane(d, u, v);
        const mlVector3D tilted = Unit(d.x + 0.5f * u.x, d.y + 0.5f * u.y, d.z + 0.5f * u.z);
        const mlVector4D off = m.TransformVector({tilted.x, tilted.y, tilted.z, 0.0f});
        // The shift may fall on either texture axis, so both offsets are added up. A NaN would
        // fail this comparison as well.
        EXPECT_GT(std::fabs(off.x / off.w - 0.5f) + std::fabs(off.y / off.w - 0.5f), 0.1f) << d;
    }
}
