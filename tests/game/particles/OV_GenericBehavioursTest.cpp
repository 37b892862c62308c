// The generic particle behaviours on lent stems with the game's random sequence seeded: when bursts
// stop, how trails place and speed their particles, arms, circle smoke, tornado columns, orbs and
// the order of the random draws.

#include "game/particles/OV_GenericBehaviours.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_ParticleFunctions.h"

#include "render/extras/effects/SP_EffectManager.h"

#include "shell/SH_Random.h"

#include "support/UT_CosWave.h"
#include "support/UT_RandomRotator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace genericBehavioursTest
{

// Shared by the small classes below, which override nothing but Request(), so what the tests see
// is the behaviour of their base classes.
constexpr ovParticleEmitterRequest c_request = {1, 64, ovParticleEmitterType_Standard};

class Burst : public ovParticleEmitterBehaviour_Simple
{
public:
    ovParticleEmitterRequest Request() const override { return c_request; }
};

class Ring : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    ovParticleEmitterRequest Request() const override { return c_request; }
};

class Trail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    ovParticleEmitterRequest Request() const override { return c_request; }
};

class Arm : public ovParticleEmitterBehaviour_ExplosionArm
{
public:
    ovParticleEmitterRequest Request() const override { return c_request; }
};

class Shell : public ovParticleEmitterBehaviour_Orb
{
public:
    ovParticleEmitterRequest Request() const override { return c_request; }
};

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Scales one draw to the range 0 to 1. Each call advances the generator, so the order of the calls
// in a test is itself part of what is expected.
float R(shRandomGenerator& g)
{
    return static_cast<float>(g.Get()) * shRandom::s_reciprocalMax;
}

// Steps of half a second, the sequence seeded at 500, stems of 256 particles.
class ovGenericBehavioursTest : public ::testing::Test
{
protected:
    // The game and the particle emitters keep separate step times, and both must be set to the
    // same value. The behaviours are not handed m_random, yet their draws come from its sequence,
    // so seeding it here makes every release predictable.
    void SetUp() override
    {
        ovGame::SetStepTime(0.5f);
        spxParticleEmitterBase::SetTimeStep(0.5f);
        spxEffectManager::Startup();
        m_random.Seed(c_seed);
        static const ovEmitterStemDistribution c_stems[] = {{256, 4, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
        spxEffectBase::s_isRootLevel = true;
    }
    // The stems go before the effect manager is started afresh. Both step times are globals and
    // are put back for the tests that follow.
    void TearDown() override
    {
        m_stems.reset();
        spxEffectManager::Startup();
        ovGame::SetStepTime(1.0f / 30.0f);
        spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
    }
    // ASSERT_NE needs a function returning void, so the check is an EXPECT_NE. The archive holds
    // four stems, and a stem stays taken until its behaviour ends.
    ovParticleEmitterStem& Stem(const ovParticleEmitterBehaviour& behaviour)
    {
        ovParticleEmitterStem* stem = m_stems->FindStem(behaviour.Request());
        EXPECT_NE(stem, nullptr);
        return *stem;
    }
    // Comparing this before and after a call shows whether the call drew a number, without drawing
    // one itself.
    uint32_t State() const { return m_random.GetGenerator().GetState(); }

    static constexpr uint32_t c_seed = 500;
    shRandom m_random;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

} // namespace genericBehavioursTest

using namespace genericBehavioursTest;

TEST_F(ovGenericBehavioursTest, ASimpleBurstReleasesUntilItsDurationIsPassed)
{
    Burst burst;
    ovParticleEmitterStem& stem = Stem(burst);
    burst.Begin(stem);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
    // A hundred releases a second, from an interval of 0.01 s.
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 100.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    // 0.5, 1.0, 1.5 and 2.0 s: still releasing; 2.5 s: the first step past 2.0.
    for (int step = 1; step <= 5; ++step)
    {
        burst.Update();
        EXPECT_EQ(stem.IsReleaseEnabled(), step < 5) << step;
    }
    // End comes in the test body because TearDown deletes the stems after it.
    burst.End();
}

TEST_F(ovGenericBehavioursTest, SimpleAirResistanceTakesATenthPerTickWhateverTheStep)
{
    Burst burst;
    Particle p{};
    p.m_velocity = mlVector3DPacked(10.0f, 0.0f, -20.0f);
    burst.m_airResistance = 0.1f;
    // The arguments after the step are the first and last particle, both included, then a factor
    // on ageing: the age grows by 0.25 * 1.0.
    burst.Tick(0.25f, 0, 0, 1.0f, &p);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 9.0f);
    EXPECT_FLOAT_EQ(p.m_velocity.z, -18.0f);
    // The move uses the velocity from before the resistance: 10 * 0.25 = 2.5, where the reduced 9
    // would give 2.25. The second tick adds 9 * 0.25 and reaches 4.75.
    EXPECT_FLOAT_EQ(p.m_position.x, 2.5f);
    EXPECT_FLOAT_EQ(p.m_age, 0.25f);
    // Without it the base motion: the velocity kept.
    burst.m_airResistance = 0.0f;
    burst.Tick(0.25f, 0, 0, 1.0f, &p);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 9.0f);
    EXPECT_FLOAT_EQ(p.m_position.x, 4.75f);
}

