/*
 * Checks how the processor's two performance counters are set up and read, on a virtual clock that
 * moves only when a test advances it. SetCounterMode turns a mode into a stored event number,
 * BuildControlWord packs both stored events into one word, and the tests read the result back
 * through ee::GetPccr and ee::GetPcr. The stored modes and events are shared static state, so each
 * test starts from the same known values.
 */
#include "support/KSW_Processor.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/ee/EE_Io.h"

#include <gtest/gtest.h>

namespace
{

class kswProcessorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        hostClock::Reset(hostClockKind::Virtual);
        host::ResetIoDevices();
        kswProcessor::g_counterModeArray[0] = kswProcessorCounterMode_InstructionCacheMiss;
        kswProcessor::g_counterModeArray[1] = kswProcessorCounterMode_DataCacheMiss;
        kswProcessor::g_counterModeEvent0 = kswProcessor::c_eventCacheMisses;
        kswProcessor::g_counterModeEvent1 = kswProcessor::c_eventCacheMisses;
    }
};

// Event 0 sits in bits 5 to 9 and event 1 in bits 15 to 19. For 0x800340D0 both shifts and masks
// give 6.
uint32_t Event0(uint32_t control)
{
    return (control >> 5) & 31;
}

uint32_t Event1(uint32_t control)
{
    return (control >> 15) & 31;
}

} // namespace

TEST_F(kswProcessorTest, ClockIsTheLow32BitsOfTheCycleCounter)
{
    // The counter passes 2^32 by 77 and the clock reads 77, so the clock wraps and a later reading
    // can be smaller than an earlier one.
    hostClock::Advance((1ull << 32) + 77);
    EXPECT_EQ(kswProcessor::GetClock(), 77u);
}

TEST_F(kswProcessorTest, ControlWordCountsTheStoredEventsInUserModeOnly)
{
    kswProcessor::ResetCounters();
    // Enabled, both events 6 (cache misses), user bits 4 and 14, nothing else.
    EXPECT_EQ(ee::GetPccr(), 0x80000000u | 6u << 5 | 1u << 4 | 6u << 15 | 1u << 14);
    EXPECT_EQ(ee::GetPccr(), 0x800340D0u);

    // 31 fills a five-bit event field, so a wrong shift would spill into the neighbouring bits
    // tested below. Together the two masks cover bits 0 to 3, 10 to 13 and 20 to 30.
    kswProcessor::g_counterModeEvent0 = 31;
    kswProcessor::g_counterModeEvent1 = 31;
    uint32_t control = kswProcessor::BuildControlWord();
    // Supervisor, kernel and exception-level bits and the reserved bits stay clear.
    EXPECT_EQ(control & 0x7FF00C0Fu, 0u);
    EXPECT_EQ(control & 0x0000380Eu, 0u);
    EXPECT_EQ(control, 0x800FC3F0u);
}

TEST_F(kswProcessorTest, SetCounterModeMapsModesToEvents)
{
    struct Case
    {
        int counter;
        kswProcessorCounterMode mode;
        uint32_t event;
        kswProcessorCounterMode stored;
    };
    // Instruction cache misses are accepted on counter 0 and data cache misses on counter 1, both
    // as event 6. The wrong pairing, or an unknown mode such as 9, is stored as Off with event 16.
    const Case cases[] = {
        {0, kswProcessorCounterMode_Off, 16, kswProcessorCounterMode_Off},
        {0, kswProcessorCounterMode_Cycles, 1, kswProcessorCounterMode_Cycles},
        {0, kswProcessorCounterMode_InstructionCacheMiss, 6, kswProcessorCounterMode_InstructionCacheMiss},
        {0, kswProcessorCounterMode_DataCacheMiss, 16, kswProcessorCounterMode_Off},
        {1, kswProcessorCounterMode_Off, 16, kswProcessorCounterMode_Off},
        {1, kswProcessorCounterMode_Cycles, 1, kswProcessorCounterMode_Cycles},
        {1, kswProcessorCounterMode_InstructionCacheMiss, 16, kswProcessorCounterMode_Off},
        {1, kswProcessorCounterMode_DataCacheMiss, 6, kswProcessorCounterMode_DataCacheMiss},
        {0, static_cast<kswProcessorCounterMode>(9), 16, kswProcessorCounterMode_Off},
    };
    for (const Case& c : cases)
    {
        // Puts both counters back to event 6; otherwise the check on the other counter would see
        // what an earlier case left.
        SetUp();
        kswProcessor::SetCounterMode(c.counter, c.mode);
        uint32_t control = ee::GetPccr();
        uint32_t other = c.counter == 0 ? Event1(control) : Event0(control);
        EXPECT_EQ(c.counter == 0 ? Event0(control) : Event1(control), c.event) << c.counter << " " << c.mode;
        EXPECT_EQ(kswProcessor::g_counterModeArray[c.counter], c.stored) << c.counter << " " << c.mode;
        EXPECT_EQ(other, 6u) << "the other counter keeps its event";
    }
}

TEST_F(kswProcessorTest, OtherCounterNumbersAreIgnored)
{
    kswProcessor::SetCounterMode(2, kswProcessorCounterMode_Cycles);
    kswProcessor::SetCounterMode(-1, kswProcessorCounterMode_Cycles);
    EXPECT_EQ(kswProcessor::g_counterModeEvent0, 6u);
    EXPECT_EQ(kswProcessor::g_counterModeEvent1, 6u);
    // Still 0, so an ignored counter number does not even load the control register.
    EXPECT_EQ(ee::GetPccr(), 0u);
}

TEST_F(kswProcessorTest, ResetCountersZeroesAndRestartsTheCounts)
{
    kswProcessor::SetCounterMode(1, kswProcessorCounterMode_Cycles);
    hostClock::Advance(1000);
    EXPECT_EQ(ee::GetPcr(1), 1000u);
    EXPECT_EQ(ee::GetPcr(0), 0u); // cache misses are not modelled on the host

    // Resetting clears the count but keeps the mode: counter 1 goes from 1000 to 0, then counts
    // the next 250 cycles without another SetCounterMode.
    kswProcessor::ResetCounters();
    EXPECT_EQ(ee::GetPcr(1), 0u);
    hostClock::Advance(250);
    EXPECT_EQ(ee::GetPcr(1), 250u);
}
