/*
 * Drives the mission briefing player against the host sound driver and judges it by the commands
 * the driver recorded. Start() brings up the sound system only, so each test starts the player
 * itself, and TearDown() shuts down one that is still running. Opens() and Plays() reduce the
 * driver's trace to stream handles, which HandleOf() ties back to the index that Load() returned.
 */
#include "tests/game/sound/OV_SoundFixture.h"

#include "game/sound/OV_MissionBriefingPlayer.h"
#include "game/sound/OV_Stream.h"

#include "sound/CT3_MusicStream.h"

#include <gtest/gtest.h>

namespace
{

class ovMissionBriefingPlayerTest : public ovSoundTest::Fixture
{
protected:
    void SetUp() override
    {
        Fixture::SetUp();
        // The sound system reads a sound list when it starts; an empty one is enough here.
        WriteText({});
    }

    void TearDown() override
    {
        // Shutdown() is fatal when the player is not up, and a test may already have shut it down
        // itself.
        if (ovMissionBriefingPlayer::Instance() != nullptr)
            ovMissionBriefingPlayer::Shutdown();
        Fixture::TearDown();
    }

    static ovMissionBriefingPlayer& Briefing() { return *ovMissionBriefingPlayer::Instance(); }

    static int32_t HandleOf(int index)
    {
        // Valid only with the sound device on: switched off, GetStream() gives null.
        return static_cast<ctMusicStream_PlayStation2*>(Briefing().GetStream(index)->GetMusicStream())
            ->GetHandle();
    }

    // Handles the driver opened a stream on, with the path.
    static std::vector<std::pair<int32_t, std::string>> Opens()
    {
        std::vector<std::pair<int32_t, std::string>> out;
        for (const iopSoundDriver::TraceEntry& entry : Entries(ctIopCommand_OpenMusicStream))
            out.emplace_back(entry.handle, entry.text);
        return out;
    }

    // Handles of the streams told to play.
    static std::vector<int32_t> Plays()
    {
        std::vector<int32_t> out;
        // A control entry counts as a play only when its second integer is 2.
        for (const iopSoundDriver::TraceEntry& entry : Entries(ctIopCommand_MusicStreamControl))
            if (entry.integers[1] == 2)
                out.push_back(entry.handle);
        return out;
    }
};

} // namespace

TEST_F(ovMissionBriefingPlayerTest, LinesLoadInOrderAndStartOverAfterClearAll)
{
    Start();
    ovMissionBriefingPlayer::Startup();
    EXPECT_EQ(Briefing().Load("brief/a.wav"), 0u);
    EXPECT_EQ(Briefing().Load("brief/b.wav"), 1u);
    EXPECT_EQ(Briefing().Load("brief/c.wav"), 2u);
    auto opens = Opens();
    ASSERT_EQ(opens.size(), 3u);
    // The player adds the folder of the language that the fixture's SetUp() chose, so
    // "brief/a.wav" is opened as "sound/english/brief/a.wav".
    EXPECT_EQ(opens[0], std::make_pair(HandleOf(0), std::string("sound/english/brief/a.wav")));
    EXPECT_EQ(opens[2].first, HandleOf(2));
    Briefing().Play(1);
    Briefing().Play(3); // not handed out: ignored
    EXPECT_EQ(Plays(), std::vector<int32_t>{HandleOf(1)});
    Briefing().ClearAll();
    Sound().ClearTrace();
    Briefing().Play(1); // cleared: ignored
    EXPECT_TRUE(Plays().empty());
    EXPECT_EQ(Briefing().Load("brief/d.wav"), 0u);
    ASSERT_EQ(Opens().size(), 1u);
    EXPECT_EQ(Opens()[0].first, HandleOf(0));
    // Line d took index 0, so c_streamCount - 1 more loads use up the streams and the next one is
    // fatal. Death tests run in a child process, so the player here is still up for the Startup()
    // check below.
    for (int i = 1; i < ovMissionBriefingPlayer::c_streamCount; ++i)
        Briefing().Load("brief/e.wav");
    EXPECT_DEATH(
        (hrTest::FatalToStderr(), Briefing().Load("brief/f.wav")),
        "ovMissionBriefingPlayer: not enough streams!  Tell Quillon to increase the number of streams.");
    EXPECT_DEATH((hrTest::FatalToStderr(), ovMissionBriefingPlayer::Startup()),
                 "ovMissionBriefingPlayer: Already started up!");
}

TEST_F(ovMissionBriefingPlayerTest, SwitchedOffLoadsGoOnCounting)
{
    SetEnabled(false);
    Start();
    ovMissionBriefingPlayer::Startup();
    // With sound off the indices still count up from 0, but no stream stands behind them; Play()
    // and Stop() have to accept such an index.
    for (uint32_t i = 0; i < 7; ++i)
        EXPECT_EQ(Briefing().Load("brief/a.wav"), i);
    Briefing().Play(0);
    Briefing().Stop(0);
    EXPECT_EQ(Briefing().GetStream(0), nullptr);
    ovMissionBriefingPlayer::Shutdown();
    EXPECT_DEATH((hrTest::FatalToStderr(), ovMissionBriefingPlayer::Shutdown()),
                 "ovMissionBriefingPlayer: Already shutdown or not started up!");
}
