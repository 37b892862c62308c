// Smoke, medium smoke and steam puffs and the pyramid smoke: their settings when started (by Begin
// and by Occur through the graphics-events manager), the fixed speed of every puff particle, the
// countdowns, the steam's growth and the pyramid's slowing launch and drift.

#include "game/particles/behaviours/OV_PuffBehaviours.h"
#include "game/particles/OV_GenericBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>
#include <functional>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;
using E = ovGraphicsEventsManager;

// The manager over the game's table with one behaviour of each puff.
class ovPuffBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // Replaces the base fixture's stems and starts both managers. The reservations have to be made
    // between the two Startup calls: the dependency manager must exist to take them, and the
    // graphics-events manager starts with them in place. Each table row gives the particles in a
    // stem, the number of such stems and their type, so there are 24 small standard stems, two
    // shadow stems and a single standard stem of 50.
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // Stems enough for every puff of the pools at once.
        static const ovEmitterStemDistribution c_stems[] = {{10, 24, ovParticleEmitterType_Standard, nullptr},
                                                            {40, 2, ovParticleEmitterType_SimpleShadow, nullptr},
                                                            {50, 1, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
        ovDependancyManager::Startup();
        for (E::EventType id : {E::EventType_SmokePuff, E::EventType_MediumSmokePuff, E::EventType_SteamPuff,
                                E::EventType_CircleSmoke})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 1);
        E::Startup();
    }
    // Undoes SetUp in reverse, with the base fixture last, so the pooled behaviours are gone
    // before the fixture they ran on is taken down.
    void TearDown() override
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        BehaviourFixture::TearDown();
    }
    // Returns the behaviour that the next Occur of this event will take. Looking it up does not
    // lend it out, but once all of a pool are running the lookup gives null, so tests call this
    // before Occur and keep the reference. The cast is unchecked: T has to be the class that
    // belongs to the id.
    template <typename T>
    static T& Pooled(E::EventType id)
    {
        // The pool's first behaviour, idle or not: the pool order is fixed.
        ovParticleEmitterBehaviour* behaviour = E::GetBehaviour(id);
        EXPECT_NE(behaviour, nullptr);
        return *static_cast<T*>(behaviour);
    }
};

} // namespace

