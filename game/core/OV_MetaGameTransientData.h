#pragma once
// The state of the current run above the level (sub-level, mode, each player's character, lives,
// health, weapons, score, pick-ups and statistics, per-level difficulty multipliers) and the fixed
// tables of the game's levels and sub-levels.

#include "game/core/OV_MetaGameStatistics.h"
#include "game/core/OV_MetaGameTypes.h"

#include "support/KSW_String.h"

#include <cstdint>

class shGameConfig;

class ovMetaGameTransientData
{
public:
    struct PlayerData
    {
        ovMetaGameCharacter m_character = ovMetaGameCharacter_None;
        int32_t m_lives = 0;
        float m_health = 0.0f;
        int32_t m_weaponLevels[c_ovMetaGamePlayerWeaponCount] = {-1, -1, -1, -1, -1, -1}; // -1: not owned
        ovMetaGamePlayerWeapon m_currentWeapon = -1;
        int32_t m_smartBombAmmo = 0;
        int32_t m_pickupCount = 0;
        uint64_t m_score = 0;
        ovMetaGameStatistics m_statistics[ovMetaGameStatisticsType_Count];
    };

    struct SubLevelName
    {
        const char* directory;
        const char* file;
    };

    // Directory and file of each sub-level; 29 is empty and 30 comes from the configuration.
    static const SubLevelName c_ovMetaGameTransientData_LevelName[c_ovMetaGameSubLevelCount];
    // The levels this disc holds, by the sub-level they play as: the front end's choice of one of
    // these sub-levels loads the disc's folder and scene in place of the game's own.
    struct DiscLevel
    {
        ovMetaGameSubLevel subLevel;
        SubLevelName name;
    };
    static const DiscLevel c_ovMetaGameTransientData_DiscLevel[];
    static const int32_t c_ovMetaGameTransientData_DiscLevelCount;
    // The disc's level of the sub-level, null when the disc has none.
    static const SubLevelName* FindDiscLevel(ovMetaGameSubLevel subLevel);
    // The first sub-level of each level.
    static const int32_t c_ovMetaGameTransientData_FirstSubLevel[c_ovMetaGameLevelCount];
    // Seconds.
    static const float c_ovMetaGameTransientData_SubLevelParTime[c_ovMetaGameSubLevelCount];
    // Per level, per band of the player's pick-up count.
    static const float c_ovMetaGameTransientData_LevelPickupProbabilities[c_ovMetaGameLevelCount][7];

    // Takes the configured level's directory and file, sets every multiplier to 1, creates the
    // player data (2 players when m_multiplayer is set) and loads the multipliers' data file through
    // the installed loader. Fatal when started.
    static void Startup();
    // Deletes the player data and the configured names. Fatal when not started.
    static void Shutdown();
    // The start of a new game: the configured level and the player count taken afresh, players at
    // their starting values, the sub-level -1 or, with m_skipUI, the configured one: the section's
    // m_subLevel when it gives one or m_level, else the sub-level whose directory m_sceneDirectory
    // names, else 30. Fatal for an m_ajentName other than Quin and Wyck, for a negative m_numLives,
    // and, naming the section and the value, for an m_subLevel or m_level outside the tables (or an
    // m_level that does not hold the sub-level) and for a configured level whose collision scene is
    // not on the disc. Mode and multipliers stay.
    static void ResetAll();
    // After a completed sub-level: the next one (at most 29) is opened, with rewards at 7, 8 and 27.
    static void IncrementSubLevel();
    // Whether the disc holds the sub-level's level (its collision scene): the disc's own levels, the
    // configured one, or the game's folder of it. Never the empty sub-level 29 or one outside 0 to 30.
    static bool IsSubLevelOnDisc(ovMetaGameSubLevel subLevel);

    static bool IsStarted() { return s_started; }
    // How many player records exist: those made at start-up.
    static int32_t GetPlayerRecordCount() { return s_playerCount; }
    static void SetSubLevel(ovMetaGameSubLevel subLevel) { s_subLevel = subLevel; }
    static ovMetaGameSubLevel GetSubLevel() { return s_subLevel; }
    static void SetMode(ovMetaGameMode mode) { s_mode = mode; }
    static ovMetaGameMode GetMode() { return s_mode; }
    // 2 when m_multiplayer is set, else 1.
    static int32_t GetNumPlayers();

