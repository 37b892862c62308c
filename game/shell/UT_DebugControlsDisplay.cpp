/*
 * Runs the debug pages attached as its children and the menu that picks among them. Update() first
 * lets the visible pages handle input, then turns pad commands and host keys into changes of menu,
 * page, selection or group filter, and afterwards compares the result with the state at the
 * frame's start to switch the input manager's command mode. Which page is shown is kept in the
 * children's visibility bits and read back by GetShownPage(), while m_selected and m_lastPage
 * remember pages across frames. Render() draws the menu alone.
 */
#include "game/shell/UT_DebugControlsDisplay.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"

#include "shell/UT_DebugInputManager.h"
#include "shell/UT_HostCommunication.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/fonts/SP_Font.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/fonts/SP_Text2D.h"

#include "support/KSW_Time.h"

#include <cstdarg>
#include <cstdio>

namespace
{

// Commands of the primary player.
constexpr ovInputCmd c_commandSquare = 1;
constexpr ovInputCmd c_commandSquareToo = 2;
constexpr ovInputCmd c_commandLeft = 4;
constexpr ovInputCmd c_commandRight = 5;
constexpr ovInputCmd c_commandUp = 6;
constexpr ovInputCmd c_commandDown = 7;
constexpr ovInputCmd c_commandCross = 8;

constexpr int c_printBytes = 1024;
constexpr int c_listedBefore = 3;
constexpr int c_listedAfter = 10;
constexpr float c_tabWidth = 126.67f;

bool Held(const ovInputManager* manager, ovInputCmd command)
{
    return manager != nullptr && manager->IsDown(-1, command);
}

bool WentDown(const ovInputManager* manager, ovInputCmd command)
{
    return manager != nullptr && manager->WasPressed(-1, command);
}

float DisplayHeight()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // A missing device or a height of zero falls back to 448 lines, so the flip from y down to y
    // up still has a height to work with.
    const int height = device != nullptr ? device->GetDisplayModeInfo(-1).m_height : 0;
    return static_cast<float>(height > 0 ? height : 448);
}

// Each part must be 0 to 255, since a larger one would spill into its neighbour: Packed(216, 0, 0,
// 25) gives 0xD8000019.
uint32_t Packed(int alpha, int red, int green, int blue)
{
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
           static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
}

// A rectangle given from the top-left of the display (y down).
void Rect(float x0, float y0, float x1, float y1, uint32_t colour, float height)
{
    spImmediate::RenderRect(spScreenVertex{x0, height - y0, colour, 0.0f, 0.0f},
                            spScreenVertex{x1, height - y1, colour, 0.0f, 0.0f});
}

} // namespace

// Indexed by m_groupFilter, so the order must follow utDebugControlPage::Group and the count must
// match the modulo 3 in Update().
const char* const utDebugControlsDisplay::c_debugPageGroupNameArray[3] = {"All", "Coders", "Designers"};
utDebugControlsDisplay* utDebugControlsDisplay::s_instance = nullptr;

utDebugControlsDisplay::utDebugControlsDisplay() : m_repeatTimer(new kswTimeMark)
{
    s_instance = this;
    m_font = spxFontManager::LoadFont(s_fontName);
    m_text = new spxText2D(m_font);
    m_style = new spxText2DStyle;
    m_style->SetColor(spColorWhite);
    // Print() subtracts this height to place a line, so a missing font, or one that reports no
    // height, gets 8 instead of zero.
    m_style->SetHeight(m_font != nullptr && m_font->GetMaxHeight() > 0.0f ? m_font->GetMaxHeight() : 8.0f);
    m_text->SetStyle(*m_style);
    SetName("Debug Controls Display");
    utHostCommunication::Start();
}

utDebugControlsDisplay::~utDebugControlsDisplay()
{
    if (s_instance == this)
        s_instance = nullptr;
    utHostCommunication::Stop();
    delete m_repeatTimer;
    delete m_style;
    delete m_text;
    spxFontManager::UnloadFont(s_fontName);
}

utDebugInputManager* utDebugControlsDisplay::GetController()
{
    const ovInputManager* manager = ovInputManager::GetInstance();
    return manager != nullptr ? manager->GetDebugInputManager() : nullptr;
}

// A page of group 0 is listed under filter 0 only, whereas filter 0 lists the pages of every
// group.
bool utDebugControlsDisplay::Matches(const utDebugControlPage* page) const
{
    return m_groupFilter == 0 || m_groupFilter == page->GetGroup();
}

