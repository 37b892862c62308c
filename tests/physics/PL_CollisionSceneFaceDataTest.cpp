/*
 * Runs ray, cylinder, sphere and box queries on small grids of faces whose contact times can be
 * worked out by hand. A test fills the face data with BuildFaces, takes a Fresh() result holding
 * time 2, lets a query write into it and reads it back; a time still at 2 means nothing was met.
 * Moving models go through a plCollisionModelPath, which needs its start transform set before its
 * end transform. The ignore mask and the face thickness are statics that the queries read, so they
 * outlive a test unless reset. The last test instead puts a wall into the scene's own face data
 * and drives an entity with Tick.
 */
#include "physics/PL_CollisionSceneFaceData.h"

#include "PL_SceneFixtures.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicParticle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

using namespace plSceneTest;

// The axes are left unrotated, so a model's corners move by exactly the given position.
mlMatrix3x4 At(const mlVector3D& position)
{
    return mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, position);
}

// Compares exactly rather than within a tolerance, so both results have to come from equal
// arithmetic. Of the normal just z is looked at, and m_pushOut is not compared.
void ExpectSameResult(const plSceneIntersectionResult& a, const plSceneIntersectionResult& b)
{
    EXPECT_EQ(a.m_time, b.m_time);
    EXPECT_EQ(a.m_depth, b.m_depth);
    EXPECT_EQ(a.m_position.x, b.m_position.x);
    EXPECT_EQ(a.m_position.y, b.m_position.y);
    EXPECT_EQ(a.m_position.z, b.m_position.z);
    EXPECT_EQ(a.m_normal.z, b.m_normal.z);
    EXPECT_EQ(a.m_surfaceType, b.m_surfaceType);
}

class plCollisionSceneFaceDataTest : public ::testing::Test
{
protected:
    // Both statics are shared by the whole program. A thickness of 0.5 left over from a case table
    // would shift the contact times of the next test.
    void TearDown() override
    {
        plCollisionScene::s_geometryIgnoreMask = 0;
        plCollisionFace::s_faceThickness = 0.0f;
    }

    // A floor at z 0 over [0, 8]² as one parallelogram, cells of 1.
    void Floor(unsigned int surfaceType = 0)
    {
        // The corner order makes the normal (8,0,0) × (0,8,0), which points to +z, so the floor is
        // met from above only.
        BuildFaces(m_faces, {Face(V(0, 0, 0), V(8, 0, 0), V(0, 8, 0), true, surfaceType)}, 0, 0, 8, 8, 1.0f);
    }

    plCollisionSceneFaceData m_faces{nullptr};
};