TEST_F(ovPuffBehavioursTest, SettingsWhenStarted)
{
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    auto& smoke = Pooled<ovParticleEmitterBehaviour_SmokePuff>(E::EventType_SmokePuff);
    auto& medium = Pooled<ovParticleEmitterBehaviour_MediumSmokePuff>(E::EventType_MediumSmokePuff);
    auto& steam = Pooled<ovParticleEmitterBehaviour_SteamPuff>(E::EventType_SteamPuff);
    EXPECT_EQ(steam.m_timeLeft, -1.0f); // idle
    // A puff outside the pools, started through Begin on a stem found by hand, to compare with the
    // pooled one that Occur starts.
    ovParticleEmitterBehaviour_SmokePuff begun;
    ovParticleEmitterStem& begunStem = Stem(begun);
    begun.Begin(begunStem, at);
    ovParticleEmitterBehaviour_SmokePuff::Occur(at);
    ovParticleEmitterBehaviour_MediumSmokePuff::Occur(at);
    ovParticleEmitterBehaviour_SteamPuff::Occur(at, 2.0f);
    // Fatal on failure, because the table below dereferences each puff's stem.
    ASSERT_TRUE(smoke.CheckActive() && medium.CheckActive() && steam.CheckActive());
    EXPECT_EQ(steam.m_emitter, steam.GetStem());
    EXPECT_EQ(steam.m_timeLeft, 2.0f);
    EXPECT_EQ(steam.m_duration, 2.0f);

    // The first two rows expect the same values from Begin and from Occur. Rates are per second
    // and lives in seconds. The medium puff's timer of -0.05 is one release interval, 1/20 s,
    // below zero, while the others start at 0.
    const struct
    {
        const char* name;
        const ovParticleEmitterStem& stem;
        float rate, life, velocityZ, radius, delta;
        spxParticleEmitterBase::RenderStyle style;
        float alpha, timer;
        const char* texture;
    } rows[] = {
        {"smoke puff Begin", begunStem, 20.0f, 0.35f, 3.6f, 0.2f, 0.2f, spxParticleEmitterBase::RenderStyle_Balls,
         1.0f, 0.0f, "swirl"},
        {"smoke puff Occur", *smoke.GetStem(), 20.0f, 0.35f, 3.6f, 0.2f, 0.2f,
         spxParticleEmitterBase::RenderStyle_Balls, 1.0f, 0.0f, "swirl"},
        {"medium", *medium.GetStem(), 20.0f, 0.35f, 1.6f, 2.0f, 0.7f, spxParticleEmitterBase::RenderStyle_Balls, 0.7f,
         -0.05f, "swirl"},
        {"steam", *steam.GetStem(), 20.0f, 1.0f, 32.0f, 0.15f, 0.1f, spxParticleEmitterBase::RenderStyle_Streaks,
         1.0f, 0.0f, "smallglow"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.stem.GetEnabledParticleCount(), 10);
        // The stem stores the interval and the age rate, so both are inverted: a life of 0.35 s is
        // an age rate of about 2.857.
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetAgeRate(), row.life);
        EXPECT_EQ(row.stem.GetReleaseVelocity().x, 0.0f);
        EXPECT_EQ(row.stem.GetReleaseVelocity().z, row.velocityZ);
        EXPECT_EQ(row.stem.GetRadius(), row.radius);
        EXPECT_EQ(row.stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(row.stem.GetRenderStyle(), row.style);
        EXPECT_EQ(row.stem.GetColor().a, row.alpha);
        EXPECT_EQ(row.stem.GetColor().r + row.stem.GetColor().g + row.stem.GetColor().b, 3.0f);
        EXPECT_FLOAT_EQ(row.stem.GetReleaseTimer(), row.timer);
        EXPECT_EQ(row.stem.GetPixelBlend(), 2);
        EXPECT_EQ(row.stem.GetColorFunction(), ovParticleColorFunction_FadeParabola);
        EXPECT_EQ(TextureName(row.stem.GetTexture()), row.texture);
        // The start point has a different value on each axis, so a mix-up of axes would show.
        EXPECT_EQ(row.stem.GetPosition().y, 2.0f);
        EXPECT_TRUE(row.stem.IsReleaseEnabled());
        EXPECT_FALSE(row.stem.IsDisabled());
    }
    EXPECT_EQ(begun.m_framesLeft, 8);
    EXPECT_EQ(smoke.m_framesLeft, 8);
    EXPECT_EQ(medium.m_framesLeft, 12);
    EXPECT_EQ(smoke.m_releaseRate, 20.0f);
    EXPECT_EQ(medium.m_releaseRate, 20.0f);
    begun.End();

    // The pyramid smoke on a shadow stem.
    ovParticleEmitterBehaviour_PyramidSmoke pyramid;
    const ovParticleEmitterRequest request = pyramid.Request();
    EXPECT_EQ(request.m_type, ovParticleEmitterType_SimpleShadow);
    EXPECT_EQ(request.m_wantedCount, 40);
    ovParticleEmitterStem& stem = Stem(pyramid);
    // Taken before Begin to predict its only draw: a grey from 0.6 to 1, so a draw of 0.5 gives
    // 0.8. Red and blue are compared with the same value, and the state check shows that no
    // further number is drawn.
    shRandomGenerator g = Copy();
    const float grey = 0.6f + 0.4f * R(g);
    pyramid.Begin(stem, at, mlVector3D(0.0f, 0.0f, 1.0f), mlVector4D(0.5f, 0.25f, 0.0f, 2.0f));
    EXPECT_EQ(State(), g.GetState());
    EXPECT_EQ(stem.GetType(), ovParticleEmitterType_SimpleShadow);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 10.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 3.0f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 20.0f);
    EXPECT_EQ(stem.GetRadius(), 1.0f);
    EXPECT_EQ(stem.GetRadiusDelta(), -0.9f);
    EXPECT_EQ(stem.GetColor().a, 0.8f);
    EXPECT_FLOAT_EQ(stem.GetColor().r, grey);
    EXPECT_FLOAT_EQ(stem.GetColor().b, grey);
    EXPECT_EQ(stem.GetVertexFunction(), spxParticleEmitterBase::VertexFunction_Default);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeParabola);
    EXPECT_EQ(TextureName(stem.GetTexture()), "swirl");
    // The vector handed to Begin arrives unchanged as parameter 0.
    EXPECT_EQ(stem.Parameter(0).x, 0.5f);
    EXPECT_EQ(stem.Parameter(0).w, 2.0f);
    // Length of a vector with parts 0.1, 0.1 and -1, about 1.00995. Parameter 1 holds it
    // normalised, with x near 0.099 and z near -0.990, and 1 in w.
    const float n = std::sqrt(0.01f + 0.01f + 1.0f);
    EXPECT_FLOAT_EQ(stem.Parameter(1).x, 0.1f / n);
    EXPECT_FLOAT_EQ(stem.Parameter(1).z, -1.0f / n);
    EXPECT_EQ(stem.Parameter(1).w, 1.0f);
    // The drift gained in one update: 0.7 / 30, about 0.0233.
    EXPECT_FLOAT_EQ(pyramid.m_driftStep.z, 0.7f * c_step);
    EXPECT_EQ(pyramid.m_framesLeft, 30);
    pyramid.End();
}

