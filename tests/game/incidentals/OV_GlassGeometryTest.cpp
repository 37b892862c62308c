// The glass geometry kit: polygons (append, strips, area, plane, clipping, duplicates, sphere test),
// interpolation, edge-plane boundaries, line-and-circle crossings and the crack pattern, on hand-made
// polygons and on patterns laid by hand or drawn from a seeded generator.

#include "game/incidentals/OV_GlassGeometry.h"

#include "shell/SH_Random.h"
#include "support/ML_Scalar.h"
#include "support/UT_Geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace glassGeometryTest
{

namespace
{

using Poly = ovRealTimeProcessingPoly;

spPrimitiveVertex Vertex(float x, float y, float z, uint32_t colour = 0xFFFFFFFFu)
{
    spPrimitiveVertex v;
    v.x = x;
    v.y = y;
    v.z = z;
    v.colour = colour;
    v.u = x;
    v.v = y;
    return v;
}

Poly Polygon(std::initializer_list<mlVector3D> points)
{
    Poly polygon;
    for (const mlVector3D& p : points)
        polygon += Vertex(p.x, p.y, p.z);
    return polygon;
}

mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

// The square [-h, h]² in the plane z = 0, wound anticlockwise seen from above: its plane's normal is
// -z, the way the geometry's planes turn.
Poly FlatSquare(float h)
{
    return Polygon({V(-h, -h, 0), V(h, -h, 0), V(h, h, 0), V(-h, h, 0)});
}

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

ovSpiderWebPattern::Arm Arm(float degrees, float length, std::initializer_list<float> notches)
{
    ovSpiderWebPattern::Arm arm{};
    arm.m_theta = degrees * c_mlDegreesToRadians;
    arm.m_end = V(std::cos(arm.m_theta) * length, std::sin(arm.m_theta) * length, 0.0f);
    for (float t : notches)
        arm.m_notches[arm.m_notchCount++] = t;
    return arm;
}

} // namespace

TEST(ovGlassGeometryTest, PolygonsHoldSixteenVerticesAndWalkStripsAcrossThemselves)
{
    Poly polygon;
    for (int i = 0; i < 17; ++i)
        polygon += Vertex(static_cast<float>(i), 0.0f, 0.0f);
    EXPECT_EQ(polygon.VertexCount(), 16);
    EXPECT_EQ(polygon[15].x, 15.0f);

    // A strip of 5 visits winding positions 0, 1, 4, 2, 3.
    spPrimitiveVertex strip[5];
    for (int i = 0; i < 5; ++i)
        strip[i] = Vertex(static_cast<float>(i), 0.0f, 0.0f);
    Poly fromStrip;
    fromStrip.BuildFromStrip(strip, 5);
    const float winding[] = {0, 1, 3, 4, 2};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(fromStrip[i].x, winding[i]) << i;
    spPrimitiveVertex back[5];
    fromStrip.WriteStrip(back);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back[i].x, static_cast<float>(i)) << i;

    // Assignment copies the vertices in use; a copy carries every slot.
    Poly small = FlatSquare(1.0f);
    small = fromStrip;
    EXPECT_EQ(small.VertexCount(), 5);
    EXPECT_EQ(small[4].x, 2.0f);
}

TEST(ovGlassGeometryTest, AreaSumsConsecutiveTriplesSoASquareIsExactAndAHexagonIsNot)
{
    EXPECT_FLOAT_EQ(FlatSquare(1.0f).CalculateArea(), 4.0f);
    Poly hexagon;
    for (int k = 0; k < 6; ++k)
    {
        const float a = static_cast<float>(k) * c_mlTwoPi / 6.0f;
        hexagon += Vertex(std::cos(a), std::sin(a), 0.0f);
    }
    const float trueArea = 3.0f * std::sqrt(3.0f) / 2.0f;
    // Four triangles of three neighbouring corners: the square root of 3 in all, well short.
    EXPECT_NEAR(hexagon.CalculateArea(), std::sqrt(3.0f), 1e-4f);
    EXPECT_GT(trueArea - hexagon.CalculateArea(), 0.8f);
    EXPECT_TRUE(Poly::CompareArea(FlatSquare(2.0f), FlatSquare(1.0f)));
    EXPECT_FALSE(Poly::CompareArea(FlatSquare(1.0f), FlatSquare(1.0f)));
}

