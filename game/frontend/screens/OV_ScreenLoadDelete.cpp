/*
 * Drives the load-or-delete menu and the screens that carry out the choice on the memory card. One
 * card-work class serves loading and deleting in both flows; a constant flow record supplies its
 * item names, text keys and two flags that pick the behaviour. Activation starts the first
 * request, Update polls it without blocking, and the outcome leads to Succeed or Fail, after which
 * polling stops. The port and save position come from ovTransientOptions, so they must be set
 * before a card-work screen becomes active. LoadResources must also have run by then, because it
 * creates the time mark that success uses.
 */
#include "game/frontend/screens/OV_ScreenLoadDelete.h"

#include "game/core/OV_MetaGamePersistentData.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemText.h"

#include "ui/OV_UISystem.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

const kswString ovScreenTitMemGameLoadOrDelete::s_type = "OVScreenTitMemGameLoadOrDelete";
const kswString ovScreenPrGMemGameLoadOrDelete::s_type = "OVScreenPrGMemGameLoadOrDelete";
const kswString ovScreenTitMemGameLoading::s_type = "OVScreenTitMemGameLoading";
const kswString ovScreenPrGMemGameLoading::s_type = "OVScreenPrGMemGameLoading";
const kswString ovScreenTitMemGameDeleting::s_type = "OVScreenTitMemGameDeleting";
const kswString ovScreenPrGMemGameDeleting::s_type = "OVScreenPrGMemGameDeleting";

const ovScreenLoadOrDeleteFlow ovScreenTitMemGameLoadOrDelete::c_flow = {"ovScreenTitMemGameLoadOrDelete"};
const ovScreenLoadOrDeleteFlow ovScreenPrGMemGameLoadOrDelete::c_flow = {"ovScreenPrGMemGameLoadOrDelete"};
// Loading without the pre-game flag: no headings are fetched, and Leave ends the flow after the
// success wait.
const ovScreenCardWorkFlow ovScreenTitMemGameLoading::c_flow = {
    "ovScreenTitMemGameLoading",
    "LoadingText",
    "LoadFailedText",
    "LoadSuccessText",
    "LoadFailedMenu",
    {"STR_LoadFailedSlot1", "STR_LoadFailedSlot2"},
    true,
    false};
// With both flags set the two headings are used, and Leave goes to the main menu.
const ovScreenCardWorkFlow ovScreenPrGMemGameLoading::c_flow = {
    "ovScreenPrGMemGameLoading",
    "LoadingText",
    "LoadFailedText",
    "LoadSuccessText",
    "LoadFailedMenu",
    {"STR_LoadFailedSlot1", "STR_LoadFailedSlot2"},
    true,
    true};
const ovScreenCardWorkFlow ovScreenTitMemGameDeleting::c_flow = {
    "ovScreenTitMemGameDeleting",
    "DeletingText",
    "DeleteFailedText",
    "DeleteSuccessText",
    "DeleteFailedMenu",
    {"STR_DeleteFailedSlot1", "STR_DeleteFailedSlot2"},
    false,
    false};
// The pre-game flag changes nothing for a deletion: the headings need m_loading as well, and Leave
// returns to the selection before it looks at the flag.
const ovScreenCardWorkFlow ovScreenPrGMemGameDeleting::c_flow = {
    "ovScreenPrGMemGameDeleting",
    "DeletingText",
    "DeleteFailedText",
    "DeleteSuccessText",
    "DeleteFailedMenu",
    {"STR_DeleteFailedSlot1", "STR_DeleteFailedSlot2"},
    false,
    true};

