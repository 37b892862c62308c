// The glows through a whole console device and the GS model, the camera at (-12, 0, 0) looking along
// +x at the glows round the origin, with the class blocks of the render-state block archive and no
// textures: each glow is checked at the pixels the camera's projection gives for its parts.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_GenericStreakyGlow.h"
#include "game/effects/OV_GlowingCylinderFlash.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_SmallPlasmaExplosionStreakyGlow.h"
#include "game/effects/OV_VolumetricSphereGlow.h"
#include "game/effects/OV_VolumetricSphereGlow2.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_TextureSource.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

uint32_t Red(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t Green(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}
uint32_t Blue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

uint32_t NoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

class ovGlowsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
        utNoise::Startup(&NoiseDraw);
        m_blocks = std::make_unique<ovRenderStateBlockArchive>();
    }
    void TearDown() override
    {
        m_blocks.reset();
        utNoise::Shutdown();
        ScenePictureFixture::TearDown();
    }

    shRandom m_random;
    std::unique_ptr<ovRenderStateBlockArchive> m_blocks;
};

} // namespace

TEST_F(ovGlowsDrawingTest, TheVolumetricGlowsBandsStandOutWhereItsNoiseIsBright)
{
    ovVolumetricSphereGlow glow;
    // One channel only: the bands overlap and add up.
    glow.SetColour(spColor(1.0f, 0.0f, 0.0f, 1.0f));
    // Only the +y face boils.
    for (int i = 0; i < glow.GetVertexCount(); ++i)
        glow.GetVertices()[i].m_noise = i / 64 == 2 ? 1.0f : 0.0f;
    auto picture = Draw([&] { glow.Render(); });
    const uint32_t band = At(*picture, mlVector3D(0.0f, 2.0f, 0.0f));
    EXPECT_GT(Red(band), 0u) << std::hex << band;
    EXPECT_EQ(band & 0xFFFF00u, 0u) << std::hex << band;
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -2.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 2.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 3.6f, 0.0f)), 0u);
}

TEST_F(ovGlowsDrawingTest, TheStreakBallReachesFromItsInnerRadiusAsFarAsItsNoiseSays)
{
    ovVolumetricSphereGlow2 glow;
    ASSERT_EQ(glow.GetStateBlock(), ovVolumetricSphereGlow2::s_defaultStateBlock);
    glow.SetInnerRadius(1.0f);
    glow.SetStreakLength(2.0f);
    glow.SetStreakWidth(0.1f);
    glow.SetColour(spColor(0.0f, 0.0f, 1.0f, 1.0f));
    // Direction 255 is +y: the middle of the +y face.
    const ovVolumetricSphereGlow2::Vertex& up = ovVolumetricSphereGlow2::GetDirections()[255];
    ASSERT_NEAR(up.m_direction.y, 1.0f, 1e-6f);
    // A place in the noise field where that streak is long.
    float reach = 0.0f;
    for (int i = 0; i < 100 && reach < 2.0f; ++i)
    {
        const mlVector2D scroll(0.37f * static_cast<float>(i), 0.0f);
        const float noise = utNoise::GetNoise(
            mlVector3D(std::fabs(scroll.x + 8.0f * up.m_u), std::fabs(scroll.y + 8.0f * up.m_v), 0.0f));
        reach = 1.0f + (0.5f + 0.5f * noise) * 2.0f;
        glow.SetNoiseScroll(scroll);
    }
    ASSERT_GE(reach, 2.0f);
    auto picture = Draw([&] { glow.Render(); });
    const uint32_t streak = At(*picture, mlVector3D(0.0f, 0.5f * (1.0f + reach), 0.0f));
    EXPECT_GT(Blue(streak), 0u) << std::hex << streak;
    EXPECT_EQ(streak & 0xFFFFu, 0u) << std::hex << streak;
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 3.6f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -3.6f)), 0u);
}

TEST_F(ovGlowsDrawingTest, StreakyGlowsRadiateFromTheirCentreAsFarAsTheirStreaks)
{
    ovSphereStreakyGlow sphere;
    sphere.Begin(mlVector3D(0.0f, 0.0f, 0.0f));
    sphere.SetLengths(2.0f, 2.0f);
    sphere.SetWidth(0.1f);
    auto picture = Draw([&] { sphere.Render(); });
    EXPECT_NE(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 2.6f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -2.6f)), 0u);
    // Half way along the streaks that stand across the view.
    shRandomGenerator directions(sphere.GetDirectionSeed());
    int checked = 0;
    for (int i = 0; i < sphere.GetStreakCount(); ++i)
    {
        const float z = -1.0f + 2.0f * static_cast<float>(directions.Get()) * shRandom::s_reciprocalMax;
        const float y = -1.0f + 2.0f * static_cast<float>(directions.Get()) * shRandom::s_reciprocalMax;
        const float x = -1.0f + 2.0f * static_cast<float>(directions.Get()) * shRandom::s_reciprocalMax;
        mlVector3D d(x, y, z);
        d.Normalise();
        if (std::fabs(d.x) > 0.5f)
            continue;
        EXPECT_NE(At(*picture, d * 1.0f), 0u) << i;
        ++checked;
    }
    EXPECT_GT(checked, 10);
}

