#pragma once
// The DMA controller's registers (0x10008000-0x1000EFFF). Channel 1 (VIF1) and channel 2 (GIF,
// path 3) move data; the other channels keep their register values only. Writing CHCR with STR set
// runs the channel's transfer at once; a transfer whose destination stalls stays busy (STR set)
// until the stall is cancelled and Resume is called. At the end of a transfer STR clears and the
// channel's D_STAT bit is set; a malformed list also sets D_STAT.BEIS.

#include "platform/hw/dma/DMA_Walker.h"
#include "platform/hw/ee/EE_Io.h"

#include <cstdint>

class dmaController final : public eeIoDevice
{
public:
    static constexpr uint32_t c_D1_CHCR = 0x10009000;
    static constexpr uint32_t c_D1_MADR = 0x10009010;
    static constexpr uint32_t c_D1_QWC = 0x10009020;
    static constexpr uint32_t c_D1_TADR = 0x10009030;
    static constexpr uint32_t c_D1_ASR0 = 0x10009040;
    static constexpr uint32_t c_D1_ASR1 = 0x10009050;
    static constexpr uint32_t c_D2_CHCR = 0x1000A000;
    static constexpr uint32_t c_D2_MADR = 0x1000A010;
    static constexpr uint32_t c_D2_QWC = 0x1000A020;
    static constexpr uint32_t c_D2_TADR = 0x1000A030;
    static constexpr uint32_t c_D_CTRL = 0x1000E000;
    static constexpr uint32_t c_D_STAT = 0x1000E010;
    static constexpr uint32_t c_D_PCR = 0x1000E020;

    static constexpr uint32_t c_first = 0x10008000;
    static constexpr uint32_t c_last = 0x1000EFFF;

    // D_STAT bits.
    static constexpr uint32_t c_statBusError = 1u << 15;

    dmaController(dmaSink& vif1, dmaSink& gif);

    uint64_t Read(uint32_t address, int bytes) override;
    void Write(uint32_t address, uint64_t value, int bytes) override;

    // Continues channel 1 after VIF1's stall was cancelled (FBRST.STC).
    void ResumeVif1();

    dmaChannel& Vif1Channel() { return m_vif1; }
    dmaWalker& Vif1Walker() { return m_vif1Walker; }
    dmaWalker& GifWalker() { return m_gifWalker; }
    bool Vif1Busy() const { return m_vif1Walker.Busy(); }
    bool GifBusy() const { return m_gifWalker.Busy(); }

    // Power-on state: every register zero except D_CTRL.DMAE (the kernel leaves DMA enabled).
    void Reset();

private:
    void Start(dmaWalker& walker, int number);
    void Finish(dmaWalker::Status status, int number);
    uint32_t* Plain(uint32_t address);

    dmaChannel m_vif1;
    dmaChannel m_gif;
    dmaWalker m_vif1Walker;
    dmaWalker m_gifWalker;
    uint32_t m_ctrl = 1;
    uint32_t m_stat = 0;
    uint32_t m_plain[(c_last + 1 - c_first) / 16] = {}; // registers of the other channels
    bool m_running = false;
};
