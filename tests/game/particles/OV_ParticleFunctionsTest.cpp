// The game's particle plug-in functions over a particle's life, the shared colour parameters' start
// values and the constant-acceleration state.

#include "tests/game/support/OV_ParticleColorGlobals.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "render/device/SP_RenderDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace
{

// The shared parameters as the process started, read before any test runs: every drawing of the
// behaviours sets them.
const spColor c_startColours[] = {g_ovParticleColorFunction_FadeToColor_FinalColor,
                                  g_ovParticleColorFunction_TriColor_Colors[0],
                                  g_ovParticleColorFunction_TriColor_Colors[1],
                                  g_ovParticleColorFunction_TriColor_Colors[2]};
const mlVector3D c_startSource = g_ovParticleColorFunction_PointLightSource_SourcePosition;

class ovParticleFunctionsTest : public ::testing::Test
{
protected:
    spxParticleEmitterBase m_emitter{1, false};
    // The particle starts zeroed and is new for each test, so a test sets just the fields that the
    // function under test reads.
    spxParticleEmitterBase::ParticleBase m_particle = {};
};

TEST_F(ovParticleFunctionsTest, MatrixSparksTurnOrangeBrownAndFade)
{
    // Red 0.2 and green 0.4 become 51 and 102, the 0x33 and 0x66 expected at release. The alpha of
    // 0.3 would be 76, so the expected 255 shows that it is ignored.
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
    // 191 is 0.75 x 255 cut to a whole number. That fits 1 - f x f at the half, where a straight
    // fade would give 127.
    EXPECT_EQ(ovParticleColorFunction_MatrixSparks(m_emitter, m_particle) >> 24, 191u);
}

TEST_F(ovParticleFunctionsTest, SmolderRisesToHalfTheEmitterAlphaAndKeepsTheParticleColour)
{
    m_emitter.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.8f));
    // The low three bytes are the colour the particle keeps. The top byte 0x12 is there to be
    // replaced by the computed alpha.
    m_particle.m_user = 0x12345678u;
    spPrimitiveVertex vertices[4];
    // The four corners get different u values, so a function that wrote texture coordinates would
    // be noticed.
    for (int i = 0; i < 4; ++i)
        vertices[i].u = static_cast<float>(i);
    // The emitter's alpha of 0.8 is 204, so the limit is 102. The loop checks that no step exceeds
    // it, and the maximum checks that it is reached.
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
    // The particle's word is the palette index. All ones has to be read as a signed -1 to clamp to
    // entry 0; compared as an unsigned number it would be large and land on entry 5.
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
    // The copies taken at start-up are compared and not the globals, which other tests in the same
    // process write to.
    for (const spColor& c : c_startColours)
    {
        EXPECT_EQ(c.a, 1.0f);
        EXPECT_EQ(c.r, 1.0f);
        EXPECT_EQ(c.g, 1.0f);
        EXPECT_EQ(c.b, 1.0f);
    }
    EXPECT_EQ(c_startSource.x, 0.0f);
    EXPECT_EQ(c_startSource.z, 0.0f);
}


