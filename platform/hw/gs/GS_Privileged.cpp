#include "platform/hw/gs/GS_Privileged.h"

#include "platform/hw/gif/GIF_Feed.h"
#include "platform/hw/gs/GS_Recording.h"
#include "platform/hw/gs/GS_Synthesizer.h"
#include "platform/lib/EE_Kernel.h"

namespace
{

constexpr uint32_t c_events = 0x1F;            // SIGNAL, FINISH, HSINT, VSINT, EDWINT
constexpr uint64_t c_fifoEmpty = 1u << 14;     // FIFO status 01: empty
constexpr uint64_t c_revision = 0x1Bull << 16; // REV and ID as the model reports them
constexpr uint64_t c_id = 0x55ull << 24;
constexpr uint64_t c_imrPowerOn = 0x7F00;

} // namespace

gsPrivileged::gsPrivileged(gsSynthesizer* synthesizer) : m_synthesizer(synthesizer)
{
    Reset();
}

void gsPrivileged::Drain() const
{
    if (m_feed != nullptr)
        m_feed->Drain();
}

bool gsPrivileged::EventsPending() const
{
    return m_feed != nullptr && m_feed->EventsPending();
}

uint64_t gsPrivileged::Read(uint32_t address, int)
{
    return Register(address);
}

uint64_t gsPrivileged::Register(uint32_t address) const
{
    // A feed's thread changes only CSR's event bits and SIGLBLID.
    const uint32_t offset = address & 0x1FF0;
    if (EventsPending() && (offset == (c_CSR & 0x1FF0) || offset == (c_SIGLBLID & 0x1FF0)))
        Drain();
    if ((address & 0x1FF0) == (c_CSR & 0x1FF0))
        return m_csr.load(std::memory_order_relaxed) | c_fifoEmpty | c_revision | c_id;
    return m_registers[Index(address)];
}

void gsPrivileged::Write(uint32_t address, uint64_t value, int)
{
    // CSR, IMR and SIGLBLID meet a feed's events; a reset and the recorder's order, everything.
    const uint32_t offset = address & 0x1FF0;
    const bool csr = offset == (c_CSR & 0x1FF0);
    if (m_recorder != nullptr || (csr && (value & c_csrReset) != 0) ||
        (EventsPending() && (csr || offset == (c_IMR & 0x1FF0) || offset == (c_SIGLBLID & 0x1FF0))))
        Drain();
    if (m_recorder != nullptr)
        m_recorder->Privileged(address, value);
    if ((address & 0x1FF0) != (c_CSR & 0x1FF0))
    {
        m_registers[Index(address)] = value;
        return;
    }
    m_csr.fetch_and(~(static_cast<uint32_t>(value) & c_events), std::memory_order_relaxed);
    if (value & c_csrReset)
    {
        m_csr.fetch_and(c_csrField, std::memory_order_relaxed);
        if (m_synthesizer != nullptr)
            m_synthesizer->Reset();
    }
}

void gsPrivileged::VerticalBlank(uint64_t number)
{
    // A feed's thread sets only the drawing events' bits, whatever the order: the blank waits for it only
    // when the recorder keeps the order of both.
    if (m_recorder != nullptr)
        Drain();
    m_csr.fetch_or(c_csrVSync | ((number & 1) != 0 ? c_csrField : 0), std::memory_order_relaxed);
    if ((number & 1) == 0)
        m_csr.fetch_and(~c_csrField, std::memory_order_relaxed);
    if (m_recorder != nullptr)
        m_recorder->VerticalBlank(number);
}

bool gsPrivileged::InterruptsOff() const
{
    constexpr uint64_t c_mask = static_cast<uint64_t>(c_csrSignal | c_csrFinish) << 8;
    return (m_registers[Index(c_IMR)] & c_mask) == c_mask || !host::IsInterruptEnabled(INTC_GS);
}

void gsPrivileged::RaiseEvent(uint32_t csrBit)
{
    m_csr.fetch_or(csrBit & c_events, std::memory_order_relaxed);
    uint64_t imr = m_registers[Index(c_IMR)];
    // The feed's thread runs only packets taken while the interrupt could not be raised.
    if ((imr & (static_cast<uint64_t>(csrBit) << 8)) == 0 && !gifFeed::OnFeedThread())
        host::RaiseInterrupt(INTC_GS, 0);
}

void gsPrivileged::SetSignalId(uint32_t id, uint32_t mask)
{
    uint64_t& r = m_registers[Index(c_SIGLBLID)];
    uint32_t low = static_cast<uint32_t>(r);
    low = (low & ~mask) | (id & mask);
    r = (r & 0xFFFFFFFF00000000ull) | low;
}

void gsPrivileged::SetLabelId(uint32_t id, uint32_t mask)
{
    uint64_t& r = m_registers[Index(c_SIGLBLID)];
    uint32_t high = static_cast<uint32_t>(r >> 32);
    high = (high & ~mask) | (id & mask);
    r = (r & 0xFFFFFFFFull) | (static_cast<uint64_t>(high) << 32);
}

void gsPrivileged::Reset()
{
    for (uint64_t& r : m_registers)
        r = 0;
    m_registers[Index(c_IMR)] = c_imrPowerOn;
    m_csr.store(0, std::memory_order_relaxed);
}
