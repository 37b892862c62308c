// The Shnoova's flame: 105 particles an update up to 199, its length by the ray (a wall 3 away gives 3
// and a damage sphere of 0.5 at 3.2), particles removed once their lifetime is reached, ten emitting
// updates and then half a second until the last particle dies; a clean-up with particles left drops
// them, and the last flame frees the class's block.
#include "game/enemyweapons/OV_ShnoovaFlameProjectile.h"

#include "tests/game/enemyweapons/OV_EnemyBoltFixture.h"
#include "tests/game/support/OV_CrossWall.h"

#include "game/core/OV_CollisionManager.h"

#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <memory>

namespace shnoovaflameprojectiletest
{

constexpr float c_step = ovTest::EnemyBoltFixture::c_step;

using ovTest::CrossWall;

class ovShnoovaFlameProjectileTest : public ovTest::EnemyBoltFixture
{
protected:
    void SetUp() override
    {
        EnemyBoltFixture::SetUp();
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        material->m_type = plCollisionScene::c_sceneFace;
        m_wall = new CrossWall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        m_nozzle.SetParent(&m_world);
        m_nozzle.SetPosition(mlVector3D(1.0f, 0.0f, 2.0f));
        m_range.m_range = 20.0f;
    }
    void TearDown() override
    {
        m_flame.reset();
        m_nozzle.SetParent(nullptr);
        plCollisionScene::Shutdown();
        EnemyBoltFixture::TearDown();
    }
    ovShnoovaFlameProjectile& Fire()
    {
        m_flame = std::make_unique<ovShnoovaFlameProjectile>();
        m_flame->GetLogic()->SetStaticData(&m_range);
        m_flame->Setup(nullptr, m_nozzle.GetPosition(), mlQuaternionIdentity);
        static_cast<ovProjectileLogicFollowNode*>(m_flame->GetLogic())->SetNode(&m_nozzle);
        return *m_flame;
    }

