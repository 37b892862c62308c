// The read ring and the video input ring: free space, units handed to the decoder, flushing and the time
// stamps of the video packets.

#include "game/cutscene/movie/SP_Mpeg.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Works on a video ring of 256 units of 2048 bytes with a table of 512 time stamps, and on the
// read ring that feeds it. Bytes enter the video ring between viBufBeginPut and viBufEndPut,
// viBufAddDMA turns whole units into a tag chain for the decoder, and viBufConsumeUnit gives their
// space back. Stamps are kept beside the data by byte position and length, so they can be looked
// up by where the decoder is reading.
class spmpegStreamTest : public testing::Test
{
protected:
    void SetUp() override { viBufCreate(&m_ring, m_data.data(), m_tags.data(), 256, m_stamps, 512); }

    int FreeBytes()
    {
        uint8_t* pieces[2];
        int sizes[2];
        // Asking for the free space commits nothing, so this can be called at any point. The
        // second piece is the part that runs on at the ring's start.
        viBufBeginPut(&m_ring, &pieces[0], &sizes[0], &pieces[1], &sizes[1]);
        return sizes[0] + sizes[1];
    }

    std::vector<uint8_t> m_data = std::vector<uint8_t>(256 * 2048);
    // Two words for a tag, with one tag more than there are units: the extra one closes the ring.
    std::vector<uint64_t> m_tags = std::vector<uint64_t>(2 * 257);
    TimeStamp m_stamps[512];
    ViBuf m_ring{};
};

TEST_F(spmpegStreamTest, TwoUnitsAlwaysStayFreeBeforeTheDecoders)
{
    EXPECT_EQ(FreeBytes(), 254 * 2048);
    viBufEndPut(&m_ring, 254 * 2048);
    viBufAddDMA(&m_ring);
    EXPECT_EQ(m_ring.dmaN, 254);
    EXPECT_EQ(FreeBytes(), 0);
    // The decoder takes a unit: its space comes back, past the ring's end in two pieces.
    viBufConsumeUnit(&m_ring);
    viBufConsumeUnit(&m_ring);
    viBufConsumeUnit(&m_ring);
    uint8_t* pieces[2];
    int sizes[2];
    // Units 0 to 2 are free again besides the two held back, but two must stay free, so three are
    // offered: 254 and 255 up to the ring's end, then unit 0.
    viBufBeginPut(&m_ring, &pieces[0], &sizes[0], &pieces[1], &sizes[1]);
    EXPECT_EQ(pieces[0], m_data.data() + 254 * 2048);
    EXPECT_EQ(sizes[0], 2 * 2048);
    EXPECT_EQ(pieces[1], m_data.data());
    EXPECT_EQ(sizes[1], 2048);
}

TEST_F(spmpegStreamTest, OnlyWholeUnitsGoToTheDecoderUntilAFlushRoundsTheLastUp)
{
    viBufEndPut(&m_ring, 2048 + 100);
    viBufAddDMA(&m_ring);
    EXPECT_EQ(m_ring.dmaN, 1);
    EXPECT_EQ(m_ring.readBytes, 100);
    EXPECT_EQ(viBufCount(&m_ring), 2048 + 100);
    // The chain: the last unit handed over ends it.
    EXPECT_EQ((m_tags[0] >> 28) & 7, 0u);
    viBufFlush(&m_ring);
    viBufAddDMA(&m_ring);
    EXPECT_EQ(m_ring.dmaN, 2);
    EXPECT_EQ(m_ring.readBytes, 0);
    // Unit 0 now has a successor, so its tag changes from the ending kind 0 to 3 and unit 1 takes
    // over the ending.
    EXPECT_EQ((m_tags[0] >> 28) & 7, 3u);
    EXPECT_EQ((m_tags[2] >> 28) & 7, 0u);
    // The closing tag leads back to the first.
    EXPECT_EQ((m_tags[2 * 256] >> 28) & 7, 2u);
    EXPECT_EQ(m_tags[2 * 256 + 1], reinterpret_cast<uintptr_t>(m_tags.data()));
}

