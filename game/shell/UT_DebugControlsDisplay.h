#pragma once
// The in-game switchboard of the debug pages, which are its children: at most one is shown. A menu
// of the pages, filtered by group ("All", "Coders", "Designers"), opens and closes from the pad
// (Square held with the D-pad) or the host keyboard. While the menu or a page shows, the input
// manager is in the debug command mode 0; the game's mode comes back when everything is closed.
// The display starts the host link when it is made and stops it when it goes.

#include "game/shell/UT_DebugControls.h"

#include "shell/OV_InputManager.h"

class spxFont;
class spxText2D;
class spxText2DStyle;
class utDebugInputManager;

class utDebugControlsDisplay : public utDebugControl
{
    SP_DECLARE_TYPE(utDebugControlsDisplay)

public:
    static constexpr float c_repeatSeconds = 0.1f;
    static constexpr const char* s_fontName = "UT_debug";
    static const char* const c_debugPageGroupNameArray[3];

    // Becomes the instance, loads the font, names the node "Debug Controls Display" and starts the
    // host link; the menu closed, nothing selected or saved.
    utDebugControlsDisplay();
    // Stops the host link, releases the font and clears the instance.
    ~utDebugControlsDisplay() override;

    static utDebugControlsDisplay* GetInstance() { return s_instance; }
    // The input manager's debug input, which buttons and static texts read; null without a manager.
    static utDebugInputManager* GetController();

    // Hides the shown page (after its OnFocusLost) and every other.
    virtual void Hide();
    void HideAllScreens() { Hide(); }
    // Hides the others and shows the page, selects it and closes the menu.
    void ShowPage(utDebugControlPage* page);
    // Every child page's InitialiseData.
    void InitialiseData();

    // One in-game step: the shown page (after the host link's news), then the menu's inputs.
    void Update() override;
    // The menu, while it is open.
    void Render() override;

    // Draws formatted text with the display's text at x and y measured down from the top.
    void Print(const mlVector2D& position, const spColor& colour, const char* format, ...)
        __attribute__((format(printf, 4, 5)));

    // The first child whose attribute bit 1 is set, as a page; null when none.
    utDebugControlPage* GetShownPage() const;
    utDebugControlPage* GetSelectedPage() const { return m_selected; }
    utDebugControlPage* GetLastPage() const { return m_lastPage; }
    bool IsMenuOpen() const { return m_menuOpen != 0; }
    int GetGroupFilter() const { return m_groupFilter; }
    ovInputCmdMode GetSavedCommandMode() const { return m_savedMode; }
    spxText2D* GetText() const { return m_text; }

private:
    bool Matches(const utDebugControlPage* page) const;
    // The page child after / before node (wrapping as asked), or null.
    utDebugControlPage* PageAfter(spSceneNode* node, bool wrap) const;
    utDebugControlPage* PageBefore(spSceneNode* node, bool wrap) const;
    utDebugControlPage* FirstPage() const;
    utDebugControlPage* LastPageChild() const;
    // The first page matching the filter walking from node (not included) in the direction, or null.
    utDebugControlPage* MatchAfter(spSceneNode* node) const;
    utDebugControlPage* MatchBefore(spSceneNode* node) const;

    ovInputCmdMode m_savedMode = ovInputCmdMode_None;
    utDebugControlPage* m_selected = nullptr;
    utDebugControlPage* m_lastPage = nullptr;
    kswTimeMark* m_repeatTimer;
    int32_t m_groupFilter = 0;
    spxText2D* m_text;
    spxFont* m_font;
    spxText2DStyle* m_style;
    uint8_t m_menuOpen = 0;

    static utDebugControlsDisplay* s_instance;
};
