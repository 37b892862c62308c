// The sound path: the header kept out of the ring, kilobytes sent to the looping buffer behind its
// playing position, pausing and starting where it stopped.

#include "tests/game/cutscene/movie/SP_FilmFixture.h"

#include "platform/lib/IOP_Sif.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace spmpegTest;

// Feeds the PCM decoder by hand, with no demultiplexer: Payload lays a record in the read buffer
// and passes it to pcmCallback, which fills m_ring, and audioDecSendToIOP then moves whole
// kilobytes to the I/O processor's buffer, which the tests view through Iop. The sound header has
// to come first, alone or in front of data. The decoder's state reads 0 after a reset, 1 once
// sound is waiting, 2 when started and 3 when paused.
class spmpegSoundTest : public Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        m_read = std::make_unique<ReadBuf>();
        readBufCreate(m_read.get());
        ASSERT_TRUE(audioDecCreate(&m_audio, m_ring.data(), 49152, 24576, m_zero.data()));
    }
    void TearDown() override
    {
        // Reverse order of SetUp: the decoder gives back its I/O processor memory before the base
        // fixture is taken down.
        audioDecDelete(&m_audio);
        Fixture::TearDown();
    }
    // One sound payload: the sub-stream byte, three more, then the bytes.
    bool Payload(const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> payload = {0xA0, 0, 0, 0};
        payload.insert(payload.end(), bytes.begin(), bytes.end());
        std::copy(payload.begin(), payload.end(), m_read->data);
        // Type 2 is the PCM kind and the two -1 values mean no time stamps. The result is false
        // when the ring has no room and the payload must be offered again.
        sceMpegCbDataStr record{2, m_read->data, static_cast<uint32_t>(payload.size()), -1, -1};
        return pcmCallback(&m_audio, &record, m_read.get());
    }
    std::vector<uint8_t> Header()
    {
        uint8_t header[c_pssSoundHeaderBytes];
        pssWriteSoundHeader(header, pssSoundFormat{}, 0);
        return std::vector<uint8_t>(header, header + sizeof(header));
    }
    // Byte i is (from + i) * 7 + 1 cut to eight bits, so a second payload can carry on the first:
    // Counting(100, 1000) starts with 7001 mod 256 = 89, the byte that would follow
    // Counting(1000).
    static std::vector<uint8_t> Counting(size_t bytes, int from = 0)
    {
        std::vector<uint8_t> out(bytes);
        for (size_t i = 0; i < bytes; ++i)
            out[i] = static_cast<uint8_t>((from + i) * 7 + 1);
        return out;
    }
    const uint8_t* Iop() const { return iopMemory(m_audio.iopBuff, 24576); }

    std::unique_ptr<ReadBuf> m_read;
    // The decoder keeps writing through the pointer it got in SetUp, so this vector must not be
    // resized during a test.
    std::vector<uint8_t> m_ring = std::vector<uint8_t>(49152);
    std::vector<uint8_t> m_zero = std::vector<uint8_t>(2048);
    AudioDec m_audio{};
};

TEST_F(spmpegSoundTest, TheHeaderIsKeptOutOfTheRingAndUnderAKilobyteIsHeldBack)
{
    std::vector<uint8_t> payload = Header();
    const std::vector<uint8_t> data = Counting(1000);
    payload.insert(payload.end(), data.begin(), data.end());
    ASSERT_TRUE(Payload(payload));
    EXPECT_EQ(m_audio.state, 1);
    EXPECT_EQ(m_audio.count, 1000);
    EXPECT_EQ(m_ring[0], data[0]);
    EXPECT_FALSE(m_audio.silent);
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 0);
    // 1000 + 100 bytes pass the kilobyte: 1024 are sent and 76 stay in the ring.
    ASSERT_TRUE(Payload(Counting(100, 1000)));
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 1024);
    EXPECT_EQ(m_audio.count, 76);
    EXPECT_EQ(std::memcmp(Iop(), data.data(), 1000), 0);
}

TEST_F(spmpegSoundTest, PayloadsOfFourBytesOrFewerCarryNoSound)
{
    ASSERT_TRUE(Payload(Header()));
    // Three bytes are less than the four-byte prefix alone. The callback still returns true, since
    // a false would make the same payload come back.
    std::copy_n(std::vector<uint8_t>{0xA0, 1, 2}.begin(), 3, m_read->data);
    sceMpegCbDataStr record{2, m_read->data, 3, -1, -1};
    EXPECT_TRUE(pcmCallback(&m_audio, &record, m_read.get()));
    EXPECT_EQ(m_audio.count, 0);
    EXPECT_EQ(m_audio.totalPut, 0);
}

TEST_F(spmpegSoundTest, AFullRingMakesThePayloadWait)
{
    ASSERT_TRUE(Payload(Header()));
    ASSERT_TRUE(Payload(Counting(49000)));
    // 49152 - 49000 leaves 152 bytes, too few for 200. The payload is refused whole, so the count
    // stays as it was.
    EXPECT_FALSE(Payload(Counting(200)));
    EXPECT_EQ(m_audio.count, 49000);
}

