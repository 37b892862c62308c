// The front end's phase executors: their refusals, their data files and first screens.

#include "tests/game/support/OV_MetaGameFixture.h"

#include "game/frontend/flows/OV_UIFlowExecutor.h"
#include "game/frontend/flows/OV_UIInGame.h"
#include "game/frontend/saves/OV_MetaGameHighScores.h"

#include "support/UT_RegionAndBroadcast.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

// Checks what the front end's executors decide before any screen runs, by setting the global game
// state and asking each executor directly. The fixture brings up the high scores on top of the
// base fixture's services and selects a memory card, and each test then changes the region,
// sub-level, score or finish reason that the executor reads. That state is static and outlives a
// test, so the teardown puts the region, card and finish reason back before the base fixture goes
// down. Refusals end the program, so they run as death tests in a child process and the parent
// carries on with its state untouched.
class ovUIFlowExecutorsTest : public ovTest::MetaGame
{
protected:
    void SetUp() override
    {
        MetaGame::SetUp();
        ovMetaGameHighScores::Startup();
        // Port 0, slot 0 counts as a card being selected; -1 for both, as the teardown leaves it,
        // counts as none.
        ovTransientOptions::SetMemoryCardPortSlot(0, 0);
    }
    void TearDown() override
    {
        ovMetaGameHighScores::Shutdown();
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        SetRegion(m_region);
        MetaGame::TearDown();
    }
    // The reader is a plain function that can't capture the wanted region, so the value travels
    // through s_region. The reader is installed just for this one read and cleared afterwards,
    // while the region it delivered stays in force.
    static void SetRegion(int32_t region)
    {
        s_region = region;
        utRegionAndBroadcast::SetCodeFileReader(&ReadRegion);
        utRegionAndBroadcast::ReadRegionCode();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
    }
    // The score in entry 9, the one a new score must beat to earn a name entry. The name and
    // character are filled in by the call and dropped.
    static uint64_t LastHighScore()
    {
        kswString name;
        ovMetaGameCharacter character{};
        return ovMetaGameHighScores::GetHighScore(9, name, character);
    }

private:
    static utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
    {
        region = s_region;
        return utRegionAndBroadcast::ReadResult_Ok;
    }
    static inline int32_t s_region = 0;
    // Read while the fixture is constructed, before a test can change the region, so the teardown
    // has the original to restore.
    int32_t m_region = utRegionAndBroadcast::GetRegion();
};

TEST_F(ovUIFlowExecutorsTest, TheInheritedStartupShutdownAndSavingAreFatal)
{
    ovUITitle title;
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            title.Startup();
        },
        "ovUITitle::Startup\\(\\) -- Use StartupUITitle\\(\\) instead");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            title.Shutdown();
        },
        "ovUITitle::Shutdown\\(\\) -- Use ShutdownUITitle\\(\\) instead");
    ovUIPostGame postGame;
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            postGame.Startup();
        },
        "ovUIPostGame::Startup\\(\\) -- Use StartupUIPostGame\\(\\) instead");
    ovUILanguage language;
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            language.Shutdown();
        },
        "ovUILanguage::Shutdown\\(\\) -- Use ShutdownUILanguage\\(\\) instead");
    ovUIPreGame preGame;
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            preGame.SaveUIData(OVUISystemDataType_Text);
        },
        "ovUIPreGame::SaveUIData\\(\\) -- Save not supported in LEAN_AND_MEAN build");
    const ovUIInGame inGame;
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            inGame.SaveUIData(OVUISystemDataType_Binary);
        },
        "ovUIInGame::SaveUIData\\(\\) -- Save not supported in LEAN_AND_MEAN build");
    // The briefing builds its data path first.
    ovMetaGameTransientData::SetSubLevel(ovMetaGameTransientData::GetFirstSubLevel(6));
    // Whole level 6 has no briefing, so the expected message is the path's refusal and not the one
    // about saving.
    ovUIBriefing briefing;
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            briefing.SaveUIData(OVUISystemDataType_Text);
        },
        "No briefing for whole level 6");
}

