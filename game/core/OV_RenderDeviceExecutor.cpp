/*
 * Brings up the input manager, the render library, the PS2 display and the drawing helpers in
 * dependency order, and takes them down again. ovRenderDeviceExecutorSingleDisplay adds one scene
 * seen by one camera through a full-screen viewport: its Startup runs after the base's, its
 * Shutdown before. Between the two, Update advances the scene and RenderFrame draws it. Startup
 * and Shutdown must alternate, which m_started checks.
 */
#include "game/core/OV_RenderDeviceExecutor.h"

#include "game/materials/OV_RenderStateManager.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_Immediate.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderSchemes.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_DisplayModePS2.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/extras/fonts/SP_FontManager.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_System.h"

#include "support/KSW_Fatal.h"
#include "support/UT_RegionAndBroadcast.h"

ovRenderDeviceExecutor::~ovRenderDeviceExecutor()
{
    // Nothing is released here, so Shutdown has to be called before the object is destroyed.
    if (m_started)
        KSW_FATAL("ovRenderDeviceExecutor::~ovRenderDeviceExecutor() -- Startup/Shutdown mismatch");
}

ovRenderDeviceExecutor::DisplaySetup ovRenderDeviceExecutor::GetDisplaySetup(int32_t broadcastStandard,
                                                                             RenderDeviceState state)
{
    // High colour trades width for depth: 512 pixels at 32 bits instead of 640 at 16. On NTSC that
    // is 917504 bytes per buffer against 573440.
    const bool highColour = state == RenderDeviceState_HighColour;
    switch (broadcastStandard)
    {
    case utBroadcastStandard_NTSC:
        return highColour ? DisplaySetup{spPS2DisplayMode_512x448_NTSC, 512, 448, 32, 0.0f, 0.0f}
                          : DisplaySetup{spPS2DisplayMode_640x448_NTSC, 640, 448, 16, 0.0f, 0.0f};
    case utBroadcastStandard_PAL:
        // PAL has 512 lines in high colour but 448 in the default state, the one setup with a
        // display offset.
        return highColour ? DisplaySetup{spPS2DisplayMode_512x512_PAL, 512, 512, 32, 0.0f, 0.0f}
                          : DisplaySetup{spPS2DisplayMode_640x448_PAL, 640, 448, 16, 0.0f, 40.0f};
    default:
        KSW_FATAL("ovRenderDeviceExecutor::Startup() -- Invalid broadcast mode");
    }
}

void ovRenderDeviceExecutor::Startup()
{
    if (m_started)
        KSW_FATAL("ovRenderDeviceExecutor::Startup() -- Startup/Shutdown mismatch");
    const shGameConfig& config = shConfiguration();

    StartConstructionPhase("ovInputManager startup");
    m_inputManager = new ovInputManager;
    m_inputManager->Startup(ovInputManagerSymbolMapConversion_None);

    StartConstructionPhase("Spindle Startup");
    spSystem::CheckVersion(c_renderLibraryVersion, c_renderLibraryConfiguration);
    spSystem::StartupInternal();
    m_renderDevice = spRenderDeviceManager::CreateDevice();

    // Must come before GetDisplaySetup, which picks the mode, size and depth from this state.
    if (config.m_disable512RenderSurface)
        m_renderDeviceState = RenderDeviceState_Default;
    g_ps2StartupScreenColor = c_startupScreenColour;
    const DisplaySetup display =
        GetDisplaySetup(utRegionAndBroadcast::GetBroadcastStandard(), m_renderDeviceState);
    // The mode is chosen before the device starts, and the render scheme below is built with the
    // same setup's size and depth, so the two agree.
    m_renderDevice->SetDisplayMode(display.m_mode);
    m_renderDevice->Startup();

    m_renderScheme = new spDefaultRenderScheme(display.m_width, display.m_height, display.m_colourDepth, 24);
    m_renderDevice->SetRenderScheme(m_renderScheme);
    m_renderDevice->SetRenderState(spRenderState_FogColor, -1);
    // Both frame buffers need the same offset; with one left out, the default PAL setup would show
    // them 40 apart vertically.
    for (int status = 0; status < 2; ++status)
        m_renderScheme->GetFrameBuffer(status)->SetDisplayOffset(display.m_offsetX, display.m_offsetY);

    m_renderStateManager = new ovRenderStateManager;
    m_renderStateManager->InitialiseDevice();
    m_textureArchive = new spTextureArchiveSimple;
    spImmediate::SetDevice(m_renderDevice);
    spImmediate::SetCoordinateRange(0, 0);
    spxFontManager::Startup("/fonts", true);

    spPerformanceManager::SetSwitch(spPerformanceSwitch_TimingTextRender, config.m_spTimingTextRender);
    spPerformanceManager::SetSwitch(spPerformanceSwitch_TimingGraphRender, config.m_spTimingGraphRender);
    // The configuration names the opposite, hence the negation: m_disablePS2VSync set means no
    // waiting for the blank.
    spPerformanceManager::SetSwitch(spPerformanceSwitch_WaitForVerticalBlank, !config.m_disablePS2VSync);
    // Set last, so the flag stands for a start-up that ran to its end.
    m_started = true;
}

