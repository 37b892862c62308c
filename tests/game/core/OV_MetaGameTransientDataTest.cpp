/*
 * Checks the state of a running game: current sub-level, players, statistics, difficulty
 * multipliers, and the directory and file name of the level to load. It all sits in static data
 * that Startup() and Shutdown() must bracket in pairs, and the fixture has started it before a
 * test begins. ResetAll() begins a new game from the configuration, so tests fill m_config first
 * and then call it. Incrementing the sub-level also writes to the persistent data, which is read
 * back to see what was opened.
 */
#include "tests/game/support/OV_MetaGameFixture.h"

#include <cmath>

namespace
{

class ovMetaGameTransientDataTest : public ovTest::MetaGame
{
};

using Data = ovMetaGameTransientData;

// At namespace scope because the loader lambda in the start-up test captures nothing.
int s_loaderCalls = 0;

} // namespace

TEST_F(ovMetaGameTransientDataTest, LevelsOfSubLevels)
{
    // A level can span several sub-levels: 7 and 9 both belong to level 7, and 10 begins level 8.
    // The two lookups part at sub-level 30, where the containing level is 13 but GetWholeLevel()
    // gives 14, hence a column for each.
    const struct
    {
        ovMetaGameSubLevel subLevel;
        ovMetaGameLevel level;      // GetLevelContainingSubLevel
        ovMetaGameLevel wholeLevel; // GetWholeLevel with it as the current sub-level
        bool first;
    } cases[] = {
        {-1, -1, -1, false}, {0, 0, 0, true},     {6, 6, 6, true},    {7, 7, 7, true},
        {9, 7, 7, false},    {10, 8, 8, true},    {13, 8, 8, false},  {14, 9, 9, true},
        {22, 10, 10, false}, {27, 11, 11, false}, {28, 12, 12, true}, {29, 13, 13, true},
        {30, 13, 14, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.subLevel);
        Data::SetSubLevel(c.subLevel);
        EXPECT_EQ(Data::GetLevelContainingSubLevel(c.subLevel), c.level);
        EXPECT_EQ(Data::GetWholeLevel(), c.wholeLevel);
        EXPECT_EQ(Data::IsSubLevelFirstOfLevel(c.subLevel), c.first);
    }
    EXPECT_EQ(Data::GetFirstSubLevel(9), 14);
    EXPECT_EQ(Data::GetFirstSubLevel(14), 30);
    EXPECT_EQ(Data::GetSubLevelParTime(0), 0.0f);
    EXPECT_EQ(Data::GetSubLevelParTime(15), 100.0f);
    EXPECT_EQ(Data::GetSubLevelParTime(28), 0.0f);
}

TEST_F(ovMetaGameTransientDataTest, PickupDropProbabilityByCountBand)
{
    Data::ResetAll();
    Data::SetLevelDifficultyMultiplier(7, ovMetaGameDifficultyMultiplierType_PickupDrop, 0.5f);
    Data::SetLevelDifficultyMultiplier(14, ovMetaGameDifficultyMultiplierType_PickupDrop, 2.0f);
    // The pickup count picks a base chance, which the level's multiplier then scales. For
    // sub-level 9, in level 7, counts 0 to 2 give 0.2, 3 to 8 give 0.15, 9 gives 0.1, 15 gives
    // 0.05 and from 16 on nothing drops, each times 0.5. Sub-level 30 uses the multiplier of level
    // 14 and returns 2.0 at both counts, so the result is not held to 1.
    const struct
    {
        ovMetaGameSubLevel subLevel;
        int32_t count;
        float probability;
    } cases[] = {
        {9, 0, 0.2f * 0.5f},  {9, 1, 0.2f * 0.5f}, {9, 2, 0.2f * 0.5f},   {9, 3, 0.15f * 0.5f},
        {9, 8, 0.15f * 0.5f}, {9, 9, 0.1f * 0.5f}, {9, 15, 0.05f * 0.5f}, {9, 16, 0.0f},
        {9, 500, 0.0f},       {11, 0, 0.3f},       {24, 12, 0.1f},        {3, 1, 0.0f},
        {30, 0, 2.0f},        {30, 16, 2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.subLevel << " " << c.count);
        Data::SetSubLevel(c.subLevel);
        Data::SetPickupCount(0, c.count);
        EXPECT_FLOAT_EQ(Data::GetProbabilityOfPickupDropping(0), c.probability);
    }
}

