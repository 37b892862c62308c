// The mech boss's weapon effects through a whole console device and the GS model, the camera on the -x
// side looking along +x, without textures: the shell's stacked glow sprites, the spinning disc and its
// tongues, and the auto-blaster bolt, each found at the pixels of its world points.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_MechBossWeaponEffects.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/weapons/OV_MechAutoBlasterDraw.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

namespace
{

uint32_t WeaponRed(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t WeaponGreen(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t WeaponBlue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

class ovMechBossWeaponEffectsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_random.Seed(77);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovMechBossWeaponEffectsDrawingTest, TheShellIsFiveLightBlueGlowsBrightestAtItsCentre)
{
    ovSuperCannonEjection shell;
    shell.Begin(mlVector3D(0.0f, 0.0f, -0.1f), mlVector3D(1.0f, 0.0f, 0.0f));
    ASSERT_NEAR(shell.GetFigure().GetBody().GetPosition().z, 0.0f, 1e-6f);
    auto picture = Draw([&] { shell.Render(); });
    const uint32_t centre = At(*picture, mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_GT(WeaponBlue(centre), WeaponGreen(centre)) << std::hex << centre;
    EXPECT_GT(WeaponGreen(centre), WeaponRed(centre)) << std::hex << centre;
    EXPECT_GT(WeaponRed(centre), 0u) << std::hex << centre;
    // Only the largest sprites reach out there: fewer glows add up.
    const uint32_t rim = At(*picture, mlVector3D(0.0f, 0.18f, 0.0f));
    EXPECT_GT(WeaponBlue(rim), 0u) << std::hex << rim;
    EXPECT_LT(WeaponBlue(rim), WeaponBlue(centre)) << std::hex << rim;
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 1.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -1.0f)), 0u);
    // Faded out at the end of its life.
    shell.SetAge(shell.GetDuration());
    auto faded = Draw([&] { shell.Render(); });
    EXPECT_EQ(At(*faded, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
}

TEST_F(ovMechBossWeaponEffectsDrawingTest, TheDiscFacingTheViewGrowsToItsSizeInBlueWithAPurpleTinge)
{
    ovPlasmaLaunchExpandingCircle disc;
    disc.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(-1.0f, 0.0f, 0.0f), 1.0f);
    // At 0.4 s: no tongues, size 1.88 (a square of half side 1.88 at some turn).
    disc.SetAge(0.4f);
    auto picture = Draw([&] { disc.Render(); });
    for (const mlVector3D& p : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.8f, 0.0f), mlVector3D(0.0f, 0.0f, -1.8f)})
    {
        const uint32_t pixel = At(*picture, p);
        EXPECT_GT(WeaponBlue(pixel), WeaponRed(pixel)) << std::hex << pixel;
        EXPECT_GT(WeaponRed(pixel), 0u) << std::hex << pixel;
    }
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 2.7f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 2.7f)), 0u);
}

TEST_F(ovMechBossWeaponEffectsDrawingTest, TheTonguesReachAlongTheNormalUntilAThirdOfASecond)
{
    ovPlasmaLaunchExpandingCircle disc;
    // Flat under the view (seen edge on), the tongues rising from it.
    disc.Begin(mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(0.0f, 0.0f, 1.0f), 0.5f);
    disc.SetAge(0.1f);
    auto young = Draw([&] { disc.Render(); });
    const uint32_t tongue = At(*young, mlVector3D(0.0f, 0.0f, 0.25f));
    EXPECT_GT(WeaponBlue(tongue), WeaponRed(tongue)) << std::hex << tongue;
    EXPECT_GT(WeaponRed(tongue), 0u) << std::hex << tongue;
    EXPECT_EQ(At(*young, mlVector3D(0.0f, 0.0f, 2.5f)), 0u);
    disc.SetAge(0.35f);
    auto old = Draw([&] { disc.Render(); });
    EXPECT_EQ(At(*old, mlVector3D(0.0f, 0.0f, 0.25f)), 0u);
}

TEST_F(ovMechBossWeaponEffectsDrawingTest, TheBoltIsAThinBandAlongItsXAxisCentredOnItsParticle)
{
    m_camera->SetPosition(mlVector3D(-3.0f, 0.0f, 0.0f));
    ovBouncingMechAutoBlasterProjectile bolt;
    // Turned so that its x axis runs along world y, across the view.
    bolt.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternion(mlAxis_Z, 1.5707964f), mlVector3D(0.0f, 0.0f, 0.0f),
               mlVector4D(0.0f, 0.0f, 1.0f, -10.0f));
    auto picture = Draw([&] { bolt.Render(); });
    for (float y : {-0.15f, 0.0f, 0.15f})
    {
        const uint32_t pixel = At(*picture, mlVector3D(0.0f, y, 0.0f));
        EXPECT_GT(WeaponGreen(pixel), WeaponRed(pixel)) << y << std::hex << " " << pixel;
        EXPECT_EQ(WeaponGreen(pixel), WeaponBlue(pixel)) << y << std::hex << " " << pixel;
    }
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.25f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 0.1f)), 0u);
}
