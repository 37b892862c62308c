// The film container: packets to their streams with their stamps, payloads that must wait, packets that
// run past the data, and the ring's wrap.

#include "game/cutscene/movie/SP_PssDemuxer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Runs films built in memory by pssMuxer through the demultiplexer and compares what reaches the
// stream callback. Take stands in for the decoders: it stores payloads as Taken entries in the
// Recorder, or refuses them to act as a full decoder. Demux returns how many bytes it took, and
// the caller has to go on from there, while LastResult tells why it stopped. The last test checks
// the layout of the sound stream by itself.
struct Taken
{
    int stream;
    int kind;
    std::string bytes;
    int64_t pts;
    int64_t dts;
};

struct Recorder
{
    std::vector<Taken> taken;
    int refuse = 0; // payloads refused before one is taken
    // The ring the demultiplexer reads, when a payload may run on at its start.
    const uint8_t* ring = nullptr;
    int ringSize = 0;
};

// Stream callback for the three streams. The decoder pointer is never followed; it carries a small
// number that names the stream.
bool Take(void* decoder, sceMpegCbDataStr* record, void* data)
{
    auto* recorder = static_cast<Recorder*>(data);
    // A refusal comes before anything is stored, so a payload refused once and then taken appears
    // once in the list.
    if (recorder->refuse > 0)
    {
        --recorder->refuse;
        return false;
    }
    std::string bytes;
    const auto* at = static_cast<const uint8_t*>(record->data);
    for (uint32_t i = 0; i < record->len; ++i, ++at)
    {
        // A record gives a start and a length only, and its bytes may pass the ring's end. The
        // check stands before the read, so the byte after the last one is never touched.
        if (recorder->ring != nullptr && at == recorder->ring + recorder->ringSize)
            at = recorder->ring;
        bytes += static_cast<char>(*at);
    }
    recorder->taken.push_back(Taken{static_cast<int>(reinterpret_cast<intptr_t>(decoder)), record->type, bytes,
                                    record->pts, record->dts});
    return true;
}

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

class pssDemuxerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The numbers 1 to 3 come back as Taken::stream: video channel 0, then PCM channels 0 and
        // 1.
        m_demuxer.AddStream(pssStreamKind_Video, 0, Take, reinterpret_cast<void*>(1), &m_recorder);
        m_demuxer.AddStream(pssStreamKind_Pcm, 0, Take, reinterpret_cast<void*>(2), &m_recorder);
        m_demuxer.AddStream(pssStreamKind_Pcm, 1, Take, reinterpret_cast<void*>(3), &m_recorder);
    }
    int Demux(const std::vector<uint8_t>& film)
    {
        // The film serves as its own ring, starting at its first byte, so nothing wraps here.
        return m_demuxer.Demux(film.data(), static_cast<int>(film.size()), film.data(), static_cast<int>(film.size()));
    }

    pssDemuxer m_demuxer;
    Recorder m_recorder;
};