namespace
{

const ovScreenItemNeed c_loadOrDeleteItems[] = {{ovScreenLoadOrDelete::c_menuName, &ovItemMenu::s_type}};
// The two headings must stay last, because the title screen takes only the first five entries of
// this array.
const ovScreenItemNeed c_loadingItems[] = {
    {"LoadingText", &ovItemText::s_type},
    {ovScreenCardWork::c_doNotRemoveTextName, &ovItemText::s_type},
    {"LoadFailedText", &ovItemText::s_type},
    {"LoadSuccessText", &ovItemText::s_type},
    {"LoadFailedMenu", &ovItemMenu::s_type},
    {ovScreenCardWork::c_headingInName, &qkItem::s_type},
    {ovScreenCardWork::c_headingOutName, &qkItem::s_type},
};
const ovScreenItemNeed c_deletingItems[] = {
    {"DeletingText", &ovItemText::s_type},     {ovScreenCardWork::c_doNotRemoveTextName, &ovItemText::s_type},
    {"DeleteFailedText", &ovItemText::s_type}, {"DeleteSuccessText", &ovItemText::s_type},
    {"DeleteFailedMenu", &ovItemMenu::s_type},
};

// Indexed by port, so port 0 gives the text of slot 1 and port 1 that of slot 2.
constexpr const char* c_doNotRemoveKey[2] = {"STR_DoNotRemoveSlot1", "STR_DoNotRemoveSlot2"};
constexpr const char* c_positionLetter[c_ovMetaGameSaveGamePosCount] = {"A", "B", "C"};

// Used for trace output only. Position 0 gives "A" and 2 gives "C"; anything outside the range
// gives "?" and does not read past the array.
const char* Letter(ovMetaGameSaveGamePos position)
{
    return position >= 0 && position < c_ovMetaGameSaveGamePosCount ? c_positionLetter[position] : "?";
}

} // namespace

const ovScreenItemNeeds ovScreenTitMemGameLoadOrDelete::c_items = {c_loadOrDeleteItems, 1};
const ovScreenItemNeeds ovScreenPrGMemGameLoadOrDelete::c_items = {c_loadOrDeleteItems, 1};
// Five of the seven entries: the title loading screen does without the headings, while the
// pre-game one below needs them all.
const ovScreenItemNeeds ovScreenTitMemGameLoading::c_items = {c_loadingItems, 5};
const ovScreenItemNeeds ovScreenPrGMemGameLoading::c_items = {c_loadingItems, 7};
const ovScreenItemNeeds ovScreenTitMemGameDeleting::c_items = {c_deletingItems, 5};
const ovScreenItemNeeds ovScreenPrGMemGameDeleting::c_items = {c_deletingItems, 5};

// The load-or-delete menu.

void ovScreenLoadOrDelete::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
}

void ovScreenLoadOrDelete::ExecTransition_Inactive()
{
    m_menu = nullptr;
}

void ovScreenLoadOrDelete::Update(float dt)
{
    if (m_menu != nullptr && IsActiveNow())
    {
        switch (ovScreenActs::Poll(m_menu))
        {
        case ovScreenActs::MenuEvent_Back:
            ovScreenActs::Back(*this, *m_menu, ovScreenCardWork::c_selectionScreen);
            break;
        case ovScreenActs::MenuEvent_Selection:
        {
            // Copied before the reset below, because the screen to go to depends on it.
            const int choice = m_menu->GetCurrentChoice();
            if (choice != c_choiceLoad && choice != c_choiceDelete)
                KSW_FATAL("%s::Update() -- Invalid menu choice", Flow().m_class);
            ovScreenActs::Sound(ovSoundList::UI_Select);
            m_menu->ResetCurrentChoice();
            ovScreenActs::Go(*this, choice == c_choiceLoad ? "MemGameLoadingScreen" : "MemGameDeletingScreen",
                             true);
            break;
        }
        case ovScreenActs::MenuEvent_None:
            break;
        }
    }
    ovScreenMenu::Update(dt);
}

// Loading and deleting.

ovScreenCardWork::~ovScreenCardWork()
{
    // Covers a screen destroyed without UnloadResources. After an unload the pointer is null and
    // the delete does nothing.
    delete m_succeededAt;
}

// The mark is made once and survives repeated calls. Succeed and Update use it without a null
// check, so a screen must have its resources loaded before it can finish its work.
void ovScreenCardWork::LoadResources()
{
    qkScreen::LoadResources();
    if (m_succeededAt == nullptr)
        m_succeededAt = new kswTimeMark;
}

