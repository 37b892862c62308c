/*
 * Builds a private scene, viewport, display and camera the size of the screen, hangs the debug
 * nodes in that scene and draws it over a finished frame. The configuration decides in the
 * constructor which optional nodes exist, so their pointers may stay null for the whole run.
 * Render saves the device's depth layer, switches the depth options off, draws, and then puts both
 * back. The version line goes from the scene's traversal through its display node into a static
 * print method, which needs no instance of the tools.
 */
#include "game/core/OV_GameDebugTools.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_View.h"
#include "game/frontend/UT_CreatureDebugScreen.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/player/OV_PlayerDebug.h"
#include "game/shell/UT_CreatureDebugger.h"
#include "game/shell/UT_DebugControlsDisplay.h"
#include "game/shell/UT_DebugRenderHelper.h"
#include "game/shell/UT_DebugText.h"
#include "game/shell/UT_RestartMenu.h"

#include "shell/SH_GameConfig.h"
#include "shell/SH_VersionManager.h"
#include "shell/UT_DebugInputManager.h"

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"

namespace
{

constexpr int c_versionColumn = 10;
constexpr int c_versionRow = 28;

// Takes the pointer by reference so that the caller's own member becomes null. Deleting a null
// pointer does nothing, which lets the destructor pass optional members without testing them.
template <typename T>
void Delete(T*& pointer)
{
    delete pointer;
    pointer = nullptr;
}

// Each test guards the next one, so the result is null without a game, without a view or with an
// empty first slot. The constructor hands that null on to the render helper as it is.
spSceneDisplay* FirstViewDisplay()
{
    const ovGame* game = ovGame::s_instance;
    if (game == nullptr || game->GetViewCount() <= 0 || game->GetView(0) == nullptr)
        return nullptr;
    return game->GetView(0)->GetSceneDisplay();
}

} // namespace

ovGameDebugTools::ovGameDebugTools(spSceneNode& /*scene*/)
{
    // Without a render device the mode keeps its default-constructed size, and the viewport
    // rectangle below is made from that.
    spDisplayModeInfo mode;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        mode = device->GetDisplayModeInfo(-1);

    m_debugScene = new spScene;
    m_debugViewport = new spViewport;
    m_debugSceneDisplay = new spSceneDisplay;
    m_debugCamera = new spCamera;
    m_debugCamera->SetParent(m_debugScene, spSceneNode::c_first);
    m_debugViewport->SetScreenRect(
        spDeviceRect(0.0f, 0.0f, static_cast<float>(mode.m_width), static_cast<float>(mode.m_height)));
    m_debugSceneDisplay->SetViewport(m_debugViewport);
    m_debugSceneDisplay->SetCamera(m_debugCamera);

    m_debugText = new utDebugText;
    m_controlsDisplay = new utDebugControlsDisplay;
    // The switchboard hangs in the debug scene and the pages further down hang on the switchboard,
    // so the one tree returned by GetSceneTree reaches all of them.
    m_controlsDisplay->SetParent(m_debugScene, spSceneNode::c_first);

    utDebugRenderHelper::Startup(FirstViewDisplay());

    // Default settings stand in when no configuration exists, so the flags below can be read
    // without a null test. The object has to outlive the reference taken from it.
    const shGameConfigSetting defaults;
    const shGameConfigSetting& config =
        shGameConfig::s_instance != nullptr ? *shGameConfig::s_instance : defaults;
    if (config.m_showBuildNumber)
    {
        m_versionDisplay = new ovVersionDisplay;
        m_versionDisplay->SetParent(m_debugScene, spSceneNode::c_first);
    }
    if (config.m_enableQATestAids)
    {
        m_restartMenu = new utRestartMenu;
        m_restartMenu->SetName("f3");
        m_restartMenu->SetParent(m_controlsDisplay, spSceneNode::c_first);
        m_playerDebug = new ovPlayerDebug;
        m_playerDebug->SetParent(m_controlsDisplay, spSceneNode::c_first);
        m_creatureDebugScreen = new utCreatureDebugScreen;
        utCreatureDebugger::Create();
        m_creatureDebugScreen->SetParent(m_controlsDisplay, spSceneNode::c_first);
    }
}

ovGameDebugTools::~ovGameDebugTools()
{
    // Children are deleted before their parents: the pages before the switchboard, then the
    // switchboard, version display and camera before the scene. Changing this order would leave a
    // parent deleted while its child's pointer is still waiting for its own delete.
    Delete(m_creatureDebugScreen);
    utCreatureDebugger::Destroy();
    Delete(m_playerDebug);
    Delete(m_restartMenu);
    Delete(m_versionDisplay);
    Delete(m_controlsDisplay);
    Delete(m_debugText);
    Delete(m_debugCamera);
    Delete(m_debugSceneDisplay);
    Delete(m_debugViewport);
    Delete(m_debugScene);
    // The helper holds the font and the first view's display, both gone with the run.
    utDebugRenderHelper::Shutdown();
}

void ovGameDebugTools::InitialiseData()
{
    if (m_controlsDisplay != nullptr)
        m_controlsDisplay->InitialiseData();
}

void ovGameDebugTools::Render()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    spDeviceViewport record;
    int32_t savedLayer = 0;
    if (device != nullptr)
    {
        // The viewport is read whole, changed in one field and written back, so its other values
        // stay those of the game picture.
        device->GetViewport(record);
        savedLayer = record.depthLayer;
        record.depthLayer = 0;
        device->SetViewport(record);
    }
    ovRegulatedRenderStateEnvironment* regulated = ovRegulatedRenderStateEnvironment::GetInstance();
    if (regulated != nullptr)
    {
        // With the depth test off the debug nodes show whatever depth the game picture left
        // behind, and with depth writes off they leave that depth unchanged.
        regulated->SetRenderOption(ovRegulatedRenderOption_DepthTest, false);
        regulated->SetRenderOption(ovRegulatedRenderOption_DepthWrite, false);
    }

    // The pointer is drawn after the scene so that it lies on top of the debug pages.
    m_debugSceneDisplay->Render();
    utDebugRenderHelper::RenderMousePointer(utDebugInputManager::MousePosition());

    if (regulated != nullptr)
    {
        regulated->ResetRenderOption(ovRegulatedRenderOption_DepthWrite);
        regulated->ResetRenderOption(ovRegulatedRenderOption_DepthTest);
    }
    if (device != nullptr)
    {
        // The record still holds the viewport read at the start, and its depth layer is the one
        // field changed since, so putting that back restores the whole viewport.
        record.depthLayer = savedLayer;
        device->SetViewport(record);
    }
}

void ovGameDebugTools::RenderVersionNumber()
{
    utDebugText* text = utDebugText::GetInstance();
    if (text == nullptr)
        return;
    const int32_t revision =
        shVersionManager::s_instance != nullptr ? shVersionManager::s_instance->GetSourceVersionNumber() : 0;
    text->Print(c_versionColumn, c_versionRow, "V%i (%d.%d.%d.%d)", revision, 2, 1, 17, 63);
}

ovVersionDisplay::ovVersionDisplay()
{
    SetAttribute(spSceneNodeAttribute_Visible, true);
    SetName("Version Number Display");
}

void ovVersionDisplay::Render()
{
    ovGameDebugTools::RenderVersionNumber();
}
