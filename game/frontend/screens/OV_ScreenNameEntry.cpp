/*
 * Runs the name-entry screens of three flows with one shared base class, each flow supplying a
 * constant row that says where accepting leads and which extras apply. Moving in fetches the items
 * and clears the name; from then on Update polls the grid and the menu, hands a press to Cancel or
 * Accept, and copies the typed name to the text item. Both ways out set the transition direction
 * before they call GoTo.
 */
#include "game/frontend/screens/OV_ScreenNameEntry.h"

#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemNameEntry.h"
#include "game/ui/OV_ItemTextTransitioning.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "support/KSW_Fatal.h"

const kswString ovScreenTitMemGameNameEntry::s_type = "OVScreenTitMemGameNameEntry";
const kswString ovScreenPrGMemGameNameEntry::s_type = "OVScreenPrGMemGameNameEntry";
const kswString ovScreenPoGHighScoreNameEntry::s_type = "OVScreenPoGHighScoreNameEntry";

const ovScreenNameEntryFlow ovScreenTitMemGameNameEntry::c_flow = {
    "ovScreenTitMemGameNameEntry::Update() -- Invalid menu choice", "MemGameNewGameScreen", true, false,
    false};
const ovScreenNameEntryFlow ovScreenPrGMemGameNameEntry::c_flow = {
    "ovScreenPrGMemGameNameEntry::Update() -- Invalid menu choice", "MemGameNewGameScreen", true, false,
    true};
const ovScreenNameEntryFlow ovScreenPoGHighScoreNameEntry::c_flow = {
    "ovScreenPoGHighScoreNameEntry::Update() -- Invalid menu choice", "GameOverScreen", false, true, false};

namespace
{

// The two headings must stay last: a flow without headings lists a count of 3 and so stops before
// them, while the pre-game lists all 5. The count has to agree with the flow's m_hasHeadings,
// which decides whether MoveIn fetches them.
const ovScreenItemNeed c_nameEntryItems[] = {
    {ovScreenNameEntry::c_nameEntryName, &ovItemNameEntry::s_type},
    {ovScreenNameEntry::c_menuName, &ovItemMenu::s_type},
    {ovScreenNameEntry::c_nameTextName, &ovItemTextTransitioning::s_type},
    {ovScreenNameEntry::c_headingInName, &qkItem::s_type},
    {ovScreenNameEntry::c_headingOutName, &qkItem::s_type},
};

} // namespace

const ovScreenItemNeeds ovScreenTitMemGameNameEntry::c_items = {c_nameEntryItems, 3};
const ovScreenItemNeeds ovScreenPrGMemGameNameEntry::c_items = {c_nameEntryItems, 5};
const ovScreenItemNeeds ovScreenPoGHighScoreNameEntry::c_items = {c_nameEntryItems, 3};

void ovScreenNameEntry::ExecTransition_MoveIn()
{
    m_nameEntry = FetchItem<ovItemNameEntry>(c_nameEntryName);
    m_nameEntry->SetNameString(kswString());
    SetFocusedItem(m_nameEntry);
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_nameText = FetchItem<ovItemTextTransitioning>(c_nameTextName);
    if (Flow().m_hasHeadings)
    {
        m_headingIn = FetchItem<qkItem>(c_headingInName);
        m_headingOut = FetchItem<qkItem>(c_headingOutName);
        ShowHeadings(true);
    }
}

void ovScreenNameEntry::ExecTransition_MoveOut()
{
    if (Flow().m_hasHeadings)
        ShowHeadings(false);
}

void ovScreenNameEntry::ShowHeadings(bool in) const
{
    ovScreenActs::SetVisible(m_headingIn, in);
    ovScreenActs::SetVisible(m_headingOut, !in);
}

void ovScreenNameEntry::Update(float dt)
{
    // A null m_nameEntry means MoveIn has not run yet; MoveIn sets the menu and text along with
    // it, so this one test covers all three pointers.
    if (m_nameEntry != nullptr && IsActiveNow())
    {
        // Cancel is tested first, so it wins when both arrive in the same frame.
        if (m_nameEntry->WasCancelPressed() || m_menu->WasCancelPressed())
            Cancel();
        else if (m_menu->HasSelectionBeenMade())
            Accept();
    }
    if (m_nameEntry != nullptr)
    {
        const kswString name(m_nameEntry->GetNameString());
        // Runs even while the screen is not active, so the empty name set by MoveIn already makes
        // accept unavailable during the transition.
        m_menu->SetChoiceAvailable(c_acceptChoice, !name.empty());
        m_nameText->SetTextString(name);
    }
    qkScreen::Update(dt);
}

void ovScreenNameEntry::Cancel()
{
    // Only the post-game row sets this flag; the title and pre-game can always go back.
    if (Flow().m_cancelNeedsSaveGame && !ovMetaGame::UsingSaveGame())
    {
        ovUIItem::PlaySound(ovSoundList::UI_Invalid);
        // Update reads a cancel from either item, so the refusal undoes it on both.
        m_nameEntry->UndoCancel();
        m_menu->UndoCancel();
        return;
    }
    ovUIItem::PlaySound(ovSoundList::UI_Cancel);
    m_menu->ResetCurrentChoice();
    ovUISystem::GetInstance()->SetTransitionForwards(false);
    GoTo(c_cancelScreen);
}

void ovScreenNameEntry::Accept()
{
    if (m_menu->GetCurrentChoice() != c_acceptChoice)
        KSW_FATAL("%s", Flow().m_invalidChoice);
    ovUIItem::PlaySound(ovSoundList::UI_Select);
    // The name is stored under the save position current at this moment; the post-game row skips
    // this.
    if (Flow().m_keepsName)
        ovTransientOptions::SetSaveGameName(ovTransientOptions::GetSaveGamePosition(),
                                            kswString(m_nameEntry->GetNameString()));
    ovUISystem::GetInstance()->SetTransitionForwards(true);
    GoTo(Flow().m_acceptScreen);
}
