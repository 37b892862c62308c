#pragma once
// The processor's cycle counter (294,912,000 Hz) on a real or a virtual clock, and the one
// busy-wait hook of the program. On both clocks the program's time moves only in its waits, from one
// event to the next; the real clock paces each wait by the wall clock. So a program slower than real
// time meets every vertical blank, and all that is keyed to them (a pad script), at the frames it meets
// on the virtual clock, later than the wall clock; one that keeps up runs at the display rate.

#include "platform/host/HOST_Settings.h"

#include <cstdint>

namespace ee
{

constexpr uint64_t c_cpuCyclesPerSecond = 294912000;
constexpr uint64_t c_busCyclesPerSecond = c_cpuCyclesPerSecond / 2;

// The COP0 Count register: the low 32 bits of the cycle counter.
uint32_t GetCop0Count();

// Every busy-wait of the program calls this. Time moves to the next device event (the next vertical
// blank when no device asks for earlier); on the real clock the wait first sleeps until the wall clock
// (less the lag, below) reaches it. Due device events (vertical blank, timers) run here on the calling
// thread.
void IdleWait();

} // namespace ee

// A device driven by the clock: it names its next event and runs what is due.
class hostClockDevice
{
public:
    virtual ~hostClockDevice() = default;
    // Cycle of the next event, or UINT64_MAX for none.
    virtual uint64_t NextEvent(uint64_t now) const = 0;
    // Runs every event due at or before now; pc stands for the interrupted program address.
    virtual void RunUntil(uint64_t now, uintptr_t pc) = 0;
};

class hostClock
{
public:
    // 64-bit cycles since the clock was reset.
    static uint64_t Cycles();

    static hostClockKind Kind();

    // Restarts the clock at cycle 0 with the kind (tests; the run uses the settings' kind).
    static void Reset(hostClockKind kind);

    // Virtual clock only: moves time forward and runs the due device events.
    static void Advance(uint64_t cycles);

    // Vertical-blank rate of the display: fields per second as a ratio (NTSC 60000/1001, PAL 50/1).
    static void SetVBlankRate(uint64_t numerator, uint64_t denominator);

    // Cycle at which vertical blank number n (from 1) begins.
    static uint64_t VBlankCycle(uint64_t n);

    // Number of vertical blanks begun at or before the cycle.
    static uint64_t VBlanksAt(uint64_t cycle);

    // Registers a device; at most 16. Returns false when full.
    static bool AddDevice(hostClockDevice* device);
    static void RemoveDevice(hostClockDevice* device);

    // Runs every device's due events at the current time.
    static void RunDevices(uintptr_t pc);

    // Number of IdleWait calls so far (tests check that waits are bounded).
    static uint64_t IdleWaits();

    // Real clock: how far the program's time has fallen behind the wall clock since the reset, what its
    // waits came late beyond the field it may catch up; 0 on the virtual clock.
    static uint64_t LagCycles();
};
