/*
 * Runs the classified section of the pre-game menus: a four-way menu, two browsers that page
 * through tables of model viewers, and a making-of screen that handles Back itself. The menu
 * screen polls its menu item in Update and goes on by screen name, while the browsers act on input
 * directly. Each browser is driven by a constant table, which supplies both the list of items the
 * screen needs and the texts of the entry on show. Item pointers are fetched on move-in and
 * dropped when the screen goes inactive, so the code that uses them must run between the two.
 */
#include "game/frontend/screens/OV_ScreenPrGClassified.h"

#include "game/core/OV_MetaGameTransientData.h"
#include "game/frontend/screens/OV_ScreenActs.h"
#include "game/ui/OV_Item3DSceneViewer.h"
#include "game/ui/OV_ItemMenu.h"
#include "game/ui/OV_ItemStatusBar.h"
#include "game/ui/OV_ItemText.h"
#include "game/ui/OV_ItemTextTransitioning.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"
#include "support/TS_StringTable.h"

#include <cstdio>

using namespace ovScreenActs;

const kswString ovScreenPrGClassified::s_type = "OVScreenPrGClassified";
const kswString ovScreenPrGClassified3DViewer::s_type = "OVScreenPrGClassified3DViewer";
const kswString ovScreenPrGClassified3DViewerAlien::s_type = "OVScreenPrGClassified3DViewerAlien";
const kswString ovScreenPrGClassified3DViewerAjent::s_type = "OVScreenPrGClassified3DViewerAjent";
const kswString ovScreenPrGClassifiedMakingOf::s_type = "OVScreenPrGClassifiedMakingOf";

// Shared by both browsers. A browse step sets it, move-out reads it without clearing it, and the
// next viewer move-in uses it and clears it, so one step covers both halves of a screen change.
bool ovScreenPrGClassified3DViewer::s_forceHeadingReveal = false;