TEST_F(ovMetaGameTransientDataTest, IncrementOpensTheNextSubLevelAndRewards)
{
    // Moving on opens the sub-level that is reached, and rewards come with it: the first is open
    // on reaching 7, the second on reaching 8.
    Data::SetSubLevel(6);
    Data::IncrementSubLevel();
    EXPECT_EQ(Data::GetSubLevel(), 7);
    EXPECT_TRUE(ovMetaGamePersistentData::IsRewardAvailable(0));
    EXPECT_FALSE(ovMetaGamePersistentData::IsRewardAvailable(1));

    Data::IncrementSubLevel();
    EXPECT_TRUE(ovMetaGamePersistentData::IsSubLevelAvailable(8));
    EXPECT_FALSE(ovMetaGamePersistentData::IsSubLevelAvailable(9));
    EXPECT_TRUE(ovMetaGamePersistentData::IsRewardAvailable(1));
    EXPECT_FALSE(ovMetaGamePersistentData::IsRewardAvailable(2));

    // SetSubLevel() jumps over the sub-levels in between, yet the step to 27 opens them too, since
    // opening one opens every lower one.
    Data::SetSubLevel(26);
    Data::IncrementSubLevel();
    for (ovMetaGameSubLevel i = 0; i <= 27; ++i)
        EXPECT_TRUE(ovMetaGamePersistentData::IsSubLevelAvailable(i)) << i;
    EXPECT_TRUE(ovMetaGamePersistentData::IsRewardAvailable(3));
    EXPECT_FALSE(ovMetaGamePersistentData::IsRewardAvailable(4));

    // The empty end entry is as far as it goes, and it is opened again.
    ovMetaGamePersistentData::SetLastAvailableSubLevel(5);
    Data::SetSubLevel(29);
    Data::IncrementSubLevel();
    EXPECT_EQ(Data::GetSubLevel(), 29);
    EXPECT_TRUE(ovMetaGamePersistentData::IsSubLevelAvailable(29));
    EXPECT_FALSE(ovMetaGamePersistentData::IsSubLevelAvailable(30));
    Data::SetSubLevel(30);
    Data::IncrementSubLevel();
    EXPECT_EQ(Data::GetSubLevel(), 29);
}

TEST_F(ovMetaGameTransientDataTest, StartupTakesTheConfigurationAndLoadsMultipliers)
{
    // The data is already started and a second Startup() is fatal, so it is shut down first. The
    // configuration and the loader must be in place before Startup(), which uses both.
    Data::Shutdown();
    m_config.m_multiplayer = true;
    m_config.m_sceneDirectory = "levels/test/";
    m_config.m_defaultScene = "testscene";
    s_loaderCalls = 0;
    Data::SetMultiplierLoader(
        []
        {
            ++s_loaderCalls;
            Data::SetLevelDifficultyMultiplier(8, ovMetaGameDifficultyMultiplierType_PlayerDamage, 1.5f);
        });
    Data::Startup();
    EXPECT_EQ(s_loaderCalls, 1);
    EXPECT_EQ(Data::GetNumPlayers(), 2);
    for (ovMetaGameLevel level = 0; level < c_ovMetaGameLevelCount; ++level)
    {
        for (int type = 0; type < ovMetaGameDifficultyMultiplierType_Count; ++type)
        {
            // The loader's 1.5 survives only because the multipliers are set to 1.0 before it
            // runs, not after.
            float expected = level == 8 && type == 1 ? 1.5f : 1.0f;
            EXPECT_EQ(Data::GetLevelDifficultyMultiplier(level, ovMetaGameDifficultyMultiplierType(type)),
                      expected);
        }
    }
    // Players as constructed until the first game starts.
    EXPECT_EQ(Data::GetCharacter(1), ovMetaGameCharacter_None);
    EXPECT_EQ(Data::GetWeaponLevel(1, 5), -1);
    EXPECT_EQ(Data::GetCurrentWeapon(1), -1);
    EXPECT_EQ(Data::GetPlayerHealth(1), 0.0f);

    // Names are given only in a context that has a level, and the GameConfig sub-level takes them
    // from m_sceneDirectory and m_defaultScene.
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    Data::SetSubLevel(ovMetaGameSubLevel_GameConfig);
    kswString name;
    Data::GetSubLevelDirectoryName(name);
    EXPECT_EQ(name, "levels/test/");
    Data::GetSubLevelFileName(name);
    EXPECT_EQ(name, "testscene");

    // An absent scene gives an empty name.
    Data::Shutdown();
    m_config.m_defaultScene = nullptr;
    Data::Startup();
    Data::GetSubLevelFileName(name);
    EXPECT_EQ(name, "");
}

