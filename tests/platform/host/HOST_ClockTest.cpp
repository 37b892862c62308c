#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Spin.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/EE_Kernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace
{

class hostClockTest : public testing::Test
{
protected:
    void SetUp() override
    {
        hostClock::Reset(hostClockKind::Virtual);
        hostClock::SetVBlankRate(60000, 1001);
        host::ResetInterrupts();
        host::ResetIoDevices();
    }
    void TearDown() override
    {
        host::ResetInterrupts();
        host::ResetIoDevices();
    }
};

int s_timerInterrupts = 0;
int CountTimer(int cause, void*, void*)
{
    if (cause == INTC_TIM0)
        ++s_timerInterrupts;
    return 0;
}

} // namespace

TEST_F(hostClockTest, VirtualClockMovesOnlyWhenWaiting)
{
    EXPECT_EQ(hostClock::Cycles(), 0u);
    EXPECT_EQ(hostClock::Cycles(), 0u);
    ee::IdleWait();
    // First NTSC field: 294,912,000 * 1001 / 60000 cycles, rounded up.
    EXPECT_EQ(hostClock::Cycles(), 4920116u);
    ee::IdleWait();
    EXPECT_EQ(hostClock::Cycles(), 9840231u);
    EXPECT_EQ(hostClock::VBlanksAt(hostClock::Cycles()), 2u);
    hostClock::Advance(5);
    EXPECT_EQ(ee::GetCop0Count(), 9840236u);
}

TEST_F(hostClockTest, PalFieldsAreExact)
{
    hostClock::SetVBlankRate(50, 1);
    EXPECT_EQ(hostClock::VBlankCycle(1), 5898240u);
    EXPECT_EQ(hostClock::VBlankCycle(50), ee::c_cpuCyclesPerSecond);
    EXPECT_EQ(hostClock::VBlanksAt(5898239), 0u);
    EXPECT_EQ(hostClock::VBlanksAt(5898240), 1u);
}

TEST_F(hostClockTest, Cop0CountWrapsAt32Bits)
{
    hostClock::Advance((uint64_t{1} << 32) + 7);
    EXPECT_EQ(ee::GetCop0Count(), 7u);
}

TEST_F(hostClockTest, TimerZeroInterruptsOnCompareAndWaitsStopThere)
{
    s_timerInterrupts = 0;
    int id = AddIntcHandler2(INTC_TIM0, &CountTimer, 0, nullptr);
    ASSERT_GT(id, 0);
    EnableIntc(INTC_TIM0);
    ee::IoWrite32(ee::c_T0_MODE, 0x41);
    ee::IoWrite32(ee::c_T0_COUNT, 0);
    ee::IoWrite32(ee::c_T0_COMP, 937);
    ee::IoWrite32(ee::c_T0_MODE, 0xDC1);
    // The next wait ends at the compare match (937 ticks of 32 cycles), before the vertical blank.
    ee::IdleWait();
    EXPECT_EQ(hostClock::Cycles(), 937u * 32u);
    EXPECT_EQ(s_timerInterrupts, 1);
    // The equal flag blocks further interrupts until it is cleared by writing it.
    hostClock::Advance(937 * 32 * 3);
    EXPECT_EQ(s_timerInterrupts, 1);
    ee::IoWrite32(ee::c_T0_MODE, 0xDC1);
    hostClock::Advance(937 * 32);
    EXPECT_EQ(s_timerInterrupts, 2);
    DisableIntc(INTC_TIM0);
    ee::IoWrite32(ee::c_T0_MODE, 0xDC1);
    hostClock::Advance(937 * 32);
    EXPECT_EQ(s_timerInterrupts, 2);
    EXPECT_EQ(RemoveIntcHandler(INTC_TIM0, id), id);
    EXPECT_EQ(RemoveIntcHandler(INTC_TIM0, id), -1);
}

TEST_F(hostClockTest, PerformanceCountersCountCyclesInUserMode)
{
    ee::SetPccr(0);
    ee::SetPcr(0, 0);
    ee::SetPcr(1, 0);
    ee::SetPccr(0x80000000u | (1u << 5) | 0x10 | (6u << 15) | 0x4000);
    hostClock::Advance(1000);
    EXPECT_EQ(ee::GetPcr(0), 1000u);
    EXPECT_EQ(ee::GetPcr(1), 0u) << "cache misses are not modelled";
}

