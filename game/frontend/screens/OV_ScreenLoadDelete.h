#pragma once
// The screens behind a save position that holds a game, in the title and pre-game flows: a menu to
// load or delete it, the loading screen (options, game, high-score table) and the deleting screen.
// Loading and deleting show a working text and the card warning while one meta-game request runs a
// frame at a time, then the success text for two seconds or the failure text over a one-choice menu
// back to the selection. A load puts back what it found on activation when any of its files fails.

#include "game/frontend/saves/OV_MetaGame.h"
#include "game/frontend/screens/OV_Screen.h"

#include <cstdint>

class ovItemMenu;
class ovItemText;

// What one flow's load-or-delete menu does.
struct ovScreenLoadOrDeleteFlow
{
    const char* m_class; // the class name of fatal texts
};

class ovScreenLoadOrDelete : public ovScreenMenu
{
public:
    static constexpr char c_menuName[] = "MemGameLoadOrDeleteMenu";
    static constexpr int c_choiceLoad = 0;
    static constexpr int c_choiceDelete = 1;

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    // While active: back to the selection, or on to loading or deleting.
    void Update(float dt) override;

    ovItemMenu* GetMenu() const { return m_menu; }

protected:
    virtual const ovScreenLoadOrDeleteFlow& Flow() const = 0;

private:
    ovItemMenu* m_menu = nullptr;
};

// What one loading or deleting screen does.
struct ovScreenCardWorkFlow
{
    const char* m_class;       // the class name of fatal texts
    const char* m_workingText; // item names
    const char* m_failedText;
    const char* m_successText;
    const char* m_failedMenu;
    const char* m_failedKey[2]; // the failure text's key of port 0 and 1
    bool m_loading;             // loads (else deletes)
    bool m_preGame;             // headings swap; a load goes back to the main menu (title: the flow ends)
};

class ovScreenCardWork : public ovScreen
{
public:
    static constexpr char c_doNotRemoveTextName[] = "DoNotRemoveCardText";
    static constexpr char c_headingInName[] = "MemGameLoadingInHeading";
    static constexpr char c_headingOutName[] = "MemGameLoadingOutHeading";
    static constexpr char c_selectionScreen[] = "MemGameScreen";
    static constexpr char c_mainMenuScreen[] = "MainMenuScreen";
    static constexpr int c_choiceBack = 0;
    static constexpr float c_successSeconds = 2.0f;
    // The load's steps.
    enum LoadStage : int32_t
    {
        LoadStage_None = -1,
        LoadStage_Options = 0,
        LoadStage_Game = 1,
        LoadStage_HighScores = 2,
    };

    ~ovScreenCardWork() override;

    // Everything hidden; the pre-game loading shows its in heading.
    void ExecTransition_MoveIn() override;
    // The port's texts; the working texts shown and the first request started.
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    void LoadResources() override;
    void UnloadResources() override;
    // While active: the failure menu, the success wait or the running request.
    void Update(float dt) override;

    bool HasFailed() const { return m_failed; }
    bool HasSucceeded() const { return m_succeeded; }
    bool IsWorking() const
    {
        return !m_failed && !m_succeeded && (m_deleting || m_loadStage != LoadStage_None);
    }
    LoadStage GetLoadStage() const { return m_loadStage; }
    ovItemMenu* GetFailedMenu() const { return m_failedMenu; }

protected:
    virtual const ovScreenCardWorkFlow& Flow() const = 0;

private:
    void UpdateFailedMenu();
    void Poll();
    void PollLoad(ovMetaGame& metaGame);
    void Succeed();
    void Fail();
    void Leave();

    ovItemText* m_workingText = nullptr;
    ovItemText* m_doNotRemoveText = nullptr;
    ovItemText* m_failedText = nullptr;
    ovItemText* m_successText = nullptr;
    ovItemMenu* m_failedMenu = nullptr;
    qkItem* m_headingIn = nullptr;
    qkItem* m_headingOut = nullptr;
    bool m_failed = false;
    bool m_deleting = false;
    bool m_succeeded = false;
    kswTimeMark* m_succeededAt = nullptr;
    LoadStage m_loadStage = LoadStage_None;
    // What the options, game and scores held when the load began.
    ovMetaGameKept m_kept;
};

#define OV_SCREEN_LOAD_DELETE_CLASS(Name, Base, FlowType)                                                    \
    class Name : public ovScreenClass<Name, Base>                                                            \
    {                                                                                                        \
    public:                                                                                                  \
        static const kswString s_type;                                                                       \
        static const FlowType c_flow;                                                                        \
        static const ovScreenItemNeeds c_items;                                                              \
                                                                                                             \
    protected:                                                                                               \
        const FlowType& Flow() const override { return c_flow; }                                             \
    };

OV_SCREEN_LOAD_DELETE_CLASS(ovScreenTitMemGameLoadOrDelete, ovScreenLoadOrDelete, ovScreenLoadOrDeleteFlow)
OV_SCREEN_LOAD_DELETE_CLASS(ovScreenPrGMemGameLoadOrDelete, ovScreenLoadOrDelete, ovScreenLoadOrDeleteFlow)
OV_SCREEN_LOAD_DELETE_CLASS(ovScreenTitMemGameLoading, ovScreenCardWork, ovScreenCardWorkFlow)
OV_SCREEN_LOAD_DELETE_CLASS(ovScreenPrGMemGameLoading, ovScreenCardWork, ovScreenCardWorkFlow)
OV_SCREEN_LOAD_DELETE_CLASS(ovScreenTitMemGameDeleting, ovScreenCardWork, ovScreenCardWorkFlow)
OV_SCREEN_LOAD_DELETE_CLASS(ovScreenPrGMemGameDeleting, ovScreenCardWork, ovScreenCardWorkFlow)

#undef OV_SCREEN_LOAD_DELETE_CLASS
