/*
 * Runs the memory card screens of four menu flows from shared code, with a row of c_ovMemCardFlow
 * supplying the names and switches in which the flows differ. Card work is asynchronous
 * throughout: one call starts a request, and a matching Result call is polled in later Updates
 * until it stops returning MemCardBusy. The card check leads to the format question or the
 * saved-game selection, and an empty position leads on to the space check. The chosen port, slot
 * and position pass between screens through ovTransientOptions. The boot space check has its own
 * state machine and goes on to the legal screens.
 */
#include "game/frontend/screens/OV_ScreenMemCard.h"

#include "game/core/OV_Language.h"
#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/ui/OV_ItemLists.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemMenuMain.h"
#include "game/ui/OV_ItemText.h"
#include "game/ui/OV_ItemTextTransitioning.h"
#include "game/ui/OV_UI3DManager.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"
#include "support/UT_RegionAndBroadcast.h"
#include "support/TS_StringTable.h"

#include <cstdio>

// The initialisers are positional, so each row must follow the member order of ovMemCardFlow. The
// row with 2 choices offers just the two ports; in the rows with 3, choice 2 is the way out. A
// null way-out screen makes LeaveWayOut move out without naming a next screen.
const ovMemCardFlow c_ovMemCardFlow[ovMemCardFlow_Count] = {
    {"ovScreenTitMemCard", "ovScreenTitMemCardFormat", "ovScreenTitMemCardSpaceCheck", "ovScreenTitMemGame",
     "MemCardMenu", 3, ovMemCardCancel_Refused, nullptr, true, false, false, true, "MemGameLoadOrDeleteScreen",
     "MemGameNameEntryScreen"},
    {"ovScreenPrGMemCard", "ovScreenPrGMemCardFormat", "ovScreenPrGMemCardSpaceCheck", "ovScreenPrGMemGame",
     "MemCardMenu", 2, ovMemCardCancel_Back, nullptr, true, false, true, true, "MemGameLoadOrDeleteScreen",
     "MemGameNameEntryScreen"},
    {"ovScreenInGMemCard", "ovScreenInGMemCardFormat", "ovScreenInGMemCardSpaceCheck", "ovScreenInGMemGame",
     "MemCardMenuWithContinue", 3, ovMemCardCancel_Ignored, "OptionsScreen", false, true, false, false,
     "MemGameOverwriteConfirmScreen", "OptionsSavingScreen"},
    {"ovScreenPoGMemCard", "ovScreenPoGMemCardFormat", "ovScreenPoGMemCardSpaceCheck", "ovScreenPoGMemGame",
     "MemCardMenuWithContinue", 3, ovMemCardCancel_Ignored, "SubLevelTimeScreen", true, true, false, false,
     "MemGameOverwriteConfirmScreen", "PostLevelSaveScreen"},
};

// These type strings start with a capital "OV", while the class names in the flow table, which go
// into traces and fatal messages, start with "ov". The two sets are not interchangeable.
const kswString ovScreenTitMemCard::s_type = "OVScreenTitMemCard";
const kswString ovScreenPrGMemCard::s_type = "OVScreenPrGMemCard";
const kswString ovScreenInGMemCard::s_type = "OVScreenInGMemCard";
const kswString ovScreenPoGMemCard::s_type = "OVScreenPoGMemCard";
const kswString ovScreenTitMemCardFormat::s_type = "OVScreenTitMemCardFormat";
const kswString ovScreenPrGMemCardFormat::s_type = "OVScreenPrGMemCardFormat";
const kswString ovScreenInGMemCardFormat::s_type = "OVScreenInGMemCardFormat";
const kswString ovScreenPoGMemCardFormat::s_type = "OVScreenPoGMemCardFormat";
const kswString ovScreenTitMemCardSpaceCheck::s_type = "OVScreenTitMemCardSpaceCheck";
const kswString ovScreenPrGMemCardSpaceCheck::s_type = "OVScreenPrGMemCardSpaceCheck";
const kswString ovScreenInGMemCardSpaceCheck::s_type = "OVScreenInGMemCardSpaceCheck";
const kswString ovScreenPoGMemCardSpaceCheck::s_type = "OVScreenPoGMemCardSpaceCheck";
const kswString ovScreenTitMemCardBootSpaceCheck::s_type = "OVScreenTitMemCardBootSpaceCheck";

// Indexed by the PortStatus values, so the order here must match that enum. ShowStatus uses the
// status directly as an index into the strings built from these keys.
const char* const ovScreenMemCard::c_statusKeys[c_statusCount] = {
    "STR_Dummy", "STR_NoPS2MemCard", "STR_NotFormatted", "STR_SaveGameFound", "STR_NoSaveGameFound"};

namespace
{

// Each entry pairs an item name with the type that the MoveIn code fetches under that name. A
// rename has to be made in both places, and for the check menu in the flow table too.
const ovScreenItemNeed c_checkItems[] = {{"MemCardMenu", &ovItemMenu::s_type},
                                         {ovScreenMemCard::c_statusTextName, &ovItemTextTransitioning::s_type}};
const ovScreenItemNeed c_checkItemsWithContinue[] = {
    {"MemCardMenuWithContinue", &ovItemMenu::s_type},
    {ovScreenMemCard::c_statusTextName, &ovItemTextTransitioning::s_type}};
// The two headings come last so that a shorter count can leave them out: 7 entries stop at
// FormatSuccessText, 9 take in both headings.
const ovScreenItemNeed c_formatItems[] = {
    {"MemCardFormatMenu", &ovItemMenu::s_type},  {"FormatQuestion", &ovItemText::s_type},
    {"FormattingText", &ovItemText::s_type},     {"DoNotRemoveCardText", &ovItemText::s_type},
    {"FormatFailedText", &ovItemText::s_type},   {"FormatFailedMenu", &ovItemMenu::s_type},
    {"FormatSuccessText", &ovItemText::s_type},  {"MemCardFormattingInHeading", &qkItem::s_type},
    {"MemCardFormattingOutHeading", &qkItem::s_type}};
constexpr int c_formatItemCount = 7;
const ovScreenItemNeed c_spaceItems[] = {
    {"DummyItem", &qkItem::s_type},           {"InsufficientSpaceText", &ovItemText::s_type},
    {"CardErrorText", &ovItemText::s_type},   {"SpaceRequiredText", &ovItemText::s_type},
    {"PleaseCheckCardText", &ovItemText::s_type}, {"NoSpaceMenu", &ovItemMenu::s_type}};
const ovScreenItemNeed c_bootItems[] = {{"DummyItem", &qkItem::s_type},
                                        {"InsufficientSpaceText", &ovItemText::s_type},
                                        {"InsertCardWithSpaceText", &ovItemText::s_type},
                                        {"NoSpaceMenu", &ovItemMenu::s_type}};

// Leaves the transition direction untouched for flows that do not set it, and does nothing when
// there is no UI system.
void SetDirection(const ovMemCardFlow& flow, bool forwards)
{
    if (!flow.m_setsDirection)
        return;
    if (ovUISystem* system = ovUISystem::GetInstance())
        system->SetTransitionForwards(forwards);
}

ovMemoryCard* Card(ovMemoryCardPort port, ovMemoryCardSlot slot)
{
    return ovMemoryCardManager::GetInstance()->GetMemoryCard(port, slot);
}

// Gives the card of the port stored in ovTransientOptions, or null when the stored port is neither
// 0 nor 1. The locals start at -1, which is also what the way out stores for "no card".
ovMemoryCard* TransientCard()
{
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    // The stored slot is read but not used, since a port has one slot here. Port 1 gives Card(1,
    // 0); port -1 gives null.
    return port == 0 || port == 1 ? Card(port, 0) : nullptr;
}

// Hands back the stored port unchecked, so the caller must test the range itself.
ovMemoryCardPort TransientPort()
{
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    return port;
}

} // namespace

