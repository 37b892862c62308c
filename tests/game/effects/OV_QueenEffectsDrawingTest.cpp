// The Queen fight's drawings through a whole console device and the GS model, with no textures, the
// camera at (-50, 0, 0) looking along +x (y to the left, z up) unless a test looks down: streaks behind
// moving particles, the multiply plaquard halving the frame, a ribbon of up to 32 points across the
// view, the ground glow's squares and the fire tower's column and fringes, each checked at the pixels
// its parts project to.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_FireTower.h"
#include "game/effects/OV_FlameJetHuggerQueenCarpetFireGroundGlow.h"
#include "game/effects/OV_MultiplyPlaquard.h"
#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderStateManager.h"
#include "game/particles/OV_ParticleEmitterStem_GeminiTrail.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/SP_Immediate.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace queenEffectsDrawingTest
{

constexpr float c_queenHalfPi = 1.5707964f;
constexpr float c_queenStep = 1.0f / 30.0f;

uint32_t QueenNoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

uint32_t QueenRed(uint32_t pixel)
{
    return pixel & 0xFFu;
}
uint32_t QueenBlue(uint32_t pixel)
{
    return pixel >> 16 & 0xFFu;
}

float PairDistance(const spPrimitiveVertex& a, const spPrimitiveVertex& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

class ovQueenEffectsDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_queenStep);
        spxParticleEmitterBase::SetTimeStep(c_queenStep);
        spxEffectManager::Startup();
        utNoise::Startup(&QueenNoiseDraw);
        ovRenderStateBlockBuilder builder;
        builder.QuickSetup(nullptr, spMaterialDefault, spPixelBlendMode_Opaque, spTextureFilterMode_Bilinear,
                           spTextureBlendMode_Modulate, false, false);
        m_opaque.reset(builder.Build());
    }
    void TearDown() override
    {
        m_opaque.reset();
        utNoise::Shutdown();
        spxEffectManager::Startup();
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    // The camera 50 above the origin looking down: screen up is +x, screen left +y.
    void LookDown()
    {
        m_camera->SetPosition(mlVector3D(0, 0, 50));
        m_camera->SetOrientation(mlQuaternion(mlVector3D(0, 1, 0), c_queenHalfPi));
    }

    shRandom m_random;
    ovRegulatedRenderStateEnvironment m_environment;
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_opaque;
    float m_savedStep = 0.0f;
};

} // namespace queenEffectsDrawingTest

using namespace queenEffectsDrawingTest;

TEST_F(ovQueenEffectsDrawingTest, StreaksTrailBehindMovingParticles)
{
    spxEffectBase::s_isRootLevel = true;
    std::unique_ptr<ovParticleEmitterStem> stem(ovCreateParticleEmitterStem(ovParticleEmitterType_GeminiTrail, 4));
    stem->Initialise({4, 4, ovParticleEmitterType_GeminiTrail});
    stem->EnableRelease(false);
    stem->SetRadius(0.3f);
    stem->SetColor(spColor(0.0f, 0.0f, 1.0f, 1.0f));
    stem->SetParameter(0, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    stem->SetParameter(1, mlVector4D(ovParameterBits(spPixelBlendMode_Opaque), 0.0f, 0.0f, 0.0f));
    stem->SetParameter(2, mlVector4D(1.0f, 0.0f, 0.0f, 1.0f));
    stem->SetParameter(4, mlVector4D(1.0f, 0.0f, 0.0f, 0.0f));
    // Rising at 90: a red streak 1.8 back down from the particle at (0, 5, 3); standing still, none.
    stem->ReleaseParticle(mlVector3D(0.0f, 5.0f, 3.0f), mlVector3D(0.0f, 0.0f, 90.0f), 0, 0.5f);
    stem->ReleaseParticle(mlVector3D(0.0f, -5.0f, 3.0f), mlVector3D(0.0f, 0.0f, 0.0f), 0, 0.5f);
    auto picture = Draw(
        [&]
        {
            // The camera node's axes: view direction, left, up, position.
            const ovRenderingInfo& info = *ovRenderingInfo::GetInstance();
            stem->Render(mlMatrix3x4(info.GetCameraDirection(), info.GetCameraLeft(), info.GetCameraUp(),
                                     info.GetCameraPosition()));
        });
    EXPECT_GT(QueenRed(At(*picture, mlVector3D(0.0f, 5.0f, 1.0f))), 0xC0u);
    EXPECT_EQ(QueenBlue(At(*picture, mlVector3D(0.0f, 5.0f, 1.0f))), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 5.0f, 5.5f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 6.0f, 1.0f)), 0u);
    EXPECT_EQ(QueenRed(At(*picture, mlVector3D(0.0f, -5.0f, 1.0f))), 0u);
}

