/*
 * Runs plxCollisionSceneGBSP against a world that holds nothing but a flat floor, so that times,
 * depths and normals can be worked out by hand. The database hands a ray, a cylinder or a moving
 * model to the world's segment query and turns the answer into a plSceneIntersectionResult, while
 * an earlier contact already held there stands. For moving models a reaction may inspect the
 * answer and cancel it. The fixture starts and stops the collision manager around each test, and
 * the last test reaches the database through the scene.
 */
#include "physics/PL_CollisionSceneGBSP.h"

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

// A floor at z = 0 that covers x in [m_minX, m_maxX], answering as a tree would: the crossing of the
// segment with the plane and the plane's normal as stored.
class FloorWorld : public plxGBSPWorld
{
public:
    // The radius only widens the early rejection; the answer is still where the unbounded line
    // crosses z = 0. Going from z = 3 to 0.5 with radius 1 gives 3 / 2.5 = 1.2, a point beyond the
    // segment's end that still counts as a hit.
    plxGBSPIntersection FindIntersection(const mlVector3D& start, const mlVector3D& end,
                                         float radius) const override
    {
        ++m_calls;
        plxGBSPIntersection answer{};
        if ((start.z > radius && end.z > radius) || (start.z < -radius && end.z < -radius))
        {
            return answer;
        }
        // A level segment would divide by zero here, so its start is the answer even when that
        // lies off z = 0.
        const mlVector3D point =
            start.z == end.z ? start : start + (end - start) * (start.z / (start.z - end.z));
        if (point.x < m_minX || point.x > m_maxX)
        {
            return answer;
        }
        answer.m_point = point;
        answer.m_normal = m_normal;
        // ReactionIsAttachedAndMayCancel looks for this value to show that the world's answer
        // reaches the reaction.
        answer.m_leafIndex = -3;
        answer.m_isHit = true;
        return answer;
    }

    mlVector3D m_normal = V(0, 0, 1);
    float m_minX = -100.0f;
    float m_maxX = 100.0f;
    mutable int m_calls = 0;
};

class Reaction : public plxCollisionSceneGBSPIntersectionReaction
{
public:
    void Attach(plxCollisionSceneGBSP& database, plxGBSPWorld&) override { m_attached.push_back(&database); }
    // Returning false cancels the contact. Leaf and kind are those of the latest call.
    bool React(const plCollisionModelPath&, plxGBSPIntersection& intersection,
               plCollisionModel::plCollisionModelType kind, plxGBSPWorld&) override
    {
        ++m_calls;
        m_leaf = intersection.m_leafIndex;
        m_kind = kind;
        return m_keep;
    }

    std::vector<plxCollisionSceneGBSP*> m_attached;
    bool m_keep = true;
    int m_calls = 0;
    int m_leaf = 0;
    int m_kind = -1;
};

// A sweep runs from time 0 to 1, so any contact comes before the default time of 2, and finding 2
// and a depth of -1 afterwards means that nothing was kept.
plSceneIntersectionResult Fresh(float time = 2.0f)
{
    plSceneIntersectionResult result{};
    result.m_time = time;
    result.m_depth = -1.0f;
    return result;
}

mlMatrix3x4 At(const mlVector3D& p)
{
    return mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, p);
}

class plxCollisionSceneGBSPTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        m_material = plCollisionManager::CreateMaterial(kswString("GBSP"));
        // The scene test passes this same bit as its mask to let the database through.
        m_material->m_type = 0x00010000;
    }
    void TearDown() override
    {
        // The scene goes first, since a database registered with it was given a material that the
        // manager created. Tests that never start the scene come through here too.
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
    }

    // Being a member, the world outlives TearDown and so any database still registered until then.
    // Changes a test makes to it after building a database show in the next query.
    FloorWorld m_world;
    plCollisionMaterial* m_material = nullptr;
};

