// The level and sub-level a section of the ini names: the sub-level the in-game start-up takes from it,
// the fatal reports of a section naming what the tables or the disc do not hold, the disc's levels
// answering the front end's choice, and the effect pools keyed on the sub-level.

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "animation/BK_AnimationManager.h"
#include "shell/SH_GameConfig.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace configuredLevelTest
{

using Data = ovMetaGameTransientData;

// The sections of the tests' ini page; the arena's collision scene is on the test's disc.
const char* const c_page = "[Common]\n"
                           "m_skipUI 1\n"
                           "[Arena]\n"
                           "m_sceneDirectory levels/arena/\n"
                           "m_defaultScene arena\n"
                           "m_level 7\n"
                           "m_subLevel 9\n"
                           "[SubLevelOnly]\n"
                           "m_sceneDirectory levels/arena/\n"
                           "m_defaultScene arena\n"
                           "m_subLevel 9\n"
                           "[Plain]\n"
                           "m_sceneDirectory levels/arena/\n"
                           "m_defaultScene arena\n"
                           "[PastTheGame]\n"
                           "m_sceneDirectory levels/arena/\n"
                           "m_defaultScene arena\n"
                           "m_subLevel 29\n"
                           "[Negative]\n"
                           "m_sceneDirectory levels/arena/\n"
                           "m_defaultScene arena\n"
                           "m_level 7\n"
                           "[OtherLevel]\n"
                           "m_sceneDirectory levels/arena/\n"
                           "m_defaultScene arena\n"
                           "m_level 8\n"
                           "m_subLevel 9\n"
                           "[NotOnTheDisc]\n"
                           "m_sceneDirectory levels/nowhere/\n"
                           "m_defaultScene arena\n"
                           "m_subLevel 9\n"
                           "[OtherScene]\n"
                           "m_sceneDirectory levels/arena/\n"
                           "m_defaultScene demo\n"
                           "m_subLevel 9\n";

class ovConfiguredLevelTest : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        Write("host/orv.ini", c_page);
        Write("host/levels/arena/arena.collisionScene", "collision");
        m_config.Startup();
        ovMetaGamePersistentData::ResetToInitialValues();
        ovTransientOptions::SetGameContext(ovGameContext_None);
        Data::Startup();
    }

    void TearDown() override
    {
        if (Data::IsStarted())
            Data::Shutdown();
        Data::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
        ovMetaGamePersistentData::ResetToInitialValues();
        m_config.Shutdown();
        hrTest::Folder::TearDown();
    }

    // Commits the section of the page, as the configuration menu does, and starts a new game.
    void StartWith(const char* section)
    {
        shGameConfigPage& page = *m_config.GetPage(0);
        while (std::strcmp(page.GetSectionName(page.GetActiveSectionIndex()), section) != 0)
            page.NextSection();
        m_config.CommitToSection();
        Data::ResetAll();
    }

    static std::string Directory()
    {
        kswString name;
        Data::GetSubLevelDirectoryName(name);
        return name.c_str();
    }

    static std::string File()
    {
        kswString name;
        Data::GetSubLevelFileName(name);
        return name.c_str();
    }

    shGameConfig m_config;
};


TEST_F(ovConfiguredLevelTest, ASectionsSubLevelIsTheOneTheGameStartsOnWithItsOwnFolder)
{
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    for (const char* section : {"Arena", "SubLevelOnly"})
    {
        SCOPED_TRACE(section);
        StartWith(section);
        EXPECT_EQ(Data::GetSubLevel(), 9);
        EXPECT_EQ(Data::GetWholeLevel(), 7);
        EXPECT_EQ(Directory(), "levels/arena/");
        EXPECT_EQ(File(), "arena");
    }
    // Without numbers the folder is no sub-level of the game's tables: the configured one.
    StartWith("Plain");
    EXPECT_EQ(Data::GetSubLevel(), ovMetaGameSubLevel_GameConfig);
    EXPECT_EQ(Directory(), "levels/arena/");
}