TEST_F(pssDemuxerTest, PacketsGoToTheirKindAndChannelWithTheirStamps)
{
    std::vector<uint8_t> film;
    const std::vector<uint8_t> a = Bytes("video-a"), b = Bytes("sound-zero"), c = Bytes("sound-one"),
                               d = Bytes("video-b"), e = Bytes("other");
    pssMuxer::AppendPack(film, 0xE0, 0, a.data(), 7, 90000, 87000);
    // 8589934591 is 2^33 - 1, the largest value a 33-bit time stamp can hold, so a lost top bit
    // would show.
    pssMuxer::AppendPack(film, 0xBD, 0xA0, b.data(), 10, 8589934591ll, -1);
    pssMuxer::AppendPack(film, 0xBD, 0xA1, c.data(), 9, -1, -1);
    pssMuxer::AppendPack(film, 0xE1, 0, e.data(), 5, 1, -1);  // video channel 1: nobody's
    pssMuxer::AppendPack(film, 0xBD, 0x80, e.data(), 5, 1, -1); // another sub-stream
    pssMuxer::AppendPack(film, 0xE0, 0, d.data(), 7, -1, -1);
    // The end code is followed by one stray byte. Demultiplexing stops right after the code, which
    // is why the result is one less than the film's size.
    film.insert(film.end(), {0x00, 0x00, 0x01, 0xB9, 0xAA});
    EXPECT_EQ(Demux(film), static_cast<int>(film.size()) - 1);
    EXPECT_EQ(m_demuxer.LastResult(), pssDemuxer::Result_End);
    ASSERT_EQ(m_recorder.taken.size(), 4u);
    // Sound payloads arrive with the sub-stream byte and three zeros still in front. Their strings
    // are built with an explicit length of 4, as a plain literal would end at the first zero.
    const struct
    {
        int stream, kind;
        std::string bytes;
        int64_t pts, dts;
    } expected[] = {
        {1, 0, "video-a", 90000, 87000},
        {2, 2, std::string("\xA0\0\0\0", 4) + "sound-zero", 8589934591ll, -1},
        {3, 2, std::string("\xA1\0\0\0", 4) + "sound-one", -1, -1},
        {1, 0, "video-b", -1, -1},
    };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(m_recorder.taken[i].stream, expected[i].stream) << i;
        EXPECT_EQ(m_recorder.taken[i].kind, expected[i].kind) << i;
        EXPECT_EQ(m_recorder.taken[i].bytes, expected[i].bytes) << i;
        EXPECT_EQ(m_recorder.taken[i].pts, expected[i].pts) << i;
        EXPECT_EQ(m_recorder.taken[i].dts, expected[i].dts) << i;
    }
}

TEST_F(pssDemuxerTest, ARefusedPayloadStopsBeforeItsPackAndIsOfferedAgain)
{
    std::vector<uint8_t> film;
    const std::vector<uint8_t> a = Bytes("first"), b = Bytes("second");
    pssMuxer::AppendPack(film, 0xE0, 0, a.data(), 5, -1, -1);
    const size_t second = film.size();
    pssMuxer::AppendPack(film, 0xE0, 0, b.data(), 6, -1, -1);
    m_recorder.refuse = 0;
    // The second payload refused: everything before its packet is taken.
    const int firstPass = [&] {
        std::vector<uint8_t> head(film.begin(), film.begin() + static_cast<long>(second));
        return Demux(head);
    }();
    EXPECT_EQ(firstPass, static_cast<int>(second));
    // One refusal only: the next offer of the same packet is taken.
    m_recorder.refuse = 1;
    std::vector<uint8_t> rest(film.begin() + static_cast<long>(second), film.end());
    const int blocked = Demux(rest);
    EXPECT_EQ(m_demuxer.LastResult(), pssDemuxer::Result_Blocked);
    // The pack header before the packet is taken; the packet waits.
    EXPECT_EQ(blocked, 14);
    // The caller drops just the bytes reported as taken, so the data now starts at the waiting
    // packet.
    rest.erase(rest.begin(), rest.begin() + blocked);
    EXPECT_EQ(Demux(rest), static_cast<int>(rest.size()));
    ASSERT_EQ(m_recorder.taken.size(), 2u);
    EXPECT_EQ(m_recorder.taken[1].bytes, "second");
}

TEST_F(pssDemuxerTest, APacketNotYetWholeWaitsAndNamesTheBytesItNeeds)
{
    std::vector<uint8_t> film;
    const std::vector<uint8_t> a(300, 7);
    pssMuxer::AppendPack(film, 0xE0, 0, a.data(), 300, -1, -1);
    // A single missing byte is enough to hold the packet back. The pack header's 14 bytes are
    // taken, and Needed counts the whole packet from its own start, not just the byte that is
    // missing.
    std::vector<uint8_t> cut(film.begin(), film.end() - 1);
    EXPECT_EQ(Demux(cut), 14);
    EXPECT_EQ(m_demuxer.LastResult(), pssDemuxer::Result_More);
    EXPECT_EQ(m_demuxer.Needed(), static_cast<int>(film.size()) - 14);
    EXPECT_TRUE(m_recorder.taken.empty());
}

