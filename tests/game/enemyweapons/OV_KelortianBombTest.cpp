// The Kelortian's bomb drop: a free bomb loaded into the request, and the bomb leaving at the bomber's own
// velocity (its saucer move's, on its test model) plus one unit per second along the muzzle's X axis (the
// drop alone for any other owner).
#include "game/enemyweapons/OV_KelortianBomb.h"

#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeaponClasses.h"

#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/kinds/OV_ActorKelortian.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace kelortianbombtest
{

using W = ovWeaponSystem;

void ExpectNear(const mlVector3D& a, const mlVector3D& b, float tolerance = 1e-3f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// One level; the bomb weapon has no traits, and the bombs keep their parts' defaults.
std::string BombText()
{
    return "~WeaponAttributesBlock\n{\n" + ovTest::ValueLine(1, "WeaponAttributeCount:", "1") +
           "}\n~ProjectileBlock\n{\n" + ovTest::ValueLine(1, "ProjectileCount:", "0") + "}\n";
}

class ovKelortianBombTest : public ovTest::GameFolder
{
protected:
    void SetUp() override
    {
        GameFolder::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        m_model.reset(ovTest::NewKelortianModel());
        W::RemoveManagerMaker(W::GetManagerClassName(W::WeaponType_KelortianBomb));
        W::Startup();
        const std::string name = W::GetWeaponName(W::WeaponType_KelortianBomb);
        Write("host/weapons/" + name + "/" + name + ".txt", BombText());
        m_details = {3, 2};
        W::InitWeaponManager(W::WeaponType_KelortianBomb, &m_details);
        m_muzzle.SetParent(&m_root);
        m_muzzle.SetPosition(mlVector3D(1.0f, 2.0f, 9.0f));
        // The muzzle's X axis points along +y.
        m_muzzle.SetOrientation(mlQuaternionFromVectorRotation(mlVectorX, mlVectorY));
    }
    void TearDown() override
    {
        m_muzzle.SetParent(nullptr);
        W::Shutdown();
        m_model.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        GameFolder::TearDown();
    }

    ovKelortianBomb* Lend(ovCreatureBase* owner)
    {
        ovWeaponManagerBase* manager = W::GetWeaponManager(W::WeaponType_KelortianBomb);
        return static_cast<ovKelortianBomb*>(manager->GetWeapon(owner, 0, &m_muzzle));
    }
    // The velocity the dropped bomb leaves with.
    mlVector3D Drop(ovKelortianBomb& weapon)
    {
        ovWeaponFireRequestBase* request = weapon.GetFireRequest();
        EXPECT_NE(request, nullptr);
        auto* bomb = static_cast<ovKelortianBombProjectile*>(request != nullptr ? request->GetProjectile() : nullptr);
        if (bomb == nullptr)
            return mlVector3DZero;
        EXPECT_EQ(bomb->GetState(), ovProjectileState_Reserved);
        EXPECT_TRUE(weapon.FireWeaponPrimary(request));
        EXPECT_EQ(bomb->GetState(), ovProjectileState_InFlight);
        ExpectNear(bomb->GetPosition(), mlVector3D(1.0f, 2.0f, 9.0f));
        EXPECT_EQ(request->GetProjectile(), nullptr);
        const mlVector3D velocity = bomb->GetVelocity();
        bomb->Cleanup();
        return velocity;
    }

    ovWeaponSystem::ManagerStartupDetails m_details{};
    spSceneNode m_root;
    spSceneNode m_muzzle;
    std::unique_ptr<ovTest::EnemyTestModel> m_model;
};

TEST_F(ovKelortianBombTest, ABombLeavesAtTheBombersVelocityPlusTheDrop)
{
    struct Case
    {
        const char* owner;
        bool moving;
    };
    const mlVector3D drop(0.0f, 1.0f, 0.0f);
    for (const Case& c : {Case{"a Kelortian at rest", false}, Case{"a moving Kelortian", true},
                          Case{"another body", true}, Case{"no body", true}})
    {
        SCOPED_TRACE(c.owner);
        ovActorKelortian kelortian;
        // A saucer on its way to a far point, a few steps into its run.
        if (c.moving)
        {
            kelortian.GetMove()->Start(mlVector3D(40.0f, -10.0f, 5.0f), 1.0f, 1.0f);
            for (int i = 0; i < 10; ++i)
                kelortian.GetMove()->Update(1.0f / 30.0f);
            ASSERT_GT(kelortian.GetVelocity().Magnitude(), 0.5f);
        }
        ovTest::PoolBody other;
        ovTest::RecordingCreature owner;
        const bool bomber = std::string(c.owner).find("Kelortian") != std::string::npos;
        if (bomber)
            owner.UseBody(&kelortian);
        else if (std::string(c.owner) == "another body")
            owner.UseBody(&other);
        ovKelortianBomb* weapon = Lend(&owner);
        ASSERT_NE(weapon, nullptr);
        ExpectNear(Drop(*weapon), bomber ? kelortian.GetVelocity() + drop : drop);
        W::GetWeaponManager(W::WeaponType_KelortianBomb)->ReleaseWeapon(weapon);
    }
}

TEST_F(ovKelortianBombTest, WithoutAFreeBombNothingIsLoadedOrFired)
{
    ovTest::RecordingCreature owner;
    ovKelortianBomb* weapon = Lend(&owner);
    ovKelortianBomb* second = Lend(&owner);
    ovWeaponFireRequestBase* first = weapon->GetFireRequest();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second->GetFireRequest(), nullptr);
    // Both bombs are loaded: a third ask finds none.
    ovKelortianBomb* third = Lend(&owner);
    EXPECT_EQ(third->GetFireRequest(), nullptr);
    EXPECT_FALSE(third->FireWeaponPrimary(third->GetFireRequestObject()));
    // Asking again gives the held bomb back before loading one.
    EXPECT_NE(weapon->GetFireRequest(), nullptr);
    EXPECT_EQ(third->GetFireRequest(), nullptr);
}

} // namespace kelortianbombtest