TEST_F(plCollisionSceneFaceDataTest, SegmentAgainstOneFace)
{
    // Both faces share three corners, but the flag decides how much they cover: (3, 3) lies in the
    // parallelogram, while in the triangle 3 + 3 exceeds 4 and the point is outside.
    const plCollisionFace square = Face(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0), true, 0x10);
    const plCollisionFace triangle = Face(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0), false, 0x10);
    struct Case
    {
        const char* what;
        // A reference to one of the two faces above, which therefore have to outlive the table.
        const plCollisionFace& face;
        float thickness;
        uint32_t ignore;
        mlVector3D start;
        mlVector3D delta;
        // The time already in the result before the query. A contact has to be strictly earlier to
        // replace it, so a hit at 0.5 against a held 0.5 changes nothing.
        float heldTime;
        bool hit;
        float time;
        float depth;
        mlVector3D position;
    };
    // With thickness the time and the position follow different rules. From z = 1.5 with delta −2
    // and thickness 0.5, the time is 1.5 / (0.5 + 2) = 0.6, but the position is where the raised
    // plane is crossed, z = 0.5, not the 0.3 reached at time 0.6. The depth is the thickness less
    // the end's distance: 0.5 − (−0.5) = 1. Moving parallel at z = 0.25 still counts, as 0.25 /
    // 0.5 = 0.5.
    const Case cases[] = {
        {"down through", square, 0.0f, 0, V(1, 1, 1), V(0, 0, -2), 2.0f, true, 0.5f, 1.0f, V(1, 1, 0)},
        {"start on the plane", square, 0.0f, 0, V(1, 1, 0), V(0, 0, -1), 2.0f, false, 0, 0, V(0, 0, 0)},
        {"start behind", square, 0.0f, 0, V(1, 1, -1), V(0, 0, -1), 2.0f, false, 0, 0, V(0, 0, 0)},
        {"end short of the plane", square, 0.0f, 0, V(1, 1, 2), V(0, 0, -1), 2.0f, false, 0, 0, V(0, 0, 0)},
        {"parallel inside the thickness", square, 0.5f, 0, V(1, 1, 0.25f), V(2, 0, 0), 2.0f, true, 0.5f,
         0.25f, V(1, 1, 0.25f)},
        {"parallel above the thickness", square, 0.5f, 0, V(1, 1, 0.75f), V(2, 0, 0), 2.0f, false, 0, 0,
         V(0, 0, 0)},
        {"thick face, down through", square, 0.5f, 0, V(1, 1, 1.5f), V(0, 0, -2), 2.0f, true, 0.6f, 1.0f,
         V(1, 1, 0.5f)},
        {"inside the parallelogram", square, 0.0f, 0, V(3, 3, 1), V(0, 0, -2), 2.0f, true, 0.5f, 1.0f,
         V(3, 3, 0)},
        {"outside the triangle", triangle, 0.0f, 0, V(3, 3, 1), V(0, 0, -2), 2.0f, false, 0, 0, V(0, 0, 0)},
        {"inside the triangle", triangle, 0.0f, 0, V(1, 2, 1), V(0, 0, -2), 2.0f, true, 0.5f, 1.0f,
         V(1, 2, 0)},
        {"off the side", square, 0.0f, 0, V(-1, 1, 1), V(0, 0, -2), 2.0f, false, 0, 0, V(0, 0, 0)},
        {"switched off", square, 0.0f, 0x10, V(1, 1, 1), V(0, 0, -2), 2.0f, false, 0, 0, V(0, 0, 0)},
        {"other bits ignored", square, 0.0f, 0x20, V(1, 1, 1), V(0, 0, -2), 2.0f, true, 0.5f, 1.0f,
         V(1, 1, 0)},
        {"not earlier than held", square, 0.0f, 0, V(1, 1, 1), V(0, 0, -2), 0.5f, false, 0, 0, V(0, 0, 0)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Set anew for each case, because the statics keep the values of the case before.
        plCollisionFace::s_faceThickness = c.thickness;
        plCollisionScene::s_geometryIgnoreMask = c.ignore;
        plSceneIntersectionResult result = Fresh(c.heldTime);
        c.face.GetLinePenetration(result, c.start, c.delta);
        // A miss has to leave the held result as it was, since one result is carried across many
        // faces and a later face must not spoil an earlier hit.
        if (!c.hit)
        {
            EXPECT_EQ(result.m_time, c.heldTime);
            EXPECT_EQ(result.m_surfaceType, -1);
            continue;
        }
        EXPECT_FLOAT_EQ(result.m_time, c.time);
        EXPECT_FLOAT_EQ(result.m_depth, c.depth);
        EXPECT_FLOAT_EQ(result.m_position.x, c.position.x);
        EXPECT_FLOAT_EQ(result.m_position.y, c.position.y);
        EXPECT_FLOAT_EQ(result.m_position.z, c.position.z);
        EXPECT_EQ(result.m_normal.z, 1.0f);
        // The push is the normal times the depth; the normal is +z here, so its z equals the
        // depth.
        EXPECT_FLOAT_EQ(result.m_pushOut.z, c.depth);
        EXPECT_EQ(static_cast<uint32_t>(result.m_surfaceType), c.face.m_surfaceType);
    }
}