TEST_F(ovGenericBehavioursTest, JitterIsDrawnZThenYThenX)
{
    Burst burst;
    ovParticleEmitterStem& stem = Stem(burst);
    burst.Begin(stem);
    stem.SetPosition(mlVector3D(1, 2, 3));
    burst.m_speedMax = 2.0f;
    burst.m_boxMin = mlVector3D(-1, -2, -3);
    burst.m_boxMax = mlVector3D(1, 2, 3);
    Particle p{};
    burst.Release(p, nullptr, 0);
    // A second generator with the same seed replays the sequence. The values match only if neither
    // lending the stem nor Begin draws a number before the release.
    shRandomGenerator g(c_seed);
    // The initialisers of one declaration run from left to right, so this line draws for z, y and
    // x in turn. With a top speed of 2, each component lies between -2 and 2.
    const float vz = -2 + 4 * R(g), vy = -2 + 4 * R(g), vx = -2 + 4 * R(g);
    const float pz = -3 + 6 * R(g), py = -2 + 4 * R(g), px = -1 + 2 * R(g);
    EXPECT_FLOAT_EQ(p.m_velocity.x, vx);
    EXPECT_FLOAT_EQ(p.m_velocity.y, vy);
    EXPECT_FLOAT_EQ(p.m_velocity.z, vz);
    EXPECT_FLOAT_EQ(p.m_position.x, 1 + px);
    EXPECT_FLOAT_EQ(p.m_position.y, 2 + py);
    EXPECT_FLOAT_EQ(p.m_position.z, 3 + pz);
    EXPECT_EQ(p.m_age, 0.0f);

    // A ring: angle, then speed, in the plane of its axes.
    Ring ring;
    ring.m_ringAxisA = mlVector3D(0, 1, 0);
    ring.m_ringAxisB = mlVector3D(0, 0, 1);
    ring.m_speedMin = 1.0f;
    ring.m_speedMax = 3.0f;
    ovParticleEmitterStem& ringStem = Stem(ring);
    ring.Begin(ringStem);
    // The burst's release used up six draws, so the sequence is seeded again. That happens after
    // Begin, just before the release under test.
    m_random.Seed(c_seed);
    ring.Release(p, nullptr, 0);
    shRandomGenerator h(c_seed);
    const float angle = 6.28318548f * R(h);
    const float speed = 1 + 2 * R(h);
    EXPECT_NEAR(p.m_velocity.y, std::cos(angle) * speed, 1e-5f);
    EXPECT_NEAR(p.m_velocity.z, std::sin(angle) * speed, 1e-5f);
    // Both ring axes have no x, so x stays exactly 0 whatever the angle.
    EXPECT_EQ(p.m_velocity.x, 0.0f);
    burst.End();
    ring.End();
}