TEST_F(ovConfiguredLevelTest, TheFrontEndsChoiceLoadsTheDiscsLevelOfTheSubLevel)
{
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    const struct
    {
        ovMetaGameSubLevel subLevel;
        const char* directory;
        const char* file;
    } cases[] = {
        {7, "levels/demo/", "demo"},
        {9, "levels/arena/", "arena"},
        {8, "levels/docks/pierb/", "pierb"}, // not on this disc: the game's own name
        {12, "levels/zivuvod/", "zivuvod"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.subLevel);
        Data::SetSubLevel(c.subLevel);
        EXPECT_EQ(Directory(), c.directory);
        EXPECT_EQ(File(), c.file);
    }
    for (int32_t i = 0; i < Data::c_ovMetaGameTransientData_DiscLevelCount; ++i)
    {
        const Data::DiscLevel& level = Data::c_ovMetaGameTransientData_DiscLevel[i];
        EXPECT_GE(level.subLevel, 0);
        EXPECT_LT(level.subLevel, ovMetaGameSubLevel_Final);
        EXPECT_EQ(Data::FindDiscLevel(level.subLevel), &level.name);
    }
}

TEST_F(ovConfiguredLevelTest, ASubLevelIsOnTheDiscWhenItsLevelsCollisionSceneIs)
{
    // The arena plays as 9 from the disc's own folder; 14 (the car park) from the game's folder once
    // its scene is there; a folder climbing out of the disc never counts.
    Write("host/levels/demo/demo.collisionScene", "collision");
    const struct
    {
        ovMetaGameSubLevel subLevel;
        bool onDisc;
    } cases[] = {
        {9, true}, {7, true}, {8, false}, {12, false}, {14, false}, {-1, false}, {ovMetaGameSubLevel_Empty, false},
        {31, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Data::IsSubLevelOnDisc(c.subLevel), c.onDisc) << c.subLevel;
    Write("host/levels/global/carpark/carpark.collisionScene", "collision");
    EXPECT_TRUE(Data::IsSubLevelOnDisc(14));
    // The configured level (30) is the section's folder.
    StartWith("Plain");
    EXPECT_TRUE(Data::IsSubLevelOnDisc(ovMetaGameSubLevel_GameConfig));
}

TEST_F(ovConfiguredLevelTest, ASectionNamingWhatTheTablesOrTheDiscDoNotHoldIsFatal)
{
    const struct
    {
        const char* section;
        const char* report;
    } cases[] = {
        {"PastTheGame", "section \"PastTheGame\": m_subLevel 29 is outside the meta-game's sub-levels 0 to 28"},
        {"Negative", "section \"Negative\": m_subLevel -1 is outside the meta-game's sub-levels 0 to 28"},
        {"OtherLevel", "section \"OtherLevel\": m_level 8 is not the level of sub-level 9 \\(7\\)"},
        {"NotOnTheDisc", "section \"NotOnTheDisc\": m_sceneDirectory \"levels/nowhere/\" holds no level \"arena\" "
                         "on the disc"},
        {"OtherScene", "section \"OtherScene\": m_sceneDirectory \"levels/arena/\" holds no level \"demo\""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.section);
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                StartWith(c.section);
            },
            std::string("ovMetaGameTransientData::ResetAll\\(\\) -- ") + c.report);
    }
}

// The arena's sub-level keeps the pools of its world (the rubble of the docks' third sub-level); the
// configured level without numbers keeps none of them.
TEST_F(ovConfiguredLevelTest, ASubLevelKeyedPoolIsMadeOnTheArenasSubLevelOnly)
{
    const ovScheduledObjectDistribution* rubble = nullptr;
    for (int32_t row = 0; row < s_ovDefaultScheduledObjectDistributionCount; ++row)
    {
        if (std::strcmp(s_ovDefaultScheduledObjectDistribution[row].m_classType, "ovAccurateRubbleTile") == 0)
            rubble = &s_ovDefaultScheduledObjectDistribution[row];
    }
    ASSERT_NE(rubble, nullptr);
    bkAnimationManager::Startup();
    // The docks' third sub-level also pools the defeated Zuviz, which builds on its model.
    bkAnimationPrototype* wreck = bkTest::MakePrototype("AnimProto_ZuvizDefeat");
    bkAnimationManager::AddPrototype(wreck);
    for (const auto& [section, pooled] : {std::pair{"Arena", true}, std::pair{"Plain", false}})
    {
        SCOPED_TRACE(section);
        StartWith(section);
        ovScheduledObjectArchive archive;
        EXPECT_EQ(archive.FindFirstObject(rubble->m_creationMethod) != nullptr, pooled);
    }
    bkAnimationManager::Shutdown();
    delete wreck;
}

} // namespace configuredLevelTest
