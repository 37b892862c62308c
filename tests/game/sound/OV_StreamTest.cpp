/*
 * Drives ovStream and checks what reaches the sound driver, mostly through the driver's trace of
 * commands. Control operations appear in the trace as soon as they are called, while loudness
 * travels in a frame batch and is read after a frame has been run. Tests clear the trace between
 * steps so that each expectation covers only the calls just made. One test listens to the captured
 * mix instead, and one runs with sound switched off.
 */
#include "tests/game/sound/OV_SoundFixture.h"

#include "game/sound/OV_Stream.h"

#include "sound/CT3_MusicStream.h"

#include <gtest/gtest.h>

namespace
{

class ovStreamTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        WriteText({});
        Start();
    }

    // Every loudness sent so far, in order; a level that was sent twice would show up twice.
    static std::vector<float> Loudness()
    {
        std::vector<float> out;
        for (const iopSoundDriver::TraceEntry& entry :
             Entries(ctIopCommand_FrameBatch, ctBatchTag_MusicStreamLoudness))
            out.push_back(entry.values[0]);
        return out;
    }

    // The operation codes in the order sent. In these entries integers[1] is the code, while
    // integers[2] and values[0] carry its arguments.
    static std::vector<int32_t> Operations()
    {
        std::vector<int32_t> out;
        for (const iopSoundDriver::TraceEntry& entry : Entries(ctIopCommand_MusicStreamControl))
            out.push_back(entry.integers[1]);
        return out;
    }

    // Ending the frame is what makes queued loudness visible to Loudness().
    void Frame()
    {
        ovSoundSystem3::GetAudioDevice()->BeginFrame();
        ovSoundSystem3::GetAudioDevice()->EndFrame();
    }
};

} // namespace

TEST_F(ovStreamTest, UnchangedVolumesSendNothing)
{
    // With the effects volume at 1, the loudness sent equals the listener volume.
    ovSoundNode::SetMasterSfxVolume(1.0f);
    ovStream stream;
    stream.SetListenerVolume(0.5f);
    stream.SetListenerVolume(0.5f);
    // A difference of 0.00001 counts as no change: nothing is sent and the stored value stays 0.5.
    stream.SetListenerVolume(0.50001f);
    EXPECT_EQ(stream.GetListenerVolume(), 0.5f);
    stream.SetListenerVolume(0.75f);
    Frame();
    // Both changes fall in one frame and both are sent, not just the last.
    EXPECT_EQ(Loudness(), (std::vector<float>{0.5f, 0.75f}));

    // The emitter volume is stored only; the briefing volume goes out scaled by the dialogue volume.
    Sound().ClearTrace();
    stream.SetEmitterVolume(0.3f);
    EXPECT_EQ(stream.GetEmitterVolume(), 0.3f);
    ovSoundNode::SetMasterDialogueVolume(0.5f);
    stream.SetMissionBriefingVolume(0.5f);
    Frame();
    // 0.5 * 0.5 = 0.25, and the listener volume is left as it was.
    EXPECT_EQ(Loudness(), std::vector<float>{0.25f});
    EXPECT_EQ(stream.GetListenerVolume(), 0.75f);
}

TEST_F(ovStreamTest, OperationsReachTheDriver)
{
    // On the heap so that the test decides when the destructor runs and can look at the trace
    // after it.
    auto* stream = new ovStream;
    ctMusicStream_PlayStation2* music = static_cast<ctMusicStream_PlayStation2*>(stream->GetMusicStream());
    ASSERT_NE(music, nullptr);
    // Kept now, because the music stream can no longer be asked once the stream is deleted.
    int32_t handle = music->GetHandle();
    Sound().ClearTrace();
    stream->Open("amb/rain.wav");
    // Opening sends the same operation, 3, that Stop sends below.
    EXPECT_EQ(Operations(), std::vector<int32_t>{3});
    stream->Play(true);
    stream->SetPitchBend(1.25f);
    stream->Stop();
    EXPECT_EQ(stream->GetPitchBend(), 1.25f);
    // Play sends two operations, 6 carrying the loop argument and then 2; the pitch goes out as 4
    // and Stop as 3.
    EXPECT_EQ(Operations(), (std::vector<int32_t>{3, 6, 2, 4, 3}));
    EXPECT_EQ(Entries(ctIopCommand_MusicStreamControl)[1].integers[2], 1);
    EXPECT_EQ(Entries(ctIopCommand_MusicStreamControl)[3].values[0], 1.25f);
    Sound().ClearTrace();
    stream->Close();
    Frame();
    // Closing stops first, then sends 1, and also brings the loudness down to 0.
    EXPECT_EQ(Operations(), (std::vector<int32_t>{3, 1}));
    EXPECT_EQ(Loudness(), std::vector<float>{0.0f});
    Sound().ClearTrace();
    delete stream;
    ASSERT_EQ(Entries(ctIopCommand_DeleteMusicStream).size(), 1u);
    EXPECT_EQ(Entries(ctIopCommand_DeleteMusicStream)[0].handle, handle);
    EXPECT_FALSE(Sound().IsFatal());
}

