#include "tests/game/support/OV_MetaGameFixture.h"

#include "support/UT_RegionAndBroadcast.h"

namespace
{

int32_t s_region = utRegion_Europe;

utRegionAndBroadcast::ReadResult ReadRegion(const kswString&, int32_t& region)
{
    region = s_region;
    return utRegionAndBroadcast::ReadResult_Ok;
}

class ovTransientOptionsTest : public testing::Test
{
protected:
    void SetUp() override { utRegionAndBroadcast::SetCodeFileReader(ReadRegion); }

    void TearDown() override
    {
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
        utRegionAndBroadcast::Startup();
        m_config.m_languageName = c.name;
        EXPECT_EQ(ovTransientOptions::GetLanguage(), c.language);
    }
    // A chosen language wins, and asking stored nothing before.
    ovTransientOptions::SetLanguage(ovLanguageName_Italian);
    m_config.m_languageName = "French";
    EXPECT_EQ(ovTransientOptions::GetLanguage(), ovLanguageName_Italian);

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
    EXPECT_FALSE(ovTransientOptions::IsCheatEnabled(0));
    EXPECT_TRUE(ovTransientOptions::AnyCheatEnabled());
}
