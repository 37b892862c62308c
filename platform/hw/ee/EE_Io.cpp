/*
 * Routes register accesses to the device mapped at the address, and models timer 0 and the COP0
 * performance counters. The access functions go through Find, which maps the built-in devices on
 * first use, so no setup call has to come first. Neither the timer nor the counters tick by
 * themselves: they store a count with the cycle it belongs to and work out the rest from
 * hostClock::Cycles(). The timer is also registered as a clock device, so its compare interrupt
 * does not depend on a register access.
 */
#include "platform/hw/ee/EE_Io.h"

#include "platform/host/HOST_Clock.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/lib/EE_Kernel.h"

#include <atomic>

namespace host
{
namespace
{

constexpr int c_maxRanges = 16;

// Both ends are inclusive. The device is borrowed, so it must be unmapped before it is destroyed.
struct Range
{
    uint32_t first;
    uint32_t last;
    eeIoDevice* device;
};

Range s_ranges[c_maxRanges];
int s_rangeCount = 0;
std::atomic<uint64_t> s_unmapped{0};

// Hardware timer 0: counts bus clock / 16 (CPU clock / 32) while its count-enable bit is set,
// interrupts on a compare match when enabled, and optionally clears on the match.
class Timer0 final : public eeIoDevice, public hostClockDevice
{
public:
    static constexpr uint32_t c_clks = 0x3;
    static constexpr uint32_t c_zret = 0x40;
    static constexpr uint32_t c_cue = 0x80;
    static constexpr uint32_t c_cmpe = 0x100;
    static constexpr uint32_t c_equf = 0x400;
    static constexpr uint32_t c_ovff = 0x800;

    uint64_t Read(uint32_t address, int) override
    {
        // Brings count and flags up to date first. A match passed since the last sync raises its
        // interrupt here, with pc 0.
        Sync(hostClock::Cycles(), 0);
        switch (address)
        {
        case ee::c_T0_COUNT:
            return m_count;
        case ee::c_T0_MODE:
            return m_mode;
        case ee::c_T0_COMP:
            return m_comp;
        default:
            return 0;
        }
    }

    void Write(uint32_t address, uint64_t value, int) override
    {
        uint64_t now = hostClock::Cycles();
        // Time up to now is counted under the old mode and compare value before either changes.
        Sync(now, 0);
        uint32_t v = static_cast<uint32_t>(value);
        switch (address)
        {
        case ee::c_T0_COUNT:
            m_count = v & 0xFFFF;
            break;
        // With the mode at 0x580, writing 0x580 clears the match flag and leaves 0x180; writing
        // 0x180 keeps the flag and leaves 0x580.
        case ee::c_T0_MODE:
            // The flag bits clear when written with 1.
            m_mode = (v & ~(c_equf | c_ovff)) | (m_mode & (c_equf | c_ovff) & ~v);
            m_lastCycle = now;
            break;
        case ee::c_T0_COMP:
            m_comp = v & 0xFFFF;
            break;
        default:
            break;
        }
    }

    uint64_t NextEvent(uint64_t now) const override
    {
        if ((m_mode & c_cue) == 0 || (m_mode & c_cmpe) == 0)
            return UINT64_MAX;
        // A compare value at or below the count is reached only after the 16-bit wrap: count
        // 0xFFF0 and compare 0x10 give 0x20 ticks.
        uint32_t ticks = m_comp > m_count ? m_comp - m_count : 0x10000 - m_count + m_comp;
        // Sync counts crossed multiples of the divider, so the base is rounded down to one. With
        // divider 32, last cycle 100 and 3 ticks, the match falls at 96 + 96 = 192.
        uint64_t base = m_lastCycle - m_lastCycle % Divider();
        uint64_t at = base + static_cast<uint64_t>(ticks) * Divider();
        // Always later than now, so the clock moves forward.
        return at > now ? at : now + 1;
    }

    void RunUntil(uint64_t now, uintptr_t pc) override { Sync(now, pc); }

    void Reset()
    {
        m_count = 0;
        m_mode = 0;
        m_comp = 0;
        // Zero is harmless as a start: with the timer stopped, the next Sync moves it to the
        // current cycle.
        m_lastCycle = 0;
    }

private:
    uint64_t Divider() const
    {
        // Bus clock, /16, /256 or the horizontal blank (taken as /2 of the bus clock... rarely used).
        static constexpr uint64_t c_dividers[4] = {2, 32, 512, 9371};
        return c_dividers[m_mode & c_clks];
    }

    void Sync(uint64_t now, uintptr_t pc)
    {
        // A stopped timer, or a clock restarted under it (tests), counts nothing.
        if ((m_mode & c_cue) == 0 || now < m_lastCycle)
        {
            m_lastCycle = now;
            return;
        }
        uint64_t divider = Divider();
        // Subtracting the quotients keeps partial ticks: with divider 32, going from cycle 31 to
        // 33 counts one tick.
        uint64_t ticks = now / divider - m_lastCycle / divider;
        // Stored before the loop, so a Sync entered from the interrupt does not count these ticks
        // again.
        m_lastCycle = now;
        while (ticks > 0)
        {
            // At least 1 in both cases, so each pass uses up ticks and the loop ends.
            uint32_t toMatch = m_comp > m_count ? m_comp - m_count : 0x10000 - m_count + m_comp;
            if (ticks < toMatch)
            {
                m_count = static_cast<uint32_t>((m_count + ticks) & 0xFFFF);
                break;
            }
            ticks -= toMatch;
            m_count = m_comp;
            // Only a match that finds the flag clear interrupts; later matches stay silent until
            // the program clears it.
            bool interrupt = (m_mode & c_cmpe) != 0 && (m_mode & c_equf) == 0;
            m_mode |= c_equf;
            if (m_mode & c_zret)
                m_count = 0;
            if (interrupt)
                RaiseInterrupt(INTC_TIM0, pc);
            // If code run by the interrupt stopped the timer, the remaining ticks are dropped.
            if ((m_mode & c_cue) == 0)
                break;
        }
    }

