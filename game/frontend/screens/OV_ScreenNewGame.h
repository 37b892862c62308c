#pragma once
// The new-game screens of the title and pre-game flows: check that a PS2 memory card is in the chosen
// port, make the save position's directory and write the options, the game, the high-score table and,
// last, the save name, one card request at a time. Success shows for two seconds; a missing card or a
// failure shows its text over a menu to try again or leave without the save. The UI data's string list
// names the next screen and the previous one (cancel on the error menu).

#include "game/frontend/screens/OV_Screen.h"

#include <cstdint>

class kswTimeMark;
class ovItemMenu;
class ovItemStringList;
class ovItemText;

// What one flow's new game does.
struct ovScreenNewGameFlow
{
    const char* m_class; // the class name of fatal texts
    bool m_preGame;      // the headings swap and leaving goes by screen name (title: the flow ends)
};

class ovScreenNewGame : public ovScreen
{
public:
    static constexpr char c_newGameTextName[] = "NewGameText";
    static constexpr char c_doNotRemoveTextName[] = "DoNotRemoveCardText";
    static constexpr char c_noCardTextName[] = "NoMemoryCardText";
    static constexpr char c_failedTextName[] = "SaveFailedText";
    static constexpr char c_successTextName[] = "SaveSuccessText";
    static constexpr char c_errorMenuName[] = "SaveErrorMenu";
    static constexpr char c_headingInName[] = "MemGameSavingInHeading";
    static constexpr char c_headingOutName[] = "MemGameSavingOutHeading";
    static constexpr char c_screenListName[] = "MemGameSavingNextAndPrevScreens";
    static constexpr char c_mainMenuScreen[] = "MainMenuScreen";
    static constexpr int c_choiceTryAgain = 0;
    static constexpr int c_choiceLeave = 1;
    static constexpr float c_successSeconds = 2.0f;
    // The save steps: the card type, the directory, the options, the game, the high-score table, the
    // save name; then clearing a half-written position found where the directory was to be made.
    enum Step : int32_t
    {
        Step_None = -1,
        Step_CardType = 0,
        Step_Directory = 1,
        Step_Options = 2,
        Step_Game = 3,
        Step_HighScores = 4,
        Step_SaveName = 5,
        Step_ClearPosition = 6,
    };

    ~ovScreenNewGame() override;

    // Hides the texts and the error menu; a screen list of fewer than two names, or with no next
    // screen, is fatal naming the screen and the UI data file.
    void ExecTransition_MoveIn() override;
    // The port's texts, the working texts shown and the card-type request started.
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    void LoadResources() override;
    void UnloadResources() override;
    // While active: the error menu, the success wait or the save step.
    void Update(float dt) override;

    Step GetStep() const { return m_step; }
    bool IsNoCard() const { return m_noCard; }
    bool HasFailed() const { return m_failed; }
    bool IsFinished() const { return m_finished; }
    ovItemMenu* GetErrorMenu() const { return m_errorMenu; }

protected:
    virtual const ovScreenNewGameFlow& Flow() const = 0;

private:
    void UpdateErrorMenu();
    void UpdateStep();
    void StartCardCheck();
    void ShowError(ovItemText* text, bool noCard);
    void Leave(bool success);

    ovItemText* m_newGameText = nullptr;
    ovItemText* m_doNotRemoveText = nullptr;
    ovItemText* m_noCardText = nullptr;
    ovItemText* m_failedText = nullptr;
    ovItemText* m_successText = nullptr;
    bool m_noCard = false;
    bool m_failed = false;
    Step m_step = Step_None;
    ovItemMenu* m_errorMenu = nullptr;
    qkItem* m_headingIn = nullptr;
    qkItem* m_headingOut = nullptr;
    ovItemStringList* m_screenList = nullptr;
    bool m_finished = false;
    bool m_cleared = false; // a half-written position was cleared in this attempt
    kswTimeMark* m_succeeded = nullptr;
};

class ovScreenTitMemGameNewGame : public ovScreenClass<ovScreenTitMemGameNewGame, ovScreenNewGame>
{
public:
    static const kswString s_type;
    static const ovScreenNewGameFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenNewGameFlow& Flow() const override { return c_flow; }
};

class ovScreenPrGMemGameNewGame : public ovScreenClass<ovScreenPrGMemGameNewGame, ovScreenNewGame>
{
public:
    static const kswString s_type;
    static const ovScreenNewGameFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenNewGameFlow& Flow() const override { return c_flow; }
};