TEST_F(ovGenericBehavioursTest, ATrailSpreadsItsStepsReleasesAlongThePathMoved)
{
    Trail trail;
    ovParticleEmitterStem& stem = Stem(trail);
    trail.m_velocityFactor = 0.5f;
    trail.Begin(stem, mlVector3D(0, 0, 0));
    stem.SetReleaseRate(8.0f); // four releases in a step of 0.5 s

    // Begun at the origin: the first move keeps the release velocity.
    trail.Update();
    trail.SetAttachedObjectPosition(mlVector3D(4, 0, 0));
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
    EXPECT_EQ(trail.m_objectPosition.x, 4.0f);

    // A second report in the same step (no time passed) changes no velocity but records the place.
    trail.Update();
    trail.SetAttachedObjectPosition(mlVector3D(8, 0, 0));
    trail.SetAttachedObjectPosition(mlVector3D(9, 0, 0));
    // The object moved 4 units in half a second, which is 8 a second, and the velocity factor
    // halves that to 4. The report at 9 would have changed it, had it not come with no time
    // passed.
    EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().x, (8.0f - 4.0f) / 0.5f * 0.5f);
    EXPECT_EQ(trail.m_objectPosition.x, 9.0f);

    // The next step runs from 4 to 9 and its releases are spread over that path.
    trail.Update();
    ASSERT_EQ(trail.m_releaseExpected, stem.GetReleaseCountExpectedNextUpdate());
    // Guards the loop below, which would check nothing with no releases, and the division by n.
    ASSERT_GT(trail.m_releaseExpected, 0);
    const float n = static_cast<float>(trail.m_releaseExpected);
    for (int i = 0; i < trail.m_releaseExpected; ++i)
    {
        Particle p{};
        trail.Release(p, nullptr, i);
        // With four releases they stand at 4, 5.25, 6.5 and 7.75. None stands at 9, the end of the
        // path, where the next step's path starts.
        EXPECT_FLOAT_EQ(p.m_position.x, 4.0f + 5.0f * static_cast<float>(i) / n) << i;
    }

    // A step expecting no release leaves the release where the base put it.
    trail.m_releaseExpected = 0;
    Particle p{};
    // With zero releases there is no fraction i / n to place the particle by, so it stays at the
    // latest reported position.
    trail.Release(p, nullptr, 0);
    EXPECT_EQ(p.m_position.x, 9.0f);
    trail.End();
}

TEST_F(ovGenericBehavioursTest, AnArmFliesUnderGravityWithDampingAndStopsReleasingAfterItsDuration)
{
    Arm arm;
    ovParticleEmitterStem& stem = Stem(arm);
    arm.Begin(stem, mlVector3D(0, 0, 0));
    arm.m_duration = 1.0f;
    arm.m_body.SetVelocity(mlVector3D(10, 0, 0));
    arm.Update();
    // Damped to 9.5, then gravity for half a second: (9.5, 0, -4.9), moved by half of that.
    EXPECT_FLOAT_EQ(arm.m_body.GetVelocity().x, 9.5f);
    // Gravity is added after the damping: damped as well, it would be -4.655. The position then
    // moves by the new velocity, not the old one.
    EXPECT_FLOAT_EQ(arm.m_body.GetVelocity().z, -4.9f);
    EXPECT_FLOAT_EQ(arm.m_body.GetPosition().x, 4.75f);
    EXPECT_FLOAT_EQ(arm.m_body.GetPosition().z, -2.45f);
    // The stem follows the body, so later releases start from where the arm has flown to.
    EXPECT_FLOAT_EQ(stem.GetPosition().x, 4.75f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    arm.Update();
    EXPECT_TRUE(stem.IsReleaseEnabled()); // 1.0 s: not past
    arm.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // The release velocity stays zero although the arm moves: the particles do not inherit its
    // speed.
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
    arm.End();
}

TEST_F(ovGenericBehavioursTest, CircleSmokeShadesWithAPeriodOfFiftyReleasesAndStopsAfterHalfASecond)
{
    ovParticleEmitterBehaviour_CircleSmoke smoke;
    ovParticleEmitterStem& stem = Stem(smoke);
    smoke.Begin(stem, mlVector3D(1, 2, 3), mlVector3D(0, 0, 1));
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_UsePadFadeParabola);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    // A timer below zero backdates the release, so a first step of 0.5 s releases for 0.7 s.
    EXPECT_FLOAT_EQ(stem.GetReleaseTimer(), -0.2f);
    EXPECT_EQ(smoke.m_stepsLeft, 1); // half a second of steps of half a second
    // More than two periods, which leaves 70 pairs that lie 50 releases apart.
    uint32_t greys[120];
    for (uint32_t& grey : greys)
    {
        Particle p{};
        // The index passed is 0 each time, so the shade has to advance by a count that the smoke
        // keeps itself.
        smoke.Release(p, nullptr, 0);
        grey = p.m_user;
        EXPECT_EQ(grey >> 24, 0xFFu);
        // In the plane, at 3.6 to 3.7 a second.
        EXPECT_NEAR(p.m_velocity.z, 0.0f, 1e-6f);
        const float speed = mlVector3D(p.m_velocity).Magnitude();
        EXPECT_TRUE(speed >= 3.6f - 1e-5f && speed <= 3.7f + 1e-5f) << speed;
    }
    EXPECT_EQ(greys[0], 0xFFFFFFFFu);
    // Half a period in, the grey is at three quarters of white: 255 * 0.75 = 191.25, cut to 191.
    EXPECT_EQ(greys[25] & 0xFF, static_cast<uint32_t>(255.0f * 0.75f));
    for (int i = 0; i + 50 < 120; ++i)
        EXPECT_EQ(greys[i], greys[i + 50]) << i;
    EXPECT_NE(greys[1], greys[0]);

    // Drifts up: the velocity relaxes towards (0, 0, 0.8).
    Particle p{};
    p.m_velocity = mlVector3DPacked(2.0f, 0.0f, 0.0f);
    smoke.Tick(0.5f, 0, 0, 0.5f, &p);
    // Half a second closes half of the gap to the target: x goes from 2 to 1 and z from 0 to 0.4.
    // The age grows by 0.5 * 0.5, the step times the ageing factor.
    EXPECT_FLOAT_EQ(p.m_velocity.x, 1.0f);
    EXPECT_FLOAT_EQ(p.m_velocity.z, 0.4f);
    EXPECT_FLOAT_EQ(p.m_age, 0.25f);

    smoke.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    // A countdown started at 0 stops at once, not after running below zero.
    smoke.Begin(stem, mlVector3D(1, 2, 3), mlVector3D(0, 0, 1));
    // Set by hand after Begin, which here would have counted one step.
    smoke.m_stepsLeft = 0;
    smoke.Update();
    EXPECT_FALSE(stem.IsReleaseEnabled());
    smoke.End();
}

