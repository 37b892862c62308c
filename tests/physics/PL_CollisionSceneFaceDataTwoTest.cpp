#include "physics/PL_CollisionSceneFaceDataTwo.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "tests/physics/PL_FaceDatabaseFixtures.h"
#include "tests/physics/PL_SceneFixtures.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using namespace plFaceTest;

mlMatrix3x4 At(const mlVector3D& p)
{
    return mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p);
}

// A level floor of two triangles over [0, 8]², listed in every cell of a 4 × 4 grid of cells of 2.
std::vector<plCollisionFaceTwo> Floor(float z = 0.0f)
{
    return {TwoFace(Tri(V(0, 0, z), V(8, 0, z), V(8, 8, z))),
            TwoFace(Tri(V(0, 0, z), V(8, 8, z), V(0, 8, z)))};
}

class plCollisionSceneFaceDataTwoTest : public plSceneTest::SceneFixture
{
};

TEST_F(plCollisionSceneFaceDataTwoTest, FallsStraightOntoALevelFloorAreStopped)
{
    plCollisionSceneFaceDataTwo data(nullptr);
    ASSERT_TRUE(BuildTwo(data, Floor(), 0, 0, 8, 8, 2));

    // A sphere model falling exactly along −z: a head-on hit, not a pass through the floor.
    plCollisionModelSphere sphere(V(0, 0, 0), 1.0f);
    plCollisionModelPath spherePath(&sphere);
    spherePath.SetCurrentTransform(At(V(3, 3, 5)));
    spherePath.SetCurrentTransform(At(V(3, 3, -1)));
    plSceneIntersectionResult result = Fresh();
    data.GetFirstCollision(result, spherePath, nullptr);
    EXPECT_FLOAT_EQ(result.m_time, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(result.m_position.z, 0.0f);
    EXPECT_FLOAT_EQ(result.m_pushOut.z, 2.0f); // from the sweep's end back to the centre at contact
    EXPECT_FLOAT_EQ(result.m_depth, 2.0f);
    EXPECT_EQ(result.m_surfaceType, 0x01000000);
    EXPECT_EQ(result.m_material, plCollisionScene::GetFaceData()->GetMaterial());

    plCollisionModelBox box(V(-1, -1, -1), V(1, 1, 1));
    plCollisionModelPath boxPath(&box);
    // Over one triangle only, so that one face stops it.
    boxPath.SetCurrentTransform(At(V(6, 2, 5)));
    boxPath.SetCurrentTransform(At(V(6, 2, -1)));
    plCollisionEntity::m_sceneTestStamp += 1;
    result = Fresh();
    data.GetFirstCollision(result, boxPath, nullptr);
    EXPECT_NEAR(result.m_time, 4.0f / 6.0f - 0.01f, 1e-5f);
    EXPECT_NEAR(result.m_position.z, 5.0f - 6.0f * result.m_time, 1e-5f);
    EXPECT_NEAR(result.m_pushOut.z, result.m_position.z + 1.0f, 1e-5f);

    // The next pass of the same entity scene test passes through the face that stopped it.
    result = Fresh();
    data.GetFirstCollision(result, boxPath, nullptr);
    EXPECT_EQ(result.m_time, 2.0f);
    plCollisionEntity::m_sceneTestStamp += 1;
    data.GetFirstCollision(result, boxPath, nullptr);
    EXPECT_LT(result.m_time, 1.0f);

    // Rays: the ray's own depth and push-out.
    result = Fresh();
    data.TestRay(result, V(3, 3, 5), V(3, 3, -5));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);
    EXPECT_FLOAT_EQ(result.m_depth, 5.0f);
    EXPECT_FLOAT_EQ(result.m_pushOut.z, 5.0f);
}

