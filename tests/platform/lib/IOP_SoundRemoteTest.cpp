// The sound library's remote commands on the host: volumes, voice transfers and the looping block
// transfer played into the sound driver's mix a field at a time.

#include "platform/host/HOST_Clock.h"
#include "platform/lib/EE_Kernel.h"
#include "platform/lib/IOP_Sif.h"
#include "platform/lib/IOP_SoundDriver.h"
#include "platform/lib/IOP_SoundRemote.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{

class iopSoundRemoteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        iopProcessor::Reset();
        host::ResetInterrupts();
        iopSoundDriver::GetInstance()->Reset();
        iopSoundDriver::GetInstance()->SetFrameRate(50, 1);
        iopSoundDriver::GetInstance()->SetCapture(m_mix.data(), 4800);
        iopSoundRemote::GetInstance()->Reset();
        m_buffer = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(sceSifAllocIopHeap(4096)));
        ASSERT_NE(m_buffer, 0u);
    }
    void TearDown() override
    {
        iopSoundRemote::GetInstance()->Reset();
        iopSoundDriver::GetInstance()->Reset();
        host::ResetInterrupts();
        iopProcessor::Reset();
    }
    // Four stereo units: left sample i = i, right = -i (frame i of unit u is 256 u + i).
    void FillBuffer()
    {
        std::vector<int16_t> words(2048);
        for (int unit = 0; unit < 4; ++unit)
            for (int i = 0; i < 256; ++i)
            {
                words[unit * 512 + i] = static_cast<int16_t>(unit * 256 + i);
                words[unit * 512 + 256 + i] = static_cast<int16_t>(-(unit * 256 + i));
            }
        const sceSifDmaData transfer{words.data(), m_buffer, 4096, 0};
        const int id = sceSifSetDma(&transfer, 1);
        ASSERT_GT(id, 0);
        EXPECT_LT(sceSifDmaStat(id), 0);
    }
    static void FullVolume()
    {
        for (uint32_t p : {SD_P_MVOLL, SD_P_MVOLR})
            sceSdRemote(1, rSdSetParam, p, 0x3FFF);
        for (uint32_t p : {SD_P_AVOLL, SD_P_AVOLR})
            sceSdRemote(1, rSdSetParam, p, 0x7FFF);
    }

    std::vector<int16_t> m_mix = std::vector<int16_t>(2 * 4800);
    uint32_t m_buffer = 0;
};

TEST_F(iopSoundRemoteTest, TheLoopingBufferPlaysAFieldOfFramesAtEachVerticalBlank)
{
    FillBuffer();
    FullVolume();
    EXPECT_EQ(sceSdRemote(1, rSdBlockTrans, 0, SD_TRANS_MODE_WRITE_FROM_LOOP, m_buffer, 4096, m_buffer + 1024), 0);
    EXPECT_TRUE(iopSoundRemote::GetInstance()->IsPlaying());
    host::RaiseInterrupt(INTC_VBLANK_S, 0);
    // 960 frames from unit 1: frames 256 to 1023, then from the buffer's start.
    EXPECT_EQ(iopSoundDriver::GetInstance()->CapturedFrames(), 960u);
    for (int i : {0, 1, 767})
    {
        EXPECT_NEAR(m_mix[2 * i], 256 + i, 1) << i;
        EXPECT_NEAR(m_mix[2 * i + 1], -(256 + i), 1) << i;
    }
    EXPECT_NEAR(m_mix[2 * 768], 0, 1);
    EXPECT_NEAR(m_mix[2 * 959], 191, 1);
    // The status names the next frame: unit 0, frame 192.
    EXPECT_EQ(sceSdRemote(1, rSdBlockTransStatus, 0), static_cast<int>(m_buffer + 2 * 192));
    // Stopping returns the same place; nothing more plays.
    EXPECT_EQ(sceSdRemote(1, rSdBlockTrans, 0, SD_TRANS_MODE_STOP), static_cast<int>(m_buffer + 2 * 192));
    host::RaiseInterrupt(INTC_VBLANK_S, 0);
    EXPECT_EQ(iopSoundDriver::GetInstance()->CapturedFrames(), 960u);
}