TEST_F(ovUIFlowExecutorsTest, TheTitleAndLanguageFirstScreensFollowTheRegion)
{
    ovUITitle title;
    ovUILanguage language;
    SetRegion(utRegion_NorthAmerica);
    EXPECT_EQ(std::string(title.FirstScreen().c_str()), "USALegalInfoScreen");
    EXPECT_EQ(std::string(language.FirstScreen().c_str()), "USALanguageScreen");
    SetRegion(utRegion_Europe);
    EXPECT_EQ(std::string(title.FirstScreen().c_str()), "EuropeLegalInfoScreen");
    EXPECT_EQ(std::string(language.FirstScreen().c_str()), "EuropeLanguageScreen");
    SetRegion(utRegion_Japan);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            title.FirstScreen();
        },
        "ovUITitle::StartupUITitle\\(\\) -- Japanese region not supported yet");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            language.FirstScreen();
        },
        "ovUILanguage::StartupUILanguage\\(\\) -- Japanese not supported yet");
    // Neither value is one of the three named regions, so both must reach the invalid-region
    // refusal.
    for (const int32_t region : {3, -1})
    {
        SetRegion(region);
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                title.FirstScreen();
            },
            "ovUITitle::StartupUITitle\\(\\) -- Invalid region");
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                language.FirstScreen();
            },
            "ovUILanguage::StartupUILanguage\\(\\) -- Invalid region");
    }
}

TEST_F(ovUIFlowExecutorsTest, EachWholeLevelOfABriefingReadsItsFile)
{
    const char* const files[] = {"00docks/00docks", "01nuclear/00nuclear", "02global/00global",
                                 "03newyork/00newyork", "04maximus/00maximus"};
    ovUIBriefing briefing;
    // Level 7 takes files[0] and level 11 takes files[4], "04maximus/00maximus". One executor
    // serves all five, as the path follows the sub-level current at each call.
    for (int level = 7; level <= 11; ++level)
    {
        ovMetaGameTransientData::SetSubLevel(ovMetaGameTransientData::GetFirstSubLevel(level));
        EXPECT_EQ(std::string(briefing.DataPath().c_str()),
                  std::string("/userinterface/uidata/briefings/") + files[level - 7]);
    }
    // 6 and 12 lie just outside the range 7 to 11. HasBriefing is given the level, while DataPath
    // finds it from the current sub-level, so both are checked.
    for (const int level : {0, 6, 12})
    {
        ovMetaGameTransientData::SetSubLevel(ovMetaGameTransientData::GetFirstSubLevel(level));
        EXPECT_FALSE(ovUIBriefing::HasBriefing(level));
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                briefing.DataPath();
            },
            "ovUIBriefing::DataPath\\(\\) -- No briefing for whole level");
    }
    // The current sub-level still belongs to level 12 here, so the first screen doesn't depend on
    // there being a briefing.
    EXPECT_EQ(std::string(briefing.FirstScreen().c_str()), "BriefingScreen");
}

TEST_F(ovUIFlowExecutorsTest, ThePostGameStartsWhereTheSubLevelEnded)
{
    const uint64_t last = LastHighScore();
    struct Case
    {
        ovSubLevelFinishReason reason;
        int32_t port;
        bool cheat;
        ovMetaGameSubLevel subLevel;
        uint64_t score;
        const char* screen;
    };
    // The first row meets every condition for the save screen; the next three each break one: no
    // card, a cheat on, sub-level 28. After a death or an ended game the score decides, and it
    // must be strictly higher: with a last entry of 5000, 5000 gives the game over and 5001 the
    // name entry. The final row shows that card, cheat and sub-level don't matter there.
    const Case cases[] = {
        {ovSubLevelFinishReason_Completed, 0, false, 9, 0, "PostLevelSaveScreen"},
        {ovSubLevelFinishReason_Completed, -1, false, 9, 0, "SubLevelTimeScreen"},
        {ovSubLevelFinishReason_Completed, 0, true, 9, 0, "SubLevelTimeScreen"},
        {ovSubLevelFinishReason_Completed, 0, false, 28, 0, "SubLevelTimeScreen"},
        {ovSubLevelFinishReason_PlayerDied, 0, false, 9, last, "GameOverScreen"},
        {ovSubLevelFinishReason_Ended, 0, false, 9, last, "GameOverScreen"},
        {ovSubLevelFinishReason_PlayerDied, 0, false, 9, last + 1, "HighScoreNameEntryScreen"},
        {ovSubLevelFinishReason_Ended, -1, true, 28, last + 1, "HighScoreNameEntryScreen"},
    };
    ovUIPostGame postGame;
    for (const Case& c : cases)
    {
        // Each row sets all five inputs, so nothing carries over from the row before; the cheat
        // turned on in the third row is off again in the fourth.
        ovTransientOptions::SetSubLevelFinishReason(c.reason);
        ovTransientOptions::SetMemoryCardPortSlot(c.port, c.port);
        ovTransientOptions::SetCheatEnabled(3, c.cheat);
        ovMetaGameTransientData::SetSubLevel(c.subLevel);
        ovMetaGameTransientData::SetScore(0, c.score);
        EXPECT_EQ(std::string(postGame.FirstScreen().c_str()), c.screen)
            << c.reason << " " << c.port << " " << c.cheat << " " << c.subLevel << " " << c.score;
    }
}

} // namespace
