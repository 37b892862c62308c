// The Zazadi batteries' charge-up layers, started as the battery sequences start them: settings, the
// tornado's columns and fade, sparks bouncing on the ground found at their start (over a pit too), the
// halo's shell, the mist's speed factor and the smoke ring's countdown.

#include "game/particles/behaviours/OV_ZazadiChargeUpBehaviours.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <algorithm>
#include <cmath>

namespace
{

using ovZazadiChargeUpBehavioursTest = ovTest::BossEffectFixture;

} // namespace

// The behaviours' extra arguments differ in meaning: the tornado's 0.5 is its alpha, the sparks' 2
// a size that gives a radius of 0.1, and the mist's 1.5 its duration in seconds.
TEST_F(ovZazadiChargeUpBehavioursTest, TheFamilysSettings)
{
    const mlVector3D at(4.0f, 5.0f, 1.0f);
    auto& tornado = Start<ovParticleEmitterBehaviour_ZazadiChargeTornado>(E::EventType_ZazadiChargeTornado, at, 0.5f);
    auto& sparks = Start<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(E::EventType_ZazadiChargeUpSparks, at, 2.0f);
    auto& smoke = Start<ovParticleEmitterBehaviour_ZazadiChargeUpCircleSmoke>(E::EventType_ZazadiChargeUpCircleSmoke, at,
                                                                             mlVector3D(0.0f, 0.0f, 1.0f));
    auto& halo = Start<ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow>(E::EventType_ZazadiHaloParticlesGlow, at);
    auto& mist = Start<ovParticleEmitterBehaviour_ZazadiBatteryMistFall>(E::EventType_ZazadiBatteryMistFall, at, 1.5f);
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour& behaviour;
        // The ring has room for what can be alive at once. The sparks live 2 s but are released
        // for 0.25 s, so 2000 * 0.25 = 500 are enough; the mist needs 83 * 3 = 249 of its 250.
        int count;
        ovParticleEmitterType type;
        float rate, life, radius, delta;
        spColor colour;
        spxParticleEmitterBase::ColorFunction function;
        const char* texture;
    } rows[] = {
        {"tornado", tornado, 1000, ovParticleEmitterType_Standard, 333.0f, 2.0f, 0.04f, 0.0f,
         spColor(0.5f, 0.8f, 1.0f, 0.5f), spxParticleEmitterBase::ColorFunction_Default, "haloparticle"},
        {"sparks", sparks, 500, ovParticleEmitterType_GeminiTrail, 2000.0f, 2.0f, 0.1f, -0.1f,
         spColor(1.0f, 1.0f, 1.0f, 0.5f), spxParticleEmitterBase::ColorFunction_Default, "haloparticle"},
        {"circle smoke", smoke, 135, ovParticleEmitterType_Standard, 90.0f, 2.0f, 0.4f, 1.3f,
         spColor(1.0f, 1.0f, 1.0f, 0.4f), ovParticleColorFunction_UsePadFadeParabola, "smoothsmoke"},
        {"halo", halo, 250, ovParticleEmitterType_Standard, 500.0f, 0.5f, 0.4f, -0.4f,
         spColor(0.4f, 0.4f, 1.0f, 0.35f), spxParticleEmitterBase::ColorFunction_Default, "haloparticle"},
        // The swirling cloud is a procedural texture: none without its archive.
        {"mist", mist, 250, ovParticleEmitterType_Standard, 83.0f, 3.0f, 0.9f, -0.2f,
         spColor(0.5f, 0.8f, 1.0f, 0.13f), ovParticleColorFunction_FadeAlpha, "(none)"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.behaviour.GetStem();
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, row.count);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, row.count);
        EXPECT_EQ(stem.GetType(), row.type);
        // The stem keeps an interval and not a rate, so the tolerance grows with the rate to allow
        // for the rounding of the reciprocal.
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(stem.GetColor().a, row.colour.a);
        EXPECT_EQ(stem.GetColor().r, row.colour.r);
        EXPECT_EQ(stem.GetColor().g, row.colour.g);
        EXPECT_EQ(stem.GetColor().b, row.colour.b);
        EXPECT_EQ(stem.GetColorFunction(), row.function);
        EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(stem.GetPosition().x, 4.0f);
        EXPECT_TRUE(stem.IsReleaseEnabled());
        EXPECT_FALSE(stem.IsDisabled());
        EXPECT_EQ(TextureName(stem.GetTexture()), row.texture);
    }
    EXPECT_EQ(mist.GetStem()->GetReleaseVelocity().z, -4.0f);
    // The table sees the behaviours through their common base, so durations, speeds and streak
    // settings are checked through the typed references.
    EXPECT_EQ(mist.m_duration, 1.5f);
    EXPECT_EQ(tornado.m_duration, 2.0f);
    EXPECT_EQ(tornado.m_regroupAfter, 28);
    EXPECT_FLOAT_EQ(tornado.GetStem()->Parameter(0).x, 6.2831855f);
    // The sparks' streaks: as wide as the particle, blend 10, white at 0.6, length 1, their texture.
    const ovParticleEmitterStem& streaks = *sparks.GetStem();
    EXPECT_EQ(streaks.Parameter(0).x, 1.0f);
    EXPECT_EQ(streaks.Parameter(1).x, ovParameterBits(10));
    EXPECT_EQ(streaks.Parameter(2).w, 0.6f);
    EXPECT_EQ(streaks.Parameter(4).x, 1.0f);
    EXPECT_EQ(streaks.ParameterPointer(5), sparks.m_streakTexture);
    EXPECT_EQ(TextureName(sparks.m_streakTexture), "streakspark");
    EXPECT_EQ(sparks.m_speedMin, 15.0f);
    EXPECT_EQ(sparks.m_speedMax, 25.0f);
    EXPECT_EQ(sparks.m_duration, 0.25f);
    EXPECT_EQ(halo.m_duration, 3.5f);
}

