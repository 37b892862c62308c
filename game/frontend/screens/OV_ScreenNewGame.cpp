/*
 * Advances the saving of a new game one step per update: the card check, the position's directory,
 * then the options, with the later writes left to UpdateWriting. The shared code reads Flow() for
 * what differs between the two screens, so these add only tables. m_cleared carries over between
 * updates that this attempt has already emptied the position.
 */
#include "game/frontend/screens/OV_ScreenNewGame.h"

#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "ui/OV_UISystem.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

const kswString ovScreenTitMemGameNewGame::s_type = "OVScreenTitMemGameNewGame";
const kswString ovScreenPrGMemGameNewGame::s_type = "OVScreenPrGMemGameNewGame";

const ovScreenSavingFlow ovScreenTitMemGameNewGame::c_flow = {"ovScreenTitMemGameNewGame", true, false, true};
const ovScreenSavingFlow ovScreenPrGMemGameNewGame::c_flow = {"ovScreenPrGMemGameNewGame", true, true, true};

// Both screens use one table: the title screen takes its first 7 entries, the pre-game screen 9,
// so the order of entries there matters.
const ovScreenItemNeeds ovScreenTitMemGameNewGame::c_items = {ovScreenSaving::c_itemNeeds, 7};
const ovScreenItemNeeds ovScreenPrGMemGameNewGame::c_items = {ovScreenSaving::c_itemNeeds, 9};

void ovScreenNewGame::UpdateStep()
{
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    if (GetStep() == Step_CardType)
    {
        if (PollCardType())
        {
            m_cleared = false;
            metaGame.CreateSaveGameDir(position);
            SetStep(Step_Directory);
        }
        return;
    }
    // Once m_cleared is set, a directory step goes to UpdateWriting instead, so this branch clears
    // at most once per attempt.
    if (GetStep() == Step_Directory && !m_cleared)
    {
        const ovMemoryCardResult result = metaGame.CreateSaveGameDirResult();
        if (result == MemCardExists)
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
            // The options are requested only after the directory has succeeded; other results
            // leave the step unchanged.
            metaGame.SaveOptions(position);
            SetStep(Step_Options);
        }
        return;
    }
    if (!UpdateWriting(true))
        KSW_FATAL("%s::Update() -- Invalid state", Flow().m_class);
}

void ovScreenNewGame::Saved(ovMetaGameSaveGamePos position) const
{
    kswTraceOutput("%s -- the new game \"%s\" is saved in position %d\n", Flow().m_class,
                   ovTransientOptions::GetSaveGameName(position).c_str(), static_cast<int>(position));
}

void ovScreenNewGame::Leave(bool success)
{
    // Without headings no next screen is named here; only the direction and the move-out are set.
    if (!Flow().m_headings)
    {
        ovUISystem::GetInstance()->SetTransitionForwards(success);
        SetTransition(qkTransition_MoveOut);
        return;
    }
    LeaveToNext();
}
