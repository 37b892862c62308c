// The Dezev green and carona projectiles' looks through a whole console device and the GS model,
// untextured, in the game's base state, the camera at (-20, 0, 0) looking along +x: a green bolt's fins
// and glow round its point, its trail's ribbon along its path and shorter while burning, a carona's
// flares, a wall hit's rings round the hit, a retina shift's strips between two places and a cage beam
// seen from its side.
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"
#include "game/enemyweapons/dezev/OV_DezevCaronaProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectileTrail.h"
#include "game/enemyweapons/dezev/OV_RetinaShift.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

namespace dezevProjectilesPictureTest
{

class ovDezevProjectilesPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(221);
        m_camera->SetPosition(mlVector3D(-20.0f, 0.0f, 0.0f));
        if (utNoise::IsInitialised())
            utNoise::Shutdown();
        utNoise::Startup([] { return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne); });
    }
    void TearDown() override
    {
        utNoise::Shutdown();
        ScenePictureFixture::TearDown();
    }

    static uint32_t Channel(uint32_t pixel, int shift) { return pixel >> shift & 0xFFu; }
    static uint32_t Bright(uint32_t pixel) { return Channel(pixel, 0) + Channel(pixel, 8) + Channel(pixel, 16); }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

TEST_F(ovDezevProjectilesPictureTest, AGreenBoltsFinsAndGlowSurroundItsPoint)
{
    ovDezevGreenProjectileVisual visual;
    visual.Reset();
    // Flying along +y: the fins run from a unit ahead to three behind, a unit either side.
    const mlQuaternion along(mlVectorZ, 1.5707964f);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            visual.Render(mlVector3D(0.0f, 0.0f, 0.0f), along);
        });
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, -2.0f, 0.5f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 2.5f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, -2.0f, 2.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, ATrailsRibbonRunsAlongItsPathAndShortensWhileBurning)
{
    ovDezevGreenProjectileTrail trail;
    trail.Begin();
    for (int i = 0; i < 9; ++i)
        trail.AddPoint(mlVector3D(0.0f, -4.0f + static_cast<float>(i), 0.0f));
    auto whole = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            trail.Render();
        });
    for (float y : {-3.5f, 0.0f, 3.5f})
        EXPECT_GT(Bright(At(*whole, mlVector3D(0.0f, y, 0.0f))), 0u) << y;
    EXPECT_EQ(Bright(At(*whole, mlVector3D(0.0f, 0.0f, 1.0f))), 0u);
    trail.BeginBurnUp(0.0f);
    for (int i = 0; i < 15; ++i)
        trail.Update();
    auto burning = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            trail.Render();
        });
    // The old end still drawn, the head gone (its burning point near y = 0.45).
    EXPECT_GT(Bright(At(*burning, mlVector3D(0.0f, -3.5f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*burning, mlVector3D(0.0f, 3.5f, 0.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, ACaronasFlaresLightItsPoint)
{
    ovDezevCaronaProjectileVisual visual;
    visual.Reset();
    const mlVector3D at(0.0f, 1.0f, 1.0f);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            visual.Render(at, mlQuaternionIdentity);
        });
    EXPECT_GT(Bright(At(*picture, at)), 0u);
    EXPECT_GT(Bright(At(*picture, at + mlVector3D(0.0f, 0.5f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, at + mlVector3D(0.0f, 4.0f, 0.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, AWallHitsRingsCircleTheHit)
{
    ovDezevCaronaProjectileImpact rings;
    rings.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 0.0f));
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            rings.Render();
        });
    // Lit round the hit at about 0.75 across the wall; dark at the hit and beyond the rings.
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.75f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, -0.75f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 1.6f, 0.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, ARetinaShiftsStripsJoinItsTwoPlaces)
{
    ovRetinaShift shift;
    shift.Begin(mlVector3D(0.0f, -2.0f, 0.0f), 1.0f, 0x1FFFCCCCu, nullptr);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            shift.Render();
            shift.SetAttachedObjectPosition(mlVector3D(0.0f, 2.0f, 0.0f));
            shift.Render();
        });
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 2.5f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 4.0f, 0.0f))), 0u);
}

TEST_F(ovDezevProjectilesPictureTest, ACageBeamFromTheSideIsBlueAndWhiteAtItsOriginAndFadesToItsFarEnd)
{
    spSceneNode node;
    node.SetParent(m_scene, spSceneNode::c_last);
    node.SetPosition(mlVector3D(0.0f, -7.0f, 0.0f));
    node.SetOrientation(mlQuaternion(mlVectorZ, c_mlHalfPi));
    ovDezevCageBeam beam;
    beam.Begin(&node);
    beam.Update();
    auto picture = Draw([&] { beam.Render(); });
    const uint32_t origin = At(*picture, mlVector3D(0.0f, -6.5f, 0.0f));
    const uint32_t middle = At(*picture, mlVector3D(0.0f, 0.0f, 0.0f));
    const uint32_t far = At(*picture, mlVector3D(0.0f, 6.8f, 0.0f));
    // The core adds white near the origin over the blue fan.
    EXPECT_GT(Channel(origin, 0), 0u);
    EXPECT_GT(Channel(origin, 16), 0u);
    EXPECT_GE(Channel(origin, 16), Channel(origin, 0));
    EXPECT_GT(Channel(middle, 16), Channel(middle, 0));
    EXPECT_GT(Bright(origin), Bright(middle));
    EXPECT_GT(Bright(middle), Bright(far));
    // Nothing above the fan or behind the origin, clear of the faint wide flare there.
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 0.0f, 4.5f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, -12.0f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, -6.6f, 1.2f))), 0u);
    beam.Kill();
}

} // namespace dezevProjectilesPictureTest