TEST_F(ovGenericBehavioursTest, TheTornadoRegroupsAtThe22ndReleaseThenEvery21st)
{
    ovParticleEmitterBehaviour_TornadoSwirl tornado;
    ovParticleEmitterStem& stem = Stem(tornado);
    // Every first column stands at the position.
    tornado.Begin(stem, mlVector3D(5, 5, 0), 2.0f);
    for (const mlVector3D& centre : tornado.m_columnCentres)
    {
        EXPECT_EQ(centre.x, 5.0f);
        EXPECT_EQ(centre.y, 5.0f);
    }
    EXPECT_EQ(tornado.m_columnStart.x, 5.0f);
    EXPECT_EQ(stem.Parameter(0).x, 6.2831855f);
    std::vector<int> regroups;
    for (int release = 1; release <= 70; ++release)
    {
        const uint32_t before = State();
        Particle p{};
        tornado.Release(p, nullptr, 0);
        // Only a regroup draws random numbers, so a changed state marks one. A draw added to the
        // ordinary release would show up here as a regroup at every release.
        if (State() != before)
            regroups.push_back(release);
        // On its column, facing out of it.
        const int k = (tornado.m_releaseCounter - 1) & 3;
        // The release has already advanced the counter, hence the minus one; the mask cycles
        // through the four columns. The particle stands 2 units from the column's centre, the
        // radius given to Begin.
        EXPECT_FLOAT_EQ(p.m_position.x, tornado.m_columnCentres[k].x + 2.0f * tornado.m_columnDirections[k].x);
    }
    EXPECT_EQ(regroups, (std::vector<int>{22, 43, 64}));
    // After three regroups the first column still stands at the tornado's own position.
    EXPECT_EQ(tornado.m_columnCentres[0].x, 5.0f);
    tornado.End();
}

