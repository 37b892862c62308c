/*
 * Compares the displacement a utSimpleHarmonicMotion gives step by step with values worked out
 * from the sine and exponential formulas. A Do... call starts the motion, then Update is fed time
 * steps. Update answers for the time before its step and then advances, so the first call after a
 * start gives the displacement at the starting time. Reversed motion counts its time down and may
 * pass zero.
 */
#include "support/UT_SimpleHarmonicMotion.h"

#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(utSimpleHarmonicMotionTest, InactiveUntilStarted)
{
    utSimpleHarmonicMotion motion;
    EXPECT_FALSE(motion.IsActive());
    EXPECT_EQ(motion.Update(0.1f), 0.0f);
    motion.DoUndampedMotion(1.0f, 1.0f, 0.0f);
    motion.Update(0.25f);
    // The first step returned sin(0) and moved on to 0.25; this one returns the quarter-period
    // peak.
    EXPECT_NEAR(motion.Update(0.25f), 1.0f, 1e-6f);
    motion.Stop();
    EXPECT_EQ(motion.Update(0.25f), 0.0f);
}

TEST(utSimpleHarmonicMotionTest, FollowsTheClosedForms)
{
    const float amplitude = 2.5f, damping = 0.7f, period = 0.8f, dt = 1.0f / 60.0f;
    const double omega = 2.0 * M_PI / period;
    utSimpleHarmonicMotion undamped, damped, reverse;
    undamped.DoUndampedMotion(amplitude, period, 0.0f);
    damped.DoDampedMotion(amplitude, damping, period, 0.0f, 0.0f);
    reverse.DoReverseDampedMotion(amplitude, damping, period, 2.0f, 0.0f);
    for (int step = 0; step < 300; ++step)
    {
        const double t = step * dt;
        EXPECT_NEAR(undamped.Update(dt), amplitude * std::sin(omega * t), 2e-4) << step;
        EXPECT_NEAR(damped.Update(dt), amplitude * std::exp(-damping * t) * std::sin(omega * t), 2e-4)
            << step;
        const double back = 2.0 - t;
        EXPECT_NEAR(reverse.Update(dt), amplitude * std::exp(-damping * back) * std::sin(omega * back), 2e-3)
            << step;
    }
    EXPECT_NEAR(reverse.GetTime(), 2.0f - 300 * dt, 1e-4f);
}

TEST(utSimpleHarmonicMotionTest, ReverseDampingGrowsThroughZeroTime)
{
    // Peak displacements of each half period: the swing grows from t = 2 down to 0 and beyond.
    utSimpleHarmonicMotion motion;
    // A half period is 0.25, or 25 steps of 0.01. Fourteen of them take the time from 2 to -1.5.
    motion.DoReverseDampedMotion(1.0f, 1.0f, 0.5f, 2.0f, 0.0f);
    float previousPeak = 0.0f;
    for (int half = 0; half < 14; ++half)
    {
        float peak = 0.0f;
        for (int i = 0; i < 25; ++i)
            peak = std::fmax(peak, std::fabs(motion.Update(0.01f)));
        EXPECT_GT(peak, previousPeak) << "half period " << half;
        previousPeak = peak;
    }
    EXPECT_LT(motion.GetTime(), -1.0f);
}

TEST(utSimpleHarmonicMotionTest, PeriodDriftsAtItsRate)
{
    utSimpleHarmonicMotion motion;
    motion.DoUndampedMotion(1.0f, 1.0f, 0.5f);
    for (int i = 0; i < 100; ++i)
        motion.Update(0.02f);
    // After 100 steps of 0.02 the period is 1 + 0.5 * 2 = 2.
    EXPECT_NEAR(motion.GetAngularFrequency(), c_mlTwoPi / (1.0f + 0.5f * 2.0f), 1e-4f);
}

TEST(utSimpleHarmonicMotionTest, DegenerateSettingsStayFinite)
{
    utSimpleHarmonicMotion zeroPeriod, runaway;
    zeroPeriod.DoUndampedMotion(1.0f, 0.0f, 0.0f);
    // Undone damping of 50 over 20 seconds means exp(1000), far beyond a float.
    runaway.DoReverseDampedMotion(3.0f, 50.0f, 1.0f, 0.0f, -0.2f);
    for (int i = 0; i < 200; ++i)
    {
        ASSERT_TRUE(std::isfinite(zeroPeriod.Update(0.1f))) << i;
        ASSERT_TRUE(std::isfinite(runaway.Update(0.1f))) << i;
    }
}
