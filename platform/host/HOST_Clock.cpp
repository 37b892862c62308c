#include "platform/host/HOST_Clock.h"

#include "platform/host/HOST_Spin.h"

#include <cerrno>
#include <ctime>

namespace host
{
namespace
{

constexpr int c_maxDevices = 16;

struct ClockState
{
    bool initialised = false;
    hostClockKind kind = hostClockKind::Real;
    uint64_t cycles = 0; // the program's time, on either clock
    timespec realStart = {};
    uint64_t realLag = 0; // real clock: how far the program's time has fallen behind the wall clock
    uint64_t vblankNumerator = 60000; // NTSC fields per second, as a ratio
    uint64_t vblankDenominator = 1001;
    hostClockDevice* devices[c_maxDevices] = {};
    int deviceCount = 0;
    uint64_t idleWaits = 0;
};

ClockState s_clock;

void EnsureClock()
{
    if (!s_clock.initialised)
        hostClock::Reset(hostSettings::Current().clock);
}

uint64_t RealCycles()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    int64_t seconds = now.tv_sec - s_clock.realStart.tv_sec;
    int64_t nanos = now.tv_nsec - s_clock.realStart.tv_nsec;
    if (nanos < 0)
    {
        nanos += 1000000000;
        --seconds;
    }
    // 294,912,000 cycles per second = 0.294912 per nanosecond, exactly 36864/125000.
    return static_cast<uint64_t>(seconds) * ee::c_cpuCyclesPerSecond +
           static_cast<uint64_t>(nanos) * 36864 / 125000;
}

// Sleeps until the wall clock reaches the cycle (counted from the reset), not before.
void SleepUntil(uint64_t cycle)
{
    const uint64_t rest = cycle % ee::c_cpuCyclesPerSecond;
    timespec at = s_clock.realStart;
    at.tv_sec += static_cast<time_t>(cycle / ee::c_cpuCyclesPerSecond);
    at.tv_nsec += static_cast<long>((rest * 125000 + 36863) / 36864);
    if (at.tv_nsec >= 1000000000)
    {
        at.tv_nsec -= 1000000000;
        ++at.tv_sec;
    }
    g_hostProgramAsleep.store(true, std::memory_order_relaxed);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR)
    {
    }
    g_hostProgramAsleep.store(false, std::memory_order_relaxed);
}

// Real clock: a wait whose time the wall clock (less the lag) has not reached sleeps until it does. A
// program late to it catches up by at most one field, running on without sleeping; what it is later
// than that joins the lag, so that it never rushes through frames to make up for a slow stretch.
void PaceWait(uint64_t next)
{
    const uint64_t due = next + s_clock.realLag;
    const uint64_t wall = RealCycles();
    if (wall < due)
        SleepUntil(due);
    else if (wall - due > hostClock::VBlankCycle(1))
        s_clock.realLag = wall - next - hostClock::VBlankCycle(1);
}

} // namespace

} // namespace host

using namespace host;

uint64_t hostClock::Cycles()
{
    EnsureClock();
    return s_clock.cycles;
}

hostClockKind hostClock::Kind()
{
    EnsureClock();
    return s_clock.kind;
}

void hostClock::Reset(hostClockKind kind)
{
    s_clock.initialised = true;
    s_clock.kind = kind;
    s_clock.cycles = 0;
    s_clock.idleWaits = 0;
    s_clock.realLag = 0;
    clock_gettime(CLOCK_MONOTONIC, &s_clock.realStart);
}

void hostClock::Advance(uint64_t cycles)
{
    EnsureClock();
    if (s_clock.kind != hostClockKind::Virtual)
        return;
    s_clock.cycles += cycles;
    RunDevices(0);
}

void hostClock::SetVBlankRate(uint64_t numerator, uint64_t denominator)
{
    if (numerator == 0 || denominator == 0)
        return;
    s_clock.vblankNumerator = numerator;
    s_clock.vblankDenominator = denominator;
}

uint64_t hostClock::VBlankCycle(uint64_t n)
{
    // n * cycles-per-second / rate, rounded up to a whole cycle; 128-bit so long runs cannot overflow.
    unsigned __int128 product =
        static_cast<unsigned __int128>(n) * ee::c_cpuCyclesPerSecond * s_clock.vblankDenominator;
    return static_cast<uint64_t>((product + s_clock.vblankNumerator - 1) / s_clock.vblankNumerator);
}

uint64_t hostClock::VBlanksAt(uint64_t cycle)
{
    unsigned __int128 product = static_cast<unsigned __int128>(cycle) * s_clock.vblankNumerator;
    return static_cast<uint64_t>(
        product / (static_cast<unsigned __int128>(ee::c_cpuCyclesPerSecond) * s_clock.vblankDenominator));
}

bool hostClock::AddDevice(hostClockDevice* device)
{
    for (int i = 0; i < s_clock.deviceCount; ++i)
        if (s_clock.devices[i] == device)
            return true;
    if (s_clock.deviceCount == c_maxDevices)
        return false;
    s_clock.devices[s_clock.deviceCount++] = device;
    return true;
}

void hostClock::RemoveDevice(hostClockDevice* device)
{
    for (int i = 0; i < s_clock.deviceCount; ++i)
    {
        if (s_clock.devices[i] == device)
        {
            s_clock.devices[i] = s_clock.devices[--s_clock.deviceCount];
            s_clock.devices[s_clock.deviceCount] = nullptr;
            return;
        }
    }
}

void hostClock::RunDevices(uintptr_t pc)
{
    uint64_t now = Cycles();
    for (int i = 0; i < s_clock.deviceCount; ++i)
        s_clock.devices[i]->RunUntil(now, pc);
}

uint64_t hostClock::IdleWaits()
{
    return s_clock.idleWaits;
}

uint64_t hostClock::LagCycles()
{
    return s_clock.kind == hostClockKind::Real ? s_clock.realLag : 0;
}

namespace ee
{

uint32_t GetCop0Count()
{
    return static_cast<uint32_t>(hostClock::Cycles());
}

namespace
{

// The cycle of the next vertical blank or device event after `now`.
uint64_t NextEvent(uint64_t now)
{
    uint64_t next = hostClock::VBlankCycle(hostClock::VBlanksAt(now) + 1);
    for (int i = 0; i < s_clock.deviceCount; ++i)
    {
        uint64_t event = s_clock.devices[i]->NextEvent(now);
        if (event > now && event < next)
            next = event;
    }
    return next;
}

} // namespace

void IdleWait()
{
    uintptr_t pc = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    host::EnsureClock();
    ++s_clock.idleWaits;
    const uint64_t next = NextEvent(s_clock.cycles);
    if (s_clock.kind == hostClockKind::Real)
        host::PaceWait(next);
    s_clock.cycles = next;
    hostClock::RunDevices(pc);
}

} // namespace ee
