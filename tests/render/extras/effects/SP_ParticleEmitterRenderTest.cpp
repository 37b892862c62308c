// The emitter's render styles and plug-in functions on the recording device: sprite sets for balls,
// quad lists for the others, with whole vertices.

#include "tests/render/extras/effects/SP_EffectTestFixture.h"

#include <cmath>

namespace
{

using Emitter = spxParticleEmitterBase;
using Quads = std::vector<std::vector<spPrimitiveVertex>>;

// The camera at the origin looking along +x, +y to the side and +z up.
const mlMatrix3x4 c_camera(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1),
                           mlVector3D(0, 0, 0));

class spxParticleEmitterRenderTest : public spTest::EffectFixture
{
protected:
    // An emitter whose records have the ages given, each at (10, i, 0) moving (0, 0, 30) (one unit
    // a step up, across the line of sight).
    static std::unique_ptr<Emitter> Make(std::initializer_list<float> ages, Emitter::RenderStyle style)
    {
        auto emitter = std::make_unique<Emitter>(static_cast<int>(ages.size()), false);
        int i = 0;
        for (float age : ages)
        {
            Emitter::ParticleBase& p = emitter->GetParticleArray()[i];
            p.m_age = age;
            p.m_position = mlVector3DPacked(10.0f, static_cast<float>(i), 0.0f);
            p.m_velocity = mlVector3DPacked(0.0f, 0.0f, 30.0f);
            p.m_user = 0;
            ++i;
        }
        emitter->SetRenderStyle(style);
        emitter->SetRadius(0.25f);
        return emitter;
    }

    const Quads& QuadLists() const { return m_device.GetQuadLists(); }
    size_t QuadVertexCount() const
    {
        size_t n = 0;
        for (const auto& list : QuadLists())
            n += list.size();
        return n;
    }
};

TEST_F(spxParticleEmitterRenderTest, BallsStopAtTheEnabledCountAndDrawAgeOne)
{
    auto emitter = Make({1.0f, 0.5f, 1.5f, 0.2f}, Emitter::RenderStyle_Balls);
    emitter->SetEnabledParticleCount(3);
    emitter->SetColor(spColor(1.0f, 0.5f, 0.0f, 1.0f));
    emitter->Render(c_camera);
    ASSERT_EQ(m_device.GetSpriteSets().size(), 1u);
    const auto& sprites = m_device.GetSpriteSets()[0];
    ASSERT_EQ(sprites.size(), 2u);
    EXPECT_EQ(sprites[0].y, 0.0f);
    EXPECT_EQ(sprites[1].y, 1.0f);
    EXPECT_EQ(sprites[0].colour, 0xFFFF7F00u);
    EXPECT_EQ(sprites[0].radius, 0.25f);
    EXPECT_EQ(m_device.GetLog().back(), "SpriteSet 2");

    // Growing radii and a colour per particle.
    m_device.ClearPrimitives();
    emitter->SetRadiusDelta(2.0f);
    emitter->SetColorFunction(Emitter::ColorFunction_FadeToBlack);
    emitter->Render(c_camera);
    const auto& grown = m_device.GetSpriteSets()[0];
    ASSERT_EQ(grown.size(), 2u);
    EXPECT_EQ(grown[0].radius, 2.25f);
    EXPECT_EQ(grown[1].radius, 1.25f);
    EXPECT_EQ(grown[0].colour, 0u);
    EXPECT_EQ(grown[1].colour, 0x7F7F3F00u);
}