utDebugControlPage* utDebugControlsDisplay::GetShownPage() const
{
    for (spSceneNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The first visible child decides: if it is not a page the result is null, even when a
        // visible page follows.
        if (child->HasAttribute(spSceneNodeAttribute_Visible))
        {
            utDebugControl* control = FromNode(child);
            return control != nullptr ? control->AsPage() : nullptr;
        }
    }
    return nullptr;
}

void utDebugControlsDisplay::Hide()
{
    // OnFocusLost() has to come before the loop, because GetShownPage() finds the page by the bits
    // that the loop clears.
    if (utDebugControlPage* shown = GetShownPage())
        shown->OnFocusLost();
    for (spSceneNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        child->SetAttribute(utDebugControlPage::c_visibleBits, false);
}

// Expects a page that is not null. The page also becomes the selection, so the menu next opens on
// it, and the menu closes because Update() steps between pages only while it is closed.
void utDebugControlsDisplay::ShowPage(utDebugControlPage* page)
{
    HideAllScreens();
    page->SetAttribute(utDebugControlPage::c_visibleBits, true);
    page->OnFocusGained();
    m_selected = page;
    m_menuOpen = 0;
}

void utDebugControlsDisplay::InitialiseData()
{
    for (spSceneNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        utDebugControl* control = FromNode(child);
        if (utDebugControlPage* page = control != nullptr ? control->AsPage() : nullptr)
            page->InitialiseData();
    }
}

// With pages A, B and C, the page after C is A when wrapping and null otherwise. The second pass
// starts at the first child and runs on past node, so a lone page is its own successor.
utDebugControlPage* utDebugControlsDisplay::PageAfter(spSceneNode* node, bool wrap) const
{
    spSceneNode* child = node != nullptr ? node->GetNextSibling() : GetFirstChild();
    for (int pass = 0; pass < 2; ++pass)
    {
        for (; child != nullptr; child = child->GetNextSibling())
        {
            utDebugControl* control = FromNode(child);
            if (utDebugControlPage* page = control != nullptr ? control->AsPage() : nullptr)
                return page;
        }
        if (!wrap)
            break;
        child = GetFirstChild();
    }
    return nullptr;
}

// Keeps the latest page met before node. A null node is never met, so the walk covers all children
// and gives the last page, which is also what wrapping from the first page returns.
utDebugControlPage* utDebugControlsDisplay::PageBefore(spSceneNode* node, bool wrap) const
{
    utDebugControlPage* before = nullptr;
    for (spSceneNode* child = GetFirstChild(); child != nullptr && child != node;
         child = child->GetNextSibling())
    {
        utDebugControl* control = FromNode(child);
        if (utDebugControlPage* page = control != nullptr ? control->AsPage() : nullptr)
            before = page;
    }
    return before != nullptr || !wrap ? before : LastPageChild();
}

utDebugControlPage* utDebugControlsDisplay::FirstPage() const
{
    return PageAfter(nullptr, false);
}

utDebugControlPage* utDebugControlsDisplay::LastPageChild() const
{
    return PageBefore(nullptr, false);
}

utDebugControlPage* utDebugControlsDisplay::MatchAfter(spSceneNode* node) const
{
    for (utDebugControlPage* page = PageAfter(node, false); page != nullptr; page = PageAfter(page, false))
        if (Matches(page))
            return page;
    return nullptr;
}

utDebugControlPage* utDebugControlsDisplay::MatchBefore(spSceneNode* node) const
{
    for (utDebugControlPage* page = PageBefore(node, false); page != nullptr; page = PageBefore(page, false))
        if (Matches(page))
            return page;
    return nullptr;
}

void utDebugControlsDisplay::Update()
{
    const bool repeat = m_repeatTimer->SecondsPast() > c_repeatSeconds;
    // Both are read before the pages update, as a button's Click() may change them; the mode
    // switch below needs the state the frame began with.
    const bool menuWasOpen = m_menuOpen != 0;
    const bool pageWasShown = GetShownPage() != nullptr;

    for (spSceneNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        utDebugControl* control = FromNode(child);
        utDebugControlPage* page = control != nullptr ? control->AsPage() : nullptr;
        if (page != nullptr && page->IsVisible())
        {
            utHostCommunication::UpdateMouse();
            page->Update();
        }
    }

    ovInputManager* manager = ovInputManager::GetInstance();
    // Square works as a shift key: while it is held the D-pad toggles the menu, hides or restores
    // a page and steps between pages; without it, up and down move the selection.
    const bool square = Held(manager, c_commandSquare) || Held(manager, c_commandSquareToo);
    const bool toggleMenu = (square && WentDown(manager, c_commandUp)) || utDebugInputManager::HostKey('7');
    const bool hideOrLast = (square && WentDown(manager, c_commandDown)) || utDebugInputManager::HostKey('1');
    const bool previousPage = (square && Held(manager, c_commandLeft)) || utDebugInputManager::HostKey(',');
    const bool nextPage = (square && Held(manager, c_commandRight)) || utDebugInputManager::HostKey('.');
    const bool selectionUp = (!square && Held(manager, c_commandUp)) || utDebugInputManager::HostKey('8');
    const bool selectionDown = (!square && Held(manager, c_commandDown)) || utDebugInputManager::HostKey('5');
    const bool nextGroup = WentDown(manager, c_commandRight) || utDebugInputManager::HostKey('6');
    const bool previousGroup = WentDown(manager, c_commandLeft) || utDebugInputManager::HostKey('4');
    const bool openSelection = WentDown(manager, c_commandCross) || utDebugInputManager::HostKey('+');

    // Commands arriving within the repeat time are dropped, not queued, and that includes single
    // presses.
    if (repeat)
    {
        if (toggleMenu)
        {
            m_menuOpen = m_menuOpen != 0 ? 0 : 1;
            if (m_menuOpen != 0)
                HideAllScreens();
        }
        if (hideOrLast)
        {
            // With nothing open the command brings back the last page shown; with the menu or a
            // page open it closes everything.
            if (m_menuOpen == 0 && GetShownPage() == nullptr)
            {
                if (m_lastPage != nullptr)
                    ShowPage(m_lastPage);
            }
            else
            {
                HideAllScreens();
                m_menuOpen = 0;
            }
        }
        // Tests the state after the two commands above, so a menu toggled in this frame already
        // decides how the rest is read.
        if (m_menuOpen == 0)
        {
            utDebugControlPage* shown = GetShownPage();
            if (previousPage)
            {
                // Stepping between pages wraps and ignores the group filter, which applies to the
                // menu only.
                if (utDebugControlPage* page = shown != nullptr ? PageBefore(shown, true) : LastPageChild())
                    ShowPage(page);
            }
            else if (nextPage)
            {
                if (utDebugControlPage* page = PageAfter(shown, true))
                    ShowPage(page);
            }
        }
        else
        {
            if (selectionUp)
            {
                // With nothing selected the walk starts at the first page itself.
                utDebugControlPage* first = FirstPage();
                utDebugControlPage* page = m_selected != nullptr                ? MatchBefore(m_selected)
                                           : first != nullptr && Matches(first) ? first
                                                                                : nullptr;
                if (page != nullptr)
                    m_selected = page;
            }
            else if (selectionDown)
            {
                if (utDebugControlPage* page = MatchAfter(m_selected))
                    m_selected = page;
            }
            if (nextGroup)
            {
                // Forward runs 0, 1, 2, 0; stepping back adds 2 instead of subtracting 1, which
                // gives 0, 2, 1, 0 with no negative remainder.
                m_groupFilter = (m_groupFilter + 1) % 3;
                const int selectedGroup = m_selected != nullptr ? m_selected->GetGroup() : 0;
                if (!(m_groupFilter == 0 && selectedGroup == 0))
                {
                    if (utDebugControlPage* page = MatchAfter(m_selected))
                        m_selected = page;
                }
            }
            else if (previousGroup)
                m_groupFilter = (m_groupFilter + 2) % 3;
            if (openSelection && m_selected != nullptr)
                ShowPage(m_selected);
        }
    }

    utDebugControlPage* shownNow = GetShownPage();
    if (shownNow != nullptr)
        m_lastPage = shownNow;

    // The debug pages read input in mode 0; the game's own mode comes back when all is closed.
    if (manager != nullptr)
    {
        const bool menuOpened = !menuWasOpen && m_menuOpen != 0;
        // Going from the menu to a page also lands here; the live mode is then normally the menu's
        // own, and the test on it below keeps it from replacing the saved game mode.
        if (menuOpened || (shownNow != nullptr && !pageWasShown))
        {
            const ovInputCmdMode live = manager->GetCommandMode();
            if (live != ovInputCmdMode_ConfigMenu)
                m_savedMode = live;
            manager->SetCommandMode(ovInputCmdMode_ConfigMenu);
        }
        else if (m_menuOpen == 0 && shownNow == nullptr && (menuWasOpen || pageWasShown))
        {
            // A cutscene may have ended while the debug screens were open, so its saved mode is
            // only restored while one is still active; otherwise play resumes in the in-game mode.
            ovInputCmdMode mode = m_savedMode;
            if (mode == ovInputCmdMode_CutScene && !ovCutSceneSystem::CutSceneActive())
                mode = ovInputCmdMode_InGame;
            manager->SetCommandMode(mode);
            m_savedMode = ovInputCmdMode_None;
        }
    }

    utDebugInputManager::EndFrameProcessing();

    // The wait restarts on the command itself, even when it changed nothing, such as a step up
    // from the first entry. A change of group alone does not restart it.
    if (repeat && (toggleMenu || previousPage || nextPage || hideOrLast || selectionUp || selectionDown))
        m_repeatTimer->Set();
    else if (repeat && openSelection)
        m_repeatTimer->Set();
}

void utDebugControlsDisplay::Print(const mlVector2D& position, const spColor& colour, const char* format, ...)
{
    char text[c_printBytes];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof(text), format, arguments);
    va_end(arguments);
    const spxText2DStyle saved = m_text->GetStyle();
    spxText2DStyle style = saved;
    style.SetColor(colour);
    m_text->SetStyle(style);
    // position.y is the top of the line measured down from the display's top, while the text
    // object is given the bottom measured upwards: with a height of 448, y = 195 and a text height
    // of 16 give 237.
    m_text->RenderImmediate(text, mlVector2D(position.x, DisplayHeight() - (position.y + style.m_height)),
                            0.0f);
    m_text->SetStyle(saved);
}