// Row order is page order, so the first row is page 1 of 29. The same row number also indexes
// m_viewers. Rows may share a name key: the three Zivuvod entries differ only in viewer, second
// key and profile.
const ovScreenPrGClassified3DViewer::Details
    ovScreenPrGClassified3DViewerAlien::c_ovScreenPrGClassified3DViewerAlien_Details[c_alienCount] = {
        {"ZevodivivuSceneViewer", "STR_Zevodivivu", "STR_ZevodivivuAKA", "STR_ZevodivivuProfile"},
        {"BrainoidSceneViewer", "STR_Brainoid", "STR_BrainoidAKA", "STR_BrainoidProfile"},
        {"BrintaSceneViewer", "STR_Brinta", "STR_BrintaAKA", "STR_BrintaProfile"},
        {"CharcaradoniiSceneViewer", "STR_Charcaradonii", "STR_CharcaradoniiAKA", "STR_CharcaradoniiProfile"},
        {"DreppSceneViewer", "STR_Drepp", "STR_DreppAKA", "STR_DreppProfile"},
        {"EasykleenDroidSceneViewer", "STR_EasykleenDroid", "STR_EasykleenDroidAKA",
         "STR_EasykleenDroidProfile"},
        {"EnthoranSceneViewer", "STR_Enthoran", "STR_EnthoranAKA", "STR_EnthoranProfile"},
        {"ZivuvodGlignarSceneViewer", "STR_Zivuvod", "STR_ZivuvodGlignar", "STR_ZivuvodGlignarProfile"},
        {"ZivuvodRalphSceneViewer", "STR_Zivuvod", "STR_ZivuvodRalph", "STR_ZivuvodRalphProfile"},
        {"ZivuvodDenarSceneViewer", "STR_Zivuvod", "STR_ZivuvodDenar", "STR_ZivuvodDenarProfile"},
        {"ZuvizSceneViewer", "STR_Sarodian", "STR_Zuviz", "STR_ZuvizProfile"},
        {"DezevSceneViewer", "STR_Kreulite", "STR_Dezev", "STR_DezevProfile"},
        {"KelortianSceneViewer", "STR_Kelortian", "STR_KelortianAKA", "STR_KelortianProfile"},
        {"VovudedoSceneViewer", "STR_Vovudedo", "STR_VovudedoAKA", "STR_VovudedoProfile"},
        {"MulkoranSceneViewer", "STR_Mulkoran", "STR_MulkoranAKA", "STR_MulkoranProfile"},
        {"NinlevSceneViewer", "STR_Ninlev", "STR_NinlevAKA", "STR_NinlevProfile"},
        {"ZororBlueSceneViewer", "STR_ZororBlue", "STR_ZororBlueAKA", "STR_ZororBlueProfile"},
        {"ZororRedSceneViewer", "STR_ZororRed", "STR_ZororRedAKA", "STR_ZororRedProfile"},
        {"RuvazuvaSceneViewer", "STR_Ruvazuva", "STR_RuvazuvaAKA", "STR_RuvazuvaProfile"},
        {"RiduriRedSceneViewer", "STR_RiduriRed", "STR_RiduriRedAKA", "STR_RiduriRedProfile"},
        {"RiduriBlueSceneViewer", "STR_RiduriBlue", "STR_RiduriBlueAKA", "STR_RiduriBlueProfile"},
        {"RottermiteBlueSceneViewer", "STR_RottermiteBlue", "STR_RottermiteBlueAKA",
         "STR_RottermiteBlueProfile"},
        {"RottermiteBlackSceneViewer", "STR_RottermiteBlack", "STR_RottermiteBlackAKA",
         "STR_RottermiteBlackProfile"},
        {"ZuduredSceneViewer", "STR_Zudured", "STR_ZuduredAKA", "STR_ZuduredProfile"},
        {"ShnoovaSceneViewer", "STR_Shnoova", "STR_ShnoovaAKA", "STR_ShnoovaProfile"},
        {"SkragSceneViewer", "STR_Skrag", "STR_SkragAKA", "STR_SkragProfile"},
        {"DezuzuzSceneViewer", "STR_Dezuzuz", "STR_DezuzuzAKA", "STR_DezuzuzProfile"},
        {"WahgohlianSceneViewer", "STR_Wahgohlian", "STR_WahgohlianAKA", "STR_WahgohlianProfile"},
        {"XSecurityDroidSceneViewer", "STR_XSecurityDroid", "STR_XSecurityDroidAKA",
         "STR_XSecurityDroidProfile"},
};

// The second key fills the former-name text here, where the alien table uses it for the alias.
const ovScreenPrGClassified3DViewer::Details
    ovScreenPrGClassified3DViewerAjent::c_ovScreenPrGClassified3DViewerAgent_Details[c_agentCount] = {
        {"QuinSceneViewer", "STR_AgentQuin", "STR_HollisDarrow", "STR_QuinProfile"},
        {"WyckSceneViewer", "STR_AgentWyck", "STR_OrrinPlace", "STR_WyckProfile"},
};

// The three headings, then the three texts.
const char* const ovScreenPrGClassified3DViewerAlien::c_textNames[c_textCount] = {
    "SpeciesHeading", "AKAHeading", "ProfileHeading", "SpeciesText", "AKAText", "ProfileText"};
// The order is fixed by ShowCurrent, which resets entries 0 to 2 and fills 3, 4 and 5 with name,
// second and profile text.
const char* const ovScreenPrGClassified3DViewerAjent::c_textNames[c_textCount] = {
    "AgentNameHeading", "FormerNameHeading", "ProfileHeading",
    "AgentNameText",    "FormerNameText",    "ProfileText"};

namespace
{

// Holds the address of the type string, not its value, so it does not matter whether that string,
// defined in another file, has been constructed yet.
const ovScreenItemNeed c_classifiedItems[] = {{ovScreenPrGClassified::c_menuName, &ovItemMenu::s_type}};

// The shared items, the six texts, then the viewers of the table.
template <int Count>
struct ViewerNeeds
{
    // Three shared items, six texts and one viewer per row: 38 entries for the aliens, 11 for the
    // agents.
    ovScreenItemNeed m_items[3 + ovScreenPrGClassifiedBrowser::c_textCount + Count];

