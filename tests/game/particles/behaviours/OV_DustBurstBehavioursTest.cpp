// The dust bursts: the ceiling dust's settings and downward spread, the wave that swells its fall,
// the splash dust leaving flat and rising only by its acceleration, and both stopping after 0.3 s.

#include "game/particles/behaviours/OV_DustBurstBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include "support/ML_Scalar.h"

#include <algorithm>
#include <cmath>

namespace
{

using ovDustBurstBehavioursTest = ovTest::BehaviourFixture;

} // namespace

// The first checks read the freshly constructed behaviour and the later ones the state after
// Begin. The wave's step shows the difference: it starts as a hundredth of a turn and Begin makes
// it a forty-fifth.
TEST_F(ovDustBurstBehavioursTest, CeilingDustSettings)
{
    ovParticleEmitterBehaviour_DustFromCeiling2 dust;
    EXPECT_EQ(dust.Request().m_wantedCount, 100);
    EXPECT_EQ(dust.Request().m_minimumCount, 100);
    EXPECT_EQ(TextureName(dust.m_texture), "OpaqueSmoke");
    EXPECT_FLOAT_EQ(dust.m_fallWave.m_step, c_mlTwoPi / 100.0f);
    ovParticleEmitterStem& stem = Stem(dust);
    dust.Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f));
    // At this rate one update asks for about 267 particles, far more than the 100 records. With a
    // life of 4 s none expires within the ten updates, so the stem is full at the end.
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 8000.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 4.0f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 4.0f);
    EXPECT_EQ(stem.GetRadius(), 1.0f);
    EXPECT_EQ(stem.GetRadiusDelta(), 1.0f);
    EXPECT_EQ(stem.GetColor().a, 0.25f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeComplementParabola);
    EXPECT_EQ(stem.GetPosition().z, 3.0f);
    // The phase counts updates and the step turns that count into an angle, so one swell of the
    // wave takes 45 updates, or 1.5 s.
    EXPECT_FLOAT_EQ(dust.m_fallWave.m_step, c_mlTwoPi / 45.0f);
    EXPECT_EQ(dust.m_fallWave.m_phase, 0.0f);
    // Nine updates release; the tenth passes 0.3 s. The wave counts one an update.
    for (int update = 1; update <= 10; ++update)
    {
        stem.Update();
        EXPECT_EQ(stem.IsReleaseEnabled(), update < 10) << update;
        // The phase also moves on the tenth update, the one that ends the release.
        EXPECT_EQ(dust.m_fallWave.m_phase, static_cast<float>(update));
    }
    // A hundred records of 8000 a second: the last releases fill the stem.
    EXPECT_EQ(Alive(stem), 100);
    dust.End();
}

// The test copies the random generator before a release and repeats the draws on the copy, so it
// can predict the vertical speed exactly. The sideways speed and the position are held to bounds
// only.
TEST_F(ovDustBurstBehavioursTest, CeilingDustLeavesBetweenFiveDownAndFourAndAHalfUp)
{
    ovParticleEmitterBehaviour_DustFromCeiling2 dust;
    ovParticleEmitterStem& stem = Stem(dust);
    dust.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f));
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int i = 0; i < 400; ++i)
    {
        // The wave runs through its whole cycle over the releases.
        dust.m_fallWave.Advance();
        // The copy must be taken before Release, which moves the real generator on. The vertical
        // speed uses the fourth draw, so three are thrown away first.
        shRandomGenerator g = Copy();
        for (int draw = 0; draw < 3; ++draw)
            g.Get();
        const float vz = -3.5f + 7.0f * R(g);
        // The wave runs from -1 to 1, which puts the fall between -3 and -5.5. With the release
        // speed of 4 and a jitter of 3.5 either way, the extremes are 4 - 3.5 - 5.5 = -5 and 4 +
        // 3.5 - 3 = 4.5.
        const float fall = -3.0f - 1.25f * (1.0f + dust.m_fallWave());
        ovParticleEmitterBehaviour::ParticleBase p = {};
        dust.Release(p, nullptr, 0);
        EXPECT_NEAR(p.m_velocity.z, 4.0f + vz + fall, 1e-4f);
        EXPECT_LE(std::fabs(p.m_velocity.x), 2.0f);
        EXPECT_LE(std::fabs(p.m_position.y), 0.7f);
        lowest = std::min(lowest, p.m_velocity.z);
        highest = std::max(highest, p.m_velocity.z);
    }
    EXPECT_GE(lowest, -5.0f - 1e-4f);
    EXPECT_LE(highest, 4.5f + 1e-4f);
    // The bounds above would also hold for a jitter that is too small. These two checks demand
    // that the releases really spread towards both ends.
    EXPECT_LT(lowest, -4.0f);
    EXPECT_GT(highest, 3.0f);
    // Then pulled down at 3.
    ovParticleEmitterBehaviour::ParticleBase p = {};
    dust.Tick(c_step, 0, 0, 0.25f, &p);
    // Starting from rest, one tick gives a speed of -0.1, and the position moves by the mean of
    // the old and new speed, half of that times the step.
    EXPECT_FLOAT_EQ(p.m_velocity.z, -3.0f * c_step);
    EXPECT_FLOAT_EQ(p.m_position.z, -1.5f * c_step * c_step);
    EXPECT_FLOAT_EQ(p.m_age, 0.25f * c_step);
    dust.End();
}

TEST_F(ovDustBurstBehavioursTest, SplashDustLeavesFlatAndRisesOnlyByItsAcceleration)
{
    ovParticleEmitterBehaviour_BuildingSplashDust dust;
    ovParticleEmitterStem& stem = Stem(dust);
    dust.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < 20; ++i)
    {
        shRandomGenerator g = Copy();
        for (int draw = 0; draw < 3; ++draw)
            g.Get();
        // The draws must be repeated in this order: both wide ones, then both narrow ones. The
        // wide pair is scaled by 40 and the narrow pair adds up to 0.5 either way, so wide and
        // narrow draws of 0.75 give 20 + 0.25 = 20.25.
        const float ax = -1.0f + 2.0f * R(g);
        const float ay = -1.0f + 2.0f * R(g);
        const float bx = -0.5f + R(g);
        const float by = -0.5f + R(g);
        ovParticleEmitterBehaviour::ParticleBase p = {};
        dust.Release(p, nullptr, 0);
        // The release velocity (1, 0, 0) is discarded.
        EXPECT_NEAR(p.m_velocity.x, 40.0f * ax + bx, 1e-3f);
        EXPECT_NEAR(p.m_velocity.y, 40.0f * ay + by, 1e-3f);
        EXPECT_EQ(p.m_velocity.z, 0.0f);
        EXPECT_LE(std::fabs(p.m_position.z), 0.35f);
        // Kept before the tick, which moves the particle from its random starting height.
        const float z = p.m_position.z;
        dust.Tick(c_step, 0, 0, 1.0f / 6.0f, &p);
        EXPECT_FLOAT_EQ(p.m_velocity.z, 2.2f * c_step);
        EXPECT_FLOAT_EQ(p.m_position.z, z + 1.1f * c_step * c_step);
    }
    dust.End();
}
