#pragma once
// The privileged registers of the graphics synthesiser (0x12000000-0x12001FFF): display circuits
// (PMODE, SMODE1/2, DISPFB1/2, DISPLAY1/2, BGCOLOR, ...), and CSR, IMR, BUSDIR and SIGLBLID. Every
// register reads back its last written value (the host's display read-out and tests need them;
// the console reads only CSR and SIGLBLID). CSR carries the event flags (write 1 to clear), the
// field being displayed and a reset bit.

#include "platform/hw/ee/EE_Io.h"

#include <atomic>
#include <cstdint>

class gifFeed;
class gsRecorder;
class gsSynthesizer;

class gsPrivileged final : public eeIoDevice
{
public:
    static constexpr uint32_t c_PMODE = 0x12000000;
    static constexpr uint32_t c_SMODE1 = 0x12000010;
    static constexpr uint32_t c_SMODE2 = 0x12000020;
    static constexpr uint32_t c_SRFSH = 0x12000030;
    static constexpr uint32_t c_SYNCH1 = 0x12000040;
    static constexpr uint32_t c_SYNCH2 = 0x12000050;
    static constexpr uint32_t c_SYNCV = 0x12000060;
    static constexpr uint32_t c_DISPFB1 = 0x12000070;
    static constexpr uint32_t c_DISPLAY1 = 0x12000080;
    static constexpr uint32_t c_DISPFB2 = 0x12000090;
    static constexpr uint32_t c_DISPLAY2 = 0x120000A0;
    static constexpr uint32_t c_EXTBUF = 0x120000B0;
    static constexpr uint32_t c_EXTDATA = 0x120000C0;
    static constexpr uint32_t c_EXTWRITE = 0x120000D0;
    static constexpr uint32_t c_BGCOLOR = 0x120000E0;
    static constexpr uint32_t c_CSR = 0x12001000;
    static constexpr uint32_t c_IMR = 0x12001010;
    static constexpr uint32_t c_BUSDIR = 0x12001040;
    static constexpr uint32_t c_SIGLBLID = 0x12001080;

    // CSR event bits; the matching IMR mask bit is 8 places higher.
    static constexpr uint32_t c_csrSignal = 1u << 0;
    static constexpr uint32_t c_csrFinish = 1u << 1;
    static constexpr uint32_t c_csrHSync = 1u << 2;
    static constexpr uint32_t c_csrVSync = 1u << 3;
    static constexpr uint32_t c_csrReset = 1u << 9;
    static constexpr uint32_t c_csrField = 1u << 13;

    explicit gsPrivileged(gsSynthesizer* synthesizer = nullptr);

    uint64_t Read(uint32_t address, int bytes) override;
    void Write(uint32_t address, uint64_t value, int bytes) override;

    // Last written value of a register (CSR as it reads).
    uint64_t Register(uint32_t address) const;

    // A vertical blank began: FIELD = number & 1 (the first blank shows the odd field), VSINT set.
    void VerticalBlank(uint64_t number);
    uint32_t Field() const { return (m_csr.load(std::memory_order_relaxed) & c_csrField) != 0 ? 1 : 0; }

    // A drawing event (SIGNAL or FINISH): sets its CSR bit and raises the GS interrupt unless IMR masks it.
    void RaiseEvent(uint32_t csrBit);
    // SIGNAL and LABEL registers write their id under a mask into SIGLBLID.
    void SetSignalId(uint32_t id, uint32_t mask);
    void SetLabelId(uint32_t id, uint32_t mask);

    // True when neither drawing event can raise the GS interrupt: IMR masks both or the interrupt is
    // disabled.
    bool InterruptsOff() const;

    // Reads and writes of what a feed's thread changes wait for the packets it has not run yet (null: none).
    // Not owned.
    void SetFeed(gifFeed* feed) { m_feed = feed; }

    // Writes and vertical blanks go to the recorder too (null: none). Not owned.
    void SetRecorder(gsRecorder* recorder) { m_recorder = recorder; }

    // Power-on state: registers zero, IMR all masked, field even.
    void Reset();

private:
    static constexpr int Index(uint32_t address)
    {
        const uint32_t offset = address & 0x1FFF;
        return offset >= 0x1000 ? 16 + ((offset - 0x1000) >> 4 & 15) : (offset >> 4 & 15);
    }
    void Drain() const;
    bool EventsPending() const;

    gsSynthesizer* m_synthesizer;
    gifFeed* m_feed = nullptr;
    gsRecorder* m_recorder = nullptr;
    uint64_t m_registers[32] = {};
    std::atomic<uint32_t> m_csr{0}; // event flags and FIELD; a feed's thread sets the events
};
