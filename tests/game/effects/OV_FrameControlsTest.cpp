// The frame after-image controls and the distortions they commit: the combine list, the double buffers,
// the pinch, noise and particle distortions, the distortion control's frame rhythm and the distortion
// stem splatting its particles (the camera at (-50, 0, 0) looking along +x on the recording device).

#include "tests/game/materials/OV_PrimitiveTestFixture.h"

#include "game/effects/OV_FrameControls.h"
#include "game/effects/OV_FrameDistortion.h"
#include "game/player/OV_AfterImageArchive.h"

#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{

ovFrameCombineEffect CombineRecord(int i)
{
    return ovFrameCombineEffect(ovFrameCombineEffect::Type_CameraShake, -1, -1,
                                mlVector4D(static_cast<float>(i), 0.0f, 0.0f, 0.0f));
}

uint32_t FrameNoiseDraw()
{
    return shRandom::GetInstance()->GetIntegerBelow(shRandom::s_maxPlusOne);
}

class ovFrameControlsTest : public ovTest::PrimitiveFixture
{
protected:
    void SetUp() override
    {
        PrimitiveFixture::SetUp();
        utNoise::Startup(&FrameNoiseDraw);
        m_archive = std::make_unique<ovAfterImageArchive>();
        m_combine = ovAfterImageArchive_FindEffect<ovFrameCombineControl>();
        m_distortion = ovAfterImageArchive_FindEffect<ovCommonFrameDistortionControl>();
        BeginRender();
    }
    void TearDown() override
    {
        m_archive.reset();
        utNoise::Shutdown();
        PrimitiveFixture::TearDown();
    }

    shRandom m_random;
    std::unique_ptr<ovAfterImageArchive> m_archive;
    ovFrameCombineControl* m_combine = nullptr;
    ovCommonFrameDistortionControl* m_distortion = nullptr;
};

} // namespace

TEST_F(ovFrameControlsTest, TheArchiveMakesOneOfEachControlThatDrawsAndFindsThemByClass)
{
    ASSERT_NE(m_combine, nullptr);
    ASSERT_NE(m_distortion, nullptr);
    auto* transforms = ovAfterImageArchive_FindEffect<ovFrameTransformControl>();
    auto* colours = ovAfterImageArchive_FindEffect<ovFrameColorTransformControl>();
    ASSERT_NE(transforms, nullptr);
    ASSERT_NE(colours, nullptr);
    EXPECT_EQ(transforms->GetTransformCount(), 0);
    EXPECT_EQ(colours->GetTransformCount(), 0);
    for (const spSceneNode* node :
         {static_cast<const spSceneNode*>(m_combine), static_cast<const spSceneNode*>(transforms),
          static_cast<const spSceneNode*>(colours), static_cast<const spSceneNode*>(m_distortion)})
        EXPECT_TRUE(node->HasAttribute(spSceneNodeAttribute_Visible));
    m_archive.reset();
    EXPECT_EQ(ovAfterImageArchive_FindEffect<ovFrameCombineControl>(), nullptr);
}