TEST_F(ovParticleFunctionsTest, ColourFunctionsOverAParticlesLife)
{
    const ovTest::ParticleColorGlobals saved;
    // The emitter's colour: red 0.2 (51), green 0.4 (102), blue 1 (255), alpha 0.8 (204).
    m_emitter.SetColor(spColor(0.2f, 0.4f, 1.0f, 0.8f));
    // The target is transparent black, so fading half way towards it halves all four bytes: 204,
    // 51, 102 and 255 become 102, 25, 51 and 127.
    g_ovParticleColorFunction_FadeToColor_FinalColor = spColor(0.0f, 0.0f, 0.0f, 0.0f);
    using F = spxParticleEmitterBase::ColorFunction;
    // The pad is stored in the particle's user word as alpha, red, green and blue bytes. Halves
    // are cut when packed. UsePadFadeToEmitter at 0.5 takes the midpoints of pad and emitter:
    // alpha (101 + 204) / 2 = 152, red (16 + 51) / 2 = 33, green (33 + 102) / 2 = 67 and blue (48
    // + 255) / 2 = 151, which is 0x98214397.
    const struct
    {
        const char* name;
        F function;
        float age;
        uint32_t pad;
        uint32_t expected;
    } cases[] = {
        {"FadeAlpha 0", ovParticleColorFunction_FadeAlpha, 0.0f, 0, 0xCC3366FFu},
        {"FadeAlpha 1", ovParticleColorFunction_FadeAlpha, 1.0f, 0, 0x003366FFu},
        {"FadeAlphaIn 1", ovParticleColorFunction_FadeAlphaIn, 1.0f, 0, 0xCC3366FFu},
        // A quarter of the emitter's alpha.
        {"FadeParabola 0.5", ovParticleColorFunction_FadeParabola, 0.5f, 0, 0x333366FFu},
        {"FadeComplementParabola 0.5", ovParticleColorFunction_FadeComplementParabola, 0.5f, 0, 0x993366FFu},
        // k = 0.75: alpha 1 - 0.25 x 0.2 = 0.85 (216), colour 0.75 e.
        {"FadeToBlackUpsideDownParabola 0.5", ovParticleColorFunction_FadeToBlackUpsideDownParabola, 0.5f, 0,
         0xD8264CBFu},
        {"FadeFromEmber 0", ovParticleColorFunction_FadeFromEmber, 0.0f, 0, 0xD8FFFF7Fu},
        // Half way to transparent black.
        {"FadeToColor 0.5", ovParticleColorFunction_FadeToColor, 0.5f, 0, 0x6619337Fu},
        {"FadeInAndFadeToColor 0.5", ovParticleColorFunction_FadeInAndFadeToColor, 0.5f, 0, 0x3319337Fu},
        // The pad's colour with an alpha of the emitter's, or of the pad's own (101).
        {"UsePadEmitterAlpha", ovParticleColorFunction_UsePadEmitterAlpha, 0.7f, 0x65102130u, 0xCC102130u},
        {"UsePadFadeAlpha 0.5", ovParticleColorFunction_UsePadFadeAlpha, 0.5f, 0x65102130u, 0x66102130u},
        {"UsePadFadeAlpha2 0.5", ovParticleColorFunction_UsePadFadeAlpha2, 0.5f, 0x65102130u, 0x32102130u},
        {"UsePadFadeParabola 0.5", ovParticleColorFunction_UsePadFadeParabola, 0.5f, 0x65102130u, 0x33102130u},
        {"UsePadFadeToEmitter 0.5", ovParticleColorFunction_UsePadFadeToEmitter, 0.5f, 0x65102130u, 0x98214397u},
        // Red and green of the static colour, the blue fading onto its blue byte.
        {"FlameJetHugger 0.5", ovParticleColorFunction_FlameJetHugger, 0.5f, 0, 0x66FFFF7Fu},
    };
    for (const auto& c : cases)
    {
        m_particle.m_age = c.age;
        m_particle.m_user = c.pad;
        EXPECT_EQ(c.function(m_emitter, m_particle), c.expected) << c.name << std::hex << " "
                                                                 << c.function(m_emitter, m_particle);
    }
}

