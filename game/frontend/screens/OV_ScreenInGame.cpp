/*
 * Runs the pause menu and its quit confirmation as two screens that hand over to each other. Both
 * fetch their menu on moving in, poll it once per Update and forget it when inactive, so a null
 * menu means there is nothing to poll. GoTo switches between the two screens, while a bare
 * move-out transition closes the menus. The quit row stays chosen on the pause menu while the
 * confirmation is up, so the confirmation resets that menu before it closes everything itself.
 */
#include "game/frontend/screens/OV_ScreenInGame.h"

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemOption.h"
#include "game/ui/OV_ItemText.h"
#include "game/ui/OV_UIItemSupport.h"

#include "ui/QK_System.h"

#include "support/KSW_Fatal.h"

const kswString ovScreenInGPause::s_type = "OVScreenInGPause";
const kswString ovScreenInGQuitConfirm::s_type = "OVScreenInGQuitConfirm";
const kswString ovScreenInGControllerMissing::s_type = "OVScreenInGControllerMissing";

namespace
{

const ovScreenItemNeed c_pauseItems[] = {{ovScreenInGPause::c_menuName, &ovItemMenu::s_type}};
const ovScreenItemNeed c_quitItems[] = {{ovScreenInGQuitConfirm::c_menuName, &ovItemMenu::s_type},
                                        {ovScreenInGQuitConfirm::c_headingName, &ovItemText::s_type}};

} // namespace

// The number is the length of the array beside it and has to change with it.
const ovScreenItemNeeds ovScreenInGPause::c_items = {c_pauseItems, 1};
const ovScreenItemNeeds ovScreenInGQuitConfirm::c_items = {c_quitItems, 2};

// The option is read afresh on each entry, so m_vibration and the toggle start out in agreement
// with it. The toggle is looked up by row and cast by type, which makes a menu laid out
// differently fatal here and not a null pointer later.
void ovScreenInGPause::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_vibration = ovOptions::GetOptionBool(OptionVibration);
    m_vibrationToggle = qkItemCast<ovItemOptionToggle>(m_menu->GetOptionItem(c_rowVibration));
    if (m_vibrationToggle == nullptr)
        KSW_FATAL("ovScreenInGPause::ExecTransition_MoveIn() -- \"%s\" has no toggle on row %d (%s)\n",
                  c_menuName, c_rowVibration, GetName().c_str());
    m_vibrationToggle->SetCurrentOption(BoolToUnsignedInt(m_vibration));
}

void ovScreenInGPause::ExecTransition_Inactive()
{
    m_menu = nullptr;
    m_vibrationToggle = nullptr;
    m_vibration = false;
}

void ovScreenInGPause::Close()
{
    SetTransition(qkTransition_MoveOut);
}

// Start is tested before the menu, so it closes the screen even when a row was selected in the
// same frame.
void ovScreenInGPause::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (WasPressed(c_ovScreenSkipCommand))
    {
        if (m_menu != nullptr)
            m_menu->ResetCurrentChoice();
        Close();
        return;
    }
    if (m_menu == nullptr)
        return;
    if (m_menu->WasCancelPressed())
    {
        // The press is taken back, so the menu carries on as if it had not been cancelled.
        m_menu->UndoCancel();
        return;
    }
    if (!m_menu->HasSelectionBeenMade())
        return;
    switch (m_menu->GetCurrentChoice())
    {
    case c_rowResume:
        ovUIItem::PlaySound(ovSoundList::UI_Select);
        m_menu->ResetCurrentChoice();
        Close();
        break;
    // Selecting this row only plays the sound and is undone, leaving the menu open; the value
    // changes in ProcessInput.
    case c_rowVibration:
        ovUIItem::PlaySound(ovSoundList::UI_Select);
        m_menu->UndoSelection();
        break;
    // The choice is left as it is here; ResetPauseMenu clears it if the confirmation closes the
    // menus.
    case c_rowQuit:
        ovUIItem::PlaySound(ovSoundList::UI_Select);
        GoTo("QuitConfirmScreen");
        break;
    default:
        KSW_FATAL("ovScreenInGPause::Update() -- Invalid menu choice");
    }
}

