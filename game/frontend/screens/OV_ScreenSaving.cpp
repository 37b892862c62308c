/*
 * Drives a memory card save as a chain of requests, each started in one update and polled in later
 * ones, with m_step naming the request in flight. ExecTransition_MoveIn fetches and hides the
 * items, ExecTransition_Active picks the port's texts and starts the first request, and Update
 * then serves one state at a time: the error menu, the success wait or the current step. ShowError
 * and ShowSuccess both clear the step, which stops the polling. Derived screens supply their own
 * steps through UpdateStep and their way out through Leave.
 */
#include "game/frontend/screens/OV_ScreenSaving.h"

#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/ui/OV_ItemLists.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemText.h"
#include "game/ui/OV_UI3DManager.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

namespace
{

// The texts of a port: the card warning, no card and failure keys.
struct PortTexts
{
    const char* m_doNotRemove;
    const char* m_notInserted;
    const char* m_saveFailed;
};

// Indexed by the memory card port, which counts from 0 while the keys count from 1: port 1 takes
// the Slot2 row.
constexpr PortTexts c_portTexts[2] = {
    {"STR_DoNotRemoveSlot1", "STR_NotInsertedSlot1", "STR_SaveFailedSlot1"},
    {"STR_DoNotRemoveSlot2", "STR_NotInsertedSlot2", "STR_SaveFailedSlot2"},
};

} // namespace

// Ordered from required to optional: ExecTransition_MoveIn fetches the first six in every flow,
// the string list only with m_screenList and the headings only with m_headings. Keep the order, so
// that a leading part of the table still describes a flow with fewer items.
const ovScreenItemNeed ovScreenSaving::c_itemNeeds[9] = {
    {c_newGameTextName, &ovItemText::s_type},      {c_doNotRemoveTextName, &ovItemText::s_type},
    {c_noCardTextName, &ovItemText::s_type},       {c_failedTextName, &ovItemText::s_type},
    {c_successTextName, &ovItemText::s_type},      {c_errorMenuName, &ovItemMenu::s_type},
    {c_screenListName, &ovItemStringList::s_type}, {c_headingInName, &qkItem::s_type},
    {c_headingOutName, &qkItem::s_type},
};

// Covers a screen destroyed while still loaded; after UnloadResources the pointer is null and the
// delete does nothing.
ovScreenSaving::~ovScreenSaving()
{
    delete m_succeeded;
}

void ovScreenSaving::LoadResources()
{
    qkScreen::LoadResources();
    // A second load keeps the existing mark instead of leaking it. ShowSuccess and Update use the
    // mark unchecked, so resources must be loaded before a save can finish.
    if (m_succeeded == nullptr)
        m_succeeded = new kswTimeMark;
}

void ovScreenSaving::UnloadResources()
{
    delete m_succeeded;
    m_succeeded = nullptr;
    qkScreen::UnloadResources();
}

void ovScreenSaving::ExecTransition_MoveIn()
{
    m_newGameText = FetchItem<ovItemText>(c_newGameTextName);
    m_doNotRemoveText = FetchItem<ovItemText>(c_doNotRemoveTextName);
    m_noCardText = FetchItem<ovItemText>(c_noCardTextName);
    m_failedText = FetchItem<ovItemText>(c_failedTextName);
    m_successText = FetchItem<ovItemText>(c_successTextName);
    m_errorMenu = FetchItem<ovItemMenu>(c_errorMenuName);
    for (qkItem* item : {static_cast<qkItem*>(m_newGameText), static_cast<qkItem*>(m_doNotRemoveText),
                         static_cast<qkItem*>(m_noCardText), static_cast<qkItem*>(m_failedText),
                         static_cast<qkItem*>(m_successText), static_cast<qkItem*>(m_errorMenu)})
        ovScreenActs::SetVisible(item, false);
    m_errorMenu->ResetCurrentChoice();
    if (Flow().m_screenList)
    {
        m_screenList = FetchItem<ovItemStringList>(c_screenListName);
        const std::vector<kswString>& screens = m_screenList->GetStringList();
        // Entry 0 is the next screen, entry 1 the previous one. The previous name may be empty,
        // which turns cancel off in UpdateErrorMenu.
        if (screens.size() < 2 || screens[0].empty())
        {
            const ovUISystem* system = ovUISystem::GetInstance();
            KSW_FATAL(
                "%s::ExecTransition_MoveIn() -- \"%s\" of screen \"%s\" needs the next and the previous "
                "screen's names, the next not empty (%s)\n",
                Flow().m_class, c_screenListName, GetName().c_str(),
                system != nullptr ? system->GetDataFileName().c_str() : "no UI data");
        }
    }
    if (Flow().m_headings)
    {
        m_headingIn = FetchItem<qkItem>(c_headingInName);
        m_headingOut = FetchItem<qkItem>(c_headingOutName);
        ovScreenActs::SetVisible(m_headingIn, true);
        ovScreenActs::SetVisible(m_headingOut, false);
    }
    // Clears the outcome of an earlier visit; a leftover m_failed would send Update straight to
    // the error menu.
    m_noCard = false;
    m_failed = false;
    m_finished = false;
}