TEST_F(spmpegSoundTest, TheKilobyteBeforeThePlayingPositionIsNeverWrittenAndPauseResumesThere)
{
    ASSERT_TRUE(Payload(Header()));
    ASSERT_TRUE(Payload(Counting(30 * 1024)));
    // 30720 bytes are waiting but the buffer takes 24576, which leaves 6144 in the ring for the
    // later send.
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 24576);
    EXPECT_TRUE(audioDecIsPreset(&m_audio));
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 0);
    audioDecStart(&m_audio);
    EXPECT_EQ(m_audio.state, 2);
    // Playing from 0 with the buffer full: no room until the position moves.
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 0);
    // Two fields played: 1,920 frames, 7,680 bytes of the buffer; the writer stops a kilobyte short.
    iopSoundDriver::GetInstance()->MixField();
    iopSoundDriver::GetInstance()->MixField();
    const uint32_t playing = static_cast<uint32_t>(sceSdRemote(1, rSdBlockTransStatus, 0)) - m_audio.iopBuff;
    // Left and right alternate in 512-byte blocks, so the position is not simply 7680. 1920 frames
    // are seven pairs of 256 frames, 7 * 1024 bytes, and 128 frames more, which are 256 bytes into
    // the next left block: 7424.
    EXPECT_EQ(playing, 7 * 1024u + 2u * 128u);
    // 7424 less a kilobyte is 6400, or 6144 in whole kilobytes, which is also all that the ring
    // still holds.
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 6 * 1024);
    EXPECT_EQ(m_audio.iopLastPos, 6 * 1024);
    const std::vector<uint8_t> sent = Counting(30 * 1024);
    EXPECT_EQ(std::memcmp(Iop(), sent.data() + 24576, 6 * 1024), 0);
    // The kilobyte after the written part still holds what was there.
    EXPECT_EQ(std::memcmp(Iop() + 6 * 1024, sent.data() + 6 * 1024, 1024), 0);

    audioDecPause(&m_audio);
    EXPECT_EQ(m_audio.state, 3);
    EXPECT_EQ(static_cast<uint32_t>(m_audio.iopPausePos), playing);
    EXPECT_FALSE(iopSoundRemote::GetInstance()->IsPlaying());
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 0);
    audioDecStart(&m_audio);
    // Starting from the paused state takes up the saved offset; a start from 0 would repeat sound
    // already heard.
    EXPECT_EQ(static_cast<uint32_t>(sceSdRemote(1, rSdBlockTransStatus, 0)) - m_audio.iopBuff, playing);
    audioDecReset(&m_audio);
    EXPECT_EQ(m_audio.state, 0);
    EXPECT_EQ(m_audio.totalSent, 0);
    EXPECT_EQ(m_audio.iopPausePos, 0);
}

TEST_F(spmpegSoundTest, AnotherFormatPlaysSilentWithAMessage)
{
    pssSoundFormat mono;
    mono.channels = 1;
    uint8_t header[c_pssSoundHeaderBytes];
    pssWriteSoundHeader(header, mono, 0);
    // The trace has to go to stdout before the capture begins, or the message would not be in the
    // captured text.
    hrTest::TraceToStdout();
    testing::internal::CaptureStdout();
    ASSERT_TRUE(Payload(std::vector<uint8_t>(header, header + sizeof(header))));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("channels 1"), std::string::npos) << out;
    EXPECT_TRUE(m_audio.silent);
    // A silent decoder accepts the payload and drops it, so the film's other streams are not held
    // up by sound nobody plays.
    ASSERT_TRUE(Payload(Counting(4096)));
    EXPECT_EQ(m_audio.count, 0);
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 0);
}

TEST_F(spmpegSoundTest, WithoutIopMemoryTheFilmPlaysSilent)
{
    // The decoder made in SetUp goes first, so that the large block fits. The 4096 bytes then left
    // are too few for a buffer of 24576.
    audioDecDelete(&m_audio);
    void* hog = sceSifAllocIopHeap(iopProcessor::c_heapBytes - 4096);
    ASSERT_NE(hog, nullptr);
    EXPECT_FALSE(audioDecCreate(&m_audio, m_ring.data(), 49152, 24576, m_zero.data()));
    EXPECT_TRUE(m_audio.silent);
    // A failed creation leaves nothing allocated: the heap use is that of the large block alone.
    EXPECT_EQ(iopProcessor::HeapUsed(), iopProcessor::c_heapBytes - 4096);
    ASSERT_TRUE(Payload(Header()));
    ASSERT_TRUE(Payload(Counting(4096)));
    EXPECT_EQ(audioDecSendToIOP(&m_audio), 0);
    sceSifFreeIopHeap(hog);
}

TEST_F(spmpegSoundTest, TheSourceIsCutToTheDestinationFromItsSecondPiece)
{
    const std::vector<uint8_t> a = Counting(3000), b = Counting(3000, 3000);
    const uint32_t base = m_audio.iopBuff;
    // The destination holds 2048 + 2048 bytes and the source 3000 + 3000. The second destination
    // piece gets the last 952 bytes of a and then 1096 of b; the other 1904 bytes of b are not
    // sent.
    EXPECT_EQ(sendToIOP2area(base, 2048, base + 8192, 2048, a.data(), 3000, b.data(), 3000), 4096);
    EXPECT_EQ(std::memcmp(Iop(), a.data(), 2048), 0);
    EXPECT_EQ(std::memcmp(Iop() + 8192, a.data() + 2048, 952), 0);
    EXPECT_EQ(std::memcmp(Iop() + 8192 + 952, b.data(), 1096), 0);
}

} // namespace
