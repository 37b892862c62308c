/*
 * Drives a small store of projectiles through finding, reserving, setting up, updating and
 * cleaning up, and checks the state left after each step. Finding leaves a projectile free,
 * Reserve takes it and Setup puts it in flight, so tests that need a flying projectile go through
 * Setup. Much of the checking is on the collision node, which takes its size from the visual,
 * hangs under a scene node while in use and is detached and disabled by Cleanup. The weapon
 * options and configuration are set before the bolt is started, because the projectiles are built
 * from them.
 */
#include "tests/game/support/OV_TestWeapons.h"

#include "physics/PL_CollisionManager.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "shell/SH_GameConfig.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using W = ovWeaponSystem;

class ovProjectileBaseTest : public ovTest::WeaponFixture
{
protected:
    void SetUp() override
    {
        ovTest::WeaponFixture::SetUp();
        plCollisionManager::Startup(16, 64, 16, 8);
        m_scene.SetAttribute(spSceneNodeAttribute_Scene, true);
    }
    // The weapon fixture goes down first, while the collision library is still up, so that
    // collision nodes released there can still reach it.
    void TearDown() override
    {
        ovTest::WeaponFixture::TearDown();
        plCollisionManager::Shutdown();
    }

    // Starts the bolt with one level record, whose 0.5 is the radius the sphere test expects after
    // Setup. The argument is the size of the store.
    ovTest::TestProjectileManager* Start(int32_t projectiles)
    {
        return StartBolt(ovTest::PrototypeText({{-1, 0.0f, 0.0f}}, {{10.0f, 100.0f, 1, 0.5f, 4.0f}}), 1,
                         projectiles);
    }

    // The node's current radius, as the collision library sees it.
    static float Radius(const plxCollisionNode* node)
    {
        mlVector3D centre;
        float radius = 0.0f;
        node->GetDimensionData(centre, radius);
        return radius;
    }

    spSceneNode m_scene;
};

TEST_F(ovProjectileBaseTest, AStoreOfNLendsNAndCountsReservedOnesWithoutWalkingThem)
{
    ovTest::TestProjectileManager* manager = Start(3);
    ovWeaponProjectileStore* store = manager->GetProjectileStore();
    ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
    for (int i = 0; i < 3; ++i)
    {
        // Finding does not take the projectile, so Reserve has to follow before the next search;
        // without it every pass would be handed index 0 again.
        ovProjectileBase* p = manager->FindProjectile(0);
        ASSERT_EQ(p, store->GetProjectileAtIndex(i));
        EXPECT_EQ(p->GetState(), ovProjectileState_Free) << "finding leaves the state";
        p->Reserve(weapon);
    }
    EXPECT_EQ(manager->FindProjectile(0), nullptr);
    // The count takes in reserved projectiles, but the walk stops only at those in flight, hence
    // three active and no first one.
    EXPECT_EQ(store->GetActiveCount(), 3);
    EXPECT_EQ(store->GetFirstActiveProjectile(), nullptr);

    // With only index 1 in flight, the walk starts at 1 and ends there, since 2 is merely
    // reserved. Asking for the one after 0 still gives 1, though 0 is not in flight itself.
    store->GetProjectileAtIndex(1)->Setup(weapon, mlVector3DZero, mlQuaternionIdentity);
    EXPECT_EQ(store->GetFirstActiveProjectile(), store->GetProjectileAtIndex(1));
    EXPECT_EQ(store->GetNextActiveProjectile(store->GetProjectileAtIndex(1)), nullptr);
    EXPECT_EQ(store->GetNextActiveProjectile(store->GetProjectileAtIndex(0)), store->GetProjectileAtIndex(1));
}

