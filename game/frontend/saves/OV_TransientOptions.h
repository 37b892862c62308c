#pragma once
// The state of the run that is never saved and carries from one phase to the next: the game
// context, the language, the chosen card and save position, the save name of each position, whether
// the options need saving, why the last sub-level ended and the cheat flags.

#include "game/frontend/saves/OV_MemoryCard.h"

#include "support/KSW_String.h"

#include <cstdint>

// A save position 0, 1 or 2 ("A", "B", "C"); -1 none chosen.
using ovMetaGameSaveGamePos = int32_t;
constexpr int32_t c_ovMetaGameSaveGamePosCount = 3;

// The running phase, set by the shell before each phase.
enum ovGameContext : int32_t
{
    ovGameContext_None = -1,
    ovGameContext_ConfigMenu = 0,
    ovGameContext_StartupFilms = 1,
    ovGameContext_UIDataConverter = 3,
    ovGameContext_Title = 4,
    ovGameContext_OpeningCinematic = 5,
    ovGameContext_PreGame = 6,
    ovGameContext_Briefing = 7,
    ovGameContext_InGame = 8,
    ovGameContext_PostGame = 9,
};

enum ovLanguageName : int32_t
{
    ovLanguageName_None = -1,
    ovLanguageName_EnglishUK = 0,
    ovLanguageName_EnglishUSA = 1,
    ovLanguageName_French = 2,
    ovLanguageName_German = 3,
    ovLanguageName_Italian = 4,
    ovLanguageName_Spanish = 5,
};

// Why the last in-game run ended; the shell sets None before each run.
enum ovSubLevelFinishReason : int32_t
{
    ovSubLevelFinishReason_None = -1,
    ovSubLevelFinishReason_Completed = 0,
    ovSubLevelFinishReason_PlayerDied = 1,
    ovSubLevelFinishReason_Ended = 2,
};

// Cheat flags: 0 opens every sub-level, 6 gives every weapon its highest level.
using ovCheat = int32_t;
constexpr int32_t c_ovCheatCount = 14;
constexpr ovCheat ovCheat_AllSubLevels = 0;
constexpr ovCheat ovCheat_AllWeaponLevels = 6;

class ovTransientOptions
{
public:
    static void SetGameContext(ovGameContext context) { s_gameContext = context; }
    static ovGameContext GetGameContext() { return s_gameContext; }

    static void SetLanguage(ovLanguageName language) { s_language = language; }
    // The chosen language; when none was chosen, the configuration's m_languageName decides without
    // storing anything: "English" is UK English in the European region and US English elsewhere,
    // then "French", "German", "Italian", "Spanish". Any other name is fatal.
    static ovLanguageName GetLanguage();

    static void SetSubLevelFinishReason(ovSubLevelFinishReason reason) { s_subLevelFinishReason = reason; }
    static ovSubLevelFinishReason GetSubLevelFinishReason() { return s_subLevelFinishReason; }

    // Port and slot -1, -1: the player goes on without a card.
    static void SetMemoryCardPortSlot(ovMemoryCardPort port, ovMemoryCardSlot slot)
    {
        s_memCardPort = port;
        s_memCardSlot = slot;
    }
    static void GetMemoryCardPortSlot(ovMemoryCardPort& port, ovMemoryCardSlot& slot)
    {
        port = s_memCardPort;
        slot = s_memCardSlot;
    }

    static void SetSaveGamePosition(ovMetaGameSaveGamePos pos) { s_saveGamePos = pos; }
    static ovMetaGameSaveGamePos GetSaveGamePosition() { return s_saveGamePos; }

    // The save name of position 0 to 2, as read from the card or entered.
    static void SetSaveGameName(ovMetaGameSaveGamePos pos, const kswString& name) { s_saveGameName[pos] = name; }
    static kswString& GetSaveGameName(ovMetaGameSaveGamePos pos) { return s_saveGameName[pos]; }
    static void EmptySaveGameName(ovMetaGameSaveGamePos pos) { s_saveGameName[pos].clear(); }

    static void SetOptionsNeedSaving(bool needSaving) { s_optionsNeedSaving = needSaving; }
    static bool GetOptionsNeedSaving() { return s_optionsNeedSaving; }

    static bool IsCheatEnabled(ovCheat cheat) { return s_cheatEnabled[cheat]; }
    // True when any cheat flag is set.
    static bool AnyCheatEnabled();
    // The game itself sets no cheat; debug tools and tests do.
    static void SetCheatEnabled(ovCheat cheat, bool enabled) { s_cheatEnabled[cheat] = enabled; }

private:
    static ovGameContext s_gameContext;
    static ovLanguageName s_language;
    static ovSubLevelFinishReason s_subLevelFinishReason;
    static bool s_cheatEnabled[c_ovCheatCount];
    static ovMemoryCardPort s_memCardPort;
    static ovMemoryCardSlot s_memCardSlot;
    static ovMetaGameSaveGamePos s_saveGamePos;
    static kswString s_saveGameName[c_ovMetaGameSaveGamePosCount];
    static bool s_optionsNeedSaving;
};