// The fourth corner is (5,2,1) + (1,6,2) − (1,2,3) = (5,6,0), so m_minZ has to be 0 although the
// lowest corner passed in is at z = 1.
TEST_F(plCollisionSceneFaceDataTest, FaceCornersAndDerivedValues)
{
    const plCollisionFace face = Face(V(1, 2, 3), V(5, 2, 1), V(1, 6, 2), true);
    mlVector3D a;
    mlVector3D b;
    mlVector3D c;
    face.GetVertices(a, b, c);
    EXPECT_NEAR(a.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.x, 5.0f, 1e-5f);
    EXPECT_NEAR(b.z, 1.0f, 1e-5f);
    EXPECT_NEAR(c.y, 6.0f, 1e-5f);
    // The fourth corner b + c − a is the lowest.
    EXPECT_NEAR(face.m_minZ, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(face.m_uScale, face.m_uPlane.Magnitude());
}

TEST_F(plCollisionSceneFaceDataTest, RaysWalkTheCellsTheyCross)
{
    Floor();
    struct Case
    {
        const char* what;
        mlVector3D start;
        mlVector3D end;
        bool hit;
        float time;
    };
    // Each hit has to fall in a cell the walk visits. From (−4, 4, 5) to (4, 4, −3) the floor is
    // crossed at 5 / 8 = 0.625, where x = 1, so the part outside the grid is skipped without
    // changing the time scale. The far ray crosses near x = 3, at the very end of its length.
    const Case cases[] = {
        {"inside one cell", V(0.5f, 0.5f, 1), V(0.6f, 0.6f, -1), true, 0.5f},
        {"vertical", V(7.5f, 7.5f, 2), V(7.5f, 7.5f, -2), true, 0.5f},
        {"along x", V(0.5f, 3.5f, 1), V(7.5f, 4.5f, -1), true, 0.5f},
        {"along y backwards", V(3.5f, 7.5f, 1), V(4.5f, 0.5f, -1), true, 0.5f},
        {"from outside the grid", V(-4, 4, 5), V(4, 4, -3), true, 0.625f},
        {"from far outside the grid", V(-1e6f, 4, 1e6f), V(4, 4, -1), true, 1e6f / (1e6f + 1.0f)},
        {"wholly outside the grid", V(-4, 4, 1), V(-3, 4, -1), false, 0},
        {"parallel above", V(1, 1, 1), V(7, 7, 1), false, 0},
        {"up from below", V(1, 1, -1), V(1, 1, 1), false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        plSceneIntersectionResult result = Fresh();
        m_faces.TestRay(result, c.start, c.end);
        // Fresh() holds 2 and contacts lie within the segment, so a time below 1 separates a hit
        // from a miss.
        EXPECT_EQ(result.m_time < 1.0f, c.hit);
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(result.m_time, c.time);
        }
    }
}

TEST_F(plCollisionSceneFaceDataTest, TheWalkIsClippedToTheGrid)
{
    Floor();
    const plCollisionSceneGrid& grid = m_faces.GetGrid();
    // Walking cell by cell from x = −1e9 would take about a billion steps of 1. The bound depends
    // on the cell counts alone, so it holds only if the segment is cut to the grid before the walk
    // starts.
    for (const mlVector3D& far : {V(-1e9f, 3.5f, 0), V(3.5f, 1e30f, 0), V(-3e38f, -3e38f, 0)})
    {
        int visits = 0;
        grid.VisitSegmentCells(far, V(5.5f, 4.5f, 0), [&](int, int) { ++visits; });
        EXPECT_GT(visits, 0);
        EXPECT_LE(visits, 2 * (grid.m_cellCountX + grid.m_cellCountY + 4));
    }
    // This segment runs beside the grid at x = −1e9 and never enters it, so clipping must leave
    // nothing rather than clamp it onto the edge cells.
    int visits = 0;
    grid.VisitSegmentCells(V(-1e9f, -1e9f, 0), V(-1e9f, 1e9f, 0), [&](int, int) { ++visits; });
    EXPECT_EQ(visits, 0);
}

TEST_F(plCollisionSceneFaceDataTest, EqualTimesKeepTheFirstFace)
{
    // Two identical faces that differ only in surface type: the second hit has the same time, is
    // not strictly earlier, and so does not replace the first.
    BuildFaces(m_faces,
               {Face(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0), true, 1),
                Face(V(0, 0, 0), V(4, 0, 0), V(0, 4, 0), true, 2)},
               0, 0, 4, 4, 1.0f);
    plSceneIntersectionResult result = Fresh();
    m_faces.TestRay(result, V(1.5f, 1.5f, 1), V(2.5f, 2.5f, -1));
    // Only the low byte is compared, which is where the types 1 and 2 differ.
    EXPECT_EQ(result.m_surfaceType & 0xFF, 1);
}

