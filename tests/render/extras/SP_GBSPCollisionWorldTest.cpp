// The collision library's BSP database over a tree read from a scene file on the host, through the
// seam the render side implements.

#include "render/extras/gbsp/SP_GBSPCollisionWorld.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneStreamConnection.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_CollisionScene.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

using spTest::Floor;
using spTest::V;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-5f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// A result with no contact yet. Times along a sweep run from 0 to 1, so 2 is later than any real
// contact, and a test that still finds 2 knows that nothing was hit. The depth of -1 serves the
// same purpose.
plSceneIntersectionResult Fresh(float time = 2.0f)
{
    plSceneIntersectionResult result{};
    result.m_time = time;
    result.m_depth = -1.0f;
    return result;
}

// A transform that only moves to p, with the axes left as they are.
mlMatrix3x4 At(const mlVector3D& p)
{
    return mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p);
}

// Keeps the arguments of the latest call and counts the calls. m_keep is the answer given to the
// database: true keeps the contact, false drops it.
class Reaction : public plxCollisionSceneGBSPIntersectionReaction
{
public:
    bool React(const plCollisionModelPath&, plxGBSPIntersection& intersection,
               plCollisionModel::plCollisionModelType kind, plxGBSPWorld& tree) override
    {
        ++m_calls;
        m_leaf = intersection.m_leafIndex;
        m_kind = kind;
        m_tree = &tree;
        return m_keep;
    }

    bool m_keep = true;
    int m_calls = 0;
    int m_leaf = 0;
    int m_kind = -1;
    plxGBSPWorld* m_tree = nullptr;
};

class spxGBSPCollisionWorldTest : public hrTest::SerialiserFolder
{
protected:
    void SetUp() override
    {
        hrTest::SerialiserFolder::SetUp();
        spSceneNodeFactory::Startup();
        spxRegisterGBSPTree();
        RegisterSceneNodeTypes();
        spTest::UseMemoryVertexSets(m_device);
        plCollisionManager::Startup(16, 64, 16, 8);
        m_material = plCollisionManager::CreateMaterial(kswString("GBSP"));
        // The type that the scene query in the last test selects by; the direct database queries
        // do not pass one.
        m_material->m_type = 0x00010000;
    }
    void TearDown() override
    {
        // Null when the test did not load the floor, which delete accepts. The tree goes before
        // the managers and the factory are shut down.
        delete m_tree;
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        hrTest::SerialiserFolder::TearDown();
    }

    // Writes the floor at z = 0 (facing up, x and y in [−100, 100]) as the host's "floor.sbin" and
    // loads it back: the floor is the root node's own strip, with a leaf of each half below and
    // above it that the queries pass through.
    spxGBSPTree& LoadFloor()
    {
        // This tree only produces the file. The one the tests use is read back from it and belongs
        // to the fixture through m_tree, so call this at most once in a test: a second call would
        // overwrite the pointer that TearDown deletes.
        spxGBSPTree tree;
        const spxGBSPLeaf leaves[] = {Floor(-100, -100, 100, 100, -50), Floor(-100, -100, 100, 100, 50)};
        // Children below zero are leaves, with leaf i written as -i - 1: -2 is leaves[1] at z =
        // 50, on the side the normal points to, and -1 is leaves[0] at z = -50.
        const spxGBSPNode nodes[] = {
            spTest::Node(mlVector4D(0, 0, 1, 0), -2, -1, Floor(-100, -100, 100, 100, 0))};
        EXPECT_TRUE(tree.Build(nodes, 1, leaves, 2, 1));
        Write("host/floor.sbin", WriteBinary([&](hrSerialiser& s) { tree.Serialise(s); }, 1 << 16));
        spSceneStreamConnection connection("floor", spSceneFileFormat_Binary);
        while (!connection.IsFinished())
            connection.Update();
        // The loop ends when the connection is done, so success is checked separately.
        EXPECT_EQ(connection.GetStatus(), spSceneStreamStatus_Finished);
        spSceneNode* node = connection.GetSceneNode();
        EXPECT_NE(node, nullptr);
        // The exact type is compared because the static_cast that follows checks nothing.
        EXPECT_TRUE(node->GetTypeInformation() == spxGBSPTree::GetStaticTypeInformation());
        m_tree = static_cast<spxGBSPTree*>(node);
        return *m_tree;
    }

