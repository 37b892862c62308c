/*
 * Builds small height maps from flat or sloping rectangles and checks the three ways of asking
 * them: the ground below a point, a segment coming down, and a model sunk into the ground. Build
 * turns each shape into an area, a surface and a normal that share one index, and lists the areas
 * in a grid whose runs keep the order of the shapes, which several results depend on. A ground
 * query also gives back the area it found as a hint, which later queries and the per-model caches
 * use to try that area first. The switch-off mask is shared by the whole scene, so the fixture
 * clears it after each test.
 */
#include "physics/PL_CollisionSceneHeightMapData.h"

#include "PL_SceneFixtures.h"

#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelCylinder.h"
#include "physics/PL_CollisionModelSphere.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using namespace plSceneTest;

// An area with this bit is still found as ground, but the result's m_area does not name it.
constexpr unsigned int c_neverHint = 0x10000000;
// An area with this bit does not end the search: a higher area later in the run may take its
// place. Without the bit the first area that fits is final.
constexpr unsigned int c_overridable = 0x20000000;

// A flat rectangle [x0, x1] × [y0, y1] at height z (or rising by slopeY per unit of y).
struct AreaShape
{
    float x0, y0, x1, y1;
    float z;
    unsigned int surfaceType = 0;
    float slopeY = 0.0f;
};

// A model of a few points, enough for the ground query's polytope case.
class Points : public plCollisionModel
{
public:
    explicit Points(std::vector<mlVector3D> points) : m_points(std::move(points)) {}
    void Initialise(const plCollisionModelInitialiseData&) override {}
    plCollisionModelType GetType() const override { return plCollisionModelType_Polytope; }
    // The copy is allocated here and belongs to the caller.
    plCollisionModel* CreateCopy() const override { return new Points(m_points); }
    void CopySize(const plCollisionModel*, float) override {}
    int GetPointCount() const override { return static_cast<int>(m_points.size()); }
    const mlVector3D& GetPoint(int index) const override { return m_points[index]; }

private:
    std::vector<mlVector3D> m_points;
};

// The surface type without the parallelogram bit that every area of these tests carries.
unsigned int Type(unsigned int surfaceType)
{
    return surfaceType == 0x04000000u ? surfaceType : surfaceType & ~0x08000000u;
}

class plCollisionSceneHeightMapDataTest : public ::testing::Test
{
protected:
    void TearDown() override { plCollisionScene::s_geometryIgnoreMask = 0; }

    // One area per shape, in this order in every run of the cells it covers (cells of 1 over [0, 8]²);
    // normals are (0, −slope, 1) normalised.
    void Build(const std::vector<AreaShape>& shapes, float snapUp = 0.0f)
    {
        // Areas, surfaces and normals are filled in step, so shape i is found at index i in all
        // three.
        std::vector<plHeightMapArea> areas(shapes.size());
        std::vector<plHeightMapSurface> surfaces;
        std::vector<mlVector3D> normals;
        plCollisionSceneGridBuilder builder = Builder(0, 0, 8, 8, 1.0f);
        for (size_t i = 0; i < shapes.size(); ++i)
        {
            const AreaShape& s = shapes[i];
            const unsigned short index = static_cast<unsigned short>(i);
            // The corners are the origin, its neighbour along y and its neighbour along x; true
            // makes a parallelogram of them. Their z of 0 plays no part, as heights come from the
            // surface.
            ASSERT_TRUE(areas[i].SetCorners(V(s.x0, s.y0, 0), V(s.x0, s.y1, 0), V(s.x1, s.y0, 0), true,
                                            s.surfaceType, index, index));
            // A surface holds the x slope, the y slope and the height at the origin: z = 0 * x +
            // slopeY * y + s.z.
            surfaces.push_back({0.0f, s.slopeY, s.z});
            mlVector3D normal = V(0, -s.slopeY, 1);
            normal.Normalise();
            normals.push_back(normal);
            // The upper bounds are drawn in a little so that a shape ending at 4 is listed in
            // cells 0 to 3 and not in cell 4, which it merely touches.
            builder.AddElement(static_cast<int>(i), s.x0, s.y0, s.x1 - 0.001f, s.y1 - 0.001f);
        }
        plCollisionSceneGrid grid;
        ASSERT_TRUE(builder.Build(grid));
        // The -300 is the ground level reported where no area is found: a point at z = 3 then
        // stands 303 above it.
        ASSERT_TRUE(m_heights.Build(areas.data(), static_cast<int>(areas.size()), surfaces.data(),
                                    static_cast<int>(surfaces.size()), normals.data(),
                                    static_cast<int>(normals.size()), grid, -300.0f, snapUp));
    }

