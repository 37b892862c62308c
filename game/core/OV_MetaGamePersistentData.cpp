/*
 * Keeps the saved progress as static flags and moves them to and from a versioned block. The
 * setters change the flags in memory alone; nothing reaches a stream until Serialise runs, and the
 * same call sequence serves both directions, with the serialiser deciding which. The sub-level
 * setters and the reward setter work on whole runs of flags starting at 0, so progress normally
 * has no gaps.
 */
#include "game/core/OV_MetaGamePersistentData.h"

#include "game/frontend/saves/OV_TransientOptions.h"

#include "shell/SH_GameConfig.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Trace.h"

bool ovMetaGamePersistentData::s_openingCinematicWatched = false;
// The eight listed values open 0 to 7; the remaining elements are zero-initialised to false.
// ResetToInitialValues has to give the same result.
bool ovMetaGamePersistentData::s_subLevelAvailable[c_ovMetaGameSubLevelCount] = {true, true, true, true,
                                                                                 true, true, true, true};
bool ovMetaGamePersistentData::s_rewardAvailable[c_ovMetaGameRewardCount] = {};

void ovMetaGamePersistentData::ResetToInitialValues()
{
    s_openingCinematicWatched = false;
    for (int32_t i = 0; i < c_ovMetaGameSubLevelCount; ++i)
        s_subLevelAvailable[i] = i <= 7;
    for (bool& reward : s_rewardAvailable)
        reward = false;
}

// "ORVCGame" block (binary, 56 bytes):
//   '~' "ORVCGame" NUL | name flag 0 | int32 length 45 | uint32 version 4 |
//   opening cinematic watched (1 byte) | sub-levels 0 to 30 available (31 bytes) |
//   rewards 0 to 4 available (5 bytes)
ovMetaGamePersistentData::SerialiseResult ovMetaGamePersistentData::Serialise(hrSerialiser& serialiser)
{
    const bool reading = serialiser.Input();
    // Read into copies: a damaged or old block must leave the player's progress as it was.
    bool watched = s_openingCinematicWatched;
    bool subLevels[c_ovMetaGameSubLevelCount];
    bool rewards[c_ovMetaGameRewardCount];
    for (int32_t i = 0; i < c_ovMetaGameSubLevelCount; ++i)
        subLevels[i] = s_subLevelAvailable[i];
    for (int32_t i = 0; i < c_ovMetaGameRewardCount; ++i)
        rewards[i] = s_rewardAvailable[i];

    serialiser.BeginBlock(c_blockType);
    unsigned int version = c_version;
    serialiser.Serialise(version);
    // Good is tested first so that a failed read of the version falls through to the common check
    // below and returns Failed, not VersionMismatch.
    if (reading && serialiser.Good() && version != c_version)
    {
        kswPlatformOutputDebugString("ovMetaGamePersistentData::Serialise() -- Trying to load an invalid "
                                     "savegame (metagame version mismatch)\n");
        serialiser.ExitBlock();
        return SerialiseResult_VersionMismatch;
    }
    serialiser.Serialise(watched);
    for (bool& available : subLevels)
        serialiser.Serialise(available);
    for (bool& available : rewards)
        serialiser.Serialise(available);
    serialiser.EndBlock();
    if (!serialiser.Good())
        return SerialiseResult_Failed;

    // Reached only with a good stream, so the live flags change all together or not at all.
    if (reading)
    {
        s_openingCinematicWatched = watched;
        for (int32_t i = 0; i < c_ovMetaGameSubLevelCount; ++i)
            s_subLevelAvailable[i] = subLevels[i];
        for (int32_t i = 0; i < c_ovMetaGameRewardCount; ++i)
            s_rewardAvailable[i] = rewards[i];
    }
    return SerialiseResult_Ok;
}

// Only ever opens: sub-levels above the given one keep their state. A negative value opens
// nothing.
void ovMetaGamePersistentData::MakeSubLevelAvailable(ovMetaGameSubLevel subLevel)
{
    for (ovMetaGameSubLevel i = 0; i <= subLevel; ++i)
        s_subLevelAvailable[i] = true;
}

void ovMetaGamePersistentData::MakeRewardAvailable(ovMetaGameReward reward)
{
    // The bound is exclusive, unlike the one for sub-levels: 2 opens rewards 0 and 1, and 0 opens
    // none.
    for (ovMetaGameReward i = 0; i < reward; ++i)
        s_rewardAvailable[i] = true;
}

// Unlike MakeSubLevelAvailable this also closes: 3 leaves 0 to 3 open and shuts 4 to 30.
void ovMetaGamePersistentData::SetLastAvailableSubLevel(ovMetaGameSubLevel subLevel)
{
    for (uint32_t i = 0; i < static_cast<uint32_t>(c_ovMetaGameSubLevelCount); ++i)
        s_subLevelAvailable[i] = i <= static_cast<uint32_t>(subLevel);
}

ovMetaGameSubLevel ovMetaGamePersistentData::GetLastAvailableSubLevel()
{
    if (ovTransientOptions::IsCheatEnabled(ovCheat_AllSubLevels) || shConfiguration().m_unlockLevels)
        return ovMetaGameSubLevel_Empty;
    // Searches downwards, so closed sub-levels below the result do not matter.
    for (ovMetaGameSubLevel i = ovMetaGameSubLevel_Empty; i >= 0; --i)
    {
        if (s_subLevelAvailable[i])
            return i;
    }
    return ovMetaGameSubLevel_None;
}
