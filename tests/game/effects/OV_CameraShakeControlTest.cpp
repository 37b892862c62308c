// The camera shake: the table it keeps of what it is given, its intensity curve, the impulses it hands
// the first view's shake script (counted by the draws of the shared random sequence) and the effect it
// hands the frame-combine control each step.

#include "game/effects/OV_CameraShakeControl.h"

#include "game/core/OV_Camera.h"
#include "game/effects/OV_FrameControls.h"
#include "game/player/OV_AfterImageArchive.h"

#include "shell/SH_Random.h"

#include "tests/game/support/OV_OneViewGame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

TEST(ovCameraShakeControlTest, BeginKeepsAtMostThirtyTwoValuesAndTheTraits)
{
    std::vector<float> values(40);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<float>(i);
    const struct
    {
        const float* values;
        int32_t count;
        int32_t kept;
    } cases[] = {{values.data(), 15, 15},
                 {values.data(), 32, 32},
                 {values.data(), 40, 32},
                 {values.data(), -1, 0},
                 {nullptr, 5, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        ovCameraShakeControl shake;
        EXPECT_EQ(shake.GetValueCount(), -1);
        shake.Begin(9.0f, c.values, c.count, g_ovCameraShakeControlTraits_Default);
        EXPECT_TRUE(shake.IsActive());
        EXPECT_EQ(shake.GetValueCount(), c.kept);
        if (c.kept > 0)
        {
            EXPECT_EQ(shake.GetValue(c.kept - 1), static_cast<float>(c.kept - 1));
        }
        EXPECT_FLOAT_EQ(shake.GetTotalTime(), 9.0f);
        EXPECT_FLOAT_EQ(shake.GetTraits().m_frameCombineScale, 0.6f);
    }
}

namespace
{

// The big explosions' table.
const float c_explosionTable[15] = {0, 0, 0.125f, 0.35f, 0.35f, 0.75f, 0.9f, 1, 1, 1, 1, 1, 0.3f, 0, 0};

// A game with one view, an after-image archive and the shared random sequence, stepping at 1/30 s.
class ovCameraShakeControlUpdateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
    }
    void TearDown() override { ovGame::SetStepTime(m_savedStep); }

    ovShakeScript& Shake() { return *m_game.GetView(0)->GetShakeScript(); }
    ovFrameCombineControl& Combine() { return *ovAfterImageArchive_FindEffect<ovFrameCombineControl>(); }

    // Draws of the shared sequence made by one update (three per impulse).
    int DrawsOfOneUpdate(ovCameraShakeControl& shake)
    {
        shRandomGenerator probe(m_random.GetGenerator().GetState());
        shake.Update();
        const uint32_t after = m_random.GetGenerator().GetState();
        for (int draws = 0; draws < 64; ++draws)
        {
            if (probe.GetState() == after)
                return draws;
            probe.Get();
        }
        return -1;
    }

    ovTest::OneViewGame m_game;
    ovAfterImageArchive m_afterImages;
    shRandom m_random;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovCameraShakeControlUpdateTest, TheIntensityRunsFromTheSecondValueToTheSecondToLast)
{
    float ramp[15];
    for (int i = 0; i < 15; ++i)
        ramp[i] = static_cast<float>(i * i);
    ovCameraShakeControl shake;
    shake.Begin(9.0f, ramp, 15, g_ovCameraShakeControlTraits_Default);
    const struct
    {
        float t;
        float intensity;
    } cases[] = {{0.0f, 1.0f}, {0.5f, 49.0f}, {1.0f, 169.0f}, {-1.0f, 1.0f}, {2.0f, 169.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(shake.IntensityAt(c.t), c.intensity);
    }
    // The explosions' table: 0 at both ends, full strength in the middle.
    shake.Begin(9.0f, c_explosionTable, 15, g_ovCameraShakeControlTraits_Default);
    EXPECT_EQ(shake.IntensityAt(0.0f), 0.0f);
    EXPECT_EQ(shake.IntensityAt(0.5f), 1.0f);
    EXPECT_EQ(shake.IntensityAt(1.0f), 0.0f);
    // Between knots the curve passes through neither neighbour.
    const float between = shake.IntensityAt(3.5f / 12.0f);
    EXPECT_GT(between, 0.35f);
    EXPECT_LT(between, 0.75f);
}

TEST_F(ovCameraShakeControlUpdateTest, ImpulsesComeAtTheFifthAndTenthStepsAndTheLastStepAddsNothing)
{
    ovCameraShakeControl shake;
    shake.Begin(9.0f, c_explosionTable, 15, g_ovCameraShakeControlTraits_Default);
    std::vector<int> draws;
    std::vector<int> kinds;
    int step = 0;
    while (shake.IsActive())
    {
        ++step;
        const int made = DrawsOfOneUpdate(shake);
        if (!shake.IsActive())
        {
            // The step that passes 9 s: no impulse, no frame-combine effect.
            EXPECT_EQ(made, 0);
            EXPECT_EQ(Combine().GetPendingCount(), 0);
            break;
        }
        if (step <= 10)
        {
            draws.push_back(made);
            kinds.push_back(Shake().GetShakeCount());
        }
        ASSERT_EQ(Combine().GetPendingCount(), 1) << step;
        const ovFrameCombineEffect& effect = Combine().GetPending(0);
        EXPECT_EQ(effect.m_type, ovFrameCombineEffect::Type_CameraShake);
        EXPECT_EQ(effect.m_transformIndex, -1);
        EXPECT_EQ(effect.m_colorTransformIndex, -1);
        EXPECT_EQ(effect.m_parameters[0].x, 0.6f * shake.IntensityAt(shake.GetElapsedTime() / 9.0f));
        EXPECT_EQ(effect.m_parameters[0].y, 0.0f);
        EXPECT_EQ(effect.m_parameters[1].x, 0.0f);
        Combine().Update();
    }
    // 9 s at 1/30 s: the step that passes it is the 271st, give or take the floats' sum.
    EXPECT_GE(step, 270);
    EXPECT_LE(step, 272);
    // Three draws per impulse: low at 0.1667 s (step 5) and again five steps later, high at step 10
    // (nine steps add up to exactly 0.3, not above it).
    EXPECT_EQ(draws, (std::vector<int>{0, 0, 0, 0, 3, 0, 0, 0, 0, 6}));
    EXPECT_EQ(kinds, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2}));
}