TEST_F(ovPuffBehavioursTest, EveryPuffParticleLeavesAtThePuffSpeed)
{
    ovParticleEmitterBehaviour_SmokePuff smoke;
    ovParticleEmitterBehaviour_MediumSmokePuff medium;
    ovParticleEmitterBehaviour_SteamPuff steam;
    const struct
    {
        const char* name;
        ovParticleEmitterBehaviour& behaviour;
        // `half` is the reach of the random offset on each axis and `speed` the length every
        // velocity is scaled to afterwards.
        float half, speed;
    } puffs[] = {{"smoke", smoke, 1.0f, 3.0f}, {"medium", medium, 2.5f, 5.0f}, {"steam", steam, 1.0f, 3.0f}};
    for (const auto& puff : puffs)
    {
        ovParticleEmitterStem& stem = Stem(puff.behaviour);
        // The qualified call runs the base Begin alone, which binds the stem without the puff's
        // own start, so the release velocity is the one set in the loop.
        puff.behaviour.ovParticleEmitterBehaviour::Begin(stem);
        // The release velocity only steers. With zero the random offset alone gives the direction;
        // with 32 along z an offset of (1, 0, 0) tilts it to x = 1 / 32.016, which at speed 3 is
        // about 0.094. The length stays the puff's speed in both cases.
        for (const mlVector3D& velocity : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 3.6f),
                                           mlVector3D(0.0f, 0.0f, 32.0f), mlVector3D(-0.5f, 0.5f, 0.0f)})
        {
            SCOPED_TRACE(::testing::Message() << puff.name << " " << velocity.z);
            stem.SetReleaseVelocity(velocity);
            for (int i = 0; i < 32; ++i)
            {
                // A fresh copy for each particle, drawn in the order z, y, x as Release does;
                // another order would swap the expected axes.
                shRandomGenerator g = Copy();
                const float z = -puff.half + 2.0f * puff.half * R(g);
                const float y = -puff.half + 2.0f * puff.half * R(g);
                const float x = -puff.half + 2.0f * puff.half * R(g);
                mlVector3D expected = velocity + mlVector3D(x, y, z);
                expected.Normalise();
                Particle p{};
                puff.behaviour.Release(p, nullptr, 0);
                EXPECT_NEAR(mlVector3D(p.m_velocity).Magnitude(), puff.speed, 1e-5f);
                EXPECT_NEAR(p.m_velocity.x, expected.x * puff.speed, 1e-5f);
                EXPECT_NEAR(p.m_velocity.z, expected.z * puff.speed, 1e-5f);
            }
        }
        puff.behaviour.End();
    }
}

