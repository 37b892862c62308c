#include "platform/hw/gs/GS_VerticalBlank.h"

#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"
#include "platform/hw/gs/GS_Display.h"
#include "platform/hw/gs/GS_Privileged.h"
#include "platform/lib/EE_Kernel.h"

namespace
{

uint64_t s_displayedFrames = 0;
bool s_countAtVerticalBlank = true;

} // namespace

gsVerticalBlank::gsVerticalBlank(gsPrivileged& privileged) : m_privileged(privileged) {}

void gsVerticalBlank::Reset()
{
    Rebase();
    m_count = 0;
}

void gsVerticalBlank::Rebase()
{
    m_next = hostClock::VBlanksAt(hostClock::Cycles()) + 1;
    m_started = true;
}

uint64_t gsVerticalBlank::NextEvent(uint64_t now) const
{
    uint64_t next = m_started ? m_next : hostClock::VBlanksAt(now) + 1;
    uint64_t at = hostClock::VBlankCycle(next);
    return at > now ? at : now + 1;
}

void gsVerticalBlank::RunUntil(uint64_t now, uintptr_t pc)
{
    // A clock that went back was reset (tests): its blanks count again from the first.
    if (!m_started || (m_next > 1 && hostClock::VBlankCycle(m_next - 1) > now))
    {
        m_next = 1;
        m_started = true;
    }
    // Several blanks in one call (a caller that moved the time on): the program drew nothing between
    // them, so on the real clock only the latest is read out (reading and writing each, ORV_CAPTURE,
    // would only slow a late host further); every blank is still counted and delivered.
    const uint64_t due = hostClock::VBlanksAt(now);
    const bool readLatestOnly = hostClock::Kind() == hostClockKind::Real;
    while (hostClock::VBlankCycle(m_next) <= now)
    {
        const bool readOut = !readLatestOnly || m_next >= due;
        ++m_next;
        ++m_count;
        m_privileged.VerticalBlank(m_count);
        if (s_countAtVerticalBlank)
            gsCountDisplayedFrame(readOut);
        host::RaiseInterrupt(INTC_VBLANK_S, pc);
    }
}

void gsCountDisplayedFrame(bool readOut)
{
    ++s_displayedFrames;
    if (readOut)
        gsDisplayFrame(s_displayedFrames);
    uint32_t limit = hostSettings::Current().maxFrames;
    if (limit != 0 && s_displayedFrames >= limit)
    {
        host::DebugFlush();
        host::WriteWatchdogMessage();
        host::ExitProgram(3);
    }
}

void gsSetFramesCountedAtVerticalBlank(bool atVerticalBlank)
{
    s_countAtVerticalBlank = atVerticalBlank;
}

uint64_t gsDisplayedFrames()
{
    return s_displayedFrames;
}
