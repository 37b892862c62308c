/*
 * Drives the sound driver with the command blocks its main side sends and measures the audio it
 * mixes. A typical test loads a tone library, creates voices and gives them tones, then sends
 * batches. A batch applies its records and mixes the next stretch of output into the capture
 * buffer, so output time moves on by batches and the checks find a sound by adding up their
 * frames. A bad command puts the driver in a fatal state that lasts until it is reset.
 */
#include "tests/platform/lib/IOP_SoundFixture.h"

#include "platform/host/EE_Memory.h"
#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Debug.h"
#include "platform/host/HOST_Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace
{

using iopTest::Block;

// Each test's files go in a folder of its own, so that runs side by side never share one.
class iopSoundDriverTest : public iopTest::Driver
{
protected:
    void SetUp() override
    {
        iopTest::Driver::SetUp();
        char pattern[] = "/tmp/orv-sound-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_top = pattern;
    }
    void TearDown() override
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(m_top, ignored);
        iopTest::Driver::TearDown();
    }

    std::filesystem::path m_top;
};

struct Levels
{
    double left = 0.0;
    double right = 0.0;
    int leftCrossings = 0;
};

// RMS of each side and the zero crossings of the left side over frames [from, to).
Levels Measure(const std::vector<int16_t>& stereo, uint32_t from, uint32_t to)
{
    Levels levels;
    double sumLeft = 0.0;
    double sumRight = 0.0;
    for (uint32_t i = from; i < to; ++i)
    {
        double l = stereo[2 * i];
        double r = stereo[2 * i + 1];
        sumLeft += l * l;
        sumRight += r * r;
        // Zero counts as positive here. The first frame has no predecessor in the range, so it is
        // never a crossing.
        if (i > from && (stereo[2 * (i - 1)] < 0) != (stereo[2 * i] < 0))
            ++levels.leftCrossings;
    }
    // The range must not be empty, as the mean divides by its length.
    levels.left = std::sqrt(sumLeft / (to - from));
    levels.right = std::sqrt(sumRight / (to - from));
    return levels;
}

} // namespace

