// Analytic terrain through every face database kind: flat and ramp triangulations of 3,200 faces give
// the same first contacts through the grid (rays), two-level and quad-tree databases as a brute-force
// test of every face.

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "tests/physics/PL_FaceDatabaseFixtures.h"
#include "tests/physics/PL_SceneFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace plFaceTest;

// The rotation part is the identity, so a path built from these transforms moves a box without
// turning it and the box's axes stay the world axes given to the brute-force test.
mlMatrix3x4 At(const mlVector3D& p)
{
    return mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p);
}

struct TerrainCase
{
    const char* name;
    float slope; // z = slope · x
};

class plFaceDatabaseTerrainTest : public plSceneTest::SceneFixture,
                                  public ::testing::WithParamInterface<TerrainCase>
{
protected:
    void SetUp() override
    {
        // The fixture starts the collision manager and scene here, ahead of the databases built
        // below.
        plSceneTest::SceneFixture::SetUp();
        const float slope = GetParam().slope;
        // A count of 40 × 40 × 2 = 3,200 fits two triangles for each cell of a 40 by 40 grid.
        m_triangles = Terrain(40, 64.0f, [slope](float x, float) { return slope * x; });
        ASSERT_EQ(m_triangles.size(), 3200u);
        std::vector<plCollisionFaceTwo> two;
        std::vector<plCollisionFaceQT> qt;
        std::vector<plCollisionFace> grid;
        for (const plCollisionStruct::Triangle& t : m_triangles)
        {
            two.push_back(TwoFace(t));
            qt.push_back(QTFace(t));
            // The grid database gets a face derived from the same three corners, false meaning a
            // triangle rather than a parallelogram.
            grid.push_back(plSceneTest::Face(t.T0, t.T1, t.T2, false));
        }
        ASSERT_TRUE(BuildTwo(m_two, two, 0, 0, 64, 64, 2));
        ASSERT_TRUE(QuadTreeBuilder(qt, 0, 0, 64, 8, 8).Build(m_qt));
        // BuildFaces asserts inside itself; such a failure is fatal too and keeps the test body
        // from running.
        plSceneTest::BuildFaces(m_grid, grid, 0, 0, 64, 64, 2);
    }

    // The surface does not depend on y, so x alone gives the expected height.
    float Height(float x) const { return GetParam().slope * x; }

    std::vector<plCollisionStruct::Triangle> m_triangles;
    plCollisionSceneFaceDataTwo m_two{nullptr};
    plCollisionSceneFaceDataQT m_qt{nullptr};
    plCollisionSceneFaceData m_grid{nullptr};
};

TEST_P(plFaceDatabaseTerrainTest, RaysAgreeWithBruteForce)
{
    Random random(7);
    for (int i = 0; i < 200; ++i)
    {
        const mlVector3D start = V(random.Next(8, 56), random.Next(8, 56), 40);
        // The end stays within 0 to 64 in x and y, and z runs from 40 to -20 while the ramp rises
        // to 16 at most, so the ray has to cross the surface.
        const mlVector3D end = start + V(random.Next(-8, 8), random.Next(-8, 8), -60);
        const float expected = BruteRay(m_triangles, start, end);
        ASSERT_LT(expected, 1.0f);
        plSceneIntersectionResult two = Fresh(), qt = Fresh(), grid = Fresh();
        m_two.TestRay(two, start, end);
        m_qt.TestRay(qt, start, end);
        m_grid.TestRay(grid, start, end);
        // Two-level and quad-tree times must equal the brute-force time to the last bit; the grid
        // works from derived faces and gets a tolerance.
        ASSERT_EQ(two.m_time, expected) << i;
        ASSERT_EQ(qt.m_time, expected) << i;
        ASSERT_NEAR(grid.m_time, expected, 1e-4f) << i;
        // The hit point lies on the analytic surface.
        ASSERT_NEAR(two.m_position.z, Height(two.m_position.x), 1e-3f);
        // The reversed ray crosses at the same point.
        plSceneIntersectionResult back = Fresh();
        // The point at time t from the start lies at 1 - t from the end, so a hit at 0.6 comes
        // back as 0.4.
        m_two.TestRay(back, end, start);
        ASSERT_NEAR(back.m_time, 1.0f - expected, 1e-5f) << i;
    }
}

