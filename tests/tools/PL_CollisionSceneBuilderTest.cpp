#include "tools/PL_CollisionSceneBuilder.h"

#include "tools/UT_ObjMesh.h"

#include "tests/files/HR_SerialiserFixture.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// A floor of 8 x 8 at height 0, a ramp beside it rising along x to 2, a wall on the floor facing +x at
// x = 6 and a ceiling over part of the floor facing down.
const char* const c_room = "v 0 0 0\nv 8 0 0\nv 8 8 0\nv 0 8 0\n"
                           "v 8 0 0\nv 12 0 2\nv 12 8 2\nv 8 8 0\n"
                           "v 6 0 0\nv 6 8 0\nv 6 8 3\nv 6 0 3\n"
                           "v 1 1 4\nv 3 1 4\nv 3 3 4\nv 1 3 4\n"
                           "f 1 2 3 4\nf 5 6 7 8\nf 9 10 11 12\nf 13 16 15 14\n";

class plCollisionSceneBuilderTest : public hrTest::SerialiserFolder
{
protected:
    void TearDown() override
    {
        if (plCollisionScene::IsStarted())
            plCollisionScene::Shutdown();
        if (plCollisionManager::IsStarted())
            plCollisionManager::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    static std::string Build(const char* obj)
    {
        utObjMesh mesh;
        kswString error;
        EXPECT_TRUE(mesh.Read(obj, std::strlen(obj), error)) << error.c_str();
        std::string bytes;
        EXPECT_TRUE(plCollisionSceneBuilder::Write(mesh, bytes, error)) << error.c_str();
        return bytes;
    }

    // The ground under the point: its height, or -1000 when there is none.
    static float Ground(float x, float y, float z)
    {
        plHeightMapResult result{};
        if (!plCollisionScene::GetHeightMapData(result, mlVector3D(x, y, z), 0))
            return -1000.0f;
        return z - result.m_height;
    }
};

TEST_F(plCollisionSceneBuilderTest, TheFileGivesGroundAndWallsOfTheMesh)
{
    const std::string bytes = Build(c_room);
    // The builder's own scene went again.
    EXPECT_FALSE(plCollisionScene::IsStarted());
    EXPECT_FALSE(plCollisionManager::IsStarted());

    plCollisionManager::Startup(16, 16, 16, 16);
    plCollisionScene::Startup();
    bool read = false;
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { read = plCollisionScene::Serialise(s); }));
    ASSERT_TRUE(read);

    EXPECT_NEAR(Ground(2.0f, 5.0f, 1.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Ground(10.0f, 4.0f, 3.0f), 1.0f, 1e-5f);
    // Under the ceiling the floor is the ground; the ceiling faces down and is none.
    EXPECT_NEAR(Ground(2.0f, 2.0f, 3.0f), 0.0f, 1e-5f);
    EXPECT_NEAR(Ground(2.0f, 2.0f, 5.0f), 0.0f, 1e-5f);
    EXPECT_EQ(Ground(20.0f, 4.0f, 1.0f), -1000.0f);

    plSceneIntersectionResult hit{};
    ASSERT_TRUE(plCollisionScene::GetIntersection(hit, mlVector3D(7, 4, 2.5f), mlVector3D(2, 4, 2.5f),
                                                  plCollisionScene::c_sceneFace));
    EXPECT_NEAR(hit.m_position.x, 6.0f, 1e-4f);
    EXPECT_NEAR(hit.m_normal.x, 1.0f, 1e-4f);
    ASSERT_TRUE(plCollisionScene::GetIntersection(hit, mlVector3D(2, 4, 1), mlVector3D(2, 4, -1),
                                                  plCollisionScene::c_sceneFace));
    EXPECT_NEAR(hit.m_position.z, 0.0f, 1e-4f);

    // Written again from the scene it was read into, the file is the same.
    EXPECT_EQ(WriteBinary([](hrSerialiser& s) { EXPECT_TRUE(plCollisionScene::Serialise(s)); }, 1 << 16),
              bytes);
}

std::string Repeated(const char* line, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += line;
    return text;
}

TEST_F(plCollisionSceneBuilderTest, MeshesWithoutAreaTooWideOrTooLargeAreRefused)
{
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    const std::string large = "v 0 0 0\nv 4000 0 0\nv 0 4000 0\n";
    const struct
    {
        std::string obj;
        const char* message;
    } cases[] = {
        {"v 0 0 0\nv 1 1 1\nv 2 2 2\nf 1 2 3\n", "the mesh has no triangle of any size"},
        {"v 0 0 0\nv 4097 0 0\nv 0 1 0\nf 1 2 3\n", "the mesh is wider than 4096 units"},
        {"v 0 -3e38 0\nv 1 3e38 0\nv 0 1 0\nf 1 2 3\n", "the mesh is wider than 4096 units"},
        {triangle + Repeated("f 1 2 3\n", 65535),
         "65535 triangles, more than the 65534 a collision scene holds"},
        // Seventeen triangles of a million cells each.
        {large + Repeated("f 1 2 3\n", 17),
         "the triangles cover more grid cells than a collision scene is built with"},
    };
    for (const auto& c : cases)
    {
        utObjMesh mesh;
        kswString error;
        ASSERT_TRUE(mesh.Read(c.obj.data(), c.obj.size(), error));
        std::string bytes = "untouched";
        EXPECT_FALSE(plCollisionSceneBuilder::Write(mesh, bytes, error));
        EXPECT_STREQ(error.c_str(), c.message);
        EXPECT_EQ(bytes, "untouched");
        EXPECT_FALSE(plCollisionScene::IsStarted());
    }
}

} // namespace
