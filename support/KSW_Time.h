#pragma once
// Time: the 64-bit program timer over the processor's cycle counter (294,912,000 ticks per
// second), time marks, and the task profiler that sums time per numbered task and sampling period.

#include <atomic>
#include <cstdint>

namespace kswPS2TimerInternal
{

// The low 32 bits of the cycle counter at the last reading.
extern std::atomic<uint32_t> oldTime;
// Cycles since the timer was started, as of the last reading.
extern std::atomic<uint64_t> wideTimer;

// Starts the timer at 0 from now. The first profiler constructed does this.
void Start();

} // namespace kswPS2TimerInternal

// Returns the 64-bit program timer: cycles since it was started. Never loses a wrap of the
// 32-bit counter, however far apart two readings are.
uint64_t PS2ReadTimer();

// Converts a 64-bit count to float without a 64-bit division; the lowest bit is dropped.
float FastInt64ToFloat(uint64_t value);

// Converts timer ticks to seconds.
float TicksToSeconds(uint64_t ticks);

// A point in time: the low 32 bits of the program timer. Measures at most 2^32 cycles (about
// 14.56 seconds); an older mark reports the time modulo that.
class kswTimeMark
{
public:
    // Marks now.
    kswTimeMark();

    // Marks now.
    void Set();

    // Returns the seconds since the mark, in whole microseconds.
    float SecondsPast() const;

private:
    uint32_t m_mark;
};

// Sums the time spent in numbered tasks over sampling periods and keeps per-task statistics.
class kswProfiler
{
public:
    enum ProfileType : int32_t
    {
        ProfileType_Current = 0,
        ProfileType_Minimum = 1,
        ProfileType_Maximum = 2,
        ProfileType_Average = 3,
        ProfileType_Smoothed = 4,
    };

    // Called when a task's period time exceeds its threshold.
    using OverThresholdCallback = void (*)(kswProfiler* profiler, int task);

    struct TaskRecord
    {
        float m_current;  // time of the last closed period
        float m_minimum;  // smallest period time
        float m_maximum;  // largest period time
        float m_average;  // total / period count
        float m_smoothed; // exponentially smoothed period time
        int32_t m_periodCount;
        float m_total;       // sum of all period times
        float m_start;       // timer reading when the task became current
        float m_accumulated; // time summed in the open period
        OverThresholdCallback m_callback;
        float m_threshold;
    };

    static constexpr int c_inlineTasks = 4;
    static constexpr int c_smoothingPeriods = 20;

    // Profiler of taskCount tasks (0 or more; a negative count is fatal). Starts the program
    // timer when it is the first profiler. Allocates only for more than 4 tasks.
    explicit kswProfiler(int taskCount);
    ~kswProfiler();

    kswProfiler(const kswProfiler&) = delete;
    kswProfiler& operator=(const kswProfiler&) = delete;

    // Clears every task's statistics, callback and threshold; the minimum starts at the largest float.
    void Reset();

    // Closes the current task's interval and makes task (or none, -1) current. Any other index is fatal.
    void SwitchToTask(int task);

    // Closes the period of every task, updates the statistics and calls the over-threshold
    // callbacks. No task is current afterwards.
    void StartSamplingPeriod();

    // Returns the statistic of the task; an unknown type gives 0. A bad task index is fatal.
    float GetTaskProfile(int task, ProfileType type) const;

    // Sets the function called when the task's period time exceeds threshold (null for none).
    void SetOverThresholdCallback(int task, OverThresholdCallback callback, float threshold);

    int GetTaskCount() const { return m_taskCount; }
    int GetCurrentTask() const { return m_currentTask; }
    float GetSmoothingWeight() const { return m_smoothingWeight; }

    // Returns the program timer in seconds.
    static float GetCurrentTime();

    // Returns the program timer in microseconds (295 cycles each), cut to 32 bits.
    static uint32_t GetCurrentMicros();

private:
    void CheckTask(int task, const char* operation) const;

    TaskRecord* m_records;
    int32_t m_taskCount;
    int32_t m_currentTask;
    float m_smoothingWeight;
    TaskRecord m_inlineRecords[c_inlineTasks];
};

// The program's clock: a one-task profiler, created and destroyed by the game shell.
class kswTime : public kswProfiler
{
public:
    // Becomes the instance; a second live instance is fatal.
    kswTime();
    ~kswTime();

    static kswTime* s_instance;
};
