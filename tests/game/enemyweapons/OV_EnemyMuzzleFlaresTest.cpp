// The enemy muzzle flares: growth and shrinking over the flash, restarts, the Ruvazuva kite's late
// start, each flare's light and flame, and the bursts' sparkle.
#include "game/enemyweapons/OV_EnemyMuzzleFlares.h"

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleManager.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

namespace enemyflarestest
{

class ovEnemyMuzzleFlaresTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        // The root is left at its default placement, so the position a test gives m_node is also
        // the muzzle's place in the world. The base SetUp runs first, before the scene and the
        // weapon are joined.
        m_node.SetParent(&m_root);
        m_weapon.SetWeaponNode(&m_node);
    }

    spTexture m_texture{"flare", "flare"};
    // Members are destroyed in the reverse of this order: the weapon goes before the node it
    // points to, and that node before its parent. Keep the root first and the weapon last.
    spSceneNode m_root;
    spSceneNode m_node;
    ovProjectileWeaponBase m_weapon{ovWeaponSystem::WeaponType_CreamCornGun};
};

TEST_F(ovEnemyMuzzleFlaresTest, KitesGrowOverTheFlashAndRestartAtTheStartSize)
{
    // The lifetime is 0.08 s and the scale runs from 1 to 3 over it, so t is the elapsed time
    // divided by 0.08.
    ovCreamCornLaserMuzzleFlare flare(&m_weapon, 0.08f, &m_texture);
    EXPECT_EQ(flare.m_startScale, 1.0f);
    EXPECT_EQ(flare.m_endScale, 3.0f);
    flare.Initialise(nullptr);
    flare.Update(0.04f); // t = 0.5: s = 2
    // At s = 2 the three measures are twice their values at scale 1: a front of 1, a back of 0.05
    // and a width of 0.3.
    EXPECT_NEAR(flare.GetFrontLength(), 2.0f, 1e-5f);
    EXPECT_NEAR(flare.GetBackLength(), 0.1f, 1e-5f);
    EXPECT_NEAR(flare.GetWidth(), 0.6f, 1e-5f);
    // Past the lifetime: off, the shape as it was.
    flare.Update(0.05f);
    // 0.04 + 0.05 = 0.09 s is past 0.08 s. The front length checked next is still the one from t =
    // 0.5, so the update that ends the flash does not reshape the kite; a scale held at its end
    // would have given 3.
    EXPECT_FALSE(flare.IsActive());
    EXPECT_NEAR(flare.GetFrontLength(), 2.0f, 1e-5f);
    // A second shot starts small again.
    flare.Initialise(nullptr);
    // A step of zero works out the shape at t = 0 without using up any of the flash, so the front
    // is back at 1. Without the restart, the age left by the first shot would still count as past
    // the lifetime.
    flare.Update(0.0f);
    EXPECT_TRUE(flare.IsActive());
    EXPECT_NEAR(flare.GetFrontLength(), 1.0f, 1e-5f);
}

TEST_F(ovEnemyMuzzleFlaresTest, TheRuvazuvaKiteShrinksAndShowsOnlyAfterItsDelay)
{
    ovRuvazuvaMuzzleFlare flare(&m_weapon, 0.15f, &m_texture);
    flare.Initialise(nullptr);
    flare.Update(0.03f); // t = 0.2: s = 1 + 0.8 x 2
    // This kite runs from scale 3 down to 1. 0.03 / 0.15 = 0.2, so s = 1 + 0.8 x 2 = 2.6, and the
    // front is 5.2, the back 0.13 and the width 1.3.
    EXPECT_NEAR(flare.GetFrontLength(), 2.0f * 2.6f, 1e-4f);
    EXPECT_NEAR(flare.GetBackLength(), 0.05f * 2.6f, 1e-4f);
    EXPECT_NEAR(flare.GetWidth(), 0.5f * 2.6f, 1e-4f);
    BeginRender();
    flare.Render();
    EXPECT_EQ(m_device->m_primitives.size(), 1u); // the star only
    // The flash is now 0.07 s old, still inside its 0.15 s. The kite was absent at 0.03 s and is
    // drawn at 0.07 s, so its delay ends between the two. Changing either step could move a render
    // to the wrong side of it.
    flare.Update(0.04f);
    // The recorded primitives add up over renders, so the first star is removed before the second
    // count.
    m_device->m_primitives.clear();
    flare.Render();
    EXPECT_EQ(m_device->m_primitives.size(), 3u); // star and both kite strips
}

