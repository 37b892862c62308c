#include "render/extras/textures/SP_PS2TextureServices.h"

#include "render/extras/textures/SP_TextureChange.h"
#include "render/extras/textures/SP_TextureRegion.h"
#include "render/device/SP_VideoMemory.h"

#include "render/device/SP_RenderDevicePS2.h"

#include <algorithm>

namespace
{
// Tells the device of every allocation and resize in the user partition.
class spPS2Internal_VideoMemoryLayoutHandler : public spVideoMemoryLayoutHandler
{
public:
    void HandleAllocation(spVideoMemoryObject* object) override
    {
        if (m_device != nullptr)
            m_device->HandleVideoMemoryLayoutChange(object);
    }
    void HandleResize(spVideoMemoryObject* object) override
    {
        if (m_device != nullptr)
            m_device->HandleVideoMemoryLayoutChange(object);
    }

    spRenderDevice_PlayStation2* m_device = nullptr;
};

spPS2Internal_VideoMemoryLayoutHandler g_videoMemoryLayoutHandler;
} // namespace

void spPS2Internal_InitialiseVideoMemory(spRenderDevice_PlayStation2& device)
{
    g_videoMemoryRoot = new spVideoMemoryPartition(nullptr);
    g_videoMemoryRoot->SetName("Video Memory (4MB)");
    g_videoMemoryUserPartition = new spVideoMemoryPartition(g_videoMemoryRoot);
    g_videoMemoryUserPartition->SetName("User");
    g_videoMemorySystemPartition = new spVideoMemoryPartition(g_videoMemoryRoot);
    g_videoMemorySystemPartition->SetName("System");
    device.SetVideoPartition(g_videoMemoryUserPartition);
    g_videoMemoryLayoutHandler.m_device = &device;
    g_videoMemoryUserPartition->SetLayoutHandler(&g_videoMemoryLayoutHandler);
}

void spPS2Internal_ShutdownVideoMemory(spRenderDevice_PlayStation2& device)
{
    delete device.GetDefaultTextureRegion();
    device.SetDefaultTextureRegion(nullptr);
    device.SetTextureRegion(nullptr);
    if (g_videoMemoryUserPartition != nullptr)
        g_videoMemoryUserPartition->SetLayoutHandler(nullptr);
    delete g_videoMemoryRoot;
    g_videoMemoryRoot = nullptr;
    g_videoMemoryUserPartition = nullptr;
    g_videoMemorySystemPartition = nullptr;
    g_videoMemoryLayoutHandler.m_device = nullptr;
    device.SetVideoPartition(nullptr);
}

void spPS2Internal_HandleVideoMemoryLayoutChange(spRenderDevice_PlayStation2& device, spVideoMemoryObject*)
{
    if (g_videoMemoryUserPartition == nullptr || g_videoMemorySystemPartition == nullptr)
        return;
    bool wasCurrent = device.GetTextureRegion() == nullptr;
    delete device.GetDefaultTextureRegion();
    device.SetDefaultTextureRegion(nullptr);
    spVideoMemoryRange user = g_videoMemoryUserPartition->GetMemoryRangeUsed();
    spVideoMemoryRange system = g_videoMemorySystemPartition->GetMemoryRangeUsed();
    device.SetVideoPartition(g_videoMemorySystemPartition);
    spVideoMemoryRange gap{std::min(user.m_end, system.m_start), system.m_start};
    auto* region = new spDefaultTextureRegion(gap);
    region->SetMemoryRange(gap);
    device.SetDefaultTextureRegion(region);
    if (wasCurrent)
        device.SetTextureRegion(nullptr);
    device.SetVideoPartition(g_videoMemoryUserPartition);
}

void spPS2Internal_FlushTextureRegion(spRenderDevice_PlayStation2& device)
{
    if (device.GetDefaultTextureRegion() != nullptr)
        device.GetDefaultTextureRegion()->Flush();
}

void spPS2Internal_ResetTextureRegionStatistics()
{
    spTextureRegion::s_cachingStats.Reset();
}

void spPS2InstallTextureServices(spPS2DeviceServices& services)
{
    services.initialiseVideoMemory = spPS2Internal_InitialiseVideoMemory;
    services.shutdownVideoMemory = spPS2Internal_ShutdownVideoMemory;
    services.handleVideoMemoryLayoutChange = spPS2Internal_HandleVideoMemoryLayoutChange;
    services.flushTextureRegion = spPS2Internal_FlushTextureRegion;
    services.resetTextureRegionStatistics = spPS2Internal_ResetTextureRegionStatistics;
    services.createTextureChange = [] { return new spTextureChange; };
    services.deleteTextureChange = [](spTextureChange* change) { delete change; };
}