const ovScreenItemNeeds ovScreenTitMemCard::c_items = {c_checkItems, 2};
const ovScreenItemNeeds ovScreenPrGMemCard::c_items = {c_checkItems, 2};
const ovScreenItemNeeds ovScreenInGMemCard::c_items = {c_checkItemsWithContinue, 2};
const ovScreenItemNeeds ovScreenPoGMemCard::c_items = {c_checkItemsWithContinue, 2};
const ovScreenItemNeeds ovScreenTitMemCardFormat::c_items = {c_formatItems, c_formatItemCount};
// 7 + 2 = 9: this flow also needs the in and out headings, which MoveIn fetches when m_preGame is
// set.
const ovScreenItemNeeds ovScreenPrGMemCardFormat::c_items = {c_formatItems, c_formatItemCount + 2};
const ovScreenItemNeeds ovScreenInGMemCardFormat::c_items = {c_formatItems, c_formatItemCount};
const ovScreenItemNeeds ovScreenPoGMemCardFormat::c_items = {c_formatItems, c_formatItemCount};
const ovScreenItemNeeds ovScreenTitMemCardSpaceCheck::c_items = {c_spaceItems, 6};
const ovScreenItemNeeds ovScreenPrGMemCardSpaceCheck::c_items = {c_spaceItems, 6};
const ovScreenItemNeeds ovScreenInGMemCardSpaceCheck::c_items = {c_spaceItems, 6};
const ovScreenItemNeeds ovScreenPoGMemCardSpaceCheck::c_items = {c_spaceItems, 6};
const ovScreenItemNeeds ovScreenTitMemCardBootSpaceCheck::c_items = {c_bootItems, 4};

// The card check.

ovScreenMemCard::~ovScreenMemCard()
{
    // The loop variable is a reference to the pointer, so the null is written into the member
    // array and not into a copy. Strings already freed by UnloadResources are null here, and
    // deleting null does nothing.
    for (kswString*& text : m_statusStrings)
    {
        delete text;
        text = nullptr;
    }
}

// Looks the status texts up once and keeps them. Filling just the null entries means a second load
// without an unload does not leak the first strings.
void ovScreenMemCard::LoadResources()
{
    qkScreen::LoadResources();
    for (int i = 0; i < c_statusCount; ++i)
        if (m_statusStrings[i] == nullptr)
            m_statusStrings[i] = new kswString(tessel::stringtable::StringTable_String(
                kswString(c_statusKeys[i]), tessel::stringtable::GetDefaultStringTable()));
}

// Setting the entries back to null lets a later LoadResources fill them again and keeps the
// destructor from freeing them twice.
void ovScreenMemCard::UnloadResources()
{
    qkScreen::UnloadResources();
    for (kswString*& text : m_statusStrings)
    {
        delete text;
        text = nullptr;
    }
}

// Resets everything the check keeps between visits, but starts no card request; the first one is
// made in ExecTransition_Active.
void ovScreenMemCard::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(m_flow->m_checkMenu);
    if (m_flow->m_showCheckMenu)
    {
        ovScreenActs::SetVisible(m_menu, true);
        SetFocusedItem(m_menu);
    }
    // Both ports stay closed until UpdateCardStatusTexts has a result for them. The way out, where
    // the flow has one, is not touched here.
    m_menu->SetChoiceAvailable(0, false);
    m_menu->SetChoiceAvailable(1, false);
    m_statusText = FetchItem<ovItemTextTransitioning>(c_statusTextName);
    // -1 matches no status, so the ShowStatus call that follows is sure to write the text even if
    // the last visit ended on the same one.
    m_shownStatus = -1;
    ShowStatus(PortStatus_NotExamined);
    for (int port = 0; port < c_portCount; ++port)
    {
        m_portStatus[port] = PortStatus_NotExamined;
        // The record is cleared first and its card pointer set afterwards; the other way round the
        // pointer would be lost.
        m_records[port] = CardRecord{};
        m_records[port].m_card = Card(port, 0);
    }
    if (m_flow->m_preGame && ovUI3DManager::IsStarted() && !ovUI3DManager::GetInstance()->GetGlobeVisible())
        ovUI3DManager::GetInstance()->SetGlobeVisible(true);
    m_checkPort = 0;
    m_checkSlot = 0;
    m_portChosen = m_wayOutChosen = m_backChosen = false;
    // -1 means no port or slot is chosen yet. Update indexes m_records with m_chosenPort only
    // after m_portChosen has been set together with it.
    m_chosenPort = m_chosenSlot = -1;
}

// Starts the polling loop with the port that MoveIn set. From here on one request is outstanding
// after each UpdateCardStatuses, which AllOperationsComplete relies on.
void ovScreenMemCard::ExecTransition_Active()
{
    m_records[m_checkPort].m_card->GetCardType();
    m_checkState = Check_Type;
}

void ovScreenMemCard::ExecTransition_Inactive()
{
    // Update tests m_menu and ShowStatus tests m_statusText, so clearing them stops both from
    // touching items after the screen has gone inactive.
    m_statusText = nullptr;
    m_menu = nullptr;
}

void ovScreenMemCard::ShowStatus(int32_t status)
{
    // The text is wrapped again only when it changes.
    if (status == m_shownStatus || m_statusText == nullptr || m_statusStrings[status] == nullptr)
        return;
    m_statusText->SetTextString(*m_statusStrings[status]);
    m_shownStatus = status;
}

// Starts the same type request for two purposes. A port not yet examined goes through the full
// check, while an examined one is just watched for a change of type. After MoveIn that gives: port
// 0 full, port 1 full, port 0 watched, port 1 watched, and so on.
void ovScreenMemCard::StartCardType()
{
    m_records[m_checkPort].m_card->GetCardType();
    m_checkState = m_records[m_checkPort].m_examined ? Check_Watching : Check_Type;
}

void ovScreenMemCard::NextPort()
{
    // One slot a port: the next slot is the next port's first.
    m_checkSlot = 0;
    // With two ports this alternates 0, 1, 0.
    m_checkPort = (m_checkPort + 1) % c_portCount;
}