TEST_P(plFaceDatabaseTerrainTest, SphereSweepsAgreeWithBruteForce)
{
    Random random(11);
    const float slope = GetParam().slope;
    // The z component of the ramp's unit normal turns a vertical gap into a distance from the
    // plane; a slope of 0.25 gives about 0.970.
    const float normalZ = 1.0f / std::sqrt(1.0f + slope * slope);
    for (int i = 0; i < 200; ++i)
    {
        const float radius = random.Next(0.3f, 2.0f);
        const mlVector3D start = V(random.Next(8, 56), random.Next(8, 56), 30);
        const mlVector3D end = start + V(random.Next(-4, 4), random.Next(-4, 4), -40);
        plSceneIntersectionResult two = Fresh(), qt = Fresh();
        m_two.TestCylinder(two, start, end, radius);
        m_qt.TestCylinder(qt, start, end, radius);
        const float expected = BruteSphere(m_triangles, start, end, radius, false);
        ASSERT_LT(expected, 1.0f);
        // The two databases are held to different values of BruteSphere's last argument, so they
        // cannot share one expected time.
        ASSERT_EQ(two.m_time, BruteSphere(m_triangles, start, end, radius, true)) << i;
        ASSERT_EQ(qt.m_time, expected) << i;
        // On a plane the centre stops one radius from it.
        const mlVector3D centre = start + (end - start) * qt.m_time;
        ASSERT_NEAR((centre.z - Height(centre.x)) * normalZ, radius, 2e-3f) << i;
    }
}

TEST_P(plFaceDatabaseTerrainTest, BoxSweepsAgreeWithBruteForce)
{
    Random random(13);
    const plCollisionStruct::Basis axes{{mlVectorX, mlVectorY, mlVectorZ}};
    for (int i = 0; i < 100; ++i)
    {
        const mlVector3D half = V(random.Next(0.3f, 1.5f), random.Next(0.3f, 1.5f), random.Next(0.3f, 1.5f));
        const mlVector3D start = V(random.Next(8, 56), random.Next(8, 56), 30);
        const mlVector3D end = start + V(random.Next(-4, 4), random.Next(-4, 4), -40);
        const float expected = BruteBox(m_triangles, start, end, half, axes);
        ASSERT_LT(expected, 1.0f);

        plSceneIntersectionResult qt = Fresh();
        // This call takes the displacement of the sweep, not its end point.
        m_qt.TestSweptOrientedBox(qt, start, half, axes, end - start, nullptr);
        ASSERT_EQ(qt.m_time, expected) << i;

        // The box is centred on its own origin, so the position in the transform is the box
        // centre, as in the oriented sweep above.
        plCollisionModelBox box(half * -1.0f, half);
        plCollisionModelPath path(&box);
        // The start must be set before the end, since the path sweeps from the earlier transform
        // to the later one.
        path.SetCurrentTransform(At(start));
        path.SetCurrentTransform(At(end));
        // The stamp is static; raising it before the call gives each sweep a stamp of its own.
        plCollisionEntity::m_sceneTestStamp += 1;
        plSceneIntersectionResult two = Fresh();
        m_two.TestBox(two, path);
        ASSERT_EQ(two.m_time, expected) << i;
    }
}

// The case name becomes part of the test name, so GoogleTest accepts only letters, digits and
// underscores in it, and no duplicates.
INSTANTIATE_TEST_SUITE_P(plTerrains, plFaceDatabaseTerrainTest,
                         ::testing::Values(TerrainCase{"flat", 0.0f}, TerrainCase{"ramp", 0.25f}),
                         [](const ::testing::TestParamInfo<TerrainCase>& info) { return info.param.name; });

} // namespace