    // The details table must have Count rows and the texts table c_textCount names; neither length
    // is checked. Both tables hold only string literals, so they are ready before this constructor
    // runs during static initialisation.
    ViewerNeeds(const ovScreenPrGClassified3DViewer::Details* details, const char* const* texts)
    {
        m_items[0] = {ovScreenPrGClassified3DViewer::c_headingName, &ovItemHeading::s_type};
        m_items[1] = {ovScreenPrGClassified3DViewer::c_pageName, &ovItemTextTransitioning::s_type};
        m_items[2] = {ovScreenPrGClassified3DViewer::c_statusBarName, &ovItemStatusBar::s_type};
        for (int i = 0; i < ovScreenPrGClassifiedBrowser::c_textCount; ++i)
            m_items[3 + i] = {texts[i], &ovItemTextBlockTyping::s_type};
        // Viewers start at slot 9, so the two agents take slots 9 and 10.
        for (int i = 0; i < Count; ++i)
            m_items[3 + ovScreenPrGClassifiedBrowser::c_textCount + i] = {details[i].m_viewer,
                                                                          &ovItem3DSceneViewer::s_type};
    }
    static constexpr int c_count = 3 + ovScreenPrGClassifiedBrowser::c_textCount + Count;
};

using AlienNeeds = ViewerNeeds<ovScreenPrGClassified3DViewerAlien::c_alienCount>;
using AgentNeeds = ViewerNeeds<ovScreenPrGClassified3DViewerAjent::c_agentCount>;

// The screen's c_items points into this object, which therefore has to last as long as the
// program.
const AlienNeeds
    c_alienNeeds(ovScreenPrGClassified3DViewerAlien::c_ovScreenPrGClassified3DViewerAlien_Details,
                 ovScreenPrGClassified3DViewerAlien::c_textNames);
const AgentNeeds
    c_agentNeeds(ovScreenPrGClassified3DViewerAjent::c_ovScreenPrGClassified3DViewerAgent_Details,
                 ovScreenPrGClassified3DViewerAjent::c_textNames);

kswString LookUp(const char* key)
{
    return tessel::stringtable::StringTable_String(kswString(key),
                                                   tessel::stringtable::GetDefaultStringTable());
}

} // namespace

const ovScreenItemNeeds ovScreenPrGClassified::c_items = {c_classifiedItems, 1};
// Array and count come from the same template instance, so a longer details table with its count
// constant raised lengthens this list as well.
const ovScreenItemNeeds ovScreenPrGClassified3DViewerAlien::c_items = {c_alienNeeds.m_items,
                                                                       AlienNeeds::c_count};
const ovScreenItemNeeds ovScreenPrGClassified3DViewerAjent::c_items = {c_agentNeeds.m_items,
                                                                       AgentNeeds::c_count};

// ---- the classified menu

void ovScreenPrGClassified::ExecTransition_MoveIn()
{
    m_menu = FetchItem<ovItemMenu>(c_menuName);
    // The animation is given the length of the move-in, so both take the same time. Arriving
    // backwards does not start it.
    if (Forwards())
        PlayGlobe(ovUI3DManagerAnim_Coop, true, GetMoveInLength());
}

void ovScreenPrGClassified::ExecTransition_MoveOut()
{
    if (!Forwards())
        PlayGlobe(ovUI3DManagerAnim_Coop, false, GetMoveOutLength());
}

