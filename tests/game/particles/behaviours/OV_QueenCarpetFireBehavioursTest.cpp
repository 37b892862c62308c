// The queen's carpet fires, started as the wall of fire starts them: flames at the line's start before
// the first update, a column for a line of one point, no texture without the procedural one, a burn
// time of 0, and the size 1.6 and the layers' settings from the first update.

#include "game/particles/behaviours/OV_QueenCarpetFireBehaviours.h"

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"

#include "game/particles/OV_ParticleFunctions.h"

#include <cmath>

namespace
{

using ovQueenCarpetFireBehavioursTest = ovTest::BossEffectFixture;

} // namespace

TEST_F(ovQueenCarpetFireBehavioursTest, BeforeTheFirstUpdateEveryFlameStartsAtTheLinesStart)
{
    const mlVector3D start(1.0f, 2.0f, 0.0f);
    const mlVector3D end(9.0f, 2.0f, 0.0f);
    auto& fire = Start<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2>(
        E::EventType_FlameJetHuggerQueenCarpetFire2, start, end, 3.0f, 1.3f);
    const ovParticleEmitterStem& stem = *fire.GetStem();
    // The start's settings at the given scale; no texture without the queen-fire plasma.
    EXPECT_EQ(fire.Request().m_wantedCount, 50);
    EXPECT_FLOAT_EQ(stem.GetRadius(), 0.85f * 1.3f);
    EXPECT_EQ(stem.GetReleaseVelocity().z, 1.0f);
    EXPECT_EQ(stem.GetPosition().x, 0.0f);
    EXPECT_EQ(stem.GetColor().a, 0.8f);
    EXPECT_EQ(stem.GetColor().g, 0.77f);
    EXPECT_EQ(stem.GetColorFunction(), ovParticleColorFunction_FadeAlpha);
    EXPECT_EQ(stem.GetTexture(), nullptr);
    EXPECT_EQ(fire.m_texture, nullptr);
    EXPECT_FLOAT_EQ(fire.m_pulseStepA, 0.12566371f);
    EXPECT_FLOAT_EQ(fire.m_pulseStepB, 0.08975979f);
    EXPECT_LT(fire.m_pulsePhaseA, fire.m_pulseStepA);
    EXPECT_FLOAT_EQ(fire.m_speedLow, 2.2f * 1.3f);
    for (int i = 0; i < 20; ++i)
    {
        // The draws: along the line (nothing burns yet), then the sideways scatter in x and y, then the
        // lean z, y, x.
        shRandomGenerator g = Copy();
        R(g);
        const float x = -1.3f + 2.6f * R(g);
        const float y = -1.3f + 2.6f * R(g);
        const float lean = 0.65f * R(g);
        ParticleBase p{};
        fire.Release(p, nullptr, 0);
        EXPECT_NEAR(p.m_position.x, start.x + x, 1e-5f) << i;
        EXPECT_NEAR(p.m_position.y, start.y + y, 1e-5f) << i;
        EXPECT_EQ(p.m_position.z, start.z) << i;
        // Rising at 2.86 to 4.55 a second and never sinking.
        EXPECT_GE(p.m_velocity.z, 2.2f * 1.3f + lean - 1e-4f) << i;
        EXPECT_LE(p.m_velocity.z, 3.5f * 1.3f + lean + 1e-4f) << i;
    }
}

TEST_F(ovQueenCarpetFireBehavioursTest, FromTheFirstUpdateBothLayersBurnAtSizeOnePointSix)
{
    const mlVector3D start(1.0f, 2.0f, 0.0f);
    auto& flames = Start<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2>(
        E::EventType_FlameJetHuggerQueenCarpetFire2, start, start, 1.0f, 1.3f);
    auto& sparks = Start<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire3>(
        E::EventType_FlameJetHuggerQueenCarpetFire3, start, start, 1.0f, 1.3f);
    EXPECT_EQ(sparks.Request().m_wantedCount, 100);
    flames.GetStem()->Update();
    sparks.GetStem()->Update();
    const struct
    {
        const char* name;
        const ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2& fire;
        float rate, life, radius, green, jitter, low, high;
    } rows[] = {{"flames", flames, 50.0f, 1.0f, 1.44f, 0.77f, 1.6f, 3.52f, 5.6f},
                {"sparks", sparks, 200.0f, 0.5f, 0.56f, 1.0f, 0.64f, 1.6f, 2.4f}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const ovParticleEmitterStem& stem = *row.fire.GetStem();
        EXPECT_EQ(row.fire.m_scale, 1.6f);
        EXPECT_NEAR(1.0f / stem.GetReleaseInterval(), row.rate, row.rate * 1e-5f);
        EXPECT_FLOAT_EQ(1.0f / stem.GetAgeRate(), row.life);
        EXPECT_FLOAT_EQ(stem.GetRadius(), row.radius);
        EXPECT_EQ(stem.GetRadiusDelta(), 0.0f);
        EXPECT_EQ(stem.GetColor().g, row.green);
        EXPECT_FLOAT_EQ(row.fire.m_sideJitter, row.jitter);
        EXPECT_FLOAT_EQ(row.fire.m_speedLow, row.low);
        EXPECT_FLOAT_EQ(row.fire.m_speedHigh, row.high);
    }
    // A line of one point burns as one column: every flame within the scatter of the point.
    for (int step = 0; step < 20; ++step)
    {
        for (int i = 0; i < 10; ++i)
        {
            ParticleBase p{};
            flames.Release(p, nullptr, 0);
            ASSERT_LE(std::fabs(p.m_position.x - start.x), 1.6f + 1e-5f);
            ASSERT_LE(std::fabs(p.m_position.y - start.y), 1.6f + 1e-5f);
            ASSERT_EQ(p.m_position.z, start.z);
        }
        flames.GetStem()->Update();
    }
}

TEST_F(ovQueenCarpetFireBehavioursTest, TheFireSpreadsInHalfASecondAndABurnTimeOfZeroStopsAtTheFirstUpdate)
{
    const struct
    {
        float duration;
        int steps;
        float spread;
        bool releasing;
    } rows[] = {{0.0f, 1, 1.0f / 15.0f, false}, {1.0f, 6, 0.4f, true}, {1.0f, 15, 1.0f, true},
                {1.0f, 31, 1.0f, false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.duration << " s burnt for " << row.steps << " steps");
        auto& fire = Start<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2>(
            E::EventType_FlameJetHuggerQueenCarpetFire2, mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f),
            row.duration, 1.3f);
        ovParticleEmitterStem& stem = *fire.GetStem();
        EXPECT_TRUE(stem.IsReleaseEnabled());
        Steps(stem, row.steps);
        EXPECT_NEAR(fire.m_spread, row.spread, 1e-5f);
        EXPECT_EQ(stem.IsReleaseEnabled(), row.releasing);
        // Stopped before any flame was released, the fire has ended at once.
        EXPECT_EQ(fire.CheckActive(), row.duration > 0.0f);
        if (fire.CheckActive())
            fire.End();
    }
}