TEST_F(ovMetaGameTransientDataTest, ResetAllStartsANewGame)
{
    // The character name is matched without regard to case. One that matches no character is
    // fatal.
    m_config.m_ajentName = "wYCK";
    m_config.m_numLives = 4;
    Data::SetMode(3);
    Data::SetLevelDifficultyMultiplier(2, ovMetaGameDifficultyMultiplierType_CreatureHealth, 3.0f);
    // Game values are moved away from their start values, so the checks after ResetAll() can tell
    // a reset from a value that was never touched.
    Data::SetSubLevel(12);
    Data::SetScore(0, 99);
    Data::SetWeaponLevel(0, 2, 4);
    Data::SetCurrentWeapon(0, 2);
    Data::SetSmartBombAmmo(0, 5);
    Data::SetPickupCount(0, 6);
    Data::GetStatisticsInstance(ovMetaGameStatisticsType_Level, 0).SetEnemiesKilled(9);

    Data::ResetAll();
    EXPECT_EQ(Data::GetSubLevel(), ovMetaGameSubLevel_None);
    EXPECT_EQ(Data::GetCharacter(0), ovMetaGameCharacter_Wyck);
    EXPECT_EQ(Data::GetPlayerLives(0), 4);
    EXPECT_EQ(Data::GetPlayerHealth(0), 100.0f);
    EXPECT_EQ(Data::GetScore(0), 0u);
    EXPECT_EQ(Data::GetWeaponLevel(0, 2), -1);
    EXPECT_EQ(Data::GetCurrentWeapon(0), -1);
    EXPECT_EQ(Data::GetSmartBombAmmo(0), 0);
    EXPECT_EQ(Data::GetPickupCount(0), 0);
    EXPECT_EQ(Data::GetStatisticsInstance(ovMetaGameStatisticsType_Level, 0).GetEnemiesKilled(), 0u);
    // Mode and multipliers stay.
    EXPECT_EQ(Data::GetMode(), 3);
    EXPECT_EQ(Data::GetLevelDifficultyMultiplier(2, ovMetaGameDifficultyMultiplierType_CreatureHealth), 3.0f);

    // A section committed since start-up may ask for two players and another configured level: the
    // new game has both players and names that level.
    m_config.m_multiplayer = true;
    m_config.m_sceneDirectory = "levels/other/";
    m_config.m_defaultScene = "otherscene";
    Data::ResetAll();
    for (ovMetaGamePlayer player = 0; player < Data::GetNumPlayers(); ++player)
    {
        EXPECT_EQ(Data::GetCharacter(player), ovMetaGameCharacter_Wyck) << player;
        EXPECT_EQ(Data::GetPlayerLives(player), 4) << player;
        EXPECT_EQ(Data::GetPlayerHealth(player), 100.0f) << player;
    }
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    Data::SetSubLevel(ovMetaGameSubLevel_GameConfig);
    kswString name;
    Data::GetSubLevelDirectoryName(name);
    EXPECT_EQ(name, "levels/other/");
    Data::GetSubLevelFileName(name);
    EXPECT_EQ(name, "otherscene");
    // And back to one.
    m_config.m_multiplayer = false;
    Data::ResetAll();
    EXPECT_EQ(Data::GetNumPlayers(), 1);
    EXPECT_EQ(Data::GetPlayerLives(0), 4);
}