TEST_F(ovGlowsDrawingTest, TheHemisphereLeansUpAndTheGenericGlowDrawsThroughItsClassBlock)
{
    ovHemisphereStreakyGlow hemisphere;
    hemisphere.Begin(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 4.0f));
    hemisphere.SetLengths(2.0f, 2.0f);
    ovGenericStreakyGlow generic;
    ASSERT_NE(generic.GetStateBlock(), nullptr);
    generic.Begin(mlVector3D(0.0f, -4.0f, 0.0f), spColor(1.0f, 0.0f, 0.0f, 1.0f),
                  spColor(1.0f, 0.0f, 0.0f, 0.0f), 1.0f, 1.0f, 1.0f, 0.1f, 0.1f);
    auto picture = Draw(
        [&]
        {
            hemisphere.Render();
            generic.Render();
        });
    EXPECT_NE(At(*picture, mlVector3D(0.0f, 0.0f, 1.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -1.0f)), 0u);
    const uint32_t red = At(*picture, mlVector3D(0.0f, -4.0f, 0.0f));
    EXPECT_GT(Red(red), 0u) << std::hex << red;
    EXPECT_EQ(red & 0xFFFF00u, 0u) << std::hex << red;
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -4.0f, 1.6f)), 0u);
}

// Each layer adds its grey where it covers, so the picture steps up at each layer's rim towards the
// centre. The intensity keeps the faintest layer's grey above the picture's colour steps (at 0.1 all
// but the two largest fell under them and the ball looked one flat disc) and the sum below white.
TEST_F(ovGlowsDrawingTest, TheGlowingSphereIsSevenGreyDiscsBrighteningTowardsItsCentre)
{
    ovGlowingSphere sphere;
    sphere.SetRadius(2.0f);
    sphere.SetIntensity(0.3f);
    auto picture = Draw([&] { sphere.Render(); });
    // Layer k lies t = (k + 1)/8 of the radius nearer the camera (at x = -12), a corner to its left:
    // seen through the centre's plane that corner is at radius × its share × 12 / (12 - 2t).
    auto rim = [](int layer)
    {
        const float t = static_cast<float>(layer + 1) / 8.0f;
        return 2.0f * ovGlowingSphere::LayerRadius(layer) * 12.0f / (12.0f - 2.0f * t);
    };
    // Seen from here the two largest layers share their rim to within a fraction of a pixel: the rings
    // start inside the second's.
    uint32_t outer = 0;
    for (int layer = 1; layer < ovGlowingSphere::c_layerCount; ++layer)
    {
        SCOPED_TRACE(layer);
        // Midway between this layer's rim and the next smaller one's (the centre for the last).
        const float inner = layer + 1 < ovGlowingSphere::c_layerCount ? rim(layer + 1) : 0.0f;
        const uint32_t grey = At(*picture, mlVector3D(0.0f, 0.5f * (rim(layer) + inner), 0.0f));
        EXPECT_EQ(Red(grey), Green(grey)) << std::hex << grey;
        EXPECT_EQ(Green(grey), Blue(grey)) << std::hex << grey;
        EXPECT_GT(Red(grey), Red(outer)) << std::hex << grey << " outside it " << outer;
        EXPECT_LT(Red(grey), 0xFFu) << std::hex << grey;
        outer = grey;
    }
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 2.3f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -2.3f)), 0u);
}

