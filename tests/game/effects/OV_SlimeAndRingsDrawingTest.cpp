// Slime strands and rings through a whole console device and the GS model, the camera at (-12, 0, 0)
// looking along +x at the effects round the origin, with the class blocks of the render-state block
// archive and no textures: each is checked at the pixels the camera's projection gives for its parts.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_ConcentricRings.h"
#include "game/effects/OV_CurveSegmentVisual.h"
#include "game/effects/OV_ShockwaveRing.h"
#include "game/effects/OV_StupidRing.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderStateManager.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

constexpr float c_slimeStep = 0.125f;
const mlVector3D c_still(0.0f, 0.0f, 0.0f);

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

class ovSlimeAndRingsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(mlVector3D(-12.0f, 0.0f, 0.0f));
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_slimeStep);
        m_blocks = std::make_unique<ovRenderStateBlockArchive>();
        // The game's alpha minimums, which the alpha-blended rings' faint edges need.
        StartWithFormat(4);
        ovRenderStateManager::ApplyDefaultBlock();
    }
    void TearDown() override
    {
        m_blocks.reset();
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    shRandom m_random;
    float m_savedStep = 0.0f;
    std::unique_ptr<ovRenderStateBlockArchive> m_blocks;
};

} // namespace

TEST_F(ovSlimeAndRingsDrawingTest, AStrandsSpritesFollowItsCurve)
{
    ovCurveSegmentVisual visual;
    visual.SetBaseColor(spColor(0.0f, 1.0f, 0.0f, 1.0f));
    // An arch from y = -2 to y = 2, up to z = 1 at its middle.
    const utHermiteCurveSegment curve({{0, -2, 0}, {0, 2, 4}}, {{0, 2, 0}, {0, 2, -4}});
    ASSERT_NEAR(curve.PositionAtTime(0.5f).z, 1.0f, 1e-6f);
    visual.SetCurve(curve, curve.Distance(10), 0, 0.0f, 0.0f);
    auto picture = Draw([&] { visual.Render(); });
    for (float t : {0.0f, 0.5f, 1.0f})
    {
        const uint32_t pixel = At(*picture, curve.PositionAtTime(t));
        EXPECT_GT(Green(pixel), 100u) << t << " " << std::hex << pixel;
        EXPECT_EQ(Red(pixel), 0u) << t;
    }
    // Under the arch and above it, nothing.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 2.0f)), 0u);
}

TEST_F(ovSlimeAndRingsDrawingTest, ACheapPiecesTenSpritesSagSideways)
{
    ovCheapSlimeCurveObject piece;
    ovSlimeCurveSimulationTraits traits = ovSlimeCurveSimulationTraits_Default();
    traits.m_colour = spColor(1.0f, 0.0f, 0.0f, 1.0f);
    // Upright from z = -2 to z = 2: the sprites bend towards +y by s².
    piece.Begin({0, 0, -2}, {0, 0, 2}, c_still, c_still, {0, 0, 1, -1000}, 1.0f, traits);
    auto picture = Draw([&] { piece.Render(); });
    for (int i : {0, 5, 9})
    {
        const float s = 0.1f * static_cast<float>(i);
        const mlVector3D sprite(0.5f * s * s, 0.5f * s * s, -2.0f + 4.0f * s);
        EXPECT_GT(Red(At(*picture, sprite)), 100u) << i;
    }
    // Nothing at the far end, nothing on the other side of the chord.
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 2.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, -0.4f, 1.6f)), 0u);
}

TEST_F(ovSlimeAndRingsDrawingTest, AStupidRingIsABlueAnnulus)
{
    ovStupidRing ring;
    // A seed that puts the ring's plane square to the view.
    for (uint32_t seed = 1;; ++seed)
    {
        m_random.Seed(seed);
        ring.Begin({0, 0, 0});
        if (std::fabs(ring.GetAxisA().x) < 0.1f && std::fabs(ring.GetAxisB().x) < 0.1f)
            break;
        ring.End();
    }
    for (int i = 0; i < 4; ++i)
        ring.Update();
    const float outer = 0.3f + ring.GetSize() * std::sqrt(0.5f);
    auto picture = Draw(
        [&]
        {
            ovStupidRing::PreClassRender();
            ring.Render();
            ovStupidRing::PostClassRender();
        });
    // The band between 0.6 and 1 of the outer radius, a quarter turn on from axis A.
    const mlVector3D across = ring.GetAxisA() * std::cos(1.0f) + ring.GetAxisB() * std::sin(1.0f);
    const uint32_t band = At(*picture, across * (0.85f * outer));
    EXPECT_GT(Blue(band), 0u) << std::hex << band;
    EXPECT_EQ(Blue(band), std::max(Blue(band), Red(band)));
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, across * (1.2f * outer)), 0u);
}

TEST_F(ovSlimeAndRingsDrawingTest, ConcentricBandsLieRoundTheCentre)
{
    ovConcentricRings rings;
    rings.m_ringCount = 2;
    // Facing the camera, both bands flat in the plane.
    for (int r = 0; r < 2; ++r)
    {
        rings.m_tilt[r] = c_mlPi / 2.0f;
        rings.m_bandWidth[r] = 0.4f;
        rings.m_radius[r] = 1.0f + 1.5f * static_cast<float>(r);
    }
    rings.m_colour[0] = 0xFFFF0000u;
    rings.m_colour[1] = 0xFF00FF00u;
    rings.Begin({0, 0, 0}, {-1, 0, 0});
    auto picture = Draw([&] { rings.Render(); });
    for (const mlVector3D& direction : {mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(0, -0.6f, -0.8f)})
    {
        const uint32_t inner = At(*picture, direction * 1.2f);
        const uint32_t outer = At(*picture, direction * 2.7f);
        EXPECT_GT(Red(inner), 100u) << std::hex << inner;
        EXPECT_EQ(Green(inner), 0u);
        EXPECT_GT(Green(outer), 100u) << std::hex << outer;
        EXPECT_EQ(Red(outer), 0u);
        EXPECT_EQ(At(*picture, direction * 1.95f), 0u);
        EXPECT_EQ(At(*picture, direction * 3.2f), 0u);
    }
    EXPECT_EQ(At(*picture, mlVector3D(0, 0, 0)), 0u);
}

TEST_F(ovSlimeAndRingsDrawingTest, AShockwaveHalfWayIsAGreyWallItsStartNothing)
{
    ovShockwaveRing ring;
    ring.Begin({0, 0, -1}, 2.0f, 2.0f, 1.0f);
    ring.Update();
    auto faint = Draw([&] { ring.Render(); });
    for (int i = 1; i < 4; ++i)
        ring.Update();
    auto half = Draw([&] { ring.Render(); });
    // The wall of radius 2 stands about 1.35 high from z = -1; its near side faces the camera.
    const mlVector3D wall(-2.0f, 0.0f, -0.4f);
    const uint32_t pixel = At(*half, wall);
    EXPECT_GT(Red(pixel), 60u) << std::hex << pixel;
    EXPECT_EQ(Red(pixel), Green(pixel));
    EXPECT_EQ(Red(pixel), Blue(pixel));
    EXPECT_LT(Red(At(*faint, wall)), Red(pixel));
    EXPECT_EQ(At(*half, mlVector3D(0.0f, 0.0f, 1.5f)), 0u);
}
