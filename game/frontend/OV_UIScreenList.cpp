/*
 * Ties the front end's screens to the UI system through two fixed tables. The first pairs each
 * screen's name with the function that registers its class, and Install hands it over whole. The
 * second pairs a screen's type string with the record of the items that screen needs, and
 * FindItemNeeds searches it. The tables are independent: nothing checks one against the other, so
 * a new screen with item needs has to be added to both by hand. Neither table changes while the
 * program runs, and the second is reached only through FindItemNeeds.
 */
#include "game/frontend/OV_UIScreenList.h"

#include "game/frontend/screens/OV_Screen.h"
#include "game/frontend/screens/OV_ScreenBriefing.h"
#include "game/frontend/screens/OV_ScreenInGame.h"
#include "game/frontend/screens/OV_ScreenLoadDelete.h"
#include "game/frontend/screens/OV_ScreenMemCard.h"
#include "game/frontend/screens/OV_ScreenNameEntry.h"
#include "game/frontend/screens/OV_ScreenNewGame.h"
#include "game/frontend/screens/OV_ScreenOptions.h"
#include "game/frontend/screens/OV_ScreenPrGClassified.h"
#include "game/frontend/screens/OV_ScreenPreGame.h"
#include "game/frontend/screens/OV_ScreenResults.h"
#include "game/frontend/screens/OV_ScreenSave.h"
#include "game/frontend/screens/OV_ScreenTitle.h"