TEST_F(spmpegStreamTest, TheTableHoldsFiveHundredAndTwelveStamps)
{
    for (int i = 0; i < 512; ++i)
        EXPECT_EQ(viBufPutTs(&m_ring, TimeStamp{i, i, i * 10, 10}), 1) << i;
    // Position 6000 lies beyond the 5120 bytes already covered, so nothing is overwritten and the
    // refusal comes from the full table alone.
    EXPECT_EQ(viBufPutTs(&m_ring, TimeStamp{999, 999, 6000, 10}), 0);
    EXPECT_EQ(m_ring.countTs, 512);
    TimeStamp stamp;
    // Position 35 falls in the entry for bytes 30 to 39, which has stamp 3. A lookup removes the
    // entry it finds, so the same position then gives -1.
    viBufGetTs(&m_ring, 35, &stamp);
    EXPECT_EQ(stamp.pts, 3);
    EXPECT_EQ(m_ring.countTs, 511);
    viBufGetTs(&m_ring, 35, &stamp);
    EXPECT_EQ(stamp.pts, -1);
}

TEST_F(spmpegStreamTest, APacketWithoutStampsAddsNoneButTrimsWhatItOverwrites)
{
    viBufPutTs(&m_ring, TimeStamp{100, 90, 0, 1000});
    viBufPutTs(&m_ring, TimeStamp{200, 190, 1000, 1000});
    // New data over the first 1,500 bytes: the first entry goes, the second keeps its last 500.
    EXPECT_EQ(viBufPutTs(&m_ring, TimeStamp{-1, -1, 0, 1500}), 1);
    EXPECT_EQ(m_ring.countTs, 1);
    TimeStamp stamp;
    // Byte 1200 belonged to the second entry, which now covers only 1500 to 1999.
    viBufGetTs(&m_ring, 1200, &stamp);
    EXPECT_EQ(stamp.pts, -1);
    viBufGetTs(&m_ring, 1600, &stamp);
    EXPECT_EQ(stamp.pts, 200);
    EXPECT_EQ(stamp.dts, 190);
}

TEST_F(spmpegStreamTest, ThePayloadGoesIntoTheRingWithItsStampAndWaitsWhenItDoesNotFit)
{
    auto read = std::make_unique<ReadBuf>();
    readBufCreate(read.get());
    // A payload across the read ring's end.
    const int start = ReadBuf::c_size - 3;
    const char text[] = "abcdefgh";
    for (int i = 0; i < 8; ++i)
        read->data[(start + i) % ReadBuf::c_size] = static_cast<uint8_t>(text[i]);
    VideoDec video{};
    // The copy has its own counters but shares the data and the stamp table with m_ring, so the
    // bytes can be checked in m_data.
    video.vibuf = m_ring;
    sceMpegCbDataStr record{0, read->data + start, 8, 4500, -1};
    EXPECT_TRUE(videoCallback(&video, &record, read.get()));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(m_data.data()), 8), "abcdefgh");
    EXPECT_EQ(video.vibuf.readBytes, 8);
    EXPECT_EQ(video.vibuf.countTs, 1);
    EXPECT_EQ(video.vibuf.ts[0].pts, 4500);
    // No room: nothing taken, no stamp.
    video.vibuf.dmaN = 254;
    // 254 units is the most the ring gives out, so no byte is free. Clearing readBytes lets the
    // check below show that nothing was added.
    video.vibuf.readBytes = 0;
    EXPECT_FALSE(videoCallback(&video, &record, read.get()));
    EXPECT_EQ(video.vibuf.countTs, 1);
    EXPECT_EQ(video.vibuf.readBytes, 0);
}

TEST_F(spmpegStreamTest, TheReadRingCommitsAndReleasesNoMoreThanItHas)
{
    auto read = std::make_unique<ReadBuf>();
    readBufCreate(read.get());
    uint8_t* pointer = nullptr;
    EXPECT_EQ(readBufBeginPut(read.get(), &pointer), ReadBuf::c_size);
    // The commit is cut to the free space, here the whole ring, and the release below to the bytes
    // still held.
    EXPECT_EQ(readBufEndPut(read.get(), ReadBuf::c_size + 5), ReadBuf::c_size);
    EXPECT_EQ(readBufBeginPut(read.get(), &pointer), 0);
    EXPECT_EQ(readBufEndGet(read.get(), 70000), 70000);
    EXPECT_EQ(readBufBeginGet(read.get(), &pointer), ReadBuf::c_size - 70000);
    EXPECT_EQ(pointer, read->data + 70000);
    EXPECT_EQ(readBufEndGet(read.get(), ReadBuf::c_size), ReadBuf::c_size - 70000);
}

} // namespace
