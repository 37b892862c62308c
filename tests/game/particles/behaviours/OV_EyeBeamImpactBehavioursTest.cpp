// The eye ray's impact sparks and rings started as the ray starts them: their settings and streak
// parameters, the sparks' launch and its pulse, and the rings leaving from the emitter wherever the
// ray moved it.

#include "game/particles/behaviours/OV_EyeBeamImpactBehaviours.h"

#include "tests/game/particles/behaviours/OV_MutantEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "render/extras/textures/SP_Texture.h"

#include <cmath>

namespace
{

using ovEyeBeamImpactBehavioursTest = ovTest::MutantEffectFixture;

} // namespace

TEST_F(ovEyeBeamImpactBehavioursTest, TheFamilysSettings)
{
    auto& sparks = Start<ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks>(
        E::EventType_MutantEyeBeamImpactSparks, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 1.0f, 0.0f));
    auto& rings = Start<ovParticleEmitterBehaviour_MutantEyeBeamImpactRings>(
        E::EventType_MutantEyeBeamImpactRings, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 2.0f));
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour_GenericSmokeTrail& behaviour;
        int count;
        ovParticleEmitterType type;
        float rate, life, radius, delta, alpha, factor;
        const char* texture;
    } rows[] = {
        {"sparks", sparks, 500, ovParticleEmitterType_GeminiTrail, 250.0f, 2.0f, 0.015f, -0.01f, 0.5f, 0.1f,
         "atom"},
        {"rings", rings, 30, ovParticleEmitterType_Fixed2, 30.0f, 1.0f, 0.1f, 1.0f, 0.1f, 0.0f,
         "mutanteyerayring"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), row.type);
        EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_EQ(stem.GetRadius(), row.radius);
        EXPECT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.alpha);
        EXPECT_EQ(stem.GetColor().g, 1.0f);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeToColor);
        EXPECT_EQ(row.behaviour.m_velocityFactor, row.factor);
        EXPECT_EQ(stem.GetReleaseVelocity().z, 0.0f);
        EXPECT_EQ(stem.GetPosition().y, 2.0f);
        EXPECT_EQ(row.behaviour.m_objectPosition.z, 3.0f);
        EXPECT_EQ(row.behaviour.m_previousPosition.x, 1.0f);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        // Both fade to transparent red.
        g_ovParticleColorFunction_FadeToColor_FinalColor = spColorWhite;
        row.behaviour.PreRender();
        const spColor& to = g_ovParticleColorFunction_FadeToColor_FinalColor;
        EXPECT_EQ(to.a, 0.0f);
        EXPECT_EQ(to.r, 1.0f);
        EXPECT_EQ(to.g, 0.25f);
        EXPECT_EQ(to.b, 0.25f);
    }
    // The sparks: launched 5 up and 5 along the direction, released from the start of the step; their
    // streaks twice as wide, blend 10, white at a quarter, full length, in the streak texture.
    EXPECT_EQ(sparks.m_sparkVelocity.y, 5.0f);
    EXPECT_EQ(sparks.m_sparkVelocity.z, 5.0f);
    const ovParticleEmitterStem& stem = *sparks.GetStem();
    EXPECT_EQ(stem.GetReleaseTimer(), 0.0f);
    EXPECT_EQ(stem.Parameter(0).x, 2.0f);
    EXPECT_EQ(stem.Parameter(1).x, ovParameterBits(10));
    EXPECT_EQ(stem.Parameter(1).w, 1.0f);
    EXPECT_EQ(stem.Parameter(2).z, 1.0f);
    EXPECT_EQ(stem.Parameter(2).w, 0.25f);
    EXPECT_EQ(stem.Parameter(3).x, 0.0f);
    EXPECT_EQ(stem.Parameter(4).x, 1.0f);
    EXPECT_EQ(TextureName(static_cast<const spTexture*>(stem.ParameterPointer(5))), "mutanteyeraystreak");
    EXPECT_EQ(stem.Parameter(5).z, 0.0f);
    EXPECT_FLOAT_EQ(sparks.m_speedWaveA.m_step, c_mlTwoPi / 1000.0f);
    EXPECT_FLOAT_EQ(sparks.m_speedWaveB.m_step, c_mlTwoPi / 2500.0f);
    EXPECT_EQ(rings.m_ringVelocity.z, 2.0f);
}

