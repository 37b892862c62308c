/*
 * Checks the depth, position and push-out that world edges report for spheres and boxes. The first
 * cases call GetIntersection on a single plEdge; the later ones file edges in a grid with Build
 * and query m_edges, where the order of cells and edges decides which result stands. Queries fill
 * a result in place, so it is made Fresh before the checks that read it. The ignore mask is
 * static, and the fixture puts it back to 0 after each test.
 */
#include "physics/PL_CollisionSceneEdgeData.h"

#include "PL_SceneFixtures.h"

#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelSphere.h"

#include <gtest/gtest.h>

namespace
{

using namespace plSceneTest;

// The default surface type of 0 has no bit that the ignore mask could match.
plEdge Edge(const mlVector3D& start, const mlVector3D& end, const mlVector3D& normal,
            unsigned int surfaceType = 0)
{
    plEdge edge;
    edge.m_start = start;
    edge.m_end = end;
    edge.m_normal = normal;
    edge.m_surfaceType = surfaceType;
    return edge;
}

// A sphere that counts its segment tests.
class CountingSphere : public plCollisionModelSphere
{
public:
    using plCollisionModelSphere::plCollisionModelSphere;
    bool GetLineIntersection(plLineIntersectionResult& result, const mlVector3D& start,
                             const mlVector3D& end) const override
    {
        ++m_calls;
        return plCollisionModelSphere::GetLineIntersection(result, start, end);
    }
    // Mutable because the overridden method is const.
    mutable int m_calls = 0;
};

class plCollisionSceneEdgeDataTest : public ::testing::Test
{
protected:
    void TearDown() override { plCollisionScene::s_geometryIgnoreMask = 0; }

    // Files each edge in the cells of its bounds (cells of 1 over [0, 8]²).
    void Build(const std::vector<plEdge>& edges)
    {
        plCollisionSceneGridBuilder builder = Builder(0, 0, 8, 8, 1.0f);
        for (size_t i = 0; i < edges.size(); ++i)
        {
            const plEdge& e = edges[i];
            // An edge may run in either direction, hence the minimum and maximum. The element
            // number is the edge's place in the vector, which m_edges.Build receives in the same
            // order.
            builder.AddElement(static_cast<int>(i), std::min(e.m_start.x, e.m_end.x),
                               std::min(e.m_start.y, e.m_end.y), std::max(e.m_start.x, e.m_end.x),
                               std::max(e.m_start.y, e.m_end.y));
        }
        plCollisionSceneGrid grid;
        ASSERT_TRUE(builder.Build(grid));
        ASSERT_TRUE(m_edges.Build(edges.data(), static_cast<int>(edges.size()), grid));
    }