    spTest::TestRenderDevice m_device;
    plCollisionMaterial* m_material = nullptr;
    spxGBSPTree* m_tree = nullptr;
};

TEST_F(spxGBSPCollisionWorldTest, RayThroughTheFloorFromEitherSide)
{
    spxGBSPCollisionWorld world(LoadFloor());
    EXPECT_EQ(&world.GetTree(), m_tree);
    plxCollisionSceneGBSP database(world, m_material);

    plSceneIntersectionResult result = Fresh();
    database.TestRay(result, V(0, 0, 10), V(0, 0, -10));
    // The ray covers 20 units and meets the floor after 10, so the time is 0.5. The depth is how
    // far the end lies beyond the plane, here 10.
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);
    EXPECT_FLOAT_EQ(result.m_depth, 10.0f);
    ExpectNear(result.m_normal, V(0, 0, 1));
    ExpectNear(result.m_position, V(0, 0, 0));
    EXPECT_EQ(result.m_surfaceType, 0x01000000);
    EXPECT_EQ(result.m_material, m_material);

    result = Fresh();
    database.TestRay(result, V(0, 0, -10), V(0, 0, 10));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);
    // The normal faces the side the ray came from, so it is the reverse of the plane's own.
    ExpectNear(result.m_normal, V(0, 0, -1));

    result = Fresh();
    // The ray crosses the plane z = 0, but at x = 150, past the strip's edge at 100.
    database.TestRay(result, V(150, 0, 10), V(150, 0, -10));
    EXPECT_EQ(result.m_time, 2.0f) << "beside the floor";
}

