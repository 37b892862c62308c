/*
 * Times intervals and counts on a virtual clock that the tests move by hand. utFrameDisplay
 * records coloured intervals for simulation, render and wait, while utGameMetrics counts
 * simulations, renders and waiting time per period. In both, a window or period ends at a call
 * that comes late enough, not at the moment its time runs out.
 */
#include "support/UT_GameMetrics.h"

#include "platform/host/HOST_Clock.h"

#include <gtest/gtest.h>

namespace
{

void AdvanceSeconds(double seconds)
{
    // The cast truncates to whole cycles, so an advance can fall short by less than one cycle.
    hostClock::Advance(static_cast<uint64_t>(seconds * static_cast<double>(ee::c_cpuCyclesPerSecond)));
}

class utGameMetricsTest : public testing::Test
{
protected:
    void SetUp() override { hostClock::Reset(hostClockKind::Virtual); }
};

uint32_t Blue(uint32_t colour)
{
    // Blue sits in bits 16 to 23, below alpha.
    return (colour >> 16) & 0xFF;
}

} // namespace

TEST_F(utGameMetricsTest, StepsOfABatchDeepenTheirBlueUpToTheFourth)
{
    // The pattern is 64 * (step + 1) - 1, held at 255 from step 3 on.
    const uint32_t blues[] = {63, 127, 191, 255, 255, 255};
    for (int step = 0; step < 6; ++step)
    {
        const uint32_t colour = utFrameDisplay::SimulationColour(step);
        EXPECT_EQ(Blue(colour), blues[step]) << step;
        // The mask drops blue; the rest must be full alpha with no red or green.
        EXPECT_EQ(colour & 0xFF00FFFFu, 0xFF000000u) << step;
    }
    utFrameDisplay display;
    display.StartSimulation(0);
    AdvanceSeconds(0.25);
    display.EndSimulation(0);
    display.StartRender(0);
    AdvanceSeconds(0.5);
    display.EndRender(0);
    display.StartWait();
    display.EndWait();
    ASSERT_EQ(display.GetSamples().size(), 3u);
    EXPECT_EQ(display.GetSamples()[0].m_colour, 0xFF3F0000u);
    EXPECT_FLOAT_EQ(display.GetSamples()[0].m_start, 0.0f);
    EXPECT_NEAR(display.GetSamples()[0].m_end, 0.25f, 1e-3f);
    EXPECT_EQ(display.GetSamples()[1].m_colour, utFrameDisplay::c_renderColour);
    EXPECT_NEAR(display.GetSamples()[1].m_start, 0.25f, 1e-3f);
    EXPECT_NEAR(display.GetSamples()[1].m_end, 0.75f, 1e-3f);
    EXPECT_EQ(display.GetSamples()[2].m_colour, 0xFF0000FFu);
}

TEST_F(utGameMetricsTest, TheTimelineHoldsSeventyIntervalsUntilAWaitEndsPastTenSeconds)
{
    utFrameDisplay display;
    const void* storage = nullptr;
    for (int i = 0; i < 80; ++i)
    {
        display.StartRender(0);
        display.EndRender(0);
        if (i == 0)
            storage = display.GetSamples().data();
    }
    EXPECT_EQ(display.GetSamples().size(), 70u);
    // The storage was taken when the display was made.
    EXPECT_EQ(display.GetSamples().data(), storage);

    // Only a wait restarts the window, and only one ending more than ten seconds in.
    AdvanceSeconds(11.0);
    display.StartSimulation(0);
    display.EndSimulation(2);
    EXPECT_EQ(display.GetSamples().size(), 70u);
    display.StartWait();
    display.EndWait();
    // The wait that ends at 11 seconds clears the list and leaves no interval of its own.
    EXPECT_TRUE(display.GetSamples().empty());
    display.StartRender(0);
    AdvanceSeconds(9.0);
    display.EndRender(0);
    display.StartWait();
    display.EndWait();
    // Nine seconds is inside the new window, so the render and the wait both stay, timed from the
    // restart.
    ASSERT_EQ(display.GetSamples().size(), 2u);
    EXPECT_FLOAT_EQ(display.GetSamples()[0].m_start, 0.0f);
}

TEST_F(utGameMetricsTest, ThePeriodClosesOnTheFirstCountAfterItsSecond)
{
    utGameMetrics metrics;
    for (int i = 0; i < 30; ++i)
    {
        metrics.IncrementSimulationsCount();
        // Thirty steps come to 0.99997 seconds, so the last is still inside the first period.
        AdvanceSeconds(1.0 / 30.0 - 1e-6);
    }
    EXPECT_EQ(metrics.GetSimulationsThisSecond(), 30);
    EXPECT_EQ(metrics.GetSimulationsLastSecond(), 0);
    AdvanceSeconds(0.5);
    // The 31st step closes the period of 30 and is the first of the next.
    metrics.IncrementSimulationsCount();
    EXPECT_EQ(metrics.GetSimulationsLastSecond(), 30);
    EXPECT_EQ(metrics.GetSimulationsThisSecond(), 1);

    // Frames: a period lasting longer than a second still closes only at the next count.
    metrics.IncrementRendersCount();
    // Waits follow the render period: 0.25 + 0.5 = 0.75 moves to the last second when the third
    // render is counted.
    metrics.AddWait(0.25f);
    metrics.IncrementRendersCount();
    metrics.AddWait(0.5f);
    AdvanceSeconds(2.5);
    EXPECT_EQ(metrics.GetRendersLastSecond(), 0);
    metrics.IncrementRendersCount();
    EXPECT_EQ(metrics.GetRendersLastSecond(), 2);
    EXPECT_FLOAT_EQ(metrics.GetWaitLastSecond(), 0.75f);
    EXPECT_EQ(metrics.GetRendersThisSecond(), 1);
    EXPECT_FLOAT_EQ(metrics.GetWaitThisSecond(), 0.0f);
}