// One behaviour is begun twice, because the second start draws its columns between the ends left
// behind by the run before. A plain tornado swirl, given the same ends and generator state,
// supplies the expected columns.
TEST_F(ovZazadiChargeUpBehavioursTest, TheTornadosColumnsAreTheTornadoSwirlsAndItsGlowFadesOverFourSeconds)
{
    // Both tornadoes draw their first columns between the ends the previous run left: the tornado
    // swirl's column draws from the same state.
    struct Columns : ovParticleEmitterBehaviour_TornadoSwirl
    {
        using ovParticleEmitterBehaviour_TornadoSwirl::DrawColumns;
    } swirl;
    // Behaviour and stem are taken once and kept, so that the second Begin below finds the state
    // of the first.
    ovParticleEmitterStem* stem = nullptr;
    auto* tornado = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_ZazadiChargeTornado>(
        E::EventType_ZazadiChargeTornado, stem);
    ASSERT_NE(tornado, nullptr);
    // The first run's columns all stand at its position.
    tornado->Begin(*stem, mlVector3D(0.0f, 0.0f, 8.0f), 0.75f);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(tornado->m_columnCentres[k].x, 0.0f) << k;
        EXPECT_EQ(tornado->m_columnCentres[k].z, 8.0f) << k;
    }
    // Both get the same ends, 4 apart in height and with x and y at 0. The drawn centres then
    // differ in z, which is what gets compared.
    for (ovParticleEmitterBehaviour_TornadoSwirl* t : {static_cast<ovParticleEmitterBehaviour_TornadoSwirl*>(tornado),
                                                       static_cast<ovParticleEmitterBehaviour_TornadoSwirl*>(&swirl)})
    {
        t->m_columnStart = mlVector3D(0.0f, 0.0f, 0.0f);
        t->m_columnEnd = mlVector3D(0.0f, 0.0f, 4.0f);
    }
    const mlVector3D at(2.0f, 0.0f, 1.0f);
    // The state is noted on both sides of Begin and then wound back for the swirl. Equal end
    // states show that Begin draws as many numbers as the columns need and no more.
    const uint32_t before = State();
    tornado->Begin(*stem, at, 0.5f);
    const uint32_t after = State();
    m_random.Seed(before);
    swirl.DrawColumns();
    EXPECT_EQ(State(), after);
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(tornado->m_columnCentres[k].z, swirl.m_columnCentres[k].z);
        EXPECT_EQ(tornado->m_columnDirections[k].x, swirl.m_columnDirections[k].x);
        EXPECT_EQ(tornado->m_columnDirections[k].y, swirl.m_columnDirections[k].y);
    }
    // Begin moves both ends to the new position after drawing, so later columns gather there.
    EXPECT_EQ(tornado->m_columnStart.x, 2.0f);
    EXPECT_EQ(tornado->m_columnEnd.z, 1.0f);

    // Released on the columns at the swirl radius; regrouped at the position after 28 releases.
    Steps(*stem, 4);
    EXPECT_GT(tornado->m_releaseCounter, 0);
    // These 30 releases exceed the 28 after which the columns regroup, wherever the counter stood.
    // The centres' x goes from the old ends' 0 to the new position's 2. Calling Release directly
    // adds no elapsed time, so the fade below still counts from 4 steps.
    for (int i = 0; i < 30; ++i)
    {
        ParticleBase p{};
        tornado->Release(p, nullptr, 0);
    }
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(tornado->m_columnCentres[k].x, 2.0f) << k;

    // The alpha falls as 1 - elapsed / 4; release stops once past 2 s.
    const struct
    {
        // Steps to add to those already made: 4 + 26 = 30 is 1 s, then 59 and 61 lie on either
        // side of the 2 s at which release stops. Exactly 60 is avoided, as rounding would decide
        // it.
        int steps;
        float alpha;
        bool releasing;
    } rows[] = {{26, 0.5f * (1.0f - 1.0f / 4.0f), true}, {29, 0.5f * (1.0f - 59.0f / 120.0f), true},
                {2, 0.5f * (1.0f - 61.0f / 120.0f), false}};
    int done = 4;
    for (const auto& row : rows)
    {
        Steps(*stem, row.steps);
        done += row.steps;
        SCOPED_TRACE(done);
        // The alpha is worked out from the starting 0.5 and the elapsed time, not from its last
        // value: after 1 s it is 0.5 * 0.75 = 0.375. It goes on falling after release has stopped.
        EXPECT_NEAR(stem->GetColor().a, row.alpha, 1e-5f);
        EXPECT_EQ(stem->GetColor().b, 1.0f);
        EXPECT_EQ(stem->IsReleaseEnabled(), row.releasing);
    }
}

