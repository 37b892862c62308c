// The flame-jet huggers: release speeds at both ends of the intensity, the sprites around a lone flame
// particle, the black rottermite's sprites moving only with the flame and the jitters, the flame
// settling from 1.2 times its radius, the queen's two layers and flicker, the carpet fire without its
// texture, and a still wobble for a wobble length of 0 or less.

#include "game/particles/behaviours/OV_FlameJetHuggerBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using Flame = ovFlameBreathProjectile::Particle;

// Checks the flame-jet hugger family: what Begin sets on the stem, how Release places and throws a
// sprite, and how Update settles the flame. Intensity blends most of the settings between a low
// and a high value, so the tests recompute those blends and compare. Release and Update draw from
// one shared generator, which is why a copy is taken right before the call being predicted; a
// changed number or order of draws fails the tests. PreRender writes a global colour word that
// TearDown puts back.
class ovFlameJetHuggerBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // The shared flame colour back to its start.
    void TearDown() override
    {
        ovFlameJetHuggerStaticColor = 0x00FFFF00u;
        BehaviourFixture::TearDown();
    }
    // One release into a fresh record.
    static Particle ReleaseOne(ovParticleEmitterBehaviour& hugger)
    {
        Particle p = {};
        // Called through the base class, so one helper serves each kind of hugger. A release also
        // moves the wobbles on, so repeated calls give different speeds.
        hugger.Release(p, nullptr, 0);
        return p;
    }
};

} // namespace

TEST_F(ovFlameJetHuggerBehavioursTest, ReleaseSpeedsSpanTheRangeOfTheIntensity)
{
    const struct
    {
        // The ends blend linearly with the intensity: at 0.5, lo is (0.5 + 2) / 2 = 1.25 and hi is
        // (0.85 + 6) / 2 = 3.425.
        float intensity, lo, hi;
    } rows[] = {{0.0f, 0.5f, 0.85f}, {1.0f, 2.0f, 6.0f}, {0.5f, 1.25f, 3.425f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.intensity);
        ovParticleEmitterStem stem(100);
        ovParticleEmitterBehaviour_FlameJetHugger hugger;
        // Without spread and lift the release speed is the z velocity.
        hugger.m_spreadMin = hugger.m_spreadMax = hugger.m_liftMin = hugger.m_liftMax = 0.0f;
        Flame flame;
        hugger.Begin(stem, &flame, nullptr, row.intensity, 1.0f, 1.0f);
        float least = 1e9f;
        float most = -1e9f;
        // For intensities 0, 0.5 and 1 one wobble is 100, 120 or 140 releases long and the other
        // 70, so the pair repeats after 700, 840 or 140 releases. 1400 covers at least one full
        // round each time.
        for (int i = 0; i < 1400; ++i)
        {
            const float speed = ReleaseOne(hugger).m_velocity.z;
            least = std::min(least, speed);
            most = std::max(most, speed);
        }
        EXPECT_GE(least, row.lo - 1e-5f);
        EXPECT_LE(most, row.hi + 1e-5f);
        // The two wobbles (70 and 100 to 140 releases long) reach both ends.
        EXPECT_LT(least, row.lo + 0.02f * (row.hi - row.lo));
        EXPECT_GT(most, row.hi - 0.02f * (row.hi - row.lo));
    }
}

