#pragma once
// What the program's platform start-up (shPlatformPreStartup) switches and installs, as it was, put
// back when the guard ends: the switches and hooks outlive the test, and later drawing would cull,
// clamp and fog by them. The device's services and maker go back to none.

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2DebugOverlays.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/scene/SP_CameraSpaceFrustum.h"
#include "render/scene/SP_Scene.h"

namespace ovTest
{

class PlatformStartupSwitches
{
public:
    PlatformStartupSwitches() = default;
    PlatformStartupSwitches(const PlatformStartupSwitches&) = delete;
    PlatformStartupSwitches& operator=(const PlatformStartupSwitches&) = delete;
    ~PlatformStartupSwitches()
    {
        spRenderDeviceManager::SetDeviceMaker(nullptr);
        spRenderDevice_PlayStation2::SetServices(spPS2DeviceServices{});
        spPS2SetVertexSetMaker(m_vertexSetMaker);
        spPS2SetGeometrySourceReader(m_geometryReader);
        spSceneFogDevice::SetMaker(m_fogMaker);
        g_showFrameRateIndicator = m_frameRateIndicator;
        g_useLargeConsoleFont = m_largeConsoleFont;
        g_enableTextureClamp = m_textureClamp;
        g_currentScreenspaceCullingRatio = m_cullingRatio;
    }

private:
    bool m_frameRateIndicator = g_showFrameRateIndicator;
    bool m_largeConsoleFont = g_useLargeConsoleFont;
    bool m_textureClamp = g_enableTextureClamp;
    float m_cullingRatio = g_currentScreenspaceCullingRatio;
    spPS2VertexSetMaker m_vertexSetMaker = spPS2GetVertexSetMaker();
    spPS2GeometrySourceReader m_geometryReader = spPS2GetGeometrySourceReader();
    spSceneFogDevice::Maker m_fogMaker = spSceneFogDevice::GetMaker();
};

} // namespace ovTest
