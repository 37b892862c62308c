/*
 * Defines the state carried between phases and works out the language when none was set. The state
 * is static and starts as "none chosen", with no cheats and no need to save.
 */
#include "game/frontend/saves/OV_TransientOptions.h"

#include "shell/SH_GameConfig.h"

#include "support/KSW_Fatal.h"
#include "support/UT_RegionAndBroadcast.h"

#include <cstring>

ovGameContext ovTransientOptions::s_gameContext = ovGameContext_None;
ovLanguageName ovTransientOptions::s_language = ovLanguageName_None;
ovSubLevelFinishReason ovTransientOptions::s_subLevelFinishReason = ovSubLevelFinishReason_None;
bool ovTransientOptions::s_cheatEnabled[c_ovCheatCount] = {};
ovMemoryCardPort ovTransientOptions::s_memCardPort = -1;
ovMemoryCardSlot ovTransientOptions::s_memCardSlot = -1;
// The starting -1 is not an index into s_saveGameName; a position must be chosen before it is used
// to get a name.
ovMetaGameSaveGamePos ovTransientOptions::s_saveGamePos = -1;
kswString ovTransientOptions::s_saveGameName[c_ovMetaGameSaveGamePosCount];
bool ovTransientOptions::s_optionsNeedSaving = false;

ovLanguageName ovTransientOptions::GetLanguage()
{
    if (s_language != ovLanguageName_None)
        return s_language;
    const char* name = shConfiguration().m_languageName;
    // A null name becomes an empty one so that strcmp gets a valid string; it matches no language
    // and ends in the fatal error.
    if (name == nullptr)
        name = "";
    // The comparison is exact, so "english" is not accepted.
    if (std::strcmp(name, "English") == 0)
        return utRegionAndBroadcast::GetRegion() == utRegion_Europe ? ovLanguageName_EnglishUK
                                                                    : ovLanguageName_EnglishUSA;
    if (std::strcmp(name, "French") == 0)
        return ovLanguageName_French;
    if (std::strcmp(name, "German") == 0)
        return ovLanguageName_German;
    if (std::strcmp(name, "Italian") == 0)
        return ovLanguageName_Italian;
    if (std::strcmp(name, "Spanish") == 0)
        return ovLanguageName_Spanish;
    KSW_FATAL("ovTransientOptions: unrecognised language in .ini file!\n");
}

bool ovTransientOptions::AnyCheatEnabled()
{
    for (bool enabled : s_cheatEnabled)
    {
        if (enabled)
            return true;
    }
    return false;
}
