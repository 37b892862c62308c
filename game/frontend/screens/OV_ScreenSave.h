#pragma once
// The screens that end the save flows: the post-game and in-game saves (after a check that the card
// was not swapped, a position holding a save gets its game file and high-score table rewritten, the
// in-game's also its options; any other position its directory, icon, options, game, high-score table
// and, last, its save name), the question before a save is overwritten, and the pre-game's options
// saving, which writes the options only and then no longer needs to.

#include "game/frontend/screens/OV_ScreenSaving.h"

class ovItemMenu;
class ovItemText;

// Where one flow's save goes.
struct ovScreenSaveFlow
{
    const char* m_next;   // after the save and on going on without it
    bool m_setsDirection; // forwards after a save, backwards without it
    bool m_optionsOver;   // an existing save gets the options too
};

class ovScreenMemGameSave : public ovScreenSaving
{
public:
    static constexpr char c_cardCheckScreen[] = "MemCardScreen";

protected:
    virtual const ovScreenSaveFlow& SaveFlow() const = 0;
    // Whether the card was swapped since the card check.
    void Begin() override;
    void UpdateStep() override;
    void Saved(ovMetaGameSaveGamePos position) const override;
    void Leave(bool success) override;

private:
    // The game file (and the options first when an existing save takes them).
    void StartExistingSave();
    bool m_newPosition = false;
};

// Where one flow's overwrite question goes.
struct ovScreenOverwriteFlow
{
    const char* m_invalidChoice; // fatal text
    const char* m_yesScreen;
    bool m_backwards; // "no" and cancel set the direction backwards
};

class ovScreenOverwriteConfirm : public ovScreenMenu
{
public:
    static constexpr char c_menuName[] = "OverwriteMenu";
    static constexpr char c_questionName[] = "OverwriteQuestion";
    static constexpr char c_selectionScreen[] = "MemGameScreen";
    static constexpr int c_choiceYes = 0;
    static constexpr int c_choiceNo = 1;

    // The question hidden, the menu on "no".
    void ExecTransition_MoveIn() override;
    void ExecTransition_Active() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;
    void Update(float dt) override;

    ovItemMenu* GetMenu() const { return m_menu; }

protected:
    virtual const ovScreenOverwriteFlow& Flow() const = 0;

private:
    ovItemMenu* m_menu = nullptr;
    ovItemText* m_question = nullptr;
};

class ovScreenPrGOptionsSaving : public ovScreenClass<ovScreenPrGOptionsSaving, ovScreenSaving>
{
public:
    static const kswString s_type;
    static const ovScreenSavingFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenSavingFlow& Flow() const override { return c_flow; }
    void UpdateStep() override;
    void Saved(ovMetaGameSaveGamePos position) const override;
    void Leave(bool success) override;
};

class ovScreenPoGMemGameSave : public ovScreenClass<ovScreenPoGMemGameSave, ovScreenMemGameSave>
{
public:
    static const kswString s_type;
    static const ovScreenSavingFlow c_flow;
    static const ovScreenSaveFlow c_saveFlow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenSavingFlow& Flow() const override { return c_flow; }
    const ovScreenSaveFlow& SaveFlow() const override { return c_saveFlow; }
};

class ovScreenInGMemGameSave : public ovScreenClass<ovScreenInGMemGameSave, ovScreenMemGameSave>
{
public:
    static const kswString s_type;
    static const ovScreenSavingFlow c_flow;
    static const ovScreenSaveFlow c_saveFlow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenSavingFlow& Flow() const override { return c_flow; }
    const ovScreenSaveFlow& SaveFlow() const override { return c_saveFlow; }
};

class ovScreenPoGMemGameOverwriteConfirm
    : public ovScreenClass<ovScreenPoGMemGameOverwriteConfirm, ovScreenOverwriteConfirm>
{
public:
    static const kswString s_type;
    static const ovScreenOverwriteFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenOverwriteFlow& Flow() const override { return c_flow; }
};

class ovScreenInGMemGameOverwriteConfirm
    : public ovScreenClass<ovScreenInGMemGameOverwriteConfirm, ovScreenOverwriteConfirm>
{
public:
    static const kswString s_type;
    static const ovScreenOverwriteFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenOverwriteFlow& Flow() const override { return c_flow; }
};
