#include "platform/hw/gs/GS_Privileged.h"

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

int gsPrivileged::Index(uint32_t address)
{
    uint32_t offset = address & 0x1FFF;
    return offset >= 0x1000 ? 16 + ((offset - 0x1000) >> 4 & 15) : (offset >> 4 & 15);
}

uint64_t gsPrivileged::Read(uint32_t address, int)
{
    return Register(address);
}

uint64_t gsPrivileged::Register(uint32_t address) const
{
    if ((address & 0x1FF0) == (c_CSR & 0x1FF0))
        return m_csr | c_fifoEmpty | c_revision | c_id;
    return m_registers[Index(address)];
}

void gsPrivileged::Write(uint32_t address, uint64_t value, int)
{
    if (m_recorder != nullptr)
        m_recorder->Privileged(address, value);
    if ((address & 0x1FF0) != (c_CSR & 0x1FF0))
    {
        m_registers[Index(address)] = value;
        return;
    }
    m_csr &= ~(static_cast<uint32_t>(value) & c_events);
    if (value & c_csrReset)
    {
        m_csr &= c_csrField;
        if (m_synthesizer != nullptr)
            m_synthesizer->Reset();
    }
}

void gsPrivileged::VerticalBlank(uint64_t number)
{
    m_csr = (m_csr & ~c_csrField) | ((number & 1) != 0 ? c_csrField : 0) | c_csrVSync;
    if (m_recorder != nullptr)
        m_recorder->VerticalBlank(number);
}

void gsPrivileged::RaiseEvent(uint32_t csrBit)
{
    m_csr |= csrBit & c_events;
    uint64_t imr = m_registers[Index(c_IMR)];
    if ((imr & (static_cast<uint64_t>(csrBit) << 8)) == 0)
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
    m_csr = 0;
}
