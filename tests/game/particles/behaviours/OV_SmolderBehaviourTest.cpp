// The smoulder: its settings when begun and through Occur, the eight-second countdown at two step
// rates, the swaying release drawn in order, a plume that rises whatever its direction, the breathing
// life and the per-particle greys.

#include "game/particles/behaviours/OV_SmolderBehaviour.h"

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleFunctions.h"

#include <algorithm>
#include <cmath>

namespace smolderBehaviourTest
{

using E = ovGraphicsEventsManager;
using Smolder = ovParticleEmitterBehaviour_Smolder;

class ovParticleEmitterBehaviour_SmolderTest : public ovTest::BehaviourFixture
{
protected:
    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {{40, 2, ovParticleEmitterType_Standard, nullptr}};
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    }
    void TearDown() override
    {
        ovGame::SetStepTime(c_step);
        BehaviourFixture::TearDown();
    }
};

} // namespace smolderBehaviourTest

using namespace smolderBehaviourTest;

TEST_F(ovParticleEmitterBehaviour_SmolderTest, SettingsWhenBegunAndThroughThePool)
{
    Smolder idle;
    EXPECT_EQ(idle.m_framesLeft, 0);
    EXPECT_EQ(idle.m_maximumSpeed, 0.0f);
    EXPECT_FLOAT_EQ(idle.m_waves[2].m_step, 2.0f * 3.14159265f / 100.0f);

    ovDependancyManager::Startup();
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_Smolder, 1);
    E::Startup();
    EXPECT_STREQ(E::s_instance->GetClassName(E::EventType_Smolder), "ovParticleEmitterBehaviour_Smolder");
    auto* smolder = static_cast<Smolder*>(E::GetBehaviour(E::EventType_Smolder));
    ASSERT_NE(smolder, nullptr);
    EXPECT_EQ(smolder->Request().m_minimumCount, 40);
    EXPECT_EQ(smolder->Request().m_wantedCount, 40);
    Smolder::Occur(mlVector3D(1.0f, 2.0f, 3.0f), mlVector3D(0.0f, 1.0f, 0.0f));
    ASSERT_TRUE(smolder->CheckActive());
    // The one smoulder is busy: another Occur starts nothing.
    const uint32_t state = State();
    Smolder::Occur(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(State(), state);

    const ovParticleEmitterStem& stem = *smolder->GetStem();
    EXPECT_EQ(stem.GetEnabledParticleCount(), 40);
    EXPECT_FLOAT_EQ(1.0f / stem.GetReleaseInterval(), 30.0f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 0.1f);
    EXPECT_EQ(stem.GetRadius(), 0.3f);
    EXPECT_EQ(stem.GetRadiusDelta(), 0.25f);
    EXPECT_EQ(stem.GetColor().a, 0.35f);
    EXPECT_EQ(stem.GetColor().r + stem.GetColor().g + stem.GetColor().b, 3.0f);
    EXPECT_EQ(stem.GetPixelBlend(), 2);
    EXPECT_EQ(stem.GetRenderStyle(), spxParticleEmitterBase::RenderStyle_Balls);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_Smolder);
    EXPECT_EQ(stem.GetVertexFunction(), ovParticleVertexFunction_Smolder);
    EXPECT_EQ(TextureName(stem.GetTexture()), "swirl");
    EXPECT_FLOAT_EQ(stem.GetReleaseTimer(), -0.05f);
    EXPECT_EQ(stem.GetPosition().y, 2.0f);
    EXPECT_TRUE(stem.IsReleaseEnabled());
    EXPECT_FALSE(stem.IsDisabled());
    EXPECT_EQ(smolder->m_origin.z, 3.0f);
    EXPECT_EQ(smolder->m_direction.y, 1.0f);
    EXPECT_EQ(smolder->m_minimumSpeed, 1.0f);
    EXPECT_EQ(smolder->m_maximumSpeed, 1.5f);
    const float periods[4] = {7.0f, 2.6f, 2.1f, 5.0f};
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_FLOAT_EQ(smolder->m_waves[k].m_step, 2.0f * 3.14159265f / (periods[k] * 30.0f)) << k;
        EXPECT_EQ(smolder->m_waves[k].m_phase, 0.0f) << k;
    }
    E::Shutdown();
    ovDependancyManager::Shutdown();
}

TEST_F(ovParticleEmitterBehaviour_SmolderTest, TheCountdownIsEightSecondsOfUpdates)
{
    const struct
    {
        float stepsPerSecond;
        int updates;
    } rates[] = {{30.0f, 240}, {25.0f, 200}};
    for (const auto& rate : rates)
    {
        SCOPED_TRACE(rate.stepsPerSecond);
        ovGame::SetStepTime(1.0f / rate.stepsPerSecond);
        spxParticleEmitterBase::SetTimeStep(1.0f / rate.stepsPerSecond);
        Smolder smolder;
        ovParticleEmitterStem& stem = Stem(smolder);
        smolder.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
        EXPECT_EQ(smolder.m_framesLeft, rate.updates);
        for (int update = 1; update < rate.updates; ++update)
            stem.Update();
        EXPECT_TRUE(stem.IsReleaseEnabled());
        stem.Update();
        EXPECT_FALSE(stem.IsReleaseEnabled());
        // The plume dies out within the longest life and the stem goes back.
        for (int update = 0; update < 3 * static_cast<int>(rate.stepsPerSecond) && smolder.CheckActive(); ++update)
            stem.Update();
        EXPECT_FALSE(smolder.CheckActive());
    }
}