void ovScreenCardWork::UnloadResources()
{
    delete m_succeededAt;
    // Cleared so that the destructor does not delete it again and the next LoadResources makes a
    // new one.
    m_succeededAt = nullptr;
    qkScreen::UnloadResources();
}

// Brings the screen back to its starting state, so the same object can serve one position after
// another. The items are found by the names in the flow record, and the flags of the previous run
// are cleared before Update can see them.
void ovScreenCardWork::ExecTransition_MoveIn()
{
    const ovScreenCardWorkFlow& flow = Flow();
    m_workingText = FetchItem<ovItemText>(flow.m_workingText);
    m_doNotRemoveText = FetchItem<ovItemText>(c_doNotRemoveTextName);
    m_failedText = FetchItem<ovItemText>(flow.m_failedText);
    m_successText = FetchItem<ovItemText>(flow.m_successText);
    m_failedMenu = FetchItem<ovItemMenu>(flow.m_failedMenu);
    for (qkItem* item : {static_cast<qkItem*>(m_workingText), static_cast<qkItem*>(m_doNotRemoveText),
                         static_cast<qkItem*>(m_failedText), static_cast<qkItem*>(m_successText),
                         static_cast<qkItem*>(m_failedMenu)})
        ovScreenActs::SetVisible(item, false);
    // Only this combination declares the headings in its item list; in the other screens both
    // pointers stay null.
    if (flow.m_loading && flow.m_preGame)
    {
        m_headingIn = FetchItem<qkItem>(c_headingInName);
        m_headingOut = FetchItem<qkItem>(c_headingOutName);
        ovScreenActs::SetVisible(m_headingIn, true);
        ovScreenActs::SetVisible(m_headingOut, false);
    }
    m_failed = false;
    m_succeeded = false;
    m_deleting = false;
    m_loadStage = LoadStage_None;
}

// Fills in the texts that depend on the port, then starts exactly one kind of work: the first load
// request, or the deletion. Both only begin here; the results are collected in Poll.
void ovScreenCardWork::ExecTransition_Active()
{
    const ovScreenCardWorkFlow& flow = Flow();
    // Starting at -1 means a port that is not filled in fails the check below.
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    // The port indexes two-entry key arrays, so any other value has to stop here.
    if (port != 0 && port != 1)
        KSW_FATAL("%s::ExecTransition_MoveIn() -- Invalid memory card port", flow.m_class);
    m_doNotRemoveText->SetTextFromKeyAndRejustify(kswString(c_doNotRemoveKey[port]));
    m_failedText->SetTextFromKeyAndRejustify(kswString(flow.m_failedKey[port]));
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    ovScreenActs::SetVisible(m_workingText, true);
    ovScreenActs::SetVisible(m_doNotRemoveText, true);
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    if (flow.m_loading)
    {
        // Must come before the first request: PollLoad restores this copy when any of the three
        // loads fails, and a copy taken later could already hold loaded values.
        ovMetaGame::Keep(m_kept);
        metaGame.LoadOptions(position);
        m_loadStage = LoadStage_Options;
        kswTraceOutput("%s -- loading position %s\n", flow.m_class, Letter(position));
        return;
    }
    // The name goes first: a failed deletion may have removed the name file already.
    ovTransientOptions::EmptySaveGameName(position);
    metaGame.DeleteDirAndFiles(position);
    // Tells Poll that there is a deletion to ask about; without it Poll returns at once.
    m_deleting = true;
    kswTraceOutput("%s -- deleting position %s\n", flow.m_class, Letter(position));
}

void ovScreenCardWork::ExecTransition_MoveOut()
{
    for (qkItem* item : {static_cast<qkItem*>(m_workingText), static_cast<qkItem*>(m_doNotRemoveText),
                         static_cast<qkItem*>(m_failedText), static_cast<qkItem*>(m_successText)})
        ovScreenActs::SetVisible(item, false);
    // Same condition as in ExecTransition_MoveIn, since only then were the headings fetched. The
    // out heading replaces the in heading while the screen leaves.
    if (Flow().m_loading && Flow().m_preGame)
    {
        ovScreenActs::SetVisible(m_headingIn, false);
        ovScreenActs::SetVisible(m_headingOut, true);
    }
}

