// The queen's tentacle strike, started as its schedule starts it: settings, a spark keeping none of the
// release velocity, fake sparks bouncing on the ground found where they start, and the expel's puffs.

#include "game/particles/behaviours/OV_QueenTentacleImpactBehaviours.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include <algorithm>
#include <cmath>

namespace
{

using ovQueenTentacleImpactBehavioursTest = ovTest::BossEffectFixture;

} // namespace

// All four emitters are started at the same point and kept running together, then read through
// their common base class so that one loop can compare them with the table. Values that only the
// spark streaks have are checked on the derived object afterwards.
TEST_F(ovQueenTentacleImpactBehavioursTest, TheFamilysSettings)
{
    const mlVector3D at(5.0f, 2.0f, 3.0f);
    // A direction of length 1 (0.36 + 0.64), so the 7.2 in the two spark rows is a release speed
    // of 9 times the z part, 9 * 0.8. The emitters started without a direction keep a z velocity
    // of 0.
    const mlVector3D direction(0.0f, 0.6f, 0.8f);
    auto& sparks = Start<ovParticleEmitterBehaviour_QueenTentacleImpactSparks>(E::EventType_QueenTentacleImpactSparks,
                                                                              at, direction);
    auto& fake = Start<ovParticleEmitterBehaviour_QueenTentacleImpactSparks2>(
        E::EventType_QueenTentacleImpactSparks2, at, direction);
    auto& centre = Start<ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre>(
        E::EventType_QueenTentacleImpactSparksCentre, at);
    auto& expel = Start<ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel>(
        E::EventType_QueenTentacleImpactInitialExpel, at);
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour_Simple& behaviour;
        // The counts tie in with rate and duration: 500 * 0.25 = 125, 128 * 0.5 = 64 and 400 *
        // 0.25 = 100. Row 201 has 64 slots and fits them at the 250 a second that the bounce test
        // sets after the start, 62.5 releases in 0.25 s.
        int count;
        ovParticleEmitterType type;
        float life, rate, radius, velocityZ;
        spColor colour;
        const char* texture;
        float duration, speedMin, speedMax, box;
    } rows[] = {
        {"199", sparks, 125, ovParticleEmitterType_GeminiTrail, 1.5f, 500.0f, 0.1f, 7.2f, spColorWhite,
         "queensparkhaloparticle", 0.25f, 0.2f, 0.7f, 0.1f},
        {"201", fake, 64, ovParticleEmitterType_Standard, 1.5f, 500.0f, 0.1f, 7.2f, spColorWhite,
         "queensparkhaloparticle", 0.25f, 0.2f, 0.7f, 0.1f},
        {"200", centre, 64, ovParticleEmitterType_Standard, 0.5f, 128.0f, 0.3f, 0.0f, spColorWhite,
         "queensparkhaloparticle", 0.5f, 0.5f, 2.0f, 0.1f},
        {"202", expel, 100, ovParticleEmitterType_Standard, 0.7f, 400.0f, 0.6f, 0.0f, spColor(0.3f, 0.5f, 0.7f, 0.45f),
         "smallglow", 0.25f, 4.5f, 5.0f, 0.2f},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), row.type);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        // The delta is the change over a whole life, so minus the radius means that a particle has
        // shrunk to nothing just as it dies.
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), -row.radius);
        EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().z, row.velocityZ);
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetColorFunction(), spxParticleEmitterBase::ColorFunction_Default);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetPosition().z, 3.0f);
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
        EXPECT_EQ(row.behaviour.m_duration, row.duration);
        EXPECT_EQ(row.behaviour.m_speedMin, row.speedMin);
        EXPECT_EQ(row.behaviour.m_speedMax, row.speedMax);
        EXPECT_FLOAT_EQ(row.behaviour.m_boxMax.y, row.box);
        EXPECT_EQ(row.behaviour.m_airResistance, 0.0f);
        EXPECT_TRUE(row.behaviour.m_sphericalSpread);
    }
    // The streaks: as wide as the particle, blend 10, white, 0.7 of the step, their texture.
    const ovParticleEmitterStem& streaks = *sparks.GetStem();
    EXPECT_EQ(streaks.Parameter(0).x, 1.0f);
    EXPECT_EQ(streaks.Parameter(1).x, ovParameterBits(10));
    EXPECT_EQ(streaks.Parameter(2).w, 1.0f);
    EXPECT_FLOAT_EQ(streaks.Parameter(4).x, 0.7f);
    EXPECT_EQ(streaks.ParameterPointer(5), sparks.m_streakTexture);
    EXPECT_EQ(TextureName(sparks.m_streakTexture), "queensparkhaloparticlestreak");
    EXPECT_EQ(sparks.m_groundPlane.z, 1.0f);
}

