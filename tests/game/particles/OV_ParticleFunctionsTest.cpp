// The game's particle plug-in functions over a particle's life, the shared colour parameters' start
// values and the constant-acceleration state.

#include "game/particles/OV_ParticleFunctions.h"

#include "render/device/SP_RenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

class ovParticleFunctionsTest : public ::testing::Test
{
protected:
    spxParticleEmitterBase m_emitter{1, false};
    spxParticleEmitterBase::ParticleBase m_particle = {};
};

TEST_F(ovParticleFunctionsTest, MatrixSparksTurnOrangeBrownAndFade)
{
    m_emitter.SetColor(spColor(0.2f, 0.4f, 1.0f, 0.3f));
    const struct
    {
        float f;
        uint32_t expected;
    } cases[] = {
        // The emitter's colour at release, alpha 255 whatever the emitter's alpha.
        {0.0f, 0xFF3366FFu},
        // Orange brown (125, 84, 28) and no alpha at the end.
        {1.0f, 0x007D541Cu},
    };
    for (const auto& c : cases)
    {
        m_particle.m_age = c.f;
        EXPECT_EQ(ovParticleColorFunction_MatrixSparks(m_emitter, m_particle), c.expected) << c.f;
    }
    m_particle.m_age = 0.5f;
    EXPECT_EQ(ovParticleColorFunction_MatrixSparks(m_emitter, m_particle) >> 24, 191u);
}

TEST_F(ovParticleFunctionsTest, SmolderRisesToHalfTheEmitterAlphaAndKeepsTheParticleColour)
{
    m_emitter.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.8f));
    m_particle.m_user = 0x12345678u;
    spPrimitiveVertex vertices[4];
    for (int i = 0; i < 4; ++i)
        vertices[i].u = static_cast<float>(i);
    uint32_t highest = 0;
    for (int step = 0; step <= 100; ++step)
    {
        m_particle.m_age = static_cast<float>(step) / 100.0f;
        ovParticleVertexFunction_Smolder(vertices, m_emitter, m_particle);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(vertices[i].colour & 0x00FFFFFFu, 0x345678u);
            EXPECT_EQ(vertices[i].colour, vertices[0].colour);
            EXPECT_EQ(vertices[i].u, static_cast<float>(i));
        }
        highest = std::max(highest, vertices[0].colour >> 24);
        EXPECT_LE(vertices[0].colour >> 24, 102u) << step;
    }
    // Exactly half at mid-life, nothing at both ends.
    m_particle.m_age = 0.5f;
    ovParticleVertexFunction_Smolder(vertices, m_emitter, m_particle);
    EXPECT_EQ(vertices[0].colour >> 24, 102u);
    for (float f : {0.0f, 1.0f})
    {
        m_particle.m_age = f;
        ovParticleVertexFunction_Smolder(vertices, m_emitter, m_particle);
        EXPECT_EQ(vertices[0].colour >> 24, 0u);
    }
    EXPECT_EQ(highest, 102u);
}

TEST_F(ovParticleFunctionsTest, GumballsReadThePaletteAndClampOtherWords)
{
    const struct
    {
        uint32_t word;
        uint32_t expected;
    } cases[] = {
        {0, 0xFFFFAEEEu}, {1, 0xFF7BD273u}, {2, 0xFF73BAD5u}, {3, 0xFFDE2029u}, {4, 0xFF6289ACu},
        {5, 0xFF6A9931u},
        // Outside the palette: its nearest end, never a read past it.
        {6, 0xFF6A9931u}, {0xFFFFFFFFu, 0xFFFFAEEEu},
    };
    for (const auto& c : cases)
    {
        m_particle.m_user = c.word;
        EXPECT_EQ(ovParticleColorFunction_Gumballs(m_emitter, m_particle), c.expected) << c.word;
    }
}

TEST_F(ovParticleFunctionsTest, SharedParametersStartWhiteAndZero)
{
    const spColor* colours[] = {&g_ovParticleColorFunction_FadeToColor_FinalColor,
                                &g_ovParticleColorFunction_TriColor_Colors[0],
                                &g_ovParticleColorFunction_TriColor_Colors[1],
                                &g_ovParticleColorFunction_TriColor_Colors[2]};
    for (const spColor* c : colours)
    {
        EXPECT_EQ(c->a, 1.0f);
        EXPECT_EQ(c->r, 1.0f);
        EXPECT_EQ(c->g, 1.0f);
        EXPECT_EQ(c->b, 1.0f);
    }
    EXPECT_EQ(g_ovParticleColorFunction_PointLightSource_SourcePosition.x, 0.0f);
    EXPECT_EQ(g_ovParticleColorFunction_PointLightSource_SourcePosition.z, 0.0f);
}

using utLinearAttribute_VariableFrameRateTest = ovParticleFunctionsTest;

TEST_F(utLinearAttribute_VariableFrameRateTest, StateAtMovesUnderConstantAcceleration)
{
    const utLinearAttribute_VariableFrameRate<mlVector3D> start(mlVector3D(1.0f, 2.0f, 3.0f),
                                                                 mlVector3D(0.0f, 4.0f, -1.0f),
                                                                 mlVector3D(0.0f, 0.0f, -10.0f));
    const struct
    {
        float t;
        mlVector3D value, rate;
    } cases[] = {
        {0.0f, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 4.0f, -1.0f)},
        {0.5f, mlVector3D(1.0f, 4.0f, 3.0f - 0.5f - 1.25f), mlVector3D(0.0f, 4.0f, -6.0f)},
        {2.0f, mlVector3D(1.0f, 10.0f, 3.0f - 2.0f - 20.0f), mlVector3D(0.0f, 4.0f, -21.0f)},
    };
    for (const auto& c : cases)
    {
        const auto state = start.StateAt(c.t);
        EXPECT_FLOAT_EQ(state.m_value.y, c.value.y) << c.t;
        EXPECT_FLOAT_EQ(state.m_value.z, c.value.z) << c.t;
        EXPECT_FLOAT_EQ(state.m_rate.z, c.rate.z) << c.t;
        EXPECT_EQ(state.m_acceleration.z, -10.0f);
    }
}

} // namespace