TEST_F(ovStreamTest, PathsFollowTheLanguage)
{
    const struct
    {
        ovLanguageName language;
        const char* path;
    } cases[] = {{ovLanguageName_EnglishUK, "sound/english/brief01.vag"},
                 {ovLanguageName_EnglishUSA, "sound/english/brief01.vag"},
                 {ovLanguageName_French, "sound/french/brief01.vag"},
                 {ovLanguageName_German, "sound/german/brief01.vag"},
                 {ovLanguageName_Italian, "sound/italian/brief01.vag"},
                 {ovLanguageName_Spanish, "sound/spanish/brief01.vag"}};
    ovStream stream;
    for (const auto& c : cases)
    {
        ovTransientOptions::SetLanguage(c.language);
        // Without this the entries of earlier languages would add up, and entry 0 would always be
        // the first case.
        Sound().ClearTrace();
        stream.Open("brief01.vag");
        ASSERT_EQ(Entries(ctIopCommand_OpenMusicStream).size(), 1u);
        EXPECT_STREQ(Entries(ctIopCommand_OpenMusicStream)[0].text, c.path);
    }
    // A value outside the six languages above has no folder, and opening must fail loudly instead
    // of building a path. The parentheses in the pattern are escaped because it is a regular
    // expression.
    ovTransientOptions::SetLanguage(static_cast<ovLanguageName>(6));
    EXPECT_DEATH((hrTest::FatalToStderr(), stream.Open("brief01.vag")),
                 "ovStream::Open\\(\\) -- Invalid language");
}

TEST_F(ovStreamTest, HeardInTheMixUntilStopped)
{
    // One second of a 200 Hz tone, stored where the English path for "amb/hum.wav" leads.
    Write("host/sound/english/amb/hum.wav", iopTest::Wav(iopTest::Sine(200.0, 48000, 48000, 12000.0), 48000));
    // Two interleaved channels for 48000 sample frames; peak reads the first channel, at index 2 *
    // i.
    std::vector<int16_t> out(2 * 48000);
    Sound().SetCapture(out.data(), 48000);
    ovSoundNode::SetMasterSfxVolume(1.0f);
    ovStream stream;
    stream.Open("amb/hum.wav");
    stream.SetListenerVolume(1.0f);
    stream.Play(false);
    for (int i = 0; i < 3; ++i)
        Frame();
    auto peak = [&](uint32_t from, uint32_t to)
    {
        int best = 0;
        for (uint32_t i = from; i < to; ++i)
            best = std::max(best, std::abs(static_cast<int>(out[2 * i])));
        return best;
    };
    EXPECT_GT(peak(0, Sound().CapturedFrames()), 1000);
    stream.Stop();
    // One frame passes before the silent stretch is measured, so that the tail of the tone is not
    // counted.
    Frame();
    uint32_t stopped = Sound().CapturedFrames();
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_EQ(peak(stopped, Sound().CapturedFrames()), 0);
}

TEST_F(ovStreamTest, SwitchedOffItStoresItsValues)
{
    // Must come before the stream is made: the constructor then creates no music stream, and the
    // calls below have nothing to drive.
    SetEnabled(false);
    ovStream stream;
    EXPECT_EQ(stream.GetMusicStream(), nullptr);
    stream.SetListenerVolume(0.4f);
    stream.SetEmitterVolume(0.6f);
    stream.SetPitchBend(0.5f);
    stream.Open("x.wav");
    stream.Play(true);
    stream.Close();
    EXPECT_EQ(stream.GetListenerVolume(), 0.4f);
    EXPECT_EQ(stream.GetEmitterVolume(), 0.6f);
    EXPECT_EQ(stream.GetPitchBend(), 0.5f);
    EXPECT_TRUE(Entries(ctIopCommand_OpenMusicStream).empty());
    // Restores the shared switch; the stream itself is destroyed after this, at the end of the
    // scope.
    SetEnabled(true);
}
