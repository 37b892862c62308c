// The effects incidental logics start: the building splash dust's settings, its pool and its release
// stopped after 0.3 s, and spark bursts that each draw their own direction.

#include "game/particles/behaviours/OV_DustBurstBehaviours.h"
#include "game/particles/behaviours/OV_StreakSparkBehaviours.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include "support/ML_Scalar.h"
#include "support/ML_Vector.h"

#include <gtest/gtest.h>

namespace incidentalEffectBeginTest
{

using E = ovGraphicsEventsManager;

// Checks what Begin writes into an emitter stem, once for a behaviour taken from the effects
// manager's pool and once for two behaviours built directly in the test. The pooled case also
// steps the stem, to see when the release stops. Only that case starts the two managers, and it
// shuts them down in the reverse order.
class ovIncidentalEffectBeginTest : public ovTest::BehaviourFixture
{
};

} // namespace incidentalEffectBeginTest

using namespace incidentalEffectBeginTest;

TEST_F(ovIncidentalEffectBeginTest, SplashDustIsAFlatDenseBurstThatStopsReleasingAfterAThirdOfASecond)
{
    ovDependancyManager::Startup();
    // The reservation comes before E::Startup because the pools are made there: the 2 reserved
    // here is the pool size read back below.
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_BuildingSplashDust, 2);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_BuildingSplashDust),
                 "ovParticleEmitterBehaviour_BuildingSplashDust");
    EXPECT_EQ(E::GetPoolSize(E::EventType_BuildingSplashDust), 2);
    auto* dust =
        static_cast<ovParticleEmitterBehaviour_BuildingSplashDust*>(E::GetBehaviour(E::EventType_BuildingSplashDust));
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->Request().m_wantedCount, 150);
    EXPECT_EQ(dust->Request().m_minimumCount, 150);
    EXPECT_EQ(TextureName(dust->m_texture), "OpaqueSmoke");

    ovParticleEmitterStem& stem = Stem(*dust);
    // A stale time, as a reused behaviour would carry. Without it the later check for zero would
    // also pass if Begin left m_elapsed alone.
    dust->m_elapsed = 5.0f;
    dust->Begin(stem, mlVector3D(4.0f, -2.0f, 0.5f));
    // The stem keeps the time between two releases and the share of life used per second, so both
    // are inverted here: 1/800 s apart is 800 particles a second, and a rate of 1/6 is a life of 6
    // s.
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 800.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 6.0f);
    EXPECT_EQ(stem.GetReleaseVelocity().x, 1.0f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 0.0f);
    EXPECT_EQ(stem.GetRadius(), 0.9f);
    EXPECT_EQ(stem.GetRadiusDelta(), 3.0f);
    EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
    EXPECT_EQ(stem.GetPosition().x, 4.0f);
    EXPECT_EQ(stem.GetPosition().z, 0.5f);
    EXPECT_EQ(stem.GetColor().a, 0.25f);
    EXPECT_EQ(stem.GetColor().r, 1.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeComplementParabola);
    EXPECT_EQ(stem.GetTexture(), dust->m_texture);
    EXPECT_EQ(stem.GetReleaseTimer(), 0.0f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(dust->m_elapsed, 0.0f);
    EXPECT_EQ(dust->m_fallWave.m_phase, 0.0f);
    // One turn every 1.5 s of 30 steps a second.
    EXPECT_FLOAT_EQ(dust->m_fallWave.m_step, c_mlTwoPi / 45.0f);

    // Nine updates (0.3 s) still release; the tenth passes 0.3 s and stops.
    for (int update = 1; update <= 10; ++update)
    {
        stem.Update();
        EXPECT_EQ(stem.IsReleaseEnabled(), update < 10) << update;
    }
    // Ending the release does not end the particles. They live 6 s and only a third of a second
    // has passed, so the dust must still be there.
    EXPECT_GT(Alive(stem), 0);
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

TEST_F(ovIncidentalEffectBeginTest, TwoSparkBurstsOfOneStepLeaveInDifferentDirections)
{
    ovParticleEmitterBehaviour_UnterminatedLeadSparks first;
    ovParticleEmitterBehaviour_UnterminatedLeadSparks second;
    ovParticleEmitterStem& firstStem = Stem(first);
    // No update runs between the two Begin calls, so a difference in direction can't come from
    // elapsed time.
    first.Begin(firstStem, mlVector3D(0.0f, 0.0f, 0.0f), false);
    ovParticleEmitterStem& secondStem = Stem(second);
    second.Begin(secondStem, mlVector3D(0.0f, 0.0f, 0.0f), false);
    const mlVector3D a = firstStem.GetReleaseVelocity();
    const mlVector3D b = secondStem.GetReleaseVelocity();
    // One differing component is enough, since two separate draws may still agree in one of them.
    EXPECT_TRUE(a.x != b.x || a.y != b.y || a.z != b.z);
    // Both upward at the burst speed 5, living 0.75 s as streaks 0.055 in radius.
    for (const ovParticleEmitterStem* stem : {&firstStem, &secondStem})
    {
        EXPECT_GT(stem->GetReleaseVelocity().z, 0.0f);
        // The length needs a tolerance because it is worked out again from three rounded
        // components.
        EXPECT_NEAR(stem->GetReleaseVelocity().Magnitude(), 5.0f, 1.0e-4f);
        EXPECT_FLOAT_EQ(1.0f / stem->GetAgeRate(), 0.75f);
        EXPECT_EQ(stem->GetRadius(), 0.055f);
        EXPECT_EQ(stem->GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Streaks);
    }
    first.End();
    second.End();
}
