// The enemy bolts drawn through a whole console device and the GS model, seen by a camera at
// (-50, 0, 0) looking along +x with z up: the Hover Droid beam (white core in a red glow), the CreamCorn
// flare under its three sprites, the Enthoran disc across its flight line (render state 23 put back),
// the Brainoid twirl, the CreamCorn trail brightest at its newest end and the grenade's flare.
#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"
#include "game/enemyweapons/OV_EnemyGunBolts.h"
#include "game/enemyweapons/OV_EnemySpriteTrails.h"

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/materials/OV_RenderStateManager.h"
#include "game/materials/OV_SimplePrimitives.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

namespace enemyboltsdrawingtest
{

using ovEnemyBoltsDrawingTest = ovTest::ScenePictureFixture;

uint32_t Red(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t Green(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t Brightness(uint32_t pixel)
{
    return (pixel & 0xFFu) + (pixel >> 8 & 0xFFu) + (pixel >> 16 & 0xFFu);
}

constexpr float c_quarterTurn = 1.5707964f;

TEST_F(ovEnemyBoltsDrawingTest, TheHoverDroidBeamIsAWhiteCoreInARedGlowAlongTheBolt)
{
    ovSimplePrimitives::Startup();
    ovHoverDroidLaserVisualStaticData record;
    record.SetDefault();
    record.m_traits.m_beamRadius = 0.5f;
    record.m_traits.m_glowRadius = 2.0f;
    record.m_traits.m_beamLength = 10.0f;
    ovHoverDroidLaserVisual beam;
    beam.SetStaticData(&record);
    // Flying along +y from y = -5: the beam ends at y = 5.
    const mlQuaternion alongY(mlVectorZ, c_quarterTurn);
    auto picture = Draw([&] { beam.Render(mlVector3D(0.0f, -5.0f, -6.0f), alongY); });
    ovSimplePrimitives::Shutdown();
    for (float y : {-3.0f, 0.0f, 3.0f})
    {
        const uint32_t core = At(*picture, mlVector3D(0.0f, y, -6.0f));
        EXPECT_GT(Red(core), 0xE0u) << y;
        EXPECT_GT(Green(core), 0xA0u) << y;
        const uint32_t glow = At(*picture, mlVector3D(0.0f, y, -6.0f + 1.2f));
        EXPECT_GT(Red(glow), 0u) << y;
        EXPECT_EQ(Green(glow), 0u) << y;
    }
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 8.0f, -6.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -2.0f)), 0u);
}

TEST_F(ovEnemyBoltsDrawingTest, TheCreamCornFlareLiesUnderItsThreeSprites)
{
    ovCreamCornGuyBoltVisualStaticData record;
    record.m_traits.m_radius = 1.0f;
    record.Construct();
    ovCreamCornGuyBoltVisual bolt;
    bolt.SetStaticData(&record);
    bolt.SetRotation(0.5f);
    const mlVector3D at(0.0f, 4.0f, 4.0f);
    auto picture = Draw([&] { bolt.Render(at, mlQuaternionIdentity); });
    // The flare (twice the radius) alone at 1.5 off the centre, the sprites adding over it within 1.
    const uint32_t centre = At(*picture, at);
    const uint32_t flare = At(*picture, at + mlVector3D(0.0f, 1.5f, 0.0f));
    EXPECT_GT(Brightness(flare), 0u);
    EXPECT_GT(Brightness(centre), Brightness(flare));
    EXPECT_EQ(At(*picture, at + mlVector3D(0.0f, 3.0f, 0.0f)), 0u);
}