TEST_F(plCollisionSceneFaceDataTest, SwitchedOffFacesAreNeverHit)
{
    Floor(0x40);
    plCollisionScene::s_geometryIgnoreMask = 0x40;
    plCollisionModelBox box(V(-0.5f, -0.5f, -0.5f), V(0.5f, 0.5f, 0.5f));
    plCollisionModelPath path(&box);
    path.SetCurrentTransform(At(V(4, 4, 2)));
    path.SetCurrentTransform(At(V(4, 4, 0)));
    // One result goes through all three queries, so a hit by any of them would lower its time from
    // 2.
    plSceneIntersectionResult result = Fresh();
    m_faces.TestRay(result, V(4, 4, 1), V(4, 4, -1));
    m_faces.TestCylinder(result, V(4, 4, 1), V(4, 4, -1), 0.5f);
    m_faces.TestBox(result, path);
    EXPECT_EQ(result.m_time, 2.0f);
    // The same path and result are used again with the mask cleared, which shows that the mask is
    // read during the query and that the box does reach the floor.
    plCollisionScene::s_geometryIgnoreMask = 0;
    m_faces.TestBox(result, path);
    EXPECT_LT(result.m_time, 1.0f);
}

TEST_F(plCollisionSceneFaceDataTest, CylinderMovesThePlanesOutByTheRadius)
{
    Floor();
    plCollisionFace::s_faceThickness = 0.0f;
    plSceneIntersectionResult ray = Fresh();
    plSceneIntersectionResult cylinder = Fresh();
    m_faces.TestRay(ray, V(2, 3, 2), V(3, 2, -2));
    m_faces.TestCylinder(cylinder, V(2, 3, 2), V(3, 2, -2), 0.0f);
    // A radius of 0 has to give exactly the ray's result.
    ExpectSameResult(cylinder, ray);

    cylinder = Fresh();
    m_faces.TestCylinder(cylinder, V(2, 2, 2), V(2, 2, -2), 0.5f);
    // The time is the distance over (thickness − n · delta); the position is where the moved plane is
    // crossed, put back onto the face.
    EXPECT_FLOAT_EQ(cylinder.m_time, 2.0f / 4.5f);
    // The contact is at z = 0.5 on the moved plane and is put back by the radius to z = 0. The
    // depth is the radius less the end's height: 0.5 − (−2) = 2.5.
    EXPECT_FLOAT_EQ(cylinder.m_position.z, 0.0f);
    EXPECT_FLOAT_EQ(cylinder.m_depth, 2.5f);
    // A radius left behind in this static would thicken the faces for later queries.
    EXPECT_EQ(plCollisionFace::s_faceThickness, 0.0f);

    // A miss leaves the position alone.
    cylinder = Fresh();
    cylinder.m_position = V(7, 7, 7);
    // The end stays 1 above the floor, farther than the radius of 0.5, so there is no contact.
    m_faces.TestCylinder(cylinder, V(2, 2, 2), V(2, 2, 1), 0.5f);
    EXPECT_EQ(cylinder.m_position.z, 7.0f);
}

// The source model decides the arithmetic. A sphere gives the cylinder's time, 2 / (0.5 + 4),
// whereas a box is met by its corners, 1.5 / 2 = 0.75.
TEST_F(plCollisionSceneFaceDataTest, FirstCollisionBySourceKind)
{
    Floor();
    plCollisionModelSphere sphere(V(0, 0, 0), 0.5f);
    plCollisionModelPath spherePath(&sphere);
    spherePath.SetCurrentTransform(At(V(2, 2, 2)));
    spherePath.SetCurrentTransform(At(V(2, 2, -2)));
    plSceneIntersectionResult result = Fresh();
    m_faces.GetFirstCollision(result, spherePath, nullptr);
    EXPECT_FLOAT_EQ(result.m_time, 2.0f / 4.5f);

    plCollisionModelBox box(V(-0.5f, -0.5f, -0.5f), V(0.5f, 0.5f, 0.5f));
    plCollisionModelPath boxPath(&box);
    boxPath.SetCurrentTransform(At(V(2, 2, 2)));
    boxPath.SetCurrentTransform(At(V(2, 2, 0)));
    result = Fresh();
    m_faces.GetFirstCollision(result, boxPath, nullptr);
    // The low corners go from 1.5 to −0.5.
    EXPECT_FLOAT_EQ(result.m_time, 0.75f);
    EXPECT_FLOAT_EQ(result.m_depth, 0.5f);
    EXPECT_FLOAT_EQ(result.m_position.z, 0.0f);

    // The grid faces report no overlap.
    plSceneIntersectionResult before = Fresh(3.0f, 0.0f);
    result = before;
    m_faces.GetIntersection(result, box, nullptr);
    m_faces.GetIntersection(result, sphere, nullptr);
    // Comparing the bytes covers the whole result, so a changed value in any member shows up.
    EXPECT_EQ(std::memcmp(&result, &before, sizeof(result)), 0);
}

