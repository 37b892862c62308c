// The Vivizore rocket and the Drepp's beam drawn by the world-space group through a scene display, the
// console device and the GS model, seen by a camera 50 back along -x: the rocket's two green glows where
// it flies (their sprites), its launch smoke where it left, and the bazooka's dispersal strewn along the
// beam.

#include "game/enemyweapons/OV_DreppBazookaProjectile.h"
#include "game/enemyweapons/OV_VivizoreLaunchCannon.h"

#include "tests/render/extras/SP_PS2DrawingTestDevice.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"
#include "game/particles/behaviours/OV_WeaponSprayBehaviours.h"
#include "game/weapons/OV_ProjectileLogics.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace lobbedprojectilesdrawingtest
{

using E = ovGraphicsEventsManager;

class ovLobbedProjectilesDrawingTest : public spTest::PS2DrawingFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        PS2DrawingFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        spxEffectManager::Startup();
        MakeSceneView();
        ovGame::SetStepTime(0.1f);
        spxParticleEmitterBase::SetTimeStep(0.1f);
        m_random.Seed(9);
        m_group = new ovWorldSpaceEffectGroup;
        m_group->SetParent(m_scene);
        m_group->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 100));
        static const ovEmitterStemDistribution c_table[] = {
            {300, 6, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_table, 1);
        m_sprites = std::make_unique<ovSpriteArchive>(4);
        spxEffectBase::s_isRootLevel = true;
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_VivizoreRocketLaunchSmoke, 1);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DreppBeamDispersal, 1);
        E::Startup();
    }
    void TearDown() override
    {
        m_rocket.reset();
        m_beam.reset();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        m_sprites.reset();
        m_stems.reset();
        if (m_device != nullptr)
            StopDevice();
        DeleteSceneView();
        spxEffectManager::Startup();
        spSceneNodeFactory::Shutdown();
        ovGame::SetStepTime(1.0f / 30.0f);
        spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
        PS2DrawingFixture::TearDown();
    }

    std::unique_ptr<gsPicture> Draw()
    {
        ovRenderingInfo info(*m_display, nullptr, 0);
        return DrawDisplayTwice(*m_display, [this] { m_device->FlushTextureMemory(); });
    }
    uint32_t At(const gsPicture& picture, const mlVector3D& world) const
    {
        mlVector2D screen;
        EXPECT_TRUE(m_display->TransformPointToScreen(world, screen));
        return picture.At(static_cast<int>(screen.x), static_cast<int>(screen.y)) & 0xFFFFFFu;
    }
    static int Red(uint32_t pixel) { return pixel & 255; }
    static int Green(uint32_t pixel) { return pixel >> 8 & 255; }
    static int Blue(uint32_t pixel) { return pixel >> 16 & 255; }
    // Each live particle of the stem drawn at its projected point; the count of those checked.
    template <typename Check>
    int EachParticle(const gsPicture& picture, ovParticleEmitterStem& stem, Check check) const
    {
        int live = 0;
        const spxParticleEmitterBase::ParticleBase* particles = stem.GetParticleArray();
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            if (particles[i].m_age >= 1.0f)
                continue;
            ++live;
            check(At(picture, mlVector3D(particles[i].m_position)), i);
        }
        return live;
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    ovWorldSpaceEffectGroup* m_group = nullptr;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    std::unique_ptr<ovVivizoreLaunchCannonProjectile> m_rocket;
    std::unique_ptr<ovDreppBazookaProjectile> m_beam;
};

