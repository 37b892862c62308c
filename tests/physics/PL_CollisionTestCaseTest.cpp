#include "physics/PL_CollisionTestCase.h"

#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelCylinder.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

void ExpectVector(const mlVector3D& actual, const mlVector3D& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

mlMatrix3x4 At(const mlVector3D& position)
{
    mlMatrix3x4 matrix = mlMatrix3x4Identity;
    matrix.m_row[3] = position;
    return matrix;
}

mlMatrix3x4 Turned(const mlVector3D& axis, float angle, const mlVector3D& position)
{
    mlMatrix3x4 matrix = At(position);
    // Built exactly: the maths library's quaternions use the fast trigonometry.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const mlVector3D u = axis;
    auto row = [&](const mlVector3D& v)
    {
        // v turned about the unit axis (Rodrigues).
        return v * c + mlVectorCross(u, v) * s + u * ((u * v) * (1.0f - c));
    };
    matrix.m_row[0] = row(mlVectorX);
    matrix.m_row[1] = row(mlVectorY);
    matrix.m_row[2] = row(mlVectorZ);
    return matrix;
}

// A box that calls itself a polytope, so that the routines for points, planes and edges run on it.
class PolytopeBox : public plCollisionModelBox
{
public:
    using plCollisionModelBox::plCollisionModelBox;
    plCollisionModelType GetType() const override { return plCollisionModelType_Polytope; }
};

// The spare fifth kind.
class SpareKind : public plCollisionModelSphere
{
public:
    using plCollisionModelSphere::plCollisionModelSphere;
    plCollisionModelType GetType() const override { return static_cast<plCollisionModelType>(4); }
};

mlVector3D Half(float h)
{
    return mlVector3D(h, h, h);
}

// One model on its path from one placement to another through the step.
struct Mover
{
    Mover(std::unique_ptr<plCollisionModel> model, const mlMatrix3x4& from, const mlMatrix3x4& to)
        : source(std::move(model)), path(source.get())
    {
        path.SetCurrentTransform(from);
        path.SetCurrentTransform(to);
    }

    std::unique_ptr<plCollisionModel> source;
    plCollisionModelPath path;
};

std::unique_ptr<plCollisionModel> Sphere(float radius)
{
    return std::make_unique<plCollisionModelSphere>(mlVector3DZero, radius);
}

std::unique_ptr<plCollisionModel> Box(float half)
{
    return std::make_unique<plCollisionModelBox>(-Half(half), Half(half));
}

std::unique_ptr<plCollisionModel> Box(const mlVector3D& half)
{
    return std::make_unique<plCollisionModelBox>(-half, half);
}

std::unique_ptr<plCollisionModel> Polytope(float half)
{
    return std::make_unique<PolytopeBox>(-Half(half), Half(half));
}

class plCollisionTestCaseTest : public ::testing::Test
{
protected:
    // Binds the two paths and asks the early out (a fresh hint); returns its answer.
    int Begin(Mover& a, Mover& b)
    {
        m_testCase.Setup(a.path, b.path);
        m_hint = 0;
        return m_testCase.CollisionEarlyOut(m_hint);
    }

    const plCollisionTestResult& Result() const { return m_testCase.GetResult(); }

    plCollisionTestCase m_testCase;
    int m_hint = 0;
};

} // namespace

