#pragma once
// The processor's cycle counter and its two performance counters.

#include <cstdint>

enum kswProcessorCounterMode : int32_t
{
    kswProcessorCounterMode_Off = 0,
    kswProcessorCounterMode_Cycles = 1,
    kswProcessorCounterMode_InstructionCacheMiss = 2, // counter 0 only
    kswProcessorCounterMode_DataCacheMiss = 3,        // counter 1 only
};

class kswProcessor
{
public:
    // Hardware event numbers of the performance counters.
    static constexpr uint32_t c_eventCycles = 1;
    static constexpr uint32_t c_eventCacheMisses = 6; // instruction cache on counter 0, data cache on 1
    static constexpr uint32_t c_eventNone = 16;

    // Returns the free-running 32-bit cycle counter; differences are taken modulo 2^32.
    static uint32_t GetClock();

    // Sets what counter 0 or 1 counts and restarts both counters. A mode the counter cannot count
    // programs no event and is stored as off. Any other counter number is ignored.
    static void SetCounterMode(int counter, kswProcessorCounterMode mode);

    // Zeroes both counters and restarts them with the stored events, counting in user mode only.
    static void ResetCounters();

    // Returns the control word ResetCounters writes for the stored events.
    static uint32_t BuildControlWord();

    static kswProcessorCounterMode g_counterModeArray[2];
    static uint32_t g_counterModeEvent0;
    static uint32_t g_counterModeEvent1;
};
