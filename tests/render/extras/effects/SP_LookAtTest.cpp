// Look-at: LookAtPoint and the look-at behaviour turn a node's X axis towards the target with its Z
// axis on the up direction, in the parent's or the world's frame.

#include "render/extras/effects/SP_LookAt.h"

#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

namespace
{

class spxLookAtTest : public ::testing::Test
{
protected:
    // The node's axis in world space.
    static mlVector3D WorldAxis(const spSceneNode& node, const mlVector3D& axis)
    {
        mlTransform toWorld;
        spSceneUtil::BuildLocalToWorldTransform(toWorld, &node);
        mlVector3D v = toWorld.TransformVector(axis);
        v.Normalise();
        return v;
    }
    static void ExpectNear(const mlVector3D& v, float x, float y, float z)
    {
        EXPECT_NEAR(v.x, x, 1e-2f);
        EXPECT_NEAR(v.y, y, 1e-2f);
        EXPECT_NEAR(v.z, z, 1e-2f);
    }
};

TEST_F(spxLookAtTest, ATargetOnTheNodeLeavesItFacingAlongX)
{
    spSceneNode root;
    auto* node = new spSceneNode;
    node->SetParent(&root);
    node->SetPosition(mlVector3D(5, 0, 0));
    node->SetOrientation(mlQuaternionFromVectorRotation(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0)));
    LookAtPoint(node, mlVector3D(5, 0, 0), mlVector3D(0, 0, 1));
    ExpectNear(WorldAxis(*node, mlVector3D(1, 0, 0)), 1, 0, 0);
    ExpectNear(WorldAxis(*node, mlVector3D(0, 0, 1)), 0, 0, 1);
}

TEST_F(spxLookAtTest, WithUpAlongZTheNodeTurnsAboutZAndTiltsTowardsTheTarget)
{
    spSceneNode root;
    auto* node = new spSceneNode;
    node->SetParent(&root);
    node->SetPosition(mlVector3D(1, 1, 1));
    LookAtPoint(node, mlVector3D(1, 11, 1), mlVector3D(0, 0, 3));
    ExpectNear(WorldAxis(*node, mlVector3D(1, 0, 0)), 0, 1, 0);
    ExpectNear(WorldAxis(*node, mlVector3D(0, 0, 1)), 0, 0, 1);
    LookAtPoint(node, mlVector3D(11, 1, 11), mlVector3D(0, 0, 1));
    const float h = std::sqrt(0.5f);
    ExpectNear(WorldAxis(*node, mlVector3D(1, 0, 0)), h, 0, h);
    // No roll: Y stays level.
    EXPECT_NEAR(WorldAxis(*node, mlVector3D(0, 1, 0)).z, 0.0f, 2e-3f);
}

TEST_F(spxLookAtTest, TheBehaviourTakesItsUpInTheParentsFrameOrTheWorlds)
{
    spSceneNode root;
    auto* parent = new spSceneNode;
    parent->SetParent(&root);
    // The parent's Z axis lies along world -Y... turned a quarter about X.
    parent->SetOrientation(mlQuaternionFromVectorRotation(mlVector3D(0, 0, 1), mlVector3D(0, -1, 0)));
    auto* node = new spSceneNode;
    node->SetParent(parent);
    auto* target = new spSceneNode;
    target->SetParent(&root);
    target->SetPosition(mlVector3D(10, 0, 0));
    auto* behaviour = new spxSceneNodeLookAtBehaviour(node, target);
    EXPECT_EQ(node->GetUpdateBehaviour(), behaviour);

    // Local up (0, 0, 1): the node's Z is the parent's Z, whatever the parent's rotation.
    node->Update();
    ExpectNear(WorldAxis(*node, mlVector3D(0, 0, 1)), 0, -1, 0);
    ExpectNear(WorldAxis(*node, mlVector3D(1, 0, 0)), 1, 0, 0);

    // World up (0, 0, 1): the node's Z is the world's.
    behaviour->SetUp(mlVector3D(0, 0, 1), false);
    node->Update();
    ExpectNear(WorldAxis(*node, mlVector3D(0, 0, 1)), 0, 0, 1);
    ExpectNear(WorldAxis(*node, mlVector3D(1, 0, 0)), 1, 0, 0);
}

} // namespace
