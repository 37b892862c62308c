#include "game/frontend/OV_UIScreenList.h"

#include "game/frontend/screens/OV_Screen.h"
#include "game/frontend/screens/OV_ScreenInGame.h"
#include "game/frontend/screens/OV_ScreenNameEntry.h"
#include "game/frontend/screens/OV_ScreenNewGame.h"
#include "game/frontend/screens/OV_ScreenTitle.h"

namespace ovUIScreenList
{

// An entry gets its registration (ovUIRegisterClass) with its class.
const ovUIFactoryEntry<qkScreen> g_entries[c_count] = {
    {"OVScreenBrfBriefing", nullptr},
    {"OVScreenBrfBriefingConfirm", nullptr},
    {"OVScreenInGControlConfig", nullptr},
    {"OVScreenInGControllerMissing", &ovUIRegisterClass<ovScreenInGControllerMissing, qkScreen>},
    {"OVScreenInGMemCard", nullptr},
    {"OVScreenInGMemCardSpaceCheck", nullptr},
    {"OVScreenInGMemCardFormat", nullptr},
    {"OVScreenInGMemGame", nullptr},
    {"OVScreenInGMemGameOverwriteConfirm", nullptr},
    {"OVScreenInGMemGameSave", nullptr},
    {"OVScreenInGOptions", nullptr},
    {"OVScreenInGOptionsAudio", nullptr},
    {"OVScreenInGOptionsVideo", nullptr},
    {"OVScreenInGPause", &ovUIRegisterClass<ovScreenInGPause, qkScreen>},
    {"OVScreenInGQuitConfirm", &ovUIRegisterClass<ovScreenInGQuitConfirm, qkScreen>},
    {"OVScreenLanLanguage", &ovUIRegisterClass<ovScreenLanLanguage, qkScreen>},
    {"OVScreenPoGGameOver", nullptr},
    {"OVScreenPoGHighScoreNameEntry", &ovUIRegisterClass<ovScreenPoGHighScoreNameEntry, qkScreen>},
    {"OVScreenPoGLevelScores", nullptr},
    {"OVScreenPoGMemCard", nullptr},
    {"OVScreenPoGMemCardFormat", nullptr},
    {"OVScreenPoGMemCardSpaceCheck", nullptr},
    {"OVScreenPoGMemGame", nullptr},
    {"OVScreenPoGMemGameOverwriteConfirm", nullptr},
    {"OVScreenPoGMemGameSave", nullptr},
    {"OVScreenPoGSubLevelTime", nullptr},
    {"OVScreenPrGBoss", nullptr},
    {"OVScreenPrGCharacter", nullptr},
    {"OVScreenPrGClassified", nullptr},
    {"OVScreenPrGClassified3DViewerAjent", nullptr},
    {"OVScreenPrGClassified3DViewerAlien", nullptr},
    {"OVScreenPrGClassifiedMakingOf", nullptr},
    {"OVScreenPrGControlConfig", nullptr},
    {"OVScreenPrGCredits", nullptr},
    {"OVScreenPrGHertz", nullptr},
    {"OVScreenPrGHighScores", nullptr},
    {"OVScreenPrGLevel", nullptr},
    {"OVScreenPrGLevelRestartOrContinue", nullptr},
    {"OVScreenPrGMain", nullptr},
    {"OVScreenPrGMemCard", nullptr},
    {"OVScreenPrGMemCardFormat", nullptr},
    {"OVScreenPrGMemCardSpaceCheck", nullptr},
    {"OVScreenPrGMemGame", nullptr},
    {"OVScreenPrGMemGameDeleting", nullptr},
    {"OVScreenPrGMemGameLoading", nullptr},
    {"OVScreenPrGMemGameLoadOrDelete", nullptr},
    {"OVScreenPrGMemGameNameEntry", &ovUIRegisterClass<ovScreenPrGMemGameNameEntry, qkScreen>},
    {"OVScreenPrGMemGameNewGame", &ovUIRegisterClass<ovScreenPrGMemGameNewGame, qkScreen>},
    {"OVScreenPrGOptions", nullptr},
    {"OVScreenPrGOptionsAudio", nullptr},
    {"OVScreenPrGOptionsGame", nullptr},
    {"OVScreenPrGOptionsSaving", nullptr},
    {"OVScreenPrGOptionsVideo", nullptr},
    {"OVScreenPrGWeapon", nullptr},
    {"OVScreenSplash", &ovUIRegisterClass<ovScreenSplash, qkScreen>},
    {"OVScreenTitMemCard", nullptr},
    {"OVScreenTitMemCardBootSpaceCheck", nullptr},
    {"OVScreenTitMemCardFormat", nullptr},
    {"OVScreenTitMemCardSpaceCheck", nullptr},
    {"OVScreenTitMemGame", nullptr},
    {"OVScreenTitMemGameDeleting", nullptr},
    {"OVScreenTitMemGameLoading", nullptr},
    {"OVScreenTitMemGameLoadOrDelete", nullptr},
    {"OVScreenTitMemGameNameEntry", &ovUIRegisterClass<ovScreenTitMemGameNameEntry, qkScreen>},
    {"OVScreenTitMemGameNewGame", &ovUIRegisterClass<ovScreenTitMemGameNewGame, qkScreen>},
    {"OVScreenTitTitle", &ovUIRegisterClass<ovScreenTitTitle, qkScreen>},
};

namespace
{

struct ItemNeedsRow
{
    const kswString* m_type;
    const ovScreenItemNeeds* m_needs;
};

const ItemNeedsRow c_itemNeeds[] = {
    {&ovScreenInGPause::s_type, &ovScreenInGPause::c_items},
    {&ovScreenInGQuitConfirm::s_type, &ovScreenInGQuitConfirm::c_items},
    {&ovScreenLanLanguage::s_type, &ovScreenLanLanguage::c_items},
    {&ovScreenPoGHighScoreNameEntry::s_type, &ovScreenPoGHighScoreNameEntry::c_items},
    {&ovScreenPrGMemGameNameEntry::s_type, &ovScreenPrGMemGameNameEntry::c_items},
    {&ovScreenPrGMemGameNewGame::s_type, &ovScreenPrGMemGameNewGame::c_items},
    {&ovScreenTitMemGameNameEntry::s_type, &ovScreenTitMemGameNameEntry::c_items},
    {&ovScreenTitMemGameNewGame::s_type, &ovScreenTitMemGameNewGame::c_items},
    {&ovScreenTitTitle::s_type, &ovScreenTitTitle::c_items},
};

} // namespace

const ovScreenItemNeeds* FindItemNeeds(const kswString& type)
{
    for (const ItemNeedsRow& row : c_itemNeeds)
        if (*row.m_type == type)
            return row.m_needs;
    return nullptr;
}

void Install()
{
    ovUISystem::SetScreenList({g_entries, c_count});
}

} // namespace ovUIScreenList