TEST_F(ovFlameJetHuggerBehavioursTest, SpritesStartAroundTheFlameOrAlongTheSegment)
{
    Flame flame;
    flame.m_position = mlVector3D(1.0f, 2.0f, 3.0f);
    flame.m_velocity = mlVector3D(0.0f, 1.0f, 0.0f);
    Flame next;
    next.m_position = mlVector3D(11.0f, 2.0f, 3.0f);
    // The casts give both entries the same type; a bare nullptr beside a Flame pointer would leave
    // the list's element type undeducible.
    for (const Flame* second : {static_cast<const Flame*>(nullptr), static_cast<const Flame*>(&next)})
    {
        SCOPED_TRACE(second != nullptr ? "segment" : "alone");
        ovParticleEmitterStem stem(100);
        ovParticleEmitterBehaviour_FlameJetHugger hugger;
        const float intensity = 0.4f;
        const float scale = 2.0f;
        hugger.Begin(stem, &flame, second, intensity, scale, 1.0f);
        for (int i = 0; i < 20; ++i)
        {
            shRandomGenerator g = Copy();
            const float t = R(g);
            // The sideways jitter grows with both intensity and scale: 2 x (0.45 + 0.4 x 1.3) =
            // 1.94 either way.
            const float s = scale * (0.45f + intensity * (1.75f - 0.45f));
            const float jx = -s + 2.0f * s * R(g);
            const float jy = -s + 2.0f * s * R(g);
            // The z jitter has no range, but its draw is still spent. Without this R(g) the values
            // r1 to r3 would each be one draw early.
            const float jz = R(g) * 0.0f;
            const float r1 = R(g);
            const float r2 = R(g);
            const float r3 = R(g);
            const Particle p = ReleaseOne(hugger);
            // Seven draws each time: the blend's is taken even without a next particle.
            EXPECT_EQ(State(), g.GetState());
            const float along = second != nullptr ? 10.0f * t : 0.0f;
            EXPECT_NEAR(p.m_position.x, 1.0f + along + jx, 1e-4f);
            EXPECT_NEAR(p.m_position.y, 2.0f + jy, 1e-4f);
            EXPECT_FLOAT_EQ(p.m_position.z, 3.0f + jz);
            // The flame's push (3 x its velocity) and the spread and lift, all times the scale.
            const float u = 0.5f;
            const float w = 0.5f + intensity * 2.0f;
            EXPECT_NEAR(p.m_velocity.x, (u - 2.0f * u * r3) * scale, 1e-4f);
            EXPECT_GE(p.m_velocity.y, (3.0f - u) * scale - 1e-4f);
            EXPECT_LE(p.m_velocity.y, (3.0f + u) * scale + 1e-4f);
            EXPECT_NEAR(p.m_velocity.y, (3.0f + u - 2.0f * u * r2) * scale, 1e-4f);
            // The wobbling release speed is not recomputed here. As it is above 0, z must exceed
            // the lift's share alone, w x r1 x scale with w = 1.3.
            EXPECT_GT(p.m_velocity.z, w * r1 * scale);
        }
    }
}

TEST_F(ovFlameJetHuggerBehavioursTest, BlackRottermiteSpritesMoveOnlyWithTheFlameAndTheJitters)
{
    ovParticleEmitterStem stem(100);
    ovParticleEmitterBehaviour_FlameJetHuggerBlackRottermite hugger;
    Flame flame;
    flame.m_position = mlVector3D(0.0f, 0.0f, 5.0f);
    flame.m_velocity = mlVector3D(2.0f, -1.0f, 0.5f);
    const float intensity = 0.25f;
    hugger.Begin(stem, &flame, nullptr, intensity, 1.0f, 1.0f);
    // This is 7.5, applied both ways in x and y but only upwards in z: x runs from 12.5 to 27.5
    // and z from 5 to 12.5.
    const float spread = 5.0f + intensity * 10.0f;
    for (int i = 0; i < 50; ++i)
    {
        shRandomGenerator g = Copy();
        // Skips the draws for the segment blend and the three position jitters, which come before
        // those for the velocity.
        for (int k = 0; k < 4; ++k)
            R(g);
        const float r1 = R(g);
        const float r2 = R(g);
        const float r3 = R(g);
        const Particle p = ReleaseOne(hugger);
        // 10 x the flame's velocity and the spread and lift; the release velocity adds nothing.
        EXPECT_NEAR(p.m_velocity.x, 20.0f + spread - 2.0f * spread * r3, 1e-3f);
        EXPECT_NEAR(p.m_velocity.y, -10.0f + spread - 2.0f * spread * r2, 1e-3f);
        EXPECT_NEAR(p.m_velocity.z, 5.0f + spread * r1, 1e-3f);
        // Jitter 2.3 in every axis.
        EXPECT_LE(std::fabs(p.m_position.x), 2.3f + 1e-5f);
        EXPECT_LE(std::fabs(p.m_position.z - 5.0f), 2.3f + 1e-5f);
    }
}