void ovScreenPrGClassified::Update(float dt)
{
    // The base update runs first, and the active test then sees the state it leaves. The test
    // matters because m_menu is null once the screen is inactive.
    ovScreenMenu::Update(dt);
    if (!IsActiveNow())
        return;
    switch (Poll(m_menu))
    {
    case MenuEvent_None:
        return;
    case MenuEvent_Back:
        Back(*this, *m_menu, "MainMenuScreen");
        return;
    case MenuEvent_Selection:
        break;
    }
    // Indexed by the menu choice, so the order must match the entries of the menu item: 0
    // character, 1 agents, 2 aliens, 3 making-of.
    static const char* const c_next[] = {"CharacterScreen", "AgentViewerScreen", "AlienViewerScreen",
                                         "MakingOfScreen"};
    const int choice = m_menu->GetCurrentChoice();
    if (choice < 0 || choice > 3)
        KSW_FATAL("ovScreenPrGClassified::Update() -- Invalid menu choice");
    Sound(ovSoundList::UI_Select);
    // Mode 3 is boss mode. It is set before leaving because the character screen reads the mode on
    // move-in to choose its heading, and later to choose the screen that follows.
    if (choice == 0)
        ovMetaGameTransientData::SetMode(3);
    Go(*this, c_next[choice], true);
}

// ---- the viewers' shared screen

ovScreenPrGClassified3DViewer::~ovScreenPrGClassified3DViewer()
{
    // Covers a screen destroyed while still loaded. After UnloadResources the pointer is null and
    // the delete does nothing.
    delete m_ofText;
}

void ovScreenPrGClassified3DViewer::LoadResources()
{
    ovScreenMenu::LoadResources();
    // The null test keeps a second load from leaking the first string.
    if (m_ofText == nullptr)
        m_ofText = new kswString(LookUp("STR_Of"));
}

void ovScreenPrGClassified3DViewer::UnloadResources()
{
    ovScreenMenu::UnloadResources();
    delete m_ofText;
    m_ofText = nullptr;
}

// Must run before the browser fills in an entry, since ShowCurrent writes to the page text and
// status bar fetched here.
void ovScreenPrGClassified3DViewer::ExecTransition_MoveIn()
{
    m_heading = FetchItem<ovItemHeading>(c_headingName);
    m_pageText = FetchItem<ovItemTextTransitioning>(c_pageName);
    m_statusBar = FetchItem<ovItemStatusBar>(c_statusBarName);
    if (s_forceHeadingReveal)
    {
        m_heading->ForceRevealDuringTransition();
        s_forceHeadingReveal = false;
    }
}

void ovScreenPrGClassified3DViewer::ExecTransition_MoveOut()
{
    // The flag stays set here so that the viewer screen moving in next reveals its heading too.
    if (s_forceHeadingReveal && m_heading != nullptr)
        m_heading->ForceRevealDuringTransition();
}

void ovScreenPrGClassified3DViewer::ExecTransition_Inactive()
{
    // The text is cleared while the pointer is still held. The null test allows for a screen that
    // never moved in.
    if (m_statusBar != nullptr)
        m_statusBar->SetText("");
    m_heading = nullptr;
    m_pageText = nullptr;
    m_statusBar = nullptr;
}

// ---- the browsing viewers

ovScreenPrGClassified3DViewerAlien::ovScreenPrGClassified3DViewerAlien()
    : ovScreenPrGClassifiedBrowser(c_ovScreenPrGClassified3DViewerAlien_Details, c_alienCount, c_textNames)
{
}

ovScreenPrGClassified3DViewerAjent::ovScreenPrGClassified3DViewerAjent()
    : ovScreenPrGClassifiedBrowser(c_ovScreenPrGClassified3DViewerAgent_Details, c_agentCount, c_textNames)
{
}

// Gives null for an index outside the list. The list is empty before move-in and after going
// inactive, so every index gives null then.
ovItem3DSceneViewer* ovScreenPrGClassifiedBrowser::GetViewer(int index) const
{
    return index >= 0 && index < static_cast<int>(m_viewers.size()) ? m_viewers[static_cast<size_t>(index)]
                                                                    : nullptr;
}

