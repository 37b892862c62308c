#include "support/KSW_Processor.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/ee/EE_Io.h"

#include <atomic>

kswProcessorCounterMode kswProcessor::g_counterModeArray[2] = {kswProcessorCounterMode_InstructionCacheMiss,
                                                               kswProcessorCounterMode_DataCacheMiss};
uint32_t kswProcessor::g_counterModeEvent0 = kswProcessor::c_eventCacheMisses;
uint32_t kswProcessor::g_counterModeEvent1 = kswProcessor::c_eventCacheMisses;

namespace
{

// Counter control register: the two counters' fields are 10 bits apart.
//   bit 31     counting enabled
//   bits 5-9   counter 0 event;  bit 4 user mode, bits 1-3 supervisor, kernel, exception level
//   bits 15-19 counter 1 event;  bit 14 user mode, bits 11-13 supervisor, kernel, exception level
//   bits 0, 10, 20-30 reserved
constexpr uint32_t c_counting = 0x80000000u;
constexpr uint32_t c_counter0User = 1u << 4;
constexpr uint32_t c_counter1User = 1u << 14;
constexpr int c_counter0EventShift = 5;
constexpr int c_counter1EventShift = 15;
constexpr uint32_t c_eventMask = 0x1F;

// Stands for the processor's sync: counter writes take effect before the next one.
void Sync()
{
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

} // namespace

uint32_t kswProcessor::GetClock()
{
    return ee::GetCop0Count();
}

void kswProcessor::SetCounterMode(int counter, kswProcessorCounterMode mode)
{
    if (counter != 0 && counter != 1)
        return;
    uint32_t event = c_eventNone;
    if (mode == kswProcessorCounterMode_Cycles)
        event = c_eventCycles;
    else if (counter == 0 && mode == kswProcessorCounterMode_InstructionCacheMiss)
        event = c_eventCacheMisses;
    else if (counter == 1 && mode == kswProcessorCounterMode_DataCacheMiss)
        event = c_eventCacheMisses;
    g_counterModeArray[counter] = event == c_eventNone ? kswProcessorCounterMode_Off : mode;
    (counter == 0 ? g_counterModeEvent0 : g_counterModeEvent1) = event;
    ResetCounters();
}

uint32_t kswProcessor::BuildControlWord()
{
    return c_counting | (g_counterModeEvent0 & c_eventMask) << c_counter0EventShift | c_counter0User |
           (g_counterModeEvent1 & c_eventMask) << c_counter1EventShift | c_counter1User;
}

void kswProcessor::ResetCounters()
{
    ee::SetPccr(0);
    Sync();
    ee::SetPcr(0, 0);
    ee::SetPcr(1, 0);
    Sync();
    ee::SetPccr(BuildControlWord());
}