// The ground is looked up once, at the start position, and serves as a level plane for the whole
// run. Starting over the pit and beside it shows that the height really comes from that place.
TEST_F(ovZazadiChargeUpBehavioursTest, SparksShrinkWithTheirSizeAndBounceOnTheGroundFoundAtTheStart)
{
    // A size of 0: sparks of radius 0 that stay 0.
    auto& none = Start<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(E::EventType_ZazadiChargeUpSparks,
                                                                        mlVector3D(5.0f, 0.0f, 1.0f), 0.0f);
    EXPECT_EQ(none.GetStem()->GetRadius(), 0.0f);
    EXPECT_EQ(none.GetStem()->GetRadiusDelta(), 0.0f);
    none.End();

    // Above the pit the ground is 3 down; beside it at 0. Either way nothing falls through the ground
    // found at the start, and the pit's sparks fall below the level ground.
    const struct
    {
        const char* name;
        mlVector3D at;
        // Expected height of the ground plane, which the sparks hold as the w of a plane facing
        // straight up.
        float ground;
    } rows[] = {{"over the pit", mlVector3D(0.0f, 0.0f, 2.0f), -3.0f}, {"beside it", mlVector3D(5.0f, 5.0f, 2.0f), 0.0f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        auto& sparks = Start<ovParticleEmitterBehaviour_ZazadiChargeUpSparks>(E::EventType_ZazadiChargeUpSparks,
                                                                              row.at, 1.0f);
        EXPECT_EQ(sparks.m_groundPlane.z, 1.0f);
        EXPECT_EQ(sparks.m_groundPlane.w, row.ground);
        ovParticleEmitterStem& stem = *sparks.GetStem();
        float lowest = 100.0f;
        int upwards = 0;
        // Fifty steps are 1.67 s, less than the sparks' life of 2 s, so they have time to fall and
        // bounce before they age out.
        for (int step = 0; step < 50; ++step)
        {
            stem.Update();
            for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
            {
                const ParticleBase& p = stem.GetParticleArray()[i];
                // Ages run from 0 to 1 over a life. A slot at 1 or more holds no living spark, and
                // its position must not count towards the lowest point.
                if (p.m_age >= 1.0f)
                    continue;
                lowest = std::min(lowest, p.m_position.z);
                // The sparks start 2 above the ground, or 5 above the pit's floor, so one that
                // rises within 0.2 of it must have come down first.
                upwards += p.m_position.z < row.ground + 0.2f && p.m_velocity.z > 0.0f ? 1 : 0;
            }
        }
        EXPECT_GE(lowest, row.ground - 1e-3f);
        // This makes the check above meaningful: a spark has to come near the plane. Over the pit
        // that means below -2.8, far under the level ground.
        EXPECT_LT(lowest, row.ground + 0.2f);
        // Sparks near the ground on their way up again: bounced.
        EXPECT_GT(upwards, 0);
        sparks.End();
    }
}

TEST_F(ovZazadiChargeUpBehavioursTest, TheHaloStartsOnASphereAndTheMistFallsAtItsOwnNearlyWholeSpeed)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto& halo = Start<ovParticleEmitterBehaviour_ZazadiHaloParticlesGlow>(E::EventType_ZazadiHaloParticlesGlow, at);
    for (int i = 0; i < 50; ++i)
    {
        ParticleBase p{};
        halo.Release(p, nullptr, 0);
        // The sphere's radius and the speed are constant, so only the direction varies from one
        // particle to the next.
        EXPECT_NEAR((Position(p) - at).Magnitude(), 1.5f, 1e-4f) << i;
        EXPECT_NEAR(Velocity(p).Magnitude(), 5.0f, 1e-4f) << i;
        // Outwards.
        EXPECT_GT((Position(p) - at) * Velocity(p), 0.0f) << i;
    }

    // With the phases the start leaves (below one step), the factor stays within a hair of 1 and is
    // the same for every particle of the fall.
    for (uint32_t seed : {1u, 99u, 4321u, 65535u})
    {
        SCOPED_TRACE(seed);
        // The seed is set before the start because the phases come from it. Several seeds show
        // that the limits on the factor do not hang on one lucky draw.
        m_random.Seed(seed);
        auto& mist = Start<ovParticleEmitterBehaviour_ZazadiBatteryMistFall>(E::EventType_ZazadiBatteryMistFall, at, 3.0f);
        EXPECT_FLOAT_EQ(mist.m_speedWaveA.m_step, 0.02094395f);
        EXPECT_FLOAT_EQ(mist.m_speedWaveB.m_step, 0.036959916f);
        EXPECT_LT(mist.m_speedWaveA.m_phase, mist.m_speedWaveA.m_step);
        // The factor is read once, before the releases. The exact comparison below holds for five
        // particles in a row because releasing does not move the waves on.
        const float factor = mist.SpeedFactor();
        EXPECT_LE(factor, 1.0f);
        EXPECT_GT(factor, 0.9999f);
        for (int i = 0; i < 5; ++i)
        {
            ParticleBase p{};
            mist.Release(p, nullptr, 0);
            // The full fall speed is 4, so a factor above 0.9999 leaves between 3.9996 and 4
            // downwards.
            EXPECT_EQ(p.m_velocity.z, -4.0f * factor);
            EXPECT_LE(std::fabs(p.m_position.x - at.x), 0.75f);
        }
        mist.End();
    }
}

