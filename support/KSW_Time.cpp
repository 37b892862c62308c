/*
 * Turns the host's cycle count into a program timer that starts at zero, and times marks and
 * numbered tasks with it. Marks keep the low 32 bits of a reading, while profilers work in float
 * seconds. A profiler is told which task runs from now on; time gathers in that task's record
 * until the sampling period is closed, which folds it into the statistics. The timer state is
 * shared by the whole program, and the first profiler constructed sets it to zero.
 */
#include "support/KSW_Time.h"

#include "support/KSW_Fatal.h"

#include "platform/host/HOST_Clock.h"

#include <cmath>

namespace kswPS2TimerInternal
{

std::atomic<uint32_t> oldTime{0};
std::atomic<uint64_t> wideTimer{0};

namespace
{

// The timer is the 64-bit host count plus an offset, so no reading depends on the one before
// and no wrap of the 32-bit counter is lost, whoever reads (the VIF1 handler included).
std::atomic<uint64_t> s_offset{0};
std::atomic<uint64_t> s_lastCycles{0};

} // namespace

void Start()
{
    uint64_t now = hostClock::Cycles();
    // Unsigned arithmetic wraps, so now + (0 - now) is 0: a reading at this same count gives 0.
    s_offset.store(0 - now, std::memory_order_relaxed);
    s_lastCycles.store(now, std::memory_order_relaxed);
    oldTime.store(static_cast<uint32_t>(now), std::memory_order_relaxed);
    wideTimer.store(0, std::memory_order_relaxed);
}

} // namespace kswPS2TimerInternal

uint64_t PS2ReadTimer()
{
    using namespace kswPS2TimerInternal;
    uint64_t now = hostClock::Cycles();
    uint64_t offset = s_offset.load(std::memory_order_relaxed);
    if (now < s_lastCycles.load(std::memory_order_relaxed))
    {
        // The host clock was restarted (tests): carry on from the last reading.
        offset = wideTimer.load(std::memory_order_relaxed) - now;
        // If the last reading was 1000 and the host count is now 5, the offset becomes 995 and the
        // result is 1000 again: the timer stands still instead of jumping back.
        s_offset.store(offset, std::memory_order_relaxed);
    }
    uint64_t wide = now + offset;
    s_lastCycles.store(now, std::memory_order_relaxed);
    oldTime.store(static_cast<uint32_t>(now), std::memory_order_relaxed);
    wideTimer.store(wide, std::memory_order_relaxed);
    return wide;
}

float FastInt64ToFloat(uint64_t value)
{
    uint32_t low = static_cast<uint32_t>(value);
    int32_t high = static_cast<int32_t>(static_cast<uint32_t>(value >> 32));
    // Dropping bit 0 makes the low half fit in 31 bits; a value of 7 gives 2 × 3 = 6. The high
    // half is signed, so counts from 2^63 up come out negative.
    return 2.0f * static_cast<float>(low >> 1) + static_cast<float>(high) * 4294967296.0f;
}

float TicksToSeconds(uint64_t ticks)
{
    return FastInt64ToFloat(ticks) * 3.390842e-9f;
}

namespace
{

// 294.912 cycles rounded up, so a second of 294,912,000 ticks counts as 999,701 microseconds.
constexpr uint32_t c_cyclesPerMicrosecond = 295;
constexpr float c_largestFloat = 3.4028235e38f;

uint32_t TimerLow()
{
    return static_cast<uint32_t>(PS2ReadTimer());
}

// The weight is the same for every profiler; the last one is kept so it is computed once.
int s_smoothingPeriods = 0;
float s_smoothingWeight = 0.0f;
bool s_timerStarted = false;

float SmoothingWeight(int periods)
{
    if (periods != s_smoothingPeriods)
    {
        s_smoothingPeriods = periods;
        // For 20 periods this is 1 - e^(-0.05), about 0.0488.
        s_smoothingWeight = static_cast<float>(1.0 - std::exp(-1.0 / periods));
    }
    return s_smoothingWeight;
}

} // namespace

kswTimeMark::kswTimeMark() : m_mark(TimerLow()) {}

void kswTimeMark::Set()
{
    m_mark = TimerLow();
}

float kswTimeMark::SecondsPast() const
{
    // Unsigned subtraction survives one wrap of the low word: a mark of 0xFFFFFF00 read at
    // 0x00000100 gives 512 cycles, which is 1 whole microsecond.
    uint32_t micros = (TimerLow() - m_mark) / c_cyclesPerMicrosecond;
    return static_cast<float>(micros) / 1000000.0f;
}

