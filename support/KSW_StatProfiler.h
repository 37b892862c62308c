#pragma once
// The sampling profiler of the profiling run: hardware timer 0 interrupts about 9,800 times a
// second and the handler records the interrupted program address. The samples are written to a
// file under the host folder when the profiler stops.

#include <atomic>
#include <cstdint>

struct kswStatProfilerRecord
{
    static constexpr uint32_t c_bufferBytes = 24000000;
    static constexpr uint32_t c_bufferSamples = c_bufferBytes / 4;

    int m_file = -1;     // descriptor of the open output file
    int m_handlerId = 0; // interrupt handler of timer 0
    std::atomic<bool> m_stop{false};
    uint32_t* m_buffer = nullptr; // c_bufferSamples program addresses, from the host side
    uint32_t* m_writePosition = nullptr;
};

class kswStatProfiler
{
public:
    // Opens the file (a name relative to the host folder) for writing and starts sampling.
    // Returns false, with no interrupt installed, when already running, when the file cannot be
    // opened or when the handler cannot be installed.
    static bool StartProfiler(const char* fileName);

    // Stops sampling and writes the samples to the file as little-endian 32-bit words. Returns
    // whether the profiler was running.
    static bool StopProfiler();

    // Number of samples taken since the start; 0 when not running.
    static uint32_t GetSampleCount();

    static kswStatProfilerRecord* s_profiler_instance;
};

// Timer-0 interrupt handler: stores the interrupted address in the record's buffer and re-arms
// the compare interrupt. Other causes, a stopped profiler and a full buffer are ignored. Returns 0.
int kswStatProfilerIntHandler(int cause, void* record, void* address);
