// The cosine wave: its step and its phase reduced modulo the step.

#include "support/UT_CosWave.h"

#include <gtest/gtest.h>

TEST(utCosWaveTest, TheStepIsTwoPiOverThePeriodAndThePhaseTheStartModuloTheStep)
{
    // The phase lies from 0 up to the step: 0.5 loses two steps of 0.2094 to give 0.0811, and
    // -0.01 gains one to give 0.0528.
    const struct
    {
        float period;
        float start;
        float step;
        float phase;
    } cases[] = {
        {30.0f, 0.0f, 6.2831855f / 30.0f, 0.0f},
        {30.0f, 0.5f, 6.2831855f / 30.0f, 0.5f - 2.0f * (6.2831855f / 30.0f)},
        {100.0f, -0.01f, 6.2831855f / 100.0f, -0.01f + 6.2831855f / 100.0f},
    };
    for (const auto& c : cases)
    {
        const utCosWave wave(c.period, c.start);
        EXPECT_FLOAT_EQ(wave.m_step, c.step) << c.period;
        EXPECT_NEAR(wave.m_phase, c.phase, 1e-6f) << c.start;
        // The phase is multiplied by the step before the cosine is taken.
        EXPECT_NEAR(wave(), std::cos(c.phase * c.step), 1e-5f);
    }
}
