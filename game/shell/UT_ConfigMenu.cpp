/*
 * Runs a text menu in which the pad picks a page and a section of the shared game configuration.
 * Each simulation step updates the input and lets ProcessInput move the selection or commit it,
 * and a commit ends the execution. The drawing code reads the selection back from that
 * configuration, so the menu keeps no copy of it. Startup has to run first, since it creates the
 * text drawer and the repeat timer.
 */
#include "game/shell/UT_ConfigMenu.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_VersionManager.h"
#include "shell/UT_DebugInputManager.h"

#include "game/shell/UT_DebugText.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_SceneDisplay.h"

#include "support/KSW_Processor.h"
#include "support/KSW_Time.h"

#include <cstring>
#include <strings.h>

namespace
{

constexpr spColor c_titleColour = spColorFromBytes(217, 186, 63);
constexpr spColor c_activePageColour = spColorFromBytes(192, 220, 192);
constexpr spColor c_pageColour = spColorFromBytes(96, 192, 96);
constexpr spColor c_commonColour = spColorFromBytes(64, 64, 64);
constexpr spColor c_contentColour = spColorFromBytes(17, 86, 13);

shGameConfig& Config()
{
    return *shGameConfig::s_instance;
}

// Null when no configuration exists, which ProcessInput takes as the end of the menu.
shGameConfigPage* ActivePage()
{
    return shGameConfig::s_instance != nullptr ? Config().GetPage(Config().GetActivePageIndex()) : nullptr;
}

bool IsCommon(const char* sectionName)
{
    return sectionName != nullptr && strcasecmp(sectionName, "Common") == 0;
}

} // namespace

utConfigMenu::~utConfigMenu()
{
    // Shutdown sets both pointers to null, so these deletes matter only for a menu destroyed
    // without it.
    delete m_repeatTimer;
    delete m_debugText;
}

void utConfigMenu::Startup()
{
    ovRenderDeviceExecutorSingleDisplay::Startup();
    m_titlePhase = 0.0f;
    m_showContent = 1;
    m_showContentToo = 0;
    m_inputManager->SetCommandMode(ovInputCmdMode_ConfigMenu);
    m_debugText = new utDebugText;
    m_repeatTimer = new kswTimeMark;
    m_sceneDisplay->SetBackgroundColor(spColor(0.0f, 0.0f, 0.0f, 1.0f));
}

void utConfigMenu::Shutdown()
{
    m_inputManager->SetCommandMode(ovInputCmdMode_None);
    delete m_repeatTimer;
    m_repeatTimer = nullptr;
    delete m_debugText;
    m_debugText = nullptr;
    ovRenderDeviceExecutorSingleDisplay::Shutdown();
}

void utConfigMenu::ExecuteSimulations()
{
    kswProcessor::ResetCounters();
    m_inputManager->Update(0.0f);
    if (ProcessInput())
        EndExecution();
}

void utConfigMenu::Commit()
{
    Config().CommitToSection();
    // The choice is drawn here because the menu ends right after a commit.
    RenderSelectionFrame();
}

bool utConfigMenu::ProcessInput()
{
    shGameConfigPage* page = ActivePage();
    if (page == nullptr)
        return true;
    // With one section there is nothing to choose, so it is committed without a button press, even
    // when it is the common one.
    if (page->GetNumberOfSections() == 1)
    {
        Commit();
        return true;
    }

    m_showContentToo = 0;
    // Read once, before a step restarts the timer, so a held up or down and a held left or right
    // can both repeat in the same pass. The timer is shared: a section step also puts off the next
    // page repeat.
    const float elapsed = m_repeatTimer->SecondsPast();
    const bool sectionRepeat = elapsed >= c_sectionRepeatSeconds;
    const bool pageRepeat = elapsed >= c_pageRepeatSeconds;
    const utDebugInputManager* input = m_inputManager->GetDebugInputManager();
    // A new press steps at once; a held button steps again only when its repeat time has passed
    // since the timer was last set.
    const auto stepped = [input](ovInputPart part, bool repeat)
    { return input != nullptr && (input->WasPressed(part) || (input->IsDown(part) && repeat)); };

    if (input != nullptr && input->WasPressed(ovInputPart_Cross))
    {
        // Cross on the common section commits nothing and only restarts the repeat delay.
        if (!IsCommon(page->GetSectionName(page->GetActiveSectionIndex())))
        {
            Commit();
            return true;
        }
        m_repeatTimer->Set();
    }
    if (stepped(ovInputPart_DPadUp, sectionRepeat))
    {
        page->PrevSection();
        m_repeatTimer->Set();
    }
    if (stepped(ovInputPart_DPadDown, sectionRepeat))
    {
        page->NextSection();
        m_repeatTimer->Set();
    }
    // Page steps follow the section steps because page still points to the page active on entry.
    if (stepped(ovInputPart_DPadLeft, pageRepeat))
    {
        Config().PrevPage();
        m_repeatTimer->Set();
    }
    if (stepped(ovInputPart_DPadRight, pageRepeat))
    {
        Config().NextPage();
        m_repeatTimer->Set();
    }
    return false;
}

