/*
 * These tests check how a music stream's calls reach the sound driver, and that a playing stream
 * can be heard in the mix. Most calls become a command at once, which the driver's trace records
 * with its handle, integers, values and text; loudness instead becomes a record in the frame batch
 * sent by the next BeginFrame. The fixture clears up voices and microphones only, so a test that
 * makes a stream deletes it itself.
 */
#include "tests/platform/lib/IOP_SoundFixture.h"
#include "tests/sound/CT3_TestDevice.h"

#include "sound/CT3_MusicStream.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

class ctMusicStream_PlayStation2Test : public ctTest::Device
{
protected:
    ctMusicStream_PlayStation2* Make()
    {
        return static_cast<ctMusicStream_PlayStation2*>(m_device->CreateMusicStream(0));
    }

    // The stream control commands' operation words, in order.
    static std::vector<int32_t> Operations()
    {
        // Word 0 of a control command is skipped here; word 1 says which operation it carries, and
        // the words after it hold the arguments.
        std::vector<int32_t> out;
        for (const iopSoundDriver::TraceEntry& entry : Entries(ctIopCommand_MusicStreamControl))
            out.push_back(entry.integers[1]);
        return out;
    }
};

} // namespace

TEST_F(ctMusicStream_PlayStation2Test, EachOperationIsOneCommandOrRecord)
{
    ctMusicStream_PlayStation2* stream = Make();
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(Entries(ctIopCommand_CreateMusicStream).size(), 1u);
    int32_t handle = stream->GetHandle();
    EXPECT_EQ(Entries(ctIopCommand_CreateMusicStream)[0].handle, handle);
    EXPECT_FALSE(stream->IsAttributeSupported(1));

    // The frame is opened before the trace is cleared, so that the batch BeginFrame sends is not
    // among the entries checked below.
    m_device->BeginFrame();
    Sound().ClearTrace();
    stream->Open("music/music.alb");
    stream->SwitchTune("ACTION");
    stream->SetLooping(true);
    stream->SetBufferOptions(3, 4);
    stream->Play();
    // The loudness waits for the next batch; the pitch goes at once and carries the last loudness.
    stream->SetLoudness(0.25f);
    EXPECT_TRUE(Entries(ctIopCommand_FrameBatch, ctBatchTag_MusicStreamLoudness).empty());
    stream->SetPitchBend(1.5f);
    stream->Stop();
    stream->Close();
    m_device->EndFrame();

    std::vector<iopSoundDriver::TraceEntry> opens = Entries(ctIopCommand_OpenMusicStream);
    // Open and SwitchTune share one command and differ in word 1: 0 for a file, 5 for a tune.
    ASSERT_EQ(opens.size(), 2u);
    EXPECT_EQ(opens[0].integers[0], handle);
    EXPECT_EQ(opens[0].integers[1], 0);
    EXPECT_STREQ(opens[0].text, "music/music.alb");
    EXPECT_EQ(opens[1].integers[1], 5);
    EXPECT_STREQ(opens[1].text, "ACTION");
    // In call order: looping 6, buffer options 7, play 2, pitch 4, stop 3, close 1. Loudness is
    // missing because it does not travel as a control command.
    EXPECT_EQ(Operations(), (std::vector<int32_t>{6, 7, 2, 4, 3, 1}));
    std::vector<iopSoundDriver::TraceEntry> controls = Entries(ctIopCommand_MusicStreamControl);
    EXPECT_EQ(controls[0].integers[2], 1);
    EXPECT_EQ(controls[1].integers[2], 3);
    EXPECT_EQ(controls[1].integers[3], 4);
    EXPECT_EQ(controls[3].values[0], 1.5f);
    EXPECT_EQ(controls[3].values[1], 0.25f);
    for (const iopSoundDriver::TraceEntry& control : controls)
        EXPECT_EQ(control.handle, handle);

    // The loudness record, unclamped by the stream, arrives with the next batch.
    stream->SetLoudness(2.0f);
    Frame();
    std::vector<iopSoundDriver::TraceEntry> loudness =
        Entries(ctIopCommand_FrameBatch, ctBatchTag_MusicStreamLoudness);
    // The 0.25 set inside the earlier frame was still waiting, as EndFrame sends nothing. The
    // later 2.0 does not replace it: both records arrive, in call order.
    ASSERT_EQ(loudness.size(), 2u);
    EXPECT_EQ(loudness[0].handle, handle);
    EXPECT_EQ(loudness[0].values[0], 0.25f);
    EXPECT_EQ(loudness[1].values[0], 2.0f);
    EXPECT_EQ(stream->GetLoudness(), 2.0f);

    m_device->DeleteMusicStream(stream);
    ASSERT_EQ(Entries(ctIopCommand_DeleteMusicStream).size(), 1u);
    EXPECT_EQ(Entries(ctIopCommand_DeleteMusicStream)[0].handle, handle);
    EXPECT_FALSE(Sound().IsFatal());
}

TEST_F(ctMusicStream_PlayStation2Test, DriverWithoutRoomIsFatal)
{
    // The statement runs in a child process, so the streams it makes never reach this test's
    // device. The loop goes one past the driver's limit, and the last creation must end the
    // process with this message.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            for (int i = 0; i <= iopSoundDriver::c_maxStreams; ++i)
                Make();
        },
        "Create music stream failed!");
}

TEST_F(ctMusicStream_PlayStation2Test, HeardInTheMixUntilStopped)
{
    // One second of tone, 48,000 samples, outlasts the seven frames run here, so the silence at
    // the end comes from Stop and not from the end of the file.
    Write("host/music/tune.wav", iopTest::Wav(iopTest::Sine(250.0, 48000, 48000, 12000.0), 48000));
    std::vector<int16_t> out(2 * 48000);
    Sound().SetCapture(out.data(), 48000);
    ctMusicStream_PlayStation2* stream = Make();
    stream->Open("music/tune.wav");
    stream->Play();
    for (int i = 0; i < 3; ++i)
        Frame();
    uint32_t playing = Sound().CapturedFrames();
    ASSERT_GT(playing, 0u);
    auto peak = [&](uint32_t from, uint32_t to)
    {
        int best = 0;
        // The capture holds two interleaved channels, so frame i starts at 2 * i; only the first
        // channel is measured. Widening to int before abs keeps -32768 in range.
        for (uint32_t i = from; i < to; ++i)
            best = std::max(best, std::abs(static_cast<int>(out[2 * i])));
        return best;
    };
    EXPECT_GT(peak(0, playing), 1000);
    stream->Stop();
    // The frame right after Stop is left out of the measurement; silence is required only from the
    // next one on.
    Frame();
    uint32_t stopped = Sound().CapturedFrames();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(peak(stopped, Sound().CapturedFrames()), 0);
    m_device->DeleteMusicStream(stream);
}