void ovRenderDeviceExecutor::Shutdown()
{
    if (!m_started)
        KSW_FATAL("ovRenderDeviceExecutor::Shutdown() -- Startup/Shutdown mismatch");

    StartDestructionPhase("Destruction of RenderDeviceExecutor Commencing");
    // Fonts and textures go first, while the device still runs.
    spxFontManager::Shutdown();
    delete m_textureArchive;
    m_textureArchive = nullptr;

    StartDestructionPhase("Render Device Shutdown");
    // Immediate mode must not keep drawing through a device that is about to go.
    spImmediate::SetDevice(nullptr);
    // The extension is optional. It is deleted through the device, so this has to happen before
    // the device shuts down.
    if (m_renderExtension != nullptr)
    {
        m_renderDevice->DeleteExtension(m_renderExtension);
        m_renderExtension = nullptr;
    }
    delete m_renderStateManager;
    m_renderStateManager = nullptr;
    delete m_renderScheme;
    m_renderScheme = nullptr;
    m_renderDevice->Shutdown();

    StartDestructionPhase("Deleting Render Device");
    // The device came from the manager and goes back through it, before the render library itself
    // stops.
    spRenderDeviceManager::DeleteDevice(m_renderDevice);
    m_renderDevice = nullptr;
    spSystem::Shutdown();

    StartDestructionPhase("ovInputManager shutdown");
    // Started first, so stopped last.
    m_inputManager->Shutdown();
    delete m_inputManager;
    m_inputManager = nullptr;

    StartDestructionPhase("Destruction of RenderDeviceExecutor Completed");
    m_started = false;
}

void ovRenderDeviceExecutorSingleDisplay::Startup()
{
    // The base must run first, because the viewport below takes its size from the started device.
    ovRenderDeviceExecutor::Startup();
    StartConstructionPhase("Scene, Viewport, Camera and Display");
    m_scene = new spScene;
    m_viewport = new spViewport;
    m_sceneDisplay = new spSceneDisplay;
    m_camera = new spCamera;
    // As a child of the scene, the camera belongs to the tree that the scene deletes, which fixes
    // the order in Shutdown.
    m_camera->SetParent(m_scene, spSceneNode::c_first);
    m_sceneDisplay->SetCamera(m_camera);
    const spDisplayModeInfo mode = m_renderDevice->GetDisplayModeInfo(-1);
    m_viewport->SetScreenRect(
        spDeviceRect(0.0f, 0.0f, static_cast<float>(mode.m_width), static_cast<float>(mode.m_height)));
    m_sceneDisplay->SetViewport(m_viewport);
}

void ovRenderDeviceExecutorSingleDisplay::Shutdown()
{
    StartDestructionPhase("Destruction of ovRenderDeviceExecutorSingleDisplay Commencing");
    StartDestructionPhase("Destroying Camera, Display, Viewport");
    // The camera leaves the scene before the scene deletes its tree.
    delete m_camera;
    m_camera = nullptr;
    delete m_sceneDisplay;
    m_sceneDisplay = nullptr;
    delete m_viewport;
    m_viewport = nullptr;
    StartDestructionPhase("Destroying Scene");
    delete m_scene;
    m_scene = nullptr;
    // Comes last, since it removes the device and render library that the scene objects were made
    // under.
    ovRenderDeviceExecutor::Shutdown();
}

void ovRenderDeviceExecutorSingleDisplay::RenderFrame()
{
    // Shutdown leaves these pointers null, so a call after it draws nothing. Without a scene
    // display the frame is still begun and ended as a pair.
    if (m_renderDevice == nullptr)
        return;
    m_renderDevice->BeginFrame();
    if (m_sceneDisplay != nullptr)
        m_sceneDisplay->Render();
    m_renderDevice->EndFrame();
}

void ovRenderDeviceExecutorSingleDisplay::Update()
{
    // RenderFrame does not do this, so the caller has to call both to see the scene move.
    if (m_scene != nullptr)
        m_scene->Update();
}
