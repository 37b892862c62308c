/*
 * Decodes accesses to the DMA register range and runs transfers synchronously, inside the write to
 * CHCR. Such a write goes through Start to the channel's walker, which works directly on the
 * dmaChannel struct that the register reads return. The sink is then told that the walk stopped,
 * and Finish turns the result into a D_STAT bit. A stalled transfer leaves its walker busy until
 * ResumeVif1 takes the same path again. Both channels share m_running, which keeps a second walk
 * from starting inside a running one.
 */
#include "platform/hw/dma/DMA_Controller.h"

#include "platform/hw/gs/GS_Report.h"

#include <cstring>

namespace
{

constexpr uint32_t c_dmaEnable = 1;

// Channel register offsets.
constexpr uint32_t c_chcr = 0x00;
constexpr uint32_t c_madr = 0x10;
constexpr uint32_t c_qwc = 0x20;
constexpr uint32_t c_tadr = 0x30;
constexpr uint32_t c_asr0 = 0x40;
constexpr uint32_t c_asr1 = 0x50;
constexpr uint32_t c_sadr = 0x80;

// Null means the offset has no channel register; Read and Write then use the plain word for that
// address.
uint32_t* ChannelRegister(dmaChannel& channel, uint32_t offset)
{
    switch (offset)
    {
    case c_chcr:
        return &channel.chcr;
    case c_madr:
        return &channel.madr;
    case c_qwc:
        return &channel.qwc;
    case c_tadr:
        return &channel.tadr;
    case c_asr0:
        return &channel.asr0;
    case c_asr1:
        return &channel.asr1;
    case c_sadr:
        return &channel.sadr;
    default:
        return nullptr;
    }
}

} // namespace

dmaController::dmaController(dmaSink& vif1, dmaSink& gif)
    : m_vif1Walker(m_vif1, vif1, 1), m_gifWalker(m_gif, gif, 2)
{
    Reset();
}

// The channel structs are assigned in place because the walkers hold references to them.
void dmaController::Reset()
{
    m_vif1 = dmaChannel{};
    m_gif = dmaChannel{};
    m_vif1Walker.Reset();
    m_gifWalker.Reset();
    m_ctrl = c_dmaEnable;
    m_stat = 0;
    std::memset(m_plain, 0, sizeof(m_plain));
    m_running = false;
}

// One word per 16 bytes: 0x1000E020 gives 0x6020 / 16 = index 0x602. The address must lie within
// c_first to c_last, or the index leaves the array.
uint32_t* dmaController::Plain(uint32_t address)
{
    return &m_plain[((address & ~15u) - c_first) / 16];
}

uint64_t dmaController::Read(uint32_t address, int)
{
    uint32_t base = address & ~0xFFFu;
    // Drops the low four bits, so 0x1000A024 reaches the register at offset 0x20.
    uint32_t offset = address & 0xFF0;
    if (base == c_D1_CHCR)
    {
        if (uint32_t* r = ChannelRegister(m_vif1, offset))
            return *r;
    }
    else if (base == c_D2_CHCR)
    {
        if (uint32_t* r = ChannelRegister(m_gif, offset))
            return *r;
    }
    else if ((address & ~15u) == c_D_CTRL)
    {
        return m_ctrl;
    }
    else if ((address & ~15u) == c_D_STAT)
    {
        return m_stat;
    }
    return *Plain(address);
}

void dmaController::Write(uint32_t address, uint64_t value64, int)
{
    uint32_t value = static_cast<uint32_t>(value64);
    uint32_t base = address & ~0xFFFu;
    uint32_t offset = address & 0xFF0;
    if (base == c_D1_CHCR || base == c_D2_CHCR)
    {
        bool vif1 = base == c_D1_CHCR;
        dmaChannel& channel = vif1 ? m_vif1 : m_gif;
        uint32_t* r = ChannelRegister(channel, offset);
        if (r == nullptr)
        {
            *Plain(address) = value;
            return;
        }
        // The other registers are plain stores, even during a stall; the walker then continues
        // from the new values.
        if (offset != c_chcr)
        {
            *r = value;
            return;
        }
        dmaWalker& walker = vif1 ? m_vif1Walker : m_gifWalker;
        bool wasBusy = walker.Busy();
        channel.chcr = value;
        if ((value & dmaWalker::c_chcrStr) == 0)
        {
            // Clearing STR abandons a stalled transfer.
            if (wasBusy)
                walker.Abort();
            return;
        }
        // A busy walker is not restarted; the write only changes CHCR.
        if (!wasBusy)
            Start(walker, vif1 ? 1 : 2);
        return;
    }
    switch (address & ~15u)
    {
    case c_D_CTRL:
        m_ctrl = value;
        return;
    // With D_STAT at 0x00000002, writing 0x00020002 clears status bit 1 and flips mask bit 17,
    // leaving 0x00020000.
    case c_D_STAT:
        // Status bits clear when written with 1; mask bits flip when written with 1.
        m_stat = (m_stat & ~(value & 0xFFFF)) ^ (value & 0xFFFF0000u);
        return;
    default:
        *Plain(address) = value;
        return;
    }
}

void dmaController::Start(dmaWalker& walker, int number)
{
    if ((m_ctrl & c_dmaEnable) == 0)
    {
        gsReport("DMA: channel %d started while D_CTRL.DMAE is clear: nothing moves", number);
        return;
    }
    // A handler that starts the channel again while a transfer runs waits for the running one.
    if (m_running)
        return;
    m_running = true;
    const dmaWalker::Status status = walker.Start();
    // Comes before Finish, so the destination passes on what it held back before D_STAT shows the
    // end.
    walker.Sink().Stopped();
    Finish(status, number);
    m_running = false;
}

void dmaController::ResumeVif1()
{
    if (!m_vif1Walker.Busy() || m_running)
        return;
    m_running = true;
    const dmaWalker::Status status = m_vif1Walker.Resume();
    m_vif1Walker.Sink().Stopped();
    Finish(status, 1);
    m_running = false;
}

// Channel 1 sets 0x2 and channel 2 sets 0x4. A stall leaves D_STAT alone, because the transfer is
// not over.
void dmaController::Finish(dmaWalker::Status status, int number)
{
    switch (status)
    {
    case dmaWalker::c_ended:
        m_stat |= 1u << number;
        break;
    case dmaWalker::c_failed:
        m_stat |= c_statBusError;
        break;
    case dmaWalker::c_stalled:
        break;
    }
}
