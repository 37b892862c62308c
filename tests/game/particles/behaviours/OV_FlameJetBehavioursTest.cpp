// The wire's flames, the breath's boost and the flame puff: the old hugger's segment, wave and flare
// (and its still wave for a period factor of 0 or less), the boost's alpha and tenth of a second, the
// puff's gusts reaching every live particle and its duration; and the graphics-event rows of the fire
// and steam behaviours building pools of their classes.

#include "game/particles/behaviours/OV_FlameJetBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"
#include "game/particles/OV_TyreFireColours.h"

#include <cmath>
#include <cstring>
#include <string>

namespace
{

using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Checks the wire's flames, the boost and the puff against formulas worked out in the tests, then
// the event table that builds such behaviours. The flame tests call Begin on a stem and then step
// either the stem or the behaviour itself; where random draws matter, a generator copied before
// Release predicts the sprite. The flame colour word is global and PreRender writes it, so
// TearDown restores it between tests. The table test needs the dependency manager started, and its
// reservations made, before the events manager starts.
class ovFlameJetBehavioursTest : public ovTest::BehaviourFixture
{
protected:
    // The shared flame colour back to its start.
    void TearDown() override
    {
        ovFlameJetHuggerStaticColor = 0x00FFFF00u;
        BehaviourFixture::TearDown();
    }
};

} // namespace

TEST_F(ovFlameJetBehavioursTest, TheWiresFlamesSpreadAlongTheSegmentAndFlareAtFirst)
{
    ovFireWire::Particle a;
    a.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
    a.m_velocity = mlVector3D(0.0f, 0.0f, 10.0f);
    ovFireWire::Particle b = a;
    b.m_position = mlVector3D(4.0f, 0.0f, 0.0f);
    ovParticleEmitterStem stem(50);
    ovParticleEmitterBehaviour_FlameJetHuggerOld flames;
    EXPECT_EQ(flames.Request().m_wantedCount, 50);
    flames.Begin(stem, a, b, 0.5f, 0.35f, 1.0f);
    EXPECT_EQ(TextureName(stem.GetTexture()), "blastedfireparticle");
    // The wave's period is 1.625 s here, so at 30 updates a second each one turns it by 1/48.75 of
    // a circle.
    EXPECT_FLOAT_EQ(flames.m_wave.m_step, c_mlTwoPi / (30.0f * (1.5f + 0.125f)));
    EXPECT_FLOAT_EQ(stem.GetRadius(), 0.35f * 2.25f);
    EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), 0.35f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 60.0f);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FlameJetHugger);
    for (int i = 0; i < 10; ++i)
    {
        shRandomGenerator g = Copy();
        // The draws go to the place along the segment, then to velocity z, y and x. The place has
        // no jitter of its own: t = 0.25 puts the sprite at x = 1.
        const float t = R(g);
        const float kz = -(3.0f + 2.25f) * R(g);
        const float ky = 2.0f - 4.0f * R(g);
        const float kx = 2.0f - 4.0f * R(g);
        const float w = flames.m_wave();
        Particle p = {};
        flames.Release(p, nullptr, 0);
        EXPECT_NEAR(p.m_position.x, 4.0f * t, 1e-5f);
        // The wave swings the speed between 4.5 at w = -1 and 9 at w = 1. The scale of 0.35
        // applies to the whole sum, jitters included.
        const float speed = 4.5f + 4.5f * (1.0f + w) * 0.5f;
        EXPECT_NEAR(p.m_velocity.z, (speed + 5.0f + kz) * 0.35f, 1e-4f);
        EXPECT_NEAR(p.m_velocity.x, kx * 0.35f, 1e-5f);
        EXPECT_NEAR(p.m_velocity.y, ky * 0.35f, 1e-5f);
    }
    // Seven steps of flare: 1.2 times the radius and alpha 1 falling to the radius and 0.5, then kept.
    for (int step = 1; step <= 9; ++step)
    {
        flames.Update();
        // After step 1, k is 6/7, which gives a radius of about 0.9225 and an alpha of about
        // 0.929.
        const float k = std::max(0.0f, 1.0f - static_cast<float>(step) / 7.0f);
        if (step < 7)
        {
            EXPECT_NEAR(stem.GetRadius(), 0.7875f * (1.0f + 0.2f * k), 1e-5f) << step;
            EXPECT_NEAR(stem.GetColor().a, 0.5f + 0.5f * k, 1e-5f) << step;
        }
    }
    EXPECT_TRUE(stem.IsReleaseEnabled());
    stem.SetColor(spColor(0.5f, 1.0f, 0.0f, 1.0f));
    flames.PreRender();
    // Red 0.5 times 255 is 127.5, cut to 7F, and green gives FF. The top byte stays 0 although
    // alpha is 1.
    EXPECT_EQ(ovFlameJetHuggerStaticColor, 0x007FFF00u);
}

