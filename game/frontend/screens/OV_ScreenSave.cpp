/*
 * Writes the game or the options to the chosen memory card and asks before overwriting a save.
 * Card work is split into steps: one call starts an operation and sets the step, and later
 * UpdateStep calls poll its result, so a busy card never holds up the frame. Post-game and in-game
 * saves share the same steps and differ by their constant flow tables, which set the next screen,
 * the direction and whether an existing save gets just its options written. Position, port and
 * slot are read from the transient options, which must be set before a save begins.
 */
#include "game/frontend/screens/OV_ScreenSave.h"

#include "game/frontend/saves/OV_MemoryCardManager.h"
#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/ui/OV_ItemLists.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemText.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

const kswString ovScreenPoGMemGameSave::s_type = "OVScreenPoGMemGameSave";
const kswString ovScreenInGMemGameSave::s_type = "OVScreenInGMemGameSave";
const kswString ovScreenPoGMemGameOverwriteConfirm::s_type = "OVScreenPoGMemGameOverwriteConfirm";
const kswString ovScreenInGMemGameOverwriteConfirm::s_type = "OVScreenInGMemGameOverwriteConfirm";
const kswString ovScreenPrGOptionsSaving::s_type = "OVScreenPrGOptionsSaving";

const ovScreenSavingFlow ovScreenPoGMemGameSave::c_flow = {"ovScreenPoGMemGameSave", false, false, true};
const ovScreenSavingFlow ovScreenInGMemGameSave::c_flow = {"ovScreenInGMemGameSave", false, false, true};
const ovScreenSavingFlow ovScreenPrGOptionsSaving::c_flow = {"ovScreenPrGOptionsSaving", true, true, false};
const ovScreenSaveFlow ovScreenPoGMemGameSave::c_saveFlow = {"SubLevelTimeScreen", true, false};
const ovScreenSaveFlow ovScreenInGMemGameSave::c_saveFlow = {"PauseScreen", false, true};
// The yes answer leads to a full save after a level but to the options saving during play. The
// final flag makes the no answer run backwards, which just the post-game question does.
const ovScreenOverwriteFlow ovScreenPoGMemGameOverwriteConfirm::c_flow = {
    "ovScreenPoGMemCardOverwriteConfirm::Update() -- Invalid menu choice", "PostLevelSaveScreen", true};
const ovScreenOverwriteFlow ovScreenInGMemGameOverwriteConfirm::c_flow = {
    "ovScreenInGMemCardOverwriteConfirm::Update() -- Invalid menu choice", "OptionsSavingScreen", false};

namespace
{

const ovScreenItemNeed c_overwriteItems[] = {
    {ovScreenOverwriteConfirm::c_menuName, &ovItemMenu::s_type},
    {ovScreenOverwriteConfirm::c_questionName, &ovItemText::s_type},
};

// Indexed by save position, so a position must be within 0 to 2 before it is traced.
constexpr const char* c_positionLetter[c_ovMetaGameSaveGamePosCount] = {"A", "B", "C"};

// Looks the card up anew on each call, so the screen keeps no pointer to it between steps.
ovMemoryCard* ChosenCard()
{
    ovMemoryCardPort port = -1;
    ovMemoryCardSlot slot = -1;
    ovTransientOptions::GetMemoryCardPortSlot(port, slot);
    return ovMemoryCardManager::GetInstance()->GetMemoryCard(port, slot);
}

} // namespace

// All three screens use the shared item list: the game saves need its first six entries, the
// options saving nine.
const ovScreenItemNeeds ovScreenPoGMemGameSave::c_items = {ovScreenSaving::c_itemNeeds, 6};
const ovScreenItemNeeds ovScreenInGMemGameSave::c_items = {ovScreenSaving::c_itemNeeds, 6};
const ovScreenItemNeeds ovScreenPrGOptionsSaving::c_items = {ovScreenSaving::c_itemNeeds, 9};
const ovScreenItemNeeds ovScreenPoGMemGameOverwriteConfirm::c_items = {c_overwriteItems, 2};
const ovScreenItemNeeds ovScreenInGMemGameOverwriteConfirm::c_items = {c_overwriteItems, 2};