TEST_F(plCollisionTestCaseTest, SweptSpheres)
{
    struct Case
    {
        const char* name;
        mlVector3D aFrom, aTo, bFrom, bTo;
        int earlyOut;
        bool contact;
        float time;
        bool overlap;
        float depth;
    };
    const Case cases[] = {
        {"apart all step", mlVector3D(0, 0, 0), mlVector3D(1, 0, 0), mlVector3D(5, 0, 0), mlVector3D(5, 0, 0),
         1, false, 0.0f, false, 0.0f},
        {"passing beside", mlVector3D(0, 0, 0), mlVector3D(10, 0, 0), mlVector3D(5, 3, 0),
         mlVector3D(5, 3, 0), 1, false, 0.0f, false, 0.0f},
        {"meeting half way", mlVector3D(-2, 0, 0), mlVector3D(0, 0, 0), mlVector3D(2, 0, 0),
         mlVector3D(0, 0, 0), 0, true, 0.5f, true, 2.0f},
        // The entry time lies before the step: the overlap is left to the intersection.
        {"overlapping from the start", mlVector3D(0, 0, 0), mlVector3D(0, 0, 0), mlVector3D(1.5f, 0, 0),
         mlVector3D(1.4f, 0, 0), 0, false, 0.0f, true, 0.6f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mover a(Sphere(1.0f), At(c.aFrom), At(c.aTo));
        Mover b(Sphere(1.0f), At(c.bFrom), At(c.bTo));
        ASSERT_EQ(Begin(a, b), c.earlyOut);
        if (c.earlyOut != 0)
        {
            continue;
        }
        ASSERT_EQ(m_testCase.GetFirstCollision(), c.contact);
        if (c.contact)
        {
            EXPECT_NEAR(Result().m_time, c.time, 1e-5f);
            ExpectVector(Result().m_contactNormal, mlVector3D(-1, 0, 0));
        }
        ASSERT_EQ(m_testCase.GetIntersection(mlVector3D(-1, 0, 0)), c.overlap);
        EXPECT_NEAR(Result().m_depth, c.depth, 1e-5f);
    }
}

TEST_F(plCollisionTestCaseTest, SphereMeetingTheFacesOfABox)
{
    struct Case
    {
        const char* name;
        mlVector3D from, to;
        bool contact;
        float time;
        mlVector3D normal;
        mlVector3D position;
        float depth;
    };
    const Case cases[] = {
        {"onto the +x face", mlVector3D(3, 0, 0), mlVector3D(1, 0, 0), true, 0.75f, mlVector3D(1, 0, 0),
         mlVector3D(1.5f, 0, 0), 0.5f},
        {"past beside, outside the +y face", mlVector3D(3, 2, 0), mlVector3D(-3, 2, 0), false, 0,
         mlVector3DZero, mlVector3DZero, 0},
        // It crosses the +x plane while the +y plane still holds it out.
        {"diagonally onto the +y face", mlVector3D(2, 3, 0), mlVector3D(0, 1, 0), true, 0.75f,
         mlVector3D(0, 1, 0), mlVector3D(0.5f, 1.5f, 0), 0.5f},
        {"touching at the start", mlVector3D(1.4f, 0, 0), mlVector3D(1.2f, 0, 0), true, -0.5f,
         mlVector3D(1, 0, 0), mlVector3D(1.5f, 0, 0), 0.3f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool sphereFirst : {true, false})
        {
            SCOPED_TRACE(sphereFirst ? "sphere first" : "box first");
            Mover sphere(Sphere(0.5f), At(c.from), At(c.to));
            Mover box(Box(1.0f), At(mlVector3DZero), At(mlVector3DZero));
            Mover& a = sphereFirst ? sphere : box;
            Mover& b = sphereFirst ? box : sphere;
            ASSERT_EQ(Begin(a, b), 0);
            ASSERT_EQ(m_testCase.GetFirstCollision(), c.contact);
            if (!c.contact)
            {
                continue;
            }
            // Normals point from the second model to the first.
            const mlVector3D normal = sphereFirst ? c.normal : -c.normal;
            EXPECT_NEAR(Result().m_time, c.time, 1e-5f);
            ExpectVector(Result().m_contactNormal, normal);
            ExpectVector(Result().m_separationDirection, normal);
            ExpectVector(Result().m_contactPosition, c.position);
            EXPECT_NEAR(Result().m_depth, c.depth, 1e-5f);
        }
    }
}

TEST_F(plCollisionTestCaseTest, SphereAndBoxOverlapInEitherOrder)
{
    // A sphere of 0.5 sunk 0.2 into the +x face: pushed out along the direction, the normal the way the
    // first model goes.
    for (const bool sphereFirst : {true, false})
    {
        SCOPED_TRACE(sphereFirst ? "sphere first" : "box first");
        Mover sphere(Sphere(0.5f), At(mlVector3D(1.3f, 0.2f, 0)), At(mlVector3D(1.3f, 0.2f, 0)));
        Mover box(Box(1.0f), At(mlVector3DZero), At(mlVector3DZero));
        Mover& a = sphereFirst ? sphere : box;
        Mover& b = sphereFirst ? box : sphere;
        ASSERT_EQ(Begin(a, b), 0);
        const mlVector3D direction = sphereFirst ? mlVectorX : -mlVectorX;
        ASSERT_TRUE(m_testCase.GetIntersection(direction));
        EXPECT_NEAR(Result().m_depth, 0.2f, 1e-5f);
        ExpectVector(Result().m_contactNormal, direction);
        ExpectVector(Result().m_separationDirection, direction);
        ExpectVector(Result().m_contactPosition, mlVector3D(1.3f, 0.2f, 0));
        EXPECT_EQ(Result().m_time, 0.0f);
    }

    // Outside the box grown by the radius, though within the bounding spheres.
    Mover sphere(Sphere(0.5f), At(mlVector3D(1.6f, 0, 0)), At(mlVector3D(1.6f, 0, 0)));
    Mover box(Box(1.0f), At(mlVector3DZero), At(mlVector3DZero));
    ASSERT_EQ(Begin(sphere, box), 0);
    EXPECT_FALSE(m_testCase.GetIntersection(mlVectorX));
}

TEST_F(plCollisionTestCaseTest, OtherKindsFallBackToBoundingSpheres)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<plCollisionModel> (*make)();
    };
    const Case cases[] = {
        {"cylinder",
         []
         {
             return std::unique_ptr<plCollisionModel>(
                 std::make_unique<plCollisionModelCylinder>(mlVector3DZero, mlVectorZ, 0.6f, 0.8f));
         }},
        {"spare kind",
         [] { return std::unique_ptr<plCollisionModel>(std::make_unique<SpareKind>(mlVector3DZero, 1.0f)); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (const bool otherFirst : {true, false})
        {
            // Bounding radii 1 and √3, closing from 4 to 2: they meet when 2.732 apart.
            Mover other(c.make(), At(mlVector3D(4, 0, 0)), At(mlVector3D(2, 0, 0)));
            Mover box(Box(1.0f), At(mlVector3DZero), At(mlVector3DZero));
            Mover& a = otherFirst ? other : box;
            Mover& b = otherFirst ? box : other;
            ASSERT_EQ(Begin(a, b), 0);
            ASSERT_TRUE(m_testCase.GetFirstCollision());
            EXPECT_NEAR(Result().m_time, (4.0f - 1.0f - std::sqrt(3.0f)) / 2.0f, 1e-4f);
            ExpectVector(Result().m_contactNormal, otherFirst ? mlVectorX : -mlVectorX);
            ASSERT_TRUE(m_testCase.GetIntersection(otherFirst ? mlVectorX : -mlVectorX));
            EXPECT_NEAR(Result().m_depth, 1.0f + std::sqrt(3.0f) - 2.0f, 1e-4f);
        }
    }
}

TEST_F(plCollisionTestCaseTest, SphereAndPolytopeReportNoOverlap)
{
    for (const bool sphereFirst : {true, false})
    {
        Mover sphere(Sphere(0.5f), At(mlVector3D(1.3f, 0, 0)), At(mlVector3D(1.3f, 0, 0)));
        Mover polytope(Polytope(1.0f), At(mlVector3DZero), At(mlVector3DZero));
        ASSERT_EQ(sphereFirst ? Begin(sphere, polytope) : Begin(polytope, sphere), 0);
        EXPECT_FALSE(m_testCase.GetIntersection(mlVectorX));
        // The first-collision rows use the plane routine: a sphere moving in gets its contact.
        Mover moving(Sphere(0.5f), At(mlVector3D(3, 0, 0)), At(mlVector3D(1, 0, 0)));
        ASSERT_EQ(sphereFirst ? Begin(moving, polytope) : Begin(polytope, moving), 0);
        ASSERT_TRUE(m_testCase.GetFirstCollision());
        EXPECT_NEAR(Result().m_time, 0.75f, 1e-5f);
    }
}

TEST_F(plCollisionTestCaseTest, CornerCrossingAFace)
{
    // A cube of half size 0.5 moving from x = 3 to 1.2 into a cube of half size 1: its four low-x corners
    // cross the +x face together at 1.5 / 1.8 of the step; corner 1 keeps the contact.
    for (const bool boxes : {true, false})
    {
        SCOPED_TRACE(boxes ? "boxes" : "polytopes");
        Mover a(boxes ? Box(0.5f) : Polytope(0.5f), At(mlVector3D(3, 0, 0)), At(mlVector3D(1.2f, 0, 0)));
        Mover b(boxes ? Box(1.0f) : Polytope(1.0f), At(mlVector3DZero), At(mlVector3DZero));
        ASSERT_EQ(Begin(a, b), 0);
        ASSERT_TRUE(m_testCase.GetFirstCollision());
        EXPECT_NEAR(Result().m_time, 1.5f / 1.8f, 1e-5f);
        ExpectVector(Result().m_contactNormal, mlVectorX);
        EXPECT_NEAR(Result().m_depth, 0.3f, 1e-5f);
        // The box routine reports the corner where it ends, the polytope routine where it crosses.
        ExpectVector(Result().m_contactPosition,
                     boxes ? mlVector3D(0.7f, 0.5f, 0.5f) : mlVector3D(1, 0.5f, 0.5f));

        // The other way round the normal points from B to A.
        ASSERT_EQ(Begin(b, a), 0);
        ASSERT_TRUE(m_testCase.GetFirstCollision());
        EXPECT_NEAR(Result().m_time, 1.5f / 1.8f, 1e-5f);
        ExpectVector(Result().m_contactNormal, -mlVectorX);
    }

    // A cube turned by an eighth about z leads with one edge (corners 1 and 5): it crosses when that edge
    // does.
    const float lead = 0.5f * std::sqrt(2.0f);
    Mover turned(Box(0.5f), Turned(mlVectorZ, c_mlPi / 4.0f, mlVector3D(3, 0, 0)),
                 Turned(mlVectorZ, c_mlPi / 4.0f, mlVector3D(1.5f, 0, 0)));
    Mover block(Box(1.0f), At(mlVector3DZero), At(mlVector3DZero));
    ASSERT_EQ(Begin(turned, block), 0);
    ASSERT_TRUE(m_testCase.GetFirstCollision());
    EXPECT_NEAR(Result().m_time, (3.0f - lead - 1.0f) / 1.5f, 1e-4f);
    ExpectVector(Result().m_contactPosition, mlVector3D(1.5f - lead, 0, 0.5f));
    EXPECT_NEAR(Result().m_depth, 1.0f - (1.5f - lead), 1e-4f);
}

TEST_F(plCollisionTestCaseTest, BoxEarlyOutKeepsTheSeparatingFace)
{
    // B beyond the +x and +y faces of A all step: both bits are kept and the pair is rejected.
    Mover a(Box(1.0f), At(mlVector3DZero), At(mlVector3DZero));
    Mover b(Box(0.5f), At(mlVector3D(3, 3, 0)), At(mlVector3D(3.5f, 3, 0)));
    EXPECT_EQ(Begin(a, b), 1);
    EXPECT_EQ(m_hint, 1 | 4);

    // Next step the hint's face alone rejects the pair and the hint is kept as it was.
    int hint = 4;
    m_testCase.Setup(a.path, b.path);
    EXPECT_EQ(m_testCase.CollisionEarlyOut(hint), 1);
    EXPECT_EQ(hint, 4);

    // Once the face no longer separates them the full test runs and clears the hint.
    Mover near(Box(0.5f), At(mlVector3D(0, 3, 0)), At(mlVector3D(0, 1.2f, 0)));
    m_testCase.Setup(a.path, near.path);
    EXPECT_EQ(m_testCase.CollisionEarlyOut(hint), 0);
    EXPECT_EQ(hint, 0);

    // Separated along a face of B only: an eighth-turned small cube beside a large one. The hint holds
    // the face of B shifted up by 8, and again rejects on its own.
    Mover turned(Box(0.5f), Turned(mlVectorZ, c_mlPi / 4.0f, mlVector3D(2, 0, 0)),
                 Turned(mlVectorZ, c_mlPi / 4.0f, mlVector3D(2, 0, 0)));
    EXPECT_EQ(Begin(turned, a), 1);
    EXPECT_EQ(m_hint, 1 << 8);
    hint = 1 << 8;
    m_testCase.Setup(turned.path, a.path);
    EXPECT_EQ(m_testCase.CollisionEarlyOut(hint), 1);
    EXPECT_EQ(hint, 1 << 8);
}

TEST_F(plCollisionTestCaseTest, BoxCornersPushedOutAlongTheDirection)
{
    for (const bool aInside : {true, false})
    {
        SCOPED_TRACE(aInside ? "corners of A inside B" : "corners of B inside A");
        // The small cube's four low-x corners lie 0.3 inside the +x face of the large one.
        Mover small(Box(0.5f), At(mlVector3D(1.2f, 0, 0)), At(mlVector3D(1.2f, 0, 0)));
        Mover large(Box(1.0f), At(mlVector3DZero), At(mlVector3DZero));
        Mover& a = aInside ? small : large;
        Mover& b = aInside ? large : small;
        ASSERT_EQ(Begin(a, b), 0);
        EXPECT_FALSE(m_testCase.GetFirstCollision());
        const mlVector3D direction = aInside ? mlVectorX : -mlVectorX;
        ASSERT_TRUE(m_testCase.GetIntersection(direction));
        EXPECT_NEAR(Result().m_depth, 0.3f, 1e-5f);
        ExpectVector(Result().m_separationDirection, direction);
        ExpectVector(Result().m_contactNormal, direction);
        ExpectVector(Result().m_contactPosition, mlVector3D(0.7f, 0.5f, 0.5f));

        // The pair pushes A out with a little slack: after the move the caches follow, and the boxes no
        // longer overlap.
        a.path.TranslateModelT1(direction * 0.31f);
        EXPECT_EQ(m_testCase.IntersectionEarlyOut(), 0);
        EXPECT_FALSE(m_testCase.GetIntersection(direction));
    }
}

TEST_F(plCollisionTestCaseTest, BoxesApartAtTheEndHaveNoOverlap)
{
    // Overlapping at the start, beyond the +x face at the end.
    Mover a(Box(0.5f), At(mlVector3D(1.2f, 0, 0)), At(mlVector3D(3, 0, 0)));
    Mover b(Box(1.0f), At(mlVector3DZero), At(mlVector3DZero));
    ASSERT_EQ(Begin(a, b), 0);
    EXPECT_FALSE(m_testCase.GetFirstCollision());
    const mlVector3D before = Result().m_contactPosition;
    EXPECT_FALSE(m_testCase.GetIntersection(mlVectorX));
    ExpectVector(Result().m_contactPosition, before, 0.0f);
    EXPECT_EQ(Result().m_depth, 0.0f);
}

TEST_F(plCollisionTestCaseTest, EdgesCrossingWithNoCornerInside)
{
    // A long bar turned an eighth about x lies across the top of a cube; its lowest edge sinks below the
    // top face, no corner of either lies in the other. It is pushed up by the edges' separation.
    const float sink = 1.0f - (1.1f - 0.2f * std::sqrt(2.0f));
    const mlMatrix3x4 place = Turned(mlVectorX, c_mlPi / 4.0f, mlVector3D(0, 0, 1.1f));
    for (const bool boxes : {true, false})
    {
        SCOPED_TRACE(boxes ? "boxes" : "polytopes");
        std::unique_ptr<plCollisionModel> bar =
            boxes ? Box(mlVector3D(3.0f, 0.2f, 0.2f))
                  : std::unique_ptr<plCollisionModel>(std::make_unique<PolytopeBox>(
                        mlVector3D(-3.0f, -0.2f, -0.2f), mlVector3D(3.0f, 0.2f, 0.2f)));
        Mover a(std::move(bar), place, place);
        Mover b(boxes ? Box(1.0f) : Polytope(1.0f), At(mlVector3DZero), At(mlVector3DZero));
        ASSERT_EQ(Begin(a, b), 0);
        ASSERT_TRUE(m_testCase.GetIntersection(mlVectorZ));
        EXPECT_NEAR(Result().m_depth, sink, 1e-4f);
        ExpectVector(Result().m_contactNormal, mlVectorZ);
        ExpectVector(Result().m_separationDirection, mlVectorZ);
        ExpectVector(Result().m_contactPosition, mlVector3D(1, 0, 1));

        // Pushed against the edge normal nothing qualifies.
        EXPECT_FALSE(m_testCase.GetIntersection(-mlVectorZ));
    }
}

TEST_F(plCollisionTestCaseTest, PolytopeCornersPushedOutPassByPass)
{
    // The corners inside are pushed past the nearest face in the direction with 0.01 to spare.
    Mover a(Polytope(0.5f), At(mlVector3D(1.2f, 0, 0)), At(mlVector3D(1.2f, 0, 0)));
    Mover b(Polytope(1.0f), At(mlVector3DZero), At(mlVector3DZero));
    ASSERT_EQ(Begin(a, b), 0);
    ASSERT_TRUE(m_testCase.GetIntersection(mlVectorX));
    EXPECT_NEAR(Result().m_depth, 0.31f, 1e-5f);
    ExpectVector(Result().m_contactNormal, mlVectorX);
    ExpectVector(Result().m_contactPosition, mlVector3D(0.7f, 0.5f, 0.5f));

    // Along a steep slant the first corner goes out through +y, which brings the next one inside: it is
    // pushed too, by its own distance to that face.
    const mlVector3D slant(0.2f, 0.98f, 0.0f);
    ASSERT_TRUE(m_testCase.GetIntersection(slant));
    EXPECT_NEAR(Result().m_depth, 1.51f, 1e-4f);
    ExpectVector(Result().m_separationDirection, mlVectorY);
    const plCollisionModel& moved = *a.path.GetModelT1();
    const mlVector3D push = Result().m_separationDirection * Result().m_depth;
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_FALSE(b.path.GetModelT1()->IsPointInModel(moved.GetPoint(i) + push)) << i;
    }
}

