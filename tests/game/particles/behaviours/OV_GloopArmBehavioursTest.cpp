// The gloop arms: the settings of Begin, the trail fading and shrinking over the flight and vanishing
// at its end, the damping per update, the shades of the colour in the particles, and the lighter arm
// stopping its release with its particles left to die.

#include "game/particles/behaviours/OV_GloopArmBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>

namespace
{

using ovGloopArmBehavioursTest = ovTest::BehaviourFixture;

} // namespace

TEST_F(ovGloopArmBehavioursTest, BeginSettings)
{
    ovParticleEmitterBehaviour_MediumGloopExplosionArm arm;
    EXPECT_EQ(arm.Request().m_wantedCount, 100);
    EXPECT_EQ(arm.Request().m_minimumCount, 100);
    EXPECT_EQ(arm.m_packedColor, 0xFFFFFFFFu);
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 8.0f, 0.0f), spColor(0.2f, 0.4f, 1.0f, 0.5f));
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 133.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 1.0f);
    EXPECT_EQ(stem.GetRadius(), 0.085f);
    EXPECT_EQ(stem.GetRadiusDelta(), 0.2f);
    EXPECT_EQ(stem.GetColor().a, 1.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_UsePadEmitterAlpha);
    EXPECT_EQ(TextureName(stem.GetTexture()), "mediumgloop");
    EXPECT_EQ(stem.GetPosition().y, 2.0f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_EQ(arm.m_velocityFactor, 0.0f);
    EXPECT_EQ(arm.m_velocityJitter, 0.5f);
    EXPECT_EQ(arm.m_positionJitter, 0.01f);
    EXPECT_EQ(arm.m_airResistance, 0.05f);
    EXPECT_EQ(arm.m_armDuration, 1.5f);
    EXPECT_EQ(arm.m_damping, 0.125f);
    // Packed alpha, red, green, blue, each truncated.
    EXPECT_EQ(arm.m_packedColor, 0x7F3366FFu);
    EXPECT_EQ(arm.m_body.GetVelocity().y, 8.0f);
    EXPECT_EQ(arm.m_body.GetPosition().z, 3.0f);
    arm.End();
}

TEST_F(ovGloopArmBehavioursTest, TheTrailFadesAndShrinksThenVanishesAtOnce)
{
    ovParticleEmitterBehaviour_MediumGloopExplosionArm arm;
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(5.0f, 0.0f, 5.0f), spColor(1.0f, 1.0f, 1.0f, 1.0f));
    int step = 0;
    float lastAlpha = 1.0f;
    while (arm.CheckActive() && step < 100)
    {
        stem.Update();
        ++step;
        if (!arm.CheckActive())
            break;
        const float f = arm.m_armElapsed / 1.5f;
        if (!(arm.m_armElapsed > 1.5f))
        {
            EXPECT_NEAR(stem.GetColor().a, 1.0f - f, 1e-5f) << step;
            EXPECT_NEAR(stem.GetRadius(), 0.085f - 0.06f * f, 1e-6f) << step;
            EXPECT_NEAR(stem.GetRadiusDelta(), 0.225f - 0.15f * f, 1e-6f) << step;
            EXPECT_LT(stem.GetColor().a, lastAlpha);
            lastAlpha = stem.GetColor().a;
            EXPECT_GT(Alive(stem), 0) << step;
        }
    }
    // Near the end the trail is all but clear and 0.025 across; then the particles go at once and the
    // stem gives the arm up.
    EXPECT_LT(lastAlpha, 0.03f);
    EXPECT_NEAR(stem.GetRadius(), 0.025f, 0.002f);
    EXPECT_FALSE(arm.CheckActive());
    EXPECT_EQ(step, 45 + 1);
    EXPECT_EQ(Alive(stem), 0);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
}