namespace ovUIScreenList
{

// An entry gets its registration (ovUIRegisterClass) with its class.
const ovUIFactoryEntry<qkScreen> g_entries[c_count] = {
    {"OVScreenBrfBriefing", &ovUIRegisterClass<ovScreenBrfBriefing, qkScreen>},
    {"OVScreenBrfBriefingConfirm", &ovUIRegisterClass<ovScreenBrfBriefingConfirm, qkScreen>},
    {"OVScreenInGControlConfig", &ovUIRegisterClass<ovScreenInGControlConfig, qkScreen>},
    {"OVScreenInGControllerMissing", &ovUIRegisterClass<ovScreenInGControllerMissing, qkScreen>},
    {"OVScreenInGMemCard", &ovUIRegisterClass<ovScreenInGMemCard, qkScreen>},
    {"OVScreenInGMemCardSpaceCheck", &ovUIRegisterClass<ovScreenInGMemCardSpaceCheck, qkScreen>},
    {"OVScreenInGMemCardFormat", &ovUIRegisterClass<ovScreenInGMemCardFormat, qkScreen>},
    {"OVScreenInGMemGame", &ovUIRegisterClass<ovScreenInGMemGame, qkScreen>},
    {"OVScreenInGMemGameOverwriteConfirm", &ovUIRegisterClass<ovScreenInGMemGameOverwriteConfirm, qkScreen>},
    {"OVScreenInGMemGameSave", &ovUIRegisterClass<ovScreenInGMemGameSave, qkScreen>},
    {"OVScreenInGOptions", &ovUIRegisterClass<ovScreenInGOptions, qkScreen>},
    {"OVScreenInGOptionsAudio", &ovUIRegisterClass<ovScreenInGOptionsAudio, qkScreen>},
    {"OVScreenInGOptionsVideo", &ovUIRegisterClass<ovScreenInGOptionsVideo, qkScreen>},
    {"OVScreenInGPause", &ovUIRegisterClass<ovScreenInGPause, qkScreen>},
    {"OVScreenInGQuitConfirm", &ovUIRegisterClass<ovScreenInGQuitConfirm, qkScreen>},
    {"OVScreenLanLanguage", &ovUIRegisterClass<ovScreenLanLanguage, qkScreen>},
    {"OVScreenPoGGameOver", &ovUIRegisterClass<ovScreenPoGGameOver, qkScreen>},
    {"OVScreenPoGHighScoreNameEntry", &ovUIRegisterClass<ovScreenPoGHighScoreNameEntry, qkScreen>},
    {"OVScreenPoGLevelScores", &ovUIRegisterClass<ovScreenPoGLevelScores, qkScreen>},
    {"OVScreenPoGMemCard", &ovUIRegisterClass<ovScreenPoGMemCard, qkScreen>},
    {"OVScreenPoGMemCardFormat", &ovUIRegisterClass<ovScreenPoGMemCardFormat, qkScreen>},
    {"OVScreenPoGMemCardSpaceCheck", &ovUIRegisterClass<ovScreenPoGMemCardSpaceCheck, qkScreen>},
    {"OVScreenPoGMemGame", &ovUIRegisterClass<ovScreenPoGMemGame, qkScreen>},
    {"OVScreenPoGMemGameOverwriteConfirm", &ovUIRegisterClass<ovScreenPoGMemGameOverwriteConfirm, qkScreen>},
    {"OVScreenPoGMemGameSave", &ovUIRegisterClass<ovScreenPoGMemGameSave, qkScreen>},
    {"OVScreenPoGSubLevelTime", &ovUIRegisterClass<ovScreenPoGSubLevelTime, qkScreen>},
    {"OVScreenPrGBoss", &ovUIRegisterClass<ovScreenPrGBoss, qkScreen>},
    {"OVScreenPrGCharacter", &ovUIRegisterClass<ovScreenPrGCharacter, qkScreen>},
    {"OVScreenPrGClassified", &ovUIRegisterClass<ovScreenPrGClassified, qkScreen>},
    {"OVScreenPrGClassified3DViewerAjent", &ovUIRegisterClass<ovScreenPrGClassified3DViewerAjent, qkScreen>},
    {"OVScreenPrGClassified3DViewerAlien", &ovUIRegisterClass<ovScreenPrGClassified3DViewerAlien, qkScreen>},
    {"OVScreenPrGClassifiedMakingOf", &ovUIRegisterClass<ovScreenPrGClassifiedMakingOf, qkScreen>},
    {"OVScreenPrGControlConfig", &ovUIRegisterClass<ovScreenPrGControlConfig, qkScreen>},
    {"OVScreenPrGCredits", &ovUIRegisterClass<ovScreenPrGCredits, qkScreen>},
    {"OVScreenPrGHertz", &ovUIRegisterClass<ovScreenPrGHertz, qkScreen>},
    {"OVScreenPrGHighScores", &ovUIRegisterClass<ovScreenPrGHighScores, qkScreen>},
    {"OVScreenPrGLevel", &ovUIRegisterClass<ovScreenPrGLevel, qkScreen>},
    {"OVScreenPrGLevelRestartOrContinue", &ovUIRegisterClass<ovScreenPrGLevelRestartOrContinue, qkScreen>},
    {"OVScreenPrGMain", &ovUIRegisterClass<ovScreenPrGMain, qkScreen>},
    {"OVScreenPrGMemCard", &ovUIRegisterClass<ovScreenPrGMemCard, qkScreen>},
    {"OVScreenPrGMemCardFormat", &ovUIRegisterClass<ovScreenPrGMemCardFormat, qkScreen>},
    {"OVScreenPrGMemCardSpaceCheck", &ovUIRegisterClass<ovScreenPrGMemCardSpaceCheck, qkScreen>},
    {"OVScreenPrGMemGame", &ovUIRegisterClass<ovScreenPrGMemGame, qkScreen>},
    {"OVScreenPrGMemGameDeleting", &ovUIRegisterClass<ovScreenPrGMemGameDeleting, qkScreen>},
    {"OVScreenPrGMemGameLoading", &ovUIRegisterClass<ovScreenPrGMemGameLoading, qkScreen>},
    {"OVScreenPrGMemGameLoadOrDelete", &ovUIRegisterClass<ovScreenPrGMemGameLoadOrDelete, qkScreen>},
    {"OVScreenPrGMemGameNameEntry", &ovUIRegisterClass<ovScreenPrGMemGameNameEntry, qkScreen>},
    {"OVScreenPrGMemGameNewGame", &ovUIRegisterClass<ovScreenPrGMemGameNewGame, qkScreen>},
    {"OVScreenPrGOptions", &ovUIRegisterClass<ovScreenPrGOptions, qkScreen>},
    {"OVScreenPrGOptionsAudio", &ovUIRegisterClass<ovScreenPrGOptionsAudio, qkScreen>},
    {"OVScreenPrGOptionsGame", &ovUIRegisterClass<ovScreenPrGOptionsGame, qkScreen>},
    {"OVScreenPrGOptionsSaving", &ovUIRegisterClass<ovScreenPrGOptionsSaving, qkScreen>},
    {"OVScreenPrGOptionsVideo", &ovUIRegisterClass<ovScreenPrGOptionsVideo, qkScreen>},
    {"OVScreenPrGWeapon", &ovUIRegisterClass<ovScreenPrGWeapon, qkScreen>},
    {"OVScreenSplash", &ovUIRegisterClass<ovScreenSplash, qkScreen>},
    {"OVScreenTitMemCard", &ovUIRegisterClass<ovScreenTitMemCard, qkScreen>},
    {"OVScreenTitMemCardBootSpaceCheck", &ovUIRegisterClass<ovScreenTitMemCardBootSpaceCheck, qkScreen>},
    {"OVScreenTitMemCardFormat", &ovUIRegisterClass<ovScreenTitMemCardFormat, qkScreen>},
    {"OVScreenTitMemCardSpaceCheck", &ovUIRegisterClass<ovScreenTitMemCardSpaceCheck, qkScreen>},
    {"OVScreenTitMemGame", &ovUIRegisterClass<ovScreenTitMemGame, qkScreen>},
    {"OVScreenTitMemGameDeleting", &ovUIRegisterClass<ovScreenTitMemGameDeleting, qkScreen>},
    {"OVScreenTitMemGameLoading", &ovUIRegisterClass<ovScreenTitMemGameLoading, qkScreen>},
    {"OVScreenTitMemGameLoadOrDelete", &ovUIRegisterClass<ovScreenTitMemGameLoadOrDelete, qkScreen>},
    {"OVScreenTitMemGameNameEntry", &ovUIRegisterClass<ovScreenTitMemGameNameEntry, qkScreen>},
    {"OVScreenTitMemGameNewGame", &ovUIRegisterClass<ovScreenTitMemGameNewGame, qkScreen>},
    {"OVScreenTitTitle", &ovUIRegisterClass<ovScreenTitTitle, qkScreen>},
};

namespace
{

// One link between a screen class and its item needs. A row owns nothing: both pointers lead to
// static members of the same screen class, so they stay valid for the whole run and a row costs
// two pointers. The two halves of a row must name the same class, as the compiler accepts any
// pairing and a mixed one would give a screen the needs of another.
struct ItemNeedsRow
{
    // Held by address and not as a copy. The address of a static is known before any constructor
    // runs, so the table is ready whatever order the source files' statics are set up in; a copy
    // could be taken from a string not yet constructed. The text itself is read only when a lookup
    // compares it, so lookups have to wait until the type strings exist.
    const kswString* m_type;
    const ovScreenItemNeeds* m_needs;
};

// Rows are grouped by kind of screen and not sorted, and the order matters only if two rows had
// equal type strings, when the earlier one would win. The table has 61 rows against 66 entries in
// g_entries. The screens without a row are ovScreenInGControllerMissing,
// ovScreenPrGClassifiedMakingOf, ovScreenPrGCredits, ovScreenPrGHighScores and ovScreenSplash. The
// array takes its size from its rows, so adding one needs no count changed, unlike g_entries,
// whose size is c_count: an entry too many there fails to compile, while one too few leaves an
// empty entry at the end.
const ItemNeedsRow c_itemNeeds[] = {
    {&ovScreenBrfBriefing::s_type, &ovScreenBrfBriefing::c_items},
    {&ovScreenBrfBriefingConfirm::s_type, &ovScreenBrfBriefingConfirm::c_items},
    {&ovScreenInGPause::s_type, &ovScreenInGPause::c_items},
    {&ovScreenInGQuitConfirm::s_type, &ovScreenInGQuitConfirm::c_items},
    {&ovScreenLanLanguage::s_type, &ovScreenLanLanguage::c_items},
    {&ovScreenPoGHighScoreNameEntry::s_type, &ovScreenPoGHighScoreNameEntry::c_items},
    {&ovScreenPrGMemGameNameEntry::s_type, &ovScreenPrGMemGameNameEntry::c_items},
    {&ovScreenPrGMemGameNewGame::s_type, &ovScreenPrGMemGameNewGame::c_items},
    {&ovScreenTitMemGameNameEntry::s_type, &ovScreenTitMemGameNameEntry::c_items},
    {&ovScreenTitMemGameNewGame::s_type, &ovScreenTitMemGameNewGame::c_items},
    {&ovScreenTitTitle::s_type, &ovScreenTitTitle::c_items},
    {&ovScreenPrGCharacter::s_type, &ovScreenPrGCharacter::c_items},
    {&ovScreenPrGLevel::s_type, &ovScreenPrGLevel::c_items},
    {&ovScreenPrGWeapon::s_type, &ovScreenPrGWeapon::c_items},
    {&ovScreenPrGBoss::s_type, &ovScreenPrGBoss::c_items},
    {&ovScreenPrGHertz::s_type, &ovScreenPrGHertz::c_items},
    {&ovScreenPrGMain::s_type, &ovScreenPrGMain::c_items},
    {&ovScreenPrGClassified::s_type, &ovScreenPrGClassified::c_items},
    {&ovScreenPrGClassified3DViewerAlien::s_type, &ovScreenPrGClassified3DViewerAlien::c_items},
    {&ovScreenPrGClassified3DViewerAjent::s_type, &ovScreenPrGClassified3DViewerAjent::c_items},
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
    // The memory-card screens.
    {&ovScreenInGMemCard::s_type, &ovScreenInGMemCard::c_items},
    {&ovScreenInGMemCardFormat::s_type, &ovScreenInGMemCardFormat::c_items},
    {&ovScreenInGMemCardSpaceCheck::s_type, &ovScreenInGMemCardSpaceCheck::c_items},
    {&ovScreenInGMemGame::s_type, &ovScreenInGMemGame::c_items},
    {&ovScreenPoGMemCard::s_type, &ovScreenPoGMemCard::c_items},
    {&ovScreenPoGMemCardFormat::s_type, &ovScreenPoGMemCardFormat::c_items},
    {&ovScreenPoGMemCardSpaceCheck::s_type, &ovScreenPoGMemCardSpaceCheck::c_items},
    {&ovScreenPoGMemGame::s_type, &ovScreenPoGMemGame::c_items},
    {&ovScreenPrGMemCard::s_type, &ovScreenPrGMemCard::c_items},
    {&ovScreenPrGMemCardFormat::s_type, &ovScreenPrGMemCardFormat::c_items},
    {&ovScreenPrGMemCardSpaceCheck::s_type, &ovScreenPrGMemCardSpaceCheck::c_items},
    {&ovScreenPrGMemGame::s_type, &ovScreenPrGMemGame::c_items},
    {&ovScreenTitMemCard::s_type, &ovScreenTitMemCard::c_items},
    {&ovScreenTitMemCardBootSpaceCheck::s_type, &ovScreenTitMemCardBootSpaceCheck::c_items},
    {&ovScreenTitMemCardFormat::s_type, &ovScreenTitMemCardFormat::c_items},
    {&ovScreenTitMemCardSpaceCheck::s_type, &ovScreenTitMemCardSpaceCheck::c_items},
    {&ovScreenTitMemGame::s_type, &ovScreenTitMemGame::c_items},
    // Saving.
    {&ovScreenPoGMemGameSave::s_type, &ovScreenPoGMemGameSave::c_items},
    {&ovScreenInGMemGameSave::s_type, &ovScreenInGMemGameSave::c_items},
    {&ovScreenPoGMemGameOverwriteConfirm::s_type, &ovScreenPoGMemGameOverwriteConfirm::c_items},
    {&ovScreenInGMemGameOverwriteConfirm::s_type, &ovScreenInGMemGameOverwriteConfirm::c_items},
    {&ovScreenPrGOptionsSaving::s_type, &ovScreenPrGOptionsSaving::c_items},
    // Loading and deleting.
    {&ovScreenTitMemGameLoadOrDelete::s_type, &ovScreenTitMemGameLoadOrDelete::c_items},
    {&ovScreenPrGMemGameLoadOrDelete::s_type, &ovScreenPrGMemGameLoadOrDelete::c_items},
    {&ovScreenTitMemGameLoading::s_type, &ovScreenTitMemGameLoading::c_items},
    {&ovScreenPrGMemGameLoading::s_type, &ovScreenPrGMemGameLoading::c_items},
    {&ovScreenTitMemGameDeleting::s_type, &ovScreenTitMemGameDeleting::c_items},
    {&ovScreenPrGMemGameDeleting::s_type, &ovScreenPrGMemGameDeleting::c_items},
};

} // namespace

// Looks the type up among the rows and returns the address of that screen class's own c_items. The
// caller gets a pointer to static data: it must not delete it and may keep it as long as it likes.
// Null is an ordinary answer, meaning that no row has this type, so the result has to be tested
// before use. The key is the class's type string, which need not be the name that g_entries lists
// it under.
const ovScreenItemNeeds* FindItemNeeds(const kswString& type)
{
    // A plain walk from the top that compares the strings by value, so the caller's string need
    // not be the same object as s_type. The type of ovScreenBrfBriefing is found at the first row,
    // while that of ovScreenPrGMemGameDeleting is compared with all 61. Cost grows with the table,
    // which matters if this is called every step and not once per screen.
    for (const ItemNeedsRow& row : c_itemNeeds)
        if (*row.m_type == type)
            return row.m_needs;
    // Reached for a type without a row and also for an empty or misspelt one that equals no type
    // string; the caller cannot tell these cases apart.
    return nullptr;
}

// Gives the UI system the screen table. Nothing here runs by itself at program start, so the list
// is set only once this has been called. The item needs are not passed on; they stay behind
// FindItemNeeds.
void Install()
{
    // The array goes over as a pointer to its first entry, which does not carry the length, so
    // c_count has to travel with it. g_entries has static storage, so the pointer stays good after
    // this returns. The registration functions are only named by address here; this line calls
    // none of them itself.
    ovUISystem::SetScreenList({g_entries, c_count});
}

} // namespace ovUIScreenList