TEST_F(plxCollisionSceneGBSPTest, RayThroughTheFloorFromEitherSide)
{
    plxCollisionSceneGBSP database(m_world, m_material);
    EXPECT_TRUE(database.HasRayTest() && database.HasCylinderTest() && database.HasCollisionTest());
    EXPECT_FALSE(database.HasIntersectionTest() || database.HasHeightTest() || database.HasCacheData());

    plSceneIntersectionResult result = Fresh();
    database.TestRay(result, V(0, 0, 10), V(0, 0, -10));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);
    // The ray ends 10 below the floor, which is both the depth and the length of the push-out from
    // the end back to the contact.
    EXPECT_FLOAT_EQ(result.m_depth, 10.0f);
    ExpectNear(result.m_normal, V(0, 0, 1));
    ExpectNear(result.m_pushOut, V(0, 0, 10));
    ExpectNear(result.m_position, V(0, 0, 0));
    EXPECT_EQ(result.m_surfaceType, 0x01000000);
    EXPECT_EQ(result.m_material, m_material);

    result = Fresh();
    database.TestRay(result, V(0, 0, -10), V(0, 0, 10));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);
    ExpectNear(result.m_normal, V(0, 0, -1));

    // The tree may store the plane facing down: the reported normal still faces the mover, and the
    // depth follows the stored normal.
    m_world.m_normal = V(0, 0, -1);
    result = Fresh();
    database.TestRay(result, V(0, 0, 10), V(0, 0, -10));
    ExpectNear(result.m_normal, V(0, 0, 1));
    EXPECT_FLOAT_EQ(result.m_depth, 10.0f);
}

TEST_F(plxCollisionSceneGBSPTest, CylinderDepthCountsTheRadiusAndKeepsEarlierContacts)
{
    plxCollisionSceneGBSP database(m_world, m_material);
    plSceneIntersectionResult result = Fresh();
    database.TestCylinder(result, V(0, 0, 4), V(0, 0, -2), 1.0f);
    // The centre crosses the floor at 4 / 6; the radius does not bring the time forward to the
    // first touch at 3 / 6. It counts in the depth instead: 2 below the floor plus 1.
    EXPECT_FLOAT_EQ(result.m_time, 4.0f / 6.0f);
    EXPECT_FLOAT_EQ(result.m_depth, 3.0f);

    // Another database's earlier contact stands; a later one is replaced.
    result = Fresh(0.25f);
    result.m_surfaceType = 7;
    database.TestRay(result, V(0, 0, 10), V(0, 0, -10));
    EXPECT_EQ(result.m_time, 0.25f);
    EXPECT_EQ(result.m_surfaceType, 7);
    result = Fresh(0.75f);
    database.TestRay(result, V(0, 0, 10), V(0, 0, -10));
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);

    // A segment of no length resting on the floor touches at time 0.
    result = Fresh();
    database.TestCylinder(result, V(3, 0, 0.5f), V(3, 0, 0.5f), 1.0f);
    EXPECT_EQ(result.m_time, 0.0f);
    // FloorWorld answers a level segment with its own start, so nothing is taken off for the 0.5
    // above the floor and the depth is the whole radius.
    EXPECT_FLOAT_EQ(result.m_depth, 1.0f);
}