    plHeightMapResult Ground(const mlVector3D& p, long hint = 0, bool* found = nullptr)
    {
        plHeightMapResult result{};
        const bool answer = m_heights.GetHeightAboveGround(result, p, hint);
        if (found != nullptr)
            *found = answer;
        return result;
    }

    plCollisionSceneHeightMapData m_heights{nullptr};
};

TEST_F(plCollisionSceneHeightMapDataTest, GroundUnderAPoint)
{
    struct Case
    {
        const char* what;
        std::vector<AreaShape> areas;
        float snapUp;
        mlVector3D point;
        bool found;
        float height;
        unsigned int surfaceType;
    };
    // Heights are the point's z less the ground's z. With a snap-up of 0.5, a point at -0.1 still
    // stands on the surface at 0 and gives -0.1, while one at -0.6 is too far below it and falls
    // to the surface at -5, giving -0.6 + 5 = 4.4.
    const Case cases[] = {
        {"within the snap-up distance",
         {{0, 0, 4, 4, 0, 1}, {0, 0, 4, 4, -5, 2}},
         0.5f,
         V(1, 1, -0.1f),
         true,
         -0.1f,
         1},
        {"past it, the lower surface",
         {{0, 0, 4, 4, 0, 1}, {0, 0, 4, 4, -5, 2}},
         0.5f,
         V(1, 1, -0.6f),
         true,
         4.4f,
         2},
        {"first final area wins", {{0, 0, 4, 4, 0, 1}, {0, 0, 4, 4, 2, 2}}, 0.0f, V(1, 1, 3), true, 3.0f, 1},
        {"a higher area overrides",
         {{0, 0, 4, 4, 0, 1 | c_overridable}, {0, 0, 4, 4, 2, 2}},
         0.0f,
         V(1, 1, 3),
         true,
         1.0f,
         2},
        {"a lower area does not",
         {{0, 0, 4, 4, 2, 1 | c_overridable}, {0, 0, 4, 4, 0, 2}},
         0.0f,
         V(1, 1, 3),
         true,
         1.0f,
         1 | c_overridable},
        {"above every area", {{0, 0, 4, 4, 5, 1}}, 0.0f, V(1, 1, 3), false, 303.0f, 0x04000000},
        {"beside the areas", {{0, 0, 2, 2, 0, 1}}, 0.0f, V(3, 1, 3), false, 303.0f, 0x04000000},
        {"empty cell", {{0, 0, 2, 2, 0, 1}}, 0.0f, V(7, 7, 3), false, 303.0f, 0x04000000},
        {"outside the grid", {{0, 0, 2, 2, 0, 1}}, 0.0f, V(-7, 7, 3), false, 303.0f, 0x04000000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Build(c.areas, c.snapUp);
        bool found = false;
        const plHeightMapResult ground = Ground(c.point, 0, &found);
        EXPECT_EQ(found, c.found);
        EXPECT_NEAR(ground.m_height, c.height, 1e-5f);
        EXPECT_EQ(Type(ground.m_surfaceType), c.surfaceType);
        EXPECT_EQ(ground.m_normal.z, 1.0f);
        // An area of 0 means no hint, which here goes together with finding no ground.
        EXPECT_EQ(ground.m_area != 0, c.found);
    }
}

TEST_F(plCollisionSceneHeightMapDataTest, AreasNeverGivenAsHints)
{
    Build({{0, 0, 4, 4, 0, 1 | c_neverHint}});
    bool found = false;
    EXPECT_EQ(Ground(V(1, 1, 3), 0, &found).m_area, 0);
    EXPECT_TRUE(found);

    // An overridable area's hint stays when the final area above it is never a hint.
    Build({{0, 0, 4, 4, 0, 1 | c_overridable}, {0, 0, 4, 4, 2, 2 | c_neverHint}});
    // The answer comes from the upper area, but m_area still names the lower one. Passing that
    // hint back therefore gives the lower area, since a hint is tried before the run.
    const plHeightMapResult ground = Ground(V(1, 1, 3));
    EXPECT_EQ(Type(ground.m_surfaceType), 2 | c_neverHint);
    EXPECT_NE(ground.m_area, 0);
    EXPECT_EQ(Type(Ground(V(1, 1, 3), ground.m_area).m_surfaceType), 1 | c_overridable);
}

TEST_F(plCollisionSceneHeightMapDataTest, HintsAreTriedAloneFirst)
{
    // A small area over a large one; the large one's hint wins over the run where both lie under.
    Build({{0, 0, 2, 2, 0, 1}, {0, 0, 4, 4, 2, 2}}, 0.5f);
    // Only the large area covers (3, 3), so this query yields its hint. At (1, 1) the small area
    // comes first in the run and would win without a hint.
    const long large = Ground(V(3, 3, 5)).m_area;
    ASSERT_NE(large, 0);
    plHeightMapResult ground = Ground(V(1, 1, 5), large);
    EXPECT_EQ(Type(ground.m_surfaceType), 2u);
    EXPECT_EQ(ground.m_area, large);
    // Further below the hinted area than the snap-up distance: the hint is passed over.
    ground = Ground(V(1, 1, 1), large);
    // The point is 1 below the hinted surface at z = 2, more than the snap-up of 0.5, so the run
    // decides and starts with the small area.
    EXPECT_EQ(Type(ground.m_surfaceType), 1u);
    EXPECT_NE(ground.m_area, large);
    // The hint's test is strict: exactly at the snap-up distance below, the cell decides.
    ground = Ground(V(1, 1, 1.5f), large);
    EXPECT_EQ(Type(ground.m_surfaceType), 1u);
    // Hints of another data set, or naming no area, are not used.
    for (long stale : {large + 1000, large + (1L << 16), 0x7FFFFFFFL, -1L})
    {
        ground = Ground(V(1, 1, 5), stale);
        EXPECT_EQ(Type(ground.m_surfaceType), 1u);
    }
}

TEST_F(plCollisionSceneHeightMapDataTest, SwitchedOffAreasAreNotGround)
{
    // The switched-off area is both higher and first in the run, so it would win if the mask were
    // not looked at.
    Build({{0, 0, 4, 4, 2, 0x40}, {0, 0, 4, 4, 0, 1}});
    plCollisionScene::s_geometryIgnoreMask = 0x40;
    EXPECT_EQ(Type(Ground(V(1, 1, 3)).m_surfaceType), 1u);
    plSceneIntersectionResult result = Fresh();
    m_heights.TestRay(result, V(1, 1, 5), V(1, 1, -5));
    EXPECT_EQ(Type(result.m_surfaceType), 1u);
}

TEST_F(plCollisionSceneHeightMapDataTest, SegmentsComingDown)
{
    Build({{0, 0, 4, 4, 1, 1}, {0, 0, 4, 4, 1, 2}});
    struct Case
    {
        const char* what;
        mlVector3D start;
        mlVector3D end;
        bool hit;
        float time;
        float depth;
    };
    // The vertical case falls from 3 to -1 and meets z = 1 at 2 / 4 = 0.5, ending 2 below it. The
    // case from outside meets it at 3 / 6, where x is 0, right on the edge of the grid.
    const Case cases[] = {
        {"vertical through", V(1, 1, 3), V(1, 1, -1), true, 0.5f, 2.0f},
        {"touching at the end", V(1, 1, 2), V(1, 1, 1), true, 1.0f, 0.0f},
        {"too slow a drop", V(1, 1, 1.0005f), V(1, 1, 1), false, 0, 0},
        {"going up", V(1, 1, -1), V(1, 1, 3), false, 0, 0},
        {"slanted across cells", V(0.5f, 0.5f, 3), V(3.5f, 2.5f, -1), true, 0.5f, 2.0f},
        {"from outside the grid", V(-3, 1, 4), V(3, 1, -2), true, 0.5f, 3.0f},
        {"landing beside the areas", V(5, 5, 3), V(5, 5, -1), false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        plSceneIntersectionResult result = Fresh();
        m_heights.TestRay(result, c.start, c.end);
        // The end of the segment counts as a hit, hence <= 1: the touching case gives exactly 1.
        EXPECT_EQ(result.m_time <= 1.0f, c.hit);
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(result.m_time, c.time);
            EXPECT_FLOAT_EQ(result.m_depth, c.depth);
            EXPECT_FLOAT_EQ(result.m_position.z, 1.0f);
            // A later area hit at the same time replaces the contact.
            EXPECT_EQ(Type(result.m_surfaceType), 2u);
        }
    }
}

TEST_F(plCollisionSceneHeightMapDataTest, ModelsSunkIntoTheGround)
{
    // Ground rising by 0.5 per unit of y, at height 1 where y = 0; points sunk up to 1 still stand on it.
    Build({{0, 0, 8, 8, 1, 1, 0.5f}}, 1.0f);
    const float groundAt2 = 2.0f;
    const mlVector3D normal = V(0, -0.5f, 1) * (1.0f / mlVector3D(0, -0.5f, 1).Magnitude());

    plCollisionModelSphere sphere(V(1, 2, groundAt2 + 0.5f), 1.0f);
    plSceneIntersectionResult result = Fresh(3.0f, 0.0f);
    m_heights.GetIntersection(result, sphere, nullptr);
    // The bottom of the sphere is at 2.5 - 1 = 1.5, so it is sunk 0.5 straight down. The push-out
    // has that length but follows the slope's normal. The time is left as it was.
    EXPECT_FLOAT_EQ(result.m_depth, 0.5f);
    EXPECT_FLOAT_EQ(result.m_pushOut.y, normal.y * 0.5f);
    EXPECT_FLOAT_EQ(result.m_position.z, groundAt2);
    EXPECT_EQ(result.m_time, 3.0f);

    // The box's lowest corners: the deepest one pushes.
    plCollisionModelBox box(V(3, 1, 1.25f), V(4, 2, 2.25f));
    result = Fresh(3.0f, 0.0f);
    m_heights.GetIntersection(result, box, nullptr);
    EXPECT_FLOAT_EQ(result.m_depth, 0.75f);
    EXPECT_FLOAT_EQ(result.m_position.y, 2.0f);

    plCollisionModelCylinder cylinder(V(5, 2, groundAt2 + 0.75f), V(0, 0, 1), 0.25f, 1.0f);
    result = Fresh(3.0f, 0.0f);
    m_heights.GetIntersection(result, cylinder, nullptr);
    // Straight down along its axis the lowest point is the bottom cap's centre.
    EXPECT_NEAR(result.m_depth, 0.25f, 1e-5f);

    // The ground is 3 at y = 4, so the points are 0.5 above, 0.5 below and 0.1 below it; the
    // second is the deepest.
    Points points({V(1, 4, 3.5f), V(2, 4, 2.5f), V(3, 4, 2.9f)});
    result = Fresh(3.0f, 0.0f);
    m_heights.GetIntersection(result, points, nullptr);
    EXPECT_FLOAT_EQ(result.m_depth, 0.5f);
    EXPECT_FLOAT_EQ(result.m_position.x, 2.0f);

    // A deeper contact already held stays.
    result = Fresh(3.0f, 5.0f);
    m_heights.GetIntersection(result, sphere, nullptr);
    EXPECT_EQ(result.m_depth, 5.0f);
}

TEST_F(plCollisionSceneHeightMapDataTest, CachesRememberEachPointsArea)
{
    Build({{0, 0, 8, 8, 0, 1}});
    plCollisionModelSphere sphere(V(1, 1, 0.5f), 1.0f);
    plCollisionModelBox box(V(1, 1, 0.5f), V(2, 2, 1.5f));
    plCollisionModelCylinder cylinder(V(1, 1, 1.5f), V(0, 0, 1), 0.25f, 1.0f);
    Points points({V(1, 1, 1), V(2, 2, 2), V(3, 3, 3)});
    struct Case
    {
        const plCollisionModel& model;
        int hints;
    };
    // The counts are one hint for a sphere or a cylinder, one for each of a box's four lowest
    // corners, and one for each point of a polytope.
    const Case cases[] = {{sphere, 1}, {box, 4}, {cylinder, 1}, {points, 3}};
    for (const Case& c : cases)
    {
        // The cache belongs to the caller, who deletes it. Its hints start at 0 and are filled in
        // by GetIntersection.
        plCollisionSceneCache* made = m_heights.GetCache(&c.model);
        plHeightMapCache* cache = static_cast<plHeightMapCache*>(made);
        ASSERT_EQ(cache->m_hintCount, c.hints);
        for (int i = 0; i < c.hints; ++i)
            EXPECT_EQ(cache->m_hints[i], 0);
        // The starting depth is lower than that of any model here, even those hovering above the
        // ground, such as the box at 0.5.
        plSceneIntersectionResult result = Fresh(3.0f, -100.0f);
        m_heights.GetIntersection(result, c.model, cache);
        for (int i = 0; i < c.hints; ++i)
            EXPECT_NE(cache->m_hints[i], 0);
        delete made;
    }
}

TEST_F(plCollisionSceneHeightMapDataTest, AreaCornersComeFromItsMap)
{
    plHeightMapArea area;
    // Three corners on one line span no area and are refused.
    EXPECT_FALSE(area.SetCorners(V(0, 0, 0), V(1, 1, 0), V(2, 2, 0), false, 0, 0, 0));
    ASSERT_TRUE(area.SetCorners(V(1, 1, 0), V(1, 3, 0), V(4, 1, 0), false, 0, 0, 0));
    const plHeightMapSurface surface = {1.0f, 0.0f, 0.5f};
    mlVector3D a;
    mlVector3D b;
    mlVector3D c;
    // The corners are worked back from the stored mapping, hence the tolerances, and their heights
    // from the surface z = x + 0.5: 1.5 at x = 1 and 4.5 at x = 4.
    area.GetVertices(a, b, c, &surface);
    EXPECT_NEAR(a.x, 1.0f, 1e-6f);
    EXPECT_NEAR(a.z, 1.5f, 1e-6f);
    EXPECT_NEAR(b.y, 3.0f, 1e-6f);
    EXPECT_NEAR(c.x, 4.0f, 1e-6f);
    EXPECT_NEAR(c.z, 4.5f, 1e-6f);
    EXPECT_TRUE(area.IsPointInArea(V(2, 1.5f, 0)));
    // This point is 0.75 along the y edge and 0.83 along the x edge. The sum exceeds 1, so it is
    // outside the triangle, though a parallelogram on the same corners would hold it.
    EXPECT_FALSE(area.IsPointInArea(V(3.5f, 2.5f, 0)));
    EXPECT_FALSE(area.IsPointInArea(V(0.5f, 1.5f, 0)));
}

} // namespace