TEST(ovGlassGeometryTest, PlaneFollowsTheWindingAndSkipsCollinearStarts)
{
    const mlVector4D down = FlatSquare(1.0f).CalculatePlane();
    ExpectNear(V(down.x, down.y, down.z), V(0, 0, -1));
    EXPECT_EQ(down.w, 0.0f);
    // The first three in a line: the plane comes from vertex 3.
    const mlVector4D wall = Polygon({V(2, 0, 0), V(2, 1, 0), V(2, 2, 0), V(2, 0, 1)}).CalculatePlane();
    EXPECT_NEAR(std::fabs(wall.x), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(wall.w), 2.0f, 1e-6f);
    // Fewer than three vertices: the zero plane.
    const mlVector4D none = Polygon({V(0, 0, 0), V(1, 0, 0)}).CalculatePlane();
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.w, 0.0f);
}

TEST(ovGlassGeometryTest, ClippingKeepsTheWindingFromTheLastVertexAndSplitsColours)
{
    // Wholly in front, one vertex a hair behind the plane: the same three, from the last.
    Poly triangle = Polygon({V(0, 0, 0), V(1, 0, 0), V(0, 1, 0)});
    const mlVector4D plane(1.0f, 0.0f, 0.0f, 0.00005f);
    Poly front;
    Poly back;
    triangle.Clip(plane, front, back);
    ASSERT_EQ(front.VertexCount(), 3);
    EXPECT_EQ(back.VertexCount(), 0);
    EXPECT_EQ(front.Position(0).x, 0.0f);
    EXPECT_EQ(front.Position(0).y, 1.0f);
    EXPECT_EQ(front.Position(1).x, 0.0f);
    EXPECT_EQ(front.Position(2).x, 1.0f);

    // A square cut down the middle: both halves get the crossings, the colours half-way.
    Poly square;
    square += Vertex(-1, -1, 0, 0xFF000000u);
    square += Vertex(1, -1, 0, 0xFFFF00FFu);
    square += Vertex(1, 1, 0, 0xFFFF00FFu);
    square += Vertex(-1, 1, 0, 0xFF000000u);
    square.Clip(mlVector4D(1, 0, 0, 0), front, back);
    ASSERT_EQ(front.VertexCount(), 4);
    ASSERT_EQ(back.VertexCount(), 4);
    EXPECT_FLOAT_EQ(front.CalculateArea(), 2.0f);
    EXPECT_FLOAT_EQ(back.CalculateArea(), 2.0f);
    int crossings = 0;
    for (int i = 0; i < front.VertexCount(); ++i)
        if (front.Position(i).x == 0.0f)
        {
            ++crossings;
            EXPECT_EQ(front[i].colour, 0xFF7F007Fu);
            EXPECT_FLOAT_EQ(front[i].u, 0.0f);
        }
    EXPECT_EQ(crossings, 2);

    // Under three vertices nothing comes out.
    Polygon({V(0, 0, 0), V(1, 0, 0)}).Clip(plane, front, back);
    EXPECT_EQ(front.VertexCount() + back.VertexCount(), 0);
}

TEST(ovGlassGeometryTest, DuplicatesGoAndATriangleWithTwoEqualCornersEmpties)
{
    Poly triangle = Polygon({V(0, 0, 0), V(1, 0, 0), V(1.0005f, 0.0005f, 0)});
    triangle.RemoveDuplicates();
    EXPECT_EQ(triangle.VertexCount(), 0);
    Poly square = Polygon({V(0, 0, 0), V(1, 0, 0), V(1, 0, 0), V(1, 1, 0), V(0, 1, 0), V(0.0002f, 0, 0)});
    square.RemoveDuplicates();
    // The first corner is a duplicate of the last (compared from the last vertex on) and goes too.
    ASSERT_EQ(square.VertexCount(), 4);
    EXPECT_EQ(square.Position(0).x, 1.0f);
    EXPECT_EQ(square.Position(0).y, 0.0f);
    EXPECT_EQ(square.Position(2).y, 1.0f);
    EXPECT_FLOAT_EQ(square.Position(3).x, 0.0002f);
}

