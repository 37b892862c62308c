#pragma once
// The name-entry screens: the save name of a new game in the title and pre-game flows, and the
// high-score name of the post-game flow. The grid item types the name, a one-choice menu accepts it
// (never while it is empty) and a text item shows it; each flow's differences are a constant table.

#include "game/frontend/screens/OV_Screen.h"

class ovItemMenu;
class ovItemNameEntry;
class ovItemTextTransitioning;

// What one flow's name entry does.
struct ovScreenNameEntryFlow
{
    const char* m_invalidChoice; // fatal text of a menu choice other than accept
    const char* m_acceptScreen;  // the screen accepting leads to
    bool m_keepsName;            // accepting sets the transient save name of the save position
    bool m_cancelNeedsSaveGame;  // cancel is refused (UI_Invalid) unless a memory card is in use
    bool m_hasHeadings;          // the in and out headings swap on move-out
};

class ovScreenNameEntry : public ovScreen
{
public:
    static constexpr char c_nameEntryName[] = "NameEntryItem";
    static constexpr char c_menuName[] = "NameEntryMenuItem";
    static constexpr char c_nameTextName[] = "NameTextItem";
    static constexpr char c_headingInName[] = "MemGameNameEntryHeadingIn";
    static constexpr char c_headingOutName[] = "MemGameNameEntryHeadingOut";
    static constexpr char c_cancelScreen[] = "MemGameScreen";
    static constexpr int c_acceptChoice = 0;

    // Starts with an empty name in the focused grid; the pre-game shows its in heading.
    void ExecTransition_MoveIn() override;
    // The pre-game swaps its headings.
    void ExecTransition_MoveOut() override;
    // While active: cancel (in the grid or the menu) or accept; every frame the accept choice follows
    // whether the name is empty and the text shows the name.
    void Update(float dt) override;

    ovItemNameEntry* GetNameEntry() const { return m_nameEntry; }
    ovItemMenu* GetMenu() const { return m_menu; }
    ovItemTextTransitioning* GetNameText() const { return m_nameText; }

protected:
    virtual const ovScreenNameEntryFlow& Flow() const = 0;

private:
    void Cancel();
    void Accept();
    void ShowHeadings(bool in) const;

    ovItemNameEntry* m_nameEntry = nullptr;
    ovItemMenu* m_menu = nullptr;
    ovItemTextTransitioning* m_nameText = nullptr;
    qkItem* m_headingIn = nullptr;
    qkItem* m_headingOut = nullptr;
};

class ovScreenTitMemGameNameEntry : public ovScreenClass<ovScreenTitMemGameNameEntry, ovScreenNameEntry>
{
public:
    static const kswString s_type;
    static const ovScreenNameEntryFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenNameEntryFlow& Flow() const override { return c_flow; }
};

class ovScreenPrGMemGameNameEntry : public ovScreenClass<ovScreenPrGMemGameNameEntry, ovScreenNameEntry>
{
public:
    static const kswString s_type;
    static const ovScreenNameEntryFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenNameEntryFlow& Flow() const override { return c_flow; }
};

class ovScreenPoGHighScoreNameEntry : public ovScreenClass<ovScreenPoGHighScoreNameEntry, ovScreenNameEntry>
{
public:
    static const kswString s_type;
    static const ovScreenNameEntryFlow c_flow;
    static const ovScreenItemNeeds c_items;

protected:
    const ovScreenNameEntryFlow& Flow() const override { return c_flow; }
};