TEST_F(pssDemuxerTest, PayloadsAcrossTheRingsEndArriveWhole)
{
    std::vector<uint8_t> film;
    const std::vector<uint8_t> a = Bytes("wrapped-payload");
    pssMuxer::AppendPack(film, 0xE0, 0, a.data(), static_cast<uint32_t>(a.size()), 5, -1);
    // The film placed so that it wraps in the middle of the payload.
    const int size = static_cast<int>(film.size()) + 10;
    std::vector<uint8_t> ring(static_cast<size_t>(size), 0xEE);
    // The film's first 30 bytes fill the ring's end and the rest goes to its start, with ten bytes
    // of 0xEE left between the film's end and its beginning.
    const int start = size - 30;
    for (size_t i = 0; i < film.size(); ++i)
        ring[(start + i) % static_cast<size_t>(size)] = film[i];
    // Take needs the ring's bounds before the call, or it would read on past the end of the
    // vector.
    m_recorder.ring = ring.data();
    m_recorder.ringSize = size;
    EXPECT_EQ(m_demuxer.Demux(ring.data() + start, static_cast<int>(film.size()), ring.data(), size),
              static_cast<int>(film.size()));
    ASSERT_EQ(m_recorder.taken.size(), 1u);
    // The callback gets the start and length in the ring: the bytes run on at the ring's start.
    EXPECT_EQ(m_recorder.taken[0].bytes, "wrapped-payload");
    EXPECT_EQ(m_recorder.taken[0].pts, 5);
}

TEST_F(pssDemuxerTest, GarbageIsSkippedUpToTheNextStartCode)
{
    // The garbage holds a start code prefix of its own, 00 00 01, followed by 05, which is no
    // stream's, and it ends in 00 01 just before the real pack. The skipped bytes count as taken.
    std::vector<uint8_t> film = {0x12, 0x00, 0x00, 0x00, 0x01, 0x05, 0x00, 0x01};
    const std::vector<uint8_t> a = Bytes("after");
    pssMuxer::AppendPack(film, 0xE0, 0, a.data(), 5, -1, -1);
    EXPECT_EQ(Demux(film), static_cast<int>(film.size()));
    ASSERT_EQ(m_recorder.taken.size(), 1u);
    EXPECT_EQ(m_recorder.taken[0].bytes, "after");
}

TEST(pssSoundStreamTest, TheHeaderThenLeftAndRightInAlternatingBlocks)
{
    std::vector<int16_t> pcm(2 * 300);
    for (int i = 0; i < 300; ++i)
    {
        pcm[2 * i] = static_cast<int16_t>(i);
        // The right side is the left negated, so swapped sides would show in the sign.
        pcm[2 * i + 1] = static_cast<int16_t>(-i);
    }
    const std::vector<uint8_t> stream = pssMakeSoundStream(pcm.data(), 300);
    // A block of 512 bytes holds 256 samples of one side, so 300 frames need two pairs of blocks,
    // 2048 bytes, after the 40 of the header. The second pair has 44 frames of sound.
    ASSERT_EQ(stream.size(), 40u + 2048u);
    pssSoundFormat format;
    ASSERT_TRUE(pssReadSoundHeader(stream.data(), format));
    EXPECT_EQ(format.rate, 48000u);
    EXPECT_EQ(format.channels, 2u);
    EXPECT_EQ(format.blockBytes, 512u);
    // Reads a little-endian sample behind the header. The cast brings back the sign: bytes 01 FF
    // make 65281, which is -255.
    auto at = [&](size_t offset) { return static_cast<int16_t>(stream[40 + offset] | stream[41 + offset] << 8); };
    EXPECT_EQ(at(2 * 255), 255);
    EXPECT_EQ(at(512 + 2 * 255), -255);
    // The second left block starts with frame 256, so its sample 3 is frame 259.
    EXPECT_EQ(at(1024 + 2 * 3), 259);
    EXPECT_EQ(at(1536 + 2 * 3), -259);
    EXPECT_EQ(at(1024 + 2 * 100), 0); // past the sound: silence
}

} // namespace