TEST_F(iopSoundRemoteTest, VolumesScaleTheInputAndSilenceIt)
{
    FillBuffer();
    sceSdRemote(1, rSdSetParam, SD_P_MVOLL, 0x3FFF);
    sceSdRemote(1, rSdSetParam, SD_P_MVOLR, 0x3FFF);
    sceSdRemote(1, rSdSetParam, SD_P_AVOLL, 0x7FFF);
    EXPECT_EQ(iopSoundRemote::GetInstance()->MasterVolume(0, 1), 0x3FFF);
    EXPECT_EQ(iopSoundRemote::GetInstance()->MasterVolume(1, 0), 0);
    sceSdRemote(1, rSdBlockTrans, 0, SD_TRANS_MODE_WRITE_FROM_LOOP, m_buffer, 4096, m_buffer);
    host::RaiseInterrupt(INTC_VBLANK_S, 0);
    EXPECT_NEAR(m_mix[2 * 100], 100, 1);
    EXPECT_EQ(m_mix[2 * 100 + 1], 0); // right input volume 0
}

TEST_F(iopSoundRemoteTest, AVoiceTransferCopiesIopMemoryIntoSoundMemory)
{
    FillBuffer();
    EXPECT_EQ(sceSdRemote(1, rSdVoiceTrans, 0, 0, m_buffer, 0x4000, 2048), 0);
    EXPECT_EQ(std::memcmp(iopSoundRemote::GetInstance()->SoundMemory() + 0x4000, iopMemory(m_buffer, 2048), 2048), 0);
    // Outside the IOP heap or past sound memory: refused.
    EXPECT_EQ(sceSdRemote(1, rSdVoiceTrans, 0, 0, 0x10, 0x4000, 2048), -1);
    EXPECT_EQ(sceSdRemote(1, rSdVoiceTrans, 0, 0, m_buffer, iopSoundRemote::c_soundMemoryBytes - 16, 2048), -1);
    EXPECT_EQ(sceSdRemote(1, 0x1234), -1);
    EXPECT_EQ(iopSoundRemote::GetInstance()->TraceCount(), 4);
    EXPECT_EQ(iopSoundRemote::GetInstance()->Trace(3).command, 0x1234);
}

TEST_F(iopSoundRemoteTest, ABlockTransferOutsideTheHeapIsRefused)
{
    EXPECT_EQ(sceSdRemote(1, rSdBlockTrans, 0, SD_TRANS_MODE_WRITE_FROM_LOOP, 0x20, 4096, 0x20), -1);
    EXPECT_EQ(sceSdRemote(1, rSdBlockTrans, 0, SD_TRANS_MODE_WRITE_FROM_LOOP, m_buffer, 512, m_buffer), -1);
    EXPECT_FALSE(iopSoundRemote::GetInstance()->IsPlaying());
}

TEST(iopSifDmaTest, TransfersLandInIopMemoryAndTheHeapReusesFreedAddresses)
{
    iopProcessor::Reset();
    void* a = sceSifAllocIopHeap(1024);
    void* b = sceSifAllocIopHeap(1024);
    const uint8_t bytes[4] = {1, 2, 3, 4};
    const uint32_t address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(b));
    const sceSifDmaData transfer{bytes, address, 4, 0};
    EXPECT_GT(sceSifSetDma(&transfer, 1), 0);
    EXPECT_EQ(std::memcmp(iopMemory(address, 4), bytes, 4), 0);
    const sceSifDmaData outside{bytes, 0x10, 4, 0};
    EXPECT_EQ(sceSifSetDma(&outside, 1), 0);
    sceSifFreeIopHeap(a);
    EXPECT_EQ(sceSifAllocIopHeap(512), a);
    // However often blocks come and go, addresses stay inside the heap.
    for (int i = 0; i < 5000; ++i)
    {
        void* c = sceSifAllocIopHeap(24576);
        ASSERT_NE(iopMemory(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(c)), 24576), nullptr);
        sceSifFreeIopHeap(c);
    }
    iopProcessor::Reset();
}

} // namespace