TEST_F(ovZazadiChargeUpBehavioursTest, TheSmokeRingReleasesForHalfASecondAndACountOfZeroStopsAtOnce)
{
    const struct
    {
        int count;
        // Updates after which release is still on. The update that uses up the count switches it
        // off, so a count of n gives n - 1: 14 for the start's 15 and 2 for 3. Counts of 1 and 0
        // both stop at the first update.
        int releasingUpdates;
    } rows[] = {{-1, 14}, {0, 0}, {1, 0}, {3, 2}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.count);
        auto& smoke = Start<ovParticleEmitterBehaviour_ZazadiChargeUpCircleSmoke>(
            E::EventType_ZazadiChargeUpCircleSmoke, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
        // The start's count: the whole part of half the steps a second.
        EXPECT_EQ(smoke.m_stepsLeft, 15);
        if (row.count >= 0)
            smoke.m_stepsLeft = row.count;
        int releasing = 0;
        // Forty updates go well past the longest countdown of 15, so a ring that kept releasing
        // would be counted too often.
        for (int step = 0; step < 40; ++step)
        {
            smoke.GetStem()->Update();
            // The behaviour may let go of its stem during an update, so the pointer is fetched
            // again before its release switch is read.
            if (smoke.GetStem() == nullptr)
                break;
            releasing += smoke.GetStem()->IsReleaseEnabled() ? 1 : 0;
        }
        EXPECT_EQ(releasing, row.releasingUpdates);
        // The elapsed time grows over all 40 updates, including those after release has stopped,
        // so it reaches 1.33 s whatever the count was.
        EXPECT_NEAR(smoke.m_elapsed, 40.0f * c_step, 1e-4f);
        // End is left for a behaviour that still has its stem.
        if (smoke.GetStem() != nullptr)
            smoke.End();
    }
}