    plCollisionSceneEdgeData m_edges{nullptr};
};

TEST_F(plCollisionSceneEdgeDataTest, SphereAgainstOneEdge)
{
    const plEdge edge = Edge(V(-2, 0, 0), V(2, 0, 0), V(0, 0, 1), 0x10);
    struct Case
    {
        const char* what;
        const plEdge& edge;
        mlVector3D center;
        float radius;
        uint32_t ignore;
        bool hit;
        float depth;
        mlVector3D position;
    };
    const plEdge shortEdge = Edge(V(-0.5f, 0, 0), V(0.5f, 0, 0), V(0, 0, 1));
    const plEdge farEdge = Edge(V(-4, 0, 0), V(-3, 0, 0), V(0, 0, 1));
    // The sphere cuts a chord out of the edge, and the depth is how far it reaches below the edge
    // at the chord's ends. First case: half the chord is sqrt(1 - 0.25) = 0.866, where the
    // sphere's bottom lies at -0.5 - 0.5 = -1. Second: the edge ends sooner, at 0.5, where the
    // bottom lies at -1 - sqrt(4 - 0.25) = -2.9364917. Fourth: the bottom there is 0.5 - 0.5 = 0,
    // which leaves no depth.
    const Case cases[] = {
        {"the chord's ends reach down by 1", edge, V(0, 0, -0.5f), 1.0f, 0, true, 1.0f, V(0, 0, 0)},
        {"sphere holding the whole edge", shortEdge, V(0, 0, -1), 2.0f, 0, true, 2.9364917f, V(0, 0, 0)},
        {"chord beyond the edge's end", farEdge, V(0, 0, -0.5f), 1.0f, 0, false, 0, V(0, 0, 0)},
        {"sphere above the edge", edge, V(0, 0, 0.5f), 1.0f, 0, false, 0, V(0, 0, 0)},
        {"switched off", edge, V(0, 0, -0.5f), 1.0f, 0x10, false, 0, V(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Assigned for each case, so that one case's mask does not reach the next.
        plCollisionScene::s_geometryIgnoreMask = c.ignore;
        plCollisionModelSphere sphere(c.center, c.radius);
        plSceneIntersectionResult result = Fresh(0.75f, 0.0f);
        EXPECT_EQ(c.edge.GetIntersection(result, sphere), c.hit);
        // Neither a hit nor a miss changes the time.
        EXPECT_EQ(result.m_time, 0.75f);
        if (!c.hit)
        {
            EXPECT_EQ(result.m_depth, 0.0f);
            continue;
        }
        EXPECT_NEAR(result.m_depth, c.depth, 1e-5f);
        EXPECT_NEAR(result.m_position.x, c.position.x, 1e-5f);
        EXPECT_NEAR(result.m_position.z, c.position.z, 1e-5f);
        EXPECT_EQ(result.m_normal.z, 1.0f);
        EXPECT_NEAR(result.m_pushOut.z, c.depth, 1e-5f);
    }
}

TEST_F(plCollisionSceneEdgeDataTest, BoxAcrossAnEdgeIsPushedByItsDeepestCrossingEdge)
{
    // The world edge runs along x at height 0; the box's bottom lies 0.2 below it.
    const plEdge edge = Edge(V(-3, 0, 0), V(3, 0, 0), V(0, 0, 1), 0x10);
    plCollisionModelBox box(V(-1, -1, -0.2f), V(1, 1, 1.8f));
    plSceneIntersectionResult result = Fresh(0.75f, 0.0f);
    ASSERT_TRUE(edge.GetIntersection(result, box));
    EXPECT_NEAR(result.m_depth, 0.2f, 1e-5f);
    EXPECT_NEAR(result.m_normal.z, 1.0f, 1e-6f);
    EXPECT_NEAR(result.m_position.y, 0.0f, 1e-6f);
    // The position lies on the box's bottom, whereas the sphere cases report a point on the edge.
    EXPECT_NEAR(result.m_position.z, -0.2f, 1e-6f);
    EXPECT_EQ(result.m_surfaceType, 0x10);

    plCollisionScene::s_geometryIgnoreMask = 0x10;
    result = Fresh(0.75f, 0.0f);
    EXPECT_FALSE(edge.GetIntersection(result, box));
    plCollisionScene::s_geometryIgnoreMask = 0;

    // Lifted clear of the edge, nothing crosses below it.
    plCollisionModelBox above(V(-1, -1, 0.2f), V(1, 1, 2.2f));
    EXPECT_FALSE(edge.GetIntersection(result, above));
}

TEST_F(plCollisionSceneEdgeDataTest, FirstEdgeOfACellAndLastCellStand)
{
    // Edges 0 and 1 share the cells under the sphere's left part; edge 2 lies in a later column.
    Build({Edge(V(2.1f, 2.5f, 0), V(2.9f, 2.5f, 0), V(0, 0, 1), 1),
           Edge(V(2.1f, 2.5f, 0), V(2.9f, 2.5f, 0), V(0, 0, 1), 2),
           Edge(V(3.1f, 2.5f, 0), V(3.9f, 2.5f, 0), V(0, 0, 1), 3)});
    // Spans x from 2.05 to 2.95, within the column of edges 0 and 1. These differ just in surface
    // type, so their depths tie and the first one stays.
    plCollisionModelSphere left(V(2.5f, 2.5f, -0.3f), 0.45f);
    plSceneIntersectionResult result = Fresh(3.0f, 0.0f);
    m_edges.GetIntersection(result, left, nullptr);
    EXPECT_EQ(result.m_surfaceType, 1);

    // Edges 0 and 2 lie mirrored about this sphere's centre at x = 3, so depth favours neither.
    // Within a cell the first edge stands, but between cells the later one replaces it.
    plCollisionModelSphere both(V(3.0f, 2.5f, -0.5f), 1.0f);
    result = Fresh(3.0f, 0.0f);
    m_edges.GetIntersection(result, both, nullptr);
    EXPECT_EQ(result.m_surfaceType, 3);
}

TEST_F(plCollisionSceneEdgeDataTest, ASharedRunIsWalkedOncePerQuery)
{
    // One edge high above the ground filed in the 2 × 2 cells of one sub grid, which share its run.
    Build({Edge(V(0.1f, 0.1f, 10), V(1.9f, 1.9f, 10), V(0, 0, 1))});
    // The sphere's bounds run from 0.1 to 1.9 on both axes and touch all four cells, so walking
    // the run for each cell would make four calls.
    CountingSphere sphere(V(1, 1, 0), 0.9f);
    plSceneIntersectionResult result = Fresh(3.0f, 0.0f);
    m_edges.GetIntersection(result, sphere, nullptr);
    EXPECT_EQ(sphere.m_calls, 1);
    // At height 10 the edge is out of the sphere's reach, so the query finds no hit.
    EXPECT_EQ(result.m_depth, 0.0f);
}

} // namespace