// Advances the check by at most one result per call and never waits. Each path that finishes a
// request starts another before returning, so there is one request in flight across both ports.
void ovScreenMemCard::UpdateCardStatuses()
{
    if (m_checkState != Check_Watching)
    {
        // May move to the next request or reach Check_Done. Only Check_Done means that the record
        // is complete and can be turned into a status.
        CheckCardContentsResult();
        if (m_checkState != Check_Done)
            return;
        m_records[m_checkPort].m_examined = true;
        UpdateCardStatusTexts();
        NextPort();
        StartCardType();
        return;
    }
    CardRecord& record = m_records[m_checkPort];
    ovMemoryCardType type = -1;
    if (record.m_card->GetCardTypeResult(type) == MemCardBusy)
        return;
    m_checkState = Check_None;
    // The same type as last time means nothing to update, so the watch goes on to the other port.
    // The format and the saves are not asked for again in this case.
    if (type == record.m_type)
    {
        NextPort();
        StartCardType();
        return;
    }
    // A card came, went or changed kind: both ports again, port 1 first.
    for (int port = 0; port < c_portCount; ++port)
    {
        // Clearing m_examined matters for the restart: without it StartCardType would merely watch
        // port 1 instead of examining it again.
        m_records[port].m_examined = false;
        m_portStatus[port] = PortStatus_NotExamined;
    }
    m_checkPort = 0;
    m_checkSlot = 0;
    m_records[0].m_card->GetCardType();
    m_checkState = Check_Type;
}

// Polls the request of the current state and chains the steps: type, then format, then saves. A
// step that makes the later ones pointless jumps straight to Check_Done. A busy result leaves the
// state alone, so the next Update polls the same request.
void ovScreenMemCard::CheckCardContentsResult()
{
    CardRecord& record = m_records[m_checkPort];
    switch (m_checkState)
    {
    case Check_Type:
    {
        ovMemoryCardType type = -1;
        const ovMemoryCardResult result = record.m_card->GetCardTypeResult(type);
        if (result == MemCardBusy)
            return;
        // Stored even when the request failed, because UpdateCardStatusTexts and the watch both
        // compare against it.
        record.m_type = type;
        if (type == c_ovMemoryCardTypePS2 && result == MemCardOk)
        {
            record.m_card->IsFormatted();
            m_checkState = Check_Formatted;
            return;
        }
        // No card, another kind, or a card of this kind whose type request failed: examined as a card
        // without a format or a save.
        record.m_formatted = false;
        record.m_saveFound = false;
        m_checkState = Check_Done;
        return;
    }
    case Check_Formatted:
    {
        bool formatted = false;
        if (record.m_card->IsFormattedResult(formatted) == MemCardBusy)
            return;
        record.m_formatted = formatted;
        if (formatted)
        {
            // Saves are looked for on formatted cards alone. This request goes through ovMetaGame,
            // not the card, so its result has to be polled there too.
            ovMetaGame::GetInstance()->AnySaveExists(m_checkPort, m_checkSlot);
            m_checkState = Check_Saves;
            return;
        }
        record.m_saveFound = false;
        m_checkState = Check_Done;
        return;
    }
    case Check_Saves:
    {
        bool found = false;
        if (ovMetaGame::GetInstance()->AnySaveExistsResult(found) == MemCardBusy)
            return;
        if (found)
            record.m_saveFound = true;
        m_checkState = Check_Done;
        return;
    }
    default:
        return;
    }
}

// Turns the finished record of the current port into a status and opens or closes its menu choice.
// A PS2 card can be chosen whether formatted or not, since an unformatted one leads to the format
// question. A formatted card without saves gives PortStatus_NoSave and is open; any other card
// type gives PortStatus_NoCard and is closed.
void ovScreenMemCard::UpdateCardStatusTexts()
{
    const CardRecord& record = m_records[m_checkPort];
    int32_t& status = m_portStatus[m_checkPort];
    bool available = false;
    if (!record.m_examined)
        status = PortStatus_NotExamined;
    else if (record.m_type != c_ovMemoryCardTypePS2)
        status = PortStatus_NoCard;
    else
    {
        status = !record.m_formatted ? PortStatus_NotFormatted
                                     : (record.m_saveFound ? PortStatus_SaveFound : PortStatus_NoSave);
        available = true;
    }
    m_menu->SetChoiceAvailable(m_checkPort, available);
}

// Sees the outstanding request through to its end before the screen is left, so that the next
// screen can start its own. The values it returns are dropped; only busy or not busy counts.
bool ovScreenMemCard::AllOperationsComplete()
{
    CardRecord& record = m_records[m_checkPort];
    ovMemoryCardResult result = MemCardBusy;
    switch (m_checkState)
    {
    // Watching and the first examination wait on the same kind of request, so they share a case.
    case Check_Watching:
    case Check_Type:
    {
        ovMemoryCardType type = -1;
        result = record.m_card->GetCardTypeResult(type);
        break;
    }
    case Check_Formatted:
    {
        bool formatted = false;
        result = record.m_card->IsFormattedResult(formatted);
        break;
    }
    case Check_Saves:
    {
        bool found = false;
        result = ovMetaGame::GetInstance()->AnySaveExistsResult(found);
        break;
    }
    default:
        return false;
    }
    if (result == MemCardBusy)
        return false;
    // With the state at Check_None a further call returns false through the default case. Update
    // therefore goes to the next screen once, even if it runs again with the chosen flag still
    // set.
    m_checkState = Check_None;
    return true;
}

void ovScreenMemCard::InvalidChoice() const
{
    // The code is shared between the flows, so the class name in the message comes from the flow
    // row.
    KSW_FATAL("%s::Update() -- Invalid menu choice", m_flow->m_checkClass);
}

// Without a named screen the current one simply moves out, with no successor; otherwise the flow's
// screen follows.
void ovScreenMemCard::LeaveWayOut()
{
    if (m_flow->m_wayOutScreen == nullptr)
        SetTransition(qkTransition_MoveOut);
    else
        GoTo(m_flow->m_wayOutScreen);
}

