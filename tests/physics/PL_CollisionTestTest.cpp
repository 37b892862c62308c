/*
 * Runs the ray, swept-sphere, swept-box and closest-point routines on small faces whose answers
 * can be worked out by hand. Times are fractions of delta, so 1 is the end of the movement. In the
 * triangle and quad sweeps t goes both ways: the caller puts in the latest accepted time and a hit
 * replaces it. The larger tests walk a case table, with outputs preset to odd values such as -7 or
 * 9 to show that a miss leaves them alone.
 */
#include "physics/PL_CollisionTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using S = plCollisionStruct;

mlVector3D V(float x, float y, float z)
{
    return mlVector3D(x, y, z);
}

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The unit square and the half of it below the diagonal, both in z = 0 facing +z.
S::ParallelQuad UnitQuad()
{
    return S::ParallelQuad{V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), {V(0, 0, 1), 0.0f}};
}

S::Triangle Tri(const mlVector3D& a, const mlVector3D& b, const mlVector3D& c)
{
    // The corner order sets the facing: counter-clockwise seen from above gives +z. The corners
    // must not lie on one line, or the cross product is zero. With the offset n * a, the signed
    // distance of a point p is n * p minus the offset.
    mlVector3D n = mlVectorCross(b - a, c - a);
    n.Normalise();
    return S::Triangle{a, b, c, {n, n * a}};
}

S::Triangle UnitTriangle()
{
    return Tri(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0));
}

S::Basis Identity()
{
    return S::Basis{{mlVectorX, mlVectorY, mlVectorZ}};
}

// One ray is fired at both unit faces. They share a plane, so one t serves both, and it is not
// read for a miss.
struct RayCase
{
    const char* name;
    mlVector3D start;
    mlVector3D delta;
    bool quadHit;
    bool triangleHit;
    float t;
};

TEST(plCollisionTestTest, RaysHitFacesFromBothSidesWithEdgesAndEndsIncluded)
{
    // Slanted: z reaches 0 at 1 / 2 = 0.5, where x = -0.5 + 0.5 = 0, so this ray lands on an edge
    // too. A ray lying in the plane misses even though it crosses the face.
    const RayCase cases[] = {
        {"through the middle", V(0.25f, 0.25f, 1), V(0, 0, -2), true, true, 0.5f},
        {"from behind", V(0.25f, 0.25f, -1), V(0, 0, 2), true, true, 0.5f},
        {"ends on the plane", V(0.25f, 0.25f, 1), V(0, 0, -1), true, true, 1.0f},
        {"starts on the plane", V(0.25f, 0.25f, 0), V(0, 0, -1), true, true, 0.0f},
        {"on the edge x = 0", V(0, 0.5f, 1), V(0, 0, -2), true, true, 0.5f},
        {"on the diagonal", V(0.5f, 0.5f, 1), V(0, 0, -2), true, true, 0.5f},
        {"on the vertex (1, 0)", V(1, 0, 1), V(0, 0, -2), true, true, 0.5f},
        {"on the far corner (1, 1)", V(1, 1, 1), V(0, 0, -2), true, false, 0.5f},
        {"just outside", V(1.001f, 0.5f, 1), V(0, 0, -2), false, false, 0},
        {"slanted", V(-0.5f, 0.25f, 1), V(1, 0, -2), true, true, 0.5f},
        {"too short", V(0.25f, 0.25f, 1), V(0, 0, -0.5f), false, false, 0},
        {"parallel above", V(0.25f, 0.25f, 1), V(1, 0, 0), false, false, 0},
        {"parallel in the plane", V(-1, 0.25f, 0), V(2, 0, 0), false, false, 0},
    };
    for (const RayCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        float t = -7.0f;
        EXPECT_EQ(plCollisionTest::Ray_Quad(t, c.start, c.delta, UnitQuad()), c.quadHit);
        EXPECT_EQ(t, c.quadHit ? c.t : -7.0f);
        t = -7.0f;
        EXPECT_EQ(plCollisionTest::Ray_Triangle(t, c.start, c.delta, UnitTriangle()), c.triangleHit);
        EXPECT_EQ(t, c.triangleHit ? c.t : -7.0f);
    }
}