TEST_F(ovPuffBehavioursTest, OccurWithAnEmptyPoolOrNoStemStartsNothing)
{
    const mlVector3D at(0.0f, 0.0f, 0.0f);
    using Start = std::function<void()>;
    const Start occurs[] = {[&] { ovParticleEmitterBehaviour_SmokePuff::Occur(at); },
                            [&] { ovParticleEmitterBehaviour_MediumSmokePuff::Occur(at); },
                            [&] { ovParticleEmitterBehaviour_SteamPuff::Occur(at, 1.0f); }};
    const E::EventType ids[] = {E::EventType_SmokePuff, E::EventType_MediumSmokePuff, E::EventType_SteamPuff};
    // Every pool busy: one more of each finds no behaviour.
    int lent = 0;
    // Each inner loop starts puffs until its pool has no idle behaviour left. `lent` runs on
    // across the three pools and stops at 24, the number of ten-particle stems, so the loop also
    // ends if a start fails to take a behaviour.
    for (int k = 0; k < 3; ++k)
        for (; E::GetBehaviour(ids[k]) != nullptr && lent < 24; ++lent)
            occurs[k]();
    for (E::EventType id : ids)
        EXPECT_EQ(E::GetBehaviour(id), nullptr);
    // Read only after the pools are full, since the successful starts are not what is being
    // checked. The refused ones must leave the generator alone, or later random results would
    // shift.
    uint32_t before = State();
    for (const Start& occur : occurs)
        occur();
    EXPECT_EQ(State(), before);
    int inUse = 0;
    // Group 0 is the first row of the stem table, the ten-particle stems. As many in use as puffs
    // lent means that each running puff holds one and the refused starts took none.
    for (int i = 0; i < m_stems->GetStemCount(0); ++i)
        inUse += m_stems->GetStem(0, i)->InUse() ? 1 : 0;
    EXPECT_EQ(inUse, lent);

    // Idle behaviours but no stem at all of type 0.
    E::Shutdown();
    E::Startup();
    static const ovEmitterStemDistribution c_shadowOnly[] = {{40, 1, ovParticleEmitterType_SimpleShadow, nullptr}};
    // Only a shadow stem remains, a type the puffs do not ask for, so Occur finds an idle
    // behaviour but no stem and has to leave it idle.
    m_stems = std::make_unique<ovParticleGroupArchive>(c_shadowOnly, 1);
    before = State();
    for (const Start& occur : occurs)
        occur();
    EXPECT_EQ(State(), before);
    EXPECT_FALSE(E::GetBehaviour(E::EventType_SmokePuff)->CheckActive());
    EXPECT_FALSE(E::GetBehaviour(E::EventType_SteamPuff)->CheckActive());
}

TEST_F(ovPuffBehavioursTest, SmokePuffsCountDownAndEndWithTheirParticles)
{
    auto& smoke = Pooled<ovParticleEmitterBehaviour_SmokePuff>(E::EventType_SmokePuff);
    ovParticleEmitterBehaviour_SmokePuff::Occur(mlVector3D(0.0f, 0.0f, 0.0f));
    ovParticleEmitterStem& stem = *smoke.GetStem();
    int releasingUpdates = 0, updates = 0;
    // The limit of 60 updates keeps a puff that never ends from hanging the test.
    while (smoke.CheckActive() && updates < 60)
    {
        // A changed release index means that at least one particle left in this update.
        const int before = stem.GetReleaseIndex();
        stem.Update();
        ++updates;
        releasingUpdates += stem.GetReleaseIndex() != before ? 1 : 0;
    }
    // Eight updates of countdown: release in the first seven (20 a second: not in every one).
    EXPECT_LE(releasingUpdates, 7);
    EXPECT_GE(releasingUpdates, 4);
    EXPECT_FALSE(smoke.CheckActive());
    // Stopped at the eighth; dead 0.35 s after the last release.
    EXPECT_LE(updates, 8 + 12);
}

TEST_F(ovPuffBehavioursTest, SteamGrowsOverItsDurationAndStopsBelowZero)
{
    auto& steam = Pooled<ovParticleEmitterBehaviour_SteamPuff>(E::EventType_SteamPuff);
    ovParticleEmitterBehaviour_SteamPuff::Occur(mlVector3D(0.0f, 0.0f, 0.0f), 0.5f);
    ovParticleEmitterStem& stem = *steam.GetStem();
    // Every Tick call takes its own dt off the time left.
    Particle p{};
    // The time left falls in Tick and not in Update: 0.5 - 0.1 = 0.4, then 0.35 after the second
    // call. Ticking by hand therefore sets the exact value that the next Update works from.
    steam.Tick(0.1f, 0, 0, 1.0f, &p);
    EXPECT_FLOAT_EQ(steam.m_timeLeft, 0.4f);
    steam.Tick(0.05f, 0, -1, 1.0f, &p);
    EXPECT_FLOAT_EQ(steam.m_timeLeft, 0.35f);
    steam.Update();
    // The growth is 1 - time left / duration, here 1 - 0.7 = 0.3.
    EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), 1.0f - 0.35f / 0.5f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    // Exactly zero is still inside the duration: the growth reaches 1 and the release goes on. It
    // stops only below zero.
    steam.m_timeLeft = 0.0f;
    steam.Update();
    EXPECT_EQ(stem.GetRadiusDelta(), 1.0f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    steam.m_timeLeft = -0.01f;
    steam.Update();
    // The growth is not held at 1: 1 + 0.01 / 0.5 = 1.02.
    EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), 1.02f);
    EXPECT_FALSE(stem.IsReleaseEnabled());
    steam.End();

    // A duration of 0 or less grows at once and stops at the first update, without dividing.
    for (float duration : {0.0f, -1.0f})
    {
        SCOPED_TRACE(duration);
        ovParticleEmitterBehaviour_SteamPuff::Occur(mlVector3D(0.0f, 0.0f, 0.0f), duration);
        // Looked up again on each pass, because every Occur binds a stem anew.
        ovParticleEmitterStem& held = *steam.GetStem();
        held.Update();
        EXPECT_EQ(held.GetRadiusDelta(), 1.0f);
        EXPECT_FALSE(held.IsReleaseEnabled());
        // The release stops before a single particle has left, so the puff has nothing to wait for
        // and ends in this same update.
        EXPECT_EQ(Alive(held), 0);
        EXPECT_FALSE(steam.CheckActive());
    }
}

