#pragma once
// The progress kept on the memory card: which sub-levels are open, which rewards are unlocked and
// whether the opening cinematic has been watched. Program start opens sub-levels 0 to 7.

#include "game/core/OV_MetaGameTypes.h"

#include <cstdint>

class hrSerialiser;

class ovMetaGamePersistentData
{
public:
    static constexpr uint32_t c_version = 4;
    static constexpr const char* c_blockType = "ORVCGame";

    enum SerialiseResult
    {
        SerialiseResult_Ok,
        // A block of another version was read: nothing changed, the block was passed over.
        SerialiseResult_VersionMismatch,
        // The stream went bad (a damaged or short block, or a write that did not fit): nothing
        // changed when reading.
        SerialiseResult_Failed,
    };

    static void Startup() {}
    static void Shutdown() {}

    // Writes the "ORVCGame" block, or reads one and replaces every flag only when the whole block
    // is sound and of version 4.
    static SerialiseResult Serialise(hrSerialiser& serialiser);

    // Opens sub-levels 0 to subLevel (0 to 30).
    static void MakeSubLevelAvailable(ovMetaGameSubLevel subLevel);
    // Opens rewards 0 to reward - 1.
    static void MakeRewardAvailable(ovMetaGameReward reward);
    // Sub-level i is open exactly when i <= subLevel as unsigned numbers: sub-level 0 stays open and
    // a negative value opens everything.
    static void SetLastAvailableSubLevel(ovMetaGameSubLevel subLevel);
    // 29 when cheat 0 or m_unlockLevels is on; else the highest open sub-level of 0 to 29, or -1.
    static ovMetaGameSubLevel GetLastAvailableSubLevel();

    static bool IsSubLevelAvailable(ovMetaGameSubLevel subLevel) { return s_subLevelAvailable[subLevel]; }
    static bool IsRewardAvailable(ovMetaGameReward reward) { return s_rewardAvailable[reward]; }
    static void SetOpeningCinematicWatched(bool watched) { s_openingCinematicWatched = watched; }
    static bool GetOpeningCinematicWatched() { return s_openingCinematicWatched; }

    // Back to the values of program start (tests).
    static void ResetToInitialValues();

private:
    static bool s_openingCinematicWatched;
    static bool s_subLevelAvailable[c_ovMetaGameSubLevelCount];
    static bool s_rewardAvailable[c_ovMetaGameRewardCount];
};