    CrossWall* m_wall = nullptr;
    spSceneNode m_world;
    spSceneNode m_nozzle;
    ovProjectileLogicFollowNodeStaticData m_range;
    std::unique_ptr<ovShnoovaFlameProjectile> m_flame;
};

TEST_F(ovShnoovaFlameProjectileTest, ItSprays105AnUpdateAndFillsAt199InTheSecond)
{
    ovShnoovaFlameProjectile& flame = Fire();
    EXPECT_EQ(flame.GetParticleCount(), 0);
    ASSERT_TRUE(flame.Update(c_step));
    EXPECT_EQ(flame.GetParticleCount(), 105);
    ASSERT_TRUE(flame.Update(c_step));
    EXPECT_EQ(flame.GetParticleCount(), 199);
    for (int32_t i = 0; i < flame.GetParticleCount(); ++i)
    {
        const auto& p = flame.GetParticle(i);
        EXPECT_GE(p.m_lifetime, c_step - 1e-6f);
        EXPECT_LE(p.m_lifetime, 0.5f);
        EXPECT_LT(p.m_age, p.m_lifetime);
    }
    EXPECT_EQ(flame.GetParticle(199).m_age, ovShnoovaFlameProjectile::c_freeAge);
}

TEST_F(ovShnoovaFlameProjectileTest, AWallThreeAwayGivesAFlameOfThreeAndASphereOfHalfAUnitAt32)
{
    const struct
    {
        float wallX;
        float length;
    } cases[] = {{4.0f, 3.0f}, {1.0e30f, 20.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.length);
        m_wall->m_wallX = c.wallX;
        ovShnoovaFlameProjectile& flame = Fire();
        flame.Update(c_step);
        EXPECT_NEAR(flame.GetFlameLength(), c.length, 1e-4f);
        // The node's sphere of 0.1 scaled to 0.5.
        plxCollisionNode* sphere = flame.GetCollisionNode();
        EXPECT_NEAR(sphere->GetScale(), 5.0f, 1e-4f);
        EXPECT_NEAR(sphere->GetPosition().x, 1.0f + c.length + 0.2f, 1e-4f);
        EXPECT_EQ(sphere->GetTypeName(), ovCollisionEntity::c_strAlienWeaponNoWorldCollision);
        // The particles' flames reach as far.
        EXPECT_NEAR(flame.GetParticle(0).m_flameVector.x, c.length, 1e-4f);
    }
    // The player's entity type (bit 1) is not in the ray's mask; aliens' (bit 2) are.
    EXPECT_EQ(ovShnoovaFlameProjectile::c_rayEntityTypes & 0x2, 0);
    EXPECT_NE(ovShnoovaFlameProjectile::c_rayEntityTypes & 0x4, 0);
}

TEST_F(ovShnoovaFlameProjectileTest, AParticleLivingOneStepGoesAtItsFirstAgeing)
{
    // The first particle's third draw, its lifetime, is 0: a lifetime of exactly one step.
    const uint32_t beforeThird = shRandomGenerator::StateBefore(0u);
    const uint32_t beforeSecond = shRandomGenerator::StateBefore(beforeThird);
    m_random->Seed(shRandomGenerator::StateBefore(beforeSecond));
    ovShnoovaFlameProjectile& flame = Fire();
    flame.Update(c_step);
    ASSERT_NEAR(flame.GetParticle(0).m_lifetime, c_step, 1e-6f);
    int32_t oneStep = 0;
    for (int32_t i = 0; i < flame.GetParticleCount(); ++i)
        oneStep += flame.GetParticle(i).m_lifetime <= c_step ? 1 : 0;
    // No emission in the next update: only the ageing changes the count.
    flame.StopLogic();
    ASSERT_TRUE(flame.Update(c_step));
    EXPECT_EQ(flame.GetParticleCount(), 105 - oneStep);
    EXPECT_GE(oneStep, 1);
}

TEST_F(ovShnoovaFlameProjectileTest, TenUpdatesSprayAndItEndsAboutHalfASecondLater)
{
    ovShnoovaFlameProjectile& flame = Fire();
    int updates = 0;
    int emitting = 0;
    while (updates < 100)
    {
        const int32_t before = flame.GetParticleCount();
        const bool active = flame.IsLogicActive();
        const bool running = flame.Update(c_step);
        ++updates;
        if (active)
            ++emitting;
        if (!active)
        {
            EXPECT_LE(flame.GetParticleCount(), before) << updates;
        }
        if (!running)
            break;
    }
    EXPECT_EQ(emitting, 10);
    EXPECT_EQ(flame.GetParticleCount(), 0);
    // The last particles of the tenth update live at most half a second.
    EXPECT_GE(updates, 10 + 13);
    EXPECT_LE(updates, 10 + 16);
    EXPECT_FALSE(flame.Update(c_step));
}

TEST_F(ovShnoovaFlameProjectileTest, ACleanUpWithParticlesLeftDropsThemAndTheLastFlameFreesTheBlock)
{
    ovShnoovaFlameProjectile& flame = Fire();
    flame.Update(c_step);
    ASSERT_GT(flame.GetParticleCount(), 0);
    flame.Cleanup();
    EXPECT_EQ(flame.GetParticleCount(), 0);
    EXPECT_EQ(flame.GetState(), ovProjectileState_Free);
    EXPECT_EQ(flame.GetParticle(0).m_age, ovShnoovaFlameProjectile::c_freeAge);
    EXPECT_NE(ovShnoovaFlameProjectile::GetStateBlock(), nullptr);
    {
        ovShnoovaFlameProjectile second;
        m_flame.reset();
        EXPECT_NE(ovShnoovaFlameProjectile::GetStateBlock(), nullptr) << "still used by the second flame";
    }
    EXPECT_EQ(ovShnoovaFlameProjectile::GetStateBlock(), nullptr);
}

} // namespace shnoovaflameprojectiletest
