// Smoke from a point: the stream smoke's settings and two seconds of release, the ground smoke swept a
// radian a particle at a speed swelling with its wave, and the circle smoke's fade-in.

#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "support/ML_Scalar.h"

#include <cmath>

namespace pointSourceSmokeTest
{

using Particle = spxParticleEmitterBase::ParticleBase;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own. The tests
// start each smoke on a stem, then either read back its settings or put its timers and wave at
// chosen points and call Update or Release directly, without stepping the stem.
class ovPointSourceSmokeBehavioursTest : public ovTest::BehaviourFixture
{
};

} // namespace pointSourceSmokeTest

using namespace pointSourceSmokeTest;

TEST_F(ovPointSourceSmokeBehavioursTest, TheStreamSmokeShootsAlongItsDirectionForTwoSeconds)
{
    ovParticleEmitterBehaviour_PointSourceStreamSmoke stream;
    ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke ground;
    EXPECT_EQ(stream.Request().m_wantedCount, 50);
    EXPECT_EQ(stream.Request().m_minimumCount, 50);
    EXPECT_EQ(ground.Request().m_wantedCount, 100);
    EXPECT_EQ(ground.Request().m_minimumCount, 100);
    EXPECT_EQ(TextureName(stream.m_texture), "SmoothSmoke");
    ovParticleEmitterStem& stem = Stem(stream);
    // Disabled beforehand, so the later check shows that Begin itself enables the stem.
    stem.SetDisabled(true);
    stream.Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    // The stem keeps reciprocals: a life of 0.75 s is stored as an age rate of 1.333 a second, and
    // 66 releases a second as an interval of 1/66 s.
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.75f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 66.0f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 11.0f);
    EXPECT_EQ(stem.GetRadius(), 0.19f);
    EXPECT_EQ(stem.GetRadiusDelta(), 0.2f);
    EXPECT_EQ(stem.GetColor().a, 1.0f);
    EXPECT_EQ(stem.GetColor().b, 0.54f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(stream.m_duration, 2.0f);
    // The velocity jittered by up to 1.5 on each axis.
    for (int n = 0; n < 10; ++n)
    {
        Particle p{};
        stream.Release(p, nullptr, 0);
        EXPECT_LE(std::fabs(p.m_velocity.x), 1.5f);
        EXPECT_GE(p.m_velocity.z, 9.5f);
        EXPECT_LE(p.m_velocity.z, 12.5f);
    }
    // At 30 steps a second, 59 updates make 1.967 s, just short of the duration. The 60th lands on
    // two seconds itself, so the stop is checked only after the 61st and the test does not fix
    // which of the two ends the release.
    for (int i = 0; i < 59; ++i)
        stream.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    stream.Update();
    stream.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    stream.End();
}

TEST_F(ovPointSourceSmokeBehavioursTest, GroundSmokeSweepsARadianAParticleAtThreeToEightByItsWave)
{
    ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke ground;
    EXPECT_EQ(ground.m_speedWave.m_step, 0.0628f);
    // Sine and cosine of the one-radian turn between particles, compared within a tolerance
    // because the stored values need not be exact.
    EXPECT_NEAR(ground.m_sweepSin, std::sin(1.0f), 2e-5f);
    EXPECT_NEAR(ground.m_sweepCos, std::cos(1.0f), 2e-5f);
    ovParticleEmitterStem& stem = Stem(ground);
    ground.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, -1.0f));
    // As the mech's death starts it: a wave of 30 releases at count 0, sweeping from +x.
    ground.m_speedWave = utCosWave(30.0f, 0.0f);
    ground.m_sweepDirection = mlVector3D(1.0f, 0.0f, 0.0f);
    const struct
    {
        float phase;
        float speed;
    } rows[] = {{0.0f, 8.0f}, {15.0f, 3.0f}, {7.5f, 3.0f + 0.75f * 5.0f}};
    for (const auto& row : rows)
    {
        ground.m_speedWave.m_phase = row.phase;
        Particle p{};
        ground.Release(p, nullptr, 0);
        EXPECT_NEAR(mlVector3D(p.m_velocity).Magnitude(), row.speed, 1e-3f) << row.phase;
        // The sweep turns in the plane across the stream's direction, here -z, so no velocity
        // along z appears.
        EXPECT_EQ(p.m_velocity.z, 0.0f);
        EXPECT_LE(std::fabs(p.m_position.z), 0.15f);
        // Each release moves the wave on by one, whatever the time between releases.
        EXPECT_EQ(ground.m_speedWave.m_phase, row.phase + 1.0f);
    }
    // Six consecutive particles a radian apart: almost a full turn.
    ground.m_sweepDirection = mlVector3D(1.0f, 0.0f, 0.0f);
    float previous = 0.0f;
    for (int n = 0; n < 6; ++n)
    {
        Particle p{};
        ground.Release(p, nullptr, 0);
        const float angle = std::atan2(p.m_velocity.y, p.m_velocity.x);
        // The first particle leaves along the direction as set and the turn shows from the next
        // one. Angles are brought into the range of atan2: particle 4 is at 4 - 6.283 = -2.283.
        EXPECT_NEAR(angle, mlAngleNormalise(static_cast<float>(n)), 2e-4f) << n;
        if (n > 0)
        {
            // The difference is normalised as well, since from 3 to -2.283 it is -5.283, which is
            // a turn of 1.
            EXPECT_NEAR(std::fabs(mlAngleNormalise(angle - previous)), 1.0f, 1e-4f);
        }
        previous = angle;
    }
    ground.End();
}

TEST_F(ovPointSourceSmokeBehavioursTest, CircleSmokeFadesInToAlpha04OverThreeQuartersOfASecond)
{
    ovParticleEmitterBehaviour_CircleSmokeFadeIn smoke;
    EXPECT_EQ(smoke.Request().m_wantedCount, 50);
    ovParticleEmitterStem& stem = Stem(smoke);
    smoke.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    stem.SetColor(spColor(1.0f, 1.0f, 1.0f, 0.0f));
    smoke.m_elapsed = 0.0f;
    const struct
    {
        float before;
        float alpha;
    } rows[] = {{0.375f, 0.1f}, {0.75f, 0.4f}, {1.0f, 0.4f}, {0.1875f, 0.025f}};
    for (const auto& row : rows)
    {
        // One step short, because Update adds its step before it works out the alpha.
        smoke.m_elapsed = row.before - c_step;
        // Large enough that the countdown cannot end the release while the fade is being checked.
        smoke.m_stepsLeft = 100;
        smoke.Update();
        EXPECT_NEAR(stem.GetColor().a, row.alpha, 1e-5f) << row.before;
        EXPECT_EQ(stem.GetColor().r + stem.GetColor().g + stem.GetColor().b, 3.0f);
    }
    // Then the circle smoke's countdown: half a second of release.
    smoke.m_elapsed = 0.0f;
    smoke.m_stepsLeft = 15;
    // Fourteen of the fifteen steps leave one, so the release is still on; the next update takes
    // the last and stops it.
    for (int i = 0; i < 14; ++i)
        smoke.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled());
    smoke.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    smoke.End();
}
