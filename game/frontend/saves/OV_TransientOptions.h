#pragma once
// The state of the run that is never saved and carries from one phase to the next: the game
// context, the language, why the last sub-level ended and the cheat flags.

#include <cstdint>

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
};