TEST_F(ovFlameJetHuggerBehavioursTest, BeginSettingsOfTheFamily)
{
    Flame flame;
    ovParticleEmitterStem stem(100);
    ovParticleEmitterStem twoLayers(100, ovParticleEmitterType_Gemini);
    ovParticleEmitterBehaviour_FlameJetHugger generic;
    ovParticleEmitterBehaviour_FlameJetHuggerQueen queen;
    ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire carpet;
    ovParticleEmitterBehaviour_FlameJetHuggerRottermite rottermite;
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour_FlameJetHugger& hugger;
        bool queen;
        ovParticleEmitterType type;
        const char* texture;
        // With intensity 0.5 and scale 2 the radius comes to 3.25 for the generic and rottermite
        // rows and 3.5 for the queen and carpet rows.
        float radius, delta;
        int blend;
        spxParticleEmitterBase::ColorFunction function;
    } rows[] = {
        {"generic", generic, false, ovParticleEmitterType_Standard, "blastedfireparticle", 2.0f * (0.25f + 2.75f * 0.5f),
         1.0f, 10, ovParticleColorFunction_FlameJetHugger},
        {"queen", queen, true, ovParticleEmitterType_Gemini, "QueenBreathBackgroundFireParticle",
         2.0f * (1.0f + 1.5f * 0.5f), -2.0f, 2, ovParticleColorFunction_FadeAlpha},
        // No queen-fire-plasma texture exists: the carpet fire draws untextured.
        {"carpet", carpet, true, ovParticleEmitterType_Standard, "(none)", 2.0f * (1.0f + 1.5f * 0.5f), -2.0f, 2,
         ovParticleColorFunction_FadeAlpha},
        {"rottermite", rottermite, false, ovParticleEmitterType_Standard, "rottermiteflamebreath",
         2.0f * (0.25f + 2.75f * 0.5f), 1.0f, 10, ovParticleColorFunction_FlameJetHugger},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterRequest request = row.hugger.Request();
        EXPECT_EQ(request.m_wantedCount, 100);
        EXPECT_EQ(request.m_minimumCount, 100);
        EXPECT_EQ(request.m_type, row.type);
        // The cast picks the queen class's Begin, which the carpet fire inherits; it is valid only
        // for objects of that class or derived from it, hence the queen flag. The stem must match
        // the requested type, so the Gemini row gets the two-layer one.
        if (row.queen)
            static_cast<ovParticleEmitterBehaviour_FlameJetHuggerQueen&>(row.hugger)
                .Begin(row.type == ovParticleEmitterType_Gemini ? twoLayers : stem, &flame, nullptr, 0.5f, 2.0f, 1.0f);
        else
            row.hugger.Begin(stem, &flame, nullptr, 0.5f, 2.0f, 1.0f);
        const ovParticleEmitterStem& s = *row.hugger.GetStem();
        EXPECT_EQ(TextureName(s.GetTexture()), row.texture);
        EXPECT_FLOAT_EQ(s.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(row.hugger.m_radius, row.radius);
        EXPECT_FLOAT_EQ(s.GetRadiusDelta(), row.delta);
        EXPECT_EQ(s.GetPixelBlend(), row.blend);
        EXPECT_EQ(s.GetColorFunction(), row.function);
        // 120 sprites a second living 0.8 s make about 96 alive at once, within the 100 requested.
        EXPECT_FLOAT_EQ(1.0f / s.GetReleaseInterval(), 120.0f);
        EXPECT_FLOAT_EQ(1.0f / s.GetAgeRate(), 0.8f);
        EXPECT_FLOAT_EQ(s.GetColor().a, 0.7f);
        EXPECT_FLOAT_EQ(s.GetReleaseTimer(), -0.1f);
        EXPECT_TRUE(s.IsReleaseEnabled());
        EXPECT_FALSE(s.IsDisabled());
        // Wobble A: 2 pi / (100 + 40 i) per release; B: 2 pi / 70.
        EXPECT_FLOAT_EQ(row.hugger.m_wobbleStepA, c_mlTwoPi / 120.0f);
        EXPECT_FLOAT_EQ(row.hugger.m_wobbleStepB, c_mlTwoPi / 70.0f);
        // This phase is an angle, not a count of steps. It starts within the first step, here from
        // 0 up to 3 degrees.
        EXPECT_GE(row.hugger.m_wobblePhaseA, 0.0f);
        EXPECT_LT(row.hugger.m_wobblePhaseA, row.hugger.m_wobbleStepA);
        // Three of the rows share one stem, so each hugger lets go of it before the next one
        // begins.
        row.hugger.End();
    }
    // The queen's foreground layer: alpha 0.6, additive, white, its own texture.
    queen.Begin(twoLayers, &flame, nullptr, 0.5f, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(twoLayers.Parameter(0).x, 0.6f);
    int32_t blend = 0;
    // The parameter is a float slot carrying the bits of an integer. Copying the bytes gets the 10
    // back, whereas converting the float would give 0, since those bits read as a float are about
    // 1.4e-44.
    const float bits = twoLayers.Parameter(1).x;
    std::memcpy(&blend, &bits, sizeof(blend));
    EXPECT_EQ(blend, 10);
    EXPECT_EQ(twoLayers.Parameter(2).w, 1.0f);
    EXPECT_EQ(TextureName(static_cast<const spTexture*>(twoLayers.ParameterPointer(3))), "QueenBreathFireParticle");
}

TEST_F(ovFlameJetHuggerBehavioursTest, TheFlameSettlesFromLargerAndBrighterWithinSevenSteps)
{
    Flame flame;
    ovParticleEmitterStem stem(100);
    ovParticleEmitterStem twoLayers(100, ovParticleEmitterType_Gemini);
    ovParticleEmitterBehaviour_FlameJetHugger generic;
    ovParticleEmitterBehaviour_FlameJetHuggerQueen queen;
    generic.Begin(stem, &flame, nullptr, 1.0f, 1.0f, 1.0f);
    queen.Begin(twoLayers, &flame, nullptr, 1.0f, 1.0f, 1.0f);
    const float r = generic.m_radius;
    const float rq = queen.m_radius;
    for (int step = 1; step <= 10; ++step)
    {
        SCOPED_TRACE(step);
        stem.Update();
        // Taken between the two updates, because the first stem's update may draw from the same
        // generator. Copied any earlier, its next number might not be the one the queen uses for
        // her flicker.
        shRandomGenerator g = Copy();
        twoLayers.Update();
        // After step 1, k is 6/7 and the generic radius of 3 shows as about 3.514. From step 7 on
        // max holds k at 0, so the last four steps check the settled values.
        const float k = std::max(0.0f, 1.0f - static_cast<float>(step) / 7.0f);
        EXPECT_NEAR(stem.GetRadius(), r * (1.0f + 0.2f * k), 1e-4f);
        EXPECT_NEAR(stem.GetColor().a, 0.5f + k * 0.5f, 1e-4f);
        EXPECT_EQ(stem.GetColor().r, 1.0f);
        EXPECT_NEAR(twoLayers.GetRadius(), rq * (1.0f + 0.2f * k), 1e-4f);
        // The queen flickers: its alpha times 0.7 to 1.0, the step's first draw.
        EXPECT_NEAR(twoLayers.GetColor().a, (0.35f + k * 0.25f) * (0.7f + 0.3f * R(g)), 1e-4f);
    }
    // The shared colour word: the emitter's red and green.
    stem.SetColor(spColor(1.0f, 0.5f, 0.25f, 0.4f));
    generic.PreRender();
    // Blue 0.25 and alpha 0.4 leave no trace in the word; red gives FF and green 127.5, cut to 7F.
    EXPECT_EQ(ovFlameJetHuggerStaticColor, 0x00FF7F00u);
}

TEST_F(ovFlameJetHuggerBehavioursTest, AWobbleOfNoLengthStaysStill)
{
    for (float length : {0.0f, -2.0f})
    {
        SCOPED_TRACE(length);
        ovParticleEmitterStem stem(100);
        ovParticleEmitterBehaviour_FlameJetHugger hugger;
        hugger.m_spreadMin = hugger.m_spreadMax = hugger.m_liftMin = hugger.m_liftMax = 0.0f;
        Flame flame;
        hugger.Begin(stem, &flame, nullptr, 0.0f, 1.0f, length);
        // A length of 0 or less gives steps of 0 instead of a division by zero or a wobble running
        // backwards. At intensity 0 the speed range is 0.5 to 0.85, so the top is 0.85.
        EXPECT_EQ(hugger.m_wobbleStepA, 0.0f);
        EXPECT_EQ(hugger.m_wobbleStepB, 0.0f);
        // The wobble stays at its top: every sprite at the greatest speed.
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(ReleaseOne(hugger).m_velocity.z, 0.85f);
        EXPECT_EQ(hugger.m_wobblePhaseA, 0.0f);
    }
}