TEST_F(ovQueenEffectsDrawingTest, AMultiplyPlaquardDarkensTheFrameByItsAlphaAndAtOneLeavesIt)
{
    for (const float alpha : {0.5f, 1.0f})
    {
        SCOPED_TRACE(alpha);
        ovMultiplyPlaquard plaquard;
        plaquard.SetColor(spColor(1.0f, 1.0f, 1.0f, alpha));
        auto picture = Draw(
            [&]
            {
                spImmediate::SetDevice(m_device);
                ovRenderStateManager::ApplyDefaultBlock();
                spImmediate::SetCoordinateRange(spImmediate::CoordinateMode_Pixels, spImmediate::ViewportMode_Display);
                m_device->SetTexture(0, nullptr);
                m_device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
                m_device->SetRenderOption(spRenderOption_DepthTest, false);
                spImmediate::RenderRect({0.0f, 0.0f, 0xFFFFFFFFu, 0.0f, 0.0f}, {640.0f, 448.0f, 0xFFFFFFFFu, 0.0f, 0.0f});
                m_device->SetRenderOption(spRenderOption_DepthTest, true);
                plaquard.Render();
                spImmediate::SetDevice(nullptr);
            });
        for (const auto& [x, y] : {std::pair{10, 10}, std::pair{320, 224}, std::pair{630, 440}})
        {
            const uint32_t pixel = picture->At(x, y) & 0xFFFFFFu;
            if (alpha < 1.0f)
                EXPECT_NEAR(static_cast<int>(QueenRed(pixel)), 128, 6) << x << " " << y;
            else
                EXPECT_EQ(pixel, 0xFFFFFFu) << x << " " << y;
        }
    }
}

TEST_F(ovQueenEffectsDrawingTest, AThirtyTwoPointRibbonPinchesAtRepeatedPointsAndRunsUAcrossVAlong)
{
    std::vector<mlVector3D> thirtyTwo;
    for (int i = 0; i < 32; ++i)
        thirtyTwo.emplace_back(0.0f, -15.5f + static_cast<float>(i), 0.0f);
    const struct
    {
        const char* name;
        std::vector<mlVector3D> points;
        std::vector<float> halves; // of each pair, in order
    } cases[] = {
        {"one point", {mlVector3D(0, 0, 0)}, {}},
        {"two points", {mlVector3D(0, 0, 0), mlVector3D(0, 4, 0)}, {1.0f, 1.0f}},
        {"a point twice", {mlVector3D(0, 0, 0), mlVector3D(0, 3, 0), mlVector3D(0, 3, 0), mlVector3D(0, 6, 0)},
         {1.0f, 0.0f, 0.0f, 1.0f}},
        // As wide as its one segment at the first point, half the shorter segment after.
        {"thirty-two points", thirtyTwo, [] { std::vector<float> h(32, 0.5f); h[0] = 1.0f; return h; }()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<spPrimitiveVertex> vertices;
        Draw(
            [&]
            {
                ovPrimitiveScreenSpaceRibbon<32> ribbon(m_opaque.get(), 1.0f);
                for (size_t i = 0; i < c.points.size(); ++i)
                    ribbon.Add(c.points[i], 0xFFFFFFFFu, 0.25f * static_cast<float>(i));
                ribbon.Render();
                vertices.assign(ribbon.GetVertices(), ribbon.GetVertices() + ribbon.GetVertexCount());
            });
        ASSERT_EQ(vertices.size(), 2 * c.halves.size());
        for (size_t i = 0; i < c.halves.size(); ++i)
        {
            EXPECT_NEAR(PairDistance(vertices[2 * i], vertices[2 * i + 1]), 2.0f * c.halves[i], 1e-5f) << i;
            EXPECT_EQ(vertices[2 * i].u, 0.0f);
            EXPECT_EQ(vertices[2 * i + 1].u, 1.0f);
            EXPECT_EQ(vertices[2 * i].v, 0.25f * static_cast<float>(i));
            EXPECT_EQ(vertices[2 * i + 1].v, 0.25f * static_cast<float>(i));
        }
    }
    // Across the whole view: lit along its line, nothing above or below it.
    auto picture = Draw(
        [&]
        {
            ovPrimitiveScreenSpaceRibbon<32> ribbon(m_opaque.get(), 1.0f);
            for (const mlVector3D& p : thirtyTwo)
                ribbon.Add(p, 0xFFFFFFFFu, 0.0f);
            ribbon.Render();
        });
    for (const float y : {-14.0f, 0.0f, 14.0f})
    {
        EXPECT_GT(QueenRed(At(*picture, mlVector3D(0.0f, y, 0.0f))), 0xF0u) << y;
        EXPECT_GT(QueenBlue(At(*picture, mlVector3D(0.0f, y, 0.0f))), 0xF0u) << y;
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, y, 1.5f)), 0u) << y;
    }
}

