/*
 * Checks how the music manager turns levels, volume and the music switch into stream commands.
 * Start() creates the manager along with the sound system, so a direct Startup() after it is
 * fatal. An album has to be loaded before levels have an effect. Most checks read the driver's
 * trace through Switches() and Plays(); the last test captures the mixed output and looks at its
 * peak instead.
 */
#include "tests/game/sound/OV_SoundFixture.h"

#include "game/sound/OV_MusicManager.h"

#include "sound/CT3_MusicStream.h"

#include <gtest/gtest.h>

namespace
{

class ovMusicManagerTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        WriteText({});
    }

    void TearDown() override
    {
        // The volume is static and can be set with no manager up, so without this reset it would
        // carry over into the next test.
        ovMusicManager::SetMusicVolume(0.0f);
        Fixture::TearDown();
    }

    static ovMusicManager& Music() { return *ovMusicManager::Instance(); }

    // The names the stream was opened or switched to, in order.
    static std::vector<std::string> Switches()
    {
        std::vector<std::string> out;
        // Opening an album and switching tunes are recorded under the same command, so the text is
        // the album's path in the first case and the tune's name in the second.
        for (const iopSoundDriver::TraceEntry& entry : Entries(ctIopCommand_OpenMusicStream))
            out.emplace_back(entry.text);
        return out;
    }

    static int Plays()
    {
        int plays = 0;
        for (const iopSoundDriver::TraceEntry& entry : Entries(ctIopCommand_MusicStreamControl))
            plays += entry.integers[1] == 2 ? 1 : 0;
        return plays;
    }
};

} // namespace

TEST_F(ovMusicManagerTest, LevelsSwitchTheTune)
{
    Start();
    // Without an album the request is dropped, not remembered: the level stays at 0 and has to be
    // asked for again after LoadAlbum().
    Music().SetMusicLevel(ovMusicManager::MusicLevel_3); // no album yet: nothing
    EXPECT_EQ(Music().GetMusicLevel(), ovMusicManager::MusicLevel_0);
    Music().LoadAlbum("userinterface/music.alb");
    EXPECT_EQ(Switches(), std::vector<std::string>{"userinterface/music.alb"});
    Sound().ClearTrace();
    // Three calls give two switches. Repeating level 3 sends nothing, while level 4 switches again
    // although it has the same tune name. Only the first switch starts the stream, hence one play.
    Music().SetMusicLevel(ovMusicManager::MusicLevel_3);
    Music().SetMusicLevel(ovMusicManager::MusicLevel_3);
    Music().SetMusicLevel(ovMusicManager::MusicLevel_4);
    EXPECT_EQ(Switches(), (std::vector<std::string>{"ACTION", "ACTION"}));
    EXPECT_EQ(Plays(), 1);
    Music().Stop();
    EXPECT_FALSE(Music().IsPlaying());
    // Level 4 was already set, but after Stop() asking for it again switches and plays. The trace
    // was not cleared, so the four calls from here on add four names to the earlier two, and one
    // play to the earlier one.
    Music().SetMusicLevel(ovMusicManager::MusicLevel_4);
    Music().SetMusicLevel(ovMusicManager::MusicLevel_6);
    Music().SetMusicLevel(static_cast<ovMusicManager::MusicLevel>(9));
    Music().SetMusicLevel(ovMusicManager::MusicLevel_1);
    EXPECT_EQ(Switches(), (std::vector<std::string>{"ACTION", "ACTION", "ACTION", "COOL", "", "SILENT"}));
    EXPECT_EQ(Plays(), 2);
    // Threat and lock change nothing.
    Sound().ClearTrace();
    Music().SetCreatureThreat(3, 5);
    Music().LockMusic(true);
    EXPECT_TRUE(Music().IsLocked());
    EXPECT_EQ(Sound().TraceCount(), 0);
}