// Works in two phases. While nothing is chosen it polls the cards and reads the menu; a choice
// only sets one of three flags. Later Updates then wait for the outstanding request and leave, and
// no longer read the menu or start requests.
void ovScreenMemCard::Update(float dt)
{
    if (m_portChosen)
    {
        if (AllOperationsComplete())
            GoTo(m_records[m_chosenPort].m_formatted ? "MemGameScreen" : "MemCardFormatScreen");
    }
    else if (m_wayOutChosen)
    {
        if (AllOperationsComplete())
            LeaveWayOut();
    }
    else if (m_backChosen)
    {
        if (AllOperationsComplete())
        {
            m_menu->ResetCurrentChoice();
            GoTo("OptionsScreen");
        }
    }
    else if (m_menu != nullptr && IsActiveNow())
    {
        // Read before the statuses are updated, then used to pick the text for the highlighted
        // port.
        const int choice = m_menu->GetCurrentChoice();
        UpdateCardStatuses();
        // No choice yet (the menu not settled) shows the first string.
        if (choice >= m_flow->m_checkChoices || choice < -1)
            InvalidChoice();
        // Choices 0 and 1 are the port numbers themselves. For the way out (2) or no choice (-1)
        // the text of PortStatus_NotExamined is shown.
        ShowStatus(choice == 0 || choice == 1 ? m_portStatus[choice] : PortStatus_NotExamined);
        if (m_menu->WasCancelPressed())
        {
            // A refused cancel gives a sound and stays, an ignored one stays silently, and both
            // must undo the cancel so that the menu does not report it again. Only the back case
            // leaves the screen.
            switch (m_flow->m_cancel)
            {
            case ovMemCardCancel_Refused:
                ovUIItem::PlaySound(ovSoundList::UI_Invalid);
                m_menu->UndoCancel();
                break;
            case ovMemCardCancel_Back:
                ovUIItem::PlaySound(ovSoundList::UI_Cancel);
                // Sets the direction directly, so it takes effect whatever the flow's
                // m_setsDirection says.
                if (ovUISystem* system = ovUISystem::GetInstance())
                    system->SetTransitionForwards(false);
                m_backChosen = true;
                break;
            case ovMemCardCancel_Ignored:
                m_menu->UndoCancel();
                break;
            }
        }
        else if (m_menu->HasSelectionBeenMade())
        {
            const int chosen = m_menu->GetCurrentChoice();
            if (chosen < 0 || chosen >= m_flow->m_checkChoices)
                InvalidChoice();
            ovUIItem::PlaySound(ovSoundList::UI_Select);
            if (chosen < c_portCount)
            {
                m_chosenPort = chosen;
                m_chosenSlot = 0;
                // The format, selection and space check screens read the port and slot from here,
                // so they must be stored before this screen is left.
                ovTransientOptions::SetMemoryCardPortSlot(chosen, 0);
                SetDirection(*m_flow, true);
                m_portChosen = true;
            }
            else
            {
                // Going on with no way-out screen means playing without a card, recorded as port
                // and slot -1. With a way-out screen the earlier port and slot are kept.
                if (m_flow->m_wayOutScreen == nullptr)
                    ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
                SetDirection(*m_flow, true);
                m_wayOutChosen = true;
            }
        }
    }
    ovScreenMenu::Update(dt);
}

// The format question.

ovScreenMemCardFormat::~ovScreenMemCardFormat()
{
    // Covers a screen destroyed without UnloadResources; after an unload the pointer is null and
    // this does nothing.
    delete m_timer;
}

void ovScreenMemCardFormat::LoadResources()
{
    qkScreen::LoadResources();
    if (m_timer == nullptr)
        m_timer = new kswTimeMark;
}

void ovScreenMemCardFormat::UnloadResources()
{
    delete m_timer;
    m_timer = nullptr;
    qkScreen::UnloadResources();
}

// Shows the menu with both answers closed and hides all the texts. The question appears and the
// answers open once Update learns that the card is readable and not formatted.
void ovScreenMemCardFormat::ExecTransition_MoveIn()
{
    m_question = FetchItem<ovItemText>("FormatQuestion");
    ovScreenActs::SetVisible(m_question, false);
    m_menu = FetchItem<ovItemMenu>("MemCardFormatMenu");
    // Choice 1 leaves without formatting, so the highlight starts on the answer that keeps the
    // card's contents.
    m_menu->SetCurrentChoice(1);
    m_menu->SetChoiceAvailable(0, false);
    m_menu->SetChoiceAvailable(1, false);
    ovScreenActs::SetVisible(m_menu, true);
    SetFocusedItem(m_menu);
    m_formattingText = FetchItem<ovItemText>("FormattingText");
    m_doNotRemove = FetchItem<ovItemText>("DoNotRemoveCardText");
    m_failedText = FetchItem<ovItemText>("FormatFailedText");
    m_failedMenu = FetchItem<ovItemMenu>("FormatFailedMenu");
    m_successText = FetchItem<ovItemText>("FormatSuccessText");
    // The casts give the braced list a single element type, which the loop needs because texts and
    // menus are different classes.
    for (qkItem* item : {static_cast<qkItem*>(m_formattingText), static_cast<qkItem*>(m_doNotRemove),
                         static_cast<qkItem*>(m_failedText), static_cast<qkItem*>(m_failedMenu),
                         static_cast<qkItem*>(m_successText)})
        ovScreenActs::SetVisible(item, false);
    // The headings are listed among the needed items for the pre-game flow alone, so they must not
    // be fetched or shown in the others.
    if (m_flow->m_preGame)
    {
        m_inHeading = FetchItem<qkItem>("MemCardFormattingInHeading");
        m_outHeading = FetchItem<qkItem>("MemCardFormattingOutHeading");
        ovScreenActs::SetVisible(m_inHeading, true);
        ovScreenActs::SetVisible(m_outHeading, false);
    }
    m_card = TransientCard();
    m_querying = m_formatting = m_failed = m_successShown = false;
    m_next = Next_None;
}

// Fills in the texts for the chosen port and asks again whether the card is formatted, since it
// may have been changed after the card check.
void ovScreenMemCardFormat::ExecTransition_Active()
{
    const ovMemoryCardPort port = TransientPort();
    // Has to come before m_card is used: TransientCard gave null for any port other than 0 and 1.
    if (port != 0 && port != 1)
        KSW_FATAL("%s::ExecTransition_Active() -- Invalid memory card port", m_flow->m_formatClass);
    // The port counts from 0 and the texts from 1, so port 0 takes the "Slot1" keys.
    const bool first = port == 0;
    m_question->SetTextFromKeyAndRejustify(first ? "STR_FormatSlot1" : "STR_FormatSlot2");
    m_doNotRemove->SetTextFromKeyAndRejustify(first ? "STR_DoNotRemoveSlot1" : "STR_DoNotRemoveSlot2");
    m_failedText->SetTextFromKeyAndRejustify(first ? "STR_FormatFailedSlot1" : "STR_FormatFailedSlot2");
    m_card->IsFormatted();
    m_querying = true;
}

// Hides the texts, and in the pre-game flow swaps the headings when the selection screen follows.
// m_next must be set before the transition starts, which Leave does.
void ovScreenMemCardFormat::ExecTransition_MoveOut()
{
    for (ovItemText* text : {m_question, m_formattingText, m_doNotRemove, m_failedText, m_successText})
        ovScreenActs::SetVisible(text, false);
    if (!m_flow->m_preGame)
        return;
    // No next screen: the menus shut down with the screen up.
    if (m_next == Next_MemGame)
    {
        ovScreenActs::SetVisible(m_inHeading, false);
        ovScreenActs::SetVisible(m_outHeading, true);
    }
    else if (m_next != Next_MemCard && m_next != Next_None)
        KSW_FATAL("%s::ExecTransition_MoveOut() -- Invalid next screen", m_flow->m_formatClass);
}