void utDebugControlsDisplay::Render()
{
    if (m_menuOpen == 0)
        return;
    const float height = DisplayHeight();
    spImmediate::SetTexture(nullptr);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Alpha);
    Rect(10.0f, 140.0f, 390.0f, 370.0f, Packed(216, 0, 0, 25), height);
    for (int i = 0; i < 3; ++i)
    {
        const bool current = i == m_groupFilter;
        const float left = 10.0f + c_tabWidth * static_cast<float>(i);
        // The current tab reaches down to the panel at 140 in the panel's colour, so the two join;
        // the others stop one pixel short. The third tab runs from 263.34 to 385.01, inside the
        // panel's right edge at 390.
        Rect(left, 120.0f, left + 121.67f, current ? 140.0f : 139.0f,
             current ? Packed(216, 0, 0, 25) : Packed(191, 12, 12, 25), height);
        Print(mlVector2D(20.0f + c_tabWidth * static_cast<float>(i), 123.0f),
              current ? spColorWhite : spColorGrey, "%s", c_debugPageGroupNameArray[i]);
    }

    if (m_selected == nullptr)
        m_selected = FirstPage();
    if (m_selected == nullptr)
        return;
    const spColor selectedColour(0.5f, 1.0f, 0.5f, 1.0f);
    const spColor otherColour(0.0f, 0.55f, 0.55f, 1.0f);
    utDebugControlPage* page = m_selected;
    // Each pass walks on from the page just printed and ends early when no match is left. These
    // rows go up from 180 to 150, the selection sits at 195 and the following pages run from 210
    // to at most 345, within the panel's 140 to 370.
    for (int i = 0; i < c_listedBefore && (page = MatchBefore(page)) != nullptr; ++i)
        Print(mlVector2D(15.0f, 180.0f - 15.0f * static_cast<float>(i)), otherColour, "%s",
              page->GetTypeInformation().m_name);
    Print(mlVector2D(15.0f, 195.0f), selectedColour, "%s", m_selected->GetTypeInformation().m_name);
    page = m_selected;
    for (int i = 0; i < c_listedAfter && (page = MatchAfter(page)) != nullptr; ++i)
        Print(mlVector2D(15.0f, 210.0f + 15.0f * static_cast<float>(i)), otherColour, "%s",
              page->GetTypeInformation().m_name);
}
