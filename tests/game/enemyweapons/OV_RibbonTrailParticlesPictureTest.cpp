// Ribbon trail particles through a whole console device and the GS model, untextured and alpha blended, the
// camera at
// (-10, 0, 0) looking along +x: a trail behind a moving particle, fading towards its oldest end, as
// crossed strips (mode 0) and as a screen-space ribbon (mode 3).

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/enemyweapons/OV_RibbonTrailParticles.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"

#include <gtest/gtest.h>

#include <memory>

namespace ribbonTrailParticlesPictureTest
{

uint32_t RibbonRed(uint32_t pixel)
{
    return pixel & 0xFFu;
}

class ovRibbonTrailParticlesPictureTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        m_camera->SetPosition(mlVector3D(-10.0f, 0.0f, 0.0f));
        // Untextured, alpha blended.
        ovRenderStateBlockBuilder builder;
        builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_Alpha, spTextureFilterMode_Bilinear,
                           spTextureBlendMode_Modulate, true, false);
        m_block.reset(builder.Build());
    }
    void TearDown() override
    {
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    ovRegulatedRenderStateEnvironment m_environment;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_block;
    float m_savedStep = 0.0f;
};

} // namespace ribbonTrailParticlesPictureTest

using namespace ribbonTrailParticlesPictureTest;

TEST_F(ovRibbonTrailParticlesPictureTest, ATrailBehindAMovingParticleFadesTowardsItsOldestEnd)
{
    for (const int mode : {0, 3})
    {
        SCOPED_TRACE(mode);
        ovRibbonTrailParticles ribbons(1);
        ribbons.Begin();
        ribbons.SetRenderMode(mode);
        ribbons.SetWidth(0.3f);
        ribbons.SetStateBlock(m_block.get());
        auto& particle = ribbons.GetParticle(0);
        particle.m_active = true;
        particle.m_body.SetPosition(mlVector3D(0.0f, -3.0f, 0.0f));
        particle.m_body.SetVelocity(mlVector3D(0.0f, 6.0f, 0.0f));
        for (int i = 0; i < 20; ++i)
            ribbons.Update();
        auto picture = Draw([&] { ribbons.Render(); });
        const auto& trail = particle.m_trail;
        // Bright near the particle, faint at the oldest end, dark beyond either end and beside it.
        const uint32_t newest = RibbonRed(At(*picture, (trail[13] + trail[14]) * 0.5f));
        const uint32_t oldest = RibbonRed(At(*picture, (trail[1] + trail[2]) * 0.5f));
        EXPECT_GT(newest, 0xA0u);
        EXPECT_LT(oldest, newest / 3);
        EXPECT_GT(RibbonRed(At(*picture, (trail[7] + trail[8]) * 0.5f)), oldest);
        EXPECT_EQ(At(*picture, trail[0] - mlVector3D(0.0f, 1.0f, 0.0f)), 0u);
        EXPECT_EQ(At(*picture, particle.m_body.GetPosition() + mlVector3D(0.0f, 1.0f, 0.0f)), 0u);
        EXPECT_EQ(At(*picture, trail[7] + mlVector3D(0.0f, 0.0f, 1.5f)), 0u);
    }
}