// Clearing m_failedMenu also switches Update off, as it tests that pointer before doing any work.
void ovScreenCardWork::ExecTransition_Inactive()
{
    m_workingText = nullptr;
    m_doNotRemoveText = nullptr;
    m_failedText = nullptr;
    m_successText = nullptr;
    m_failedMenu = nullptr;
    m_headingIn = nullptr;
    m_headingOut = nullptr;
}

// The three states exclude each other and are tested in this order: failed, succeeded, still
// working. m_failedMenu stands for all the fetched items, because MoveIn sets them together.
void ovScreenCardWork::Update(float dt)
{
    if (m_failedMenu != nullptr && IsActiveNow())
    {
        if (m_failed)
            UpdateFailedMenu();
        else if (m_succeeded)
        {
            // At 1.9 seconds the success text stays; from 2.0 on the screen leaves.
            if (m_succeededAt->SecondsPast() >= c_successSeconds)
                Leave();
        }
        else
            Poll();
    }
    qkScreen::Update(dt);
}

// Fail is reached only after a request has returned something other than busy, so the card is
// expected to be idle while this menu is up. An operation still running is treated as fatal.
void ovScreenCardWork::UpdateFailedMenu()
{
    if (ovMemoryCardManager::GetInstance()->OperationInProgress())
        KSW_FATAL("%s::Update() -- Memory card operation in progress", Flow().m_class);
    switch (ovScreenActs::Poll(m_failedMenu))
    {
    case ovScreenActs::MenuEvent_Selection:
        // The menu has a single valid choice, 0. Selecting it and pressing back lead to the same
        // screen and differ only in the sound.
        if (m_failedMenu->GetCurrentChoice() != c_choiceBack)
            KSW_FATAL("%s::Update() -- Invalid menu choice", Flow().m_class);
        ovScreenActs::Sound(ovSoundList::UI_Select);
        ovScreenActs::Go(*this, c_selectionScreen, false);
        break;
    case ovScreenActs::MenuEvent_Back:
        ovScreenActs::Sound(ovSoundList::UI_Cancel);
        ovScreenActs::Go(*this, c_selectionScreen, false);
        break;
    case ovScreenActs::MenuEvent_None:
        break;
    }
}

// Called each active frame until the work succeeds or fails. For a deletion, busy means ask again
// next frame, OK is success and every other result is failure.
void ovScreenCardWork::Poll()
{
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    if (Flow().m_loading)
    {
        PollLoad(metaGame);
        return;
    }
    if (!m_deleting)
        return;
    const ovMemoryCardResult result = metaGame.DeleteDirAndFilesResult();
    if (result == MemCardBusy)
        return;
    // Cleared before the outcome is handled, so the finished request is not asked for its result
    // again.
    m_deleting = false;
    if (result == MemCardOk)
        Succeed();
    else
        Fail();
}

// Steps through options, game and high scores, one request at a time. An OK result starts the next
// request, moves the stage on and returns, so the new request is first polled in a later frame.
// For example, OK at stage 0 starts LoadGame and sets stage 1; OK at stage 2 ends the load. Other
// results break out of the switch to the shared handling below it.
void ovScreenCardWork::PollLoad(ovMetaGame& metaGame)
{
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    ovMemoryCardResult result = MemCardBusy;
    switch (m_loadStage)
    {
    case LoadStage_Options:
        result = metaGame.LoadOptionsResult();
        if (result == MemCardOk)
        {
            metaGame.LoadGame(position);
            m_loadStage = LoadStage_Game;
            return;
        }
        break;
    case LoadStage_Game:
        result = metaGame.LoadGameResult();
        if (result == MemCardOk)
        {
            metaGame.LoadHighScoreTable(position);
            m_loadStage = LoadStage_HighScores;
            return;
        }
        break;
    case LoadStage_HighScores:
        result = metaGame.LoadHighScoreTableResult();
        if (result == MemCardOk)
        {
            m_loadStage = LoadStage_None;
            Succeed();
            return;
        }
        break;
    // Polling stops once the load has succeeded or failed, so getting here without a stage means
    // that no load was started.
    case LoadStage_None:
        KSW_FATAL("%s::Update() -- Invalid load state", Flow().m_class);
    default:
        return;
    }
    // Still running: the stage is kept and the same result is asked for again next frame.
    if (result == MemCardBusy)
        return;
    // Never loaded in part: what the options, game and scores held before comes back.
    ovMetaGame::PutBack(m_kept);
    m_loadStage = LoadStage_None;
    Fail();
}