TEST_F(plCollisionTestCaseTest, ZeroDirectionEndsWithoutAPush)
{
    // Nothing can be pushed along a zero direction: the push-out passes must end all the same.
    for (const bool boxes : {true, false})
    {
        SCOPED_TRACE(boxes ? "boxes" : "polytopes");
        Mover a(boxes ? Box(0.5f) : Polytope(0.5f), At(mlVector3D(0.2f, 0.1f, 0)),
                At(mlVector3D(0.2f, 0.1f, 0)));
        Mover b(boxes ? Box(1.0f) : Polytope(1.0f), At(mlVector3DZero), At(mlVector3DZero));
        ASSERT_EQ(Begin(a, b), 0);
        EXPECT_FALSE(m_testCase.GetIntersection(mlVector3DZero));
    }
}

TEST(plCollisionBoxCacheTest, CornersAndOutcodes)
{
    // A box of half extents (0.5, 1, 2) at (3, 0, 0) in the unit cube of the viewer: corner i carries the
    // signs of its bits.
    plCollisionBoxCache cache;
    cache.m_matrix =
        mlMatrix3x4(mlVector3D(0.5f, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 2), mlVector3D(3, 0, 0));
    EXPECT_EQ(getOutcode(cache.m_matrix), 1);
    BuildPointCache(cache);
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        const mlVector3D expected((i & 1) != 0 ? 2.5f : 3.5f, (i & 2) != 0 ? -1.0f : 1.0f,
                                  (i & 4) != 0 ? -2.0f : 2.0f);
        ExpectVector(cache.m_points[i].m_position, expected, 0.0f);
        EXPECT_EQ(cache.m_points[i].m_outcode, 1 | ((i & 4) != 0 ? 32 : 16));
    }
    TranslatePointCache(cache.m_points, mlVector3D(-3, 0, -1));
    EXPECT_EQ(cache.m_points[0].m_outcode, 0);
    EXPECT_EQ(cache.m_points[4].m_outcode, 32);
    EXPECT_EQ(cache.m_points[1].m_outcode, 0);

    // Only the edges along z cross a face (−z) here.
    bool flags[12];
    EXPECT_TRUE(GetIntersectingEdges(flags, cache));
    for (int e = 0; e < 12; ++e)
    {
        const bool crossesDown = e == 2 || e == 4 || e == 6 || e == 7;
        EXPECT_EQ(flags[e], crossesDown) << e;
    }
    // Touching a face from outside is not beyond it.
    cache.m_matrix.m_row[3] = mlVector3D(1.5f, 0, 0);
    EXPECT_EQ(getOutcode(cache.m_matrix), 0);
    cache.m_matrix.m_row[3] = mlVector3D(-1.5001f, 0, 0);
    EXPECT_EQ(getOutcode(cache.m_matrix), 2);
}