TEST_F(ovGloopArmBehavioursTest, DampingTakesAnEighthOfTheSpeedEachUpdateBeforeGravity)
{
    ovParticleEmitterBehaviour_MediumGloopExplosionArm arm;
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(8.0f, -4.0f, 0.0f), spColor(1.0f, 1.0f, 1.0f, 1.0f));
    float vz = 0.0f;
    for (int n = 1; n <= 10; ++n)
    {
        arm.Update();
        // Across the ground no gravity acts: 0.875 to the n of the launch.
        EXPECT_NEAR(arm.m_body.GetVelocity().x, 8.0f * std::pow(0.875f, static_cast<float>(n)), 1e-4f) << n;
        EXPECT_NEAR(arm.m_body.GetVelocity().y, -4.0f * std::pow(0.875f, static_cast<float>(n)), 1e-4f) << n;
        // Upright, the step's gravity of 3.43 comes after the damping.
        vz = vz * 0.875f - 3.43f * c_step;
        EXPECT_NEAR(arm.m_body.GetVelocity().z, vz, 1e-4f) << n;
    }
    arm.End();
}

TEST_F(ovGloopArmBehavioursTest, ParticlesCarryShadesOfTheColourWithItsAlpha)
{
    ovParticleEmitterBehaviour_MediumGloopExplosionArm arm;
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), spColor(0.8f, 0.4f, 1.0f, 0.6f));
    const uint32_t packed = arm.m_packedColor;
    uint32_t previous = 0u;
    for (int i = 0; i < 6; ++i)
    {
        shRandomGenerator g = Copy();
        for (int draw = 0; draw < 6; ++draw)
            g.Get();
        const float k = 0.75f + 0.25f * R(g);
        ovParticleEmitterBehaviour::ParticleBase p = {};
        arm.Release(p, nullptr, i);
        EXPECT_EQ(p.m_user >> 24, packed >> 24);
        for (int shift : {16, 8, 0})
        {
            const uint32_t full = packed >> shift & 0xFFu;
            const uint32_t shade = p.m_user >> shift & 0xFFu;
            EXPECT_EQ(shade, static_cast<uint32_t>(static_cast<float>(full) * k)) << shift;
            EXPECT_GE(shade, full * 3 / 4) << shift;
            EXPECT_LE(shade, full) << shift;
        }
        // Two particles of one update differ.
        EXPECT_NE(p.m_user, previous);
        previous = p.m_user;
    }
    arm.End();
}

TEST_F(ovGloopArmBehavioursTest, TheLighterArmStopsReleasingAndLetsItsParticlesDie)
{
    ovParticleEmitterBehaviour_MediumGloopExplosionArm2 arm;
    EXPECT_EQ(arm.Request().m_wantedCount, 125);
    EXPECT_EQ(arm.m_color.a, 0.0f);
    EXPECT_EQ(arm.m_armDuration, 0.0f);
    ovParticleEmitterStem stem(125);
    arm.m_armDuration = 0.5f;
    arm.m_color = spColor(0.2f, 0.9f, 0.3f, 1.0f);
    arm.m_velocityJitter = 0.5f;
    arm.m_airResistance = 0.05f;
    arm.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(4.0f, 0.0f, 4.0f));
    EXPECT_EQ(TextureName(stem.GetTexture()), "gloopblot");
    // What a starter would give the stem.
    stem.SetReleaseRate(100.0f);
    stem.SetParticleLife(1.0f);
    stem.SetRadius(0.1f);
    for (int step = 0; step < 5; ++step)
        stem.Update();
    // Half the colour's alpha fading over the flight, its red, green and blue kept; no damping.
    EXPECT_NEAR(stem.GetColor().a, 0.5f * (1.0f - 5.0f * c_step / 0.5f), 1e-5f);
    EXPECT_EQ(stem.GetColor().g, 0.9f);
    EXPECT_FLOAT_EQ(arm.m_body.GetVelocity().x, 4.0f);
    EXPECT_NEAR(arm.m_body.GetVelocity().z, 4.0f - 9.8f * 5.0f * c_step, 1e-4f);
    for (int step = 0; step < 11; ++step)
        stem.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_GT(Alive(stem), 0);
    arm.End();
}
