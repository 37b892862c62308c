#pragma once
// Shared pieces of the graphics tests: a buffer in main memory (DMA reads nothing else), a writer of
// raw display-list words, a draw hook that records primitives, and a fixture over the console's
// graphics hardware reached through its registers.

#include "platform/host/EE_Memory.h"
#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Draw.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/hw/gs/GS_Raster.h"
#include "platform/hw/gs/GS_Report.h"
#include "platform/lib/DMA_Library.h"
#include "platform/lib/EE_Kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace gsTest
{

// A width of lanes the span loops are held to: AVX-512 (where the processor has it, else the widest it
// has), AVX2 (where it has it) or SSE2.
struct LaneWidth
{
    const char* name;
    bool avx2, sse2;

    void Hold() const
    {
        gsHoldSpansToAvx2(avx2);
        gsHoldSpansToSse2(sse2);
    }
    static void Release()
    {
        gsHoldSpansToAvx2(false);
        gsHoldSpansToSse2(false);
    }
};

inline constexpr LaneWidth c_laneWidths[] = {
    {"AVX-512", false, false}, {"AVX2", true, false}, {"SSE2", false, true}};

// Words in main memory, 16-byte aligned, with a write position.
class ListBuffer
{
public:
    explicit ListBuffer(size_t quadwords = 1024)
        : m_words(static_cast<uint32_t*>(ee::Malloc(quadwords * 16))), m_capacity(quadwords * 4)
    {
        std::memset(m_words, 0, quadwords * 16);
    }
    ~ListBuffer() { ee::Free(m_words); }
    ListBuffer(const ListBuffer&) = delete;
    ListBuffer& operator=(const ListBuffer&) = delete;

    uint32_t* Words() { return m_words; }
    uint32_t* At(size_t word) { return m_words + word; }
    size_t Size() const { return m_size; }
    uint32_t Address(size_t word = 0) const { return ee::DmaAddress(m_words + word); }

    // Appends words; returns the index of the first.
    size_t Add(std::initializer_list<uint32_t> words)
    {
        size_t at = m_size;
        for (uint32_t w : words)
            m_words[m_size++] = w;
        EXPECT_LE(m_size, m_capacity);
        return at;
    }
    size_t AddFloat(float f) { return Add({__builtin_bit_cast(uint32_t, f)}); }
    // One A+D quadword: the register value, then the register address.
    size_t AddAD(uint32_t reg, uint64_t value)
    {
        return Add({static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32), reg, 0});
    }
    // A GIF tag: NLOOP, EOP, FLG, NREG and the register descriptors.
    size_t AddGifTag(uint32_t nloop, bool eop, uint32_t flg, uint32_t nreg, uint64_t regs, uint32_t prim = 0,
                     bool pre = false)
    {
        uint64_t low = nloop | (eop ? 0x8000ull : 0) | (pre ? 1ull << 46 : 0) |
                       static_cast<uint64_t>(prim) << 47 | static_cast<uint64_t>(flg) << 58 |
                       static_cast<uint64_t>(nreg) << 60;
        return Add({static_cast<uint32_t>(low), static_cast<uint32_t>(low >> 32), static_cast<uint32_t>(regs),
                    static_cast<uint32_t>(regs >> 32)});
    }
    // A DMA tag (words 0-1) with two VIF codes (words 2-3); returns its word index.
    size_t Tag(uint32_t id, uint32_t qwc, uint32_t address, uint32_t vif0 = 0, uint32_t vif1 = 0)
    {
        Align();
        return Add({id << 28 | qwc, address, vif0, vif1});
    }
    void Align()
    {
        while (m_size % 4 != 0)
            m_words[m_size++] = 0;
    }
    // Sets the QWC of the tag at index to the quadwords written after it.
    void Close(size_t tag)
    {
        Align();
        m_words[tag] = (m_words[tag] & 0xFFFF0000u) | static_cast<uint32_t>((m_size - tag - 4) / 4);
    }

private:
    uint32_t* m_words;
    size_t m_capacity;
    size_t m_size = 0;
};

// Remembers every primitive it is given.
class RecordingHook final : public gsDrawHook
{
public:
    void Draw(gsSynthesizer&, const gsPrimitive& primitive) override { m_primitives.push_back(primitive); }
    std::vector<gsPrimitive> m_primitives;
};

// Resets the console's graphics hardware and interrupts around each test; reports are kept quiet.
class HardwareFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        host::ResetIoDevices();
        host::ResetInterrupts();
        gsClearReports();
        gsSetReportsQuiet(true);
        Hw().Synthesizer().SetDrawHook(&m_hook);
    }
    void TearDown() override
    {
        Hw().Synthesizer().SetDrawHook(nullptr);
        Hw().Dma().Vif1Walker().SetTagLimit(dmaWalker::c_defaultTagLimit);
        host::ResetInterrupts();
        gsSetReportsQuiet(false);
    }

    static gsHardware& Hw() { return *gsHardware::GetInstance(); }

    // Starts channel 1 on the list the way the render device does.
    static void Kick(uint32_t address)
    {
        ee::IoWrite32(dmaController::c_D_STAT, 2);
        ee::IoWrite32(dmaController::c_D1_QWC, 0);
        ee::IoWrite32(dmaController::c_D1_TADR, address);
        ee::IoWrite32(dmaController::c_D1_CHCR, 0x145);
    }

    RecordingHook m_hook;
};

} // namespace gsTest