TEST_F(plCollisionSceneFaceDataTest, LongBoxMovesTestOnlyTheCellsAlongTheWay)
{
    // Tiles of 1 over [0, 8]², one per cell; the box slides diagonally above them.
    std::vector<plCollisionFace> tiles;
    // Rows are filled x first, so tile (x, y) has index y * 8 + x, which the lookup below relies
    // on.
    for (int y = 0; y < 8; ++y)
    {
        for (int x = 0; x < 8; ++x)
        {
            tiles.push_back(
                Face(V(x + 0.1f, y + 0.1f, 0), V(x + 0.9f, y + 0.1f, 0), V(x + 0.1f, y + 0.9f, 0), true));
        }
    }
    BuildFaces(m_faces, tiles, 0, 0, 8, 8, 1.0f);
    plCollisionModelBox box(V(-0.5f, -0.5f, -0.5f), V(0.5f, 0.5f, 0.5f));
    plCollisionModelPath path(&box);
    path.SetCurrentTransform(At(V(1, 1, 0.6f)));
    path.SetCurrentTransform(At(V(7, 7, 0.6f)));
    plSceneIntersectionResult result = Fresh();
    m_faces.TestBox(result, path);
    // The box's underside stays at 0.6 − 0.5 = 0.1 above the tiles, so no hit can cut the sweep
    // short and the stamps show its full way.
    EXPECT_EQ(result.m_time, 2.0f);
    // Read after the query: a face whose own stamp equals it was tested by that query.
    const unsigned int stamp = plCollisionSceneFaces::s_testStamp;
    auto tested = [&](int x, int y)
    {
        // Tiles keep their order: runs of one face are sorted trivially.
        return m_faces.GetFaces()[y * 8 + x].m_testStamp == stamp;
    };
    EXPECT_TRUE(tested(1, 1));
    EXPECT_TRUE(tested(4, 4));
    // Beside the diagonal but still under the box: with its centre at 4.7 it covers 4.2 to 5.2 on
    // both axes, which overlaps this tile.
    EXPECT_TRUE(tested(4, 5));
    EXPECT_TRUE(tested(7, 7));
    // These tiles lie inside the rectangle around the whole sweep but off the box's way, so
    // testing that rectangle at once would stamp them.
    EXPECT_FALSE(tested(6, 1));
    EXPECT_FALSE(tested(1, 6));
    EXPECT_FALSE(tested(7, 0));
}

TEST_F(plCollisionSceneFaceDataTest, OutsideTheGridRaysSeeNothingAndBoxesAreClampedIn)
{
    // The face reaches past the grid's low side, where it is filed into the edge cells.
    BuildFaces(m_faces, {Face(V(-5, 0, 0), V(4, 0, 0), V(-5, 4, 0), true)}, 0, 0, 4, 4, 1.0f);
    // The face does cover (−3, 2), but the point is outside the grid, so the ray visits no cell
    // and misses it.
    plSceneIntersectionResult result = Fresh();
    m_faces.TestRay(result, V(-3, 2, 1), V(-3, 2, -1));
    EXPECT_EQ(result.m_time, 2.0f);

    plCollisionModelBox box(V(-0.5f, -0.5f, -0.5f), V(0.5f, 0.5f, 0.5f));
    plCollisionModelPath path(&box);
    path.SetCurrentTransform(At(V(-3, 2, 2)));
    path.SetCurrentTransform(At(V(-3, 2, 0)));
    // The box at the same place is looked up in the edge cells instead and finds the face. Its low
    // corners go from 1.5 to −0.5, giving 1.5 / 2 = 0.75.
    m_faces.TestBox(result, path);
    EXPECT_FLOAT_EQ(result.m_time, 0.75f);
}