TEST_F(ovCameraShakeControlUpdateTest, ThreeValuesOrFewerShakeWithZeroImpulsesAndZeroStrength)
{
    const float values[3] = {1.0f, 1.0f, 1.0f};
    for (int count = 0; count <= 3; ++count)
    {
        SCOPED_TRACE(count);
        ovTest::OneViewGame game;
        ovCameraShakeControl shake;
        shake.Begin(1.0f, values, count, g_ovCameraShakeControlTraits_Default);
        int draws = 0;
        for (int step = 0; step < 10; ++step)
        {
            draws += DrawsOfOneUpdate(shake);
            ASSERT_EQ(Combine().GetPendingCount(), 1);
            EXPECT_EQ(Combine().GetPending(0).m_parameters[0].x, 0.0f);
            Combine().Update();
        }
        // Impulses still reach the script: two low and one high in ten steps, all zero.
        EXPECT_EQ(draws, 9);
        ovShakeScript& script = *game.GetView(0)->GetShakeScript();
        ASSERT_EQ(script.GetShakeCount(), 2);
        for (int kind = 0; kind < 2; ++kind)
        {
            EXPECT_EQ(script.GetAmplitude(kind).x, 0.0f);
            EXPECT_EQ(script.GetAmplitude(kind).y, 0.0f);
            EXPECT_EQ(script.GetAmplitude(kind).z, 0.0f);
        }
    }
}

TEST_F(ovCameraShakeControlUpdateTest, WithoutAViewOrAnAfterImageArchiveTheShakeStillRunsItsTime)
{
    ovCameraShakeControl shake;
    shake.Begin(0.5f, c_explosionTable, 15, g_ovCameraShakeControlTraits_Default);
    {
        ovGame* saved = ovGame::s_instance;
        ovGame::s_instance = nullptr;
        for (int step = 0; step < 15; ++step)
            shake.Update();
        ovGame::s_instance = saved;
    }
    EXPECT_TRUE(shake.IsActive());
    EXPECT_EQ(Shake().GetShakeCount(), 0);
    shake.Update();
    EXPECT_FALSE(shake.IsActive());
}