TEST_F(iopSoundDriverTest, RendersAToneWithLevelBalancePitchAndSilenceAfterStop)
{
    // 4,800 samples hold exactly 100 periods of 48 samples, so the loop joins without a step. The
    // 1 after the sound marks the tone as looping.
    Library(iopTest::ToneLibrary(
        {{"sine", iopTest::Wav(iopTest::Sine(1000.0, 48000, 4800, 16384.0), 48000), 1}}));
    Voice(5);
    SetTone(5, "SINE"); // names match in any case
    std::vector<int16_t> out(2 * 4800 * 4);
    Sound().SetCapture(out.data(), 4800 * 4);

    // Centre: both sides at -3 dB of half scale times the volume: RMS 0.5 x 0.5 x 0.7071 / sqrt(2).
    Play(5, 0.5f, 1.0f, 0.0f);
    // Play sends a batch itself, so with these five there are 6 x 800 = 4,800 frames, 0.1 s.
    for (int i = 0; i < 5; ++i)
        EmptyBatch();
    ASSERT_EQ(Sound().CapturedFrames(), 4800u);
    Levels centre = Measure(out, 0, 4800);
    // This comes to 32,767 x 0.125, about 4,096.
    double expected = 32767.0 * 0.5 * 0.5 * std::sqrt(0.5) / std::sqrt(2.0);
    EXPECT_NEAR(centre.left, expected, expected * 0.01);
    EXPECT_NEAR(centre.right, centre.left, 1.0);
    // 1 kHz: 2,000 crossings a second, 200 in 0.1 s.
    EXPECT_NEAR(centre.leftCrossings, 200, 2);

    // Hard right, twice the pitch.
    Batch(Block().Word(21).Parameters(5, 0.5f, 2.0f, 1.0f, 100).Word(1));
    for (int i = 0; i < 5; ++i)
        EmptyBatch();
    Levels right = Measure(out, 4800, 9600);
    // At full pan the near side gets the whole signal without the -3 dB of the centre, an RMS of
    // about 5,792, and the far side nothing.
    EXPECT_LT(right.left, 1.0);
    EXPECT_NEAR(right.right, 32767.0 * 0.25 / std::sqrt(2.0), 32767.0 * 0.25 / std::sqrt(2.0) * 0.01);
    int rightCrossings = 0;
    // Measure counts crossings on the left only, so the right side is counted here. It starts at
    // 4801 because each frame is compared with the one before; 2 kHz for 0.1 s gives 400.
    for (uint32_t i = 4801; i < 9600; ++i)
        if ((out[2 * (i - 1) + 1] < 0) != (out[2 * i + 1] < 0))
            ++rightCrossings;
    EXPECT_NEAR(rightCrossings, 400, 3);

    // Hard left.
    Batch(Block().Word(21).Parameters(5, 0.5f, 1.0f, -1.0f, 100).Word(1));
    // Only one batch was sent since frame 9,600, so the range is its 800 frames.
    Levels left = Measure(out, 9600, 10400);
    EXPECT_GT(left.left, 1000.0);
    EXPECT_LT(left.right, 1.0);

    // Stopped before the batch mixes: silence from the stop batch on, the channel free again.
    EXPECT_EQ(Channels(), (std::vector<uint32_t>{5}));
    // Record 17 stops voice 5. This batch and the five after it reach frame 15,200, beyond the
    // range measured for silence.
    Batch(Block().Word(17).Word(5).Word(21).Word(1));
    for (int i = 0; i < 5; ++i)
        EmptyBatch();
    EXPECT_EQ(Measure(out, 10400, 14400).left, 0.0);
    EXPECT_EQ(Measure(out, 10400, 14400).right, 0.0);
    EXPECT_TRUE(Channels().empty());
    EXPECT_FALSE(Sound().FindVoice(5)->playing);
}

