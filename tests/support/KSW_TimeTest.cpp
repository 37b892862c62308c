/*
 * Checks the cycle timer, time marks and the task profiler against a virtual clock that moves only
 * when a test advances it, which is why many results can be compared exactly. The timer widens the
 * 32-bit cycle counter into a 64-bit count held in static state, so the fixture restarts clock and
 * timer before each test. Two scales are in use: seconds come from 294912000 cycles, while
 * microseconds are whole groups of 295 cycles. A profiler adds up the intervals between task
 * switches and turns them into statistics when the next sampling period starts.
 */
#include "support/KSW_Time.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/lib/EE_Kernel.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// One second as TicksToSeconds counts it. A time mark reaches 1.0 only after 295000000 cycles,
// 88000 more.
constexpr uint64_t c_secondCycles = 294912000;
constexpr float c_largestFloat = 3.4028235e38f;
constexpr float c_tolerance = 2e-6f;

// Cycles of a whole number of milliseconds.
uint64_t Ms(uint64_t milliseconds)
{
    // The division comes first and is exact, 294912 cycles a millisecond, so no remainder is lost:
    // Ms(100) is 29491200.
    return c_secondCycles / 1000 * milliseconds;
}

// Every test starts on a fresh virtual clock with the timer started at 0.
class kswTimeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        hostClock::Reset(hostClockKind::Virtual);
        host::ResetIoDevices();
        host::ResetInterrupts();
        // Start comes last because it takes the counter's present value as its zero; resetting the
        // clock after it would leave the timer with an outdated base.
        kswPS2TimerInternal::Start();
    }
};

using kswTimeMarkTest = kswTimeTest;
using kswProfilerTest = kswTimeTest;

void RouteFatalToStderr()
{
    // Called inside the death test bodies, so the setting changes in the child process only and
    // the message reaches the stderr that the test matches.
    hostSettings::Current().trace = hostTraceTarget::Stderr;
}

} // namespace

TEST_F(kswTimeTest, TimerCountsCyclesSinceItStarted)
{
    hostClock::Advance(5000);
    EXPECT_EQ(PS2ReadTimer(), 5000u);
    kswPS2TimerInternal::Start();
    EXPECT_EQ(PS2ReadTimer(), 0u);
    hostClock::Advance(7);
    EXPECT_EQ(PS2ReadTimer(), 7u);
    EXPECT_EQ(kswPS2TimerInternal::wideTimer.load(), 7u);
    // oldTime holds the raw counter at the last reading, 5000 + 7, and is not zeroed by Start;
    // wideTimer holds the cycles since then.
    EXPECT_EQ(kswPS2TimerInternal::oldTime.load(), 5007u);
}

TEST_F(kswTimeTest, ReadingsMoreThanAWrapApartLoseNothing)
{
    // The counter alone cannot tell these gaps apart: after 2^32 cycles it shows its old value
    // again, and 3 * 2^32 + 12345 looks like 12345.
    const uint64_t gaps[] = {1000, (1ull << 32) - 1, 1ull << 32, (1ull << 32) + 1000,
                             3 * (1ull << 32) + 12345};
    for (uint64_t gap : gaps)
    {
        uint64_t before = PS2ReadTimer();
        hostClock::Advance(gap);
        EXPECT_EQ(PS2ReadTimer() - before, gap) << "gap " << gap;
        EXPECT_EQ(kswPS2TimerInternal::oldTime.load(), ee::GetCop0Count());
    }
}

TEST_F(kswTimeTest, HostClockRestartNeverMovesTheTimerBack)
{
    hostClock::Advance(1000000);
    uint64_t before = PS2ReadTimer();
    hostClock::Reset(hostClockKind::Virtual);
    host::ResetIoDevices();
    hostClock::Advance(10);
    uint64_t after = PS2ReadTimer();
    // The raw counter fell from 1000000 to 10, so the distance between the two readings has no
    // exact answer. The timer may jump ahead but not go back, and must count exactly again from
    // the next reading.
    EXPECT_GE(after, before);
    hostClock::Advance(500);
    EXPECT_EQ(PS2ReadTimer(), after + 500);
}