// The post-game and in-game saves.

void ovScreenMemGameSave::Begin()
{
    // This starts the query; its answer is collected in Step_NewCard. It comes first so that
    // nothing is written to a card swapped since it was checked.
    ChosenCard()->HasNewCardBeenInserted();
    SetStep(Step_NewCard);
}

void ovScreenMemGameSave::StartExistingSave()
{
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    // Over an existing save, one flow replaces just the options and the other the whole game. The
    // step set here must match the operation started, as it decides which result is polled next.
    if (SaveFlow().m_optionsOver)
    {
        metaGame.SaveOptions(position);
        SetStep(Step_Options);
        return;
    }
    metaGame.SaveGame(position);
    SetStep(Step_Game);
}

void ovScreenMemGameSave::UpdateStep()
{
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    switch (GetStep())
    {
    case Step_NewCard:
    {
        bool inserted = true;
        const ovMemoryCardResult result = ChosenCard()->HasNewCardBeenInsertedResult(inserted);
        // Busy means no answer yet: the step stays and the next update asks again.
        if (result == MemCardBusy)
            return;
        if (result == MemCardOk && !inserted)
        {
            StartCardCheck();
            return;
        }
        kswTraceOutput("%s -- the memory card changed since the check\n", Flow().m_class);
        // The step is cleared before leaving so that no further result is polled while the screen
        // moves out. A failed query lands here too and is treated like a changed card.
        SetStep(Step_None);
        GoTo(c_cardCheckScreen);
        return;
    }
    case Step_CardType:
        if (PollCardType())
        {
            // The order matters: the position is not looked at until the card type has been
            // accepted.
            metaGame.SaveExistsInPos(position);
            SetStep(Step_Exists);
        }
        return;
    case Step_Exists:
    {
        bool exists = false;
        if (!Succeeded(metaGame.SaveExistsInPosResult(exists)))
            return;
        // An existing directory is not yet proof of a save, so its name is loaded first. An empty
        // position gets a new directory and is then written in full.
        if (exists)
        {
            metaGame.LoadSaveGameName(position);
            SetStep(Step_CheckName);
            return;
        }
        m_newPosition = true;
        metaGame.CreateSaveGameDir(position);
        SetStep(Step_Directory);
        return;
    }
    case Step_CheckName:
    {
        bool valid = false;
        kswString name;
        const ovMemoryCardResult result = metaGame.LoadSaveGameNameResult(valid, name);
        if (result == MemCardBusy)
            return;
        if (result == MemCardOk && valid)
        {
            m_newPosition = false;
            StartExistingSave();
            return;
        }
        // A bad or missing name file means the position can be cleared. Other errors concern the
        // card itself, so they go to the common failure handling and nothing is deleted.
        if (result != MemCardOk && result != MemCardBadFile && result != MemCardNotFound)
        {
            Succeeded(result);
            return;
        }
        // A directory without a readable save name is no save: it is written anew, in full.
        kswTraceOutput("%s -- position %s holds a save without its name: written anew\n", Flow().m_class,
                       c_positionLetter[position]);
        // After clearing, the position counts as new, which makes UpdateWriting take the path of a
        // full first save.
        m_newPosition = true;
        metaGame.DeleteDirAndFiles(position);
        SetStep(Step_ClearPosition);
        return;
    }
    default:
        break;
    }
    // The remaining steps write data and are shared. UpdateWriting returns false for a step it
    // does not know, which is a programming error here.
    if (!UpdateWriting(m_newPosition))
        KSW_FATAL("%s::Update() -- Invalid state", Flow().m_class);
}

void ovScreenMemGameSave::Saved(ovMetaGameSaveGamePos position) const
{
    kswTraceOutput("%s -- the game is saved in position %s%s\n", Flow().m_class, c_positionLetter[position],
                   m_newPosition ? " (new)" : "");
}