void ovScreenSaving::ExecTransition_Active()
{
    // Starts out of range, so a port left unset stops at the fatal check below instead of indexing
    // c_portTexts.
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    if (port != 0 && port != 1)
        KSW_FATAL("%s::ExecTransition_Activate() -- Invalid memory card port", Flow().m_class);
    const PortTexts& texts = c_portTexts[port];
    m_noCardKey = texts.m_notInserted;
    m_failedKey = texts.m_saveFailed;
    m_doNotRemoveText->SetTextFromKeyAndRejustify(kswString(texts.m_doNotRemove));
    m_noCardText->SetTextFromKeyAndRejustify(kswString(texts.m_notInserted));
    m_failedText->SetTextFromKeyAndRejustify(kswString(texts.m_saveFailed));
    ovScreenActs::SetVisible(m_newGameText, true);
    ovScreenActs::SetVisible(m_doNotRemoveText, true);
    Begin();
}

void ovScreenSaving::ExecTransition_MoveOut()
{
    // One pointer stands for all the texts, since they are fetched together on moving in and
    // dropped together once inactive.
    if (m_newGameText != nullptr)
        for (qkItem* item : {static_cast<qkItem*>(m_newGameText), static_cast<qkItem*>(m_doNotRemoveText),
                             static_cast<qkItem*>(m_noCardText), static_cast<qkItem*>(m_failedText),
                             static_cast<qkItem*>(m_successText)})
            ovScreenActs::SetVisible(item, false);
    // m_finished is set by a successful save and by going on without one, so both swap the
    // headings. Cancelling back to the previous screen leaves it false and keeps the in heading.
    if (Flow().m_headings && m_finished && m_headingIn != nullptr)
    {
        ovScreenActs::SetVisible(m_headingIn, false);
        ovScreenActs::SetVisible(m_headingOut, true);
    }
}

void ovScreenSaving::ExecTransition_Inactive()
{
    m_newGameText = nullptr;
    m_doNotRemoveText = nullptr;
    m_noCardText = nullptr;
    m_failedText = nullptr;
    m_successText = nullptr;
    m_errorMenu = nullptr;
}

// Only starts the request; PollCardType collects its result in a later update. The working texts
// are shown again here because ShowError hid them before a retry.
void ovScreenSaving::StartCardCheck()
{
    ovScreenActs::SetVisible(m_newGameText, true);
    ovScreenActs::SetVisible(m_doNotRemoveText, true);
    ovMetaGame::GetInstance()->CardType();
    m_step = Step_CardType;
}

void ovScreenSaving::Update(float dt)
{
    if (IsActiveNow())
    {
        // Errors are tested first: while either flag is set, no step is polled and no success wait
        // runs.
        if (m_noCard || m_failed)
            UpdateErrorMenu();
        else if (m_finished)
        {
            if (m_succeeded->SecondsPast() >= c_successSeconds)
                Leave(true);
        }
        else if (m_step != Step_None)
            UpdateStep();
    }
    qkScreen::Update(dt);
}

void ovScreenSaving::UpdateErrorMenu()
{
    // ShowError is reached only from a result that is not busy, so an operation still running here
    // means the request chain is broken.
    if (ovMemoryCardManager::GetInstance()->OperationInProgress())
        KSW_FATAL("%s::Update() -- Memory card operation in progress while handling no card", Flow().m_class);
    if (m_errorMenu->HasSelectionBeenMade())
    {
        switch (m_errorMenu->GetCurrentChoice())
        {
        case c_choiceTryAgain:
            if (Flow().m_tryAgainSound)
                ovUIItem::PlaySound(ovSoundList::UI_Select);
            // The menu keeps its selection while hidden: taken now, a second failure waits for the player.
            m_errorMenu->UndoSelection();
            SetFocusedItemDefault();
            ovScreenActs::SetVisible(m_noCardText, false);
            ovScreenActs::SetVisible(m_failedText, false);
            ovScreenActs::SetVisible(m_errorMenu, false);
            // A retry restarts at the card type and does not go through the virtual Begin, so a
            // first request that a derived screen puts there is not repeated.
            StartCardCheck();
            m_noCard = false;
            m_failed = false;
            break;
        case c_choiceLeave:
            ovUIItem::PlaySound(ovSoundList::UI_Select);
            GoOnWithoutSaving();
            break;
        default:
            KSW_FATAL("%s::Update() -- Invalid menu choice", Flow().m_class);
        }
        return;
    }
    if (!m_errorMenu->WasCancelPressed())
        return;
    const kswString* previous = m_screenList != nullptr ? &m_screenList->GetStringList()[1] : nullptr;
    // With nowhere to go back to, the cancel is taken back and the player stays on the menu.
    if (previous == nullptr || previous->empty())
    {
        m_errorMenu->UndoCancel();
        return;
    }
    ovUIItem::PlaySound(ovSoundList::UI_Cancel);
    ovUISystem::GetInstance()->SetTransitionForwards(false);
    GoTo(previous->c_str());
}

