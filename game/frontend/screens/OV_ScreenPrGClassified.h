#pragma once
// The classified extras of the pre-game menus: their menu, the viewers in which the aliens and the
// agents turn as animated models beside their dossiers, and the making-of slide show.

#include "game/frontend/screens/OV_Screen.h"

#include <cstdint>
#include <vector>

class ovItem3DSceneViewer;
class ovItemHeading;
class ovItemMenu;
class ovItemStatusBar;
class ovItemTextBlockTyping;
class ovItemTextTransitioning;

class ovScreenPrGClassified : public ovScreenClass<ovScreenPrGClassified, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_menuName[] = "ClassifiedMenu";
    static const ovScreenItemNeeds c_items;

    // Going forwards the globe plays its coop animation over the move-in.
    void ExecTransition_MoveIn() override;
    // Going backwards the globe plays it back over the move-out.
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override { m_menu = nullptr; }
    // Back to the main menu; the character screen (boss mode), the agents, the aliens, the making-of.
    void Update(float dt) override;

private:
    ovItemMenu* m_menu = nullptr;
};

// What the two viewer screens share: the heading, the page number "N of M" and the status bar.
class ovScreenPrGClassified3DViewer : public ovScreenClass<ovScreenPrGClassified3DViewer, ovScreenMenu>
{
public:
    static const kswString s_type;
    static constexpr char c_headingName[] = "ViewerHeading";
    static constexpr char c_pageName[] = "PageNumberText";
    static constexpr char c_statusBarName[] = "StatusBar";

    // One viewer's model and its three string-table keys: name, alias or former name, profile.
    struct Details
    {
        const char* m_viewer;
        const char* m_name;
        const char* m_second;
        const char* m_profile;
    };

    ~ovScreenPrGClassified3DViewer() override;

    // The text of "STR_Of".
    void LoadResources() override;
    void UnloadResources() override;
    void ExecTransition_MoveIn() override;
    void ExecTransition_MoveOut() override;
    void ExecTransition_Inactive() override;

    const kswString* GetOfText() const { return m_ofText; }

    // Set when browsing, so the heading stands while the screens change.
    static bool s_forceHeadingReveal;

protected:
    ovItemHeading* m_heading = nullptr;
    ovItemTextTransitioning* m_pageText = nullptr;
    kswString* m_ofText = nullptr;
    ovItemStatusBar* m_statusBar = nullptr;
};

// A viewer screen over its table of entries: left and right browse without wrapping, back returns to
// the classified menu. Each visit starts at the first entry.
class ovScreenPrGClassifiedBrowser : public ovScreenPrGClassified3DViewer
{
public:
    static constexpr int c_textCount = 6;

    ovScreenPrGClassifiedBrowser(const Details* details, int count, const char* const* textNames)
        : m_details(details), m_count(count), m_textNames(textNames)
    {
    }

    void ExecTransition_MoveIn() override;
    void ExecTransition_Inactive() override;
    const char* ProcessInput(qkInput input, qkPlayer player) override;

    int GetIndex() const { return m_index; }
    int GetCount() const { return m_count; }
    ovItem3DSceneViewer* GetViewer(int index) const;

protected:
    // The current entry's model, page number, texts and status bar.
    void ShowCurrent();

private:
    const Details* m_details;
    int m_count;
    const char* const* m_textNames;
    std::vector<ovItem3DSceneViewer*> m_viewers;
    ovItemTextBlockTyping* m_texts[c_textCount] = {};
    int m_index = -1;
};

class ovScreenPrGClassified3DViewerAlien : public ovScreenPrGClassifiedBrowser
{
public:
    static constexpr int c_alienCount = 29;
    static const kswString s_type;
    static const Details c_ovScreenPrGClassified3DViewerAlien_Details[c_alienCount];
    static const char* const c_textNames[c_textCount];
    static const ovScreenItemNeeds c_items;

    ovScreenPrGClassified3DViewerAlien();

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovScreenPrGClassified3DViewer::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovScreenPrGClassified3DViewer::serialiseCheck(s);
    }
    void UpdateScreenForNewAlienType() { ShowCurrent(); }
};

class ovScreenPrGClassified3DViewerAjent : public ovScreenPrGClassifiedBrowser
{
public:
    static constexpr int c_agentCount = 2;
    static const kswString s_type;
    static const Details c_ovScreenPrGClassified3DViewerAgent_Details[c_agentCount];
    static const char* const c_textNames[c_textCount];
    static const ovScreenItemNeeds c_items;

    ovScreenPrGClassified3DViewerAjent();

    const kswString& GetType() const override { return s_type; }
    kswString& GetVersion(kswString& s) const override
    {
        return addVersionNumberToString(ovScreenPrGClassified3DViewer::GetVersion(s), c_version);
    }
    bool serialiseCheck(kswString& s) override
    {
        return serialiseCheckTest(s, c_version) && ovScreenPrGClassified3DViewer::serialiseCheck(s);
    }
    void UpdateScreenForNewAgent() { ShowCurrent(); }
};

// The making-of slide show; back returns to the classified menu, paging goes to the show.
class ovScreenPrGClassifiedMakingOf : public ovScreenClass<ovScreenPrGClassifiedMakingOf, ovScreenMenu>
{
public:
    static const kswString s_type;

    const char* ProcessInput(qkInput input, qkPlayer player) override;
};