    static void SetCharacter(ovMetaGamePlayer player, ovMetaGameCharacter character)
    {
        s_playerData[player].m_character = character;
    }
    static ovMetaGameCharacter GetCharacter(ovMetaGamePlayer player)
    {
        return s_playerData[player].m_character;
    }
    static void SetPlayerLives(ovMetaGamePlayer player, int32_t lives)
    {
        s_playerData[player].m_lives = lives;
    }
    static int32_t GetPlayerLives(ovMetaGamePlayer player) { return s_playerData[player].m_lives; }
    static void SetPlayerHealth(ovMetaGamePlayer player, float health)
    {
        s_playerData[player].m_health = health;
    }
    static float GetPlayerHealth(ovMetaGamePlayer player) { return s_playerData[player].m_health; }
    static void SetSmartBombAmmo(ovMetaGamePlayer player, int32_t ammo)
    {
        s_playerData[player].m_smartBombAmmo = ammo;
    }
    static int32_t GetSmartBombAmmo(ovMetaGamePlayer player) { return s_playerData[player].m_smartBombAmmo; }
    static void SetPickupCount(ovMetaGamePlayer player, int32_t count)
    {
        s_playerData[player].m_pickupCount = count;
    }
    static int32_t GetPickupCount(ovMetaGamePlayer player) { return s_playerData[player].m_pickupCount; }
    static void SetScore(ovMetaGamePlayer player, uint64_t score) { s_playerData[player].m_score = score; }
    static uint64_t GetScore(ovMetaGamePlayer player) { return s_playerData[player].m_score; }
    static void SetCurrentWeapon(ovMetaGamePlayer player, ovMetaGamePlayerWeapon weapon)
    {
        s_playerData[player].m_currentWeapon = weapon;
    }
    static ovMetaGamePlayerWeapon GetCurrentWeapon(ovMetaGamePlayer player)
    {
        return s_playerData[player].m_currentWeapon;
    }
    static void SetWeaponLevel(ovMetaGamePlayer player, ovMetaGamePlayerWeapon weapon, int32_t level)
    {
        s_playerData[player].m_weaponLevels[weapon] = level;
    }
    // The stored level; while cheat 6 is on the weapon's highest level instead (its manager's
    // firing traits - 1), -1 when the weapon has no manager.
    static int32_t GetWeaponLevel(ovMetaGamePlayer player, ovMetaGamePlayerWeapon weapon);
    static ovMetaGameStatistics& GetStatisticsInstance(ovMetaGameStatisticsType type, ovMetaGamePlayer player)
    {
        return s_playerData[player].m_statistics[type];
    }

    static void SetLevelDifficultyMultiplier(ovMetaGameLevel level, ovMetaGameDifficultyMultiplierType type,
                                             float value)
    {
        s_levelDifficultyMultiplier[level][type] = value;
    }
    static float GetLevelDifficultyMultiplier(ovMetaGameLevel level, ovMetaGameDifficultyMultiplierType type)
    {
        return s_levelDifficultyMultiplier[level][type];
    }

    // The level of the current sub-level (0 to 14), -1 before the first.
    static ovMetaGameLevel GetWholeLevel();
    // The level of the sub-level among levels 0 to 13 (so 30 counts as 13), -1 before the first.
    static ovMetaGameLevel GetLevelContainingSubLevel(ovMetaGameSubLevel subLevel);
    static ovMetaGameSubLevel GetFirstSubLevel(ovMetaGameLevel level)
    {
        return c_ovMetaGameTransientData_FirstSubLevel[level];
    }
    // Whether the sub-level starts one of levels 0 to 13; false below 0 and for 30.
    static bool IsSubLevelFirstOfLevel(ovMetaGameSubLevel subLevel);
    static float GetSubLevelParTime(ovMetaGameSubLevel subLevel)
    {
        return c_ovMetaGameTransientData_SubLevelParTime[subLevel];
    }
    // The chance that a dying creature drops a pick-up for the player: the current level's entry for
    // the band of the player's pick-up count, times the level's pick-up multiplier.
    static float GetProbabilityOfPickupDropping(ovMetaGamePlayer player);

    // The current sub-level's file (directory) name in the opening cinematic and in game, empty in
    // the other known contexts, unchanged in unknown ones. Fatal in context -1 or 10, and for a
    // current sub-level outside 0 to 30 where a name is given.
    static void GetSubLevelFileName(kswString& out);
    static void GetSubLevelDirectoryName(kswString& out);

    // Equal when the letters of both match without case, every other character skipped, and both
    // end together (a string ending in a letter never equals one that ends in a separator). Two
    // empty strings are equal.
    static bool StringCompareNoCaseAlphaNumOnly(const kswString& a, const kswString& b);

    // A file of a directory: the two joined by one '/' (none added after a directory ending in '/' or
    // '\\'); an empty directory gives the name alone.
    static kswString JoinFileName(const kswString& directory, const char* name);

    // Where the neighbours are reached (installed by the weapon and creature systems): the number of
    // firing traits of a player weapon's manager (-1 without a manager), and the loader of the
    // per-level difficulty multipliers. Null: no managers, nothing loaded.
    using FiringTraitCountQuery = int32_t (*)(ovMetaGamePlayerWeapon weapon);
    using MultiplierLoader = void (*)();
    static void SetFiringTraitCountQuery(FiringTraitCountQuery query) { s_firingTraitCountQuery = query; }
    static void SetMultiplierLoader(MultiplierLoader loader) { s_multiplierLoader = loader; }

private:
    // The directory, file and sub-level of the configured level (sub-level 30 or the one it names).
    static void TakeConfiguredLevel(const shGameConfig& config);
    // The sub-level the section's m_subLevel and m_level give, checked as ResetAll says.
    static ovMetaGameSubLevel ConfiguredSubLevel(const shGameConfig& config);
    static void GetSubLevelName(kswString& out, bool directory, const char* operation);

    static ovMetaGameSubLevel s_subLevel;
    static ovMetaGameMode s_mode;
    static bool s_started;
    static kswString s_gameConfigLevelDir;
    static kswString s_gameConfigLevelFile;
    static ovMetaGameSubLevel s_gameConfigSubLevel;
    static float s_levelDifficultyMultiplier[c_ovMetaGameLevelCount]
                                            [ovMetaGameDifficultyMultiplierType_Count];
    static PlayerData* s_playerData;
    static int32_t s_playerCount;
    static FiringTraitCountQuery s_firingTraitCountQuery;
    static MultiplierLoader s_multiplierLoader;
};
