// The burn glow and the smoke trail of a flaming piece of debris: their settings and pools, following
// the object's translation while it is in state 2, letting it go and dying out once it leaves that
// state, the glow's radius pulse over 8 updates and the trail's random drift.

#include "game/particles/behaviours/OV_BurnGlowSmokeTrailBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>

namespace burnGlowSmokeTrailBehavioursTest
{

using E = ovGraphicsEventsManager;
using Glow = ovParticleEmitterBehaviour_BurnGlow;
using Trail = ovParticleEmitterBehaviour_SmokeTrail;
using Particle = ovParticleEmitterBehaviour::ParticleBase;

// Supplies one burning object that the glow and the trail both point to. The tests move it or
// change its state, then update the stems, which is how the behaviours notice. The object is a
// member of the fixture, so it outlives behaviours made inside a test.
class ovParticleEmitterBehaviour_BurnGlowTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        // This is state 2, the one in which the behaviours keep following the object.
        m_object.m_state = ovIncidentalObject::State_Active;
        m_object.m_transform.SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
    }

    ovIncidentalObject m_object;
};

} // namespace burnGlowSmokeTrailBehavioursTest

using namespace burnGlowSmokeTrailBehavioursTest;

TEST_F(ovParticleEmitterBehaviour_BurnGlowTest, SettingsAndTheGamePools)
{
    ovDependancyManager::Startup();
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_BurnGlow, 1);
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SmokeTrail, 1);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_BurnGlow), "ovParticleEmitterBehaviour_BurnGlow");
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_SmokeTrail), "ovParticleEmitterBehaviour_SmokeTrail");
    auto* glow = static_cast<Glow*>(E::GetBehaviour(E::EventType_BurnGlow));
    auto* trail = static_cast<Trail*>(E::GetBehaviour(E::EventType_SmokeTrail));
    ASSERT_TRUE(glow != nullptr && trail != nullptr);
    // A behaviour fresh from its pool has no object, a base radius of 0 and a slow wave of 100
    // steps to the turn; Begin replaces all three.
    EXPECT_EQ(glow->m_object, nullptr);
    EXPECT_EQ(glow->m_baseRadius, 0.0f);
    EXPECT_FLOAT_EQ(glow->m_wave.m_step, c_mlTwoPi / 100.0f);
    ovParticleEmitterStem& glowStem = Stem(*glow);
    glow->Begin(glowStem, m_object);
    ovParticleEmitterStem& trailStem = Stem(*trail);
    trail->Begin(trailStem, m_object);
    EXPECT_EQ(glow->m_object, &m_object);
    EXPECT_EQ(trail->m_object, &m_object);
    EXPECT_EQ(glow->m_baseRadius, 0.35f);
    // A step of a quarter of pi makes a full turn in eight updates.
    EXPECT_FLOAT_EQ(glow->m_wave.m_step, c_mlPi / 4.0f);

    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour& behaviour;
        const ovParticleEmitterStem& stem;
        float rate, life, radius, delta;
        spColor colour;
        int blend;
        spxParticleEmitterBase::ColorFunction function;
    } rows[] = {
        {"glow", *glow, glowStem, 60.0f, 0.3f, 0.35f, -0.15f, spColor(0.8f, 0.05f, 0.05f, 0.0f), 10,
         ovParticleColorFunction_FadeFromEmber},
        {"trail", *trail, trailStem, 30.0f, 1.75f, 0.4f, 1.1f, spColor(0.6f, 0.6f, 0.6f, 0.7f), 2,
         ovParticleColorFunction_FadeParabola},
    };
    // The glow's 60 particles a second living 0.3 s come to about 18 at a time, which fits its 20.
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.behaviour.Request().m_minimumCount, 20);
        EXPECT_EQ(row.behaviour.Request().m_wantedCount, 20);
        EXPECT_EQ(row.stem.GetEnabledParticleCount(), 20);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetReleaseInterval(), row.rate);
        EXPECT_FLOAT_EQ(1.0f / row.stem.GetAgeRate(), row.life);
        // This small upward speed is the base to which the trail's Release adds its random drift.
        EXPECT_EQ(row.stem.GetReleaseVelocity().z, 0.01f);
        EXPECT_EQ(row.stem.GetReleaseVelocity().x, 0.0f);
        EXPECT_EQ(row.stem.GetRadius(), row.radius);
        EXPECT_EQ(row.stem.GetRadiusDelta(), row.delta);
        EXPECT_EQ(row.stem.GetColor().a, row.colour.a);
        EXPECT_EQ(row.stem.GetColor().r, row.colour.r);
        EXPECT_EQ(row.stem.GetColor().g, row.colour.g);
        EXPECT_EQ(row.stem.GetColor().b, row.colour.b);
        EXPECT_EQ(row.stem.GetPixelBlend(), row.blend);
        EXPECT_EQ(row.stem.GetColorFunction(), row.function);
        EXPECT_EQ(row.stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
        EXPECT_EQ(TextureName(row.stem.GetTexture()), "swirl");
        // At the origin until the first update.
        EXPECT_EQ(row.stem.GetPosition().z, 0.0f);
        EXPECT_TRUE(row.stem.IsReleaseEnabled());
        EXPECT_FALSE(row.stem.IsDisabled());
    }
    // Following the object from the first update.
    glowStem.Update();
    trailStem.Update();
    EXPECT_EQ(glowStem.GetPosition().z, 3.0f);
    EXPECT_EQ(trailStem.GetPosition().y, 2.0f);
    // The second position differs from the first on all three axes, so a position read once and
    // kept would fail the checks after the next update.
    m_object.m_transform.SetTranslation(mlVector3D(-4.0f, 0.5f, 7.0f));
    glowStem.Update();
    trailStem.Update();
    EXPECT_EQ(glowStem.GetPosition().x, -4.0f);
    EXPECT_EQ(trailStem.GetPosition().z, 7.0f);
    // A glow given back lets its object go.
    glow->End();
    EXPECT_EQ(glow->m_object, nullptr);
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