void ovScreenMemCardFormat::ExecTransition_Inactive()
{
    m_menu = nullptr;
    m_question = m_formattingText = m_doNotRemove = m_failedText = m_successText = nullptr;
    m_failedMenu = nullptr;
}

// m_next is stored ahead of GoTo because MoveOut reads it to pick the heading.
void ovScreenMemCardFormat::Leave(NextScreen next)
{
    SetDirection(*m_flow, false);
    m_next = next;
    GoTo(next == Next_MemGame ? "MemGameScreen" : "MemCardScreen");
}

// Shared by a failed query and a failed format. After a failed query the two formatting texts are
// hidden already, and hiding them again changes nothing.
void ovScreenMemCardFormat::EnterFailure()
{
    ovScreenActs::SetVisible(m_formattingText, false);
    ovScreenActs::SetVisible(m_doNotRemove, false);
    ovScreenActs::SetVisible(m_failedText, true);
    ovScreenActs::SetVisible(m_failedMenu, true);
    SetFocusedItem(m_failedMenu);
    m_failed = true;
}

// Walks through query, question, formatting and then success or failure. Formatting, success and
// failure exclude one another and the question menu, so the menu is read only when none of them is
// active.
void ovScreenMemCardFormat::Update(float dt)
{
    // Stands apart from the chain below, so a query that ends in this Update can have its outcome
    // handled in the same one.
    if (m_querying)
    {
        bool formatted = false;
        const ovMemoryCardResult result = m_card->IsFormattedResult(formatted);
        if (result != MemCardBusy)
        {
            m_querying = false;
            // A failed query counts as a failed format. A card that turns out to be formatted
            // already needs no question, so the screen goes back to the card check.
            if (result != MemCardOk)
                EnterFailure();
            else if (formatted)
                Leave(Next_MemCard);
            else
            {
                ovScreenActs::SetVisible(m_question, true);
                m_menu->SetChoiceAvailable(0, true);
                m_menu->SetChoiceAvailable(1, true);
            }
        }
    }
    if (m_formatting)
    {
        const ovMemoryCardResult result = m_card->FormatResult();
        if (result != MemCardBusy)
        {
            m_formatting = false;
            kswTraceOutput("%s -- formatting %s\n", m_flow->m_formatClass, result == MemCardOk ? "done" : "failed");
            if (result == MemCardOk)
            {
                ovScreenActs::SetVisible(m_formattingText, false);
                ovScreenActs::SetVisible(m_doNotRemove, false);
                ovScreenActs::SetVisible(m_successText, true);
                // The timer starts when the success text appears, and the text stays up for
                // c_successSeconds before the selection screen follows.
                m_timer->Set();
                m_successShown = true;
            }
            else
                EnterFailure();
        }
    }
    else if (m_successShown)
    {
        if (m_timer->SecondsPast() >= c_successSeconds)
            Leave(Next_MemGame);
    }
    else if (m_failed)
    {
        if (ovMemoryCardManager::GetInstance()->OperationInProgress())
            KSW_FATAL("%s::Update() -- Memory card operation in progress", m_flow->m_formatClass);
        if (m_failedMenu->HasSelectionBeenMade())
        {
            // The failure menu has the single answer 0. Accepting and cancelling lead to the same
            // place and differ only in the sound.
            if (m_failedMenu->GetCurrentChoice() != 0)
                KSW_FATAL("%s::Update() -- Invalid menu choice", m_flow->m_formatClass);
            ovUIItem::PlaySound(ovSoundList::UI_Select);
            Leave(Next_MemCard);
        }
        else if (m_failedMenu->WasCancelPressed())
        {
            ovUIItem::PlaySound(ovSoundList::UI_Cancel);
            Leave(Next_MemCard);
        }
    }
    else if (m_menu != nullptr && IsActiveNow())
    {
        if (m_menu->WasCancelPressed())
        {
            ovUIItem::PlaySound(ovSoundList::UI_Cancel);
            m_menu->ResetCurrentChoice();
            Leave(Next_MemCard);
        }
        else if (m_menu->HasSelectionBeenMade())
        {
            switch (m_menu->GetCurrentChoice())
            {
            case 0:
                ovUIItem::PlaySound(ovSoundList::UI_Select);
                // Ports count from 0, so 1 is added for the trace: port 0 is reported as port 1.
                kswTraceOutput("%s -- formatting the memory card in port %d\n", m_flow->m_formatClass,
                               static_cast<int>(m_card->GetPort()) + 1);
                m_card->Format();
                // Takes the focus off the question menu before it is hidden, as no menu is read
                // while the card is being formatted.
                SetFocusedItemDefault();
                ovScreenActs::SetVisible(m_menu, false);
                ovScreenActs::SetVisible(m_question, false);
                ovScreenActs::SetVisible(m_formattingText, true);
                ovScreenActs::SetVisible(m_doNotRemove, true);
                m_formatting = true;
                break;
            case 1:
                ovUIItem::PlaySound(ovSoundList::UI_Select);
                m_menu->ResetCurrentChoice();
                Leave(Next_MemCard);
                break;
            default:
                KSW_FATAL("%s::Update() -- Invalid menu choice", m_flow->m_formatClass);
            }
        }
    }
    ovScreenMenu::Update(dt);
}

// The space checks.

kswString ovMemCardSizeText(const char* key, const char* className)
{
    // Looks the key up in the default string table and puts the save size where the first '#'
    // stands. With a size of 250, "# KB" would become "250 KB". A string without '#' is a fatal
    // error that names the key and the language file.
    kswString text = tessel::stringtable::StringTable_String(kswString(key),
                                                             tessel::stringtable::GetDefaultStringTable());
    const size_t hash = text.find('#');
    if (hash == kswString::npos)
    {
        // Needed for the error message alone. The language is checked against the table's range
        // before it is used as an index, and anything outside falls back to the names file.
        const ovLanguageName language = ovTransientOptions::GetLanguage();
        const kswString& file = language >= ovLanguageName_EnglishUK && language <= ovLanguageName_Spanish
                                    ? g_langFileName[language]
                                    : g_langNamesFileName;
        KSW_FATAL("%s::ExecTransition_Active() -- Hash character not found in save game space string (%s in "
                  "%s)",
                  className, key, file.c_str());
    }
    // 16 characters hold any 32-bit int: at most 11 with the sign, plus the terminator.
    char size[16];
    std::snprintf(size, sizeof(size), "%d", ovMetaGame::GetSaveFileSizeInKB());
    text.replace(hash, 1, size);
    return text;
}

namespace
{

void SetSizeText(ovItemText* item, const char* key, const char* className)
{
    item->SetText(ovMemCardSizeText(key, className));
    // The text has just been replaced, so the alignment is set up again for the new one.
    item->Render_SetupAlignment();
}

} // namespace

