// The smokey grenade's trail and explosion arms: their settings, the trail's jitter and rising smoke,
// the arm's damped fall, its release velocity kept at zero, and the end of its release.

#include "game/particles/behaviours/OV_SmokeyGrenadeBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>

namespace
{

using ovSmokeyGrenadeBehavioursTest = ovTest::BehaviourFixture;

} // namespace

TEST_F(ovSmokeyGrenadeBehavioursTest, TrailAndArmSettings)
{
    spTexture* cloud = m_source->GetTexture("subtleclouds", ovTextureStorage_Effects);
    ovParticleEmitterBehaviour_SmokeyGrenadeTrail trail;
    ovParticleEmitterBehaviour_SmokeyExplosionArm arm;
    EXPECT_EQ(trail.Request().m_wantedCount, 200);
    EXPECT_EQ(arm.Request().m_wantedCount, 100);
    EXPECT_EQ(arm.m_duration, 0.0f);
    ovParticleEmitterStem& trailStem = Stem(trail);
    ovParticleEmitterStem& armStem = Stem(arm);
    trail.Begin(trailStem, mlVector3D(1.0f, 2.0f, 3.0f), cloud);
    arm.Begin(armStem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 10.0f, 0.0f), nullptr);
    const struct
    {
        const char* name;
        const ovParticleEmitterStem& stem;
        float rate, life, radius, delta, alpha;
        const spTexture* texture;
    } rows[] = {{"trail", trailStem, 150.0f, 1.33f, 0.3f, 0.6f, 0.2f, cloud},
                {"arm", armStem, 200.0f, 1.0f, 0.15f, 0.05f, 0.125f, nullptr}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetAgeRate(), row.life);
        EXPECT_EQ(row.stem.GetRadius(), row.radius);
        EXPECT_EQ(row.stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(row.stem.GetColor().a, row.alpha);
        EXPECT_EQ(row.stem.GetColor().b, 1.0f);
        EXPECT_EQ(row.stem.GetPixelBlend(), 2);
        EXPECT_EQ(row.stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
        EXPECT_EQ(row.stem.GetTexture(), row.texture);
        EXPECT_EQ(row.stem.GetPosition().z, 3.0f);
        EXPECT_TRUE(row.stem.IsReleaseEnabled());
    }
    EXPECT_EQ(trail.m_velocityFactor, 0.25f);
    EXPECT_EQ(arm.m_velocityFactor, 0.0f);
    EXPECT_EQ(arm.m_positionJitter, 0.05f);
    EXPECT_EQ(arm.m_velocityJitter, 0.4f);
    EXPECT_EQ(arm.m_airResistance, 0.05f);
    EXPECT_EQ(arm.m_clumpMagnitude, 1.5f);
    EXPECT_EQ(arm.m_damping, 0.1f);
    EXPECT_EQ(arm.m_duration, 0.5f);
    EXPECT_EQ(arm.m_body.GetVelocity().y, 10.0f);
    trail.End();
    arm.End();
}

TEST_F(ovSmokeyGrenadeBehavioursTest, TheTrailJittersItsSmokeWhichRises)
{
    ovParticleEmitterBehaviour_SmokeyGrenadeTrail trail;
    ovParticleEmitterStem& stem = Stem(trail);
    trail.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), nullptr);
    shRandomGenerator g = Copy();
    const float vz = -0.5f + R(g), vy = -0.5f + R(g), vx = -0.5f + R(g);
    const float pz = -0.1f + 0.2f * R(g), py = -0.1f + 0.2f * R(g), px = -0.1f + 0.2f * R(g);
    ovParticleEmitterBehaviour::ParticleBase p = {};
    trail.Release(p, nullptr, 0);
    EXPECT_NEAR(p.m_velocity.x, vx, 1e-5f);
    EXPECT_NEAR(p.m_velocity.y, vy, 1e-5f);
    EXPECT_NEAR(p.m_velocity.z, vz, 1e-5f);
    EXPECT_NEAR(p.m_position.x, px, 1e-5f);
    EXPECT_NEAR(p.m_position.y, py, 1e-5f);
    EXPECT_NEAR(p.m_position.z, pz, 1e-5f);
    // Still smoke only rises.
    p.m_velocity = mlVector3DPacked(0.0f, 0.0f, 0.0f);
    for (int step = 0; step < 5; ++step)
        trail.Tick(c_step, 0, 0, 1.0f, &p);
    EXPECT_GT(p.m_velocity.z, 0.0f);
    EXPECT_EQ(p.m_velocity.x, 0.0f);
    trail.End();
}

TEST_F(ovSmokeyGrenadeBehavioursTest, AnArmLosesATenthOfItsSpeedEachStepAndKeepsNoneOfItsMotion)
{
    ovParticleEmitterBehaviour_SmokeyExplosionArm arm;
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(2.0f, 0.0f, 5.0f), mlVector3D(10.0f, 0.0f, 0.0f), nullptr);
    float vz = 0.0f;
    int releasing = 0;
    for (int n = 1; n <= 20; ++n)
    {
        stem.Update();
        releasing += stem.IsReleaseEnabled() ? 1 : 0;
        EXPECT_NEAR(arm.m_body.GetVelocity().x, 10.0f * std::pow(0.9f, static_cast<float>(n)), 1e-4f) << n;
        vz = vz * 0.9f - 9.8f * c_step;
        EXPECT_NEAR(arm.m_body.GetVelocity().z, vz, 1e-4f) << n;
        // The smoke never inherits the body's motion.
        EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f) << n;
        EXPECT_EQ(stem.GetReleaseVelocity().z, 0.0f) << n;
    }
    // Half a second of release; the emitter stays where the body was at its last report.
    EXPECT_EQ(releasing, 15);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    EXPECT_GT(stem.GetPosition().x, 2.0f);
    EXPECT_LT(stem.GetPosition().x, arm.m_body.GetPosition().x);
    EXPECT_GT(Alive(stem), 0);
    arm.End();
}

TEST_F(ovSmokeyGrenadeBehavioursTest, ArmReleaseJittersVelocityThenPosition)
{
    ovParticleEmitterBehaviour_SmokeyExplosionArm arm;
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), nullptr);
    shRandomGenerator g = Copy();
    const float vz = -0.4f + 0.8f * R(g), vy = -0.4f + 0.8f * R(g), vx = -0.4f + 0.8f * R(g);
    const float pz = -0.05f + 0.1f * R(g);
    ovParticleEmitterBehaviour::ParticleBase p = {};
    arm.Release(p, nullptr, 0);
    EXPECT_NEAR(p.m_velocity.x, vx, 1e-5f);
    EXPECT_NEAR(p.m_velocity.y, vy, 1e-5f);
    EXPECT_NEAR(p.m_velocity.z, vz, 1e-5f);
    EXPECT_NEAR(p.m_position.z, pz, 1e-5f);
    arm.End();
}