TEST(ovGlassGeometryTest, SphereTestSeesCornersFacesAndEdges)
{
    const Poly square = FlatSquare(1.0f);
    struct Case
    {
        mlVector3D centre;
        float radius;
        bool touches;
    };
    const Case cases[] = {
        {V(1.2f, 1.2f, 0.0f), 0.3f, true},   // a corner inside
        {V(0.0f, 0.0f, 0.5f), 0.6f, true},   // above the middle of the face
        {V(0.0f, 0.0f, 0.5f), 0.4f, false},  // the plane out of reach
        {V(1.3f, 0.0f, 0.0f), 0.4f, true},   // past an edge, the edge within reach
        {V(1.5f, 0.0f, 0.0f), 0.4f, false},  // past an edge, out of reach
        {V(3.0f, 3.0f, 0.0f), 1.0f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(square.IntersectsSphere(c.centre, c.radius), c.touches)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z << " r " << c.radius;
}

TEST(ovGlassGeometryTest, InterpolationBlendsPositionsCoordinatesAndEachColourChannel)
{
    const spPrimitiveVertex a = Vertex(0, 0, 0, 0x00000000u);
    const spPrimitiveVertex b = Vertex(4, 2, 0, 0xFFFF8100u);
    const spPrimitiveVertex m = ovInterpolate(0.25f, a, b);
    EXPECT_EQ(m.x, 1.0f);
    EXPECT_EQ(m.y, 0.5f);
    EXPECT_EQ(m.u, 1.0f);
    // Each channel truncated: 63.75, 63.75, 32.25, 0.
    EXPECT_EQ(m.colour, 0x3F3F2000u);
    EXPECT_EQ(ovInterpolate(0.7f, Vertex(0, 0, 0, 0x12345678u), Vertex(1, 0, 0, 0x12345678u)).colour, 0x12345678u);
}

TEST(ovGlassGeometryTest, BoundaryPlanesFaceOutwardsWhicheverWayThePolygonWinds)
{
    for (bool reversed : {false, true})
    {
        Poly square = reversed ? Polygon({V(-1, 1, 0), V(1, 1, 0), V(1, -1, 0), V(-1, -1, 0)}) : FlatSquare(1.0f);
        const ovPolyBoundary boundary(square);
        ASSERT_EQ(boundary.GetPlaneCount(), 4);
        EXPECT_TRUE(boundary.IsPointInside(V(0.5f, -0.5f, 0.0f)));
        EXPECT_TRUE(boundary.IsPointInside(V(1.00005f, 0.0f, 0.0f))) << "within the tolerance";
        EXPECT_FALSE(boundary.IsPointInside(V(1.1f, 0.0f, 0.0f)));
    }
    EXPECT_EQ(ovPolyBoundary(Polygon({V(0, 0, 0), V(1, 0, 0)})).GetPlaneCount(), 0);
}

TEST(ovGlassGeometryTest, SegmentsAreClippedToTheBoundaryOrRefusedUnchanged)
{
    const ovPolyBoundary boundary(FlatSquare(1.0f));
    // Both ends outside the same plane: refused, untouched.
    mlVector3D a = V(2, -0.5f, 0);
    mlVector3D b = V(3, 0.5f, 0);
    EXPECT_FALSE(boundary.ClipLineSegment(a, b));
    ExpectNear(a, V(2, -0.5f, 0));
    ExpectNear(b, V(3, 0.5f, 0));
    // One end exactly on a plane, the other inside: nothing moves.
    a = V(1, 0, 0);
    b = V(0, 0, 0);
    EXPECT_TRUE(boundary.ClipLineSegment(a, b));
    ExpectNear(a, V(1, 0, 0));
    ExpectNear(b, V(0, 0, 0));
    // Crossing two planes: each end lands on the edge it crossed.
    a = V(-3, 0, 0);
    b = V(3, 0.6f, 0);
    EXPECT_TRUE(boundary.ClipLineSegment(a, b));
    ExpectNear(a, V(-1, 0.2f, 0));
    ExpectNear(b, V(1, 0.4f, 0));
}

TEST(ovGlassGeometryTest, LinesMeetTheCircleAtItsChordAndAMissGivesTheNearestPoint)
{
    const mlVector3D c = V(0, 0, 0);
    mlVector3D first;
    mlVector3D second;
    ovTwoVerticesOnCircumference(V(-5, 0.6f, 0), V(5, 0.6f, 0), c, 1.0f, first, second);
    ExpectNear(first, V(-0.8f, 0.6f, 0));
    ExpectNear(second, V(0.8f, 0.6f, 0));
    // From inside out, and from outside in: the crossing on the segment.
    ExpectNear(ovVertexOnCircumference(V(0, 0.6f, 0), V(5, 0.6f, 0), c, 1.0f), V(0.8f, 0.6f, 0));
    ExpectNear(ovVertexOnCircumference(V(5, 0.6f, 0), V(0, 0.6f, 0), c, 1.0f), V(0.8f, 0.6f, 0));
    // A line passing by: no square root of a negative, the foot of the perpendicular twice.
    ovTwoVerticesOnCircumference(V(-5, 2, 0), V(5, 2, 0), c, 1.0f, first, second);
    ExpectNear(first, V(0, 2, 0));
    ExpectNear(second, V(0, 2, 0));
    const mlVector3D miss = ovVertexOnCircumference(V(-5, 2, 0), V(5, 2, 0), c, 1.0f);
    EXPECT_FALSE(std::isnan(miss.x));
}

TEST(ovGlassGeometryTest, PatternsHaveSortedThinnedArmsOfThinnedNotches)
{
    shRandom random;
    for (const mlVector4D& plane : {mlVector4D(0, 0, 1, 0), mlVector4D(1, 0, 0, 2), mlVector4D(0.6f, 0.8f, 0, 1)})
    {
        for (uint32_t seed : {1u, 999u, 40000u})
        {
            random.Seed(seed);
            ovSpiderWebPattern pattern;
            const mlVector3D o = V(plane.x * plane.w, plane.y * plane.w, plane.z * plane.w);
            pattern.Initialise(o, plane);
            const mlVector3D n(plane.x, plane.y, plane.z);
            EXPECT_NEAR(pattern.GetAxisA() * n, 0.0f, 1e-5f);
            EXPECT_NEAR(pattern.GetAxisB() * n, 0.0f, 1e-5f);
            EXPECT_NEAR(pattern.GetAxisA() * pattern.GetAxisB(), 0.0f, 1e-5f);
            ASSERT_GT(pattern.GetArmCount(), 2);
            ASSERT_LE(pattern.GetArmCount(), 32);
            for (int i = 0; i < pattern.GetArmCount(); ++i)
            {
                const ovSpiderWebPattern::Arm& arm = pattern.GetArm(i);
                const ovSpiderWebPattern::Arm& before = pattern.GetArm((i + pattern.GetArmCount() - 1) %
                                                                       pattern.GetArmCount());
                if (i > 0)
                {
                    EXPECT_GE(arm.m_theta, before.m_theta);
                    EXPECT_GE(utDifferenceBetweenAngles(arm.m_theta, before.m_theta), 0.08726646f);
                }
                const float length = (arm.m_end - o).Magnitude();
                EXPECT_GE(length, 0.499f);
                EXPECT_LE(length, 2.501f);
                EXPECT_NEAR((arm.m_end - o) * n, 0.0f, 1e-4f);
                ASSERT_GE(arm.m_notchCount, 1);
                ASSERT_LE(arm.m_notchCount, 12);
                EXPECT_EQ(arm.m_notches[arm.m_notchCount - 1], 1.0f);
                for (int k = 1; k < arm.m_notchCount; ++k)
                    EXPECT_GE(arm.m_notches[k] - arm.m_notches[k - 1], 0.05f);
            }
        }
    }
}

TEST(ovGlassGeometryTest, AHorizontalPaneTakesItsAxesFromX)
{
    shRandom random;
    ovSpiderWebPattern pattern;
    pattern.Initialise(V(0, 0, 0), mlVector4D(0, 0, 1, 0));
    ExpectNear(pattern.GetAxisA(), V(0, 1, 0));
    ExpectNear(pattern.GetAxisB(), V(1, 0, 0));
}

TEST(ovGlassGeometryTest, RingsCutCellsAndFarNotchesLeaveTheWedgeLessItsTipToOuter)
{
    // The pane's normal is -z, so arms laid by their angle about +z turn the way drawn ones do.
    shRandom random;
    ovSpiderWebPattern pattern;
    pattern.Initialise(V(0, 0, 0), mlVector4D(0, 0, -1, 0));
    ovRealTimeProcessingPoly pieceStorage[64];
    ovRealTimeProcessingPoly outerStorage[16];
    const Poly square = FlatSquare(3.0f);

    // Four arms ten long, notched only at their ends: neighbouring notches lie 14 apart, no rings.
    const ovSpiderWebPattern::Arm far[] = {Arm(0, 10, {1.0f}), Arm(90, 10, {1.0f}), Arm(180, 10, {1.0f}),
                                           Arm(270, 10, {1.0f})};
    pattern.SetArms(far, 4);
    {
        utPreallocatedArray<Poly> pieces(pieceStorage, 64);
        utPreallocatedArray<Poly> outer(outerStorage, 16);
        pattern.Split(square, pieces, outer);
        EXPECT_EQ(pieces.ElementCount(), 0);
        ASSERT_EQ(outer.ElementCount(), 4);
        for (const Poly& wedge : outer)
        {
            // A quadrant of the square with the corner at the impact cut off by the tip's chord.
            EXPECT_EQ(wedge.VertexCount(), 5);
            for (int i = 0; i < wedge.VertexCount(); ++i)
                EXPECT_GE(std::fabs(wedge.Position(i).x) + std::fabs(wedge.Position(i).y), 0.15f - 1e-5f);
        }
    }

    // Arms one long notched at a half and at the end: two cells per wedge, the rest beyond the last
    // ring outside.
    const ovSpiderWebPattern::Arm near[] = {Arm(0, 1, {0.5f, 1.0f}), Arm(90, 1, {0.5f, 1.0f}),
                                            Arm(180, 1, {0.5f, 1.0f}), Arm(270, 1, {0.5f, 1.0f})};
    pattern.SetArms(near, 4);
    utPreallocatedArray<Poly> pieces(pieceStorage, 64);
    utPreallocatedArray<Poly> outer(outerStorage, 16);
    pattern.Split(square, pieces, outer);
    ASSERT_EQ(pieces.ElementCount(), 8);
    EXPECT_EQ(outer.ElementCount(), 4);
    // The first cell lies between the tip's chord and the half-way ring, in the first quadrant.
    const Poly& cell = pieces[0];
    ASSERT_EQ(cell.VertexCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const mlVector3D p = cell.Position(i);
        EXPECT_GE(p.x, -1e-5f);
        EXPECT_GE(p.y, -1e-5f);
        EXPECT_NEAR(p.x + p.y, p.x + p.y < 0.3f ? 0.15f : 0.5f, 1e-5f);
    }
    // A full array drops the excess.
    utPreallocatedArray<Poly> few(pieceStorage, 3);
    utPreallocatedArray<Poly> none(outerStorage, 0);
    pattern.Split(square, few, none);
    EXPECT_EQ(few.ElementCount(), 3);
    EXPECT_EQ(none.ElementCount(), 0);
}

TEST(ovGlassGeometryTest, TheClosestNotchIsTheFirstOfTheNearest)
{
    ovSpiderWebPattern pattern;
    const ovSpiderWebPattern::Arm arms[] = {Arm(0, 2, {0.25f, 0.75f, 1.0f}), Arm(90, 1, {})};
    pattern.SetArms(arms, 2);
    ExpectNear(pattern.FindClosestNotch(0, V(1.4f, 5, 0)), V(1.5f, 0, 0));
    // Half-way between the first two: the first wins.
    ExpectNear(pattern.FindClosestNotch(0, V(1.0f, 0, 0)), V(0.5f, 0, 0));
    ExpectNear(pattern.FindClosestNotch(1, V(1, 1, 1)), V(0, 0, 0));
}

} // namespace glassGeometryTest