TEST_F(spxGBSPCollisionWorldTest, CylinderDepthCountsTheRadiusAndKeepsEarlierContacts)
{
    spxGBSPCollisionWorld world(LoadFloor());
    plxCollisionSceneGBSP database(world, m_material);
    plSceneIntersectionResult result = Fresh();
    database.TestCylinder(result, V(0, 0, 4), V(0, 0, -2), 1.0f);
    // The time is that of the axis crossing the plane, 4 of 6 units, and the radius does not bring
    // it forward. The depth does count it: 2 below the floor plus 1.
    EXPECT_FLOAT_EQ(result.m_time, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(result.m_depth, 3.0f);

    // The ray would hit at 0.5, which is later than the 0.25 already held, so the whole result
    // must stay as it was, surface type included.
    result = Fresh(0.25f);
    result.m_surfaceType = 7;
    database.TestRay(result, V(0, 0, 10), V(0, 0, -10));
    EXPECT_EQ(result.m_time, 0.25f);
    EXPECT_EQ(result.m_surfaceType, 7);

    // The radius widens the plane: stopping 0.5 above the floor touches it with radius 1.
    result = Fresh();
    database.TestCylinder(result, V(3, 0, 4), V(3, 0, 0.5f), 1.0f);
    EXPECT_LT(result.m_time, 2.0f);
    result = Fresh();
    database.TestRay(result, V(3, 0, 4), V(3, 0, 0.5f));
    EXPECT_EQ(result.m_time, 2.0f);
}

TEST_F(spxGBSPCollisionWorldTest, ReactionSeesTheLeafAndMayCancel)
{
    spxGBSPCollisionWorld world(LoadFloor());
    plxCollisionSceneGBSP database(world, m_material);
    Reaction reaction;
    database.SetReaction(&reaction);

    plCollisionModelSphere sphere(V(0, 0, 0), 1.0f);
    plCollisionModelPath path(&sphere);
    // The path sweeps from the transform set before to the one set last, so two calls give both
    // ends: 5 down to -1 is 6 units, with the floor after 5.
    path.SetCurrentTransform(At(V(0, 0, 5)));
    path.SetCurrentTransform(At(V(0, 0, -1)));

    plSceneIntersectionResult result = Fresh();
    database.GetFirstCollision(result, path, nullptr);
    EXPECT_FLOAT_EQ(result.m_time, 5.0f / 6.0f);
    EXPECT_EQ(reaction.m_calls, 1);
    EXPECT_EQ(reaction.m_leaf, 0) << "the floor is the node's own strip";
    EXPECT_EQ(reaction.m_kind, plCollisionModel::plCollisionModelType_Sphere);
    EXPECT_EQ(reaction.m_tree, &world);

    // Falling onto the upper leaf instead: the reaction is told which leaf.
    path.SetCurrentTransform(At(V(0, 0, 60)));
    // Both ends are set again, or the sweep would start from the previous end at z = -1. From 60
    // to 45 it crosses the leaf at 50 and stays clear of the floor.
    path.SetCurrentTransform(At(V(0, 0, 45)));
    result = Fresh();
    database.GetFirstCollision(result, path, nullptr);
    EXPECT_EQ(reaction.m_leaf, -2);
    // The cast holds because the reaction was given this very world, as checked above.
    // GetConstLeaf takes the negative index as it was reported.
    EXPECT_NE(static_cast<spxGBSPCollisionWorld*>(reaction.m_tree)->GetTree().GetConstLeaf(reaction.m_leaf),
              nullptr);

    // The path is unchanged and would hit the leaf again; with the contact refused, the result
    // must keep its starting time and depth.
    reaction.m_keep = false;
    result = Fresh();
    database.GetFirstCollision(result, path, nullptr);
    EXPECT_EQ(result.m_time, 2.0f);
    EXPECT_EQ(result.m_depth, -1.0f);
}

TEST_F(spxGBSPCollisionWorldTest, BoxesTakeTheNearestCornerWhenTheirCentreHits)
{
    spxGBSPCollisionWorld world(LoadFloor());
    plxCollisionSceneGBSP database(world, m_material);
    plCollisionModelBox box(V(-1, -1, -1), V(1, 1, 1));
    plCollisionModelPath path(&box);
    // Beside the floor the centre's sweep misses: no contact.
    path.SetCurrentTransform(At(V(150, 0, 3)));
    path.SetCurrentTransform(At(V(150, 0, 0.5f)));
    plSceneIntersectionResult result = Fresh();
    database.GetFirstCollision(result, path, nullptr);
    EXPECT_EQ(result.m_time, 2.0f);

    path.SetCurrentTransform(At(V(0, 0, 3)));
    path.SetCurrentTransform(At(V(0, 0, 0.5f)));
    // The result is not made fresh: the miss left its time at 2, so a contact at 0.8 still counts
    // as earlier.
    database.GetFirstCollision(result, path, nullptr);
    // Corner z from 2 to −0.5 crosses z = 0 at 0.8.
    EXPECT_FLOAT_EQ(result.m_time, 0.8f);
    EXPECT_FLOAT_EQ(result.m_position.z, 0.0f);
    EXPECT_FLOAT_EQ(result.m_depth, 0.5f);
    ExpectNear(result.m_normal, V(0, 0, 1));
}

TEST_F(spxGBSPCollisionWorldTest, SceneFirstCollisionThroughTheRegisteredDatabase)
{
    spxGBSPCollisionWorld world(LoadFloor());
    plCollisionScene::Startup();
    plxCollisionSceneGBSP* database = new plxCollisionSceneGBSP(world, m_material);
    plCollisionScene::RegisterDatabase(database);
    plCollisionModelSphere sphere(V(0, 0, 0), 1.0f);
    plCollisionModelPath path(&sphere);
    path.SetCurrentTransform(At(V(0, 0, 5)));
    path.SetCurrentTransform(At(V(0, 0, -1)));
    // Zeroed and not made by Fresh, so the scene query has to set the starting time itself; with 0
    // left in place, the contact at 5/6 would be too late to count.
    plSceneIntersectionResult result{};
    // The first mask equals the type given to the material in SetUp and finds the floor; the
    // second shares no bit with it, so the same path finds nothing.
    EXPECT_TRUE(plCollisionScene::GetFirstCollision(result, path, 0x00010000));
    EXPECT_FALSE(plCollisionScene::GetFirstCollision(result, path, 0x01000000));
}

} // namespace
