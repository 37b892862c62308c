// The exploding spit's sword sparks and orb and the embers' trails and sucks, started as their starters
// start them: settings, the sparks' rise, the orb's fade and where a sucked speck dies.

#include "game/particles/behaviours/OV_SpitExplosionBehaviours.h"

#include "tests/game/particles/behaviours/OV_MutantEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <algorithm>
#include <cmath>

namespace
{

using ovSpitExplosionBehavioursTest = ovTest::MutantEffectFixture;

} // namespace

// Runs four effects of the exploding spit through the event manager's pools and compares them with
// worked-out values. The fixture's Start begins a behaviour at a point, while Take only hands over
// the behaviour and its stem, so that the orb can be begun by hand. Single particles are released
// and ticked outside the stem to follow their motion. Stepping the stem itself shows when release
// stops and when the behaviour ends.
TEST_F(ovSpitExplosionBehavioursTest, TheFamilysSettings)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto& sparks = Start<ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks>(
        E::EventType_MutantSpitExplosionSwordsSparks, at);
    auto& trail = Start<ovParticleEmitterBehaviour_SubProjectileTrail>(E::EventType_SubProjectileTrail, at);
    auto& suck = Start<ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck>(
        E::EventType_MutantSpitSubProjectileStreakSuck, at);
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour& behaviour;
        int count;
        ovParticleEmitterType type;
        float rate, life, radius, green;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
    } rows[] = {
        {"sparks", sparks, 250, ovParticleEmitterType_Rotate, 250.0f, 1.0f, 0.3f, 0.4f,
         spxParticleEmitterBase::ColorFunction_Default, "mutantswordsparks"},
        {"trail", trail, 125, ovParticleEmitterType_Standard, 125.0f, 1.0f, 0.1f, 0.4f,
         spxParticleEmitterBase::ColorFunction_Default, "mutantswordsparks"},
        {"suck", suck, 100, ovParticleEmitterType_Standard, 285.0f, 0.35f, 0.02f, 0.5f,
         ovParticleColorFunction_FadeAlphaIn, "atom"},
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
        EXPECT_EQ(stem.GetRadiusDelta(), -row.radius);
        EXPECT_EQ(stem.GetColor().a, 1.0f);
        EXPECT_EQ(stem.GetColor().r, 1.0f);
        EXPECT_EQ(stem.GetColor().g, row.green);
        EXPECT_EQ(stem.GetColor().b, 0.1f);
        EXPECT_EQ(stem.GetPixelBlend(), 10);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(stem.GetPosition().z, 3.0f);
        EXPECT_EQ(stem.GetReleaseVelocity().z, 0.0f);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
    }
    // Sparks and trail share a base class that holds the velocity factor and the object's
    // position, so both are read through it. The suck is not checked here.
    for (const ovParticleEmitterBehaviour_GenericSmokeTrail* fiery :
         {static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(&sparks),
          static_cast<ovParticleEmitterBehaviour_GenericSmokeTrail*>(&trail)})
    {
        EXPECT_EQ(fiery->m_velocityFactor, 0.1f);
        EXPECT_FLOAT_EQ(fiery->GetStem()->Parameter(0).x, 12.566371f);
        EXPECT_EQ(fiery->m_objectPosition.y, 2.0f);
    }

    // An ember's trail: the velocity jittered by a cube of 0.3, the place by one of 0.05, slowing by
    // 0.07 a tick.
    ParticleBase p{};
    // Start left the release velocity at zero. A large one along x makes the jitter easy to tell
    // apart: the result must lie between 9.7 and 10.3.
    trail.GetStem()->SetReleaseVelocity(mlVector3D(10.0f, 0.0f, 0.0f));
    trail.Release(p, nullptr, 0);
    EXPECT_NEAR(p.m_velocity.x, 10.0f, 0.3f);
    EXPECT_NEAR(p.m_position.x, 1.0f, 0.05f);
    const float vx = p.m_velocity.x;
    trail.Tick(0.1f, 0, 0, 1.0f, &p);
    // The loss is a fixed share per tick and is not scaled by the step: even a tick of 0.1 s takes
    // just 7%.
    EXPECT_FLOAT_EQ(p.m_velocity.x, vx * 0.93f);
}

TEST_F(ovSpitExplosionBehavioursTest, ASwordSparkRisesAtTwoToEightAFiveOnAverage)
{
    const mlVector3D at(0.0f, 0.0f, 1.0f);
    auto& sparks = Start<ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks>(
        E::EventType_MutantSpitExplosionSwordsSparks, at);
    // The first: (0, 0, 5) plus the cube of 3 (drawn z, y, x), then the place by a cube of 0.3.
    shRandomGenerator g = Copy();
    // Maps a draw from 0 to 1 onto -3 to 3: a draw of 0.25 gives -1.5 and so a rise of 3.5.
    const float z = -3.0f + 6.0f * R(g);
    ParticleBase first{};
    sparks.Release(first, nullptr, 0);
    EXPECT_FLOAT_EQ(first.m_velocity.z, 5.0f + z);
    float sum = 0.0f;
    float lowest = 100.0f, highest = -100.0f;
    for (int i = 0; i < 400; ++i)
    {
        ParticleBase p{};
        sparks.Release(p, nullptr, 0);
        sum += p.m_velocity.z;
        lowest = std::min(lowest, p.m_velocity.z);
        highest = std::max(highest, p.m_velocity.z);
        ASSERT_LE(std::fabs(p.m_position.z - at.z), 0.3f) << i;
        ASSERT_LE(std::fabs(p.m_velocity.x), 3.0f) << i;
    }
    EXPECT_GE(lowest, 2.0f);
    EXPECT_LE(highest, 8.0f);
    // The limits alone would also pass for a narrower spread. Having 400 sparks come within 0.2 of
    // both ends shows that the full range from 2 to 8 is used.
    EXPECT_LT(lowest, 2.2f);
    EXPECT_GT(highest, 7.8f);
    EXPECT_NEAR(sum / 400.0f, 5.0f, 0.25f);
    // Then they fall under gravity, slowing by 0.07 a tick.
    ParticleBase p = first;
    sparks.Tick(0.1f, 0, 0, 1.0f, &p);
    // Gravity comes before the slowing: a rise of 5 becomes (5 - 0.98) * 0.93, about 3.74. The
    // other order would give 3.67.
    EXPECT_NEAR(p.m_velocity.z, (first.m_velocity.z - 0.98f) * 0.93f, 1e-5f);
}