TEST_F(plCollisionSceneFaceDataTwoTest, FacesSeenInManyCellsAreTestedOncePerSweep)
{
    plCollisionSceneFaceDataTwo data(nullptr);
    ASSERT_TRUE(BuildTwo(data, Floor(), 0, 0, 8, 8, 2));
    // Each floor triangle lies in more than four cells; a cylinder over all of them stamps each once.
    plSceneIntersectionResult result = Fresh();
    data.TestCylinder(result, V(1, 1, 3), V(7, 7, -1), 1.0f);
    EXPECT_LT(result.m_time, 1.0f);
    for (int i = 0; i < data.GetFaceCount(); ++i)
    {
        EXPECT_EQ(data.GetFaces()[i].m_queryStamp, plCollisionSceneFaceDataTwo::s_testStamp);
    }
    plSceneIntersectionResult ray = Fresh();
    data.TestRay(ray, V(1, 1, 3), V(7, 7, -1));
    EXPECT_FLOAT_EQ(ray.m_time, 0.75f);

    // Across the wrap of the stamp every face is still tested.
    plCollisionSceneFaceDataTwo::s_testStamp = UINT_MAX;
    result = Fresh();
    data.TestCylinder(result, V(1, 1, 3), V(7, 7, -1), 1.0f);
    EXPECT_LT(result.m_time, 1.0f);
    EXPECT_EQ(plCollisionSceneFaceDataTwo::s_testStamp, 1u);
}

