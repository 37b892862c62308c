// Laser impacts and the laser smoulder on lent stems: their countdowns (stopping at 0 or below), the
// kicks of their releases in draw order, and the falling-spark motion they share with the agent's
// impact sparks.

#include "game/particles/behaviours/OV_LaserImpactBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/incidentals/OV_IncidentalObject.h"
#include "game/particles/behaviours/OV_AgentBoltHomingEffects.h"
#include "game/particles/behaviours/OV_AgentSpreadBeamZidoderEffects.h"
#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"

#include <cmath>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

class ovLaserImpactBehavioursTest : public ovTest::BehaviourFixture
{
};

} // namespace

TEST_F(ovLaserImpactBehavioursTest, FallingSparksTakeTheAgeStepInTheirGravityTerm)
{
    ovParticleEmitterBehaviour_LaserImpact laser;
    ovParticleEmitterBehaviour_CreatureLaserImpact creature;
    ovParticleEmitterBehaviour_QuinBoltWorldImpact bolt;
    ovParticleEmitterBehaviour_QuinSpreadWorldImpact spread;
    ovParticleEmitterBehaviour_ScrapeSparks scrape;
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
    } users[] = {{"laser", laser}, {"creature", creature}, {"bolt", bolt}, {"spread", spread}, {"scrape", scrape}};
    const struct
    {
        float dt, life;
    } steps[] = {{1.0f / 30.0f, 0.5f}, {1.0f / 30.0f, 1.0f}, {1.0f / 60.0f, 0.3f}};
    for (const auto& user : users)
    {
        for (const auto& s : steps)
        {
            SCOPED_TRACE(::testing::Message() << user.name << " dt " << s.dt << " life " << s.life);
            Particle p[2] = {};
            p[0].m_velocity = mlVector3DPacked(1.0f, -2.0f, 3.0f);
            p[0].m_position = mlVector3DPacked(5.0f, 5.0f, 5.0f);
            const float k = s.dt / s.life;
            user.behaviour.Tick(s.dt, 0, 0, 1.0f / s.life, p);
            EXPECT_FLOAT_EQ(p[0].m_age, k);
            EXPECT_FLOAT_EQ(p[0].m_position.x, 5.0f + s.dt);
            EXPECT_FLOAT_EQ(p[0].m_position.y, 5.0f - 2.0f * s.dt);
            EXPECT_FLOAT_EQ(p[0].m_position.z, 5.0f + 3.0f * s.dt - 0.5f * 9.8f * k * k);
            EXPECT_FLOAT_EQ(p[0].m_velocity.x, 1.0f);
            EXPECT_FLOAT_EQ(p[0].m_velocity.z, 3.0f - 9.8f * s.dt);
            // The second record is outside the range, and an empty range moves nothing.
            EXPECT_EQ(p[1].m_age, 0.0f);
            user.behaviour.Tick(s.dt, 1, 0, 1.0f / s.life, p);
            EXPECT_FLOAT_EQ(p[0].m_age, k);
        }
    }
    // The case of the table at 30 steps a second and a life of half a second, from rest.
    Particle still{};
    laser.Tick(1.0f / 30.0f, 0, 0, 2.0f, &still);
    EXPECT_FLOAT_EQ(still.m_position.z, -0.5f * 9.8f / 225.0f);
}

TEST_F(ovLaserImpactBehavioursTest, CountdownsStopReleaseAtZeroOrBelow)
{
    ovParticleEmitterBehaviour_LaserImpact laser;
    ovParticleEmitterBehaviour_CreatureLaserImpact creature;
    ovParticleEmitterBehaviour_LaserSmolder smolder;
    struct Counted
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        int32_t& framesLeft;
    };
    const Counted counted[] = {{"laser", laser, laser.m_framesLeft},
                               {"creature", creature, creature.m_framesLeft},
                               {"smolder", smolder, smolder.m_framesLeft}};
    // Start count, updates that still release: N - 1 for N above 0; a count of 0 or below stops at
    // the first update instead of releasing until the level ends.
    const struct
    {
        int32_t start;
        int releasing;
    } cases[] = {{3, 2}, {2, 1}, {1, 0}, {0, 0}, {-4, 0}};
    for (const Counted& c : counted)
    {
        EXPECT_EQ(c.framesLeft, 0) << c.name; // as built
        const ovParticleEmitterRequest request = c.behaviour.Request();
        EXPECT_EQ(request.m_minimumCount, 20);
        EXPECT_EQ(request.m_wantedCount, 20);
        EXPECT_EQ(request.m_type, ovParticleEmitterType_Standard);
        for (const auto& k : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.name << " from " << k.start);
            ovParticleEmitterStem& stem = Stem(c.behaviour);
            c.behaviour.ovParticleEmitterBehaviour::Begin(stem);
            stem.EnableRelease(true);
            c.framesLeft = k.start;
            int releasing = 0;
            for (int update = 0; update < 6; ++update)
            {
                c.behaviour.Update();
                releasing += stem.IsReleaseEnabled() ? 1 : 0;
            }
            EXPECT_EQ(releasing, k.releasing);
            c.behaviour.End();
        }
    }
}

