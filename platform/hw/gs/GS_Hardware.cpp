/*
 * Builds the graphics units as one connected set, puts their registers on the I/O bus and resets
 * them together. GetInstance makes the set on first use, and Install then maps it and starts the
 * vertical blank. Accesses to the GIF and VIF registers arrive at InterfaceRegisters, which passes
 * them on to the unit concerned.
 */
#include "platform/hw/gs/GS_Hardware.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"
#include "platform/hw/gs/GS_Report.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

bool s_installed = false;

} // namespace

// Members are built in the order the class declares them, so m_privileged gets the address of a
// synthesiser that does not exist yet and may only keep it. The lambdas below go through
// GetInstance, whose pointer is set only after this constructor returns, so none may run before
// that.
gsHardware::gsHardware()
    : m_privileged(&m_synthesizer), m_synthesizer(m_memory, &m_privileged), m_gif(m_synthesizer),
      m_feed(m_gif, m_synthesizer, &m_rasterizer), m_vu1(&m_gif), m_vif1(m_vu1, m_gif),
      m_vifSink(m_vif1, m_gif), m_gifSink(m_gif), m_dma(m_vifSink, m_gifSink), m_verticalBlank(m_privileged),
      m_interfaceRegisters(*this)
{
    m_synthesizer.SetDrawHook(&m_rasterizer);
    const hostSettings& settings = hostSettings::Current();
    // The feeding thread draws too: the machine's threads stay those asked for.
    if (settings.gsThreads >= c_feedThreads && m_feed.SetEnabled(true))
    {
        m_gif.SetFeed(&m_feed);
        m_privileged.SetFeed(&m_feed);
        gsSetReportFence([] { GetInstance()->m_feed.Drain(); });
        // The feeding thread takes one of the threads asked for: 4 leaves 3 for the rasteriser.
        m_rasterizer.SetThreadCount(static_cast<int>(settings.gsThreads) - 1);
        // The set is never destroyed: the thread finishes its packets before the program's statics go.
        std::atexit([] { GetInstance()->m_feed.Drain(); });
    }
    if (settings.gsRecord[0] != '\0')
    {
        // Exit handlers run last registered first, so the Close registered here comes before the
        // drain above. Recorder() drains the feed itself, so queued packets are still run before
        // the file closes.
        m_recorder.Arm(settings.gsRecord, settings.gsRecordFrom, settings.gsRecordFrames, m_synthesizer,
                       m_privileged);
        // The set is never destroyed: a run that ends before the last frame closes the file here.
        std::atexit([] { GetInstance()->Recorder().Close(); });
    }
}

gsHardware* gsHardware::s_instance = nullptr;

gsHardware* gsHardware::GetInstance()
{
    // Made on first use in static storage and never destroyed.
    alignas(gsHardware) static unsigned char s_storage[sizeof(gsHardware)];
    return s_instance != nullptr ? s_instance : (s_instance = ::new (s_storage) gsHardware);
}

void gsHardware::Install()
{
    if (s_installed)
        return;
    s_installed = true;
    gsHardware& hw = *GetInstance();
    // The chain stops at the first range that fails, leaving the later ones unmapped; the vertical
    // blank is added all the same.
    bool mapped = host::MapIo(c_interfaceFirst, c_interfaceLast, &hw.m_interfaceRegisters) &&
                  host::MapIo(dmaController::c_first, dmaController::c_last, &hw.m_dma) &&
                  host::MapIo(c_privilegedFirst, c_privilegedLast, &hw.m_privileged);
    if (!mapped)
        gsReport("cannot map the graphics registers on the I/O bus");
    hw.m_verticalBlank.Reset();
    hostClock::AddDevice(&hw.m_verticalBlank);
}

void gsHardware::Reset()
{
    gsHardware& hw = *GetInstance();
    // Must come first: the feeding thread could otherwise still be writing the memory and
    // registers cleared below.
    hw.m_feed.Drain();
    hw.m_memory.Clear();
    hw.m_privileged.Reset();
    hw.m_synthesizer.Reset();
    // Replaces a hook that a test has set.
    hw.m_synthesizer.SetDrawHook(&hw.m_rasterizer);
    hw.m_gif.Reset();
    hw.m_vu1.Reset();
    hw.m_vif1.Reset();
    hw.m_dma.Reset();
    hw.m_verticalBlank.Reset();
    hw.m_interfaceRegisters.Reset();
}

void gsHardware::InterfaceRegisters::Reset()
{
    std::memset(m_vif0, 0, sizeof(m_vif0));
}

uint64_t gsHardware::InterfaceRegisters::Read(uint32_t address, int)
{
    // The ranges are tested from the highest down, so each test needs only its lower bound.
    // Masking the low four bits lets any address within a register's 16 bytes reach it.
    if (address >= vifUnit::c_VIF1_STAT)
        return m_hardware.m_vif1.ReadRegister(address & ~15u);
    if (address >= vifUnit::c_VIF0_STAT)
        return m_vif0[((address - vifUnit::c_VIF0_STAT) >> 4) & 63];
    if ((address & ~15u) == gifUnit::c_GIF_STAT)
        return m_hardware.m_gif.Stat();
    return 0;
}

void gsHardware::InterfaceRegisters::Write(uint32_t address, uint64_t value, int)
{
    uint32_t v = static_cast<uint32_t>(value);
    if (address >= vifUnit::c_VIF1_STAT)
    {
        // The unit has to see the write before the DMA resumes, because the stall is cancelled by
        // it.
        m_hardware.m_vif1.WriteRegister(address & ~15u, v);
        // A cancelled stall lets channel 1 go on with the rest of its list.
        if ((address & ~15u) == vifUnit::c_VIF1_FBRST && (v & vifUnit::c_fbrstCancelStall) != 0)
            m_hardware.m_dma.ResumeVif1();
        return;
    }
    if (address >= vifUnit::c_VIF0_STAT)
    {
        // VIF0 has no unit behind it: writes are only kept for reading back, one slot per 16
        // bytes, so offset 0x30 is slot 3.
        m_vif0[((address - vifUnit::c_VIF0_STAT) >> 4) & 63] = v;
        return;
    }
    // Only bit 0 of GIF_CTRL has an effect; other writes to the GIF's registers are dropped.
    if ((address & ~15u) == gifUnit::c_GIF_CTRL && (v & 1) != 0)
        m_hardware.m_gif.Reset();
}