TEST_F(ovParticleEmitterBehaviour_SmolderTest, TheSwayIsDrawnInOrderAndAZeroDirectionStillRises)
{
    Smolder smolder;
    ovParticleEmitterStem& stem = Stem(smolder);
    const mlVector3D origin(2.0f, -1.0f, 0.5f);
    smolder.Begin(stem, origin, mlVector3D(0.0f, 0.0f, 0.0f));
    // The first update: every wave at its peak, so the sway is (0.2, 0.2, z).
    shRandomGenerator g = Copy();
    const float z = 0.75f + 0.75f * R(g);
    const float speed = 1.0f + 0.5f * R(g);
    const float pz = -0.3f + 0.6f * R(g);
    const float py = -0.3f + 0.6f * R(g);
    const float px = -0.3f + 0.6f * R(g);
    const float rate = 17.0f + 5.0f * R(g);
    smolder.Update();
    mlVector3D up(0.2f, 0.2f, z);
    up.Normalise();
    EXPECT_NEAR(stem.GetReleaseVelocity().x, up.x * speed, 1e-5f);
    EXPECT_NEAR(stem.GetReleaseVelocity().z, up.z * speed, 1e-5f);
    EXPECT_NEAR(stem.GetPosition().x, origin.x + px, 1e-5f);
    EXPECT_NEAR(stem.GetPosition().y, origin.y + py, 1e-5f);
    EXPECT_NEAR(stem.GetPosition().z, origin.z + pz, 1e-5f);
    EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), 2.55f);
    EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), rate, 1e-4f);
    EXPECT_EQ(State(), g.GetState());
    for (const utCosWave& wave : smolder.m_waves)
        EXPECT_EQ(wave.m_phase, 1.0f);

    // For the whole plume: upwards at 1 to 1.5, the emitter within 0.3 of the origin, the rate 17 to 22.
    float lowest = 10.0f;
    for (int update = 1; update < 239; ++update)
    {
        smolder.Update();
        const mlVector3D v = stem.GetReleaseVelocity();
        const float s = v.Magnitude();
        EXPECT_GE(s, 1.0f - 1e-5f);
        EXPECT_LE(s, 1.5f + 1e-5f);
        lowest = std::min(lowest, v.z / s);
        EXPECT_LE(std::fabs(stem.GetPosition().x - origin.x), 0.3f + 1e-5f);
        const float r = 1.0f / stem.GetReleaseInterval();
        EXPECT_TRUE(r >= 17.0f - 1e-3f && r <= 22.0f + 1e-3f) << r;
    }
    // |x|, |y| at most 0.2 against a rise of at least 0.75.
    EXPECT_GT(lowest, 0.75f / std::sqrt(0.75f * 0.75f + 0.08f) - 1e-4f);
}

TEST_F(ovParticleEmitterBehaviour_SmolderTest, TheLifeBreathesBetweenItsBoundsOverSevenSeconds)
{
    Smolder smolder;
    ovParticleEmitterStem& stem = Stem(smolder);
    smolder.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    float shortest = 10.0f, longest = 0.0f;
    int shortestAt = -1;
    for (int update = 0; update < 210; ++update)
    {
        smolder.Update();
        const float life = 1.0f / stem.GetAgeRate();
        if (life < shortest)
        {
            shortest = life;
            shortestAt = update;
        }
        longest = std::max(longest, life);
    }
    EXPECT_NEAR(longest, 2.55f, 1e-4f);
    EXPECT_NEAR(shortest, 1.25f, 1e-4f);
    EXPECT_EQ(shortestAt, 105); // half of the 210 updates of 7 s
    // The wave comes round: the 211th update is at the peak again.
    smolder.Update();
    EXPECT_NEAR(1.0f / stem.GetAgeRate(), 2.55f, 1e-3f);
}

TEST_F(ovParticleEmitterBehaviour_SmolderTest, EachParticleCarriesItsOwnGrey)
{
    Smolder smolder;
    ovParticleEmitterStem& stem = Stem(smolder);
    smolder.Begin(stem, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
    uint32_t darkest = 255, lightest = 0;
    for (int i = 0; i < 3000; ++i)
    {
        shRandomGenerator g = Copy();
        const auto expected = static_cast<uint32_t>(255.0f * R(g));
        spxParticleEmitterBase::ParticleBase p{};
        smolder.Release(p, nullptr, 0);
        const uint32_t grey = p.m_user & 0xFFu;
        ASSERT_EQ(grey, expected);
        ASSERT_EQ(p.m_user, grey * 0x010101u);
        darkest = std::min(darkest, grey);
        lightest = std::max(lightest, grey);
    }
    EXPECT_LE(darkest, 5u);
    EXPECT_GE(lightest, 250u);
    EXPECT_LE(lightest, 255u);
}
