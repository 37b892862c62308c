/*
 * Checks the static state that ovTransientOptions carries between screens: the language, worked
 * out from configuration and region until one is set, and plain stored values such as the game
 * context, cheats and card position. A replaced region reader lets the test choose the region
 * through s_region. As the state outlives a test, what a test changes is put back either in
 * TearDown or at its own end.
 */
#include "tests/game/support/OV_MetaGameFixture.h"

#include "support/UT_RegionAndBroadcast.h"

namespace
{

// At namespace scope because the reader is a plain function with no context argument; it must be
// set before the Startup that is to read it.
int32_t s_region = utRegion_Europe;

utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
{
    region = s_region;
    return utRegionAndBroadcast::ReadResult_Ok;
}

class ovTransientOptionsTest : public testing::Test
{
protected:
    // Only the reader is installed here. The language test calls Startup itself, once it has
    // chosen a region.
    void SetUp() override { utRegionAndBroadcast::SetCodeFileReader(ReadRegion); }

    void TearDown() override
    {
        // This also runs after the tests that never called Startup.
        utRegionAndBroadcast::Shutdown();
        utRegionAndBroadcast::SetCodeFileReader(nullptr);
        ovTransientOptions::SetLanguage(ovLanguageName_None);
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovTransientOptions::SetCheatEnabled(13, false);
    }

    shGameConfig m_config;
};

} // namespace

TEST_F(ovTransientOptionsTest, LanguageFollowsTheConfigurationUntilChosen)
{
    // English is the one language here that depends on the region: Europe gives the UK form, North
    // America and Japan the USA form. French is paired with North America to show that the region
    // does not alter it.
    const struct
    {
        const char* name;
        int32_t region;
        ovLanguageName language;
    } cases[] = {
        {"English", utRegion_Europe, ovLanguageName_EnglishUK},
        {"English", utRegion_NorthAmerica, ovLanguageName_EnglishUSA},
        {"English", utRegion_Japan, ovLanguageName_EnglishUSA},
        {"French", utRegion_NorthAmerica, ovLanguageName_French},
        {"German", utRegion_Europe, ovLanguageName_German},
        {"Italian", utRegion_Europe, ovLanguageName_Italian},
        {"Spanish", utRegion_Europe, ovLanguageName_Spanish},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.name << " " << c.region);
        s_region = c.region;
        // Started again for each case so that the new s_region is read; otherwise the second
        // English row would still give the UK form.
        utRegionAndBroadcast::Startup();
        m_config.m_languageName = c.name;
        EXPECT_EQ(ovTransientOptions::GetLanguage(), c.language);
    }
    // A chosen language wins, and asking stored nothing before.
    ovTransientOptions::SetLanguage(ovLanguageName_Italian);
    m_config.m_languageName = "French";
    EXPECT_EQ(ovTransientOptions::GetLanguage(), ovLanguageName_Italian);

    // The block runs in a child process, so the language and name set in it do not reach this
    // test. Clearing the language first matters, since a chosen one would win before the name was
    // looked at. The lower-case "english" shows that names must match in case, and the message has
    // to go to stderr, where the death test looks for it.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovTransientOptions::SetLanguage(ovLanguageName_None);
            m_config.m_languageName = "english";
            ovTransientOptions::GetLanguage();
        },
        "ovTransientOptions: unrecognised language in .ini file!");
}

TEST_F(ovTransientOptionsTest, StoredStateOfTheRun)
{
    EXPECT_EQ(ovTransientOptions::GetGameContext(), ovGameContext_None);
    EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_None);
    ovTransientOptions::SetGameContext(ovGameContext_Briefing);
    ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_PlayerDied);
    EXPECT_EQ(ovTransientOptions::GetGameContext(), ovGameContext_Briefing);
    EXPECT_EQ(ovTransientOptions::GetSubLevelFinishReason(), ovSubLevelFinishReason_PlayerDied);

    EXPECT_FALSE(ovTransientOptions::AnyCheatEnabled());
    ovTransientOptions::SetCheatEnabled(13, true);
    EXPECT_TRUE(ovTransientOptions::IsCheatEnabled(13));
    // Cheat 0 must stay off while 13 is on, which shows that the flags are kept apart;
    // AnyCheatEnabled needs just one of them.
    EXPECT_FALSE(ovTransientOptions::IsCheatEnabled(0));
    EXPECT_TRUE(ovTransientOptions::AnyCheatEnabled());
}

TEST_F(ovTransientOptionsTest, TheChosenCardPositionAndSaveNamesCarryOn)
{
    // Both start at 0, so the -1 values expected below can only have been written by the call.
    ovMemoryCardPort port = 0;
    ovMemoryCardSlot slot = 0;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    EXPECT_EQ(port, -1);
    EXPECT_EQ(slot, -1);
    EXPECT_EQ(ovTransientOptions::GetSaveGamePosition(), -1);
    EXPECT_FALSE(ovTransientOptions::GetOptionsNeedSaving());
    ovTransientOptions::SetMemoryCardPortSlot(1, 0);
    ovTransientOptions::SetSaveGamePosition(2);
    ovTransientOptions::SetSaveGameName(2, "Wyck");
    ovTransientOptions::SetOptionsNeedSaving(true);
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    EXPECT_EQ(port, 1);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(ovTransientOptions::GetSaveGamePosition(), 2);
    EXPECT_EQ(ovTransientOptions::GetSaveGameName(2), kswString("Wyck"));
    // Names are kept by position: naming position 2 leaves position 0 empty.
    EXPECT_TRUE(ovTransientOptions::GetSaveGameName(0).empty());
    EXPECT_TRUE(ovTransientOptions::GetOptionsNeedSaving());
    ovTransientOptions::EmptySaveGameName(2);
    EXPECT_TRUE(ovTransientOptions::GetSaveGameName(2).empty());
    // TearDown does not cover these three values, so they are put back here. The checks above are
    // EXPECT ones, which do not leave the test early, so a failed check still reaches this point.
    ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
    ovTransientOptions::SetSaveGamePosition(-1);
    ovTransientOptions::SetOptionsNeedSaving(false);
}