TEST_F(ovGenericBehavioursTest, AnOrbNeverAgesItsParticlesAndTurnsThemByTheRotator)
{
    // Zero angles: the rotator turns nothing.
    for (int i = 0; i < utRandomRotator::c_yCount; ++i)
    {
        utRandomRotator::s_rotationAroundYSin[i] = 0.0f;
        utRandomRotator::s_rotationAroundYCos[i] = 1.0f;
        // The loop runs to the y count, so the x and z tables are filled completely only while
        // neither is longer than the y table.
        if (i < utRandomRotator::c_xCount)
            utRandomRotator::s_rotationAroundXSin[i] = 0.0f, utRandomRotator::s_rotationAroundXCos[i] = 1.0f;
        if (i < utRandomRotator::c_zCount)
            utRandomRotator::s_rotationAroundZSin[i] = 0.0f, utRandomRotator::s_rotationAroundZCos[i] = 1.0f;
    }
    // Marks the tables as already drawn, so that the values written above stay in use.
    utRandomRotator::s_rotationTablesInitialised = true;

    Shell orb;
    ovParticleEmitterStem& stem = Stem(orb);
    orb.Begin(stem, mlVector3D(1, 1, 1), 2.0f, 10);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    Particle* particles = stem.GetParticleArray();
    for (int i = 0; i < 10; ++i)
    {
        // For an orb the velocity field holds a unit direction from the centre, not a speed.
        EXPECT_NEAR(mlVector3D(particles[i].m_velocity).Magnitude(), 1.0f, 1e-5f);
        // An age other than zero, so that both ageing and a reset would be noticed.
        particles[i].m_age = 0.3f;
    }
    const mlVector3D before(particles[4].m_velocity);
    for (int tick = 0; tick < 5; ++tick)
        orb.Tick(0.5f, 0, 9, 0.0001f, particles);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(particles[i].m_age, 0.3f);
    EXPECT_FLOAT_EQ(particles[4].m_velocity.x, before.x);
    // The position is worked out afresh as centre plus radius times direction: five ticks leave it
    // at 1 + 2 * x instead of adding up.
    EXPECT_FLOAT_EQ(particles[4].m_position.x, 1.0f + 2.0f * before.x);
    orb.End();

    // A quarter turn about z alone: x goes to y.
    utRandomRotator::s_rotationAroundZSin[3] = 1.0f;
    utRandomRotator::s_rotationAroundZCos[3] = 0.0f;
    // Entry 0 of the x and y tables still turns nothing, so only the z entry set above acts.
    const mlVector3D turned = utRandomRotator(0, 0, 3).RotateVector(mlVector3D(1, 0, 0));
    EXPECT_FLOAT_EQ(turned.y, 1.0f);
    EXPECT_FLOAT_EQ(turned.x, 0.0f);
    // The tables stay as set: they are drawn once per program, and no other test reads them.
}

TEST_F(ovGenericBehavioursTest, BallisticSpreadAndDrag)
{
    class Shot : public ovParticleEmitterBehaviour_Ballistic
    {
    public:
        ovParticleEmitterRequest Request() const override { return c_request; }
    } shot;
    ovParticleEmitterStem& stem = Stem(shot);
    // The qualified call runs the root class's Begin alone, which takes just the stem. The spread
    // is set by hand afterwards.
    shot.ovParticleEmitterBehaviour::Begin(stem);
    shot.m_spread = 1.0f;
    Particle p{};
    shot.Release(p, nullptr, 0);
    shRandomGenerator g(c_seed);
    // x first here.
    EXPECT_FLOAT_EQ(p.m_velocity.x, -1 + 2 * R(g));
    EXPECT_FLOAT_EQ(p.m_velocity.y, -1 + 2 * R(g));
    p.m_velocity = mlVector3DPacked(4.0f, 0.0f, 0.0f);
    shot.m_acceleration = mlVector3D(0, 0, -2);
    shot.m_drag = 0.5f;
    shot.Tick(0.5f, 0, 0, 1.0f, &p);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 3.0f);
    // Acceleration comes before drag: -2 * 0.5 = -1, then a quarter is taken off (0.5 * 0.5),
    // which leaves -0.75. In the other order it would stay -1. Along x, 4 loses the same quarter
    // and becomes 3.
    EXPECT_FLOAT_EQ(p.m_velocity.z, -0.75f);
    shot.End();
}

TEST_F(ovGenericBehavioursTest, ACosWaveRepeatsEveryPeriod)
{
    // The period is 100 and the phase counts in the same units: 50 is half a turn and gives -1, 25
    // is a quarter turn and gives 0.
    utCosWave wave(100.0f, 0.0f);
    EXPECT_FLOAT_EQ(wave(), 1.0f);
    wave.m_phase = 50.0f;
    EXPECT_NEAR(wave(), -1.0f, 1e-5f);
    wave.m_phase = 25.0f;
    EXPECT_NEAR(wave(), 0.0f, 1e-5f);
}