    uint32_t m_count = 0;
    uint32_t m_mode = 0;
    uint32_t m_comp = 0;
    uint64_t m_lastCycle = 0;
};

// count[i] is the value at cycle since[i]; GetPcr adds the cycles elapsed since then while the
// counter runs.
struct PerformanceCounters
{
    uint32_t control = 0;
    uint32_t count[2] = {};
    uint64_t since[2] = {};
};

Timer0 s_timer0;
PerformanceCounters s_counters;
bool s_builtinsMapped = false;

void MapBuiltins()
{
    if (s_builtinsMapped)
        return;
    // Set before the mapping starts, so a register access made during installation does not enter
    // it again.
    s_builtinsMapped = true;
    MapIo(0x10000000, 0x100007FF, &s_timer0);
    hostClock::AddDevice(&s_timer0);
    // DMA, VIF1, GIF and the GS privileged registers, and the vertical blank.
    gsHardware::Install();
}

eeIoDevice* Find(uint32_t address)
{
    MapBuiltins();
    for (int i = 0; i < s_rangeCount; ++i)
        if (address >= s_ranges[i].first && address <= s_ranges[i].last)
            return s_ranges[i].device;
    s_unmapped.fetch_add(1, std::memory_order_relaxed);
    return nullptr;
}

// Event of a counter: bits 5-9 for counter 0, bits 15-19 for counter 1; event 1 counts processor cycles.
bool CountsCycles(int counter)
{
    // A control value of 0x80000030 runs counter 0: bit 31 is set, the event is (0x30 >> 5) & 31 =
    // 1, and bit 0x10 is set.
    uint32_t event = counter == 0 ? (s_counters.control >> 5) & 31 : (s_counters.control >> 15) & 31;
    uint32_t userBit = counter == 0 ? 0x10 : 0x4000;
    return (s_counters.control & 0x80000000u) != 0 && event == 1 && (s_counters.control & userBit) != 0;
}

} // namespace

bool MapIo(uint32_t first, uint32_t last, eeIoDevice* device)
{
    if (s_rangeCount == c_maxRanges || first > last)
        return false;
    for (int i = 0; i < s_rangeCount; ++i)
        if (first <= s_ranges[i].last && last >= s_ranges[i].first)
            return false;
    s_ranges[s_rangeCount++] = Range{first, last, device};
    return true;
}

void UnmapIo(eeIoDevice* device)
{
    for (int i = 0; i < s_rangeCount;)
    {
        if (s_ranges[i].device == device)
            s_ranges[i] = s_ranges[--s_rangeCount];
        else
            ++i;
    }
}

uint64_t IoUnmappedAccesses()
{
    return s_unmapped.load(std::memory_order_relaxed);
}

uint64_t GsPrivilegedRegister(uint32_t address)
{
    return ee::IoRead64(address);
}

void ResetIoDevices()
{
    // Installs the graphics hardware if no access has done so yet, before it is reset below.
    MapBuiltins();
    s_timer0.Reset();
    gsHardware::Reset();
    s_counters = PerformanceCounters{};
}

} // namespace host

namespace ee
{

uint32_t IoRead32(uint32_t address)
{
    eeIoDevice* device = host::Find(address);
    return device != nullptr ? static_cast<uint32_t>(device->Read(address, 4)) : 0;
}

void IoWrite32(uint32_t address, uint32_t value)
{
    if (eeIoDevice* device = host::Find(address))
        device->Write(address, value, 4);
}

uint64_t IoRead64(uint32_t address)
{
    eeIoDevice* device = host::Find(address);
    return device != nullptr ? device->Read(address, 8) : 0;
}

void IoWrite64(uint32_t address, uint64_t value)
{
    if (eeIoDevice* device = host::Find(address))
        device->Write(address, value, 8);
}

uint32_t GetPccr()
{
    return host::s_counters.control;
}

void SetPccr(uint32_t value)
{
    uint64_t now = hostClock::Cycles();
    for (int i = 0; i < 2; ++i)
    {
        // Settles the count under the old control value; after the change, GetPcr would judge the
        // elapsed cycles by the new one.
        host::s_counters.count[i] = GetPcr(i);
        host::s_counters.since[i] = now;
    }
    host::s_counters.control = value;
}

uint32_t GetPcr(int counter)
{
    if (counter < 0 || counter > 1)
        return 0;
    uint32_t count = host::s_counters.count[counter];
    // The sum is kept to 32 bits and wraps past 0xFFFFFFFF.
    if (host::CountsCycles(counter))
        count += static_cast<uint32_t>(hostClock::Cycles() - host::s_counters.since[counter]);
    return count;
}

void SetPcr(int counter, uint32_t value)
{
    if (counter < 0 || counter > 1)
        return;
    host::s_counters.count[counter] = value;
    // Restarts the elapsed time, so cycles from before the write are not added to the new value.
    host::s_counters.since[counter] = hostClock::Cycles();
}

} // namespace ee
