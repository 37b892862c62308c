#pragma once
// What the screens that write to a save position have alike (the new game, the post-game and in-game
// saves and the pre-game's options saving): the working text and the card warning while one meta-game
// request runs a frame at a time, the port's no-card or failure text over a menu to try again or go on
// without the save, and the success text for two seconds. The title's and pre-game's screens take the
// next and the previous screen from a string list of the UI data; the pre-game's swap an in and an out
// heading.

#include "game/frontend/saves/OV_MemoryCard.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_Screen.h"

#include <cstdint>

class kswTimeMark;
class ovItemMenu;
class ovItemStringList;
class ovItemText;

// What one flow's saving screen does.
struct ovScreenSavingFlow
{
    const char* m_class;  // the class name of fatal texts
    bool m_screenList;    // a string list names the next and the previous screen
    bool m_headings;      // the in and out headings swap once finished
    bool m_tryAgainSound; // try again answers with UI_Select
};

class ovScreenSaving : public ovScreen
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
    // The requests: whether the card was swapped, the card type, whether the position holds a
    // directory, then its save name; clearing a position without a save; the directory, the options,
    // the game, the high-score table and the save name.
    enum Step : int32_t
    {
        Step_None = -1,
        Step_NewCard = 0,
        Step_CardType = 1,
        Step_Exists = 2,
        Step_CheckName = 3,
        Step_ClearPosition = 4,
        Step_Directory = 5,
        Step_Options = 6,
        Step_Game = 7,
        Step_HighScores = 8,
        Step_SaveName = 9,
    };

    // The items a saving screen fetches: the first six, then the string list, then the two headings.
    static const ovScreenItemNeed c_itemNeeds[9];

    ~ovScreenSaving() override;

    // Hides the texts and the error menu; a screen list of fewer than two names, or
    // with no next screen, is fatal naming the screen and the UI data file.
    void ExecTransition_MoveIn() override;
    // The port's texts, the working texts shown and the first request started.
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    void LoadResources() override;
    void UnloadResources() override;
    // While active: the error menu, the success wait or the request in flight.
    void Update(float dt) override;

    Step GetStep() const { return m_step; }
    bool IsNoCard() const { return m_noCard; }
    bool HasFailed() const { return m_failed; }
    bool IsFinished() const { return m_finished; }
    ovItemMenu* GetErrorMenu() const { return m_errorMenu; }

protected:
    virtual const ovScreenSavingFlow& Flow() const = 0;
    // The first request once active: the card type.
    virtual void Begin() { StartCardCheck(); }
    // Polls the request of the step.
    virtual void UpdateStep() = 0;
    // Traces the save that ended well.
    virtual void Saved(ovMetaGameSaveGamePos position) const = 0;
    // After the success text (success) or on going on without the save.
    virtual void Leave(bool success) = 0;

    void StartCardCheck();
    // Polls the card type: true for a PS2 card; else the no-card or the failure display is up (a type
    // counts only from an Ok result).
    bool PollCardType();
    // Whether the request ended well: Ok; busy is false with nothing shown, any other end shows the
    // failure.
    bool Succeeded(ovMemoryCardResult result);
    void ShowError(bool noCard);
    void ShowSuccess();
    // The writing steps: the position cleared and made anew, its directory, options (no longer in need
    // of saving), game, high-score table and, for a new position, save name, then the success; false
    // for any other step.
    bool UpdateWriting(bool newPosition);
    void SetStep(Step step) { m_step = step; }
    // Finished without the save: leaves at once.
    void GoOnWithoutSaving();
    // Backwards to the list's next screen, the globe turning back toward the main
    // menu.
    void LeaveToNext();

private:
    void UpdateErrorMenu();

    ovItemText* m_newGameText = nullptr;
    ovItemText* m_doNotRemoveText = nullptr;
    ovItemText* m_noCardText = nullptr;
    ovItemText* m_failedText = nullptr;
    ovItemText* m_successText = nullptr;
    const char* m_noCardKey = ""; // the port's text keys
    const char* m_failedKey = "";
    bool m_noCard = false;
    bool m_failed = false;
    Step m_step = Step_None;
    ovItemMenu* m_errorMenu = nullptr;
    qkItem* m_headingIn = nullptr;
    qkItem* m_headingOut = nullptr;
    ovItemStringList* m_screenList = nullptr;
    bool m_finished = false;
    kswTimeMark* m_succeeded = nullptr;
};
