/*
 * Checks a helper that measures a scene node's height above ground and can set the node down on
 * it. A fake collision database is registered with the real collision scene, so a query runs from
 * the helper through the scene to the fake, which counts it. The counter shows when the helper
 * answers from memory and when it asks again. The ground ends at x = 10, so moving the node past
 * that edge tests what is remembered.
 */
#include "game/enemies/OV_SceneNodeHeightMapHelper.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

namespace
{

// Flat ground at a set height over x < 10; counts the queries.
class FlatGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;

    // The result is signed, so a node below the surface gets a negative height. Past the edge the
    // result is left untouched and false is returned.
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        ++m_queries;
        if (position.x >= 10.0f)
            return false;
        result.m_height = position.z - m_height;
        return true;
    }
    bool HasHeightTest() const override { return true; }

    float m_height = 2.0f;
    int m_queries = 0;
};

class ovSceneNodeHeightMapHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_ground = new FlatGround(plCollisionManager::CreateMaterial("ground"));
        plCollisionScene::RegisterDatabase(m_ground);
    }
    void TearDown() override
    {
        // Reverse of the start order: the scene goes before the manager it was started after.
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
    }

    FlatGround* m_ground = nullptr;
    spSceneNode m_node;
};

TEST_F(ovSceneNodeHeightMapHelperTest, QueriesOncePerPosition)
{
    m_node.SetPosition(mlVector3D(1.0f, 1.0f, 5.0f));
    ovSceneNodeHeightMapHelper helper(&m_node);
    EXPECT_EQ(helper.GetHeightAboveGround(), 3.0f);
    EXPECT_EQ(helper.GetHeightAboveGround(), 3.0f);
    // The second call found the node unmoved and reused the 3 = 5 - 2 of the first.
    EXPECT_EQ(m_ground->m_queries, 1);
    m_node.SetPosition(mlVector3D(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(helper.GetHeightAboveGround(), -1.0f);
    EXPECT_EQ(m_ground->m_queries, 2);
}

TEST_F(ovSceneNodeHeightMapHelperTest, NormaliseToGroundPutsTheNodeOnTheGround)
{
    m_node.SetPosition(mlVector3D(1.0f, 3.0f, 5.0f));
    ovSceneNodeHeightMapHelper helper(&m_node);
    EXPECT_TRUE(helper.NormaliseToGround());
    EXPECT_EQ(m_node.GetPosition().x, 1.0f);
    EXPECT_EQ(m_node.GetPosition().y, 3.0f);
    EXPECT_EQ(m_node.GetPosition().z, 2.0f);
    EXPECT_EQ(helper.GetHeightAboveGround(), 0.0f);
    // One query at height 5 to find the ground and a second for the height just read, because
    // setting the node down changed its position.
    EXPECT_EQ(m_ground->m_queries, 2);
}

// Without ground below: the last ground found, 0 before any, or the calibrated height.
TEST_F(ovSceneNodeHeightMapHelperTest, WithoutGroundTheLastKnownHeightHolds)
{
    m_node.SetPosition(mlVector3D(20.0f, 0.0f, 5.0f));
    ovSceneNodeHeightMapHelper fresh(&m_node);
    // The return value tells whether ground was found, not whether the node moved: it is put at 0
    // all the same.
    EXPECT_FALSE(fresh.NormaliseToGround());
    EXPECT_EQ(m_node.GetPosition().z, 0.0f);

    m_node.SetPosition(mlVector3D(0.0f, 0.0f, 5.0f));
    ovSceneNodeHeightMapHelper walker(&m_node);
    EXPECT_EQ(walker.GetHeightAboveGround(), 3.0f);
    m_node.SetPosition(mlVector3D(20.0f, 0.0f, 7.0f));
    EXPECT_FALSE(walker.NormaliseToGround());
    // The ground at height 2, learned at x = 0, is used at x = 20 although nothing answers there.
    EXPECT_EQ(m_node.GetPosition().z, 2.0f);

    m_node.SetPosition(mlVector3D(20.0f, 0.0f, 6.0f));
    // Calibrate makes the node's present height, 6, the known ground in place of the remembered 2,
    // so normalising then leaves it where it is.
    walker.Calibrate();
    EXPECT_EQ(walker.GetHeightAboveGround(), 0.0f);
    EXPECT_FALSE(walker.NormaliseToGround());
    EXPECT_EQ(m_node.GetPosition().z, 6.0f);
}

// Where ground answers too, the calibrated height is the ground until the node moves.
TEST_F(ovSceneNodeHeightMapHelperTest, AfterCalibrateTheSamePositionIsOnTheGround)
{
    m_node.SetPosition(mlVector3D(1.0f, 1.0f, 5.0f));
    ovSceneNodeHeightMapHelper helper(&m_node);
    EXPECT_EQ(helper.GetHeightAboveGround(), 3.0f);
    helper.Calibrate();
    EXPECT_EQ(helper.GetHeightAboveGround(), 0.0f);
    EXPECT_EQ(m_ground->m_queries, 1);
    m_node.SetPosition(mlVector3D(1.0f, 1.0f, 6.0f));
    // 6 - 2 = 4: the move brought a new query and with it the real ground. The calibrated ground
    // at 5 would have given 1.
    EXPECT_EQ(helper.GetHeightAboveGround(), 4.0f);
}

} // namespace