// With the disc's effect textures every glow's block, and the glows that hold their own texture, have
// the disc's picture of the name; the glowing sphere's "glowingsphere", a soft disc in its alpha, keeps
// each layer's middle and fades its rim, so the ball grows dark towards its edge where the untextured
// one stays lit.
TEST_F(ovGlowsDrawingTest, TheGlowsTakeTheDiscsTexturesAndTheSphereFadesToItsRim)
{
    ovGlowingSphere sphere;
    sphere.SetRadius(2.0f);
    sphere.SetIntensity(0.3f);
    auto plain = Draw([&] { sphere.Render(); });

    hrTest::UseRepositoryDisc();
    cdDrive::Reset();
    const int loading = spTexture::GetLoadingMode();
    spTexture::SetLoadingMode(1);
    spTextureArchiveSimple archive;
    ovTextureSource source;
    m_blocks.reset();
    m_blocks = std::make_unique<ovRenderStateBlockArchive>();
    const ovVolumetricSphereGlow volumetric;
    const ovSmallPlasmaExplosionStreakyGlow plasma;
    spTexture::SetLoadingMode(loading);
    struct Row
    {
        const char* name;
        const spTexture* texture;
    };
    const Row rows[] = {
        {"glowingsphere", ovGlowingSphere::s_stateBlock->GetTexture()},
        {"genericstreakyglow", ovGenericStreakyGlow::s_stateBlock->GetTexture()},
        {"plasmastreakyglow", ovVolumetricSphereGlow2::s_defaultStateBlock->GetTexture()},
        {"plasmastreakyglow", volumetric.GetTexture()},
        {"plasmaimpact", plasma.GetTexture()},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_NE(row.texture, nullptr);
        EXPECT_TRUE(row.texture->IsLoaded());
        EXPECT_STREQ(row.texture->GetName().c_str(), row.name);
        EXPECT_EQ(row.texture->GetWidth(), 64);
        EXPECT_EQ(row.texture->GetHeight(), 64);
    }

    auto textured = Draw([&] { sphere.Render(); });
    const uint32_t middle = At(*textured, mlVector3D(0.0f, 0.0f, 0.0f));
    const uint32_t edge = At(*textured, mlVector3D(0.0f, 1.7f, 0.0f));
    const uint32_t plainEdge = At(*plain, mlVector3D(0.0f, 1.7f, 0.0f));
    EXPECT_GT(Red(middle), 0u) << std::hex << middle;
    EXPECT_EQ(Red(middle), Blue(middle)) << std::hex << middle;
    EXPECT_LT(Red(edge), Red(plainEdge) / 2) << std::hex << edge << " untextured " << plainEdge;
    EXPECT_LT(Red(edge), Red(middle) / 2) << std::hex << edge << " in the middle " << middle;
    m_blocks.reset();
}

TEST_F(ovGlowsDrawingTest, TheCylinderFlashIsAPaleBlueColumnStandingOnItsCentre)
{
    ovGlowingCylinderFlash flash;
    // A faint axis, so that the blades overlapping there add up short of white.
    flash.Begin(mlVector3D(0.0f, 0.0f, -5.0f), 2.0f, 0.5f, 0x207F7FFFu,
                ovGlowingCylinderFlash::c_defaultRimColour);
    auto picture = Draw([&] { flash.Render(); });
    for (float z : {-3.0f, 0.0f, 3.0f})
    {
        SCOPED_TRACE(z);
        const uint32_t axis = At(*picture, mlVector3D(0.0f, 0.0f, z));
        EXPECT_GT(Blue(axis), Red(axis)) << std::hex << axis;
        EXPECT_GT(Red(axis), 0u) << std::hex << axis;
        EXPECT_EQ(Red(axis), Green(axis)) << std::hex << axis;
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, 2.6f, z)), 0u);
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, -2.6f, z)), 0u);
    }
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -7.0f)), 0u);
}

TEST_F(ovGlowsDrawingTest, TheSmallPlasmaGlowsStreaksLeaveItsCentreInPaleBlue)
{
    ovSmallPlasmaExplosionStreakyGlow glow;
    glow.Begin(mlVector3D(0.0f, 1.0f, 0.0f), 1.0f, 2.0f);
    auto picture = Draw([&] { glow.Render(); });
    EXPECT_NE(At(*picture, glow.GetCentre()), 0u);
    // Along the streaks that stand across the view, away from the centre where they all meet.
    int checked = 0;
    for (int32_t i = 0; i < ovSmallPlasmaExplosionStreakyGlow::c_streakCount; ++i)
    {
        const mlVector3D reach = glow.StreakEnd(i) - glow.GetCentre();
        if (std::fabs(reach.x) > 0.6f || reach.Magnitude() < 1.5f)
            continue;
        const uint32_t streak = At(*picture, glow.GetCentre() + reach * 0.7f);
        EXPECT_GT(Blue(streak), Red(streak)) << i << " " << std::hex << streak;
        EXPECT_GT(Red(streak), 0u) << i << " " << std::hex << streak;
        ++checked;
    }
    EXPECT_GT(checked, 3);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 4.0f, 3.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -2.0f, -3.0f)), 0u);
}
