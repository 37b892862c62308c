// The shared creature routines: wrapping angles.

#include "game/creatures/OV_ScriptRoutines.h"

#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace scriptRoutinesTest
{

namespace
{

constexpr float c_pi = 3.14159265358979f;

} // namespace

TEST(ovScriptRoutinesTest, ClampDegreesWrapsRadiansIntoOneTurnAroundZero)
{
    struct Case
    {
        float angle;
        float expected;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {1.0f, 1.0f},
        {c_pi, -c_pi},
        {-c_pi, -c_pi},
        {3.0f * c_pi + 0.5f, -c_pi + 0.5f},
        {7.0f, 7.0f - 2.0f * c_pi},
        {-7.0f, -7.0f + 2.0f * c_pi},
    };
    for (const Case& c : cases)
    {
        float angle = c.angle;
        ovScriptRoutines::ClampDegrees(angle);
        EXPECT_NEAR(angle, c.expected, 1e-5f) << c.angle;
    }
    // Huge angles end in range; non-finite ones are left as they are.
    float huge = 1.0e30f;
    ovScriptRoutines::ClampDegrees(huge);
    EXPECT_GE(huge, -c_pi);
    EXPECT_LT(huge, c_pi);
    float nan = std::numeric_limits<float>::quiet_NaN();
    ovScriptRoutines::ClampDegrees(nan);
    EXPECT_TRUE(std::isnan(nan));
    float infinity = std::numeric_limits<float>::infinity();
    ovScriptRoutines::ClampDegrees(infinity);
    EXPECT_TRUE(std::isinf(infinity));
}

namespace
{

// A height map that counts its queries: ground 1 below any point.
class CountingHeights : public plCollisionSceneDatabase
{
public:
    explicit CountingHeights(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    bool HasHeightTest() const override { return true; }
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D&, long) override
    {
        ++m_queries;
        result.m_height = 1.0f;
        return true;
    }
    int m_queries = 0;
};

} // namespace

TEST(ovScriptRoutinesTest, LineOfSightAskesTheGroundOnlyAcrossAHeightDifference)
{
    plCollisionManager::Startup(16, 64, 16, 8);
    plCollisionScene::Startup();
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("ground");
    material->m_type = plCollisionScene::c_sceneHeightmap;
    auto* heights = new CountingHeights(material);
    plCollisionScene::RegisterDatabase(heights);
    EXPECT_TRUE(ovScriptRoutines::LineOfSight({0, 0, 1}, {10, 0, 1.4f}, 0.0f));
    EXPECT_EQ(heights->m_queries, 0);
    // 3 up, the higher end 1 above its ground: the line's point 1 above the lower end is 1 above its
    // ground too, below the 2 still to climb: hidden.
    EXPECT_FALSE(ovScriptRoutines::LineOfSight({0, 0, 1}, {10, 0, 4}, 0.0f));
    EXPECT_EQ(heights->m_queries, 2);
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
}

TEST(ovScriptRoutinesTest, AnglesAndTurnsFollowTheDirectionAsked)
{
    EXPECT_EQ(ovScriptRoutines::AngleToLocalPosition({0, 0, 5}), 0.0f);
    EXPECT_NEAR(ovScriptRoutines::AngleToLocalPosition({0, 2, 0}), c_pi / 2.0f, 1e-6f);
    // A point slightly right (yaw -0.1): direction 1 turns the long way, at most rate x dt a call.
    const mlVector3D target(std::cos(-0.1f), std::sin(-0.1f), 0.0f);
    const struct
    {
        int direction;
        float left;
    } cases[] = {{0, 0.0f}, {1, 2.0f * c_pi - 0.1f - 0.5f}, {2, 0.0f}};
    for (const auto& c : cases)
    {
        spSceneNode node;
        EXPECT_NEAR(ovScriptRoutines::TurnTowardsWorldPosition2D(node, 0.5f, 1.0f, target, c.direction), c.left, 1e-4f)
            << c.direction;
    }
    // Without a player the distance is far.
    ovPlayerManager::Shutdown();
    spSceneNode node;
    EXPECT_EQ(ovScriptRoutines::DistToPlayerSquared(node), 1.0e6f);
    ovPlayerManager::Shutdown();
}

} // namespace scriptRoutinesTest