TEST_F(ovMetaGameTransientDataTest, SkippedFrontEndTakesTheConfiguredSubLevel)
{
    m_config.m_skipUI = true;
    // With the user interface skipped, ResetAll() looks the configured directory up among the
    // sub-levels, ignoring case and the kind of slash. A directory that matches none gives 30. The
    // closing slash matters: without it levels/docks/piera ends in a letter, which the comparison
    // tested below does not accept.
    const struct
    {
        const char* directory;
        ovMetaGameSubLevel subLevel;
    } cases[] = {
        {"levels/docks/piera/", 7},
        {"LEVELS\\DOCKS\\PIERA\\", 7},
        {"levels/docks/piera", 30},
        {"levels/nuclear/reactor/", 12},
        {"levels/cinema/intro/", 0},
        {"levels/default", 30},
        {"", 29}, // the empty end entry matches an empty directory
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.directory);
        m_config.m_sceneDirectory = c.directory;
        Data::ResetAll();
        EXPECT_EQ(Data::GetSubLevel(), c.subLevel);
    }
}

TEST_F(ovMetaGameTransientDataTest, LetterOnlyComparison)
{
    // Only letters are compared, without case. Digits, spaces and slashes are passed over, so "le
    // vels9/docks//piera/" equals the plain path. Even identical texts differ if they end in a
    // letter, so a path needs its closing separator. An empty text matches another empty one but
    // not a lone slash.
    const struct
    {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {
        {"LEVELS\\DOCKS\\PIERA\\", "levels/docks/piera/", true},
        {"LEVELS\\DOCKS\\PIERA", "levels/docks/piera/", false},
        {"levels/docks/piera", "levels/docks/piera", false}, // ends in a letter
        {"", "", true},
        {"", "/", false},
        {"a/", "", false},
        {"le vels9/docks//piera/", "levels/docks/piera/", true},
        {"levels/docks/pierb/", "levels/docks/piera/", false},
        {"levels/docks/", "levels/docks/piera/", false},
        {"/", "//", true},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(Data::StringCompareNoCaseAlphaNumOnly(c.a, c.b), c.equal) << c.a << " | " << c.b;
        // Swapping the arguments must not change the answer, even when one text runs out first.
        EXPECT_EQ(Data::StringCompareNoCaseAlphaNumOnly(c.b, c.a), c.equal) << c.b << " | " << c.a;
    }
}

TEST_F(ovMetaGameTransientDataTest, SubLevelNamesFollowTheGameContext)
{
    // A sub-level this disc holds no level of: the game's own names.
    Data::SetSubLevel(10);
    // The opening cinematic and the game itself give the names of sub-level 10. Context 11 touches
    // nothing, and the other contexts in the table clear the string.
    const struct
    {
        int32_t context;
        const char* file; // null: left unchanged
        const char* directory;
    } cases[] = {
        {ovGameContext_OpeningCinematic, "pondsa", "levels/nuclear/pondsa/"},
        {ovGameContext_InGame, "pondsa", "levels/nuclear/pondsa/"},
        {ovGameContext_ConfigMenu, "", ""},
        {ovGameContext_StartupFilms, "", ""},
        {2, "", ""},
        {ovGameContext_UIDataConverter, "", ""},
        {ovGameContext_Title, "", ""},
        {ovGameContext_PreGame, "", ""},
        {ovGameContext_Briefing, "", ""},
        {ovGameContext_PostGame, "", ""},
        {11, nullptr, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.context);
        ovTransientOptions::SetGameContext(ovGameContext(c.context));
        // A start value that is no real name tells a cleared string from one left alone.
        kswString file = "unchanged";
        kswString directory = "unchanged";
        Data::GetSubLevelFileName(file);
        Data::GetSubLevelDirectoryName(directory);
        EXPECT_EQ(file, c.file != nullptr ? c.file : "unchanged");
        EXPECT_EQ(directory, c.directory != nullptr ? c.directory : "unchanged");
    }
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    Data::SetSubLevel(ovMetaGameSubLevel_Empty);
    kswString file = "unchanged";
    Data::GetSubLevelFileName(file);
    EXPECT_EQ(file, "");
}

TEST_F(ovMetaGameTransientDataTest, WeaponLevelCheatAsksTheWeaponManagers)
{
    // The stored level 2 is set aside while the cheat is on. The answer is then the number of
    // firing traits less one, as levels count from 0: 4 traits give level 3. With no query set, or
    // a count of -1, the level is -1.
    Data::SetWeaponLevel(0, 1, 2);
    EXPECT_EQ(Data::GetWeaponLevel(0, 1), 2);
    ovTransientOptions::SetCheatEnabled(ovCheat_AllWeaponLevels, true);
    EXPECT_EQ(Data::GetWeaponLevel(0, 1), -1); // no weapon managers
    Data::SetFiringTraitCountQuery([](ovMetaGamePlayerWeapon weapon) { return weapon == 1 ? 4 : -1; });
    EXPECT_EQ(Data::GetWeaponLevel(0, 1), 3);
    EXPECT_EQ(Data::GetWeaponLevel(0, 0), -1);
}

TEST_F(ovMetaGameTransientDataTest, FaultsAreFatal)
{
    // EXPECT_DEATH runs its block in a child process, so a configuration or context changed in one
    // block does not reach the next. It matches the text as a regular expression against stderr,
    // which is why the brackets are escaped and the fatal message has to go there.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_config.m_ajentName = "Quinn";
            Data::ResetAll();
        },
        "ovMetaGameTransientData::Startup\\(\\) -- Invalid character in shConfiguration\\(\\).m_ajentName");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            m_config.m_numLives = -2;
            Data::ResetAll();
        },
        "ovMetaGameTransientData::ResetAll\\(\\) -- m_numLives must be >= 0 \\(currently: -2\\)");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            kswString name;
            Data::GetSubLevelFileName(name);
        },
        "ovMetaGameTransientData::GetSubLevelFileName\\(\\) -- Invalid game context");
    // Context 10 is fatal, unlike 11, which leaves the name unchanged.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovTransientOptions::SetGameContext(ovGameContext(10));
            kswString name;
            Data::GetSubLevelDirectoryName(name);
        },
        "ovMetaGameTransientData::GetSubLevelDirectoryName\\(\\) -- Invalid game context");
    // No sub-level has been chosen yet, so the context is valid but the current sub-level is still
    // -1.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovTransientOptions::SetGameContext(ovGameContext_InGame);
            kswString name;
            Data::GetSubLevelDirectoryName(name);
        },
        "ovMetaGameTransientData::GetSubLevelDirectoryName\\(\\) -- Invalid sub-level -1");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Data::Startup();
        },
        "ovMetaGameTransientData::Startup\\(\\) -- Startup/Shutdown mismatch");
    // The first Shutdown() pairs with the fixture's start, so it is the second that must fail.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Data::Shutdown();
            Data::Shutdown();
        },
        "ovMetaGameTransientData::Shutdown\\(\\) -- Startup/Shutdown mismatch");
}

TEST_F(ovMetaGameTransientDataTest, FileNamesJoinTheirDirectoryWithOneSlash)
{
    // A slash goes in only if the directory is not empty and does not already end in a slash or
    // backslash. Existing backslashes stay as they are, and an empty directory gives the bare
    // name, without a leading slash that would make it an absolute path.
    const struct
    {
        const char* directory;
        const char* name;
        const char* joined;
    } cases[] = {
        {"levels/default", "creature_Demo", "levels/default/creature_Demo"},
        {"levels/default/", "LevelDetails.stxt", "levels/default/LevelDetails.stxt"},
        {"\\levels\\a\\", "music.alb", "\\levels\\a\\music.alb"},
        {"", "Creature", "Creature"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ovMetaGameTransientData::JoinFileName(c.directory, c.name), c.joined) << c.directory;
}