TEST_F(ovLobbedProjectilesDrawingTest, TheRocketsGlowsRideOnItAndItsLaunchSmokeShowsWhereItLeft)
{
    auto* smoke = static_cast<ovParticleEmitterBehaviour_VivizoreRocketLaunchSmoke*>(
        E::GetBehaviour(E::EventType_VivizoreRocketLaunchSmoke));
    ASSERT_NE(smoke, nullptr);
    m_rocket = std::make_unique<ovVivizoreLaunchCannonProjectile>();
    // Launched upwards from below the view's centre.
    const mlVector3D from(0.0f, 0.0f, -12.0f);
    m_rocket->Setup(nullptr, from, mlQuaternion(mlVectorY, -1.5707963f));
    ASSERT_NE(smoke->GetStem(), nullptr);
    for (int step = 0; step < 3; ++step)
    {
        m_rocket->Update(0.1f);
        smoke->GetStem()->Update();
    }
    // The launch flash (a white sprite) has run out by now.
    m_rocket->GetFlash().End();
    const mlVector3D at = m_rocket->GetPosition();
    ASSERT_GT(at.z, from.z + 4.0f);
    auto picture = Draw();
    // The glows ride on the rocket in the world-space group, green, the big one 3 and the small one 1
    // across. At their flickering alpha (a quarter to a half) the console's sprite quad leaves no
    // pixel, so only their place and colour are checked here.
    for (int i = 0; i < 2; ++i)
    {
        const ovSprite* sprite = m_rocket->GetGlow(i).GetSprite();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->GetGroup(), m_group);
        EXPECT_FLOAT_EQ(sprite->GetPosition().z, at.z);
        EXPECT_FLOAT_EQ(sprite->GetRadius(), i == 0 ? 3.0f : 1.0f);
        EXPECT_GT(sprite->GetColor().g, sprite->GetColor().r);
    }
    EXPECT_EQ(At(*picture, at + mlVector3D(0.0f, 0.0f, 4.0f)), 0u);
    // The smoke: white puffs, grey where they show.
    const int live = EachParticle(*picture, *smoke->GetStem(),
                                  [&](uint32_t pixel, int i)
                                  {
                                      EXPECT_GT(Red(pixel), 0) << i;
                                      EXPECT_NEAR(Red(pixel), Blue(pixel), 8) << i;
                                  });
    EXPECT_GE(live, 20);
}

TEST_F(ovLobbedProjectilesDrawingTest, TheBazookasDispersalIsStrewnAlongTheBeam)
{
    ovProjectileLogicFollowNodeStaticData record;
    record.m_range = 20.0f;
    m_beam = std::make_unique<ovDreppBazookaProjectile>();
    m_beam->GetLogic()->SetStaticData(&record);
    auto* dispersal = static_cast<ovParticleEmitterBehaviour_DreppBeamDispersal*>(
        E::GetBehaviour(E::EventType_DreppBeamDispersal));
    ASSERT_NE(dispersal, nullptr);
    // Across the view along +y at z = 5.
    m_beam->Setup(nullptr, mlVector3D(0.0f, -10.0f, 5.0f), mlQuaternion(mlVectorZ, 1.5707963f));
    ASSERT_NE(dispersal->GetStem(), nullptr);
    dispersal->GetStem()->Update();
    auto picture = Draw();
    float lowest = 100.0f;
    float highest = -100.0f;
    const int live =
        EachParticle(*picture, *dispersal->GetStem(),
                     [&](uint32_t pixel, int i) { EXPECT_GT(Red(pixel) + Green(pixel), 0) << i; });
    const spxParticleEmitterBase::ParticleBase* particles = dispersal->GetStem()->GetParticleArray();
    for (int i = 0; i < dispersal->GetStem()->GetEnabledParticleCount(); ++i)
    {
        const mlVector3D p(particles[i].m_position);
        lowest = std::min(lowest, p.y);
        highest = std::max(highest, p.y);
        EXPECT_NEAR(p.z, 5.0f, 1.0f) << i;
    }
    EXPECT_GE(live, 100);
    EXPECT_LT(lowest, -5.0f);
    EXPECT_GT(highest, 5.0f);
    // Off the beam nothing.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -5.0f)), 0u);
}

} // namespace lobbedprojectilesdrawingtest