bool ovScreenSaving::PollCardType()
{
    ovMemoryCardType type = -1;
    const ovMemoryCardResult result = ovMetaGame::GetInstance()->CardTypeResult(type);
    if (result == MemCardBusy)
        return false;
    if (result == MemCardOk && type == c_ovMemoryCardTypePS2)
        return true;
    // An Ok result for a card of another type counts as no card, as does MemCardNoCard; every
    // other finished result shows the save failure.
    ShowError(result == MemCardOk || result == MemCardNoCard);
    return false;
}

// False covers both busy and failed. Callers simply return on it: when busy, m_step is unchanged
// and the same request is polled again next update; after a failure, ShowError has already cleared
// the step.
bool ovScreenSaving::Succeeded(ovMemoryCardResult result)
{
    if (result == MemCardOk)
        return true;
    if (result != MemCardBusy)
        ShowError(false);
    return false;
}

// Sets exactly one of the two flags, which routes Update to the error menu until the player tries
// again or leaves. The menu gets the focus so that it receives the input.
void ovScreenSaving::ShowError(bool noCard)
{
    ovScreenActs::SetVisible(m_newGameText, false);
    ovScreenActs::SetVisible(m_doNotRemoveText, false);
    ovScreenActs::SetVisible(noCard ? m_noCardText : m_failedText, true);
    kswTraceOutput("%s -- \"%s\" shown\n", Flow().m_class, noCard ? m_noCardKey : m_failedKey);
    SetFocusedItem(m_errorMenu);
    m_step = Step_None;
    (noCard ? m_noCard : m_failed) = true;
}

void ovScreenSaving::ShowSuccess()
{
    ovScreenActs::SetVisible(m_newGameText, false);
    ovScreenActs::SetVisible(m_doNotRemoveText, false);
    ovScreenActs::SetVisible(m_successText, true);
    // Starts the wait that Update measures against c_successSeconds before it calls Leave.
    m_succeeded->Set();
    m_finished = true;
    m_step = Step_None;
}

bool ovScreenSaving::UpdateWriting(bool newPosition)
{
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    // Read anew on every call, so the chosen position must not change while a save is running, or
    // later files would go to another position.
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    switch (m_step)
    {
    // Each case polls the request started by the step before it and, only on Ok, starts the next
    // one. A new position runs from step 4 to step 9; an existing save can enter at Step_Options
    // or Step_Game and ends after Step_HighScores.
    case Step_ClearPosition:
        if (Succeeded(metaGame.DeleteDirAndFilesResult()))
        {
            metaGame.CreateSaveGameDir(position);
            m_step = Step_Directory;
        }
        return true;
    case Step_Directory:
        if (Succeeded(metaGame.CreateSaveGameDirResult()))
        {
            metaGame.SaveOptions(position);
            m_step = Step_Options;
        }
        return true;
    case Step_Options:
        if (Succeeded(metaGame.SaveOptionsResult()))
        {
            // Cleared only after the write is confirmed, so a failed write leaves the options
            // marked as needing to be saved.
            ovTransientOptions::SetOptionsNeedSaving(false);
            metaGame.SaveGame(position);
            m_step = Step_Game;
        }
        return true;
    case Step_Game:
        if (Succeeded(metaGame.SaveGameResult()))
        {
            metaGame.SaveHighScoreTable(position);
            m_step = Step_HighScores;
        }
        return true;
    case Step_HighScores:
        if (!Succeeded(metaGame.SaveHighScoreTableResult()))
            return true;
        if (newPosition)
        {
            // The name last: a position holds a save only once its name is written.
            metaGame.SaveSaveGameName(position, ovTransientOptions::GetSaveGameName(position));
            m_step = Step_SaveName;
            return true;
        }
        break;
    case Step_SaveName:
        if (!Succeeded(metaGame.SaveSaveGameNameResult()))
            return true;
        break;
    // Tells the derived UpdateStep that the step is its own to handle, such as Step_CardType.
    default:
        return false;
    }
    ShowSuccess();
    Saved(position);
    return true;
}

// Leaves in the same update, without the success text or its wait.
void ovScreenSaving::GoOnWithoutSaving()
{
    m_finished = true;
    m_step = Step_None;
    Leave(false);
}

// Only for flows with m_screenList set, since the list is used unchecked; ExecTransition_MoveIn
// has made sure that its first name is not empty.
void ovScreenSaving::LeaveToNext()
{
    const kswString& next = m_screenList->GetStringList()[0];
    if (next == c_mainMenuScreen)
        ovScreenActs::PlayGlobe(ovUI3DManagerAnim_Options, false, GetMoveOutLength());
    ovUISystem::GetInstance()->SetTransitionForwards(false);
    GoTo(next.c_str());
}
