/*
 * Checks the loading of a WAV file as a sound source, and the start and stop hooks of the
 * controller that plays it. Load writes bytes made by Wave into the test's folder and has a source
 * read them; the tests then look at the buffer, the samples found in it and the length derived
 * from its size. Cloned sources and sources read from a stream must end up with samples too. The
 * last test uses a controller that logs its hooks, so their order can be compared as a string.
 */
#include "animation/BK_AnimationSoundSource.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A canonical WAV: 44-byte header, "data" at byte 36 with the size given, then the sample bytes.
std::string Wave(uint32_t dataSize, size_t sampleBytes)
{
    // The RIFF size is taken from the bytes really appended, while the data size is whatever the
    // caller claims, so the two can disagree. The format fields are those of 16-bit mono PCM at
    // 44100 Hz, hence 88200 bytes per second.
    std::string bytes = "RIFF" + hrTest::Int32(static_cast<int32_t>(36 + sampleBytes)) + "WAVEfmt " +
                        hrTest::Int32(16) + hrTest::Raw({1, 0, 1, 0}) + hrTest::Int32(44100) +
                        hrTest::Int32(88200) + hrTest::Raw({2, 0, 16, 0}) + "data" +
                        hrTest::Int32(static_cast<int32_t>(dataSize));
    bytes.append(sampleBytes, '\x01');
    return bytes;
}

class RecordingController : public bkxAnimationSoundController
{
public:
    using bkxAnimationSoundController::bkxAnimationSoundController;
    void startPlaying() override { m_log += "start "; }
    void stopPlaying() override { m_log += "stop "; }
    std::string m_log;
};

class bkxAnimationSoundSourceTest : public hrTest::SerialiserFolder
{
protected:
    std::unique_ptr<bkxAnimationSoundSource> Load(const std::string& bytes)
    {
        // Each call overwrites the same file; a source returned earlier has already loaded its
        // bytes.
        Write("host/sound.wav", bytes);
        auto source = std::make_unique<bkxAnimationSoundSource>();
        source->SetFileName("sound.wav");
        EXPECT_TRUE(source->loadSound());
        return source;
    }
};

TEST_F(bkxAnimationSoundSourceTest, LengthCountsTheWholeFileAndSamplesComeFromTheDataChunk)
{
    auto source = Load(Wave(88200, 88200));
    EXPECT_EQ(source->GetBufferSize(), 88244);
    // The header counts towards the length: 88244 / 88200 is slightly over one second, although
    // there are exactly 44100 samples of two bytes.
    EXPECT_FLOAT_EQ(source->GetLength(), 88244.0f / 88200.0f);
    EXPECT_EQ(source->GetSampleCount(), 44100);
    EXPECT_EQ(source->GetSampleData(), source->GetFileData() + 44);
    EXPECT_EQ(source->GetMemorySize(), 40 + 9 + 88244);

    // A size beyond the file is cut to the bytes present.
    auto cut = Load(Wave(100000, 10));
    EXPECT_EQ(cut->GetSampleCount(), 5);

    // A "data" tag off the four-byte grid is not found.
    std::string shifted = "RIFF" + hrTest::Int32(20) + "WAVE" + "xdata" + hrTest::Int32(4) + "abcd";
    auto missing = Load(shifted);
    EXPECT_EQ(missing->GetSampleCount(), 0);
    EXPECT_EQ(missing->GetSampleData(), nullptr);
    EXPECT_EQ(missing->GetBufferSize(), static_cast<int>(shifted.size()));

    // A file that does not open loads nothing.
    bkxAnimationSoundSource absent;
    absent.SetFileName("nothing.wav");
    EXPECT_FALSE(absent.loadSound());
    EXPECT_EQ(absent.GetLength(), 0.0f);
    EXPECT_EQ(absent.GetFileData(), nullptr);
}

TEST_F(bkxAnimationSoundSourceTest, ClonesShareTheFileAndItsSamples)
{
    auto source = Load(Wave(8, 8));
    source->SetName("bang");
    std::unique_ptr<bkxAnimationSoundSource> copy(static_cast<bkxAnimationSoundSource*>(source->Clone()));
    // The copy must keep the file's data alive after the source it was cloned from is gone.
    source.reset();
    EXPECT_EQ(copy->GetName(), "bang");
    EXPECT_EQ(copy->GetFileName(), "sound.wav");
    EXPECT_EQ(copy->GetBufferSize(), 52);
    EXPECT_EQ(copy->GetSampleCount(), 4);
    ASSERT_NE(copy->GetSampleData(), nullptr);
    EXPECT_EQ(copy->GetSampleData()[0], 1);
}

TEST_F(bkxAnimationSoundSourceTest, ReadingTheSourceLoadsItsFile)
{
    Write("host/sound.wav", Wave(16, 16));
    // This source does not load its file, so the samples found after reading come from the file
    // named in the stream: 16 bytes give 8.
    bkxAnimationSoundSource written;
    written.SetName("hit");
    written.SetFileName("sound.wav");
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { written.Serialise(s); });
    bkxAnimationSoundSource read;
    EXPECT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { read.Serialise(s); }));
    EXPECT_EQ(read.GetName(), "hit");
    EXPECT_EQ(read.GetSampleCount(), 8);
}

TEST_F(bkxAnimationSoundSourceTest, HooksFollowPlayStopLoopAndOnce)
{
    // With the header the file has 88156 + 44 = 88200 bytes, which makes the length exactly 1, so
    // 0.6 + 0.6 loops round to 0.2.
    auto source = Load(Wave(88156, 88156)); // one second
    struct Step
    {
        bkAnimationPlaybackType type;
        float dt;
        const char* log;
        float time;
        bool playing;
    };
    // Per case: play from 0.6 s, step by dt, and the hooks the step calls.
    const Step steps[] = {
        {bkAnimationPlaybackType::loop, 0.2f, "start ", 0.8f, true},
        // A wrap stops the sound; it starts again at once, the controller still playing forward.
        {bkAnimationPlaybackType::loop, 0.6f, "start stop start ", 0.2f, true},
        {bkAnimationPlaybackType::once, 0.6f, "start stop ", 0.0f, false},
        {bkAnimationPlaybackType::onceAndHold, 0.6f, "start stop ", 1.0f, false},
    };
    for (const Step& step : steps)
    {
        RecordingController controller(source.get(), nullptr);
        controller.SetPlaybackType(step.type);
        controller.SetPlaying(true);
        controller.SetTime(0.6f);
        // A zero step leaves the time at 0.6, where the step under test begins. The log compared
        // below covers both updates.
        controller.Update(0.0f);
        controller.Update(step.dt);
        EXPECT_EQ(controller.m_log, step.log);
        EXPECT_NEAR(controller.GetTime(), step.time, 1e-5f);
        EXPECT_EQ(controller.IsPlaying(), step.playing);
    }
    // Stopping the controller stops the sound once.
    RecordingController controller(source.get(), nullptr);
    controller.SetPlaying(true);
    controller.Update(0.1f);
    controller.SetPlaying(false);
    controller.Update(0.1f);
    // Another update after the stop must not log a second one.
    controller.Update(0.1f);
    EXPECT_EQ(controller.m_log, "start stop ");
    EXPECT_TRUE(controller.IsPaused());
}

} // namespace