TEST_F(ovFlameJetBehavioursTest, APeriodFactorOfNoLengthLeavesTheWaveStill)
{
    ovFireWire::Particle a;
    ovFireWire::Particle b;
    for (float factor : {0.0f, -1.0f})
    {
        SCOPED_TRACE(factor);
        ovParticleEmitterStem stem(50);
        ovParticleEmitterBehaviour_FlameJetHuggerOld flames;
        flames.Begin(stem, a, b, 1.0f, 1.0f, factor);
        // A period of 0 would divide to an infinite step, and phase 0 times infinity is not a
        // number, which would spread into the sprites' velocities. A step of 0 holds the wave at
        // cos 0 = 1 instead, its top.
        EXPECT_EQ(flames.m_wave.m_step, 0.0f);
        for (int step = 0; step < 5; ++step)
            stem.Update();
        EXPECT_EQ(flames.m_wave.m_phase, 0.0f);
        EXPECT_EQ(flames.m_wave(), 1.0f);
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
            EXPECT_TRUE(std::isfinite(stem.GetParticleArray()[i].m_velocity.z)) << i;
    }
}

TEST_F(ovFlameJetBehavioursTest, ABoostGlowsForATenthOfASecondEvenAtIntensityZero)
{
    ovFlameBreathProjectile::Particle a;
    ovFlameBreathProjectile::Particle b;
    a.m_position = mlVector3D(0.0f, 0.0f, 0.0f);
    b.m_position = mlVector3D(0.0f, 2.0f, 0.0f);
    const struct
    {
        // Alpha is 0.02 + 0.08 x intensity, so a boost at intensity 0 is faint but not invisible,
        // and 0.5 gives 0.06.
        float intensity, alpha;
    } rows[] = {{0.0f, 0.02f}, {1.0f, 0.1f}, {0.5f, 0.06f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.intensity);
        ovParticleEmitterStem stem(20);
        ovParticleEmitterBehaviour_FlameJetBoost boost;
        boost.Begin(stem, a, b, row.intensity, 2.0f);
        EXPECT_FLOAT_EQ(stem.GetColor().a, row.alpha);
        EXPECT_FLOAT_EQ(stem.GetRadius(), 9.0f);
        EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), -2.0f);
        EXPECT_EQ(stem.GetColorFunction(), spxParticleEmitterBase::ColorFunction_Default);
        EXPECT_EQ(TextureName(stem.GetTexture()), "smallglow");
        stem.Update();
        stem.Update();
        EXPECT_TRUE(stem.IsReleaseEnabled());
        // Two updates make 0.067 s and four make 0.133 s, on either side of the tenth. The third
        // lands on the limit itself, where float rounding decides, so nothing is checked between
        // these two calls.
        stem.Update();
        stem.Update();
        EXPECT_FALSE(stem.IsReleaseEnabled());
        // Every glow between the two flame particles.
        for (int i = 0; i < stem.GetEnabledParticleCount(); ++i)
        {
            const Particle& p = stem.GetParticleArray()[i];
            if (p.m_age < 1.0f)
            {
                EXPECT_GE(p.m_position.y, 0.0f);
                EXPECT_LE(p.m_position.y, 2.0f);
            }
        }
    }
}