TEST_F(ovProjectileBaseTest, ASphereIsRefittedEveryUpdateABoxNever)
{
    for (int collision : {1, 2})
    {
        SCOPED_TRACE(collision == 1 ? "sphere" : "box");
        ovTest::g_weaponOptions.m_collision = collision;
        ovTest::TestProjectileManager* manager = Start(1);
        ovWeaponBase* weapon = manager->GetWeapon(nullptr, 0, nullptr);
        auto* p = static_cast<ovTest::TestProjectile*>(manager->FindProjectile(0));
        plxCollisionNode* node = p->GetCollisionNode();
        ASSERT_NE(node, nullptr);
        const float before = Radius(node);
        p->Setup(weapon, mlVector3D(2.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        // The test hangs the node in the scene itself and calls node->Update() before each reading
        // of the radius.
        node->SetParent(&m_scene);
        node->Update();
        // The level's visual record asks for 0.5.
        EXPECT_FLOAT_EQ(Radius(node), collision == 1 ? 0.5f : before);
        p->Visual()->m_radius = 1.25f;
        ASSERT_TRUE(p->Update(0.1f));
        node->Update();
        EXPECT_FLOAT_EQ(Radius(node), collision == 1 ? 1.25f : before);
        // Two fits for the sphere, one in Setup and one in Update; the box keeps the size it was
        // built with.
        EXPECT_EQ(p->Visual()->m_fits, collision == 1 ? 2 : 0);
        // The node sits at the projectile plus the visual's offset ahead.
        EXPECT_FLOAT_EQ(node->GetPosition().x, collision == 1 ? 4.0f : 3.0f);
        EXPECT_EQ(node->GetUserData(), p->GetWeaponDamage());
        p->Cleanup();
        EXPECT_EQ(node->GetParent(), nullptr);
        EXPECT_TRUE(node->IsDisabled());
        // Ends the weapon system so that the next pass can start it afresh with the other kind of
        // node.
        W::Shutdown();
    }
}

// A radius of 0 cannot be scaled back up: going from 0 to 1 by a ratio would mean 1 / 0. The node
// therefore stays at 0 and its scale stays finite.
TEST_F(ovProjectileBaseTest, ANodeShrunkToNothingIsNotRescaled)
{
    ovTest::g_weaponOptions.m_collision = 1;
    ovTest::TestProjectileManager* manager = Start(1);
    auto* p = static_cast<ovTest::TestProjectile*>(manager->FindProjectile(0));
    plxCollisionNode* node = p->GetCollisionNode();
    p->Visual()->m_radius = 0.0f;
    p->Setup(manager->GetWeapon(nullptr, 0, nullptr), mlVector3DZero, mlQuaternionIdentity);
    node->SetParent(&m_scene);
    p->Update(0.1f);
    node->Update();
    ASSERT_EQ(Radius(node), 0.0f);
    p->Visual()->m_radius = 1.0f;
    p->Update(0.1f);
    node->Update();
    EXPECT_EQ(Radius(node), 0.0f);
    EXPECT_TRUE(std::isfinite(node->GetScale()));
    // Nothing calls Cleanup here, so the test takes the node out of the scene itself.
    node->SetParent(nullptr);
}

TEST_F(ovProjectileBaseTest, WithoutALogicAProjectileStandsAtTheOriginAndItsSettersChangeNothing)
{
    ovTest::g_weaponOptions.m_parts = false;
    // A projectile without parts has no records in the file.
    ovTest::TestProjectileManager* manager =
        StartBolt("~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "0") +
                      "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "1") + "}\n",
                  1, 1);
    ovProjectileBase* p = manager->FindProjectile(0);
    p->Setup(manager->GetWeapon(nullptr, 0, nullptr), mlVector3D(1.0f, 2.0f, 3.0f),
             mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 1.0f));
    p->SetPosition(mlVector3D(5.0f, 5.0f, 5.0f));
    p->SetOrientation(mlQuaternion(mlVector3D(1.0f, 0.0f, 0.0f), 0.5f));
    // Neither the place given to Setup nor the one given to SetPosition is kept, as the logic part
    // would hold them; the getters fall back to the origin and the identity.
    const mlVector3D at = p->GetPosition();
    const mlQuaternion facing = p->GetOrientation();
    EXPECT_EQ(at.x, 0.0f);
    EXPECT_EQ(at.y, 0.0f);
    EXPECT_EQ(at.z, 0.0f);
    EXPECT_EQ(facing.w, mlQuaternionIdentity.w);
    EXPECT_EQ(facing.x, 0.0f);
    EXPECT_EQ(facing.y, 0.0f);
    EXPECT_EQ(facing.z, 0.0f);
    EXPECT_TRUE(p->Update(0.1f));
    EXPECT_EQ(p->GetState(), ovProjectileState_InFlight);
    p->Render();
    ovWeaponProjectileStaticData* records = p->GetStaticDataStruct();
    EXPECT_EQ(records->m_logic, nullptr);
    EXPECT_EQ(records->m_visual, nullptr);
    EXPECT_EQ(records->m_damage, nullptr);
    // The record struct is made even without parts, with null members, and belongs to the caller.
    delete records;
}

TEST_F(ovProjectileBaseTest, AttributeBitNoughtFollowsTheConfigurationsCollisionDrawing)
{
    ovTest::g_weaponOptions.m_collision = 1;
    for (bool draw : {true, false})
    {
        // Set before Start, because the node already has or lacks the attribute when the
        // projectile is built.
        m_config.m_renderNonSceneCollision = draw;
        ovTest::TestProjectileManager* manager = Start(1);
        ovProjectileBase* p = manager->FindProjectile(0);
        plxCollisionNode* node = p->GetCollisionNode();
        EXPECT_EQ(node->HasAttribute(ovProjectileBase::c_drawVolumeAttribute), draw);
        p->Setup(manager->GetWeapon(nullptr, 0, nullptr), mlVector3DZero, mlQuaternionIdentity);
        EXPECT_EQ(node->HasAttribute(ovProjectileBase::c_drawVolumeAttribute), draw);
        p->Cleanup();
        // Cleanup clears the attribute even when drawing is on, and Setup keeps it as configured.
        EXPECT_FALSE(node->HasAttribute(ovProjectileBase::c_drawVolumeAttribute));
        W::Shutdown();
    }
}

} // namespace
