#include "game/frontend/OV_UIScreenList.h"

#include "game/frontend/screens/OV_Screen.h"
#include "game/frontend/screens/OV_ScreenBriefing.h"
#include "game/frontend/screens/OV_ScreenInGame.h"
#include "game/frontend/screens/OV_ScreenOptions.h"
#include "game/frontend/screens/OV_ScreenPreGame.h"
#include "game/frontend/screens/OV_ScreenResults.h"
#include "game/frontend/screens/OV_ScreenTitle.h"

namespace ovUIScreenList
{

// An entry gets its registration (ovUIRegisterClass) with its class.
const ovUIFactoryEntry<qkScreen> g_entries[c_count] = {
    {"OVScreenBrfBriefing", &ovUIRegisterClass<ovScreenBrfBriefing, qkScreen>},
    {"OVScreenBrfBriefingConfirm", &ovUIRegisterClass<ovScreenBrfBriefingConfirm, qkScreen>},
    {"OVScreenInGControlConfig", &ovUIRegisterClass<ovScreenInGControlConfig, qkScreen>},
    {"OVScreenInGControllerMissing", &ovUIRegisterClass<ovScreenInGControllerMissing, qkScreen>},
    {"OVScreenInGMemCard", nullptr},
    {"OVScreenInGMemCardSpaceCheck", nullptr},
    {"OVScreenInGMemCardFormat", nullptr},
    {"OVScreenInGMemGame", nullptr},
    {"OVScreenInGMemGameOverwriteConfirm", nullptr},
    {"OVScreenInGMemGameSave", nullptr},
    {"OVScreenInGOptions", &ovUIRegisterClass<ovScreenInGOptions, qkScreen>},
    {"OVScreenInGOptionsAudio", &ovUIRegisterClass<ovScreenInGOptionsAudio, qkScreen>},
    {"OVScreenInGOptionsVideo", &ovUIRegisterClass<ovScreenInGOptionsVideo, qkScreen>},
    {"OVScreenInGPause", &ovUIRegisterClass<ovScreenInGPause, qkScreen>},
    {"OVScreenInGQuitConfirm", &ovUIRegisterClass<ovScreenInGQuitConfirm, qkScreen>},
    {"OVScreenLanLanguage", &ovUIRegisterClass<ovScreenLanLanguage, qkScreen>},
    {"OVScreenPoGGameOver", &ovUIRegisterClass<ovScreenPoGGameOver, qkScreen>},
    {"OVScreenPoGHighScoreNameEntry", nullptr},
    {"OVScreenPoGLevelScores", &ovUIRegisterClass<ovScreenPoGLevelScores, qkScreen>},
    {"OVScreenPoGMemCard", nullptr},
    {"OVScreenPoGMemCardFormat", nullptr},
    {"OVScreenPoGMemCardSpaceCheck", nullptr},
    {"OVScreenPoGMemGame", nullptr},
    {"OVScreenPoGMemGameOverwriteConfirm", nullptr},
    {"OVScreenPoGMemGameSave", nullptr},
    {"OVScreenPoGSubLevelTime", &ovUIRegisterClass<ovScreenPoGSubLevelTime, qkScreen>},
    {"OVScreenPrGBoss", &ovUIRegisterClass<ovScreenPrGBoss, qkScreen>},
    {"OVScreenPrGCharacter", &ovUIRegisterClass<ovScreenPrGCharacter, qkScreen>},
    {"OVScreenPrGClassified", nullptr},
    {"OVScreenPrGClassified3DViewerAjent", nullptr},
    {"OVScreenPrGClassified3DViewerAlien", nullptr},
    {"OVScreenPrGClassifiedMakingOf", nullptr},
    {"OVScreenPrGControlConfig", &ovUIRegisterClass<ovScreenPrGControlConfig, qkScreen>},
    {"OVScreenPrGCredits", &ovUIRegisterClass<ovScreenPrGCredits, qkScreen>},
    {"OVScreenPrGHertz", &ovUIRegisterClass<ovScreenPrGHertz, qkScreen>},
    {"OVScreenPrGHighScores", &ovUIRegisterClass<ovScreenPrGHighScores, qkScreen>},
    {"OVScreenPrGLevel", &ovUIRegisterClass<ovScreenPrGLevel, qkScreen>},
    {"OVScreenPrGLevelRestartOrContinue", &ovUIRegisterClass<ovScreenPrGLevelRestartOrContinue, qkScreen>},
    {"OVScreenPrGMain", &ovUIRegisterClass<ovScreenPrGMain, qkScreen>},
    {"OVScreenPrGMemCard", nullptr},
    {"OVScreenPrGMemCardFormat", nullptr},
    {"OVScreenPrGMemCardSpaceCheck", nullptr},
    {"OVScreenPrGMemGame", nullptr},
    {"OVScreenPrGMemGameDeleting", nullptr},
    {"OVScreenPrGMemGameLoading", nullptr},
    {"OVScreenPrGMemGameLoadOrDelete", nullptr},
    {"OVScreenPrGMemGameNameEntry", nullptr},
    {"OVScreenPrGMemGameNewGame", nullptr},
    {"OVScreenPrGOptions", &ovUIRegisterClass<ovScreenPrGOptions, qkScreen>},
    {"OVScreenPrGOptionsAudio", &ovUIRegisterClass<ovScreenPrGOptionsAudio, qkScreen>},
    {"OVScreenPrGOptionsGame", &ovUIRegisterClass<ovScreenPrGOptionsGame, qkScreen>},
    {"OVScreenPrGOptionsSaving", nullptr},
    {"OVScreenPrGOptionsVideo", &ovUIRegisterClass<ovScreenPrGOptionsVideo, qkScreen>},
    {"OVScreenPrGWeapon", &ovUIRegisterClass<ovScreenPrGWeapon, qkScreen>},
    {"OVScreenSplash", &ovUIRegisterClass<ovScreenSplash, qkScreen>},
    {"OVScreenTitMemCard", nullptr},
    {"OVScreenTitMemCardBootSpaceCheck", nullptr},
    {"OVScreenTitMemCardFormat", nullptr},
    {"OVScreenTitMemCardSpaceCheck", nullptr},
    {"OVScreenTitMemGame", nullptr},
    {"OVScreenTitMemGameDeleting", nullptr},
    {"OVScreenTitMemGameLoading", nullptr},
    {"OVScreenTitMemGameLoadOrDelete", nullptr},
    {"OVScreenTitMemGameNameEntry", nullptr},
    {"OVScreenTitMemGameNewGame", nullptr},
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
    {&ovScreenBrfBriefing::s_type, &ovScreenBrfBriefing::c_items},
    {&ovScreenBrfBriefingConfirm::s_type, &ovScreenBrfBriefingConfirm::c_items},
    {&ovScreenInGPause::s_type, &ovScreenInGPause::c_items},
    {&ovScreenInGQuitConfirm::s_type, &ovScreenInGQuitConfirm::c_items},
    {&ovScreenLanLanguage::s_type, &ovScreenLanLanguage::c_items},
    {&ovScreenTitTitle::s_type, &ovScreenTitTitle::c_items},
    {&ovScreenPrGCharacter::s_type, &ovScreenPrGCharacter::c_items},
    {&ovScreenPrGLevel::s_type, &ovScreenPrGLevel::c_items},
    {&ovScreenPrGWeapon::s_type, &ovScreenPrGWeapon::c_items},
    {&ovScreenPrGBoss::s_type, &ovScreenPrGBoss::c_items},
    {&ovScreenPrGHertz::s_type, &ovScreenPrGHertz::c_items},
    {&ovScreenPrGMain::s_type, &ovScreenPrGMain::c_items},
    {&ovScreenPrGOptions::s_type, &ovScreenPrGOptions::c_items},
    {&ovScreenInGOptions::s_type, &ovScreenInGOptions::c_items},
    {&ovScreenPrGOptionsGame::s_type, &ovScreenPrGOptionsGame::c_items},
    {&ovScreenPrGOptionsAudio::s_type, &ovScreenPrGOptionsAudio::c_items},
    {&ovScreenInGOptionsAudio::s_type, &ovScreenInGOptionsAudio::c_items},
    {&ovScreenPrGOptionsVideo::s_type, &ovScreenPrGOptionsVideo::c_items},
    {&ovScreenInGOptionsVideo::s_type, &ovScreenInGOptionsVideo::c_items},
    {&ovScreenPrGControlConfig::s_type, &ovScreenPrGControlConfig::c_items},
    {&ovScreenInGControlConfig::s_type, &ovScreenInGControlConfig::c_items},
    {&ovScreenPoGSubLevelTime::s_type, &ovScreenPoGSubLevelTime::c_items},
    {&ovScreenPoGLevelScores::s_type, &ovScreenPoGLevelScores::c_items},
    {&ovScreenPoGGameOver::s_type, &ovScreenPoGGameOver::c_items},
    {&ovScreenPrGLevelRestartOrContinue::s_type, &ovScreenPrGLevelRestartOrContinue::c_items},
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
