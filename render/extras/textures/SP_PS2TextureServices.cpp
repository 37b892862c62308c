/*
 * Manages GS video memory for textures: a root partition with a user and a system part, a default
 * texture region in the gap between them, and a system region that holds the null texture. The
 * device reaches these functions through the installed service table. Video memory must be
 * initialised, and the null texture created, before the system textures can be made. Allocations
 * and resizes in the user partition are reported to the device, and the layout change function
 * rebuilds the default region to fit the new gap.
 */
#include "render/extras/textures/SP_PS2TextureServices.h"

#include "render/device/SP_VideoMemory.h"
#include "render/extras/textures/SP_TextureChange.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "render/device/ps2/SP_RenderDevicePS2.h"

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

    // Set while video memory is initialised and null otherwise. The handler is a global that
    // outlives the device, so its callbacks test this first.
    spRenderDevice_PlayStation2* m_device = nullptr;
};

spPS2Internal_VideoMemoryLayoutHandler g_videoMemoryLayoutHandler;

// Non-null only while the system textures exist, which also prevents a second set from being
// created.
spTextureGroupRegion* s_systemTextureRegion = nullptr;

// The null texture: one white colour, opaque to the GS (alpha 0x80), so that modulating by it leaves
// colour and alpha as they are.
constexpr uint32_t c_nullTextureColour = 0xFFFFFFFFu;
constexpr uint32_t c_nullTextureTexel = 0x80FFFFFFu;

spTextureNative_Playstation2* spPS2Internal_CreateNullTexture()
{
    auto* texture = new spTextureNative_Playstation2(c_nullTextureColour);
    // Fills all 64 texels of the 8 x 8 image, or nothing when the block has no data.
    if (uint32_t* texels = texture->GetConverterData().m_imageData[0]->m_data)
        for (int i = 0; i < 64; ++i)
            texels[i] = c_nullTextureTexel;
    return texture;
}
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
    // The handler gets its device before it is attached, so the first event it receives already
    // has a target.
    g_videoMemoryLayoutHandler.m_device = &device;
    g_videoMemoryUserPartition->SetLayoutHandler(&g_videoMemoryLayoutHandler);
}

void spPS2Internal_ShutdownVideoMemory(spRenderDevice_PlayStation2& device)
{
    // The default region goes before the partitions whose gap it covers, and both device pointers
    // are cleared so that neither refers to a deleted region.
    delete device.GetDefaultTextureRegion();
    device.SetDefaultTextureRegion(nullptr);
    device.SetTextureRegion(nullptr);
    // Detached before the partitions are deleted, so the teardown sends no layout changes to the
    // device.
    if (g_videoMemoryUserPartition != nullptr)
        g_videoMemoryUserPartition->SetLayoutHandler(nullptr);
    delete g_videoMemoryRoot;
    g_videoMemoryRoot = nullptr;
    g_videoMemoryUserPartition = nullptr;
    g_videoMemorySystemPartition = nullptr;
    g_videoMemoryLayoutHandler.m_device = nullptr;
    device.SetVideoPartition(nullptr);
}