TEST_F(ovEnemyBoltsDrawingTest, TheEnthoranDiscStandsAcrossItsLineAndTheDitherIsPutBack)
{
    ovEnthoranBoltVisualStaticData record;
    record.m_traits.m_radius = 1.0f;
    record.Construct();
    ovEnthoranBoltVisual bolt;
    bolt.SetStaticData(&record);
    const mlVector3D at(0.0f, -4.0f, 4.0f);
    const mlVector3D offDisc(0.0f, 1.3f, 0.0f);
    // Flying at the camera the disc faces it; flying across the view it is seen edge on.
    auto facing = Draw([&] { bolt.Render(at, mlQuaternionIdentity); });
    EXPECT_GT(Brightness(At(*facing, at + offDisc)), 0u);
    EXPECT_GT(Brightness(At(*facing, at)), 0u);
    EXPECT_EQ(m_device->GetRenderState(spRenderState_DitherMatrixType), ovRenderStateDefault::DitherMatrixType);
    auto edgeOn = Draw([&] { bolt.Render(at, mlQuaternion(mlVectorZ, c_quarterTurn)); });
    EXPECT_EQ(At(*edgeOn, at + offDisc), 0u);
    EXPECT_GT(Brightness(At(*edgeOn, at)), 0u) << "the camera-facing sprite";
    EXPECT_EQ(At(*edgeOn, at + mlVector3D(0.0f, 2.5f, 0.0f)), 0u);
}

TEST_F(ovEnemyBoltsDrawingTest, TheBrainoidTwirlAndTheCreamCornTrailBrightestAtItsNewestEnd)
{
    // The twirl turns its sprites by the noise table, which keeps whatever an earlier start filled it with:
    // a known table (every value -1), so no sprite turns edge-on.
    utNoise::Startup([] { return 0u; });
    shRandom random;
    ovBrainoidTrail twirl;
    twirl.Setup(nullptr);
    ovCreamCornTrail trail;
    trail.Setup(nullptr);
    // Four points along y, 0.03 s apart, closer to the camera; the newest at y = 3.
    for (int i = 0; i < 4; ++i)
    {
        const float y = -3.0f + 2.0f * static_cast<float>(i);
        twirl.AddPoint(mlVector3D(-40.0f, y, -2.0f));
        trail.AddPoint(mlVector3D(-40.0f, y, 2.0f));
        if (i < 3)
        {
            (void)twirl.Update(0.03f);
            (void)trail.Update(0.03f);
        }
    }
    auto picture = Draw(
        [&]
        {
            twirl.RenderTwirlySection(twirl.m_secondStateBlock, ovBrainoidTrail::c_twirlSubdivisions,
                                      twirl.GetMaximumAge(), 0.25f, 0.75f);
            trail.Render();
        });
    utNoise::Shutdown();
    EXPECT_GT(Brightness(At(*picture, mlVector3D(-40.0f, 2.6f, -2.0f))), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(-40.0f, 0.0f, -0.6f)), 0u);
    const uint32_t newest = Brightness(At(*picture, mlVector3D(-40.0f, 2.9f, 2.0f)));
    const uint32_t older = Brightness(At(*picture, mlVector3D(-40.0f, -0.9f, 2.0f)));
    EXPECT_GT(newest, older);
    EXPECT_GT(newest, 0u);
    EXPECT_EQ(At(*picture, mlVector3D(-40.0f, 0.0f, 3.0f)), 0u);
}

TEST_F(ovEnemyBoltsDrawingTest, TheGrenadeFlareShowsAtItsPlaceWithoutAModel)
{
    ovZevodivivuGrenadeVisualStaticData record;
    record.Construct(); // no model archive: the flare alone
    ASSERT_EQ(record.m_model, nullptr);
    ASSERT_NE(record.m_flareStateBlock, nullptr);
    ovZevodivivuGrenadeVisual grenade;
    grenade.SetStaticData(&record);
    const mlVector3D at(0.0f, 6.0f, -4.0f);
    auto picture = Draw([&] { grenade.Render(at, mlQuaternionIdentity); });
    EXPECT_GT(Brightness(At(*picture, at)), 0u);
    EXPECT_LT(Red(At(*picture, at)), 0xF0u) << "half bright";
    EXPECT_EQ(At(*picture, at + mlVector3D(0.0f, 2.0f, 0.0f)), 0u);
}

} // namespace enemyboltsdrawingtest
