#include "game/core/OV_RenderDeviceExecutor.h"

#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"

#include "render/device/SP_DisplayModePS2.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/extras/textures/SP_TextureArchive.h"

#include "support/KSW_Fatal.h"
#include "support/UT_RegionAndBroadcast.h"

ovRenderDeviceExecutor::~ovRenderDeviceExecutor()
{
    if (m_started)
        KSW_FATAL("ovRenderDeviceExecutor::~ovRenderDeviceExecutor() -- Startup/Shutdown mismatch");
}

ovRenderDeviceExecutor::DisplaySetup ovRenderDeviceExecutor::GetDisplaySetup(int32_t broadcastStandard,
                                                                             RenderDeviceState state)
{
    const bool highColour = state == RenderDeviceState_HighColour;
    switch (broadcastStandard)
    {
    case utBroadcastStandard_NTSC:
        return highColour ? DisplaySetup{spPS2DisplayMode_512x448_NTSC, 512, 448, 32, 0.0f, 0.0f}
                          : DisplaySetup{spPS2DisplayMode_640x448_NTSC, 640, 448, 16, 0.0f, 0.0f};
    case utBroadcastStandard_PAL:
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
    m_renderDevice = spRenderDeviceManager::CreateDevice();

    if (config.m_disable512RenderSurface)
        m_renderDeviceState = RenderDeviceState_Default;
    const DisplaySetup display =
        GetDisplaySetup(utRegionAndBroadcast::GetBroadcastStandard(), m_renderDeviceState);
    m_renderDevice->SetDisplayMode(display.m_mode);
    m_renderDevice->Startup();
    m_renderDevice->SetRenderState(spRenderState_FogColor, -1);

    m_textureArchive = new spTextureArchiveSimple;

    spPerformanceManager::SetSwitch(spPerformanceSwitch_TimingTextRender, config.m_spTimingTextRender);
    spPerformanceManager::SetSwitch(spPerformanceSwitch_TimingGraphRender, config.m_spTimingGraphRender);
    spPerformanceManager::SetSwitch(spPerformanceSwitch_WaitForVerticalBlank, !config.m_disablePS2VSync);
    m_started = true;
}

void ovRenderDeviceExecutor::Shutdown()
{
    if (!m_started)
        KSW_FATAL("ovRenderDeviceExecutor::Shutdown() -- Startup/Shutdown mismatch");

    StartDestructionPhase("Destruction of RenderDeviceExecutor Commencing");
    delete m_textureArchive;
    m_textureArchive = nullptr;

    StartDestructionPhase("Render Device Shutdown");
    if (m_renderExtension != nullptr)
    {
        m_renderDevice->DeleteExtension(m_renderExtension);
        m_renderExtension = nullptr;
    }
    m_renderDevice->Shutdown();

    StartDestructionPhase("Deleting Render Device");
    spRenderDeviceManager::DeleteDevice(m_renderDevice);
    m_renderDevice = nullptr;

    StartDestructionPhase("ovInputManager shutdown");
    m_inputManager->Shutdown();
    delete m_inputManager;
    m_inputManager = nullptr;

    StartDestructionPhase("Destruction of RenderDeviceExecutor Completed");
    m_started = false;
}

void ovRenderDeviceExecutorSingleDisplay::Startup()
{
    ovRenderDeviceExecutor::Startup();
    StartConstructionPhase("Scene, Viewport, Camera and Display");
}

void ovRenderDeviceExecutorSingleDisplay::Shutdown()
{
    StartDestructionPhase("Destruction of ovRenderDeviceExecutorSingleDisplay Commencing");
    StartDestructionPhase("Destroying Camera, Display, Viewport");
    StartDestructionPhase("Destroying Scene");
    ovRenderDeviceExecutor::Shutdown();
}

void ovRenderDeviceExecutorSingleDisplay::RenderFrame()
{
    if (m_renderDevice == nullptr)
        return;
    m_renderDevice->BeginFrame();
    m_renderDevice->EndFrame();
}
