#include "game/frontend/screens/OV_ScreenNewGame.h"

#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_ItemLists.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemText.h"
#include "game/ui/OV_UI3DManager.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

const kswString ovScreenTitMemGameNewGame::s_type = "OVScreenTitMemGameNewGame";
const kswString ovScreenPrGMemGameNewGame::s_type = "OVScreenPrGMemGameNewGame";

const ovScreenNewGameFlow ovScreenTitMemGameNewGame::c_flow = {"ovScreenTitMemGameNewGame", false};
const ovScreenNewGameFlow ovScreenPrGMemGameNewGame::c_flow = {"ovScreenPrGMemGameNewGame", true};

namespace
{

const ovScreenItemNeed c_newGameItems[] = {
    {ovScreenNewGame::c_newGameTextName, &ovItemText::s_type},
    {ovScreenNewGame::c_doNotRemoveTextName, &ovItemText::s_type},
    {ovScreenNewGame::c_noCardTextName, &ovItemText::s_type},
    {ovScreenNewGame::c_failedTextName, &ovItemText::s_type},
    {ovScreenNewGame::c_successTextName, &ovItemText::s_type},
    {ovScreenNewGame::c_errorMenuName, &ovItemMenu::s_type},
    {ovScreenNewGame::c_screenListName, &ovItemStringList::s_type},
    {ovScreenNewGame::c_headingInName, &qkItem::s_type},
    {ovScreenNewGame::c_headingOutName, &qkItem::s_type},
};

// The texts of a port: the card warning, no card and failure keys.
struct PortTexts
{
    const char* m_doNotRemove;
    const char* m_notInserted;
    const char* m_saveFailed;
};

constexpr PortTexts c_portTexts[2] = {
    {"STR_DoNotRemoveSlot1", "STR_NotInsertedSlot1", "STR_SaveFailedSlot1"},
    {"STR_DoNotRemoveSlot2", "STR_NotInsertedSlot2", "STR_SaveFailedSlot2"},
};

} // namespace

const ovScreenItemNeeds ovScreenTitMemGameNewGame::c_items = {c_newGameItems, 7};
const ovScreenItemNeeds ovScreenPrGMemGameNewGame::c_items = {c_newGameItems, 9};

ovScreenNewGame::~ovScreenNewGame()
{
    delete m_succeeded;
}

void ovScreenNewGame::LoadResources()
{
    qkScreen::LoadResources();
    if (m_succeeded == nullptr)
        m_succeeded = new kswTimeMark;
}

void ovScreenNewGame::UnloadResources()
{
    delete m_succeeded;
    m_succeeded = nullptr;
    qkScreen::UnloadResources();
}

void ovScreenNewGame::ExecTransition_MoveIn()
{
    m_newGameText = FetchItem<ovItemText>(c_newGameTextName);
    m_doNotRemoveText = FetchItem<ovItemText>(c_doNotRemoveTextName);
    m_noCardText = FetchItem<ovItemText>(c_noCardTextName);
    m_failedText = FetchItem<ovItemText>(c_failedTextName);
    m_successText = FetchItem<ovItemText>(c_successTextName);
    m_errorMenu = FetchItem<ovItemMenu>(c_errorMenuName);
    m_screenList = FetchItem<ovItemStringList>(c_screenListName);
    const std::vector<kswString>& screens = m_screenList->GetStringList();
    if (screens.size() < 2 || screens[0].empty())
    {
        const ovUISystem* system = ovUISystem::GetInstance();
        KSW_FATAL("%s::ExecTransition_MoveIn() -- \"%s\" of screen \"%s\" needs the next and the previous "
                  "screen's names, the next not empty (%s)\n",
                  Flow().m_class, c_screenListName, GetName().c_str(),
                  system != nullptr ? system->GetDataFileName().c_str() : "no UI data");
    }
    for (qkItem* item : {static_cast<qkItem*>(m_newGameText), static_cast<qkItem*>(m_doNotRemoveText),
                         static_cast<qkItem*>(m_noCardText), static_cast<qkItem*>(m_failedText),
                         static_cast<qkItem*>(m_successText), static_cast<qkItem*>(m_errorMenu)})
        ovScreenActs::SetVisible(item, false);
    m_errorMenu->ResetCurrentChoice();
    if (Flow().m_preGame)
    {
        m_headingIn = FetchItem<qkItem>(c_headingInName);
        m_headingOut = FetchItem<qkItem>(c_headingOutName);
        ovScreenActs::SetVisible(m_headingIn, true);
        ovScreenActs::SetVisible(m_headingOut, false);
    }
    m_noCard = false;
    m_failed = false;
    m_finished = false;
}

