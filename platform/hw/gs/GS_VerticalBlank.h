#pragma once
// The vertical-blank source. At every vertical blank of the display rate (hostClock) it flips the
// field in the GS CSR, sets CSR.VSINT and raises interrupt cause 2 (INTC_VBLANK_S).
//
// Delivery happens on the main thread at the program's wait points (ee::IdleWait runs the clock's
// devices) on both clocks, a wait moving time to the next blank at most (on the real clock no sooner
// than the wall clock reaches it). Should one call find several blanks passed (a caller that moved
// the time further), each is delivered, one handler call each, and on the real clock only the latest is
// read out for the display side (the picture did not change in between). So handlers never run
// concurrently with the program and allocate nothing from another thread.
//
// Displayed frames for ORV_MAX_FRAMES are counted at every vertical blank by default. A display
// side that prefers to count buffer swaps turns that off and calls gsCountDisplayedFrame per swap.

#include "platform/host/HOST_Clock.h"

#include <cstdint>

class gsPrivileged;

class gsVerticalBlank final : public hostClockDevice
{
public:
    explicit gsVerticalBlank(gsPrivileged& privileged);

    uint64_t NextEvent(uint64_t now) const override;
    void RunUntil(uint64_t now, uintptr_t pc) override;

    // Vertical blanks delivered since the last reset.
    uint64_t Count() const { return m_count; }

    // Restarts from the present cycle (after a clock reset or a change of the display rate); Reset also
    // restarts the count, Rebase keeps it.
    void Reset();
    void Rebase();

private:
    gsPrivileged& m_privileged;
    bool m_started = false;
    uint64_t m_next = 0; // number (hostClock numbering) of the next blank to deliver
    uint64_t m_count = 0;
};

// Counts one displayed frame and hands it to the display side (captures, observers, GS_Display.h); at
// ORV_MAX_FRAMES prints "HOST WATCHDOG" and ends the program with 3. A frame not read out is counted
// without reaching the display side.
void gsCountDisplayedFrame(bool readOut = true);
// Chooses whether vertical blanks count as displayed frames (the default) or the display side counts.
void gsSetFramesCountedAtVerticalBlank(bool atVerticalBlank);
uint64_t gsDisplayedFrames();