void ovScreenPrGClassifiedBrowser::ExecTransition_MoveIn()
{
    ovScreenPrGClassified3DViewer::ExecTransition_MoveIn();
    // Going inactive leaves the index at -1, so it must be set before ShowCurrent uses it as a
    // subscript.
    m_index = 0;
    for (int i = 0; i < c_textCount; ++i)
        m_texts[i] = FetchItem<ovItemTextBlockTyping>(m_textNames[i]);
    m_viewers.clear();
    for (int i = 0; i < m_count; ++i)
    {
        ovItem3DSceneViewer* viewer = FetchItem<ovItem3DSceneViewer>(m_details[i].m_viewer);
        // All viewers start hidden; ShowCurrent then shows the first one alone.
        viewer->SetVisible(false);
        viewer->AllowUserCameraControl(true);
        m_viewers.push_back(viewer);
    }
    ShowCurrent();
}

// Call only between move-in and going inactive, with m_index from 0 to m_count - 1; nothing is
// checked here. The entry shown before is not hidden, so the caller does that first.
void ovScreenPrGClassifiedBrowser::ShowCurrent()
{
    const Details& details = m_details[m_index];
    ovItem3DSceneViewer* viewer = m_viewers[static_cast<size_t>(m_index)];
    viewer->SetVisible(true);
    viewer->ResetCameraRotation();
    char number[16];
    // The spaces around the word come from the two formats: index 4 of 29 gives "5 ", then the
    // looked-up word, then " 29".
    std::snprintf(number, sizeof(number), "%d ", m_index + 1);
    kswString page(number);
    if (m_ofText != nullptr)
        page += *m_ofText;
    std::snprintf(number, sizeof(number), " %d", m_count);
    page += number;
    m_pageText->SetTextString(page);
    for (int i = 0; i < 3; ++i)
        m_texts[i]->Reset();
    m_texts[3]->SetTextFromKey(kswString(details.m_name));
    m_texts[4]->SetTextFromKey(kswString(details.m_second));
    m_texts[5]->SetTextFromKey(kswString(details.m_profile));
    m_statusBar->SetText(LookUp(details.m_name));
    m_statusBar->StartExposing();
    kswTraceOutput("%s -- entry %d of %d: %s\n", GetType().c_str(), m_index + 1, m_count, details.m_viewer);
}

const char* ovScreenPrGClassifiedBrowser::ProcessInput(qkInput input, qkPlayer player)
{
    // Browsing stops at both ends: with 29 entries, Left does nothing at index 0 and Right nothing
    // at 28. The test for m_index >= 0 keeps Right from stepping from -1 to 0 on an inactive
    // screen.
    const bool previous = input == qkInput_Left && m_index > 0;
    const bool next = input == qkInput_Right && m_index >= 0 && m_index < m_count - 1;
    if ((previous || next) && !m_viewers.empty())
    {
        Sound(ovSoundList::UI_Navigate);
        // Hide the old viewer before the index moves, or it would stay visible behind the new one.
        m_viewers[static_cast<size_t>(m_index)]->SetVisible(false);
        m_index += previous ? -1 : 1;
        ShowCurrent();
        s_forceHeadingReveal = true;
    }
    else if (input == qkInput_Back)
    {
        Sound(ovSoundList::UI_Cancel);
        Go(*this, "ClassifiedScreen", false);
    }
    // Input already acted on is passed to the base class as well, and its answer is returned.
    return qkScreen::ProcessInput(input, player);
}

void ovScreenPrGClassifiedBrowser::ExecTransition_Inactive()
{
    ovScreenPrGClassified3DViewer::ExecTransition_Inactive();
    // Hide the viewers before the list is cleared, because afterwards the screen no longer has
    // pointers to them.
    for (ovItem3DSceneViewer* viewer : m_viewers)
        viewer->SetVisible(false);
    m_viewers.clear();
    // Taken by reference so that the members themselves become null, not copies.
    for (ovItemTextBlockTyping*& text : m_texts)
        text = nullptr;
    m_index = -1;
}

// ---- the making-of

const char* ovScreenPrGClassifiedMakingOf::ProcessInput(qkInput input, qkPlayer player)
{
    // Only Back is handled here; it too is then passed on to the base class with the rest.
    if (input == qkInput_Back)
    {
        Sound(ovSoundList::UI_Cancel);
        Go(*this, "ClassifiedScreen", false);
    }
    return qkScreen::ProcessInput(input, player);
}