void ovScreenMemGameSave::Leave(bool success)
{
    // A flow that sets the direction goes forwards after a save and backwards after a failure; the
    // next screen is the same in both cases.
    if (SaveFlow().m_setsDirection)
        ovScreenActs::SetForwards(success);
    GoTo(SaveFlow().m_next);
}

// The overwrite question.

void ovScreenOverwriteConfirm::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_question = FetchItem<ovItemText>(c_questionName);
    ovScreenActs::SetVisible(m_question, false);
    // The question opens on no, so confirming without moving the highlight overwrites nothing.
    m_menu->SetCurrentChoice(c_choiceNo);
}

void ovScreenOverwriteConfirm::ExecTransition_Active()
{
    ovScreenActs::SetVisible(m_question, true);
}

void ovScreenOverwriteConfirm::ExecTransition_MoveOut()
{
    ovScreenActs::SetVisible(m_question, false);
}

void ovScreenOverwriteConfirm::ExecTransition_Inactive()
{
    m_menu = nullptr;
    m_question = nullptr;
}

void ovScreenOverwriteConfirm::Update(float dt)
{
    // The menu pointer is null outside the time between moving in and becoming inactive, so it is
    // tested before polling.
    if (m_menu != nullptr && IsActiveNow())
    {
        const ovScreenActs::MenuEvent event = ovScreenActs::Poll(m_menu);
        const int choice = m_menu->GetCurrentChoice();
        if (event == ovScreenActs::MenuEvent_Selection && choice == c_choiceYes)
        {
            ovScreenActs::Sound(ovSoundList::UI_Select);
            GoTo(Flow().m_yesScreen);
        }
        else if (event == ovScreenActs::MenuEvent_Back ||
                 (event == ovScreenActs::MenuEvent_Selection && choice == c_choiceNo))
        {
            ovScreenActs::Sound(event == ovScreenActs::MenuEvent_Back ? ovSoundList::UI_Cancel
                                                                      : ovSoundList::UI_Select);
            // Backing out counts as no, apart from its sound. Both reset the menu and return to
            // the choice of a position.
            m_menu->ResetCurrentChoice();
            if (Flow().m_backwards)
                ovScreenActs::SetForwards(false);
            GoTo(c_selectionScreen);
        }
        else if (event == ovScreenActs::MenuEvent_Selection)
            KSW_FATAL("%s", Flow().m_invalidChoice);
    }
    ovScreenMenu::Update(dt);
}

// The pre-game's options saving.

void ovScreenPrGOptionsSaving::UpdateStep()
{
    ovMetaGame& metaGame = *ovMetaGame::GetInstance();
    const ovMetaGameSaveGamePos position = ovTransientOptions::GetSaveGamePosition();
    switch (GetStep())
    {
    case Step_CardType:
        if (!PollCardType())
            return;
        // Going on without a chosen position is allowed: the options are then left unsaved. The
        // test must precede SaveOptions and Saved, which both use the position, the latter as an
        // index.
        if (position < 0 || position >= c_ovMetaGameSaveGamePosCount)
        {
            kswTraceOutput("%s -- no save position chosen: the options are not saved\n", Flow().m_class);
            GoOnWithoutSaving();
            return;
        }
        metaGame.SaveOptions(position);
        SetStep(Step_Options);
        return;
    case Step_Options:
        if (Succeeded(metaGame.SaveOptionsResult()))
        {
            // The flag is cleared once the write has succeeded and not before, so options that
            // failed to save still count as unsaved.
            ovTransientOptions::SetOptionsNeedSaving(false);
            ShowSuccess();
            Saved(position);
        }
        return;
    default:
        KSW_FATAL("%s::Update() -- Invalid state", Flow().m_class);
    }
}

void ovScreenPrGOptionsSaving::Saved(ovMetaGameSaveGamePos position) const
{
    kswTraceOutput("%s -- the options are saved in position %s\n", Flow().m_class,
                   c_positionLetter[position]);
}

// The way on does not depend on success, so the argument is ignored.
void ovScreenPrGOptionsSaving::Leave(bool)
{
    LeaveToNext();
}