TEST_F(iopSoundDriverTest, OneShotToneEndsAndLeavesItsChannel)
{
    // 1,000 samples at 24 kHz: 2,000 output frames, three batches of 800.
    Library(iopTest::ToneLibrary({{"blip", iopTest::Wav(iopTest::Sine(500.0, 24000, 1000, 8000.0), 24000)}}));
    Voice(1);
    SetTone(1, "blip");
    Play(1, 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(Channels(), (std::vector<uint32_t>{1}));
    EmptyBatch();
    EXPECT_EQ(Channels(), (std::vector<uint32_t>{1}));
    EmptyBatch();
    // The third batch covers frames 1,600 to 2,399 and the tone ends at 2,000, so the voice has
    // stopped. The channel list is looked at only after one more batch.
    EXPECT_FALSE(Sound().FindVoice(1)->playing);
    EmptyBatch();
    EXPECT_TRUE(Channels().empty());

    // Rewind and play again; a tone that is not loaded does not play.
    Batch(Block().Word(20).Word(1).Word(16).Word(1).Word(21).Word(1));
    // Record 20 rewound the voice and record 16 started it again within the same batch.
    EXPECT_TRUE(Sound().FindVoice(1)->playing);
    Voice(2);
    SetTone(2, "missing");
    Play(2, 1.0f, 1.0f, 0.0f);
    EXPECT_FALSE(Sound().FindVoice(2)->playing);
}

TEST_F(iopSoundDriverTest, ChannelsGoToTheSmallestPriorityNumbers)
{
    Library(
        iopTest::ToneLibrary({{"hum", iopTest::Wav(iopTest::Sine(100.0, 48000, 4800, 1000.0), 48000), 1}}));
    // One batch starts all 48 voices and then carries their parameters, so they compete for
    // channels together.
    Block batch;
    for (int v = 1; v <= 48; ++v)
    {
        Voice(v);
        SetTone(v, "hum");
        batch.Word(16).Word(static_cast<uint32_t>(v));
    }
    batch.Word(21);
    // Priorities run from 50,001 to 50,048, which makes voice 48 the least important.
    for (int v = 1; v <= 48; ++v)
        batch.Parameters(v, 0.01f, 1.0f, 0.0f, 50000 + v);
    Batch(batch.Word(1));
    EXPECT_EQ(Channels().size(), 48u);

    // A 49th, less important voice finds no channel and does not play.
    Voice(49);
    SetTone(49, "hum");
    // 60,000 is a larger number than that of any voice playing, so nothing gives way to it.
    Play(49, 0.01f, 1.0f, 0.0f, 60000);
    EXPECT_FALSE(Sound().FindVoice(49)->playing);
    // A more important one takes the channel of the least important (48), which stops.
    Voice(50);
    SetTone(50, "hum");
    // 20,100 is smaller than every priority in use, so voice 48, with 50,048, has to go; the count
    // stays at 48.
    Play(50, 0.01f, 1.0f, 0.0f, 20100);
    std::vector<uint32_t> channels = Channels();
    EXPECT_EQ(channels.size(), 48u);
    EXPECT_NE(std::find(channels.begin(), channels.end(), 50u), channels.end());
    EXPECT_EQ(std::find(channels.begin(), channels.end(), 48u), channels.end());
    EXPECT_FALSE(Sound().FindVoice(48)->playing);
    EXPECT_EQ(Sound().Status()[1], 48u); // voices playing

    // Silencing stops everything; deleting a voice keeps the others' channels right.
    Call(65, Block().Word(10));
    EXPECT_EQ(Sound().FindVoice(10), nullptr);
    // Voice 10 was playing, so deleting it frees one channel of the 48.
    EXPECT_EQ(Channels().size(), 47u);
    // Command 33 silences the voices; the channels are checked after a batch has run.
    Call(33);
    EmptyBatch();
    EXPECT_TRUE(Channels().empty());
}

TEST_F(iopSoundDriverTest, LibrariesLoadAfterTheirDelay)
{
    namespace fs = std::filesystem;
    fs::path folder = m_top / "driver";
    fs::create_directories(folder / "SOUND");
    std::string image =
        iopTest::ToneLibrary({{"tick", iopTest::Wav(iopTest::Sine(100.0, 48000, 4800, 1000.0), 48000)}});
    std::ofstream(folder / "SOUND" / "bank.ctl", std::ios::binary) << image;
    std::string other =
        iopTest::ToneLibrary({{"tock", iopTest::Wav(iopTest::Sine(100.0, 48000, 4800, 1000.0), 48000)}});
    // The archive holds a bank of the same name with another tone in it, so the tone that plays
    // tells which of the two files was read.
    std::ofstream(folder / "SOUND" / "sounde.zip", std::ios::binary)
        << iopTest::Zip({{"readme.txt", "samples"}, {"Bank.CTL", other}});
    // Settings belong to the whole process, so they are kept here and put back at the end.
    hostSettings saved = hostSettings::Current();
    hostSettings settings = saved;
    std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", folder.c_str());
    hostSettings::Set(settings);

    Call(16, Block().Word(0).Word(0).Word(512));
    Call(22, Block().Word(0x2000).Text(4, "\\sound").Size(192));
    EXPECT_EQ(Sound().TraceMask(), 0x2000u);
    int32_t library = static_cast<int32_t>(Call(80));
    EXPECT_GT(library, 0);
    // The delay is counted in batches. Status entry 9 stays at 1 while the library is on its way
    // and drops to 0 after the second batch.
    Sound().SetLoadDelay(2);
    Call(82,
         Block().Word(static_cast<uint32_t>(library)).Word(0).Word(1).Word(0).Text(16, "BANK.CTL").Size(192));
    EXPECT_EQ(Sound().Status()[9], 1u);
    EmptyBatch();
    EXPECT_EQ(Sound().Status()[9], 1u);
    EmptyBatch();
    EXPECT_EQ(Sound().Status()[9], 0u);
    Voice(1);
    SetTone(1, "tick");
    Play(1, 1.0f, 1.0f, 0.0f);
    // A tone can be set and played once its library has arrived.
    EXPECT_TRUE(Sound().FindVoice(1)->playing);

    // Unloading stops the voices of the library.
    Call(82, Block().Word(static_cast<uint32_t>(library)).Word(1).Word(0).Word(0).Text(16, "").Size(192));
    EXPECT_FALSE(Sound().FindVoice(1)->playing);

    // With the archive open its entries are searched first.
    Call(513, Block().Word(0).Word(0).Word(0).Word(0).Word(0).Text(20, "sounde.zip").Text(148, "").Size(320));
    Sound().SetLoadDelay(1);
    Call(82,
         Block().Word(static_cast<uint32_t>(library)).Word(0).Word(1).Word(0).Text(16, "bank.ctl").Size(192));
    EmptyBatch();
    // Only the archive's bank has "tock"; had the loose bank.ctl been read, the voice would not
    // play.
    SetTone(1, "tock");
    Play(1, 1.0f, 1.0f, 0.0f);
    EXPECT_TRUE(Sound().FindVoice(1)->playing);
    // One tone of 4,800 samples at 2 bytes each. The bank unloaded earlier no longer counts.
    EXPECT_EQ(Call(25, Block(), 0), 2 * 4800u);

    hostSettings::Set(saved);
}

TEST_F(iopSoundDriverTest, EffectStreamsAndMono)
{
    // A click of 48 equal samples, 1 ms, is far shorter than the delay, so its echoes do not
    // overlap.
    Library(iopTest::ToneLibrary({{"click", iopTest::Wav(std::vector<int16_t>(48, 20000), 48000)}}));
    Voice(1);
    SetTone(1, "click");
    std::vector<int16_t> out(2 * 9600);
    Sound().SetCapture(out.data(), 9600);
    // All wet, hard left; the delay of 0.01 s returns it at half level, fed back at 0.5.
    Call(129, Block().Word(0).Text(4, "hall").Size(192));
    // 0.01 s x 48,000 = 480 frames between echoes.
    Call(128, Block().Word(3).Float(0.01f).Word(0));
    Call(128, Block().Word(4).Float(0.5f).Word(0));
    Batch(Block()
              .Word(32)
              .Float(0.5f)
              .Word(16)
              .Word(1)
              .Word(21)
              .Parameters(1, 1.0f, 1.0f, -1.0f, 100, 1.0f, 0.0f)
              .Word(1));
    // No dry sound; the first echo after 480 frames, the second after 960 at half of it.
    EXPECT_EQ(out[0], 0);
    // The first echo is 20,000 x 0.5 = 10,000. With the pan hard left, the right side has to stay
    // at zero.
    EXPECT_NEAR(out[2 * 480], 10000, 2);
    EXPECT_EQ(out[2 * 480 + 1], 0);
    // Frame 960 belongs to the second batch, frames 800 to 1,599, so it has to be mixed before it
    // is read; the value is about 10,000 x 0.5 = 5,000.
    EmptyBatch();
    EXPECT_NEAR(out[2 * 960], out[2 * 480] / 2, 2);

    // Mono puts the mix on both sides.
    Call(34, Block().Word(1));
    // The click has already ended, so the voice is rewound. This third batch starts at frame
    // 1,600, and the pan is still hard left, so equal sides can only come from mono.
    Batch(Block().Word(16).Word(1).Word(20).Word(1).Word(21).Parameters(1, 1.0f, 1.0f, -1.0f, 100).Word(1));
    EXPECT_EQ(out[2 * 1600], out[2 * 1600 + 1]);
    EXPECT_GT(out[2 * 1600], 1000);

    // Values out of range are clamped before the mixer.
    Batch(Block().Word(21).Parameters(1, 50.0f, std::nanf(""), 7.0f, 100, -3.0f, 2.0f).Word(1));
    const iopSoundDriver::Voice* voice = Sound().FindVoice(1);
    EXPECT_EQ(voice->volume, 1.0f);
    // A NaN compares false with both limits, so it needs handling of its own; it has to end up as
    // 0. The other values go to the nearest limit, as 50 to 1 and -3 to 0.
    EXPECT_EQ(voice->pitch, 0.0f);
    EXPECT_EQ(voice->pan, 1.0f);
    EXPECT_EQ(voice->wet, 0.0f);
    EXPECT_EQ(voice->dry, 1.0f);

    // Streams: handles from creation, unknown handles fatal.
    uint32_t stream = Call(144, Block().Word(8192).Word(1));
    EXPECT_NE(stream, 0xFFFFFFFFu);
    Call(146, Block().Word(stream).Word(6).Word(1).Word(0).Word(0).Word(0));
    Batch(Block().Word(48).Word(stream).Float(0.25f).Word(21).Word(1));
    // The stream exists at this point, so the record is accepted; the same record after command
    // 145 deletes the stream is fatal.
    EXPECT_FALSE(Sound().IsFatal());
    Call(145, Block().Word(stream));
    Batch(Block().Word(48).Word(stream).Float(0.25f).Word(21).Word(1));
    EXPECT_TRUE(Sound().IsFatal());
}

TEST_F(iopSoundDriverTest, FatalErrorReachesTheMainSide)
{
    // The main side's buffer in main memory receives the message; system command 0 announces it.
    char* const text = static_cast<char*>(ee::Malloc(512));
    // Static so that the handler, which has no captures, can write to it; cleared for repeated
    // runs.
    static uint32_t s_announced;
    s_announced = 0;
    sceSifCmdData buffer[10];
    sceSifSetCmdBuffer(buffer, 10);
    // The handler keeps the packet's second word, which carries the address of the message.
    sceSifAddCmdHandler(
        0, [](void* packet, void*) { std::memcpy(&s_announced, static_cast<uint8_t*>(packet) + 4, 4); },
        nullptr);
    // Gives the driver the address and the size, 512, of the buffer for its error text.
    Call(16, Block().Word(0).Word(ee::Address(text)).Word(512));
    // No voice 77 was ever created, so the start record fails.
    Batch(Block().Word(16).Word(77).Word(1));
    EXPECT_TRUE(Sound().IsFatal());
    EXPECT_STREQ(text, "Sound driver: unknown voice handle 77\n");
    EXPECT_EQ(s_announced, ee::Address(text));
    // The last trace entry is the announcement itself, sent as command 0.
    EXPECT_EQ(Sound().Trace(Sound().TraceCount() - 1).command, 0u);
    // A failed driver answers nothing more.
    int count = Sound().TraceCount();
    Call(1);
    EXPECT_EQ(Sound().TraceCount(), count);
    ee::Free(text);
}

TEST_F(iopSoundDriverTest, MalformedCommands)
{
    struct Case
    {
        uint32_t function;
        Block send;
        const char* message;
    };
    std::vector<Case> cases(4);
    cases[0] = {999, {}, "Sound driver: unknown command 999\n"};
    cases[1] = {64, {}, "Sound driver: command 64 sent 0 bytes, needs 4\n"};
    cases[2] = {129, {}, "Sound driver: command 129 text overruns its block\n"};
    // Fills the whole text area with letters and no ending zero, so the text has no end inside its
    // block.
    std::memset(cases[2].send.bytes, 'a', 192);
    cases[2].send.Size(192);
    cases[3] = {146, {}, "Sound driver: unknown stream handle 3\n"};
    // The block is long enough for command 146, so the error comes from the handle alone: no
    // stream was created.
    cases[3].send.Word(3).Word(2).Word(0).Word(0).Word(0).Word(0);
    for (const Case& c : cases)
    {
        // A driver that has failed takes no further commands, so each case needs a fresh one.
        Sound().Reset();
        Call(c.function, c.send);
        EXPECT_TRUE(Sound().IsFatal()) << c.function;
        EXPECT_STREQ(Sound().FatalMessage(), c.message);
    }
}

TEST_F(iopSoundDriverTest, WritesTheMixToAWavFile)
{
    std::string path = (m_top / "mix.wav").string();
    hostSettings saved = hostSettings::Current();
    hostSettings settings = saved;
    std::snprintf(settings.audioWav, sizeof(settings.audioWav), "%s", path.c_str());
    // The path has to be in place before command 16 starts the driver, and the file is read only
    // after command 17 has shut it down.
    hostSettings::Set(settings);
    Call(16, Block().Word(0).Word(0).Word(512));
    for (int i = 0; i < 3; ++i)
        EmptyBatch();
    Call(17);
    hostSettings::Set(saved);

    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header and three batches of 800 stereo frames at 4 bytes: 44 + 9,600 = 9,644.
    ASSERT_EQ(bytes.size(), 44u + 3 * 800 * 4);
    EXPECT_EQ(bytes.substr(0, 4), "RIFF");
    EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
    uint32_t rate;
    uint32_t dataBytes;
    // In this header the sample rate is at byte 24 and the length of the data at byte 40.
    std::memcpy(&rate, bytes.data() + 24, 4);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    EXPECT_EQ(rate, 48000u);
    EXPECT_EQ(dataBytes, 3u * 800 * 4);
}

TEST_F(iopSoundDriverTest, SamplesPerBatchFollowTheFrameRate)
{
    Sound().SetFrameRate(60000, 1001);
    for (int i = 0; i < 5; ++i)
        EmptyBatch();
    // 48,000 x 1001 / 60000 = 800.8 a batch: 4,004 over five.
    EXPECT_EQ(Sound().MixedFrames(), 4004u);
    Sound().SetFrameRate(50, 1);
    uint64_t before = Sound().MixedFrames();
    EmptyBatch();
    // 48,000 / 50 = 960; one frame less is allowed for the fraction left from the earlier rate.
    EXPECT_GE(Sound().MixedFrames() - before, 960u - 1);
}

TEST_F(iopSoundDriverTest, OnTheClockASoundStartedInAStepIsHeardAtThatStepsTime)
{
    // The program's steps, 25 or 30 a second, each a batch after the clock moved on a step; the frame
    // rate the tests set plays no part.
    const hostClockKind kind = hostClock::Kind();
    // Outlives the loop: the shutdown below mixes into it too.
    std::vector<int16_t> out(2 * 48000 * 3);
    // Each rate starts from a reset driver and clock, so frame 0 of the capture is time 0 again.
    // The tone library and the voice are made anew as well.
    for (const int rate : {25, 30})
    {
        SCOPED_TRACE(rate);
        Sound().Reset();
        hostClock::Reset(hostClockKind::Virtual);
        Sound().FollowClock(true);
        Call(16, Block().Word(0).Word(0).Word(0));
        Library(iopTest::ToneLibrary({{"blip", iopTest::Wav(iopTest::Sine(500.0, 48000, 2400, 8000.0), 48000)}}));
        Voice(1);
        SetTone(1, "blip");
        // Clears the first pass's audio, which would otherwise break the silence checks of the
        // second.
        std::fill(out.begin(), out.end(), int16_t{0});
        Sound().SetCapture(out.data(), 48000 * 3);
        const uint64_t stepCycles = ee::c_cpuCyclesPerSecond / static_cast<uint64_t>(rate);
        const int startStep = 17;
        // Two seconds at either rate: 50 steps of 1,920 frames or 60 steps of 1,600.
        const int steps = 2 * rate;
        for (int step = 1; step <= steps; ++step)
        {
            // The clock moves first, because a batch mixes up to the clock's present time.
            hostClock::Advance(stepCycles);
            if (step == startStep)
                Play(1, 1.0f, 1.0f, 0.0f);
            else
                EmptyBatch();
        }
        // Two seconds of steps, two seconds of mix.
        EXPECT_EQ(Sound().CapturedFrames(), 96000u);
        // Silence up to the step's time, the 2,400-frame tone from its first millisecond on, then silence.
        const uint32_t startFrame =
            static_cast<uint32_t>(startStep * stepCycles / (ee::c_cpuCyclesPerSecond / 48000));
        // The start is 17 steps in: 17 x 1,920 = 32,640 frames at 25 steps a second, 17 x 1,600 =
        // 27,200 at 30.
        EXPECT_EQ(Measure(out, 0, startFrame).left, 0.0);
        // 48 frames are 1 ms, so a start even slightly late would lower this level.
        EXPECT_GT(Measure(out, startFrame, startFrame + 48).left, 1000.0);
        EXPECT_GT(Measure(out, startFrame, startFrame + 2400).left, 1000.0);
        EXPECT_EQ(Measure(out, startFrame + 2400, 96000).left, 0.0);
    }
    // Shutting down mixes up to the clock's time.
    hostClock::Advance(ee::c_cpuCyclesPerSecond / 10);
    Call(17);
    // A tenth of a second adds 4,800 frames; the capture has room for three seconds, so they are
    // stored too.
    EXPECT_EQ(Sound().CapturedFrames(), 96000u + 4800u);
    // Puts back the kind of clock that was in use before the test.
    hostClock::Reset(kind);
}

TEST_F(iopSoundDriverTest, MusicStreamsPlayTunesOfAnAlbum)
{
    namespace fs = std::filesystem;
    fs::path folder = m_top / "stream";
    fs::create_directories(folder / "music");
    std::ofstream(folder / "music" / "music.alb") << "SILENT quiet.wav\nACTION loud.wav\n";
    std::ofstream(folder / "music" / "quiet.wav", std::ios::binary)
        << iopTest::Wav(iopTest::Sine(250.0, 48000, 960, 1000.0), 48000);
    std::ofstream(folder / "music" / "loud.wav", std::ios::binary)
        << iopTest::Wav(iopTest::Sine(250.0, 48000, 960, 16000.0), 48000);
    hostSettings saved = hostSettings::Current();
    hostSettings settings = saved;
    std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s", folder.c_str());
    hostSettings::Set(settings);
    std::vector<int16_t> out(2 * 4000);
    // Room for five batches of 800 frames; the checks below name each batch by its frames.
    Sound().SetCapture(out.data(), 4000);

    uint32_t stream = Call(144, Block().Word(8192).Word(1));
    // In command 147 the second word selects the action: 0 opens a file, here the album, and 5
    // picks a tune by name, in any case. Command 146 with 2 then starts the stream.
    Call(147, Block().Word(stream).Word(0).Text(8, "music/music.alb").Size(192));
    Call(147, Block().Word(stream).Word(5).Text(8, "action").Size(192));
    Call(146, Block().Word(stream).Word(2).Word(0).Word(0).Word(0).Word(0));
    EmptyBatch();
    double loud = Measure(out, 0, 800).left;
    // A sine's RMS is its peak over the square root of 2 and centre pan takes another -3 dB, so a
    // peak of 16,000 gives about 8,000.
    EXPECT_NEAR(loud, 16000.0 / 32768 * 32767 * std::sqrt(0.5) / std::sqrt(2.0), 100.0);
    // Switching while playing keeps playing; the loudness record scales it.
    Call(147, Block().Word(stream).Word(5).Text(8, "SILENT").Size(192));
    Batch(Block().Word(48).Word(stream).Float(0.5f).Word(21).Word(1));
    // The quiet tune has a sixteenth of the peak and the stream half the loudness: 8,000 / 16 x
    // 0.5 = 250.
    EXPECT_NEAR(Measure(out, 800, 1600).left, 1000.0 / 16000.0 * loud * 0.5, 10.0);
    // Not looping: the 960-sample tune ends in the next batch; looping keeps it going.
    EmptyBatch();
    // At frame 1,600 the tune has 960 - 800 = 160 samples left, so it ends early in the batch
    // before this one, and frames 2,400 to 3,199 are silent.
    EmptyBatch();
    EXPECT_EQ(Measure(out, 2400, 3200).left, 0.0);
    EXPECT_EQ(Sound().Status()[5], 0u);
    // Action 6 with 1 turns looping on. The stream has stopped by now, so it also has to be
    // started again.
    Call(146, Block().Word(stream).Word(6).Word(1).Word(0).Word(0).Word(0));
    Call(146, Block().Word(stream).Word(2).Word(0).Word(0).Word(0).Word(0));
    EmptyBatch();
    // This batch lies past the end of the capture. It takes playback beyond the tune's 960
    // samples, so the status of 1 below shows that the tune looped.
    EmptyBatch();
    EXPECT_GT(Measure(out, 3200, 4000).left, 100.0);
    EXPECT_EQ(Sound().Status()[5], 1u);

    hostSettings::Set(saved);
}

TEST_F(iopSoundDriverTest, NamesFromDataStayInTheRootFolder)
{
    namespace fs = std::filesystem;
    fs::path top = m_top / "names";
    fs::create_directories(top / "host" / "music");
    std::string tune = iopTest::Wav(iopTest::Sine(250.0, 48000, 960, 16000.0), 48000);
    // A playable tune just above the root folder, so nothing but its path can be the reason to
    // refuse it.
    std::ofstream(top / "secret.wav", std::ios::binary) << tune;
    std::ofstream(top / "host" / "music" / "ok.wav", std::ios::binary) << tune;
    std::ofstream(top / "host" / "music" / "music.alb")
        << "OUT ../../secret.wav\nABS /tmp/x.wav\nOK ok.wav\n";
    hostSettings saved = hostSettings::Current();
    hostSettings settings = saved;
    std::snprintf(settings.hostDir, sizeof(settings.hostDir), "%s/host", top.c_str());
    hostSettings::Set(settings);
    std::string debug;
    // Collects the debug text in the string passed as context, since refusals are reported there
    // and do not stop the driver.
    host::SetDebugHook([](const char* text, size_t length, void* context)
                       { static_cast<std::string*>(context)->append(text, length); },
                       &debug);

    uint32_t stream = Call(144, Block().Word(8192).Word(1));
    // Climbing out at once, absolute with either slash, climbing out after entering a folder, and
    // a device name in front.
    const char* const refused[] = {"../secret.wav", "/etc/passwd", "\\secret.wav", "music/../../secret.wav",
                                   "host0:secret.wav"};
    for (const char* name : refused)
    {
        // Emptied so that every name has to bring about a message of its own.
        debug.clear();
        Call(147, Block().Word(stream).Word(0).Text(8, name).Size(192));
        EXPECT_NE(debug.find("refused: it leaves the root folder"), std::string::npos) << name;
    }
    // Album entries are names from data too.
    Call(147, Block().Word(stream).Word(0).Text(8, "music/music.alb").Size(192));
    for (const char* tuneName : {"OUT", "ABS"})
    {
        debug.clear();
        Call(147, Block().Word(stream).Word(5).Text(8, tuneName).Size(192));
        EXPECT_NE(debug.find("refused: it leaves the root folder"), std::string::npos) << tuneName;
    }
    debug.clear();
    Call(147, Block().Word(stream).Word(5).Text(8, "OK").Size(192));
    // An accepted name prints nothing, which also shows that the refusals before it did not harm
    // the stream.
    EXPECT_EQ(debug, "");
    EXPECT_FALSE(Sound().IsFatal());

    // The hook points at the local string, so it must be removed before that string goes away.
    host::SetDebugHook(nullptr, nullptr);
    hostSettings::Set(saved);
}