TEST_F(ovSpitExplosionBehavioursTest, TheOrbKeepsSevenEighthsOfItsAlphaAtAQuarterSecondAndNoneAtHalf)
{
    ovParticleEmitterStem* stem = nullptr;
    auto& orb =
        Take<ovParticleEmitterBehaviour_MutantSpitExplosionOrb>(E::EventType_MutantSpitExplosionOrb, stem);
    EXPECT_EQ(orb.Request().m_wantedCount, 20);
    EXPECT_EQ(stem->GetType(), ovParticleEmitterType_Fixed2);
    EXPECT_EQ(orb.m_color.a, 0.0f);
    // As the swords start it: the orb base's start, then their colour.
    orb.ovParticleEmitterBehaviour_Orb::Begin(*stem, mlVector3D(0.0f, 0.0f, 0.0f), 0.25f, 20);
    orb.m_color = spColor(0.9f, 0.6f, 0.3f, 0.8f);
    const struct
    {
        float elapsed, alpha;
    } rows[] = {{0.1f, 0.8f * (1.0f - 0.008f)},
                {0.25f, 0.7f},
                {0.4f, 0.8f * (1.0f - 0.512f)},
                {0.5f, 0.0f},
                {0.75f, 0.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.elapsed);
        // Update adds its step before it works out the alpha, so the time is set one step early.
        // This also makes the rows independent of each other.
        orb.m_elapsed = row.elapsed - c_step;
        orb.Update();
        EXPECT_NEAR(stem->GetColor().a, row.alpha, 1e-5f);
        EXPECT_EQ(stem->GetColor().r, 0.9f);
        EXPECT_EQ(stem->GetColor().b, 0.3f);
    }
    // Its particles live on after the fade.
    Steps(*stem, 30);
    EXPECT_EQ(Alive(*stem), 20);
    orb.End();
}

TEST_F(ovSpitExplosionBehavioursTest, ASuckedSpeckDiesAQuarterShortOfTheCentre)
{
    const mlVector3D centre(2.0f, 1.0f, 0.5f);
    auto& suck = Start<ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck>(
        E::EventType_MutantSpitSubProjectileStreakSuck, centre);
    ParticleBase p{};
    suck.Release(p, nullptr, 0);
    // 0.6 out, heading straight in at 1 a second.
    const mlVector3D out = Position(p) - centre;
    EXPECT_NEAR(out.Magnitude(), 0.6f, 1e-5f);
    EXPECT_NEAR(Velocity(p).Magnitude(), 1.0f, 1e-5f);
    // A dot product of minus the full distance, at speed 1, means the velocity points exactly at
    // the centre.
    EXPECT_NEAR(Velocity(p) * out, -0.6f, 1e-5f);
    // Its distance falls by 0.35 over its life: 0.25 left when it dies.
    float nearest = 1.0f;
    while (p.m_age < 1.0f)
    {
        // Measured before the tick, so it ends up holding the last distance at which the speck was
        // alive. Ten ticks bring the age to about 0.95 and the distance to 0.27; the eleventh
        // kills it at about 0.23.
        nearest = (Position(p) - centre).Magnitude();
        EXPECT_NEAR(nearest, 0.6f - 0.35f * p.m_age, 1e-4f);
        suck.Tick(c_step, 0, 0, 1.0f / 0.35f, &p);
    }
    EXPECT_GT(nearest, 0.25f);
    EXPECT_NEAR((Position(p) - centre).Magnitude(), 0.6f - 0.35f * p.m_age, 1e-4f);

    // Released for half a second, then ended by its stem once the last speck has died.
    ovParticleEmitterStem& stem = *suck.GetStem();
    // Adds up the steps in floats as a running timer would, because fifteen thirtieths may round
    // to either side of 0.5. The count is therefore 15 or 16, and is not written as a constant.
    int expected = 1;
    for (float t = c_step; !(t > 0.5f); t += c_step)
        ++expected;
    int steps = 0;
    // The cap of 60 keeps the test from hanging if release never stops.
    while (stem.IsReleaseEnabled() && steps < 60)
    {
        stem.Update();
        ++steps;
    }
    EXPECT_EQ(steps, expected);
    EXPECT_GE(steps, 15);
    EXPECT_TRUE(suck.CheckActive());
    // Eleven steps are about 0.37 s, the first whole number of steps longer than a life of 0.35 s,
    // so even the last speck released has died.
    Steps(stem, 11);
    EXPECT_FALSE(suck.CheckActive());
}