TEST(plCollisionTestTest, SweptSpherePlaneGivesTheFirstTouch)
{
    const S::Plane floor{V(0, 0, 1), 0.0f};
    float t = -7.0f;
    // The touch comes when the centre is one radius from the plane, on whichever side it starts:
    // (5 - 1) / 8 = 0.5, from above and from below.
    EXPECT_TRUE(plCollisionTest::SweptSphere_Plane(t, V(0, 0, 5), V(0, 0, -8), 1.0f, floor, false));
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_TRUE(plCollisionTest::SweptSphere_Plane(t, V(0, 0, -5), V(0, 0, 8), 1.0f, floor, false));
    EXPECT_FLOAT_EQ(t, 0.5f);
    // Not clamped: the touch may lie beyond the sweep.
    EXPECT_TRUE(plCollisionTest::SweptSphere_Plane(t, V(0, 0, 5), V(0, 0, -1), 1.0f, floor, false));
    EXPECT_FLOAT_EQ(t, 4.0f);
    EXPECT_TRUE(plCollisionTest::SweptSphere_Plane(t, V(0, 0, 0.5f), V(1, 0, 0), 1.0f, floor, false));
    EXPECT_EQ(t, 0.0f);
    t = -7.0f;
    EXPECT_FALSE(plCollisionTest::SweptSphere_Plane(t, V(0, 0, 5), V(0, 0, 1), 1.0f, floor, false));
    EXPECT_FALSE(plCollisionTest::SweptSphere_Plane(t, V(0, 0, 5), V(1, 0, 0), 1.0f, floor, false));
    EXPECT_FALSE(plCollisionTest::SweptSphere_Plane(t, V(0, 0, -5), V(0, 0, -1), 1.0f, floor, false));
    EXPECT_EQ(t, -7.0f);
}

struct SphereCase
{
    const char* name;
    mlVector3D start;
    mlVector3D delta;
    float latest;
    bool noFacingTest;
    bool hit;
    float t;
    mlVector3D contact;
};

TEST(plCollisionTestTest, SweptSphereTriangleCases)
{
    const S::Triangle big = Tri(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0));
    // Head-on: the centre is one radius above the plane at (3 - 1) / 4 = 0.5. With the edge in
    // front, the sphere would meet the edge itself at height √0.75, at about 0.53, but 0.5 is
    // reported. Going up from behind without the facing test gives (1 + 3) / 4 = 1, when the
    // centre is one radius above the plane, not 0.5 when it first touches from below. That equals
    // the latest time, which still counts.
    const SphereCase cases[] = {
        // A fall straight down the normal is a contact, with or without the facing test.
        {"head-on", V(1, 1, 3), V(0, 0, -4), 1.0f, false, true, 0.5f, V(1, 1, 0)},
        {"head-on, no facing test", V(1, 1, 3), V(0, 0, -4), 1.0f, true, true, 0.5f, V(1, 1, 0)},
        {"slanted", V(1, 1, 3), V(0.5f, 0, -4), 1.0f, false, true, 0.5f, V(1.25f, 1, 0)},
        {"later than the latest time", V(1, 1, 3), V(0, 0, -4), 0.4f, false, false, 0, V(0, 0, 0)},
        // The edge in front of the plane: the plane time stays, the contact is the edge point.
        {"edge in front", V(-0.5f, 1, 3), V(0, 0, -4), 1.0f, false, true, 0.5f, V(0, 1, 0)},
        {"passes beside", V(-2, 1, 3), V(0, 0, -4), 1.0f, false, false, 0, V(0, 0, 0)},
        // From behind, moving towards the back: only without the facing test.
        {"towards the back", V(1, 1, -3), V(0, 0, 4), 1.0f, false, false, 0, V(0, 0, 0)},
        {"towards the back, no facing test", V(1, 1, -3), V(0, 0, 4), 1.0f, true, true, 1.0f, V(1, 1, 0)},
        {"at rest", V(1, 1, 0.5f), V(0, 0, 0), 1.0f, false, false, 0, V(0, 0, 0)},
    };
    for (const SphereCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        float t = c.latest;
        mlVector3D contact = V(9, 9, 9);
        mlVector3D centre = V(9, 9, 9);
        EXPECT_EQ(plCollisionTest::SweptSphere_Triangle(t, contact, centre, c.start, c.delta, 1.0f, big,
                                                        c.noFacingTest),
                  c.hit);
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(t, c.t);
            ExpectNear(contact, c.contact);
            ExpectNear(centre, c.start + c.delta * c.t);
        }
        else
        {
            // A miss must keep t, so that a caller can carry its best time from face to face in
            // one variable.
            EXPECT_EQ(t, c.latest);
            ExpectNear(contact, V(9, 9, 9));
        }
    }
}