// Release gives a spark a random share k of the stem's release velocity plus a random speed in a
// spherical direction. With k at 0 only the second part is left, which the first row forces
// through the seed. The second row goes on from the generator state the first one left.
TEST_F(ovQueenTentacleImpactBehavioursTest, ASparkDrawingNoShareLeavesAtItsSphericalSpeedOnly)
{
    const mlVector3D at(5.0f, 2.0f, 3.0f);
    auto& sparks = Start<ovParticleEmitterBehaviour_QueenTentacleImpactSparks>(E::EventType_QueenTentacleImpactSparks,
                                                                              at, mlVector3D(0.0f, 0.0f, 1.0f));
    // The state whose next draw is 0: k = 0.
    uint32_t zeroNext = 0;
    // The generator's own step, searched for the state that leads to 0. The multiplier is odd, so
    // exactly one of the 65536 states does, and the search cannot come back empty.
    for (uint32_t s = 0; s < 65536; ++s)
        if ((s * 3141u + 13867u) % 65536u == 0u)
            zeroNext = s;
    const struct
    {
        const char* name;
        bool noShare;
    } rows[] = {{"k = 0", true}, {"any k", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        if (row.noShare)
            m_random.Seed(zeroNext);
        // The copy is taken before Release so that it yields the same draws: first the share, then
        // the speed. Another order in Release would break the expected values here.
        shRandomGenerator g = Copy();
        const float k = R(g);
        const float speed = 0.2f + 0.5f * R(g);
        ParticleBase p{};
        sparks.Release(p, nullptr, 0);
        const mlVector3D v = Velocity(p);
        if (row.noShare)
        {
            // Confirms that the seed found above really makes the next draw 0; without it the two
            // checks below would prove nothing about a spark with no share.
            EXPECT_EQ(k, 0.0f);
            EXPECT_NEAR(v.Magnitude(), speed, 1e-5f);
            EXPECT_LE(v.Magnitude(), 0.7f + 1e-5f);
        }
        // The share of the release velocity (9 up) and the spherical speed about it.
        EXPECT_NEAR((v - mlVector3D(0.0f, 0.0f, 9.0f * k)).Magnitude(), speed, 1e-4f);
        EXPECT_LE(std::fabs(Position(p).x - at.x), 0.1f + 1e-6f);
    }
}

// Both rows start at height 0.5, one with the floor 3.5 below it and the other 0.5, so a plane
// fixed at one height would fail one of them. The 40 steps of 1/30 s stay within the 1.5 s life,
// leaving the sparks time to fall and rise again.
TEST_F(ovQueenTentacleImpactBehavioursTest, FakeSparksBounceOnTheGroundFoundWhereTheyStart)
{
    const struct
    {
        const char* name;
        mlVector3D at;
        float ground;
    } rows[] = {{"over the pit", mlVector3D(0.0f, 0.0f, 0.5f), -3.0f}, {"beside it", mlVector3D(5.0f, 5.0f, 0.5f), 0.0f}};
    const mlVector3D direction(0.0f, 0.6f, 0.8f);
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto& fake = Start<ovParticleEmitterBehaviour_QueenTentacleImpactSparks2>(
            E::EventType_QueenTentacleImpactSparks2, row.at, direction);
        // As the fake spark sets it after the start.
        ovParticleEmitterStem& stem = *fake.GetStem();
        stem.SetReleaseRate(250.0f);
        stem.SetReleaseVelocity(direction * 4.5f);
        EXPECT_EQ(fake.m_groundPlane.w, row.ground);
        // Starts above both ground levels, so if no live spark is ever seen the upper bound below
        // fails.
        float lowest = 10.0f;
        int bounced = 0;
        for (int step = 0; step < 40; ++step)
        {
            stem.Update();
            for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
            {
                const ParticleBase& p = stem.GetParticleArray()[i];
                // An age of 1 or more marks a slot with no live particle, whose position must not
                // count towards the lowest point.
                if (p.m_age >= 1.0f)
                    continue;
                lowest = std::min(lowest, p.m_position.z);
                // Rising close to the ground is taken as a bounce. A spark starts at 0.5 with a
                // scatter of 0.1, above the 0.3 band, so one still rising from its release is not
                // counted. The same rise may count in several steps, so only more than 0 is asked
                // for.
                bounced += p.m_velocity.z > 0.0f && p.m_position.z < row.ground + 0.3f ? 1 : 0;
            }
        }
        EXPECT_GE(lowest, row.ground - 1e-3f);
        // Without this bound the test would also pass if the sparks hung in the air and never came
        // down to the ground.
        EXPECT_LT(lowest, row.ground + 0.3f);
        EXPECT_GT(bounced, 0);
        fake.End();
    }
}

// Follows the particle in slot 0 from the first update until its death. A step adds (1/30) / 0.7,
// about 0.048, to its age, so the twentieth check sees at most about 0.95 and the particle is
// still alive there.
TEST_F(ovQueenTentacleImpactBehavioursTest, TheExpelsPuffsShrinkFromPointSixToNothingOverTheirLife)
{
    auto& expel = Start<ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel>(
        E::EventType_QueenTentacleImpactInitialExpel, mlVector3D(5.0f, 2.0f, 3.0f));
    ovParticleEmitterStem& stem = *expel.GetStem();
    stem.Update();
    const int index = 0;
    ASSERT_LT(stem.GetParticleArray()[index].m_age, 1.0f);
    // The first age is read and not assumed to be 0, because a particle released within a step may
    // already have aged by part of it.
    const float first = stem.GetParticleArray()[index].m_age;
    for (int step = 1; step <= 20; ++step)
    {
        const ParticleBase& p = stem.GetParticleArray()[index];
        const float age = first + static_cast<float>(step - 1) * c_step / 0.7f;
        EXPECT_NEAR(p.m_age, age, 1e-4f) << step;
        EXPECT_NEAR(stem.GetRadiusFunction()(stem, p), 0.6f * (1.0f - age), 1e-4f) << step;
        stem.Update();
    }
    // Dead at 0.7 s.
    Steps(stem, 2);
    EXPECT_GE(stem.GetParticleArray()[index].m_age, 1.0f);
}