TEST_F(ovMusicManagerTest, AVolumeSetBeforeStartUpReachesTheAlbum)
{
    // Set before Start(), while there is no manager to receive it; the value has to be kept until
    // an album is loaded.
    ovMusicManager::SetMusicVolume(0.7f);
    Start();
    ctMusicStream_PlayStation2* stream =
        static_cast<ctMusicStream_PlayStation2*>(ovMusicManager::GetMusicStream());
    ASSERT_NE(stream, nullptr);
    EXPECT_TRUE(Entries(ctIopCommand_MusicStreamControl).empty());
    Music().LoadAlbum("music.alb");
    auto controls = Entries(ctIopCommand_MusicStreamControl);
    ASSERT_FALSE(controls.empty());
    // Loudness travels in the device's frame batch, not as a command of its own, so a whole frame
    // must pass before the trace shows it.
    ovSoundSystem3::GetAudioDevice()->BeginFrame();
    ovSoundSystem3::GetAudioDevice()->EndFrame();
    auto loudness = Entries(ctIopCommand_FrameBatch, ctBatchTag_MusicStreamLoudness);
    ASSERT_EQ(loudness.size(), 1u);
    EXPECT_EQ(loudness[0].values[0], 0.7f);
    EXPECT_DEATH((hrTest::FatalToStderr(), Music().LoadAlbum("music.alb")),
                 "ovMusicManager::LoadAlbum\\(\\) already loaded an album!");
    EXPECT_DEATH((hrTest::FatalToStderr(), ovMusicManager::Startup()), "Music manager already started!");
}

TEST_F(ovMusicManagerTest, SwitchedOffMusicTouchesNoStream)
{
    m_config->m_playMusic = false;
    Start();
    Music().LoadAlbum("music.alb");
    // With music off the manager still keeps its own state, the album flag and the level, while
    // nothing reaches the driver.
    Music().SetMusicLevel(ovMusicManager::MusicLevel_5);
    Music().Play();
    ovMusicManager::SetMusicVolume(0.5f);
    EXPECT_TRUE(Music().IsAlbumLoaded());
    EXPECT_EQ(Music().GetMusicLevel(), ovMusicManager::MusicLevel_5);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(Entries(ctIopCommand_OpenMusicStream).empty());
    EXPECT_TRUE(Entries(ctIopCommand_MusicStreamControl).empty());
}

TEST_F(ovMusicManagerTest, MusicIsHeardInTheMix)
{
    // Each album line pairs a tune name with a wave file. Only action.wav is written, so sound can
    // come from ACTION alone.
    Write("host/userinterface/music.alb", "SILENT silent.wav\nACTION action.wav\n");
    Write("host/userinterface/action.wav", iopTest::Wav(iopTest::Sine(300.0, 48000, 48000, 12000.0), 48000));
    // The capture is stereo: 48000 frames need 96000 samples, and out[2 * i] below reads one
    // channel of frame i.
    std::vector<int16_t> out(2 * 48000);
    Sound().SetCapture(out.data(), 48000);
    ovMusicManager::SetMusicVolume(1.0f);
    Start();
    Music().LoadAlbum("userinterface/music.alb");
    // Scans from the first captured frame each time, so the check for silence has to come before
    // the tune starts: a later peak covers the earlier frames too.
    auto peak = [&]
    {
        int best = 0;
        for (uint32_t i = 0; i < Sound().CapturedFrames(); ++i)
            best = std::max(best, std::abs(static_cast<int>(out[2 * i])));
        return best;
    };
    for (int i = 0; i < 3; ++i)
        Loop();
    EXPECT_EQ(peak(), 0);
    Music().SetMusicLevel(ovMusicManager::MusicLevel_4);
    for (int i = 0; i < 3; ++i)
        Loop();
    EXPECT_GT(peak(), 1000);
    // The sound system takes the manager down with it, which is why a separate Shutdown()
    // afterwards is fatal. TearDown() calls ovSoundSystem3::Shutdown() a second time, so that one
    // has to allow a repeat.
    ovSoundSystem3::Shutdown();
    EXPECT_EQ(ovMusicManager::Instance(), nullptr);
    EXPECT_EQ(ovMusicManager::GetMusicStream(), nullptr);
    EXPECT_DEATH((hrTest::FatalToStderr(), ovMusicManager::Shutdown()), "Music manager already shutdown!");
}