void ovScreenNewGame::ExecTransition_Active()
{
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    if (port != 0 && port != 1)
        KSW_FATAL("%s::ExecTransition_Activate() -- Invalid memory card port", Flow().m_class);
    const PortTexts& texts = c_portTexts[port];
    m_doNotRemoveText->SetTextFromKeyAndRejustify(kswString(texts.m_doNotRemove));
    m_noCardText->SetTextFromKeyAndRejustify(kswString(texts.m_notInserted));
    m_failedText->SetTextFromKeyAndRejustify(kswString(texts.m_saveFailed));
    StartCardCheck();
}

void ovScreenNewGame::ExecTransition_MoveOut()
{
    if (m_newGameText != nullptr)
        for (qkItem* item : {static_cast<qkItem*>(m_newGameText), static_cast<qkItem*>(m_doNotRemoveText),
                             static_cast<qkItem*>(m_noCardText), static_cast<qkItem*>(m_failedText),
                             static_cast<qkItem*>(m_successText)})
            ovScreenActs::SetVisible(item, false);
    if (Flow().m_preGame && m_finished && m_headingIn != nullptr)
    {
        ovScreenActs::SetVisible(m_headingIn, false);
        ovScreenActs::SetVisible(m_headingOut, true);
    }
}

void ovScreenNewGame::ExecTransition_Inactive()
{
    m_newGameText = nullptr;
    m_doNotRemoveText = nullptr;
    m_noCardText = nullptr;
    m_failedText = nullptr;
    m_successText = nullptr;
    m_errorMenu = nullptr;
}

void ovScreenNewGame::StartCardCheck()
{
    ovScreenActs::SetVisible(m_newGameText, true);
    ovScreenActs::SetVisible(m_doNotRemoveText, true);
    ovMetaGame::GetInstance()->CardType();
    m_step = Step_CardType;
    m_cleared = false;
}

void ovScreenNewGame::Update(float dt)
{
    if (IsActiveNow())
    {
        if (m_noCard || m_failed)
            UpdateErrorMenu();
        else if (m_finished)
        {
            if (m_succeeded->SecondsPast() >= c_successSeconds)
                Leave(true);
        }
        else
            UpdateStep();
    }
    qkScreen::Update(dt);
}

void ovScreenNewGame::UpdateErrorMenu()
{
    if (ovMemoryCardManager::GetInstance()->OperationInProgress())
        KSW_FATAL("%s::Update() -- Memory card operation in progress while handling no card", Flow().m_class);
    if (m_errorMenu->HasSelectionBeenMade())
    {
        switch (m_errorMenu->GetCurrentChoice())
        {
        case c_choiceTryAgain:
            ovUIItem::PlaySound(ovSoundList::UI_Select);
            SetFocusedItemDefault();
            ovScreenActs::SetVisible(m_noCardText, false);
            ovScreenActs::SetVisible(m_failedText, false);
            ovScreenActs::SetVisible(m_errorMenu, false);
            StartCardCheck();
            m_noCard = false;
            m_failed = false;
            break;
        case c_choiceLeave:
            ovUIItem::PlaySound(ovSoundList::UI_Select);
            Leave(false);
            break;
        default:
            KSW_FATAL("%s::Update() -- Invalid menu choice", Flow().m_class);
        }
        return;
    }
    if (!m_errorMenu->WasCancelPressed())
        return;
    const kswString& previous = m_screenList->GetStringList()[1];
    if (previous.empty())
    {
        m_errorMenu->UndoCancel();
        return;
    }
    ovUIItem::PlaySound(ovSoundList::UI_Cancel);
    ovUISystem::GetInstance()->SetTransitionForwards(false);
    GoTo(previous.c_str());
}