void ovScreenMemCardSpaceCheck::ExecTransition_MoveIn()
{
    m_dummy = FetchItem<qkItem>("DummyItem");
    // The dummy item holds the focus until a message appears, so the hidden menu gets no input.
    SetFocusedItem(m_dummy);
    m_noSpace = FetchItem<ovItemText>("InsufficientSpaceText");
    m_cardError = FetchItem<ovItemText>("CardErrorText");
    m_spaceRequired = FetchItem<ovItemText>("SpaceRequiredText");
    m_pleaseCheck = FetchItem<ovItemText>("PleaseCheckCardText");
    m_menu = FetchItem<ovItemMenu>("NoSpaceMenu");
    for (qkItem* item : {static_cast<qkItem*>(m_noSpace), static_cast<qkItem*>(m_cardError),
                         static_cast<qkItem*>(m_spaceRequired), static_cast<qkItem*>(m_pleaseCheck),
                         static_cast<qkItem*>(m_menu)})
        ovScreenActs::SetVisible(item, false);
    // In State_Idle Update does nothing; ExecTransition_Active starts the check.
    m_state = State_Idle;
    m_port = m_slot = -1;
}

void ovScreenMemCardSpaceCheck::ExecTransition_Active()
{
    SetSizeText(m_spaceRequired, "STR_SpaceRequired", m_flow->m_spaceClass);
    // Read into the members on activation, because FetchCard and ShowMessage use the port later.
    ovTransientOptions::GetMemoryCardPortSlot(m_port, m_slot);
    if (m_port != 0 && m_port != 1)
        KSW_FATAL("%s::ExecTransition_Active() -- Invalid memory card port", m_flow->m_spaceClass);
    if (m_slot != 0)
        KSW_FATAL("%s::ExecTransition_Active() -- Invalid memory card slot", m_flow->m_spaceClass);
    // Both messages are prepared for the port before it is known whether either will be shown;
    // ShowMessage then merely makes them visible.
    m_noSpace->SetTextFromKeyAndRejustify(m_port == 0 ? "STR_NoSpaceSlot1" : "STR_NoSpaceSlot2");
    m_cardError->SetTextFromKeyAndRejustify(m_port == 0 ? "STR_ErrorSlot1" : "STR_ErrorSlot2");
    m_state = State_FetchCard;
}

void ovScreenMemCardSpaceCheck::ExecTransition_Inactive()
{
    m_state = State_Idle;
}

// Shows a pair of texts and gives the focus to the menu. The key is worked out again just for the
// trace, so it must stay in step with the keys set in ExecTransition_Active.
void ovScreenMemCardSpaceCheck::ShowMessage(ovItemText* first, ovItemText* second)
{
    const char* key = first == m_noSpace ? (m_port == 0 ? "STR_NoSpaceSlot1" : "STR_NoSpaceSlot2")
                                         : (m_port == 0 ? "STR_ErrorSlot1" : "STR_ErrorSlot2");
    kswTraceOutput("%s -- \"%s\" shown\n", m_flow->m_spaceClass, key);
    ovScreenActs::SetVisible(first, true);
    ovScreenActs::SetVisible(second, true);
    ovScreenActs::SetVisible(m_menu, true);
    SetFocusedItem(m_menu);
    m_state = State_Message;
}

// Hides everything and returns to the selection screen, not to the card check. Both answers to the
// message end here, each with its own sound.
void ovScreenMemCardSpaceCheck::GoBack(ovSoundList::soundIDlist sound)
{
    for (qkItem* item : {static_cast<qkItem*>(m_noSpace), static_cast<qkItem*>(m_cardError),
                         static_cast<qkItem*>(m_spaceRequired), static_cast<qkItem*>(m_pleaseCheck),
                         static_cast<qkItem*>(m_menu)})
        ovScreenActs::SetVisible(item, false);
    SetDirection(*m_flow, false);
    ovUIItem::PlaySound(sound);
    GoTo("MemGameScreen");
}

// One state per Update: fetch the card and ask for its free space, poll the answer, then either
// show a message or go on to the flow's room screen.
void ovScreenMemCardSpaceCheck::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    switch (m_state)
    {
    case State_FetchCard:
        m_card = Card(m_port, 0);
        // A missing card gives the same message as a failed request; both ask the player to check
        // the card.
        if (m_card == nullptr)
            ShowMessage(m_cardError, m_pleaseCheck);
        else
        {
            m_card->GetBytesFree();
            m_state = State_Querying;
        }
        break;
    case State_Querying:
    {
        // The value is compared unscaled with the save size in KB, so it is taken in that unit.
        // Exactly enough room passes: with a size of 250, 250 goes on and 249 shows the message.
        unsigned int free = 0;
        const ovMemoryCardResult result = m_card->GetBytesFreeResult(free);
        if (result == MemCardBusy)
            break;
        // Every result except busy and MemCardOk is an error here, which includes an unformatted
        // card. The boot check treats that case differently.
        if (result != MemCardOk)
            ShowMessage(m_cardError, m_pleaseCheck);
        else if (free >= static_cast<unsigned int>(ovMetaGame::GetSaveFileSizeInKB()))
            m_state = State_Room;
        else
            ShowMessage(m_noSpace, m_spaceRequired);
        break;
    }
    case State_Message:
        if (m_menu->WasCancelPressed())
            GoBack(ovSoundList::UI_Cancel);
        else if (m_menu->HasSelectionBeenMade())
        {
            if (m_menu->GetCurrentChoice() != 0)
                KSW_FATAL("%s::Update() -- Invalid menu choice", m_flow->m_spaceClass);
            GoBack(ovSoundList::UI_Select);
        }
        break;
    // The decision and the move are separate states, so the next screen is requested in an Update
    // after the one that read the free space.
    case State_Room:
        GoTo(m_flow->m_roomScreen);
        break;
    default:
        break;
    }
}

void ovScreenTitMemCardBootSpaceCheck::ExecTransition_MoveIn()
{
    m_dummy = FetchItem<qkItem>("DummyItem");
    SetFocusedItem(m_dummy);
    m_noSpace = FetchItem<ovItemText>("InsufficientSpaceText");
    m_insertCard = FetchItem<ovItemText>("InsertCardWithSpaceText");
    m_menu = FetchItem<ovItemMenu>("NoSpaceMenu");
    ovScreenActs::SetVisible(m_noSpace, false);
    ovScreenActs::SetVisible(m_insertCard, false);
    ovScreenActs::SetVisible(m_menu, false);
    m_state = State_Idle;
}

void ovScreenTitMemCardBootSpaceCheck::ExecTransition_Active()
{
    // The size text is filled in while still hidden, ready for ShowMessage.
    SetSizeText(m_insertCard, "STR_InsertCardWithSpace", "ovScreenTitMemCardBootSpaceCheck");
    m_state = State_Port1;
}

void ovScreenTitMemCardBootSpaceCheck::ExecTransition_Inactive()
{
    m_state = State_Idle;
}

