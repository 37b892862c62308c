#pragma once
// The in-game menus over a paused game: the pause screen (resume, vibration, quit), the quit
// confirmation, and the screen shown while the controller is missing. Closing the menus is a screen
// moving out with no next screen; the in-game user interface then resumes play.

#include "game/frontend/screens/OV_Screen.h"

class ovItemMenu;
class ovItemOptionToggle;

class ovScreenInGPause : public ovScreenClass<ovScreenInGPause, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_screenName[] = "PauseScreen";
    static constexpr char c_menuName[] = "PauseMenu";
    static constexpr int c_rowResume = 0;
    static constexpr int c_rowVibration = 1;
    static constexpr int c_rowQuit = 2;
    static const ovScreenItemNeeds c_items;

    // Shows the vibration option on the menu's toggle.
    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // Start closes the menus; back is ignored; resume closes, vibration changes nothing, quit goes to
    // the confirmation.
    void Update(float dt) override;
    // Once active, left or right on the vibration row turns vibration over at once.
    const char* ProcessInput(qkInput input, qkPlayer player) override;

    ovItemMenu* GetMenu() const { return m_menu; }

private:
    void Close();

    ovItemMenu* m_menu = nullptr;
    ovItemOptionToggle* m_vibrationToggle = nullptr;
    bool m_vibration = false;
};

class ovScreenInGQuitConfirm : public ovScreenClass<ovScreenInGQuitConfirm, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "QuitConfirmMenu";
    static constexpr char c_headingName[] = "QuitConfirmHeading";
    static constexpr int c_rowQuit = 0;
    static constexpr int c_rowStay = 1;
    static const ovScreenItemNeeds c_items;

    // Offers stay first.
    void ExecTransition_MoveIn() override;
    // The heading from "STR_QuitGame".
    void ExecTransition_Active() override;
    void ExecTransition_Inactive() override;
    // Start closes the menus; back and stay return to the pause screen; quit ends the sub-level.
    void Update(float dt) override;

    ovItemMenu* GetMenu() const { return m_menu; }

private:
    void ResetPauseMenu() const;

    ovItemMenu* m_menu = nullptr;
};

class ovScreenInGControllerMissing : public ovScreenClass<ovScreenInGControllerMissing, ovScreen>
{
public:
    static const kswString s_type;
    static constexpr char c_screenName[] = "ControllerMissingScreen";
};
