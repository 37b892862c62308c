// The Zazadi weapons' looks through a whole console device and the GS model, untextured, in the game's
// base state, the camera at (-20, 0, 0) looking along +x: an area-effect projectile's glow at its head
// and its beam back along its trail, and the electricity ball's spinners and ring round its centre.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/enemyweapons/zazadi/OV_ZazadiAreaEffectVisual.h"
#include "game/enemyweapons/zazadi/OV_ZazadiElectricityVisual.h"
#include "game/materials/OV_RegulatedRenderState.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

namespace zazadiWeaponsPictureTest
{

class ovZazadiWeaponsPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_random.Seed(218);
        m_camera->SetPosition(mlVector3D(-20.0f, 0.0f, 0.0f));
    }

    static uint32_t Bright(uint32_t pixel) { return (pixel & 0xFFu) + (pixel >> 8 & 0xFFu) + (pixel >> 16 & 0xFFu); }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
};

TEST_F(ovZazadiWeaponsPictureTest, AnAreaEffectProjectileGlowsAtItsHeadWithItsBeamBehind)
{
    ovZazadiAreaEffectVisual visual;
    for (int j = 0; j <= 10; ++j)
        visual.Record(mlVector3D(0.0f, -5.0f + 0.5f * static_cast<float>(j), 0.0f));
    const mlVector3D head(0.0f, 0.5f, 0.0f);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            visual.Render(head, mlQuaternionIdentity);
        });
    // The head, the newer half of the beam (its older end fades out), and dark beyond both.
    EXPECT_GT(Bright(At(*picture, head)), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, -1.0f, 0.0f))), 0u);
    EXPECT_GT(Bright(At(*picture, mlVector3D(0.0f, -1.0f, 0.0f))),
              Bright(At(*picture, mlVector3D(0.0f, -4.2f, 0.0f))));
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, 2.0f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, mlVector3D(0.0f, -2.0f, 1.5f))), 0u);
}

TEST_F(ovZazadiWeaponsPictureTest, TheElectricityBallDrawsItsSpinnersAndRingRoundItsCentre)
{
    if (utNoise::IsInitialised())
        utNoise::Shutdown();
    utNoise::Startup([] { return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne); });
    ovZazadiElectricityVisual visual;
    visual.m_elapsed = 0.2f;
    const mlVector3D centre(0.0f, 1.0f, -1.0f);
    auto picture = Draw(
        [&]
        {
            ovRenderStateManager::ApplyBaseState();
            visual.Render(centre, mlQuaternionIdentity);
        });
    utNoise::Shutdown();
    // Lit at the centre and across the spinners' squares; nothing past the largest (0.84 half-width,
    // turned at most to its diagonal).
    EXPECT_GT(Bright(At(*picture, centre)), 0u);
    EXPECT_GT(Bright(At(*picture, centre + mlVector3D(0.0f, 0.3f, 0.3f))), 0u);
    EXPECT_EQ(Bright(At(*picture, centre + mlVector3D(0.0f, 1.3f, 0.0f))), 0u);
    EXPECT_EQ(Bright(At(*picture, centre + mlVector3D(0.0f, 0.0f, -1.3f))), 0u);
}

} // namespace zazadiWeaponsPictureTest