kswProfiler::kswProfiler(int taskCount)
    : m_records(m_inlineRecords), m_taskCount(taskCount), m_currentTask(-1), m_smoothingWeight(0.0f),
      m_inlineRecords()
{
    if (taskCount < 0)
        KSW_FATAL("kswProfiler::kswProfiler() -- bad task count %d", taskCount);
    // The new records are uninitialised until the Reset at the end of the constructor fills them.
    if (taskCount > c_inlineTasks)
        m_records = new TaskRecord[static_cast<size_t>(taskCount)];
    // Only the first profiler zeroes the timer; doing it again would move the base under existing
    // marks and open task intervals.
    if (!s_timerStarted)
    {
        s_timerStarted = true;
        kswPS2TimerInternal::Start();
    }
    m_smoothingWeight = SmoothingWeight(c_smoothingPeriods);
    Reset();
}

kswProfiler::~kswProfiler()
{
    if (m_records != m_inlineRecords)
        delete[] m_records;
}

void kswProfiler::Reset()
{
    for (int i = 0; i < m_taskCount; ++i)
    {
        TaskRecord& r = m_records[i];
        r.m_current = 0.0f;
        r.m_minimum = c_largestFloat;
        r.m_maximum = 0.0f;
        r.m_average = 0.0f;
        r.m_smoothed = 0.0f;
        r.m_periodCount = 0;
        r.m_total = 0.0f;
        r.m_start = 0.0f;
        r.m_accumulated = 0.0f;
        r.m_callback = nullptr;
        r.m_threshold = 0.0f;
    }
}

void kswProfiler::CheckTask(int task, const char* operation) const
{
    if (task < 0 || task >= m_taskCount)
        KSW_FATAL("kswProfiler::%s() -- task %d out of range (%d tasks)", operation, task, m_taskCount);
}

void kswProfiler::SwitchToTask(int task)
{
    if (task != -1)
        CheckTask(task, "SwitchToTask");
    // One reading both closes the old interval and opens the new one, so no time is lost between
    // tasks. Naming the task that is already current just banks its time so far.
    float now = GetCurrentTime();
    if (m_currentTask != -1)
    {
        TaskRecord& r = m_records[m_currentTask];
        r.m_accumulated += now - r.m_start;
    }
    if (task != -1)
        m_records[task].m_start = now;
    m_currentTask = task;
}

void kswProfiler::StartSamplingPeriod()
{
    if (m_currentTask != -1)
    {
        TaskRecord& r = m_records[m_currentTask];
        r.m_accumulated += GetCurrentTime() - r.m_start;
        m_currentTask = -1;
    }
    for (int i = 0; i < m_taskCount; ++i)
    {
        TaskRecord& r = m_records[i];
        r.m_current = r.m_accumulated;
        r.m_total += r.m_current;
        r.m_periodCount += 1;
        r.m_average = r.m_total / static_cast<float>(r.m_periodCount);
        // The smoothed value climbs from 0: with a steady 10 ms per period it is about 0.49 ms
        // after one period and 6.3 ms after twenty.
        r.m_smoothed += m_smoothingWeight * (r.m_current - r.m_smoothed);
        if (r.m_current < r.m_minimum)
            r.m_minimum = r.m_current;
        if (r.m_current > r.m_maximum)
            r.m_maximum = r.m_current;
        // Runs inside the loop: the callback sees this task's new statistics, while tasks with
        // higher numbers still show the previous period. A time equal to the threshold does not
        // trigger it.
        if (r.m_callback != nullptr && r.m_current > r.m_threshold)
            r.m_callback(this, i);
        r.m_accumulated = 0.0f;
    }
}

float kswProfiler::GetTaskProfile(int task, ProfileType type) const
{
    CheckTask(task, "GetTaskProfile");
    const TaskRecord& r = m_records[task];
    switch (type)
    {
    case ProfileType_Current:
        return r.m_current;
    case ProfileType_Minimum:
        return r.m_minimum;
    case ProfileType_Maximum:
        return r.m_maximum;
    case ProfileType_Average:
        return r.m_average;
    case ProfileType_Smoothed:
        return r.m_smoothed;
    }
    return 0.0f;
}

void kswProfiler::SetOverThresholdCallback(int task, OverThresholdCallback callback, float threshold)
{
    CheckTask(task, "SetOverThresholdCallback");
    m_records[task].m_callback = callback;
    m_records[task].m_threshold = threshold;
}

float kswProfiler::GetCurrentTime()
{
    return TicksToSeconds(PS2ReadTimer());
}

uint32_t kswProfiler::GetCurrentMicros()
{
    // The division is done in 64 bits before the cut, so the result wraps after 2^32 microseconds
    // (about 71 minutes), not after 2^32 cycles.
    return static_cast<uint32_t>(PS2ReadTimer() / c_cyclesPerMicrosecond);
}

kswTime* kswTime::s_instance = nullptr;

kswTime::kswTime() : kswProfiler(1)
{
    if (s_instance != nullptr)
        KSW_FATAL("kswTime::kswTime() -- instance already exists");
    s_instance = this;
}

kswTime::~kswTime()
{
    if (s_instance == this)
        s_instance = nullptr;
}
