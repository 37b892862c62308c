#pragma once
// Value types of the meta-game, passed between many subsystems.

#include <cstdint>

// Sub-levels 0 to 28 are the game's own, 29 is an empty end entry and 30 the level named in the
// configuration (m_sceneDirectory, m_defaultScene).
using ovMetaGameSubLevel = int32_t;
constexpr ovMetaGameSubLevel ovMetaGameSubLevel_None = -1;
constexpr ovMetaGameSubLevel ovMetaGameSubLevel_Final = 28;
constexpr ovMetaGameSubLevel ovMetaGameSubLevel_Empty = 29;
constexpr ovMetaGameSubLevel ovMetaGameSubLevel_GameConfig = 30;
constexpr int32_t c_ovMetaGameSubLevelCount = 31;

// Whole levels 0 to 14; 13 holds the empty sub-level and 14 the configured one.
using ovMetaGameLevel = int32_t;
constexpr int32_t c_ovMetaGameLevelCount = 15;

using ovMetaGamePlayer = int32_t;
constexpr int32_t c_ovMetaGameMaxPlayers = 2;

enum ovMetaGameCharacter : int32_t
{
    ovMetaGameCharacter_None = -1,
    ovMetaGameCharacter_Quin = 0,
    ovMetaGameCharacter_Wyck = 1,
};

enum ovMetaGameStatisticsType : int32_t
{
    ovMetaGameStatisticsType_SubLevel = 0,
    ovMetaGameStatisticsType_Level = 1,
    ovMetaGameStatisticsType_Count = 2,
};

// Per-level multipliers: 0 creature health (actor set-up), 1 damage to the player, 2 pick-up drops.
enum ovMetaGameDifficultyMultiplierType : int32_t
{
    ovMetaGameDifficultyMultiplierType_CreatureHealth = 0,
    ovMetaGameDifficultyMultiplierType_PlayerDamage = 1,
    ovMetaGameDifficultyMultiplierType_PickupDrop = 2,
    ovMetaGameDifficultyMultiplierType_Count = 3,
};

// Stored and returned only; the front end gives it meaning.
using ovMetaGameMode = int32_t;

using ovMetaGameReward = int32_t;
constexpr int32_t c_ovMetaGameRewardCount = 5;

// The player weapon types of the weapon system; -1 is none.
using ovMetaGamePlayerWeapon = int32_t;
constexpr int32_t c_ovMetaGamePlayerWeaponCount = 6;
