#pragma once
// A fixture for the console render device: a fresh graphics model and interrupt controller, the
// performance switches at their defaults and a temporary disc and host folder.

#include "render/device/SP_PerformanceManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2GSEnvironment.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_Shader.h"
#include "render/device/ps2/SP_Shader_Lighting.h"

#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/lib/EE_Kernel.h"

#include "tests/files/HR_TestFolder.h"

namespace spTest
{

class PS2DeviceFixture : public hrTest::Folder
{
protected:
    void SetUp() override
    {
        hrTest::Folder::SetUp();
        host::ResetIoDevices();
        host::ResetInterrupts();
        spPerformanceManager::Startup();
        spRenderDevice_PlayStation2::SetServices(spPS2DeviceServices{});
        g_forceDisplayMode = -1;
        g_VIF1HandlerID = -1;
        g_VSyncHandlerID = -1;
        g_ps2GraphicsHardwareStateUnknown = true;
        // The depth-test values follow the last render target, which an earlier test may have left.
        g_ps2RenderStateRegisters = spPS2Internal_RenderStateRegisterTable{};
        m_savedScreenSpace = {g_ps2Internal_screenSpaceTransformEnabled, g_ps2Internal_screenSpaceScaleX,
                              g_ps2Internal_screenSpaceScaleY, g_ps2Internal_screenSpaceOffsetX,
                              g_ps2Internal_screenSpaceOffsetY};
        m_savedDebugMode = g_spShaderManagerInternal_vertexShaderDebugMode;
        m_savedBlankDisplay = g_blankDisplayEnvironment;
        m_savedCurrentDisplay = g_currentDisplayEnvironment;
        m_savedLight = g_lightState;
        m_savedDiffuse = g_materialDiffuse;
        // The device's options set these and its start does not reset them: 16-bit vertex colour
        // and distance alpha fade on, as the program starts.
        m_savedVertexColour32 = g_ps2Use32BitVertexColour;
        m_savedAlphaFade = g_ps2AlphaFadeEnabled;
        g_ps2Use32BitVertexColour = false;
        g_ps2AlphaFadeEnabled = true;
    }

    void TearDown() override
    {
        delete m_device;
        m_device = nullptr;
        spRenderDevice_PlayStation2::SetServices(spPS2DeviceServices{});
        spPerformanceManager::Startup();
        host::ResetInterrupts();
        // The screen-space transform outlives the device, and later drawing adds its offset.
        g_ps2Internal_screenSpaceTransformEnabled = m_savedScreenSpace.enabled;
        g_ps2Internal_screenSpaceScaleX = m_savedScreenSpace.scaleX;
        g_ps2Internal_screenSpaceScaleY = m_savedScreenSpace.scaleY;
        g_ps2Internal_screenSpaceOffsetX = m_savedScreenSpace.offsetX;
        g_ps2Internal_screenSpaceOffsetY = m_savedScreenSpace.offsetY;
        // The pipeline switches set the vertex shaders' debug mode, which outlives the device.
        g_spShaderManagerInternal_vertexShaderDebugMode = m_savedDebugMode;
        // So do the shown and the blank display environments (the blank one keeps the last colour).
        g_blankDisplayEnvironment = m_savedBlankDisplay;
        g_currentDisplayEnvironment = m_savedCurrentDisplay;
        // And the light the device started with.
        g_lightState = m_savedLight;
        g_materialDiffuse = m_savedDiffuse;
        g_ps2Use32BitVertexColour = m_savedVertexColour32;
        g_ps2AlphaFadeEnabled = m_savedAlphaFade;
        hrTest::Folder::TearDown();
    }

    spRenderDevice_PlayStation2& StartDevice()
    {
        m_device = new spRenderDevice_PlayStation2;
        m_device->Startup();
        return *m_device;
    }

    void StopDevice()
    {
        m_device->Shutdown();
        delete m_device;
        m_device = nullptr;
    }

    void Frame()
    {
        m_device->BeginFrame();
        m_device->EndFrame();
    }

    static gsHardware& Hw() { return *gsHardware::GetInstance(); }

    spRenderDevice_PlayStation2* m_device = nullptr;
    struct ScreenSpace
    {
        bool enabled = false;
        float scaleX = 0.0f;
        float scaleY = 0.0f;
        float offsetX = 0.0f;
        float offsetY = 0.0f;
    } m_savedScreenSpace;
    int32_t m_savedDebugMode = 0;
    spGSDisplayEnvironment m_savedBlankDisplay = {};
    spGSDisplayEnvironment m_savedCurrentDisplay = {};
    spPS2Internal_LightState m_savedLight = {};
    spColor m_savedDiffuse;
    bool m_savedVertexColour32 = false;
    bool m_savedAlphaFade = true;
};

} // namespace spTest
