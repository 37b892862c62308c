#include "game/frontend/screens/OV_ScreenNewGame.h"

#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_ItemLists.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemText.h"

#include "ui/OV_UISystem.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

const kswString ovScreenTitMemGameNewGame::s_type = "OVScreenTitMemGameNewGame";
const kswString ovScreenPrGMemGameNewGame::s_type = "OVScreenPrGMemGameNewGame";

const ovScreenSavingFlow ovScreenTitMemGameNewGame::c_flow = {"ovScreenTitMemGameNewGame", true, false, true};
const ovScreenSavingFlow ovScreenPrGMemGameNewGame::c_flow = {"ovScreenPrGMemGameNewGame", true, true, true};

namespace
{

const ovScreenItemNeed c_newGameItems[] = {
    {ovScreenSaving::c_newGameTextName, &ovItemText::s_type},
    {ovScreenSaving::c_doNotRemoveTextName, &ovItemText::s_type},
    {ovScreenSaving::c_noCardTextName, &ovItemText::s_type},
    {ovScreenSaving::c_failedTextName, &ovItemText::s_type},
    {ovScreenSaving::c_successTextName, &ovItemText::s_type},
    {ovScreenSaving::c_errorMenuName, &ovItemMenu::s_type},
    {ovScreenSaving::c_screenListName, &ovItemStringList::s_type},
    {ovScreenSaving::c_headingInName, &qkItem::s_type},
    {ovScreenSaving::c_headingOutName, &qkItem::s_type},
};

} // namespace

const ovScreenItemNeeds ovScreenTitMemGameNewGame::c_items = {c_newGameItems, 7};
const ovScreenItemNeeds ovScreenPrGMemGameNewGame::c_items = {c_newGameItems, 9};

void ovScreenNewGame::UpdateStep()
{
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    switch (GetStep())
    {
    case Step_CardType:
        if (PollCardType())
        {
            m_cleared = false;
            metaGame.CreateSaveGameDir(position);
            SetStep(Step_Directory);
        }
        return;
    case Step_Directory:
    {
        const ovMemoryCardResult result = metaGame.CreateSaveGameDirResult();
        if (result == MemCardExists && !m_cleared)
        {
            // A position the selection showed empty holds no save name: what an earlier attempt or a
            // pulled card left there goes, and the directory is made anew.
            kswTraceOutput("%s -- position %d holds a save without its name: cleared before the new game\n",
                           Flow().m_class, static_cast<int>(position));
            metaGame.DeleteDirAndFiles(position);
            SetStep(Step_ClearPosition);
            m_cleared = true;
        }
        else if (Succeeded(result))
        {
            metaGame.SaveOptions(position);
            SetStep(Step_Options);
        }
        return;
    }
    case Step_ClearPosition:
        if (Succeeded(metaGame.DeleteDirAndFilesResult()))
        {
            metaGame.CreateSaveGameDir(position);
            SetStep(Step_Directory);
        }
        return;
    case Step_Options:
        if (Succeeded(metaGame.SaveOptionsResult()))
        {
            metaGame.SaveGame(position);
            SetStep(Step_Game);
        }
        return;
    case Step_Game:
        if (Succeeded(metaGame.SaveGameResult()))
        {
            metaGame.SaveHighScoreTable(position);
            SetStep(Step_HighScores);
        }
        return;
    case Step_HighScores:
        if (Succeeded(metaGame.SaveHighScoreTableResult()))
        {
            metaGame.SaveSaveGameName(position, ovTransientOptions::GetSaveGameName(position));
            SetStep(Step_SaveName);
        }
        return;
    case Step_SaveName:
        if (Succeeded(metaGame.SaveSaveGameNameResult()))
        {
            ShowSuccess();
            kswTraceOutput("%s -- the new game \"%s\" is saved in position %d\n", Flow().m_class,
                           ovTransientOptions::GetSaveGameName(position).c_str(), static_cast<int>(position));
        }
        return;
    default:
        KSW_FATAL("%s::Update() -- Invalid state", Flow().m_class);
    }
}

void ovScreenNewGame::Leave(bool success)
{
    if (!Flow().m_headings)
    {
        ovUISystem::GetInstance()->SetTransitionForwards(success);
        SetTransition(qkTransition_MoveOut);
        return;
    }
    LeaveToNext();
}
