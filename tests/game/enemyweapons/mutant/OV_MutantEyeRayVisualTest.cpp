// The eye ray's visual: no particle born while the beam has no length (the living ones keep moving),
// at most n + 1 rebirths a step with n = 128 Δ ÷ k (at most 20), a reborn particle's birth up to 0.05 s
// ahead, the width pulse, and the disc's rim on the ring about the end point, a beam parallel to the
// surface included.
#include "game/enemyweapons/mutant/OV_MutantEyeRayVisual.h"

#include "game/core/OV_Game.h"

#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>

namespace mutanteyerayvisualtest
{

using Visual = ovMutantEyeRayVisual;

constexpr float c_step = 1.0f / 30.0f;

class ovMutantEyeRayVisualTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ovGame::SetStepTime(c_step);
        m_random.Seed(213);
    }
    int Alive() const
    {
        int alive = 0;
        for (int i = 0; i < Visual::c_particleCount; ++i)
            alive += m_visual.GetParticle(i).m_birthTime >= 0.0f ? 1 : 0;
        return alive;
    }

    shRandom m_random;
    Visual m_visual;
};

TEST_F(ovMutantEyeRayVisualTest, WithoutLengthNoParticleIsBornAndTheLivingKeepMoving)
{
    for (int step = 0; step < 3; ++step)
        m_visual.Update();
    EXPECT_EQ(m_visual.GetRebirthCount(), 0);
    EXPECT_EQ(Alive(), 0);
    m_visual.SetLength(30.0f);
    m_visual.Update();
    const int alive = Alive();
    ASSERT_GT(alive, 0);
    const Visual::Particle first = m_visual.GetParticle(0);
    const float before = first.m_speed * (m_visual.GetTime() - first.m_birthTime);
    m_visual.SetLength(0.0f);
    m_visual.Update();
    EXPECT_EQ(m_visual.GetRebirthCount(), 0);
    EXPECT_EQ(Alive(), alive);
    EXPECT_EQ(m_visual.GetParticle(0).m_birthTime, first.m_birthTime);
    EXPECT_NEAR(first.m_speed * (m_visual.GetTime() - first.m_birthTime), before + first.m_speed * c_step, 1e-4f);
}

TEST_F(ovMutantEyeRayVisualTest, AStepRebirthsAtMostNPlusOneWithBirthsUpToATwentiethAhead)
{
    const struct
    {
        float length;
        float step;
        int rebirths;
    } rows[] = {
        {30.0f, c_step, 5},        // n = 128 / 30 = 4
        {60.0f, c_step, 3},        // n = 2
        {3.0f, c_step, 21},        // n = 42, at most 20
        {30.0f, 1.0f / 60.0f, 3},  // n = 2
        {100.0f, 1.0f / 60.0f, 1}, // n = 0: still one
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.length);
        ovGame::SetStepTime(row.step);
        m_visual.Reset();
        m_visual.SetLength(row.length);
        m_visual.Update();
        EXPECT_EQ(m_visual.GetRebirthCount(), row.rebirths);
        EXPECT_EQ(Alive(), row.rebirths);
        const float now = m_visual.GetTime();
        for (int i = 0; i < row.rebirths; ++i)
        {
            const Visual::Particle& p = m_visual.GetParticle(i);
            EXPECT_GE(p.m_birthTime, now);
            EXPECT_LE(p.m_birthTime, now + 0.05f);
            EXPECT_GE(p.m_speed, 30.0f);
            EXPECT_LE(p.m_speed, 50.0f);
            EXPECT_LE(std::fabs(p.m_x), 1.0f);
            EXPECT_LE(std::fabs(p.m_y), 1.0f);
        }
    }
    // The per-step factors of the cylinders' widths and the end sprites' alphas.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_GE(m_visual.GetBeamWidth(i), 0.75f);
        EXPECT_LE(m_visual.GetBeamWidth(i), 1.0f);
    }
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_GE(m_visual.GetTerminatorAlpha(j), 0.2f);
        EXPECT_LE(m_visual.GetTerminatorAlpha(j), 0.3f);
    }
}

TEST_F(ovMutantEyeRayVisualTest, ThePulseIsFiveJustPastATenthFallingToOneAtSixTenths)
{
    const struct
    {
        float t;
        float pulse;
    } rows[] = {{0.0f, 1.0f}, {0.05f, 1.0f}, {0.1f, 1.0f},  {0.1001f, 5.0f}, {0.35f, 4.0f},
                {0.6f, 1.0f}, {0.7f, 1.0f},  {2.0f, 1.0f}};
    for (const auto& row : rows)
        EXPECT_NEAR(Visual::Pulse(row.t), row.pulse, 1e-3f) << row.t;
}

TEST_F(ovMutantEyeRayVisualTest, EveryRimPointLiesOnTheRingAboutTheEnd)
{
    const struct
    {
        mlVector3D start;
        mlVector3D end;
        mlVector3D normal;
    } rows[] = {
        // Down onto a floor, obliquely.
        {{0.0f, 0.0f, 5.0f}, {5.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}},
        // Parallel to the struck surface: no crossing anywhere.
        {{0.0f, 0.0f, 1.0f}, {10.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f}},
        {{0.0f, 2.0f, 0.0f}, {10.0f, 2.0f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const auto& row : rows)
        for (int i = 0; i <= Visual::c_discSegments; ++i)
        {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(Visual::c_discSegments);
            mlVector3D w = mlVector3D(std::cos(a), std::sin(a), 0.0f);
            // On the surface's plane.
            w = w - row.normal * (w * row.normal);
            const mlVector3D rim = Visual::RimPoint(row.start, row.end, row.normal, w);
            ASSERT_TRUE(std::isfinite(rim.x) && std::isfinite(rim.y) && std::isfinite(rim.z));
            EXPECT_NEAR((rim - (row.end + w)).Magnitude(), 0.0f, 1e-5f) << i;
        }
}

} // namespace mutanteyerayvisualtest