TEST_F(ovLaserImpactBehavioursTest, ImpactKicksFollowTheirDraws)
{
    ovParticleEmitterBehaviour_LaserImpact laser;
    ovParticleEmitterBehaviour_CreatureLaserImpact creature;
    ovParticleEmitterStem& laserStem = Stem(laser);
    laser.ovParticleEmitterBehaviour::Begin(laserStem);
    ovParticleEmitterStem& creatureStem = Stem(creature);
    creature.ovParticleEmitterBehaviour::Begin(creatureStem);
    laserStem.SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));

    // A world impact from rest: up to 3 sideways, 0 to 10 up (a, then b, then c).
    for (int i = 0; i < 8; ++i)
    {
        shRandomGenerator g = Copy();
        const float a = 10.0f * R(g), b = 6.0f * R(g), c = 6.0f * R(g);
        Particle p{};
        laser.Release(p, nullptr, 0);
        EXPECT_FLOAT_EQ(p.m_velocity.x, -3.0f + c);
        EXPECT_FLOAT_EQ(p.m_velocity.y, -3.0f + b);
        EXPECT_FLOAT_EQ(p.m_velocity.z, a);
        EXPECT_GE(p.m_velocity.z, 0.0f);
        EXPECT_EQ(p.m_position.z, 3.0f);
        EXPECT_EQ(State(), g.GetState());
    }
    // A creature impact spreads the release speed over a point of the cube, z drawn first.
    creatureStem.SetReleaseVelocity(mlVector3D(0.0f, 3.0f, 4.0f));
    shRandomGenerator g = Copy();
    const float z = -1.0f + 2.0f * R(g), y = -1.0f + 2.0f * R(g), x = -1.0f + 2.0f * R(g);
    Particle p{};
    creature.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 5.0f * x);
    EXPECT_FLOAT_EQ(p.m_velocity.y, 5.0f * y);
    EXPECT_FLOAT_EQ(p.m_velocity.z, 5.0f * z);
    // From a zero release velocity it has no speed at all, though it still draws.
    creatureStem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.0f));
    for (int i = 0; i < 8; ++i)
    {
        const uint32_t before = State();
        creature.Release(p, nullptr, 0);
        EXPECT_EQ(mlVector3D(p.m_velocity).MagnitudeSquared(), 0.0f);
        EXPECT_NE(State(), before);
    }
    laser.End();
    creature.End();
}

TEST_F(ovLaserImpactBehavioursTest, ASmoulderTurnsItsOffsetJittersAndDrifts)
{
    ovParticleEmitterBehaviour_LaserSmolder smolder;
    EXPECT_EQ(TextureName(smolder.m_texture), "swirl");
    ovParticleEmitterStem& stem = Stem(smolder);
    smolder.ovParticleEmitterBehaviour::Begin(stem);
    stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 1.0f));
    smolder.m_spinOffset = mlVector3D(2.0f, 0.0f, 0.0f);
    smolder.m_spin = mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), 0.5f * 3.14159265f);
    smolder.m_jitter = 0.5f;
    smolder.m_drift = mlVector3D(0.0f, 0.0f, 0.25f);
    smolder.m_framesLeft = 5;

    smolder.Update(); // a quarter turn about z
    EXPECT_NEAR(smolder.m_spinOffset.x, 0.0f, 1e-3f);
    EXPECT_NEAR(smolder.m_spinOffset.y, 2.0f, 1e-3f);
    EXPECT_EQ(smolder.m_framesLeft, 4);

    shRandomGenerator g = Copy();
    const float jz = -0.5f + R(g), jy = -0.5f + R(g), jx = -0.5f + R(g);
    Particle p{};
    smolder.Release(p, nullptr, 0);
    EXPECT_NEAR(p.m_velocity.x, smolder.m_spinOffset.x + jx, 1e-6f);
    EXPECT_NEAR(p.m_velocity.y, smolder.m_spinOffset.y + jy, 1e-6f);
    EXPECT_NEAR(p.m_velocity.z, 1.0f + jz, 1e-6f);

    // The drift goes on once a call, whatever the step; then the straight base motion.
    const mlVector3D before(p.m_velocity);
    smolder.Tick(0.5f, 0, 0, 1.0f, &p);
    EXPECT_FLOAT_EQ(p.m_velocity.z, before.z + 0.25f);
    EXPECT_FLOAT_EQ(p.m_position.z, 0.5f * (before.z + 0.25f));
    smolder.Tick(0.01f, 0, 0, 1.0f, &p);
    EXPECT_FLOAT_EQ(p.m_velocity.z, before.z + 0.5f);
    smolder.End();
}