TEST_F(ovPuffBehavioursTest, PyramidSmokeSlowsItsLaunchAndDriftsUpForOneSecond)
{
    ovParticleEmitterBehaviour_PyramidSmoke pyramid;
    ovParticleEmitterStem& stem = Stem(pyramid);
    pyramid.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f), mlVector4D(0, 0, 0, 0));
    float launch = 20.0f;
    int releasing = 0;
    // Two updates more than the countdown of 30, which shows that the release stays off and that
    // the launch velocity goes on slowing after it. After two updates it is 20 * 0.93 * 0.93 =
    // 17.298.
    for (int update = 1; update <= 32; ++update)
    {
        pyramid.Update();
        launch *= 0.93f;
        EXPECT_FLOAT_EQ(stem.GetReleaseVelocity().x, launch) << update;
        releasing += stem.IsReleaseEnabled() ? 1 : 0;
        if (update == 2)
        {
            EXPECT_FLOAT_EQ(pyramid.m_drift.z, 2.0f * 0.7f * c_step);
        }
    }
    // The 30th update ends the release and is checked after it has run, so 29 are counted.
    EXPECT_EQ(releasing, 29); // a countdown of 30 steps
    // The tick: 0.9 of each velocity plus the drift over dt, then straight motion.
    Particle p{};
    p.m_velocity = mlVector3DPacked(10.0f, 0.0f, 0.0f);
    const float drift = pyramid.m_drift.z;
    // The new velocity moves the particle: 10 * 0.9 = 9, and half a second of that is 4.5. The
    // drift is added after the 0.9 and is not reduced by it, so z is exactly half the drift.
    pyramid.Tick(0.5f, 0, 0, 1.0f, &p);
    EXPECT_FLOAT_EQ(p.m_velocity.x, 9.0f);
    EXPECT_FLOAT_EQ(p.m_velocity.z, 0.5f * drift);
    EXPECT_FLOAT_EQ(p.m_position.x, 4.5f);
    // Release: the base start plus the unit cube.
    shRandomGenerator g = Copy();
    // The z offset is the first number drawn, so one draw from the copy is enough to check it.
    const float z = -1.0f + 2.0f * R(g);
    pyramid.Release(p, nullptr, 0);
    EXPECT_FLOAT_EQ(p.m_velocity.z, stem.GetReleaseVelocity().z + z);
    pyramid.End();
}

TEST_F(ovPuffBehavioursTest, CircleSmokeOccursOnTheOneStemThatHoldsFiftyParticles)
{
    // Fetched before Occur, while the pool's only circle smoke is still idle.
    auto& circle = Pooled<ovParticleEmitterBehaviour_CircleSmoke>(E::EventType_CircleSmoke);
    const mlVector3D at(1.0f, 2.0f, 3.0f);
    ovParticleEmitterBehaviour_CircleSmoke::Occur(at, mlVector3D(0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(circle.CheckActive());
    const ovParticleEmitterStem& stem = *circle.GetStem();
    // The ten-particle stems are too small for this request and the shadow stems are of another
    // type, which leaves the single stem of 50.
    EXPECT_EQ(stem.GetEnabledParticleCount(), 50);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 90.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 2.0f);
    EXPECT_FLOAT_EQ(circle.m_drift.z, 0.8f);
    EXPECT_FLOAT_EQ(circle.m_shadeStep, 0.12566371f);
    // The pool holds one: a second smoke finds none and changes nothing.
    ovParticleEmitterBehaviour_CircleSmoke::Occur(mlVector3DZero, mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(circle.GetStem(), &stem);
    // The first smoke's axis lies across its direction +z and so has no z part; still 0 here, it
    // shows that the second call, with direction +x, did not set the running smoke up again.
    EXPECT_FLOAT_EQ(circle.m_planeAxisA.z, 0.0f);
    circle.End();
}