TEST_F(ovEnemyMuzzleFlaresTest, EachFlaresLightAndFlame)
{
    // One row for each flare class with a light of its own, giving both colours, the radius and
    // the three times. The Dog Poop light's first colour has an alpha of 2, which is expected as
    // it stands and not clamped to 1.
    const struct
    {
        const ovAlienMuzzleLight* light;
        spColor first, second;
        float radius, attack, hold, decay;
    } lights[] = {
        {&ovCreamCornLaserMuzzleFlare::c_light, {0.12f, 0.15f, 0.18f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.5f}, 7.0f, 0.0f, 0.1f,
         0.45f},
        {&ovDogPoopLaserMuzzleFlare::c_light, {0.27f, 0.16f, 0.16f, 2.0f}, {0.5f, 0.5f, 0.5f, 0.5f}, 4.0f, 0.0f, 0.1f,
         0.25f},
        {&ovDezuzuzLaserMuzzleFlare::c_light, {0.19f, 0.16f, 0.13f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.7f}, 4.0f, 0.0f, 0.1f,
         0.25f},
        {&ovBlueRiduriLaserMuzzleFlare::c_light, {0.18f, 0.18f, 0.22f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.5f}, 4.0f, 0.0f,
         0.1f, 0.25f},
        {&ovRiduriLaserMuzzleFlare::c_light, {0.25f, 0.16f, 0.16f, 0.0f}, {1.0f, 0.5f, 0.5f, 0.5f}, 4.0f, 0.0f, 0.1f,
         0.25f},
        {&ovRuvazuvaMuzzleFlare::c_light, {0.2f, 0.2f, 0.2f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.5f}, 6.0f, 0.0f, 0.1f, 0.55f},
        {&ovHoverDroidLaserMuzzleEffect::c_light, {0.5f, 0.3f, 0.3f, 0.0f}, {0.5f, 0.5f, 0.5f, 0.5f}, 7.0f, 0.0f, 0.1f,
         0.45f},
    };
    for (const auto& c : lights)
    {
        const ovAlienMuzzleLight& l = *c.light;
        EXPECT_EQ(l.m_first.r, c.first.r);
        EXPECT_EQ(l.m_first.g, c.first.g);
        EXPECT_EQ(l.m_first.b, c.first.b);
        EXPECT_EQ(l.m_first.a, c.first.a);
        EXPECT_EQ(l.m_second.r, c.second.r);
        EXPECT_EQ(l.m_second.a, c.second.a);
        EXPECT_FLOAT_EQ(l.m_radius, c.radius);
        EXPECT_FLOAT_EQ(l.m_attack, c.attack);
        EXPECT_FLOAT_EQ(l.m_hold, c.hold);
        EXPECT_FLOAT_EQ(l.m_decay, c.decay);
    }
    // Four of the rows above carry this default pair of radius 4 and decay 0.25: Dog Poop, Dezuzuz
    // and the two Riduri lights. The Cream Corn, Ruvazuva and Hover Droid lights are wider and
    // fade more slowly.
    EXPECT_EQ(g_ovAlienMuzzleLightDefaultRadius, 4.0f);
    EXPECT_EQ(g_ovAlienMuzzleLightDefaultDecayTime, 0.25f);
    // Which flare has which.
    ovPlantGuyGunMuzzleFlare plant(&m_weapon, 0.08f, &m_texture);
    ovDezuzuzLaserMuzzleFlare dezuzuz(&m_weapon, 0.08f, &m_texture);
    ovRiduriLaserMuzzleFlare riduri(&m_weapon, 0.08f, &m_texture);
    ovBlueRiduriLaserMuzzleFlare blue(&m_weapon, 0.08f, &m_texture);
    // A null pointer stands for having none: the plant gun has no light, and the Dezuzuz has a
    // light but no flame. The flame pointers must therefore be tested before they are read, as the
    // two asserts below do.
    EXPECT_EQ(plant.GetLight(), nullptr);
    EXPECT_EQ(dezuzuz.GetLight(), &ovDezuzuzLaserMuzzleFlare::c_light);
    EXPECT_EQ(dezuzuz.GetFlameColour(), nullptr);
    ASSERT_NE(riduri.GetFlameColour(), nullptr);
    EXPECT_EQ(riduri.GetFlameColour()->r, 0.8f);
    EXPECT_EQ(riduri.GetFlameColour()->g, 0.0f);
    ASSERT_NE(blue.GetFlameColour(), nullptr);
    EXPECT_EQ(blue.GetFlameColour()->r, 0.5f);
    EXPECT_EQ(blue.GetFlameColour()->g, 0.2f);
    // Without the flame's pool or a light slot the flash still shows.
    riduri.Initialise(m_weapon.GetFireRequestObject());
    EXPECT_TRUE(riduri.IsActive());
}

TEST_F(ovEnemyMuzzleFlaresTest, TheBurstsStartAnImpactSparkleAtTheMuzzle)
{
    ASSERT_TRUE(ovSparkleManager::Startup());
    // The pool has to be filled before the effects are started, as they take their sparkles from
    // it. Two are enough: one for each of the two bursts.
    ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, 2);
    // The node is moved before the effects are initialised, so that the z of 3 found on the
    // sparkles below can have come from the muzzle.
    m_node.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    ovDreppBazookaMuzzleEffect drepp(&m_weapon);
    ovHoverDroidLaserMuzzleEffect droid(&m_weapon);
    // The order of these two calls matters: the loop below expects sparkle 0 to belong to the
    // Drepp and sparkle 1 to the droid.
    drepp.Initialise(m_weapon.GetFireRequestObject());
    droid.Initialise(m_weapon.GetFireRequestObject());
    EXPECT_TRUE(drepp.IsActive());
    const struct
    {
        const ovEnemySpriteBurstMuzzleEffect* effect;
        float size;
    } cases[] = {{&drepp, 1.0f}, {&droid, 0.5f}};
    for (uint32_t i = 0; i < 2; ++i)
    {
        // The cast down to the impact sparkle holds because the same type is asked for in the
        // call.
        auto* sparkle = static_cast<ovQuinZidoderImpactSparkle*>(
            ovSparkleManager::GetInstance()->GetSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, i));
        ASSERT_NE(sparkle, nullptr);
        EXPECT_EQ(sparkle->m_duration, 0.35f);
        EXPECT_EQ(sparkle->m_size, cases[i].size);
        EXPECT_EQ(sparkle->m_spin, 0.0f);
        // Each sparkle must use the block of the effect that started it. The duration is the same
        // for both, so the size and this block are what tell the two bursts apart.
        EXPECT_EQ(sparkle->m_stateBlock, cases[i].effect->GetStateBlock());
        EXPECT_EQ(sparkle->GetPosition().z, 3.0f);
    }
    // The base's life: off once past 0.35 s.
    drepp.Update(0.36f);
    EXPECT_FALSE(drepp.IsActive());
    ovSparkleManager::Shutdown();
}

} // namespace enemyflarestest