TEST_F(plCollisionSceneFaceDataTest, EmptyCoarseCellsReadAsEmptyRuns)
{
    BuildFaces(m_faces, {Face(V(0, 0, 0), V(1, 0, 0), V(0, 1, 0), true)}, 0, 0, 8, 8, 1.0f);
    const plCollisionSceneGrid& grid = m_faces.GetGrid();
    // List position 0 stands for "no faces". Coarse cells without faces and cells outside the grid
    // on either side all give it, and the run stored there starts with 0, so a caller can read it
    // without a special case.
    EXPECT_EQ(grid.m_indexGrid[grid.m_indexGridWidth - 1], 0);
    EXPECT_EQ(grid.GetIndexListPosition(grid.m_cellCountX - 1, 0), 0);
    EXPECT_EQ(grid.GetIndexListPosition(-1, 0), 0);
    EXPECT_EQ(grid.GetIndexListPosition(0, grid.m_cellCountY), 0);
    EXPECT_NE(grid.GetIndexListPosition(0, 0), 0);
    EXPECT_EQ(*grid.GetRun(0), 0);
    // A shift of 1 makes a coarse cell 2 cells wide, and the mask is (1 << 1) − 1 = 1.
    EXPECT_EQ(grid.m_shift, 1);
    EXPECT_EQ(grid.m_mask, 1);
    EXPECT_EQ(m_faces.GetMemorySize(), grid.GetMemorySize() + static_cast<int>(sizeof(plCollisionFace)));
}

// A wall over x in [0, 8], z in [0, 3] at y = 0, facing +y; cells of 1 over y in [-4, 4].
void Wall(plCollisionSceneFaceData& faces)
{
    // The corner order sets the facing: (0,0,3) × (8,0,0) points to +y. Swapping the last two
    // corners would turn the wall round.
    BuildFaces(faces, {Face(V(0, 0, 0), V(0, 0, 3), V(8, 0, 0), true)}, 0, -4, 8, 4, 1.0f);
}