TEST(plCollisionTestTest, SweptSphereCuttingThePlaneReportsItsDepthOverTheLength)
{
    // Half a radius behind the plane's touching point: k = 0.5, |delta| = 2.
    float t = 1.0f;
    mlVector3D contact;
    mlVector3D centre;
    ASSERT_TRUE(plCollisionTest::SweptSphere_Quad(t, contact, centre, V(0.5f, 0.5f, 0.5f), V(0, 0, -2), 1.0f,
                                                  UnitQuad(), false));
    // The overlap 1 - 0.5 = 0.5 over the length 2 gives 0.25, and the centre moves forward by that
    // time to z = 0.5 - 0.5 = 0.
    EXPECT_FLOAT_EQ(t, 0.25f);
    ExpectNear(contact, V(0.5f, 0.5f, 0));
    ExpectNear(centre, V(0.5f, 0.5f, 0));

    // Its projection off the face: the time of the ray back from the nearest edge point.
    t = 1.0f;
    // The edge point (1, 0.5, 0) is 1.5 away in x and 0.5 below the centre. The ray back from it
    // enters the sphere √(1 - 0.25) short of the centre, so t is (1.5 - 0.866) / 2, about 0.317.
    // The tolerance of 1e-3 absorbs the slight downward movement.
    ASSERT_TRUE(plCollisionTest::SweptSphere_Quad(t, contact, centre, V(2.5f, 0.5f, 0.5f), V(-2, 0, -0.001f),
                                                  1.0f, UnitQuad(), false));
    ExpectNear(contact, V(1, 0.5f, 0));
    EXPECT_NEAR(t, (1.5f - std::sqrt(0.75f)) / 2.0f, 1e-3f);
    // Already overlapping that edge point: the ray back starts inside the sphere, no contact.
    t = 1.0f;
    EXPECT_FALSE(plCollisionTest::SweptSphere_Quad(t, contact, centre, V(1.5f, 0.5f, 0.5f), V(-2, 0, -0.001f),
                                                   1.0f, UnitQuad(), false));
}

TEST(plCollisionTestTest, SweptSphereQuadHasFacingTestsAlways)
{
    float t = 1.0f;
    mlVector3D contact;
    mlVector3D centre;
    EXPECT_TRUE(plCollisionTest::SweptSphere_Quad(t, contact, centre, V(0.5f, 0.5f, 3), V(0, 0, -4), 1.0f,
                                                  UnitQuad(), true));
    EXPECT_FLOAT_EQ(t, 0.5f);
    t = 1.0f;
    // The flag is true, yet a quad is not hit from behind, unlike the triangle approached the same
    // way in the sphere cases.
    EXPECT_FALSE(plCollisionTest::SweptSphere_Quad(t, contact, centre, V(0.5f, 0.5f, -3), V(0, 0, 4), 1.0f,
                                                   UnitQuad(), true));
}

struct BoxCase
{
    const char* name;
    mlVector3D start;
    mlVector3D delta;
    float latest;
    bool hit;
    float t;
};

