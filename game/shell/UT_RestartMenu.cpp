/*
 * Lets a tester move a cursor over configuration sections and restart play under the chosen one.
 * The cursor is kept in the shared shGameConfig object and its pages, so this page holds nothing
 * of its own but a repeat timer. Update steps the cursor or, on Cross, commits it and ends the
 * run; Render reads the same cursor back to choose the colours. Without a configuration Update
 * does nothing and Render draws no lists.
 */
#include "game/shell/UT_RestartMenu.h"

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/shell/UT_ConfigMenu.h"
#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/shell/UT_DebugText.h"

#include "shell/SH_GameConfig.h"
#include "shell/UT_DebugInputManager.h"

#include "render/device/SP_ColorPacked.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"

#include "support/KSW_Time.h"

#include <cstring>
#include <strings.h>

namespace
{

constexpr spColor c_activeSectionColour = utConfigMenu::c_activeSectionColour;
constexpr spColor c_inForceColour = spColorFromBytes(37, 116, 133);
constexpr spColor c_sectionColour = utConfigMenu::c_sectionColour;
// Packed with alpha in the top byte, so the rectangle is opaque.
constexpr uint32_t c_backdrop = 0xFF000040u;

constexpr int c_restartingColumn = 20;
constexpr int c_restartingRow = 15;
constexpr int c_sectionColumn = 10;
constexpr int c_firstSectionRow = 5;
constexpr int c_pageRow = 2;
constexpr int c_firstPageColumn = 3;

// Null when there is no configuration, so a non-null result also proves that
// shGameConfig::s_instance is set; Update relies on this.
shGameConfigPage* ActivePage()
{
    shGameConfig* config = shGameConfig::s_instance;
    return config != nullptr ? config->GetPage(config->GetActivePageIndex()) : nullptr;
}

} // namespace

utRestartMenu::utRestartMenu() : m_repeatTimer(new kswTimeMark)
{
    utDebugScreenCreationHelper layout(this);
    layout.Static("RESTART UNDER NEW CONFIGURATION:");
}

// The header only forward-declares kswTimeMark, so the delete has to stay in this file, where the
// type is complete.
utRestartMenu::~utRestartMenu()
{
    delete m_repeatTimer;
}

void utRestartMenu::Update()
{
    shGameConfigPage* page = ActivePage();
    if (page == nullptr || page->GetNumberOfSections() <= 0)
        return;
    shGameConfig& config = *shGameConfig::s_instance;
    const utDebugInputManager* input = utDebugControlsDisplay::GetController();
    const auto held = [input](ovInputPart part) { return input != nullptr && input->IsDown(part); };
    const bool cross = input != nullptr && input->WasPressed(ovInputPart_Cross);
    // One timer serves all four directions: a step in any of them holds back the next step in
    // every other for c_repeatSeconds.
    const bool allowed = m_repeatTimer->SecondsPast() > c_repeatSeconds;
    if (!allowed)
        return;

    if (cross)
    {
        // The commit comes before the run is ended, so the choice is already made when the next
        // cycle starts.
        config.CommitToSection();
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        {
            // The message gets a complete frame of its own here, because the run is about to end
            // and the normal drawing of this page would not show it.
            device->BeginFrame();
            if (utDebugText* text = utDebugText::GetInstance())
                text->Print(c_restartingColumn, c_restartingRow, "RESTARTING");
            device->EndFrame();
        }
        ovTransientOptions::SetSubLevelFinishReason(ovSubLevelFinishReason_Ended);
        if (ovGame::s_instance != nullptr)
            ovGame::s_instance->EndExecution();
        // Leaving here keeps a direction held together with Cross from moving the cursor after the
        // commit.
        return;
    }
    // The four tests are not chained, so up and left held together both act in the same Update.
    // The page pointer was taken before any page change, and the section steps come first, so they
    // act on the page that was showing.
    if (held(ovInputPart_DPadUp))
    {
        page->PrevSection();
        m_repeatTimer->Set();
    }
    if (held(ovInputPart_DPadDown))
    {
        page->NextSection();
        m_repeatTimer->Set();
    }
    if (held(ovInputPart_DPadLeft))
    {
        config.PrevPage();
        m_repeatTimer->Set();
    }
    if (held(ovInputPart_DPadRight))
    {
        config.NextPage();
        m_repeatTimer->Set();
    }
}

void utRestartMenu::Render()
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
    {
        device->SetRenderState(spRenderState_PixelBlendMode, 0);
        device->SetRenderState(spRenderState_TextureBlendMode, 2);
        device->SetMaterial(spMaterialDefault);
        device->SetTexture(0, nullptr);
    }
    spImmediate::RenderRect(spScreenVertex{6.0f, 32.0f, c_backdrop, 0.0f, 0.0f},
                            spScreenVertex{400.0f, 426.0f, c_backdrop, 0.0f, 0.0f});

    utDebugText* text = utDebugText::GetInstance();
    const shGameConfig* config = shGameConfig::s_instance;
    const shGameConfigPage* page = ActivePage();
    if (text != nullptr && config != nullptr && page != nullptr)
    {
        for (int32_t i = 0; i < page->GetNumberOfSections(); ++i)
        {
            const char* name = page->GetSectionName(i);
            if (name == nullptr)
                continue;
            const spColor* colour = &c_sectionColour;
            // The cursor wins over the section in force: when both are the same entry it gets the
            // active colour. The name in force is compared without regard to case.
            if (i == page->GetActiveSectionIndex())
                colour = &c_activeSectionColour;
            else if (strcasecmp(name, config->GetActiveSectionName()) == 0)
                colour = &c_inForceColour;
            // The row follows the index, not the number of names printed, so a section without a
            // name leaves an empty row.
            text->Print(c_sectionColumn, c_firstSectionRow + i, *colour, "%s", name);
        }
    }
    if (text != nullptr && config != nullptr)
    {
        int column = c_firstPageColumn;
        for (int32_t i = 0; i < config->GetPageCount(); ++i)
        {
            const char* name = config->GetPageName(i);
            if (i == config->GetActivePageIndex())
                text->Print(column, c_pageRow, c_inForceColour, ">%s<", name);
            else
                text->Print(column, c_pageRow, c_sectionColour, " %s ", name);
            // Three more than the name: two for the brackets or the spaces that replace them, one
            // for the gap. A four-letter name at column 3 puts the next at 3 + 4 + 3 = 10. Both
            // forms are equally wide, so the row does not shift as the active page changes.
            column += static_cast<int>(std::strlen(name)) + 3;
        }
    }
    utDebugControlPage::Render();
}