void utConfigMenu::RenderFrame()
{
    if (m_renderDevice == nullptr)
        return;
    m_renderDevice->BeginFrame();
    m_sceneDisplay->Render();
    // The phase runs from 0 to 2, so one pulse takes about 400 frames.
    m_titlePhase += 0.005f;
    if (m_titlePhase > 2.0f)
        m_titlePhase -= 2.0f;
    RenderTitle();
    RenderPageName();
    RenderOptions();
    RenderOptionContent();
    m_renderDevice->EndFrame();
}

void utConfigMenu::RenderSelectionFrame()
{
    if (m_renderDevice == nullptr)
        return;
    m_renderDevice->BeginFrame();
    m_sceneDisplay->Render();
    RenderTitle();
    RenderOptionContent();
    if (const shGameConfigPage* page = ActivePage())
    {
        if (const char* name = page->GetSectionName(page->GetActiveSectionIndex()))
            m_debugText->Print(5, 9, c_titleColour, "Selected: %s", name);
    }
    m_renderDevice->EndFrame();
}

void utConfigMenu::RenderTitle()
{
    // Folds the phase into a rise and fall: 0.5 gives 0.5, 1.0 gives the full colour, 1.5 gives
    // 0.5 again.
    const float t = m_titlePhase <= 1.0f ? m_titlePhase : 2.0f - m_titlePhase;
    const spColor pulse(c_titleColour.r * t, c_titleColour.g * t, c_titleColour.b * t, c_titleColour.a * t);
    m_debugText->Print(19, 2, c_titleColour, "-ooO()  Orvane Corps  ()Ooo-");
    m_debugText->Print(22, 3, pulse, "Milestone 6 (05th Apr)");
    m_debugText->Print(5, 6, c_titleColour, "%s", ovSourceVersion);
}

void utConfigMenu::RenderPageName()
{
    int column = 5;
    for (int32_t i = 0; i < Config().GetPageCount(); ++i)
    {
        const char* name = Config().GetPageName(i);
        if (i == Config().GetActivePageIndex())
            m_debugText->Print(column, 8, c_activePageColour, ">%s<", name);
        else
            m_debugText->Print(column, 8, c_pageColour, " %s ", name);
        // Two marks or blanks around the name plus a gap of two: a four-letter name at column 5
        // puts the next at 13. Both forms are equally wide, so names stay in place when the active
        // page changes.
        column += static_cast<int>(std::strlen(name)) + 4;
    }
}

void utConfigMenu::RenderOptions()
{
    m_debugText->Print(5, 10, c_titleColour, "Please select:");
    const shGameConfigPage* page = ActivePage();
    if (page == nullptr)
        return;
    const int32_t active = page->GetActiveSectionIndex();
    // The list scrolls around the active section, which stays on row 14, with up to three sections
    // above it and ten below, on rows 11 to 24. Offsets past either end are skipped through the
    // null name.
    for (int32_t offset = -3; offset <= 10; ++offset)
    {
        const char* name = page->GetSectionName(active + offset);
        if (name == nullptr)
            continue;
        const int row = 14 + offset;
        if (IsCommon(name))
        {
            if (offset == 0)
                m_debugText->Print(6, row, c_commonColour, "%s%s", "->", name);
            else
                m_debugText->Print(6, row, c_commonColour, "%s", name);
        }
        else if (offset == 0)
            m_debugText->Print(6, row, c_activeSectionColour, "%s%s", "->", name);
        else
            m_debugText->Print(6, row, c_sectionColour, "%s", name);
    }
}

void utConfigMenu::RenderOptionContent()
{
    if (m_showContent == 0 && m_showContentToo == 0)
        return;
    const shGameConfigPage* page = ActivePage();
    if (page == nullptr)
        return;
    const char* start = page->GetActiveSectionStartBuffer();
    const char* end = page->GetActiveSectionEndBuffer();
    if (start == nullptr || end == nullptr)
        return;
    int row = 10;
    // The first line printed is the "[" line less its bracket; lines below the screen are left out
    // (each drawn line costs display-list room).
    const int rows = m_debugText->GetRowCount();
    // The section is a run of null-terminated lines: for "[Main]" followed by "a=1", "Main]" goes
    // on row 10, then the pointer moves 6 characters to "a=1" for row 11. An empty line still
    // takes a row.
    for (const char* line = start + 1; line < end && row < rows; line += std::strlen(line) + 1)
        m_debugText->Print(28, row++, c_contentColour, "%s", line);
}