TEST(plCollisionTestTest, SweptBoxTriangleIsSetBackAndClamped)
{
    // The long edge is x + y = 0. The box at (3, 3) spans 2 to 4 in x and y, within the triangle's
    // bounds, so only the direction of that edge keeps the two apart.
    const S::Triangle big = Tri(V(-4, -4, 0), V(4, -4, 0), V(-4, 4, 0));
    const mlVector3D half = V(1, 1, 1);
    // Head-on: the bottom starts at height 2 and arrives at 2 / 4 = 0.5, less 0.01. Short fall:
    // the gap 0.004 over 0.008 is also 0.5, but the set-back is only 0.008. Touching at the start
    // would give -0.01 and is held at 0.
    const BoxCase cases[] = {
        {"head-on fall", V(-1, -1, 3), V(0, 0, -4), 1.0f, true, 0.5f - 0.01f},
        // The set-back is min(|delta|, 0.01) in time units, whatever the length of the sweep.
        {"short fall", V(-1, -1, 1.004f), V(0, 0, -0.008f), 1.0f, true, 0.5f - 0.008f},
        {"touching at the start", V(-1, -1, 1), V(0, 0, -4), 1.0f, true, 0.0f},
        {"later than the latest time", V(-1, -1, 3), V(0, 0, -4), 0.4f, false, 0},
        {"moving away", V(-1, -1, 3), V(0, 0, 4), 1.0f, false, 0},
        {"beside the hypotenuse", V(3, 3, 3), V(0, 0, -4), 1.0f, false, 0},
        {"at rest", V(-1, -1, 0.5f), V(0, 0, 0), 1.0f, false, 0},
    };
    for (const BoxCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        float t = c.latest;
        mlVector3D a = V(9, 9, 9);
        mlVector3D b = V(9, 9, 9);
        EXPECT_EQ(
            plCollisionTest::SweptOrientedBox_Triangle(t, a, b, c.start, c.delta, half, Identity(), big),
            c.hit);
        if (c.hit)
        {
            EXPECT_NEAR(t, c.t, 1e-5f);
            ExpectNear(a, c.start + c.delta * t);
            ExpectNear(b, a);
        }
        else
        {
            EXPECT_EQ(t, c.latest);
        }
    }
    float t = 1.0f;
    mlVector3D a;
    mlVector3D b;
    EXPECT_FALSE(plCollisionTest::SweptOrientedBox_Quad(t, a, b, V(0.5f, 0.5f, 3), V(0, 0, -4), half,
                                                        Identity(), UnitQuad()));
}

TEST(plCollisionTestTest, TurnedBoxMeetsTheTriangleWithItsCorner)
{
    // A cube turned 45° about x then y stands on a corner; its lowest point is √3 below the centre.
    const float c = std::sqrt(0.5f);
    const S::Basis turned{{V(c, 0, -c), V(0.5f, c, 0.5f), V(0.5f, -c, 0.5f)}};
    float t = 1.0f;
    mlVector3D a;
    mlVector3D b;
    const S::Triangle big = Tri(V(-4, -4, 0), V(4, -4, 0), V(-4, 4, 0));
    ASSERT_TRUE(plCollisionTest::SweptOrientedBox_Triangle(t, a, b, V(-1, -1, 4), V(0, 0, -4), V(1, 1, 1),
                                                           turned, big));
    // Each axis adds the size of its z part times its half extent of 1: 0.707 + 0.5 + 0.5 = 1.707.
    // Contact is then at (4 - 1.707) / 4, about 0.573, or 0.563 after the set-back.
    const float lowest =
        std::fabs(turned.axis[0].z) + std::fabs(turned.axis[1].z) + std::fabs(turned.axis[2].z);
    EXPECT_NEAR(t, (4.0f - lowest) / 4.0f - 0.01f, 1e-5f);
}