void ovScreenNewGame::UpdateStep()
{
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    ovMemoryCardResult result = MemCardBusy;
    switch (m_step)
    {
    case Step_CardType:
    {
        ovMemoryCardType type = -1;
        result = metaGame.CardTypeResult(type);
        if (result == MemCardBusy)
            return;
        if (result != MemCardOk && result != MemCardNoCard)
            break;
        if (type != c_ovMemoryCardTypePS2)
        {
            ShowError(m_noCardText, true);
            return;
        }
        metaGame.CreateSaveGameDir(position);
        m_step = Step_Directory;
        return;
    }
    case Step_Directory:
        result = metaGame.CreateSaveGameDirResult();
        if (result == MemCardExists && !m_cleared)
        {
            // A position the selection showed empty holds no save name: what an earlier attempt or a
            // pulled card left there goes, and the directory is made anew.
            kswTraceOutput("%s -- position %d holds a save without its name: cleared before the new game\n",
                           Flow().m_class, static_cast<int>(position));
            metaGame.DeleteDirAndFiles(position);
            m_step = Step_ClearPosition;
            m_cleared = true;
            return;
        }
        if (result == MemCardOk)
        {
            metaGame.SaveOptions(position);
            m_step = Step_Options;
            return;
        }
        break;
    case Step_ClearPosition:
        result = metaGame.DeleteDirAndFilesResult();
        if (result == MemCardOk)
        {
            metaGame.CreateSaveGameDir(position);
            m_step = Step_Directory;
            return;
        }
        break;
    case Step_Options:
        result = metaGame.SaveOptionsResult();
        if (result == MemCardOk)
        {
            metaGame.SaveGame(position);
            m_step = Step_Game;
            return;
        }
        break;
    case Step_Game:
        result = metaGame.SaveGameResult();
        if (result == MemCardOk)
        {
            metaGame.SaveHighScoreTable(position);
            m_step = Step_HighScores;
            return;
        }
        break;
    case Step_HighScores:
        result = metaGame.SaveHighScoreTableResult();
        if (result == MemCardOk)
        {
            metaGame.SaveSaveGameName(position, ovTransientOptions::GetSaveGameName(position));
            m_step = Step_SaveName;
            return;
        }
        break;
    case Step_SaveName:
        result = metaGame.SaveSaveGameNameResult();
        if (result == MemCardOk)
        {
            ovScreenActs::SetVisible(m_newGameText, false);
            ovScreenActs::SetVisible(m_doNotRemoveText, false);
            ovScreenActs::SetVisible(m_successText, true);
            m_succeeded->Set();
            m_finished = true;
            m_step = Step_None;
            kswTraceOutput("%s -- the new game \"%s\" is saved in position %d\n", Flow().m_class,
                           ovTransientOptions::GetSaveGameName(position).c_str(), static_cast<int>(position));
            return;
        }
        break;
    default:
        KSW_FATAL("%s::Update() -- Invalid state", Flow().m_class);
    }
    if (result != MemCardBusy)
        ShowError(m_failedText, false);
}

void ovScreenNewGame::ShowError(ovItemText* text, bool noCard)
{
    ovScreenActs::SetVisible(m_newGameText, false);
    ovScreenActs::SetVisible(m_doNotRemoveText, false);
    ovScreenActs::SetVisible(text, true);
    SetFocusedItem(m_errorMenu);
    m_step = Step_None;
    (noCard ? m_noCard : m_failed) = true;
}

void ovScreenNewGame::Leave(bool success)
{
    if (!success)
        m_finished = true;
    if (!Flow().m_preGame)
    {
        ovUISystem::GetInstance()->SetTransitionForwards(success);
        SetTransition(qkTransition_MoveOut);
        return;
    }
    const kswString& next = m_screenList->GetStringList()[0];
    if (next == c_mainMenuScreen)
        ovUI3DManager::GetInstance()->PlayGlobeAnimation(ovUI3DManagerAnim_Options, false,
                                                         GetMoveOutLength());
    ovUISystem::GetInstance()->SetTransitionForwards(false);
    GoTo(next.c_str());
}