TEST_F(ovParticleFunctionsTest, ThePointLightAndTheTriColourCurveReadTheirGlobals)
{
    const ovTest::ParticleColorGlobals saved;
    m_emitter.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
    // The particle differs from the source in x alone, so the squared distance is 9. The first
    // check sets neither the falloff nor the two brightness values and so relies on their start
    // values of 1, 0.5 and 0.5.
    m_particle.m_position = mlVector3DPacked(4.0f, 2.0f, 0.0f);
    m_particle.m_age = 0.0f;
    // 3 from the source: brightness 0.5 + 0.5 / (1 + 9) = 0.55 (140).
    g_ovParticleColorFunction_PointLightSource_SourcePosition = mlVector3D(1.0f, 2.0f, 0.0f);
    EXPECT_EQ(ovParticleColorFunction_PointLightSource(m_emitter, m_particle), 0xFF8C8C8Cu);
    // Without falloff the distance drops out and the brightness is the sum 0.5 + 0.5 = 1.
    g_ovParticleColorFunction_PointLightSource_Falloff = 0.0f;
    EXPECT_EQ(ovParticleColorFunction_PointLightSource(m_emitter, m_particle), 0xFFFFFFFFu);
    // The minimum and its complement are separate globals, and setting one does not adjust the
    // other. With 0.2 and 0 the brightness is 0.2 at any distance, byte 51, while age 0.5 brings
    // the alpha to 191.
    g_ovParticleColorFunction_PointLightSource_MinBrightness = 0.2f;
    g_ovParticleColorFunction_PointLightSource_ComplementMinBrightness = 0.0f;
    m_particle.m_age = 0.5f;
    EXPECT_EQ(ovParticleColorFunction_PointLightSource(m_emitter, m_particle), 0xBF333333u);

    // Through red, green and then half-transparent blue; times an emitter at half red.
    ovParticleColorFunction_TriColor_Initialise(spColor(1, 0, 0, 1), spColor(0, 1, 0, 1), spColor(0, 0, 1, 0.5f));
    // The three ages hit the three colours exactly. Halving the emitter's red changes just the
    // first row, since the green and blue points have no red to scale.
    const struct
    {
        float age;
        uint32_t white, halfRed;
    } cases[] = {{0.0f, 0xFFFF0000u, 0xFF7F0000u}, {0.5f, 0xFF00FF00u, 0xFF00FF00u}, {1.0f, 0x7F0000FFu, 0x7F0000FFu}};
    for (const auto& c : cases)
    {
        m_particle.m_age = c.age;
        m_emitter.SetColor(spColor(1.0f, 1.0f, 1.0f, 1.0f));
        EXPECT_EQ(ovParticleColorFunction_TriColorClampScale(m_emitter, m_particle), c.white) << c.age;
        m_emitter.SetColor(spColor(0.5f, 1.0f, 1.0f, 1.0f));
        EXPECT_EQ(ovParticleColorFunction_TriColorClampScale(m_emitter, m_particle), c.halfRed) << c.age;
    }
    // Out of range values are clamped: twice the colours give the same bytes.
    m_emitter.SetColor(spColor(2.0f, 2.0f, 2.0f, 1.0f));
    m_particle.m_age = 0.0f;
    EXPECT_EQ(ovParticleColorFunction_TriColorClampScale(m_emitter, m_particle), 0xFFFF0000u);
}

TEST_F(ovParticleFunctionsTest, RadiusFunctionsReadThePad)
{
    m_emitter.SetRadius(1.0f);
    m_emitter.SetRadiusDelta(2.0f);
    m_particle.m_age = 0.5f;
    // (1 + 0.5 x 2) x 0x66 / 255 = 2 x 0.4.
    m_particle.m_user = 0x66000000u;
    EXPECT_FLOAT_EQ(ovParticleRadiusFunction_UsePadAlpha(m_emitter, m_particle), 0.8f);
    // Each ring at its own rate: u = 0.5 halves the delta.
    const float u = 0.5f;
    // The same word now holds the bits of a float, copied as they are and not converted to an
    // integer. The result is 1 + 0.5 x 2 x 0.5 = 1.5, and at age 0 the delta drops out.
    std::memcpy(&m_particle.m_user, &u, sizeof u);
    EXPECT_FLOAT_EQ(ovParticleRadiusFunction_StupidRings(m_emitter, m_particle), 1.5f);
    m_particle.m_age = 0.0f;
    EXPECT_FLOAT_EQ(ovParticleRadiusFunction_StupidRings(m_emitter, m_particle), 1.0f);
}

using utLinearAttribute_VariableFrameRateTest = ovParticleFunctionsTest;

TEST_F(utLinearAttribute_VariableFrameRateTest, StateAtMovesUnderConstantAcceleration)
{
    // The arguments are value, rate and acceleration. The start is constant, so each case is
    // computed from time 0 and not from the case before it.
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
        // At t = 2 the z value is 3 - 1 x 2 - 10 x 4 / 2 = -19 and its rate -1 - 10 x 2 = -21.
        const auto state = start.StateAt(c.t);
        EXPECT_FLOAT_EQ(state.m_value.y, c.value.y) << c.t;
        EXPECT_FLOAT_EQ(state.m_value.z, c.value.z) << c.t;
        EXPECT_FLOAT_EQ(state.m_rate.z, c.rate.z) << c.t;
        // The acceleration is carried over unchanged, so a returned state can itself serve as a
        // start.
        EXPECT_EQ(state.m_acceleration.z, -10.0f);
    }
}

} // namespace
