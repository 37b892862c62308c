// The auto-blaster shell's smoke trail: its settings and pool, puffs laid evenly along each step of the
// shell's path from the first update on and left where they were laid, and a ring that holds every
// puff of the last 0.7 s.

#include "game/particles/behaviours/OV_AutoBlasterSmokeTrail.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <vector>

namespace autoBlasterSmokeTrailTest
{

using E = ovGraphicsEventsManager;
using Trail = ovParticleEmitterBehaviour_AutoBlasterSmokeTrail;

class ovParticleEmitterBehaviour_AutoBlasterSmokeTrailTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {{30, 2, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    }
};

} // namespace autoBlasterSmokeTrailTest

using namespace autoBlasterSmokeTrailTest;

TEST_F(ovParticleEmitterBehaviour_AutoBlasterSmokeTrailTest, SettingsAndTheGamePool)
{
    Trail trail;
    EXPECT_EQ(trail.Request().m_minimumCount, 28);
    EXPECT_EQ(trail.Request().m_wantedCount, 28);
    EXPECT_EQ(trail.Request().m_type, ovParticleEmitterType_Standard);
    ovParticleEmitterStem& stem = Stem(trail);
    stem.SetReleaseVelocity(mlVector3D(1.0f, 1.0f, 1.0f));
    trail.Begin(stem, mlVector3D(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(stem.GetEnabledParticleCount(), 28);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 40.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.7f);
    EXPECT_EQ(stem.GetReleaseVelocity().x, 0.0f);
    EXPECT_EQ(stem.GetRadius(), 0.05f);
    EXPECT_EQ(stem.GetRadiusDelta(), 0.1f);
    EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
    EXPECT_EQ(stem.GetColor().a, 0.25f);
    EXPECT_EQ(stem.GetColor().r + stem.GetColor().g + stem.GetColor().b, 3.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeComplementParabola);
    EXPECT_EQ(TextureName(stem.GetTexture()), "swirl");
    EXPECT_EQ(stem.GetPosition().z, 3.0f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(trail.m_velocityFactor, 0.07f);
    EXPECT_FALSE(trail.m_interpolate);
    EXPECT_EQ(trail.m_objectPosition.y, 2.0f);
    EXPECT_EQ(trail.m_previousPosition.x, 1.0f);
    trail.End();

    // The game's table builds its pool from the mech's count.
    ovDependancyManager::Startup();
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_AutoBlasterSmokeTrail, 2);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_AutoBlasterSmokeTrail),
                 "ovParticleEmitterBehaviour_AutoBlasterSmokeTrail");
    EXPECT_EQ(E::GetPoolSize(E::EventType_AutoBlasterSmokeTrail), 2);
    ovParticleEmitterBehaviour* pooled = E::GetBehaviour(E::EventType_AutoBlasterSmokeTrail);
    ASSERT_NE(pooled, nullptr);
    EXPECT_EQ(pooled->Request().m_wantedCount, 28);
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

TEST_F(ovParticleEmitterBehaviour_AutoBlasterSmokeTrailTest, PuffsLieEvenlyAlongEachStepAndStayWhereTheyWereLaid)
{
    Trail trail;
    ovParticleEmitterStem& stem = Stem(trail);
    mlVector3D shell(0.0f, 0.0f, 1.0f);
    trail.Begin(stem, shell);
    const mlVector3D flight(0.9f, -0.3f, 0.15f);
    int checked = 0;
    for (int step = 0; step < 12; ++step)
    {
        SCOPED_TRACE(step);
        const mlVector3D start = shell;
        shell += flight;
        trail.SetAttachedObjectPosition(shell);
        const int expected = stem.GetReleaseCountExpectedNextUpdate();
        const int first = stem.GetReleaseIndex();
        shRandomGenerator g = Copy();
        std::vector<mlVector3D> jitter;
        for (int k = 0; k < expected; ++k)
        {
            const float z = -0.1f + 0.2f * R(g);
            const float y = -0.1f + 0.2f * R(g);
            const float x = -0.1f + 0.2f * R(g);
            jitter.push_back(mlVector3D(x, y, z));
        }
        stem.Update();
        ASSERT_GE(expected, 1);
        EXPECT_EQ(State(), g.GetState());
        for (int k = 0; k < expected; ++k)
        {
            const auto& p = stem.GetParticleArray()[(first + k) % 28];
            const mlVector3D laid = start + flight * (static_cast<float>(k) / static_cast<float>(expected)) + jitter[k];
            EXPECT_NEAR(p.m_position.x, laid.x, 1e-5f);
            EXPECT_NEAR(p.m_position.y, laid.y, 1e-5f);
            EXPECT_NEAR(p.m_position.z, laid.z, 1e-5f);
            EXPECT_EQ(mlVector3D(p.m_velocity).Magnitude(), 0.0f);
            ++checked;
        }
    }
    EXPECT_GE(checked, 12 * 40 / 30);
    // The shell's velocity reaches the release velocity at 7%, which no puff takes.
    EXPECT_NEAR(stem.GetReleaseVelocity().x, 0.07f * 0.9f * 30.0f, 1e-3f);
}

TEST_F(ovParticleEmitterBehaviour_AutoBlasterSmokeTrailTest, TheRingHoldsEveryPuffOfTheLastSevenTenths)
{
    Trail trail;
    ovParticleEmitterStem& stem = Stem(trail);
    trail.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f));
    float before[28];
    int overwritten = 0;
    for (int step = 0; step < 90; ++step)
    {
        for (int i = 0; i < 28; ++i)
            before[i] = stem.GetParticleArray()[i].m_age;
        trail.SetAttachedObjectPosition(mlVector3D(0.5f * static_cast<float>(step + 1), 0.0f, 0.0f));
        stem.Update();
        for (int i = 0; i < 28; ++i)
        {
            if (stem.GetParticleArray()[i].m_age < before[i])
            {
                // A slot is laid again only once its puff has lived its 0.7 s (within a rounding).
                EXPECT_GE(before[i], 1.0f - 1e-4f) << "step " << step << " slot " << i;
                ++overwritten;
            }
        }
        // The newest puffs age by their part of the step and the whole step after it, so the ring
        // of 28 keeps one or two to spare.
        if (step >= 30)
        {
            EXPECT_GE(Alive(stem), 26) << step;
        }
    }
    EXPECT_GT(overwritten, 60);
    // The shell's life runs out: release off, the last puff dies within 0.7 s and the stem goes back.
    stem.EnableRelease(false);
    for (int step = 0; step < 22 && trail.CheckActive(); ++step)
        stem.Update();
    EXPECT_FALSE(trail.CheckActive());
}