TEST_F(ovQueenEffectsDrawingTest, TheGroundGlowDrawsASquareAtEachNewRecord)
{
    LookDown();
    ovFlameJetHuggerQueenCarpetFireGroundGlow glow;
    glow.Begin(mlVector3D(-8.0f, 0.0f, 0.0f), mlVector3D(8.0f, 0.0f, 0.0f), 120.0f);
    // Three squares in the first tenth of the line: within 1.07 of its start.
    glow.Update();
    auto picture = Draw([&] { glow.Render(); });
    float farthest = -8.0f;
    for (int i = 0; i < 3; ++i)
    {
        const mlVector3D at = glow.GetRecord(i).m_position;
        EXPECT_LE(at.x, -8.0f + 16.0f / 15.0f + 1e-4f);
        farthest = std::fmax(farthest, at.x);
        // Grey 95 added at full alpha (more where squares overlap), out to the 2-wide square's corners.
        for (const mlVector3D& corner : {at, at + mlVector3D(0.9f, 0.9f, 0.0f), at - mlVector3D(0.9f, 0.9f, 0.0f)})
        {
            const uint32_t pixel = At(*picture, corner);
            EXPECT_GE(QueenRed(pixel), 83u) << i;
            EXPECT_EQ(QueenRed(pixel), QueenBlue(pixel)) << i;
        }
    }
    // Nothing past the squares along the line or beside them.
    EXPECT_EQ(At(*picture, mlVector3D(farthest + 1.2f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(-7.0f, 3.5f, 0.0f)), 0u);
}

TEST_F(ovQueenEffectsDrawingTest, AFireTowerIsAColumnWithAFringeEitherSide)
{
    ovFireTower tower;
    tower.Begin(mlVector3D(0.0f, 0.0f, -5.0f), nullptr, spColor(1.0f, 1.0f, 1.0f, 1.0f), 2.0f);
    // At one second: full height 10, radius 0.5, half faded.
    tower.SetElapsed(1.0f);
    auto picture = Draw([&] { tower.Render(); });
    const uint32_t column = QueenRed(At(*picture, mlVector3D(0.0f, 0.0f, 0.0f)));
    EXPECT_GT(column, 0x60u);
    // The fringes 0.45 to 0.75 out either side, fainter than the column and fading outwards.
    for (const float side : {1.0f, -1.0f})
    {
        const uint32_t fringe = QueenRed(At(*picture, mlVector3D(0.0f, side * 0.55f, 0.0f)));
        EXPECT_GT(fringe, 0x10u) << side;
        EXPECT_LT(fringe, column) << side;
        EXPECT_EQ(At(*picture, mlVector3D(0.0f, side * 1.0f, 0.0f)), 0u) << side;
    }
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, 5.6f)), 0u);
    EXPECT_EQ(At(*picture, mlVector3D(0.0f, 0.0f, -5.6f)), 0u);
}
