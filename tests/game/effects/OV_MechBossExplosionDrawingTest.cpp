// The Mech boss's death through a whole console device and the GS model, the camera at (-70, 0, 0)
// looking along +x, with the class blocks of the render-state block archive and no textures: the rising
// band at half its life, the cylinder glow's fins, the escaping rays and the final blast's ring and flare,
// each checked at the pixels the camera's projection gives for its parts.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_ConcentratedPlasmaExplosion.h"
#include "game/effects/OV_MechBossCylinderGlow.h"
#include "game/effects/OV_MechBossRisingCylinder.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

uint32_t Red(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t Blue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

class ovMechBossExplosionDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-70.0f, 0.0f, 0.0f));
        m_blocks = std::make_unique<ovRenderStateBlockArchive>();
        // The game's alpha minimums, which the faint additive bands need.
        StartWithFormat(4);
        ovRenderStateManager::ApplyDefaultBlock();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        m_blocks.reset();
        ScenePictureFixture::TearDown();
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    std::unique_ptr<ovRenderStateBlockArchive> m_blocks;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovMechBossExplosionDrawingTest, TheRisingBandAtHalfItsLifeIsAWhiteRingWaveAboveItsHeight)
{
    ovMechBossRisingCylinder cylinder;
    cylinder.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 4.0f);
    cylinder.SetElapsedTime(0.5f * ovMechBossRisingCylinder::c_life);
    auto picture = Draw([&] { cylinder.Render(); });
    // The nearest point of the ring faces the camera: φ = π, its lift 1 + sin(phase).
    const float radius = ovMechBossRisingCylinder::RadiusAt(0.5f);
    const float base = ovMechBossRisingCylinder::HeightAt(0.5f) + 1.0f + std::sin(cylinder.GetPhase());
    const uint32_t band = At(*picture, mlVector3D(-1.02f * radius, 0.0f, base + 2.0f));
    EXPECT_GT(Red(band), 0u) << std::hex << band;
    EXPECT_EQ(Red(band), Blue(band)) << std::hex << band;
    // Nothing below every lift of the band or well above it.
    EXPECT_EQ(At(*picture, mlVector3D(-radius, 0.0f, ovMechBossRisingCylinder::HeightAt(0.5f) - 1.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(-radius, 0.0f, base + 10.0f)), 0u);
    // At its start the band is clear.
    cylinder.SetElapsedTime(0.0f);
    auto clear = Draw([&] { cylinder.Render(); });
    EXPECT_EQ(At(*clear, mlVector3D(-15.3f, 0.0f, ovMechBossRisingCylinder::HeightAt(0.0f) + 1.0f +
                                                     std::sin(cylinder.GetPhase()) + 2.0f)),
              0u);
}

TEST_F(ovMechBossExplosionDrawingTest, TheCylinderGlowsFinsAreBlueInsideRadiusFifteenUpToThirty)
{
    ovMechBossCylinderGlow glow;
    glow.Begin(mlVector3D(0.0f, 0.0f, -15.0f));
    auto picture = Draw([&] { glow.Render(); });
    const uint32_t inside = At(*picture, mlVector3D(0.0f, 3.0f, 0.0f));
    EXPECT_GT(Blue(inside), Red(inside)) << std::hex << inside;
    EXPECT_GT(Red(inside), 0u) << std::hex << inside;
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 17.0f, 0.0f)), 0u);
    // The nearest fins stand out above 15 in the picture: well above them, nothing.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 3.0f, 25.0f)), 0u);
    // Brighter towards the axis.
    const uint32_t rim = At(*picture, mlVector3D(0.0f, 13.0f, 0.0f));
    EXPECT_LT(Blue(rim), Blue(inside)) << std::hex << rim;
}

TEST_F(ovMechBossExplosionDrawingTest, TheRaysReachOutFromTheBallAndTheBlastDrawsItsRingAndFlareOnce)
{
    using Ray = ovConcentratedPlasmaExplosionEscapingRayOfLight;
    Ray rays;
    rays.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, 2.0f, 777);
    rays.SetElapsedTime(1.0f);
    // The first ray full grown: lit half way along it (where no other ray need be).
    mlVector3D tip;
    uint32_t colour = 0;
    ASSERT_TRUE(rays.Ray(0, tip, colour));
    auto picture = Draw([&] { rays.Render(); });
    const uint32_t along = At(*picture, 0.5f * tip);
    EXPECT_GT(Blue(along), Red(along)) << std::hex << along;
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 27.0f)), 0u);

    ovConcentratedPlasmaExplosionFinalBlast blast;
    blast.Begin(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, true);
    auto before = Draw([&] { blast.Render(); });
    EXPECT_EQ(At(*before, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
    blast.Update();
    auto drawn = Draw([&] { blast.Render(); });
    const uint32_t flare = At(*drawn, mlVector3D(0.0f, 0.0f, 0.0f));
    EXPECT_GT(Blue(flare), 100u) << std::hex << flare;
    // The ring's rays reach 15 to 30 out in the screen plane: lit just beyond half way in every quarter.
    for (const mlVector3D& out : {mlVector3D(0, 0, 1), mlVector3D(0, 1, 0), mlVector3D(0, 0, -1), mlVector3D(0, -1, 0)})
        EXPECT_NE(At(*drawn, 5.0f * out), 0u);
    EXPECT_EQ(At(*drawn, mlVector3D(0.0f, 0.0f, 40.0f)), 0u);
    blast.Update();
    auto after = Draw([&] { blast.Render(); });
    EXPECT_EQ(At(*after, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
}