// Reached only when port 2 has failed after port 1, so the text speaks of inserting a card and
// names no port.
void ovScreenTitMemCardBootSpaceCheck::ShowMessage()
{
    kswTraceOutput("ovScreenTitMemCardBootSpaceCheck -- \"STR_InsertCardWithSpace\" shown\n");
    ovScreenActs::SetVisible(m_noSpace, true);
    ovScreenActs::SetVisible(m_insertCard, true);
    ovScreenActs::SetVisible(m_menu, true);
    SetFocusedItem(m_menu);
    m_state = State_Message;
}

// Looks for one card with room for a save, port 1 first and then port 2, and stops at the first
// that will do. If neither does, the player can retry or go on without one; both successful
// outcomes end in State_Legal.
void ovScreenTitMemCardBootSpaceCheck::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    // Ports 1 and 2 run the same steps, 4 states apart; a failure on port 1 tries port 2.
    const bool second = m_state >= State_Port2 && m_state <= State_Port2FreeResult;
    // On port 1 the search moves to port 2 in the next Update; on port 2 there is nothing left to
    // try and the message appears.
    auto fail = [&]
    {
        if (second)
            ShowMessage();
        else
            m_state = State_Port2;
    };
    switch (m_state)
    {
    case State_Port1:
    case State_Port2:
        m_card = Card(second ? 1 : 0, 0);
        if (m_card == nullptr)
            fail();
        else
        {
            m_card->GetCardType();
            m_state += 1;
        }
        break;
    case State_Port1Type:
    case State_Port2Type:
    {
        ovMemoryCardType type = -1;
        const ovMemoryCardResult result = m_card->GetCardTypeResult(type);
        if (result == MemCardBusy)
            break;
        // Any other kind of card, or a failed request, counts as no usable card in this port.
        if (result == MemCardOk && type == c_ovMemoryCardTypePS2)
            m_state += 1;
        else
            fail();
        break;
    }
    // Starts the request in a state of its own; the result is polled from the next Update on.
    case State_Port1Free:
    case State_Port2Free:
        m_card->GetBytesFree();
        m_state += 1;
        break;
    case State_Port1FreeResult:
    case State_Port2FreeResult:
    {
        unsigned int free = 0;
        const ovMemoryCardResult result = m_card->GetBytesFreeResult(free);
        if (result == MemCardBusy)
            break;
        // An unformatted card passes without a size check, as it has no free-space figure to
        // compare. Otherwise the room must be at least the save size.
        if (result == MemCardUnformatted ||
            (result == MemCardOk && free >= static_cast<unsigned int>(ovMetaGame::GetSaveFileSizeInKB())))
            m_state = State_Legal;
        else
            fail();
        break;
    }
    case State_Message:
        // This question has to be answered: a cancel is undone and the message stays.
        if (m_menu->WasCancelPressed())
            m_menu->UndoCancel();
        else if (m_menu->HasSelectionBeenMade())
        {
            // The screen stays: the menu's answer is taken, or the next message would read it again.
            m_menu->UndoSelection();
            switch (m_menu->GetCurrentChoice())
            {
            // Retry: the focus goes back to the dummy item, the message is hidden and the search
            // starts over at port 1, so a card put into either port is found.
            case 0:
                SetFocusedItem(m_dummy);
                ovScreenActs::SetVisible(m_noSpace, false);
                ovScreenActs::SetVisible(m_insertCard, false);
                ovScreenActs::SetVisible(m_menu, false);
                m_state = State_Port1;
                ovUIItem::PlaySound(ovSoundList::UI_Select);
                break;
            // Goes on to the legal screen although no card with room was found.
            case 1:
                m_state = State_Legal;
                ovUIItem::PlaySound(ovSoundList::UI_Select);
                break;
            default:
                KSW_FATAL("ovScreenTitMemCardBootSpaceCheck::Update() -- Invalid menu choice");
            }
        }
        break;
    case State_Legal:
        // The region picks the legal screen. Regions without one end in a fatal error.
        switch (utRegionAndBroadcast::GetRegion())
        {
        case utRegion_NorthAmerica:
            GoTo("USALegalInfoScreen");
            break;
        case utRegion_Europe:
            GoTo("EuropeLegalInfoScreen");
            break;
        case utRegion_Japan:
            KSW_FATAL("ovScreenTitMemCardBootSpaceCheck::Update() -- Japanese region not supported yet");
        default:
            KSW_FATAL("ovScreenTitMemCardBootSpaceCheck::Update() -- Invalid region");
        }
        break;
    // State_Idle ends here too, unlike in the other space check, so ExecTransition_Active must
    // have set State_Port1 before the first active Update.
    default:
        KSW_FATAL("ovScreenTitMemCardBootSpaceCheck::Update() -- Invalid status");
    }
}

// The saved-game selection.

const kswString ovScreenTitMemGame::s_type = "OVScreenTitMemGame";
const kswString ovScreenPrGMemGame::s_type = "OVScreenPrGMemGame";
const kswString ovScreenInGMemGame::s_type = "OVScreenInGMemGame";
const kswString ovScreenPoGMemGame::s_type = "OVScreenPoGMemGame";

namespace
{

// The status bar comes second so that a count of 1 leaves it out for the flows that do not fetch
// it.
const ovScreenItemNeed c_gameItems[] = {{"MemGameMenu", &ovItemMenu::s_type},
                                        {"StatusBar", &qkItem::s_type}};
// The pre-game menu must be an ovItemMenuMain, because the code casts to that type to recentre its
// texts.
const ovScreenItemNeed c_preGameItems[] = {{"MemGameMenu", &ovItemMenuMain::s_type},
                                           {"StatusBar", &qkItem::s_type}};

kswString Text(const char* key)
{
    return tessel::stringtable::StringTable_String(kswString(key), tessel::stringtable::GetDefaultStringTable());
}

} // namespace

const ovScreenItemNeeds ovScreenTitMemGame::c_items = {c_gameItems, 2};
const ovScreenItemNeeds ovScreenPrGMemGame::c_items = {c_preGameItems, 2};
const ovScreenItemNeeds ovScreenInGMemGame::c_items = {c_gameItems, 1};
const ovScreenItemNeeds ovScreenPoGMemGame::c_items = {c_gameItems, 1};

void ovScreenMemGame::ExecTransition_MoveIn()
{
    // Which type is fetched follows m_preGame, and the later casts to ovItemMenuMain test the same
    // flag. The two have to stay in step for those casts to be valid.
    m_menu = m_flow->m_preGame ? FetchItem<ovItemMenuMain>("MemGameMenu") : FetchItem<ovItemMenu>("MemGameMenu");
    SetFocusedItem(m_menu);
    if (m_flow->m_startsGames)
        m_statusBar = FetchItem<qkItem>("StatusBar");
    m_card = TransientCard();
    const kswString searching = Text("STR_Searching");
    // These three are kept as members because Browse needs them again in later Updates; the
    // searching text is used just in the loop below.
    m_emptyText = Text("STR_Empty");
    m_loadOrDeleteText = Text("STR_LoadOrDeleteGame");
    m_createText = Text("STR_CreateNewGame");
    for (int pos = 0; pos < c_ovMetaGameSaveGamePosCount; ++pos)
    {
        // Every position starts as searching and closed, and Browse opens it once its name has
        // been read.
        m_states[pos] = Position_Searching;
        m_menu->SetChoiceString(pos, searching);
        m_menu->SetChoiceAvailable(pos, false);
    }
    if (m_flow->m_preGame)
        static_cast<ovItemMenuMain*>(m_menu)->RecenterChoiceTexts();
    m_probe = 0;
    m_leaving = m_chosen = false;
}