// Replaces the default region instead of resizing it, so pointers to the old region must not be
// kept across a user allocation. The changed object itself is not looked at.
void spPS2Internal_HandleVideoMemoryLayoutChange(spRenderDevice_PlayStation2& device, spVideoMemoryObject*)
{
    // Both partitions are needed to find the gap, so a change before setup is complete does
    // nothing.
    if (g_videoMemoryUserPartition == nullptr || g_videoMemorySystemPartition == nullptr)
        return;
    // A null current region means that the default one is in use.
    bool wasCurrent = device.GetTextureRegion() == nullptr;
    delete device.GetDefaultTextureRegion();
    device.SetDefaultTextureRegion(nullptr);
    spVideoMemoryRange user = g_videoMemoryUserPartition->GetMemoryRangeUsed();
    spVideoMemoryRange system = g_videoMemorySystemPartition->GetMemoryRangeUsed();
    // The system partition is current only while the new region is built and placed; the user
    // partition is put back at the end.
    device.SetVideoPartition(g_videoMemorySystemPartition);
    // The gap runs from the end of the used user memory to the start of the used system memory. If
    // user memory ends at 3000 and system memory starts at 16000, it is 3000 to 16000. If user
    // memory reaches past 16000, the minimum makes the gap empty instead of reversed.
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

spTextureGroupRegion* spPS2GetSystemTextureRegion()
{
    return s_systemTextureRegion;
}

// Returns null when the system partition or the null texture does not exist, or when the system
// textures were already made. On success the texture belongs to the system group and is deleted
// with it.
spVideoMemoryObject* spPS2Internal_CreateSystemTextures(spRenderDevice_PlayStation2& device)
{
    spTextureNative_Playstation2* nullTexture = device.GetNullTexture();
    spVideoMemoryPartition* system = g_videoMemorySystemPartition;
    if (system == nullptr || nullTexture == nullptr || s_systemTextureRegion != nullptr)
        return nullptr;
    auto* region = new spTextureGroupRegion;
    s_systemTextureRegion = region;
    // Marks the texture so that stage setup does not load it into an explicitly set region.
    nullTexture->SetOption(spTexture::Option_System, true);
    spVideoObjectAllocationContext top;
    top.m_anchor = system;
    top.m_mode = spVideoObjectAllocationContext::c_atEnd;
    top.m_flags = 4;
    // The range is exactly as large as the null texture and is requested at the end of the system
    // partition.
    region->SetMemoryRange(system->AllocateRange(nullTexture->GetMemorySize(), top));
    auto* group = new spTextureGroup;
    // The group needs its texture before it joins the region, and must be captured by the region
    // before it is loaded there. Locking comes last, once the texture is in place.
    group->AddTexture(nullTexture);
    region->AddTextureGroup(group);
    region->CaptureTextureGroup(group);
    region->SetName("SystemTextures");
    region->SetNotAnAnchor(true);
    group->Load(region);
    group->Lock();
    return region;
}

// Accepts only the region that the create function returned; any other object, or a second call,
// is ignored.
void spPS2Internal_DeleteSystemTextures(spRenderDevice_PlayStation2&, spVideoMemoryObject* object)
{
    spTextureGroupRegion* region = s_systemTextureRegion;
    if (region == nullptr || object != region)
        return;
    for (int g = 0; g < region->GetTextureGroupCount(); ++g)
    {
        spTextureGroup* group = region->GetTextureGroup(g);
        // Undoes the setup in reverse: unlock, clear the system option, release the capture, then
        // delete. The textures are deleted in a second loop because they must still exist when the
        // capture is released.
        group->Unlock();
        for (int t = 0; t < group->GetTextureCount(); ++t)
            group->GetTexture(t)->SetOption(spTexture::Option_System, false);
        group->ReleaseCapture();
        for (int t = 0; t < group->GetTextureCount(); ++t)
            delete group->GetTexture(t);
        delete group;
    }
    delete region;
    s_systemTextureRegion = nullptr;
}

// Looks for the pointer among the textures of the system region, which works only while that
// region exists. Once the system textures are deleted, a null texture they held is gone and must
// not be passed here.
void spPS2Internal_DeleteNullTexture(spTextureNative_Playstation2* texture)
{
    // A null texture in the system textures goes with them.
    for (int g = 0; s_systemTextureRegion != nullptr && g < s_systemTextureRegion->GetTextureGroupCount();
         ++g)
    {
        const spTextureGroup* group = s_systemTextureRegion->GetTextureGroup(g);
        for (int t = 0; t < group->GetTextureCount(); ++t)
            if (group->GetTexture(t) == texture)
                return;
    }
    delete texture;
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
    // This pair overwrites any null texture entries already set. The surface services fill these
    // entries only when the creator is empty, so this pair is used whichever installer runs first.
    services.createNullTexture = spPS2Internal_CreateNullTexture;
    services.deleteNullTexture = spPS2Internal_DeleteNullTexture;
    services.createSystemTextures = spPS2Internal_CreateSystemTextures;
    services.deleteSystemTextures = spPS2Internal_DeleteSystemTextures;
    // The context is dereferenced here, so it must not be null.
    services.createTextureGroupRegion = [](int size, spVideoObjectAllocationContext* context)
    { return new spTextureGroupRegion(size, *context); };
    services.deleteTextureGroupRegion = [](spTextureGroupRegion* region) { delete region; };
}