TEST_F(plxCollisionSceneGBSPTest, ReactionIsAttachedAndMayCancel)
{
    plxCollisionSceneGBSP database(m_world, m_material);
    Reaction reaction;
    database.SetReaction(&reaction);
    ASSERT_EQ(reaction.m_attached.size(), 1u);
    EXPECT_EQ(reaction.m_attached[0], &database);

    plCollisionModelSphere sphere(V(0, 0, 0), 1.0f);
    plCollisionModelPath path(&sphere);
    path.SetCurrentTransform(At(V(0, 0, 5)));
    // The first transform becomes the start of the sweep and this one its end, so both calls are
    // needed, in this order.
    path.SetCurrentTransform(At(V(0, 0, -1)));

    plSceneIntersectionResult result = Fresh();
    database.GetFirstCollision(result, path, nullptr);
    EXPECT_FLOAT_EQ(result.m_time, 5.0f / 6.0f); // where the centre crosses the plane
    EXPECT_EQ(reaction.m_calls, 1);
    EXPECT_EQ(reaction.m_leaf, -3);
    EXPECT_EQ(reaction.m_kind, plCollisionModel::plCollisionModelType_Sphere);

    // Cancelled: whatever the result held before this database comes back.
    reaction.m_keep = false;
    result = Fresh();
    database.GetFirstCollision(result, path, nullptr);
    EXPECT_EQ(result.m_time, 2.0f);
    EXPECT_EQ(result.m_depth, -1.0f);
    // The contact at 5 / 6 comes before 0.9 and would replace this result, so only a full restore
    // brings time, type and position back.
    result = Fresh(0.9f);
    result.m_surfaceType = 5;
    result.m_position = V(1, 2, 3);
    database.GetFirstCollision(result, path, nullptr);
    EXPECT_EQ(result.m_time, 0.9f);
    EXPECT_EQ(result.m_surfaceType, 5);
    ExpectNear(result.m_position, V(1, 2, 3));

    // Rays and cylinders never ask.
    const int calls = reaction.m_calls;
    result = Fresh();
    database.TestRay(result, V(0, 0, 10), V(0, 0, -10));
    EXPECT_EQ(reaction.m_calls, calls);
    EXPECT_FLOAT_EQ(result.m_time, 0.5f);

    database.SetReaction(nullptr);
    EXPECT_EQ(database.GetReaction(), nullptr);
    EXPECT_EQ(reaction.m_attached.size(), 1u);
}

TEST_F(plxCollisionSceneGBSPTest, BoxesNeedTheirCentreToHitThenTakeTheNearestCorner)
{
    plxCollisionSceneGBSP database(m_world, m_material);
    plCollisionModelBox box(V(-1, -1, -1), V(1, 1, 1));
    plCollisionModelPath path(&box);
    // Falling: the four lowest corners reach the floor together, the first of them is kept.
    path.SetCurrentTransform(At(V(0, 0, 3)));
    // The centre stops at z = 0.5, above the floor, so its query can hit only with a radius of at
    // least 0.5. FloorWorld then answers with x = 0, which a floor starting at x = 0.5 does not
    // cover.
    path.SetCurrentTransform(At(V(0, 0, 0.5f)));

    // The floor under the corners only, not under the centre: no contact.
    m_world.m_minX = 0.5f;
    plSceneIntersectionResult result = Fresh();
    database.GetFirstCollision(result, path, nullptr);
    EXPECT_EQ(result.m_time, 2.0f);

    m_world.m_minX = -100.0f;
    database.GetFirstCollision(result, path, nullptr);
    // Corner z from 2 to −0.5 crosses z = 0 at 0.8.
    EXPECT_FLOAT_EQ(result.m_time, 0.8f);
    EXPECT_FLOAT_EQ(result.m_position.z, 0.0f);
    EXPECT_FLOAT_EQ(result.m_depth, 0.5f);
    ExpectNear(result.m_normal, V(0, 0, 1));
}

TEST_F(plxCollisionSceneGBSPTest, SceneFirstCollisionSeesACancelAsNoContact)
{
    plCollisionScene::Startup();
    plxCollisionSceneGBSP* database = new plxCollisionSceneGBSP(m_world, m_material);
    plCollisionScene::RegisterDatabase(database);
    Reaction reaction;
    reaction.m_keep = false;
    database->SetReaction(&reaction);

    plCollisionModelSphere sphere(V(0, 0, 0), 1.0f);
    plCollisionModelPath path(&sphere);
    path.SetCurrentTransform(At(V(0, 0, 5)));
    path.SetCurrentTransform(At(V(0, 0, -1)));
    plSceneIntersectionResult result{};
    EXPECT_FALSE(plCollisionScene::GetFirstCollision(result, path, 0x00010000));
    reaction.m_keep = true;
    EXPECT_TRUE(plCollisionScene::GetFirstCollision(result, path, 0x00010000));
    // The material's type is 0x00010000, which shares no bit with this mask, so the database is
    // left out although the reaction would keep the contact.
    EXPECT_FALSE(plCollisionScene::GetFirstCollision(result, path, 0x01000000))
        << "the material's type filters";
}

} // namespace
