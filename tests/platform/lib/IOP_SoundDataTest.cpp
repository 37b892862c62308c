/*
 * Checks the readers that turn sound files, tone libraries, album lists and zip archives held in
 * memory into samples and entries. The inputs come from the fixture's builders and are then cut or
 * patched, so the readers meet whole and broken data. A reader returns false when it cannot use
 * its input, except that a tone library skips single bad entries, counts them and still succeeds.
 */
#include "tests/platform/lib/IOP_SoundFixture.h"

#include "platform/lib/IOP_SoundData.h"

#include <gtest/gtest.h>

namespace
{

// The pointer borrows the string's storage, so the string has to outlive it and stay unchanged
// meanwhile.
const uint8_t* Bytes(const std::string& data)
{
    return reinterpret_cast<const uint8_t*>(data.data());
}

uint32_t Size(const std::string& data)
{
    return static_cast<uint32_t>(data.size());
}

// Builds a frame whose nibbles count up from first and wrap at 16: with first 0 they run 0 to 15,
// then 0 to 11.
iopTest::VagFrame Frame(uint8_t shiftFilter, uint8_t flags, int first)
{
    iopTest::VagFrame frame{shiftFilter, flags, {}};
    for (int i = 0; i < 28; ++i)
        frame.nibbles[i] = static_cast<uint8_t>((first + i) & 0xF);
    return frame;
}

} // namespace

TEST(iopSoundDataTest, VagFramesFiltersAndLoops)
{
    // Shift 12, filter 0: each nibble is the sample, sign-extended.
    std::string vag =
        iopTest::Vag({Frame(0x0C, 0, 0), Frame(0x0C, 4, 0), Frame(0x0C, 3, 0), Frame(0, 7, 0)}, 22050);
    iopSound sound;
    ASSERT_TRUE(iopSoundData::DecodeSound(Bytes(vag), Size(vag), sound));
    EXPECT_EQ(sound.sampleRate, 22050u);
    // The last frame, with flag 7, only ends the sound and adds no samples: 3 x 28 = 84.
    ASSERT_EQ(sound.samples.size(), 3u * 28);
    EXPECT_EQ(sound.samples[1], 1);
    EXPECT_EQ(sound.samples[7], 7);
    // As a signed 4-bit number the nibble 8 is 8 - 16 = -8, and 15 is -1.
    EXPECT_EQ(sound.samples[8], -8);
    EXPECT_EQ(sound.samples[15], -1);
    EXPECT_TRUE(sound.loops);
    // Flag 4 sits on the second frame, which begins at sample 28; flag 3 on the third makes the
    // sound loop back there.
    EXPECT_EQ(sound.loopStart, 28u);

    // Filter 1 (60/64 of the last sample) and a smaller shift.
    iopTest::VagFrame flat{0x18, 1, {}};
    // In 0x18 the low nibble is the shift, 8, and the high one the filter, 1. A nibble is scaled
    // by 1 << (12 - 8), so this 1 becomes 16.
    flat.nibbles[0] = 1;
    std::string decay = iopTest::Vag({flat}, 44100);
    ASSERT_TRUE(iopSoundData::DecodeVag(Bytes(decay), Size(decay), sound));
    // Flag 1 ends the sound without a loop.
    EXPECT_FALSE(sound.loops);
    EXPECT_EQ(sound.samples[0], 1 << 4);
    // 16 x 60 + 32 = 992, and 992 >> 6 = 15; the next sample is (15 x 60 + 32) >> 6 = 14. Adding
    // 32 rounds the division by 64.
    EXPECT_EQ(sound.samples[1], (16 * 60 + 32) >> 6);
    EXPECT_EQ(sound.samples[2], (sound.samples[1] * 60 + 32) >> 6);
}