// A program busier than a field between its waits falls behind the wall clock; its time and its lag
// together run at the wall clock's rate, never faster.
TEST_F(hostClockTest, RealClockRunsAtTheProcessorRateAcrossWholeSeconds)
{
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    hostClock::Reset(hostClockKind::Real);
    const uint64_t first = hostClock::Cycles();
    uint64_t previous = first;
    for (;;)
    {
        timespec pause{0, 20 * 1000 * 1000};
        nanosleep(&pause, nullptr);
        ee::IdleWait();
        const uint64_t now = hostClock::Cycles() + hostClock::LagCycles();
        ASSERT_GE(now, previous);
        previous = now;
        timespec wall;
        clock_gettime(CLOCK_MONOTONIC, &wall);
        const double elapsed = static_cast<double>(wall.tv_sec - start.tv_sec) +
                               static_cast<double>(wall.tv_nsec - start.tv_nsec) * 1e-9;
        if (elapsed >= 1.1)
        {
            // Never faster than the wall clock's rate.
            EXPECT_LE(static_cast<double>(now - first), elapsed * ee::c_cpuCyclesPerSecond);
            EXPECT_GE(static_cast<double>(now - first), 1.0 * ee::c_cpuCyclesPerSecond);
            break;
        }
    }
    hostClock::Reset(hostClockKind::Virtual);
}

// On the real clock an idle wait sleeps towards the next vertical blank, a millisecond at a time, rather
// than yielding over and over: a field of NTSC (16.7 ms) takes a few tens of waits, not thousands.
TEST_F(hostClockTest, RealClockWaitsSleepTowardsTheNextVerticalBlank)
{
    hostClock::Reset(hostClockKind::Real);
    const uint64_t field = hostClock::VBlanksAt(hostClock::Cycles());
    while (hostClock::VBlanksAt(hostClock::Cycles()) == field)
        ee::IdleWait();
    const uint64_t before = hostClock::IdleWaits();
    const uint64_t next = hostClock::VBlanksAt(hostClock::Cycles());
    while (hostClock::VBlanksAt(hostClock::Cycles()) == next)
        ee::IdleWait();
    const uint64_t waits = hostClock::IdleWaits() - before;
    EXPECT_GE(waits, 1u);
    EXPECT_LE(waits, 40u) << "waits over one field";
    hostClock::Reset(hostClockKind::Virtual);
}

// On the real clock, too, the program's time moves only in its waits: however long the program was busy,
// its next wait reaches the next vertical blank and no further, and what it came late joins the lag.
TEST_F(hostClockTest, RealClockLetsALateProgramSkipNoBlank)
{
    timespec start;
    clock_gettime(CLOCK_MONOTONIC, &start);
    hostClock::Reset(hostClockKind::Real);
    const auto busy = []
    {
        timespec pause{0, 60 * 1000 * 1000}; // three and a half fields
        nanosleep(&pause, nullptr);
    };
    busy();
    EXPECT_EQ(hostClock::Cycles(), 0u);
    ee::IdleWait();
    EXPECT_EQ(hostClock::Cycles(), hostClock::VBlankCycle(1));
    busy();
    ee::IdleWait();
    EXPECT_EQ(hostClock::Cycles(), hostClock::VBlankCycle(2));
    // 120 ms at the second blank, 33 ms of program time and the field it may catch up.
    EXPECT_GT(hostClock::LagCycles(), ee::c_cpuCyclesPerSecond / 1000 * 60);
    // Waiting from then on, one blank after the other, never ahead of the wall clock.
    for (uint64_t blank = 3; blank <= 5; ++blank)
    {
        ee::IdleWait();
        EXPECT_EQ(hostClock::Cycles(), hostClock::VBlankCycle(blank));
        const uint64_t program = hostClock::Cycles() + hostClock::LagCycles();
        timespec wall;
        clock_gettime(CLOCK_MONOTONIC, &wall);
        const double elapsed = static_cast<double>(wall.tv_sec - start.tv_sec) +
                               static_cast<double>(wall.tv_nsec - start.tv_nsec) * 1e-9;
        EXPECT_LE(static_cast<double>(program), elapsed * ee::c_cpuCyclesPerSecond);
    }
    hostClock::Reset(hostClockKind::Virtual);
}

// While the program's thread sleeps on the real clock it hands no work over: a thread spinning for some
// stops at its next check, not at the end of its time, and spins again once the program is awake.
TEST_F(hostClockTest, RealClockSleepEndsTheSpinningWaitsOfOtherThreads)
{
    hostClock::Reset(hostClockKind::Real);
    std::atomic<bool> ended{false};
    std::thread waiter(
        [&]
        {
            const auto start = std::chrono::steady_clock::now();
            for (uint32_t spin = 0; !hostSpinTurn(spin, start, std::chrono::seconds(60)); ++spin)
            {
            }
            ended.store(true);
        });
    // Five seconds of fields at most: the first wait that sleeps ends the spin.
    for (int i = 0; i < 300 && !ended.load(); ++i)
        ee::IdleWait();
    const bool endedInTheWaits = ended.load();
    waiter.join();
    EXPECT_TRUE(endedInTheWaits);
    EXPECT_FALSE(g_hostProgramAsleep.load()) << "still marked asleep after its wait";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(hostSpinTurn(63, start, std::chrono::seconds(60)));
    hostClock::Reset(hostClockKind::Virtual);
}