TEST_F(kswTimeTest, FastInt64ToFloatDropsOnlyTheLowestBit)
{
    struct Case
    {
        uint64_t value;
        float expected;
    };
    // The cases 1 and 3 show the lost bit. The large ones check magnitude, since a float near 2^32
    // cannot hold single units: 4294967294.0f is stored as 4294967296.0f.
    const Case cases[] = {
        {0, 0.0f},
        {1, 0.0f},
        {3, 2.0f},
        {1000, 1000.0f},
        {0xFFFFFFFFull, 4294967294.0f},
        {1ull << 32, 4294967296.0f},
        {(5ull << 32) + 2, 5.0f * 4294967296.0f + 2.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(FastInt64ToFloat(c.value), c.expected) << c.value;
}

TEST_F(kswTimeTest, TicksConvertToSecondsAndMicroseconds)
{
    EXPECT_EQ(TicksToSeconds(0), 0.0f);
    EXPECT_NEAR(TicksToSeconds(c_secondCycles), 1.0f, 1e-6f);
    EXPECT_NEAR(TicksToSeconds(3600 * c_secondCycles), 3600.0f, 1e-3f);

    EXPECT_EQ(kswProfiler::GetCurrentMicros(), 0u);
    // The 294 cycles left over are one short of another microsecond, so GetCurrentMicros drops
    // them while GetCurrentTime keeps them: 364324 cycles are about 0.0012354 seconds.
    hostClock::Advance(295 * 1234 + 294);
    EXPECT_EQ(kswProfiler::GetCurrentMicros(), 1234u);
    EXPECT_NEAR(kswProfiler::GetCurrentTime(), (295.0f * 1234 + 294) / 294912000.0f, 1e-9f);
}

TEST_F(kswTimeMarkTest, SecondsPastCountsWholeMicroseconds)
{
    kswTimeMark mark;
    EXPECT_EQ(mark.SecondsPast(), 0.0f);
    hostClock::Advance(294);
    EXPECT_EQ(mark.SecondsPast(), 0.0f);
    // This brings the total to 295000000 cycles, exactly 1000000 microseconds. The mark stays
    // where it was set, and reading it does not move it.
    hostClock::Advance(295000000 - 294);
    EXPECT_EQ(mark.SecondsPast(), 1.0f);
    mark.Set();
    EXPECT_EQ(mark.SecondsPast(), 0.0f);
}

TEST_F(kswTimeMarkTest, MeasuresAcrossTheCounterWrapButNotBeyond2To32Cycles)
{
    // Puts the mark 100 cycles before the counter wraps, so the later value is smaller than the
    // marked one and the difference must be taken modulo 2^32.
    hostClock::Advance((1ull << 32) - 100);
    kswTimeMark mark;
    hostClock::Advance(295000000);
    EXPECT_EQ(mark.SecondsPast(), 1.0f);

    // A mark older than 2^32 cycles reports the time modulo 2^32 cycles.
    mark.Set();
    // 2^32 cycles last about 14.56 seconds; a mark read later than that loses whole wraps without
    // any sign of it.
    hostClock::Advance((1ull << 32) + 295000000);
    EXPECT_EQ(mark.SecondsPast(), 1.0f);
}

TEST_F(kswProfilerTest, FreshProfilerHasOnlyTheLargestMinimum)
{
    // Inline storage up to 4 tasks, allocated beyond.
    for (int taskCount : {1, 4, 5, 12})
    {
        kswProfiler profiler(taskCount);
        EXPECT_EQ(profiler.GetTaskCount(), taskCount);
        EXPECT_EQ(profiler.GetCurrentTask(), -1);
        for (int task = 0; task < taskCount; ++task)
        {
            EXPECT_EQ(profiler.GetTaskProfile(task, kswProfiler::ProfileType_Current), 0.0f);
            // The minimum starts at the largest float so that the first period is sure to replace
            // it.
            EXPECT_EQ(profiler.GetTaskProfile(task, kswProfiler::ProfileType_Minimum), c_largestFloat);
            EXPECT_EQ(profiler.GetTaskProfile(task, kswProfiler::ProfileType_Maximum), 0.0f);
            EXPECT_EQ(profiler.GetTaskProfile(task, kswProfiler::ProfileType_Average), 0.0f);
            EXPECT_EQ(profiler.GetTaskProfile(task, kswProfiler::ProfileType_Smoothed), 0.0f);
            // A profile type outside the enumeration gives 0, unlike a bad task index, which is
            // fatal.
            EXPECT_EQ(profiler.GetTaskProfile(task, static_cast<kswProfiler::ProfileType>(5)), 0.0f);
            EXPECT_EQ(profiler.GetTaskProfile(task, static_cast<kswProfiler::ProfileType>(-1)), 0.0f);
        }
    }
}

TEST_F(kswProfilerTest, SmoothingWeightAveragesOverTwentyPeriods)
{
    kswProfiler a(1);
    kswProfiler b(8);
    // This is 1 - exp(-1/20), and it does not depend on the number of tasks.
    EXPECT_NEAR(a.GetSmoothingWeight(), 0.048770576f, 1e-8f);
    EXPECT_EQ(b.GetSmoothingWeight(), a.GetSmoothingWeight());
}

TEST_F(kswProfilerTest, PeriodSumsEachTasksIntervals)
{
    kswProfiler profiler(6);
    profiler.SwitchToTask(0);
    hostClock::Advance(Ms(100));
    profiler.SwitchToTask(5);
    hostClock::Advance(Ms(200));
    profiler.SwitchToTask(0);
    hostClock::Advance(Ms(50));
    profiler.SwitchToTask(-1); // closes task 0, opens none
    EXPECT_EQ(profiler.GetCurrentTask(), -1);
    hostClock::Advance(Ms(400));
    // Results appear only once the period is closed. Task 0 gets 100 + 50 ms, task 5 gets 200, and
    // the 400 ms with no current task go to none.
    profiler.StartSamplingPeriod();

    EXPECT_NEAR(profiler.GetTaskProfile(0, kswProfiler::ProfileType_Current), 0.150f, c_tolerance);
    EXPECT_NEAR(profiler.GetTaskProfile(5, kswProfiler::ProfileType_Current), 0.200f, c_tolerance);
    // A task that never ran records 0 and its minimum drops to 0.
    EXPECT_EQ(profiler.GetTaskProfile(2, kswProfiler::ProfileType_Current), 0.0f);
    EXPECT_EQ(profiler.GetTaskProfile(2, kswProfiler::ProfileType_Minimum), 0.0f);
}

TEST_F(kswProfilerTest, NewPeriodClosesTheCurrentTask)
{
    kswProfiler profiler(2);
    profiler.SwitchToTask(1);
    hostClock::Advance(Ms(30));
    // The interval still open is added to its task before the totals are recorded, so the 30 ms
    // are not lost.
    profiler.StartSamplingPeriod();
    EXPECT_EQ(profiler.GetCurrentTask(), -1);
    EXPECT_NEAR(profiler.GetTaskProfile(1, kswProfiler::ProfileType_Current), 0.030f, c_tolerance);

    // Nothing is counted until the caller switches again.
    hostClock::Advance(Ms(30));
    profiler.StartSamplingPeriod();
    EXPECT_EQ(profiler.GetTaskProfile(1, kswProfiler::ProfileType_Current), 0.0f);
}

TEST_F(kswProfilerTest, StatisticsFollowThePeriods)
{
    kswProfiler profiler(1);
    const float weight = profiler.GetSmoothingWeight();
    const uint64_t periods[] = {100, 300, 200};
    for (uint64_t ms : periods)
    {
        profiler.SwitchToTask(0);
        hostClock::Advance(Ms(ms));
        profiler.StartSamplingPeriod();
    }
    // The smoothed value starts at 0, not at the first sample, so after three periods it is only
    // about 0.028 while the plain average is 0.2.
    float smoothed = 0.0f;
    for (uint64_t ms : periods)
        smoothed += weight * (static_cast<float>(ms) / 1000.0f - smoothed);

    EXPECT_NEAR(profiler.GetTaskProfile(0, kswProfiler::ProfileType_Current), 0.200f, c_tolerance);
    EXPECT_NEAR(profiler.GetTaskProfile(0, kswProfiler::ProfileType_Minimum), 0.100f, c_tolerance);
    EXPECT_NEAR(profiler.GetTaskProfile(0, kswProfiler::ProfileType_Maximum), 0.300f, c_tolerance);
    EXPECT_NEAR(profiler.GetTaskProfile(0, kswProfiler::ProfileType_Average), 0.200f, c_tolerance);
    EXPECT_NEAR(profiler.GetTaskProfile(0, kswProfiler::ProfileType_Smoothed), smoothed, c_tolerance);

    profiler.Reset();
    EXPECT_EQ(profiler.GetTaskProfile(0, kswProfiler::ProfileType_Average), 0.0f);
    EXPECT_EQ(profiler.GetTaskProfile(0, kswProfiler::ProfileType_Minimum), c_largestFloat);
}

namespace
{

struct OverThresholdCall
{
    kswProfiler* profiler = nullptr;
    int task = -1;
    int calls = 0;
};
// The callback receives just the profiler and the task, so it reports through this static record,
// which the test clears before use.
OverThresholdCall s_overThreshold;

void OnOverThreshold(kswProfiler* profiler, int task)
{
    s_overThreshold.profiler = profiler;
    s_overThreshold.task = task;
    ++s_overThreshold.calls;
}

} // namespace

TEST_F(kswProfilerTest, CallbackRunsOnlyWhenAPeriodExceedsTheThreshold)
{
    s_overThreshold = OverThresholdCall{};
    kswProfiler profiler(3);
    profiler.SetOverThresholdCallback(2, &OnOverThreshold, 0.150f);

    profiler.SwitchToTask(2);
    hostClock::Advance(Ms(100));
    profiler.StartSamplingPeriod();
    EXPECT_EQ(s_overThreshold.calls, 0);

    // Starting a period left no current task, so the task has to be selected again or the 200 ms
    // would not be counted.
    profiler.SwitchToTask(2);
    hostClock::Advance(Ms(200));
    profiler.StartSamplingPeriod();
    EXPECT_EQ(s_overThreshold.calls, 1);
    EXPECT_EQ(s_overThreshold.profiler, &profiler);
    EXPECT_EQ(s_overThreshold.task, 2);

    profiler.Reset(); // drops the callback
    profiler.SwitchToTask(2);
    hostClock::Advance(Ms(200));
    profiler.StartSamplingPeriod();
    EXPECT_EQ(s_overThreshold.calls, 1);
}

TEST_F(kswProfilerTest, BadTaskIndicesAreFatal)
{
    kswProfiler profiler(5);
    // Valid tasks here are 0 to 4, with -1 for none, so 5 is the first bad index. The body runs in
    // a child process, and the parent's profiler is untouched.
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            profiler.SwitchToTask(5);
        },
        "kswProfiler::SwitchToTask\\(\\) -- task 5 out of range \\(5 tasks\\)");
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            profiler.GetTaskProfile(-2, kswProfiler::ProfileType_Current);
        },
        "kswProfiler::GetTaskProfile\\(\\) -- task -2 out of range");
    EXPECT_DEATH(
        {
            RouteFatalToStderr();
            kswProfiler negative(-1);
        },
        "kswProfiler::kswProfiler\\(\\) -- bad task count -1");
}

TEST_F(kswTimeTest, TimeIsAOneTaskSingleton)
{
    EXPECT_EQ(kswTime::s_instance, nullptr);
    {
        kswTime time;
        EXPECT_EQ(kswTime::s_instance, &time);
        EXPECT_EQ(time.GetTaskCount(), 1);
        // The second instance dies in the child process, so the parent's s_instance still points
        // to time until the scope ends and the destructor clears it.
        EXPECT_DEATH(
            {
                RouteFatalToStderr();
                kswTime second;
            },
            "kswTime::kswTime\\(\\) -- instance already exists");
    }
    EXPECT_EQ(kswTime::s_instance, nullptr);
}