// A lone segment that starts on a plane is refused, as SegmentAgainstOneFace shows, so a box
// resting flush against a wall needs this further rule to be held on its next move. Such a contact
// has time 0.
TEST_F(plCollisionSceneFaceDataTest, BoxCornersOnOrBehindAWallAreMetWhileTheyGoDeeper)
{
    Wall(m_faces);
    // A unit box; at y = 0.5 its low corners lie on the wall's plane.
    struct Case
    {
        const char* what;
        float thickness;
        mlVector3D from;
        mlVector3D to;
        bool hit;
        float time;
        float depth;
    };
    // The low corners are at the centre's y less 0.5. From 0.45 to 0.25 they go from −0.05 to
    // −0.25, so the depth is 0.25; a thickness of 0.1 adds to the depth, 0.2 + 0.1 = 0.3. In the
    // last case the corners start at x = 8.7, past the wall's end at 8.
    const Case cases[] = {
        {"on the plane, going deeper", 0.0f, V(4, 0.5f, 1.5f), V(4, 0.3f, 1.5f), true, 0.0f, 0.2f},
        {"a little behind, going deeper", 0.0f, V(4, 0.45f, 1.5f), V(4, 0.25f, 1.5f), true, 0.0f, 0.25f},
        {"on the plane of a thick face", 0.1f, V(4, 0.5f, 1.5f), V(4, 0.3f, 1.5f), true, 0.0f, 0.3f},
        {"in front of the plane: the segments' contact", 0.0f, V(4, 0.6f, 1.5f), V(4, 0.4f, 1.5f), true, 0.5f,
         0.1f},
        {"on the plane, sliding along", 0.0f, V(4, 0.5f, 1.5f), V(4.5f, 0.5f, 1.5f), false, 0, 0},
        {"on the plane, moving off", 0.0f, V(4, 0.5f, 1.5f), V(4, 0.7f, 1.5f), false, 0, 0},
        {"centre behind the wall", 0.0f, V(4, -0.6f, 1.5f), V(4, -0.8f, 1.5f), false, 0, 0},
        {"corners end beside the face", 0.0f, V(9.2f, 0.5f, 1.5f), V(9.2f, 0.3f, 1.5f), false, 0, 0},
    };
    plCollisionModelBox box(V(-0.5f, -0.5f, -0.5f), V(0.5f, 0.5f, 0.5f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        plCollisionFace::s_faceThickness = c.thickness;
        plCollisionModelPath path(&box);
        path.SetCurrentTransform(At(c.from));
        path.SetCurrentTransform(At(c.to));
        plSceneIntersectionResult result = Fresh();
        m_faces.TestBox(result, path);
        if (!c.hit)
        {
            EXPECT_EQ(result.m_time, 2.0f);
            continue;
        }
        EXPECT_FLOAT_EQ(result.m_time, c.time);
        EXPECT_NEAR(result.m_depth, c.depth, 1e-5f);
        EXPECT_EQ(result.m_normal.y, 1.0f);
    }
}

// The scene's own face database holding the wall, and an entity of a box that the scene pushes out
// of faces.
class plCollisionSceneFaceDataEntityTest : public SceneFixture
{
protected:
    // The base SetUp has to come first, since the next line uses plCollisionScene::s_data. The
    // cast is unchecked and relies on the scene holding grid faces.
    void SetUp() override
    {
        SceneFixture::SetUp();
        Wall(*static_cast<plCollisionSceneFaceData*>(plCollisionScene::s_data->m_faceData));
        m_material = plCollisionManager::CreateMaterial("walker");
        // Scene faces are the only type in both masks, so the wall alone acts on the walker.
        m_material->m_testTypes = plCollisionScene::c_sceneFace;
        m_material->m_normaliseTypes = plCollisionScene::c_sceneFace;
    }

    plCollisionMaterial* m_material = nullptr;
};

TEST_F(plCollisionSceneFaceDataEntityTest, ATurningBoxWalkedIntoAWallNeverPassesIt)
{
    // A body's box walked backwards into the wall a sixth of a unit a step while it turns, taking back
    // the place the scene leaves it at, as a character's body does.
    plCollisionModelBox box(V(-0.4f, -0.25f, -0.675f), V(0.4f, 0.25f, 0.675f));
    plPhysicsKinematicParticle particle;
    // Near a quarter turn, so the 0.4 half width points at the wall. The box's reach towards it is
    // 0.4·|sin yaw| + 0.25·|cos yaw|, about 0.405 at first and 0.431 at the last step, so turning
    // alone drives corners into the wall while it stands there.
    float yaw = 1.55f;
    mlVector3D position = V(4, 2, 1.22f);
    particle.SetPosition(position);
    particle.SetOrientation(mlQuaternion(mlAxis_Z, yaw));
    plCollisionEntity* entity = plCollisionManager::CreateCollisionEntity(&particle, &box, m_material);
    ASSERT_NE(entity, nullptr);
    float nearest = 1e9f;
    // The gap of about 1.6 is used up after some ten steps of 0.1669, which leaves about thirty
    // steps pressed against the wall.
    for (int step = 0; step < 40; ++step)
    {
        position = particle.GetPosition() + V(0, -0.1669f, 0);
        yaw += 0.004f;
        particle.SetPosition(position);
        particle.SetOrientation(mlQuaternion(mlAxis_Z, yaw));
        plCollisionManager::Tick(1.0f / 30.0f);
        // Read after Tick, so these are the corners as the scene left them, not as they were
        // placed.
        const plCollisionModel* now = entity->GetPath()->GetModelT1();
        for (int k = 0; k < now->GetPointCount(); ++k)
        {
            nearest = std::fmin(nearest, now->GetPoint(k).y);
            ASSERT_GT(now->GetPoint(k).y, -1e-4f) << "step " << step << ", corner " << k;
        }
    }
    // It came up against the wall and stayed there.
    EXPECT_LT(nearest, 1e-4f);
    EXPECT_GT(particle.GetPosition().y, 0.2f);
}

} // namespace