TEST_F(spxParticleEmitterRenderTest, RainbowAndBlackBodyColourByAge)
{
    struct Case
    {
        Emitter::ColorFunction function;
        float age;
        uint32_t colour;
    };
    const Case cases[] = {
        {Emitter::ColorFunction_Rainbow, 0.0f, 0x80FF0000u},
        {Emitter::ColorFunction_Rainbow, 0.25f, 0x807FFF00u},
        {Emitter::ColorFunction_Rainbow, 0.5f, 0x8000FFFFu},
        {Emitter::ColorFunction_Rainbow, 0.75f, 0x807F00FFu},
        {Emitter::ColorFunction_Rainbow, 1.0f, 0x80FF0000u},
        {Emitter::ColorFunction_BlackBody, 0.0f, 0xFF000000u},
        {Emitter::ColorFunction_BlackBody, 0.5f, 0xFF7F3F1Fu},
        {Emitter::ColorFunction_BlackBody, 1.0f, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        m_device.ClearPrimitives();
        auto emitter = Make({c.age}, Emitter::RenderStyle_Balls);
        emitter->SetColor(spColor(0.2f, 0.2f, 0.2f, 0.503f));
        emitter->SetColorFunction(c.function);
        emitter->Render(c_camera);
        ASSERT_EQ(m_device.GetSpriteSets()[0].size(), 1u);
        EXPECT_EQ(m_device.GetSpriteSets()[0][0].colour, c.colour) << c.age;
    }
}

TEST_F(spxParticleEmitterRenderTest, StreaksWalkTheWholeArrayAndSpanMotionAndRadius)
{
    auto emitter = Make({1.0f, 0.5f, 1.5f, 0.2f}, Emitter::RenderStyle_Streaks);
    emitter->SetEnabledParticleCount(2);
    emitter->Render(c_camera);
    ASSERT_EQ(QuadLists().size(), 1u);
    const auto& quads = QuadLists()[0];
    ASSERT_EQ(quads.size(), 12u);
    // Record 3, beyond the enabled count, is drawn too.
    EXPECT_EQ(quads[8].y + quads[11].y, 6.0f);
    // Record 0 moves one unit up per step across the view: a = d + s = (0, 0, 1.25), b = s x X =
    // (0, 0.25, 0).
    EXPECT_FLOAT_EQ(quads[0].z, -1.25f);
    EXPECT_FLOAT_EQ(quads[0].y, -0.25f);
    EXPECT_FLOAT_EQ(quads[3].z, 1.25f);
    EXPECT_FLOAT_EQ(quads[3].y, 0.25f);
    EXPECT_EQ(quads[0].u, 0.0f);
    EXPECT_EQ(quads[3].v, 1.0f);
    EXPECT_EQ(quads[0].colour, 0xFFFFFFFFu);
}

TEST_F(spxParticleEmitterRenderTest, AStreakAlongTheLineOfSightIsASquareAcrossTheCamerasYRow)
{
    auto emitter = Make({0.5f}, Emitter::RenderStyle_Streaks);
    emitter->GetParticleArray()[0].m_velocity = mlVector3DPacked(30.0f, 0.0f, 0.0f);
    emitter->Render(c_camera);
    ASSERT_EQ(QuadLists().size(), 1u);
    const auto& v = QuadLists()[0];
    // s = Y r = (0, 0.25, 0); a = d + s = (1, 0.25, 0); b = s x X = (0, 0, -0.25).
    EXPECT_FLOAT_EQ(v[0].x, 9.0f);
    EXPECT_FLOAT_EQ(v[0].y, -0.25f);
    EXPECT_FLOAT_EQ(v[0].z, 0.25f);
    EXPECT_FLOAT_EQ(v[3].x, 11.0f);
    EXPECT_FLOAT_EQ(v[3].y, 0.25f);
    EXPECT_FLOAT_EQ(v[3].z, -0.25f);
}

TEST_F(spxParticleEmitterRenderTest, TheSeventeenthQuadOpensANewBatch)
{
    std::vector<float> ages(17, 0.5f);
    auto emitter = std::make_unique<Emitter>(17, false);
    for (int i = 0; i < 17; ++i)
    {
        emitter->GetParticleArray()[i].m_age = 0.5f;
        emitter->GetParticleArray()[i].m_position = mlVector3DPacked(10.0f, static_cast<float>(i), 0.0f);
        emitter->GetParticleArray()[i].m_velocity = mlVector3DPacked(0.0f, 0.0f, 3.0f);
    }
    emitter->SetRenderStyle(Emitter::RenderStyle_Streaks);
    emitter->Render(c_camera);
    ASSERT_EQ(QuadLists().size(), 2u);
    EXPECT_EQ(QuadLists()[0].size(), 64u);
    EXPECT_EQ(QuadLists()[1].size(), 4u);
    EXPECT_FLOAT_EQ(QuadLists()[1][0].y + QuadLists()[1][3].y, 32.0f);
}

TEST_F(spxParticleEmitterRenderTest, MotionBlurFadesLongBlursAndKeepsStillOnesWhole)
{
    auto emitter = Make({0.5f}, Emitter::RenderStyle_MotionBlur);
    // One unit of motion across the view with a radius of 0.25.
    emitter->Render(c_camera);
    EXPECT_FLOAT_EQ(emitter->GetColor().a, 0.25f);
    EXPECT_EQ(QuadLists()[0][0].colour >> 24, 63u);
    // No radius and no motion: no 0/0, the colour stays whole.
    m_device.ClearPrimitives();
    emitter->SetRadius(0.0f);
    emitter->GetParticleArray()[0].m_velocity = mlVector3DPacked(0.0f, 0.0f, 0.0f);
    emitter->Render(c_camera);
    EXPECT_EQ(emitter->GetColor().a, 1.0f);
    EXPECT_EQ(QuadLists()[0][0].colour, 0xFFFFFFFFu);
}

TEST_F(spxParticleEmitterRenderTest, StripsNeedTwoLiveNeighboursForAQuad)
{
    // One live particle: no rib has a neighbour.
    auto one = Make({2.0f, 0.5f, 2.0f}, Emitter::RenderStyle_Strip);
    one->Render(c_camera);
    EXPECT_TRUE(QuadLists().empty());

    // Two neighbours: one quad; the newest (before the release index 0: the last record) follows the
    // emitter.
    auto two = Make({2.0f, 0.5f, 0.25f}, Emitter::RenderStyle_Strip);
    two->SetPosition(mlVector3D(10, 5, 0));
    two->Render(c_camera);
    ASSERT_EQ(QuadLists().size(), 1u);
    const auto& v = QuadLists()[0];
    ASSERT_EQ(v.size(), 4u);
    // The ribs across the strip's direction (along y) and the line of sight: along z.
    EXPECT_FLOAT_EQ(v[0].y, 1.0f);
    EXPECT_FLOAT_EQ(std::fabs(v[0].z), 0.25f);
    EXPECT_FLOAT_EQ(v[1].z, -v[0].z);
    EXPECT_FLOAT_EQ(v[2].y, 5.0f);
    // Both sides on the same side as the first rib.
    EXPECT_EQ(v[2].z, v[0].z);
    EXPECT_EQ(two->GetParticleArray()[1].m_user, 1u);
    EXPECT_EQ(two->GetParticleArray()[2].m_user, 2u);

    // An emitter without records draws nothing in any style.
    Emitter empty(false);
    for (Emitter::RenderStyle style : {Emitter::RenderStyle_Balls, Emitter::RenderStyle_Streaks,
                                       Emitter::RenderStyle_MotionBlur, Emitter::RenderStyle_Strip})
    {
        empty.SetRenderStyle(style);
        empty.Render(c_camera);
    }
    EXPECT_EQ(QuadLists().size(), 1u);
    EXPECT_TRUE(m_device.GetSpriteSets()[0].empty());
}

TEST_F(spxParticleEmitterRenderTest, AFullStripBufferRepeatsItsLastRibAtTheStartOfTheNext)
{
    std::initializer_list<float> ages = {0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f,
                                         0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    auto emitter = Make(ages, Emitter::RenderStyle_Strip);
    emitter->SetPosition(mlVector3D(10, 19, 0));
    emitter->SetVertexFunction(Emitter::VertexFunction_StripTiling);
    emitter->Render(c_camera);
    // Twenty ribs: fifteen quads, then the sixteenth rib again and four more quads.
    ASSERT_EQ(QuadLists().size(), 2u);
    const auto& first = QuadLists()[0];
    const auto& second = QuadLists()[1];
    ASSERT_EQ(first.size(), 60u);
    ASSERT_EQ(second.size(), 16u);
    EXPECT_FLOAT_EQ(first[58].y, 15.0f);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(second[i].y, first[58 + i].y);
        EXPECT_EQ(second[i].z, first[58 + i].z);
        EXPECT_EQ(second[i].u, first[58 + i].u);
    }
    // Tiling: the end ribs take 0 or 1, inner ribs 1/3 or 2/3, alternating by record.
    EXPECT_EQ(first[0].u, 0.0f);
    EXPECT_FLOAT_EQ(first[2].u, 2.0f / 3.0f);
    EXPECT_FLOAT_EQ(first[6].u, 1.0f / 3.0f);
    EXPECT_EQ(first[0].v, 0.0f);
    EXPECT_EQ(first[1].v, 1.0f);
    EXPECT_EQ(second.back().u, 1.0f);
    EXPECT_EQ(emitter->GetParticleArray()[5].m_user, 3u);
}

TEST_F(spxParticleEmitterRenderTest, VertexFunctionsSelectFramesAndSpin)
{
    struct Case
    {
        float age;
        float u0;
    };
    for (const Case& c : {Case{0.0f, 0.0f}, Case{0.99f, 0.875f}, Case{1.0f, 0.875f}, Case{0.3f, 0.25f}})
    {
        m_device.ClearPrimitives();
        auto emitter = Make({c.age}, Emitter::RenderStyle_Streaks);
        emitter->SetVertexFunction(Emitter::VertexFunction_8FramesInU);
        emitter->Render(c_camera);
        const auto& v = QuadLists()[0];
        EXPECT_EQ(v[0].u, c.u0) << c.age;
        EXPECT_EQ(v[1].u, c.u0 + 0.125f) << c.age;
        EXPECT_EQ(v[2].v, 1.0f);
    }
    // Spinning: the shared vector is reflected each call, so two values alternate (as closely as the
    // fast sine and cosine allow).
    m_device.ClearPrimitives();
    auto emitter = Make({0.5f, 0.5f, 0.5f}, Emitter::RenderStyle_Streaks);
    emitter->SetVertexFunction(Emitter::VertexFunction_Spinning);
    emitter->Render(c_camera);
    const auto& v = QuadLists()[0];
    EXPECT_NEAR(v[0].u, v[8].u, 1e-3f);
    EXPECT_NEAR(v[0].v, v[8].v, 1e-3f);
    EXPECT_NE(v[0].u, v[4].u);
    // The corners turn about the texture's centre at the vector's length, 0.5.
    EXPECT_NEAR(std::hypot(v[0].u - 0.5f, v[0].v - 0.5f), 0.5f, 1e-3f);
    EXPECT_NEAR(v[1].u, 1.0f - v[2].u, 1e-6f);
}

} // namespace