// Left and right do the same, as there are only two values: with vibration on, either one turns it
// off. The input still goes on to the base class afterwards.
const char* ovScreenInGPause::ProcessInput(qkInput input, qkPlayer player)
{
    if (IsActiveNow() && m_menu != nullptr && m_vibrationToggle != nullptr &&
        m_menu->GetCurrentChoice() == c_rowVibration && (input == qkInput_Left || input == qkInput_Right))
    {
        ovUIItem::PlaySound(ovSoundList::UI_Navigate);
        // Live at once; the options are not marked as needing to be saved.
        m_vibration = !m_vibration;
        ovOptions::SetOptionBool(OptionVibration, m_vibration);
        m_vibrationToggle->SetCurrentOption(BoolToUnsignedInt(m_vibration));
    }
    return ovScreenMenu::ProcessInput(input, player);
}

void ovScreenInGQuitConfirm::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    m_menu->SetCurrentChoice(c_rowStay);
}

void ovScreenInGQuitConfirm::ExecTransition_Active()
{
    FetchItem<ovItemText>(c_headingName)->SetTextFromKeyAndRejustify(kswString("STR_QuitGame"));
}

void ovScreenInGQuitConfirm::ExecTransition_Inactive()
{
    m_menu = nullptr;
}

// A missing system, a missing screen and a screen of another type all end in the same fatal error.
// The type is compared first because the static_cast checks nothing itself.
void ovScreenInGQuitConfirm::ResetPauseMenu() const
{
    qkSystem* system = GetParentSystem();
    qkScreen* pause =
        system != nullptr ? system->GetScreen(kswString(ovScreenInGPause::c_screenName)) : nullptr;
    ovScreen* screen = pause != nullptr && pause->GetType() == ovScreenInGPause::s_type
                           ? static_cast<ovScreen*>(pause)
                           : nullptr;
    if (screen == nullptr)
        KSW_FATAL("ovScreenInGQuitConfirm::Update() -- no \"%s\" of type %s\n",
                  ovScreenInGPause::c_screenName, ovScreenInGPause::s_type.c_str());
    // Fetched by name from the screen, since the pause screen clears its own m_menu on becoming
    // inactive.
    screen->FetchItem<ovItemMenu>(ovScreenInGPause::c_menuName)->ResetCurrentChoice();
}

void ovScreenInGQuitConfirm::Update(float dt)
{
    ovScreenMenu::Update(dt);
    if (WasPressed(c_ovScreenSkipCommand))
    {
        if (m_menu != nullptr)
            m_menu->ResetCurrentChoice();
        ResetPauseMenu();
        SetTransition(qkTransition_MoveOut);
        return;
    }
    if (m_menu == nullptr)
        return;
    // Nothing is reset on the way back, as the next MoveIn puts the choice on stay again.
    if (m_menu->WasCancelPressed())
    {
        ovUIItem::PlaySound(ovSoundList::UI_Cancel);
        GoTo(ovScreenInGPause::c_screenName);
        return;
    }
    if (!m_menu->HasSelectionBeenMade())
        return;
    switch (m_menu->GetCurrentChoice())
    {
    case c_rowQuit:
        ovUIItem::PlaySound(ovSoundList::UI_Select);
        ResetPauseMenu();
        // The reason is recorded before execution is ended, so it is already in place for whatever
        // runs on that end. With no game instance the menus still close.
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_Ended);
        if (ovGame::s_instance != nullptr)
            ovGame::s_instance->EndExecution();
        SetTransition(qkTransition_MoveOut);
        break;
    case c_rowStay:
        ovUIItem::PlaySound(ovSoundList::UI_Select);
        GoTo(ovScreenInGPause::c_screenName);
        break;
    default:
        KSW_FATAL("ovScreenInGQuitConfirm::Update() -- Invalid menu choice");
    }
}