// The result is true when the second interval, moving at the given speed, does not meet the first
// by the latest time.
TEST(plCollisionTestTest, NoIntersectNarrowsTheContactWindow)
{
    float tfirst = 0.0f;
    float tlast = 100.0f;
    // Box interval [−3, −2] moving up at 4 meets [0, 1] at 0.5 and leaves at 0.75 + 0.25.
    EXPECT_FALSE(NoIntersect(1.0f, 4.0f, 0, 1, -3, -2, tfirst, tlast));
    EXPECT_FLOAT_EQ(tfirst, 0.5f);
    EXPECT_FLOAT_EQ(tlast, 1.0f);
    // An assignment used as an argument yields the variable itself, so the window is reset before
    // the call can narrow it. Here the touch at 0.5 comes after the limit of 0.4.
    EXPECT_TRUE(NoIntersect(0.4f, 4.0f, 0, 1, -3, -2, tfirst = 0, tlast = 100));
    EXPECT_TRUE(NoIntersect(1.0f, 0.0f, 0, 1, -3, -2, tfirst = 0, tlast = 100));
    EXPECT_TRUE(NoIntersect(1.0f, 1.0f, 0, 1, 2, 3, tfirst = 0, tlast = 100));
    EXPECT_FALSE(NoIntersect(1.0f, -4.0f, 0, 1, 2, 3, tfirst = 0, tlast = 100));
    EXPECT_FLOAT_EQ(tfirst, 0.25f);
    // Overlapping and still: never separates, the window stays open.
    EXPECT_FALSE(NoIntersect(1.0f, 0.0f, 0, 1, 0.5f, 2, tfirst = 0, tlast = 100));
    EXPECT_EQ(tlast, 100.0f);
    EXPECT_FALSE(NoIntersect(1.0f, 2.0f, 0, 1, 0.5f, 2, tfirst = 0, tlast = 100));
    EXPECT_FLOAT_EQ(tlast, 0.25f);
}

TEST(plCollisionUtilityTest, ClosestBoundaryPoints)
{
    ExpectNear(plCollisionUtility::ClosestPointOnQuad(V(-1, -1, 0), UnitQuad()), V(0, 0, 0));
    ExpectNear(plCollisionUtility::ClosestPointOnQuad(V(2, 0.5f, 3), UnitQuad()), V(1, 0.5f, 0));
    // The centre is equally far from all four edges: the first edge wins.
    ExpectNear(plCollisionUtility::ClosestPointOnQuad(V(0.5f, 0.5f, 0), UnitQuad()), V(0.5f, 0, 0));
    ExpectNear(plCollisionUtility::ClosestPointOnTriangle(V(1, 1, 0), UnitTriangle()), V(0.5f, 0.5f, 0));
    // A point inside the face still moves to its border: (0.2, 0.1) is 0.1 from the edge y = 0 and
    // 0.2 from x = 0, so it goes to (0.2, 0).
    ExpectNear(plCollisionUtility::ClosestPointOnTriangle(V(0.2f, 0.1f, 0), UnitTriangle()), V(0.2f, 0, 0));
    ExpectNear(plCollisionUtility::ClosestPointOnTriangle(V(3, -1, 0), UnitTriangle()), V(1, 0, 0));
    EXPECT_FLOAT_EQ(plCollisionUtility::SignedDistanceFromPlane(V(5, 5, -2), S::Plane{V(0, 0, 1), 1.0f}),
                    -3.0f);
}

TEST(plCollisionUtilityTest, LineSegmentInsideQuadRejectsOnlyOneSide)
{
    const mlVector2D maxCorner(1, 1);
    const mlVector2D minCorner(0, 0);
    auto inside = [&](float x0, float y0, float x1, float y1)
    {
        // True means only that no single side has both ends beyond it. The segment from (-1, 0.5)
        // to (0.5, 2) crosses x = 0 at y = 1.5 and misses the square, yet it is accepted.
        return plCollisionUtility::LineSegmentInsideQuad(mlVector2D(x0, y0), mlVector2D(x1, y1), maxCorner,
                                                         minCorner);
    };
    EXPECT_FALSE(inside(-1, 0.5f, -2, 0.2f));
    EXPECT_TRUE(inside(-1, 0.5f, 0.5f, 2));
    EXPECT_TRUE(inside(0.5f, 0.5f, 5, 5));
    EXPECT_TRUE(inside(0, 0, 1, 1)); // on the border
    EXPECT_FALSE(inside(-1, 2, -1, -1));
    EXPECT_FALSE(inside(2, 2, 3, 3));
}

} // namespace