TEST(iopSoundDataTest, WavFiles)
{
    std::vector<int16_t> stereo = {100, 300, -100, -300, 32767, 32767};
    std::string wav = iopTest::Wav(stereo, 32000, 2);
    iopSound sound;
    ASSERT_TRUE(iopSoundData::DecodeSound(Bytes(wav), Size(wav), sound));
    EXPECT_EQ(sound.sampleRate, 32000u);
    // The two channels are averaged: (100 + 300) / 2 = 200. The last pair sums to 65,534, so the
    // sum needs more than 16 bits before it is halved.
    EXPECT_EQ(std::vector<int16_t>(sound.samples.begin(), sound.samples.end()),
              (std::vector<int16_t>{200, -200, 32767}));

    struct Case
    {
        const char* name;
        std::string data;
    };
    std::string truncated = iopTest::Wav({1, 2, 3, 4}, 48000);
    // Four samples take 8 bytes; with 3 gone, the data chunk claims more than the file holds.
    truncated.resize(truncated.size() - 3);
    std::string noFormat = "RIFF\x10\0\0\0WAVEdata\x04\0\0\0\x01\0\x02\0";
    noFormat.resize(24);
    const Case cases[] = {
        {"eight-bit", iopTest::Wav({1, 2}, 48000, 1, 8)},
        {"three channels", iopTest::Wav({1, 2, 3}, 48000, 3)},
        {"rate 0", iopTest::Wav({1, 2}, 0)},
        {"truncated", truncated},
        {"data before format", noFormat},
        {"empty", iopTest::Wav({}, 48000)},
        {"not a sound", "hello world, not a sound file"},
    };
    for (const Case& c : cases)
        EXPECT_FALSE(iopSoundData::DecodeSound(Bytes(c.data), Size(c.data), sound)) << c.name;
}

TEST(iopSoundDataTest, ToneLibrariesAndAlbums)
{
    std::string good = iopTest::Wav({1, 2, 3}, 48000);
    std::string library =
        iopTest::ToneLibrary({{"one", good, 1}, {"", good}, {"bad", "junk"}, {"two", good}});
    iopVector<iopTone> tones;
    uint32_t skipped = 0;
    ASSERT_TRUE(iopSoundData::ReadToneLibrary(Bytes(library), Size(library), tones, skipped));
    // The entry with an empty name and the one holding junk are skipped, which leaves "one" and
    // "two" in their order.
    EXPECT_EQ(skipped, 2u);
    ASSERT_EQ(tones.size(), 2u);
    EXPECT_STREQ(tones[0].name, "one");
    EXPECT_TRUE(tones[0].sound.loops);
    EXPECT_FALSE(tones[1].sound.loops);

    // An index past the file or an entry pointing outside it.
    std::string shortIndex = library.substr(0, 20);
    EXPECT_FALSE(iopSoundData::ReadToneLibrary(Bytes(shortIndex), Size(shortIndex), tones, skipped));
    std::string outside = library;
    // Pushes one good entry outside the file. The call still succeeds and its count starts afresh:
    // two bad entries plus this one make 3.
    outside[8 + 32 + 3] = 0x7F;
    ASSERT_TRUE(iopSoundData::ReadToneLibrary(Bytes(outside), Size(outside), tones, skipped));
    EXPECT_EQ(skipped, 3u);

    std::string album = "# music\n\nSILENT  silent.vag\r\nACTION\taction.wav\nCOOL\n";
    iopVector<iopAlbumTune> tunes;
    ASSERT_TRUE(iopSoundData::ReadAlbum(Bytes(album), Size(album), tunes));
    // The comment, the blank line and COOL, which has no file, yield no tune. Spaces or a tab
    // separate the fields, and a carriage return at the end is dropped.
    ASSERT_EQ(tunes.size(), 2u);
    EXPECT_STREQ(tunes[0].name, "SILENT");
    EXPECT_STREQ(tunes[0].file, "silent.vag");
    EXPECT_STREQ(tunes[1].file, "action.wav");
}

TEST(iopSoundDataTest, ZipEntries)
{
    std::string zip = iopTest::Zip({{"one.ctl", "first"}, {"dir/Two.CTL", "second"}});
    iopVector<uint8_t> out;
    // Entry names match in any case and with either slash.
    ASSERT_TRUE(iopSoundData::ReadZipEntry(Bytes(zip), Size(zip), "DIR\\two.ctl", out, 100));
    EXPECT_EQ(std::string(out.begin(), out.end()), "second");
    EXPECT_FALSE(iopSoundData::ReadZipEntry(Bytes(zip), Size(zip), "three.ctl", out, 100));
    // The entry "first" is 5 bytes, one over the limit of 4 passed here.
    EXPECT_FALSE(iopSoundData::ReadZipEntry(Bytes(zip), Size(zip), "one.ctl", out, 4));
    // A changed byte fails the checksum; a cut archive loses its end record.
    std::string damaged = zip;
    // A local header is 30 bytes and the name one.ctl is 7, so this is the first byte of the
    // entry's data.
    damaged[30 + 7] = 'X';
    EXPECT_FALSE(iopSoundData::ReadZipEntry(Bytes(damaged), Size(damaged), "one.ctl", out, 100));
    std::string cut = zip.substr(0, zip.size() - 5);
    EXPECT_FALSE(iopSoundData::ReadZipEntry(Bytes(cut), Size(cut), "one.ctl", out, 100));
}