TEST_F(ovEyeBeamImpactBehavioursTest, TheFirstSparkLeavesAtFullSpeedAndAZeroDirectionThrowsThemUpAtFive)
{
    auto& sparks = Start<ovParticleEmitterBehaviour_MutantEyeBeamImpactSparks>(
        E::EventType_MutantEyeBeamImpactSparks, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 0.0f));
    // Both pulse factors 1: the launch is the spark velocity plus the cube of 4 (drawn z, y, x).
    shRandomGenerator g = Copy();
    const float z = -4.0f + 8.0f * R(g);
    const float y = -4.0f + 8.0f * R(g);
    const float x = -4.0f + 8.0f * R(g);
    ParticleBase first{};
    sparks.Release(first, nullptr, 0);
    EXPECT_EQ(first.m_velocity.x, x);
    EXPECT_EQ(first.m_velocity.y, y);
    EXPECT_EQ(first.m_velocity.z, 5.0f + z);
    // Not along the trail: at the emitter.
    EXPECT_EQ(first.m_position.y, 2.0f);
    EXPECT_EQ(first.m_age, 0.0f);
    // The next 39 around 5 a second straight up.
    mlVector3D sum = Velocity(first);
    for (int i = 1; i < 40; ++i)
    {
        ParticleBase p{};
        sparks.Release(p, nullptr, 0);
        sum += Velocity(p);
    }
    EXPECT_NEAR(sum.z / 40.0f, 5.0f, 0.8f);
    EXPECT_NEAR(sum.x / 40.0f, 0.0f, 0.8f);
    EXPECT_NEAR(sum.y / 40.0f, 0.0f, 0.8f);

    // The pulse: at the 500th particle wave A is at its trough, wave B 500 of its 2500 on.
    sparks.m_speedWaveA.m_phase = 500.0f;
    sparks.m_speedWaveB.m_phase = 500.0f;
    g = Copy();
    const float cz = -4.0f + 8.0f * R(g);
    ParticleBase slow{};
    sparks.Release(slow, nullptr, 0);
    const float b = 0.5f + 0.25f * (1.0f + std::cos(c_mlTwoPi * 500.0f / 2500.0f));
    EXPECT_NEAR(slow.m_velocity.z, (5.0f + cz) * 0.5f * b, 1e-4f);
    EXPECT_EQ(sparks.m_speedWaveA.m_phase, 501.0f);

    // Sparks fall under gravity with air resistance 0.05 a tick.
    ParticleBase p = first;
    sparks.Tick(0.1f, 0, 0, 0.5f, &p);
    EXPECT_NEAR(p.m_velocity.z, (first.m_velocity.z - 0.98f) * 0.95f, 1e-5f);
    EXPECT_FLOAT_EQ(p.m_age, 0.05f);
}

TEST_F(ovEyeBeamImpactBehavioursTest, RingsLeaveFromTheEmitterPositionNotAlongTheTrail)
{
    const mlVector3D start(0.0f, 1.0f, 0.0f);
    const mlVector3D moved(3.0f, 1.0f, 0.0f);
    const mlVector3D velocity(0.0f, 0.0f, 2.0f);
    auto& rings = Start<ovParticleEmitterBehaviour_MutantEyeBeamImpactRings>(
        E::EventType_MutantEyeBeamImpactRings, start, velocity);
    ovParticleEmitterStem& stem = *rings.GetStem();
    Steps(stem, 3);
    const int released = stem.GetReleaseIndex();
    rings.SetAttachedObjectPosition(moved);
    stem.Update();
    // The ray's move carried the emitter; the ring of this step left from there, not from where the
    // step began, and has moved at the ring velocity since.
    EXPECT_EQ(stem.GetPosition().x, moved.x);
    ASSERT_NE(stem.GetReleaseIndex(), released);
    for (int i = released; i != stem.GetReleaseIndex(); i = (i + 1) % stem.GetEnabledParticleCount())
    {
        const ParticleBase& p = stem.GetParticleArray()[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(p.m_position.x, moved.x);
        EXPECT_NEAR(p.m_position.z, velocity.z * p.m_age, 1e-5f);
        EXPECT_EQ(p.m_velocity.z, velocity.z);
    }
    // The older rings stay where they left.
    EXPECT_EQ(stem.GetParticleArray()[0].m_position.x, start.x);
    // The ray's speed is not handed on.
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
}