TEST_F(ovFlameJetBehavioursTest, APuffsGustMovesEveryLiveParticleAndReleaseStopsAfterItsDuration)
{
    ovParticleEmitterStem stem(50);
    ovParticleEmitterBehaviour_FlamePuff puff;
    puff.Begin(stem, mlVector3D(1.0f, 1.0f, 0.0f), 2.0f);
    EXPECT_FLOAT_EQ(stem.GetRadiusDelta(), 0.7f);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_TyreFire);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    int step = 0;
    // The first acceleration other than 0 marks the first gust. The cap of 40 steps turns a puff
    // that never gusts into a failed check instead of an endless loop.
    while (puff.m_acceleration.x == 0.0f && step < 40)
    {
        stem.Update();
        ++step;
    }
    // The first gust once the time passes 1 s (the thirtieth step's sum of steps is just above it).
    EXPECT_GE(step, 30);
    EXPECT_LE(step, 31);
    EXPECT_EQ(stem.GetPixelBlend(), 10);
    EXPECT_GE(puff.m_nextGust, puff.m_time + 1.0f);
    EXPECT_LE(puff.m_nextGust, puff.m_time + 3.0f);
    // Particles released before the gust take its acceleration too.
    Particle particles[2] = {};
    particles[0].m_age = 0.2f;
    particles[1].m_age = 0.6f;
    // Both records start without velocity, so one Tick must leave just acceleration x step in x
    // and y. The direct call is not counted in step.
    puff.Tick(c_step, 0, 1, 1.0f, particles);
    for (const Particle& p : particles)
    {
        EXPECT_NEAR(p.m_velocity.x, puff.m_acceleration.x * c_step, 1e-6f);
        EXPECT_NEAR(p.m_velocity.y, puff.m_acceleration.y * c_step, 1e-6f);
    }
    // The life follows the slow wave between 0.5 and 1 s.
    const float life = 1.0f / stem.GetAgeRate();
    EXPECT_GE(life, 0.5f);
    EXPECT_LE(life, 1.0f);
    while (stem.IsReleaseEnabled() && step < 100)
    {
        stem.Update();
        ++step;
    }
    // The count runs on from the first loop and so covers the stem's updates since Begin. The
    // duration of 2 s is 60 steps, and release is first found off after the 61st.
    EXPECT_EQ(step, 61);
}

TEST_F(ovFlameJetBehavioursTest, TheFireAndSteamRowsBuildPoolsOfTheirClasses)
{
    using E = ovGraphicsEventsManager;
    const struct
    {
        int id;
        const char* name;
        int count;
        ovParticleEmitterType type;
    } rows[] = {
        {37, "FlameJetHuggerOld", 50, ovParticleEmitterType_Standard},
        {38, "FlameJetHuggerQueen", 100, ovParticleEmitterType_Gemini},
        {39, "FlameJetHuggerQueenCarpetFire", 100, ovParticleEmitterType_Standard},
        {40, "FlameJetHuggerRottermite", 100, ovParticleEmitterType_Standard},
        {41, "FlameJetHuggerBlackRottermite", 100, ovParticleEmitterType_Standard},
        {42, "FlameJetBoost", 20, ovParticleEmitterType_Standard},
        {43, "FlameDrop", 50, ovParticleEmitterType_Standard},
        {44, "FlamePuff", 50, ovParticleEmitterType_Standard},
        {45, "GrassSmolder", 100, ovParticleEmitterType_Standard},
        {46, "TyreFire", 90, ovParticleEmitterType_Standard},
        {47, "TyreFireSmoke", 120, ovParticleEmitterType_Gemini},
        {48, "TyreFireSmokeBase", 50, ovParticleEmitterType_Standard},
        {49, "LightFireSmoke", 100, ovParticleEmitterType_Standard},
        {113, "AttachedFire", 100, ovParticleEmitterType_Standard},
        {124, "BoilerExplosionSteam", 250, ovParticleEmitterType_Rotate},
        {125, "BoilerExplosionSmallSteam", 250, ovParticleEmitterType_Standard},
    };
    ovDependancyManager::Startup();
    // Reserved before E::Startup, because the pools it builds must hold at least the two effects
    // asked for here.
    for (const auto& row : rows)
        ovDependancyManager::Instance()->ReserveEventEffects(static_cast<E::EventType>(row.id), 2);
    E::Startup();
    const E::TableRow* table = E::GetGameTable();
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const auto id = static_cast<E::EventType>(row.id);
        // The event id is also the table index, so a row put in or taken out further up would
        // shift the names and fail here. Wrapping both sides in std::string compares the text, not
        // addresses.
        EXPECT_EQ(std::string(table[row.id].m_className), std::string("ovParticleEmitterBehaviour_") + row.name);
        ASSERT_NE(table[row.id].m_builder, nullptr);
        EXPECT_GE(E::GetPoolSize(id), 2);
        const ovParticleEmitterBehaviour* behaviour = E::GetBehaviour(id);
        // ASSERT leaves the test at once, so a null behaviour never reaches the two checks that
        // use it.
        ASSERT_NE(behaviour, nullptr);
        EXPECT_EQ(behaviour->Request().m_wantedCount, row.count);
        EXPECT_EQ(behaviour->Request().m_type, row.type);
    }
    E::Shutdown();
    ovDependancyManager::Shutdown();
}