TEST_F(ovParticleEmitterBehaviour_BurnGlowTest, AnObjectLeavingStateTwoAtOnceGivesAtMostThatUpdatesParticles)
{
    // The states on both sides of 2 are tried, so the behaviours must test for that one value and
    // not for a range.
    for (int32_t state : {0, 1, 3})
    {
        SCOPED_TRACE(state);
        Glow glow;
        Trail trail;
        ovParticleEmitterStem& glowStem = Stem(glow);
        glow.Begin(glowStem, m_object);
        ovParticleEmitterStem& trailStem = Stem(trail);
        trail.Begin(trailStem, m_object);
        // Read before the state changes. The update that notices the change may still release
        // particles, so this figure serves as an upper bound and not as an exact count.
        const int glowMost = glowStem.GetReleaseCountExpectedNextUpdate();
        const int trailMost = trailStem.GetReleaseCountExpectedNextUpdate();
        m_object.m_state = state;
        glowStem.Update();
        trailStem.Update();
        // The pointer is dropped in the same update that sees the state, so the behaviours no
        // longer depend on the object while their particles die out.
        EXPECT_EQ(glow.m_object, nullptr);
        EXPECT_EQ(trail.m_object, nullptr);
        EXPECT_FALSE(glowStem.IsReleaseEnabled());
        EXPECT_LE(Alive(glowStem), glowMost);
        EXPECT_LE(Alive(trailStem), trailMost);
        // Nothing more: within the trail's life both have died out and gone back.
        for (int update = 0; update < 60; ++update)
        {
            // 60 updates last 2 s, longer than the trail's 1.75 s and the glow's 0.3 s.
            glowStem.Update();
            trailStem.Update();
        }
        EXPECT_FALSE(glow.CheckActive());
        EXPECT_FALSE(trail.CheckActive());
        // The object is shared by the passes of the loop and has to burn again before the next
        // Begin.
        m_object.m_state = ovIncidentalObject::State_Active;
    }
}

TEST_F(ovParticleEmitterBehaviour_BurnGlowTest, TheGlowPulsesEveryEightUpdatesWhileItsParticlesKeepTheirRule)
{
    Glow glow;
    ovParticleEmitterStem& stem = Stem(glow);
    glow.Begin(stem, m_object);
    // 40 updates cover five full pulses, so a drift in the wave would build up and show.
    for (int update = 0; update < 40; ++update)
    {
        SCOPED_TRACE(update);
        stem.Update();
        // The cosine is moved into the range 0 to 1 and gives a factor between 0.75 and 1.25.
        // Update 0 has a cosine of 1 and a radius of 0.4375, update 2 has 0 and 0.35, update 4 has
        // -1 and 0.2625. The first update already shows the peak, so the wave is read before it
        // advances.
        const float expected =
            0.35f * (0.75f + 0.5f * (1.0f + std::cos(c_mlPi / 4.0f * static_cast<float>(update % 8))) / 2.0f);
        EXPECT_NEAR(stem.GetRadius(), expected, 1e-5f);
        if (update % 8 == 0)
        {
            EXPECT_NEAR(stem.GetRadius(), 1.25f * 0.35f, 1e-5f);
        }
        if (update % 8 == 4)
        {
            EXPECT_NEAR(stem.GetRadius(), 0.75f * 0.35f, 1e-5f);
        }
        // Particles shrink by their own delta from the emitter's radius of the moment.
        EXPECT_EQ(stem.GetRadiusDelta(), -0.15f);
        EXPECT_EQ(stem.GetRadiusFunction(), spxParticleEmitterBase::RadiusFunction_LinearGrowth);
        EXPECT_TRUE(glow.CheckActive());
    }
    // It never ends by itself while the object burns.
    EXPECT_TRUE(stem.IsReleaseEnabled());
    // Two particles a step, each living nine steps, make 18 at most; the lower bound leaves room
    // for those at the edge of their life.
    EXPECT_GE(Alive(stem), 15);
    EXPECT_LE(Alive(stem), 18);
    glow.End();
}

TEST_F(ovParticleEmitterBehaviour_BurnGlowTest, TheTrailDriftsUpToPointEightOnEachAxis)
{
    Trail trail;
    ovParticleEmitterStem& stem = Stem(trail);
    trail.Begin(stem, m_object);
    for (int i = 0; i < 30; ++i)
    {
        // A new copy is taken in each round because the previous Release has moved the shared
        // generator on.
        shRandomGenerator g = Copy();
        // The draws come in the order z, y, x. A draw of 0.5 means no drift, and 0 means -0.8.
        const float z = -0.8f + 1.6f * R(g);
        const float y = -0.8f + 1.6f * R(g);
        const float x = -0.8f + 1.6f * R(g);
        Particle p{};
        trail.Release(p, nullptr, 0);
        EXPECT_FLOAT_EQ(p.m_velocity.x, x);
        EXPECT_FLOAT_EQ(p.m_velocity.y, y);
        // The drift is added to the stem's release velocity, so z keeps its extra 0.01.
        EXPECT_FLOAT_EQ(p.m_velocity.z, 0.01f + z);
    }
    trail.End();
}