TEST_F(ovFrameControlsTest, ANinthRecordIsDroppedAndAnIdleFrameEmptiesTheCurrentList)
{
    for (int i = 0; i < 9; ++i)
        m_combine->AddEffect(CombineRecord(i));
    EXPECT_EQ(m_combine->GetPendingCount(), 8);
    m_combine->Update();
    ASSERT_EQ(m_combine->GetCurrentCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(m_combine->GetCurrent(i).m_parameters[0].x, static_cast<float>(i));
    EXPECT_EQ(m_combine->GetPendingCount(), 0);
    // A frame in which nothing pinches and nothing is splatted queues nothing.
    m_distortion->Render();
    m_distortion->Update();
    m_combine->Update();
    EXPECT_EQ(m_combine->GetCurrentCount(), 0);
}

TEST_F(ovFrameControlsTest, TheDistortionControlQueuesPinchAndNoiseRecordsInItsFrameRhythm)
{
    // Frame n: a pinch and a splat into the back field; the render makes the splat the front.
    m_distortion->CopyPinchDistortion().Pinch(10, 10, 4.0f, 2.0f);
    ovParticleDistortion* field = m_distortion->ParticleDistortion(ovCommonParticleDistortion_Default);
    ASSERT_NE(field, nullptr);
    field->DrawScreenSpace(mlVector2D(320.0f, 224.0f), 100.0f, 0.5f);
    EXPECT_TRUE(m_distortion->IsBackUsed());
    m_distortion->Render();
    EXPECT_TRUE(m_distortion->IsFrontUsed());
    EXPECT_FALSE(m_distortion->IsBackUsed());
    EXPECT_GT(m_distortion->GetFront().GetCell(16, 16), 0.0f);
    // Frame n + 1: the commits (to no transforms) still queue both records.
    m_distortion->Update();
    EXPECT_FALSE(m_distortion->IsPinchUsed());
    EXPECT_EQ(m_distortion->GetPinch().GetOffset(12, 10).x, 0.0f);
    EXPECT_NE(m_distortion->GetNoise().GetFirstScroll().x, 0.0f);
    m_combine->Update();
    ASSERT_EQ(m_combine->GetCurrentCount(), 2);
    const ovFrameCombineEffect& pinch = m_combine->GetCurrent(0);
    EXPECT_EQ(pinch.m_type, ovFrameCombineEffect::Type_Pinch);
    EXPECT_EQ(pinch.m_transformIndex, 0);
    EXPECT_EQ(pinch.m_colorTransformIndex, -1);
    EXPECT_EQ(pinch.m_parameters[0].x, 0.0f);
    const ovFrameCombineEffect& noise = m_combine->GetCurrent(1);
    EXPECT_EQ(noise.m_type, ovFrameCombineEffect::Type_NoiseWithOpacity);
    EXPECT_EQ(noise.m_transformIndex, 1);
    EXPECT_EQ(noise.m_colorTransformIndex, 0);
    EXPECT_FLOAT_EQ(noise.m_parameters[0].x, 0.95f);
    EXPECT_EQ(noise.m_parameters[1].x, 0.0f);
    // The next render clears the field that was splatted, now the back one again.
    m_distortion->Render();
    EXPECT_FALSE(m_distortion->IsFrontUsed());
    EXPECT_EQ(m_distortion->GetBack().GetCell(16, 16), 0.0f);
    EXPECT_EQ(m_distortion->ParticleDistortion(static_cast<ovCommonParticleDistortion>(1)), nullptr);
}

TEST_F(ovFrameControlsTest, CommitsFillTheBackTransformsAndGridsWhereTheyExist)
{
    ovFrameTransformControl transforms(2);
    ovFrameColorTransformControl colours(1);
    EXPECT_EQ(colours.GetBack(0).m_cells[5], 0x80808080u);
    transforms.SetLaticeDistortion(1, 3, 4, mlVector2D(0.5f, 0.25f));
    EXPECT_EQ(transforms.GetLaticeDistortion(1, 3, 4).x, 0.5f);
    transforms.Update();
    EXPECT_EQ(transforms.GetFront(1).GetPoint(3, 4).y, 0.25f);
    EXPECT_FLOAT_EQ(transforms.GetBack(1).GetPoint(3, 4).x, 3.0f / 31.0f);
    EXPECT_EQ(transforms.GetBack(1).GetScale(), 1.0f);
    colours.SetMultiplicativeColorDistortion(0, 1, 2, 0x79808080u);
    colours.Update();
    EXPECT_EQ(colours.GetFront(0).m_cells[1 + 2 * 32], 0x79808080u);
    EXPECT_EQ(colours.GetBack(0).m_cells[1 + 2 * 32], 0x80808080u);

    // An archive whose controls hold buffers: the pinch adds to lattice 0, the noise replaces lattice 1
    // and the field writes grid 0, all into the back buffers.
    m_archive = std::make_unique<ovAfterImageArchive>(2);
    m_combine = ovAfterImageArchive_FindEffect<ovFrameCombineControl>();
    m_distortion = ovAfterImageArchive_FindEffect<ovCommonFrameDistortionControl>();
    auto* lattices = ovAfterImageArchive_FindEffect<ovFrameTransformControl>();
    auto* grids = ovAfterImageArchive_FindEffect<ovFrameColorTransformControl>();
    m_distortion->CopyPinchDistortion().Pinch(16, 16, 6.0f, 2.0f);
    m_distortion->ParticleDistortion(ovCommonParticleDistortion_Default)
        ->DrawScreenSpace(mlVector2D(320.0f, 224.0f), 60.0f, 3.0f);
    m_distortion->Render();
    m_distortion->Update();
    const float s = std::sqrt(0.5f) / 0.5f;
    EXPECT_NEAR(lattices->GetBack(0).GetPoint(19, 16).x, 19.0f / 31.0f + (s - 1.0f) * 3.0f / 31.0f, 1e-5f);
    EXPECT_NEAR(lattices->GetBack(1).GetPoint(4, 4).x, 4.0f / 31.0f, 0.015f + 1e-5f);
    EXPECT_NE(lattices->GetBack(1).GetPoint(4, 4).x, 4.0f / 31.0f);
    // Densities of 1 and more commit as alpha 121 (128 · 0.95 truncated), none as 0.
    const ovFrameColorGrid& grid = grids->GetBack(0);
    EXPECT_EQ(grid.m_cells[16 + 16 * 32], 0x79808080u);
    EXPECT_EQ(grid.m_cells[0], 0x00808080u);
    // (18, 16) has density 3 · (1 − 2/3) = 1: alpha 121 too.
    EXPECT_EQ(grid.m_cells[18 + 16 * 32] >> 24, 121u);
    m_combine->Update();
    EXPECT_EQ(m_combine->GetCurrentCount(), 2);
}

TEST_F(ovFrameControlsTest, PinchesPushCellsOutwardsAndDoNothingAtTheirCentreOrWithExponentOneOrLess)
{
    const struct
    {
        float radius, exponent;
        bool moves;
    } cases[] = {{0.5f, 2.0f, false},
                 {6.0f, 1.0f, false},
                 {6.0f, 0.0f, false},
                 {6.0f, -2.0f, false},
                 {6.0f, 2.0f, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.radius << " " << c.exponent);
        ovPinchDistortion pinch(32, 32);
        pinch.Pinch(10, 12, c.radius, c.exponent);
        pinch.VerticalPinch(20, c.radius, c.exponent);
        float moved = 0.0f;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                moved += std::fabs(pinch.GetOffset(x, y).x) + std::fabs(pinch.GetOffset(x, y).y);
        EXPECT_EQ(moved > 1e-6f, c.moves);
        if (!c.moves)
            continue;
        EXPECT_EQ(pinch.GetOffset(10, 12).x, 0.0f);
        // Three cells right of the centre: u = 0.5, s = √0.5 / 0.5, the offset (s − 1) · 3 / 31 outwards.
        const float s = std::sqrt(0.5f) / 0.5f;
        EXPECT_NEAR(pinch.GetOffset(13, 12).x, (s - 1.0f) * 3.0f / 31.0f, 1e-5f);
        EXPECT_NEAR(pinch.GetOffset(13, 12).y, 0.0f, 1e-6f);
        EXPECT_LT(pinch.GetOffset(10, 9).y, 0.0f);
        // Outside the radius: untouched.
        EXPECT_EQ(pinch.GetOffset(10, 19).y, 0.0f);
        // The vertical pinch moves whole columns along x only.
        EXPECT_NEAR(pinch.GetOffset(23, 0).x, (s - 1.0f) * 3.0f / 31.0f, 1e-5f);
        EXPECT_NEAR(pinch.GetOffset(23, 31).x, (s - 1.0f) * 3.0f / 31.0f, 1e-5f);
        EXPECT_EQ(pinch.GetOffset(20, 5).x, 0.0f);
        pinch.Reset();
        EXPECT_EQ(pinch.GetOffset(13, 12).x, 0.0f);
    }
}

TEST_F(ovFrameControlsTest, ParticlesSplatWhereTheirDiscTouchesTheGridAndNotUnderOneCell)
{
    // The display is 640 × 448: one cell is 20 pixels across and 14 high.
    const struct
    {
        mlVector2D point;
        float radius;
        int x, y; // a cell that must have grown, or -1 for nothing drawn
    } cases[] = {
        {{320.0f, 224.0f}, 19.0f, -1, -1},  // under one cell
        {{320.0f, 224.0f}, 60.0f, 16, 16},  // rc 3 at (16, 16)
        {{10.0f, 224.0f}, 60.0f, 0, 16},    // centre within rc of the left edge
        {{320.0f, 440.0f}, 60.0f, 16, 0},   // and of the bottom edge
        {{-40.0f, 224.0f}, 60.0f, 0, 16},   // just beyond the left edge, disc reaching in
        {{660.0f, 224.0f}, 60.0f, 31, 16},  // and the right one
        {{-100.0f, 224.0f}, 60.0f, -1, -1}, // clear of the grid
        {{320.0f, -120.0f}, 60.0f, -1, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << " " << c.point.y << " " << c.radius);
        ovParticleDistortion field(32, 32);
        field.DrawScreenSpace(c.point, c.radius, 0.5f);
        float total = 0.0f;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                total += field.GetCell(x, y);
        if (c.x < 0)
        {
            EXPECT_EQ(total, 0.0f);
            continue;
        }
        EXPECT_GT(field.GetCell(c.x, c.y), 0.0f);
        EXPECT_LE(field.GetCell(c.x, c.y), 0.5f);
    }
    ovParticleDistortion field(32, 32);
    field.DrawScreenSpace(mlVector2D(320.0f, 224.0f), 60.0f, 0.5f);
    // Centre cell (16, 16) at distance 0 gains the whole amount, (18, 16) a third of it.
    EXPECT_FLOAT_EQ(field.GetCell(16, 16), 0.5f);
    EXPECT_NEAR(field.GetCell(18, 16), 0.5f / 3.0f, 1e-6f);
    EXPECT_EQ(field.GetCell(19, 16), 0.0f);
}

TEST_F(ovFrameControlsTest, TheNoiseMovesEachPointByUnderAPercentAndReplacesTheLattice)
{
    ovNoiseDistortion noise(32, 32);
    EXPECT_EQ(noise.GetPoint(5, 5).x, 0.0f);
    noise.AnimateNoise();
    EXPECT_FLOAT_EQ(noise.GetFirstScroll().x, 0.15f);
    EXPECT_FLOAT_EQ(noise.GetSecondScroll().y, 0.15f);
    float spread = 0.0f;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
        {
            const mlVector2D d = noise.GetPoint(x, y) - mlVector2D(x / 31.0f, y / 31.0f);
            ASSERT_LE(std::fabs(d.x), 0.015f + 1e-6f);
            ASSERT_LE(std::fabs(d.y), 0.015f + 1e-6f);
            spread += std::fabs(d.x);
        }
    EXPECT_GT(spread, 0.0f);
}

TEST_F(ovFrameControlsTest, TheDistortionStemSplatsItsLiveParticlesByItsAlphaAndDrawsNothing)
{
    ovParticleEmitterStem* stem = ovCreateParticleEmitterStem(ovParticleEmitterType_Distortion, 4);
    ASSERT_EQ(stem->GetType(), ovParticleEmitterType_Distortion);
    EXPECT_EQ(stem->Matches({2, 4, ovParticleEmitterType_Distortion}), 2);
    EXPECT_EQ(stem->Matches({2, 8, ovParticleEmitterType_Distortion}), 1);
    EXPECT_EQ(stem->Matches({2, 4, ovParticleEmitterType_Standard}), 0);
    stem->SetRadius(6.0f);
    stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.25f));
    auto* particles = stem->GetParticleArray();
    for (int i = 0; i < 4; ++i)
        particles[i].m_age = 2.0f;
    particles[1].m_age = 0.5f;
    particles[1].m_position = mlVector3DPacked(mlVector3D(0.0f, 0.0f, 0.0f));
    m_device->m_primitives.clear();
    stem->Render(mlMatrix3x4Identity);
    EXPECT_TRUE(m_device->m_primitives.empty());
    EXPECT_TRUE(m_distortion->IsBackUsed());
    // The particle at the origin sits in the middle of the screen.
    EXPECT_FLOAT_EQ(m_distortion->GetBack().GetCell(16, 16), 0.25f);
    EXPECT_EQ(m_distortion->GetBack().GetCell(2, 2), 0.0f);

    // Another kind in parameter 0: no field, nothing splatted.
    m_distortion->Render();
    m_distortion->Render();
    int32_t kind = 1;
    mlVector4D parameter(0.0f, 0.0f, 0.0f, 0.0f);
    std::memcpy(&parameter.x, &kind, sizeof(kind));
    stem->SetParameter(0, parameter);
    stem->Render(mlMatrix3x4Identity);
    EXPECT_FALSE(m_distortion->IsBackUsed());
    EXPECT_EQ(m_distortion->GetBack().GetCell(16, 16), 0.0f);
    delete stem;
}
