#include "platform/host/HOST_Clock.h"

#include <algorithm>
#include <ctime>
#include <sched.h>

namespace host
{
namespace
{

constexpr int c_maxDevices = 16;

struct ClockState
{
    bool initialised = false;
    hostClockKind kind = hostClockKind::Real;
    uint64_t virtualCycles = 0;
    timespec realStart = {};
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

} // namespace

} // namespace host

using namespace host;

uint64_t hostClock::Cycles()
{
    EnsureClock();
    return s_clock.kind == hostClockKind::Virtual ? s_clock.virtualCycles : RealCycles();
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
    s_clock.virtualCycles = 0;
    s_clock.idleWaits = 0;
    clock_gettime(CLOCK_MONOTONIC, &s_clock.realStart);
}

void hostClock::Advance(uint64_t cycles)
{
    EnsureClock();
    if (s_clock.kind != hostClockKind::Virtual)
        return;
    s_clock.virtualCycles += cycles;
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
    if (s_clock.kind == hostClockKind::Virtual)
    {
        s_clock.virtualCycles = NextEvent(s_clock.virtualCycles);
    }
    else
    {
        // Asleep towards the next event, a millisecond at most (what the wait is for may come from
        // another thread): yielding in a loop kept a core busy for the whole run.
        const uint64_t now = RealCycles();
        const uint64_t cycles = std::min<uint64_t>(NextEvent(now) - now, ee::c_cpuCyclesPerSecond / 1000);
        const timespec pause{0, static_cast<long>(cycles * 1000000000 / ee::c_cpuCyclesPerSecond)};
        if (pause.tv_nsec > 0)
            nanosleep(&pause, nullptr);
        else
            sched_yield();
    }
    hostClock::RunDevices(pc);
}

} // namespace ee