void ovScreenMemGame::ExecTransition_Active()
{
    // Starts the first read, at position 0. Browse starts each later one when the one before has
    // ended.
    ovMetaGame::GetInstance()->LoadSaveGameName(m_probe);
}

void ovScreenMemGame::ExecTransition_Inactive()
{
    // Position_None is neither saved nor empty, so a state left from this visit cannot be taken
    // for a valid choice.
    for (int32_t& state : m_states)
        state = Position_None;
    m_menu = nullptr;
    m_statusBar = nullptr;
    m_card = nullptr;
}

// Called after a choice string changes, since the menu's layout depends on the text lengths. The
// pre-game menu recentres its texts instead of measuring its options.
void ovScreenMemGame::Remeasure()
{
    if (m_flow->m_preGame)
        static_cast<ovItemMenuMain*>(m_menu)->RecenterChoiceTexts();
    else
        m_menu->CalculateOptionLengths();
}

// Tells whether the name read in flight has ended, so that the screen can be left without one
// pending. No operation at all counts as done.
bool ovScreenMemGame::ReadDone()
{
    ovMetaGame* metaGame = ovMetaGame::GetInstance();
    if (!metaGame->OperationInProgress())
        return true;
    bool valid = false;
    kswString name;
    // Whatever the read gives is thrown away.
    return metaGame->LoadSaveGameNameResult(valid, name) != MemCardBusy;
}

// Browses until the player cancels or chooses, then waits for the outstanding read before moving
// on. The choice is judged after the wait, from the state stored for that position.
void ovScreenMemGame::Update(float dt)
{
    if (m_menu != nullptr && IsActiveNow())
    {
        if (m_leaving)
        {
            if (ReadDone())
                GoTo("MemCardScreen");
        }
        else if (m_chosen)
        {
            if (ReadDone())
            {
                const int choice = m_menu->GetCurrentChoice();
                const int32_t state = choice >= 0 && choice < c_ovMetaGameSaveGamePosCount ? m_states[choice]
                                                                                          : Position_None;
                // A saved position goes to the flow's own screen, while an empty one must first
                // pass the space check. Searching or none is fatal, as such a position was not
                // open to be chosen.
                if (state == Position_Saved)
                    GoTo(m_flow->m_savedScreen);
                else if (state == Position_Empty)
                    GoTo("MemCardSpaceCheckScreen");
                else
                    KSW_FATAL("%s::Update() -- Unexpected save game state", m_flow->m_gameClass);
            }
        }
        else
            Browse();
    }
    ovScreenMenu::Update(dt);
}

// Polls the current name read, files its result, starts the next read and then handles the menu.
// The positions are read round and round for as long as the screen is browsed, so a card swapped
// in the meantime shows up.
void ovScreenMemGame::Browse()
{
    ovMetaGame* metaGame = ovMetaGame::GetInstance();
    bool valid = false;
    kswString name;
    const ovMemoryCardResult result = metaGame->LoadSaveGameNameResult(valid, name);
    if (m_statusBar != nullptr)
    {
        // No current choice shows nothing.
        const int choice = m_menu->GetCurrentChoice();
        // Tested before the choice is used as a position. For a valid one, an empty stored name
        // selects the create text and any other the load-or-delete text.
        if (choice < 0 || choice >= c_ovMetaGameSaveGamePosCount)
            m_statusBar->SetText("");
        else
            m_statusBar->SetText(
                (ovTransientOptions::GetSaveGameName(choice).empty() ? m_createText : m_loadOrDeleteText).c_str());
    }
    switch (result)
    {
    // Only the read is still busy; the menu below is handled all the same, so the player need not
    // wait for it.
    case MemCardBusy:
        break;
    case MemCardOk:
    case MemCardExists:
    case MemCardNotFound:
    case MemCardBadFile:
    {
        const int32_t pos = m_probe;
        // A valid name wins whatever the result code is. Without one, a bad file is a damaged save
        // and the other codes here mean an empty position.
        if (valid)
        {
            m_states[pos] = Position_Saved;
            m_menu->SetChoiceString(pos, name);
            Remeasure();
            m_menu->SetChoiceAvailable(pos, true);
            // The stored name also drives the status bar, which tells a save from an empty
            // position by it.
            ovTransientOptions::SetSaveGameName(pos, name);
        }
        else if (result == MemCardBadFile)
        {
            // A damaged save is chosen like a save, so that it can be deleted or overwritten.
            const kswString damaged = Text("STR_DamagedSave");
            m_states[pos] = Position_Saved;
            m_menu->SetChoiceString(pos, damaged);
            Remeasure();
            m_menu->SetChoiceAvailable(pos, true);
            ovTransientOptions::SetSaveGameName(pos, damaged);
        }
        else
        {
            m_states[pos] = Position_Empty;
            m_menu->SetChoiceString(pos, m_emptyText);
            Remeasure();
            ovTransientOptions::EmptySaveGameName(pos);
            // An empty position starts a new game in some flows, and there it stays closed while a
            // cheat is enabled. In the other flows it is open regardless of cheats.
            m_menu->SetChoiceAvailable(pos, !(m_flow->m_startsGames && ovTransientOptions::AnyCheatEnabled()));
        }
        // The next position, wrapping from the last back to 0.
        m_probe = (pos + 1) % c_ovMetaGameSaveGamePosCount;
        metaGame->LoadSaveGameName(m_probe);
        break;
    }
    // Any other result ends the browsing, and the player is sent back to the card check. No new
    // read is started, so there is nothing to wait for.
    default:
        SetDirection(*m_flow, false);
        GoTo("MemCardScreen");
        return;
    }
    if (!m_menu->IsFocused())
        return;
    if (m_menu->WasCancelPressed())
    {
        ovUIItem::PlaySound(ovSoundList::UI_Cancel);
        m_menu->ResetCurrentChoice();
        SetDirection(*m_flow, false);
        // The screen is not left at once, because a read may have been started just above; Update
        // leaves when ReadDone says so.
        m_leaving = true;
    }
    else if (m_menu->HasSelectionBeenMade())
    {
        const int choice = m_menu->GetCurrentChoice();
        if (choice < 0 || choice >= c_ovMetaGameSaveGamePosCount)
            KSW_FATAL("%s::Update() -- Invalid menu choice", m_flow->m_gameClass);
        ovUIItem::PlaySound(ovSoundList::UI_Select);
        // Stored for the screens that follow, which have no access to this menu.
        ovTransientOptions::SetSaveGamePosition(choice);
        SetDirection(*m_flow, true);
        m_chosen = true;
    }
}