// Swaps the working texts for the success text and starts the wait that Update measures. Setting
// m_succeeded is what keeps Update from polling again.
void ovScreenCardWork::Succeed()
{
    ovScreenActs::SetVisible(m_workingText, false);
    ovScreenActs::SetVisible(m_doNotRemoveText, false);
    ovScreenActs::SetVisible(m_successText, true);
    m_succeededAt->Set();
    m_succeeded = true;
    // A completed load no longer needs the earlier state, so the kept bytes are dropped. A
    // deletion never fills them.
    for (std::vector<uint8_t>& block : m_kept.m_blocks)
        block = {};
    const char* letter = Letter(ovTransientOptions::GetSaveGamePosition());
    if (Flow().m_loading)
    {
        ovMetaGameSubLevel reached = ovMetaGameSubLevel_None;
        // Ends on the highest available sub-level, even if there are gaps: with 0, 1 and 4
        // available the result is 4, and with none it stays ovMetaGameSubLevel_None. It is used
        // only for the trace.
        for (ovMetaGameSubLevel subLevel = 0; subLevel <= ovMetaGameSubLevel_Final; ++subLevel)
            reached = ovMetaGamePersistentData::IsSubLevelAvailable(subLevel) ? subLevel : reached;
        kswTraceOutput("%s -- position %s loaded: difficulty %d, name \"%s\", sub-levels open to %d, volumes "
                       "%.2f %.2f %.2f (effects, dialogue, music)\n",
                       Flow().m_class, letter, static_cast<int>(ovOptions::GetOptionInt(OptionDifficulty)),
                       ovTransientOptions::GetSaveGameName(ovTransientOptions::GetSaveGamePosition()).c_str(),
                       static_cast<int>(reached),
                       static_cast<double>(ovOptions::GetOptionFloat(OptionSfxVolume)),
                       static_cast<double>(ovOptions::GetOptionFloat(OptionDialogueVolume)),
                       static_cast<double>(ovOptions::GetOptionFloat(OptionMusicVolume)));
    }
    else
        kswTraceOutput("%s -- position %s deleted\n", Flow().m_class, letter);
}

// Shared by both kinds of work. A failed load has already been put back by PollLoad when this
// runs. Focus moves to the failure menu, and m_failed makes Update run UpdateFailedMenu from then
// on.
void ovScreenCardWork::Fail()
{
    ovScreenActs::SetVisible(m_workingText, false);
    ovScreenActs::SetVisible(m_doNotRemoveText, false);
    ovScreenActs::SetVisible(m_failedText, true);
    SetFocusedItem(m_failedMenu);
    m_failed = true;
    kswTraceOutput("%s -- position %s: %s failed\n", Flow().m_class,
                   Letter(ovTransientOptions::GetSaveGamePosition()),
                   Flow().m_loading ? "loading" : "deleting");
}

// Runs after the success wait only; a failure leaves through its menu. A deletion returns to the
// selection in either flow, a title load ends the flow, and a pre-game load goes to the main menu.
void ovScreenCardWork::Leave()
{
    const ovScreenCardWorkFlow& flow = Flow();
    if (!flow.m_loading)
    {
        ovScreenActs::Go(*this, c_selectionScreen, false);
        return;
    }
    if (!flow.m_preGame)
    {
        ovScreenActs::EndFlow(*this);
        return;
    }
    // The globe animation is given the screen's own move-out length, so the two take the same
    // time.
    ovScreenActs::PlayGlobe(ovUI3DManagerAnim_Options, false, GetMoveOutLength());
    ovScreenActs::Go(*this, c_mainMenuScreen, false);
}