TEST_F(plCollisionSceneFaceDataTwoTest, SwitchedOffAndNonTriangleFacesAreNeverHit)
{
    const struct
    {
        const char* name;
        unsigned int flags;
        uint32_t ignore;
        bool hit;
    } cases[] = {
        {"triangle", 0x01000000u, 0, true},
        {"ignored", 0x01000004u, 4, false},
        {"parallelogram", 0x09000000u, 0, false},
        {"no kind", 0x00000004u, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        plCollisionSceneFaceDataTwo data(nullptr);
        std::vector<plCollisionFaceTwo> faces = Floor();
        faces[0].m_flags = faces[1].m_flags = c.flags;
        ASSERT_TRUE(BuildTwo(data, faces, 0, 0, 8, 8, 2));
        plCollisionScene::s_geometryIgnoreMask = c.ignore;
        plSceneIntersectionResult ray = Fresh();
        data.TestRay(ray, V(3, 3, 5), V(3, 3, -5));
        plSceneIntersectionResult sphere = Fresh();
        data.TestCylinder(sphere, V(3, 3, 5), V(3, 3, -5), 1.0f);
        EXPECT_EQ(ray.m_time < 1.0f, c.hit);
        EXPECT_EQ(sphere.m_time < 1.0f, c.hit);
        plCollisionScene::s_geometryIgnoreMask = 0;
    }
}

TEST_F(plCollisionSceneFaceDataTwoTest, RunsAreSortedByLowestHeightAndStopAboveTheSweep)
{
    // Two floors in the same cells, given high one first.
    std::vector<plCollisionFaceTwo> faces = Floor(4.0f);
    for (const plCollisionFaceTwo& f : Floor(0.0f))
        faces.push_back(f);
    plCollisionSceneFaceDataTwo data(nullptr);
    ASSERT_TRUE(BuildTwo(data, faces, 0, 0, 8, 8, 2));
    const unsigned short* run = data.GetGrid().GetRunAt(V(3, 3, 0));
    ASSERT_NE(run[0], 0);
    EXPECT_EQ(data.GetFaces()[run[0] - 1].m_lowestHeight, 0.0f);

    // A sweep below the upper floor never reaches its faces, so they keep their old stamp.
    plSceneIntersectionResult result = Fresh();
    data.TestCylinder(result, V(3, 3, 2), V(3, 3, -2), 1.0f);
    EXPECT_FLOAT_EQ(result.m_time, 0.25f);
    EXPECT_NE(data.GetFaces()[0].m_queryStamp, plCollisionSceneFaceDataTwo::s_testStamp);
    // One whose top reaches exactly the upper floor's height still tests it.
    result = Fresh();
    data.TestCylinder(result, V(3, 3, 3), V(3, 3, 2), 1.0f);
    EXPECT_EQ(data.GetFaces()[0].m_queryStamp, plCollisionSceneFaceDataTwo::s_testStamp);
}

// The scene file: a version-110 file written by the layout alone (binary).
std::string TwoLevelFile(const plCollisionSceneGrid& grid, const std::vector<plCollisionFaceTwo>& faces,
                         int count)
{
    plSceneTest::SceneFile empty;
    const std::string base = plSceneTest::WriteSceneFile(empty, false);
    // KELP, version, edge count, the empty edge grid (11 words); the empty face block is 13 words.
    const size_t faceStart = 4 + 4 + 4 + 44;
    plSceneTest::FileWriter w(false);
    w.Int(count);
    w.Float(0.0f);
    plSceneTest::WriteGrid(w, plSceneTest::FromGrid(grid));
    for (const plCollisionFaceTwo& face : faces)
    {
        w.UInt(face.m_flags);
        if ((face.m_flags & 0x09000000u) == 0x01000000u)
        {
            for (const mlVector3D& v :
                 {face.m_triangle.T0, face.m_triangle.T1, face.m_triangle.T2, face.m_triangle.plane.n})
            {
                w.Float(v.x);
                w.Float(v.y);
                w.Float(v.z);
            }
            w.Float(face.m_triangle.plane.d);
        }
    }
    std::string bytes = base.substr(0, faceStart) + w.Bytes().substr(4) + base.substr(faceStart + 52);
    bytes.replace(4, 4, std::string("\x6e\0\0\0", 4));
    return bytes;
}

TEST_F(plCollisionSceneFaceDataTwoTest, SceneFileOfVersion110MakesThisDatabase)
{
    std::vector<plCollisionFaceTwo> faces = Floor();
    faces.push_back(TwoFace(Tri(V(0, 0, 9), V(1, 0, 9), V(0, 1, 9)), 0x08000000u)); // flags only
    plCollisionSceneGridBuilder builder(V(0, 0, 0), 2.0f, 1, 1, 4);
    builder.AddElement(0, 0, 0, 8, 8);
    builder.AddElement(1, 0, 0, 8, 8);
    builder.AddElement(2, 0, 0, 1, 1);
    plCollisionSceneGrid grid;
    ASSERT_TRUE(builder.Build(grid));

    ASSERT_TRUE(ReadScene(TwoLevelFile(grid, faces, 3), false));
    plCollisionSceneFaces* read = plCollisionScene::s_data->m_faceData;
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetFileVersion(), 110);
    const plCollisionSceneFaceDataTwo& two = *static_cast<plCollisionSceneFaceDataTwo*>(read);
    ASSERT_EQ(two.GetFaceCount(), 3);
    EXPECT_EQ(two.GetFaces()[2].m_flags, 0x08000000u);
    mlVector3D a, b, c;
    EXPECT_EQ(two.GetFaces()[2].GetVertices(a, b, c), 0);
    EXPECT_EQ(two.GetFaces()[0].GetVertices(a, b, c), 3);
    plSceneIntersectionResult result;
    ASSERT_TRUE(
        plCollisionScene::GetIntersection(result, V(3, 3, 5), V(3, 3, -5), plCollisionScene::c_sceneFace));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);

    // A grid naming a face past the array is refused and the scene keeps its databases.
    ASSERT_FALSE(ReadScene(TwoLevelFile(grid, faces, 2), false));
    EXPECT_EQ(plCollisionScene::s_data->m_faceData, read);
    ASSERT_FALSE(ReadScene(TwoLevelFile(grid, faces, -1), false));
}

TEST_F(plCollisionSceneFaceDataTwoTest, SerialiseRoundTrips)
{
    plCollisionSceneFaceDataTwo data(nullptr);
    ASSERT_TRUE(BuildTwo(data, Floor(), 0, 0, 8, 8, 2));
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { EXPECT_TRUE(data.Serialise(s)); });
    plCollisionSceneFaceDataTwo copy(nullptr);
    bool read = false;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { read = copy.Serialise(s); }));
    ASSERT_TRUE(read);
    ASSERT_EQ(copy.GetFaceCount(), 2);
    EXPECT_EQ(copy.GetFaces()[1].m_triangle.T2.y, 8.0f);
    EXPECT_EQ(copy.GetMemorySize(), data.GetMemorySize());
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { copy.Serialise(s); }), bytes);
}

} // namespace
