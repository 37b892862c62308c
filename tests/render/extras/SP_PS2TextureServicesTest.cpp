#include "render/extras/textures/SP_PS2TextureServices.h"
#include "render/device/SP_VideoMemory.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "tests/render/device/SP_PS2TestDevice.h"

#include <gtest/gtest.h>

namespace
{

class spPS2TextureServicesTest : public spTest::PS2DeviceFixture
{
protected:
    void SetUp() override
    {
        PS2DeviceFixture::SetUp();
        spPS2DeviceServices services;
        spPS2InstallTextureServices(services);
        spRenderDevice_PlayStation2::SetServices(services);
    }
};

} // namespace

TEST_F(spPS2TextureServicesTest, DefaultRegionTakesTheGapBetweenUserAndSystemObjects)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    ASSERT_NE(g_videoMemoryRoot, nullptr);
    EXPECT_EQ(g_videoMemoryRoot->GetName(), "Video Memory (4MB)");
    EXPECT_EQ(g_videoMemoryUserPartition->GetName(), "User");
    EXPECT_EQ(g_videoMemorySystemPartition->GetName(), "System");
    EXPECT_EQ(g_videoMemorySystemPartition->GetMemoryRange().m_end, 0x400000);
    EXPECT_EQ(device.GetVideoPartition(), g_videoMemoryUserPartition);

    // System data at the top, a buffer at the bottom of the user partition.
    auto* system = new spVideoMemoryObject(g_videoMemorySystemPartition);
    system->SetMemoryRange({0x3C0000, 0x400000});
    auto* buffer = new spVideoMemoryObject(g_videoMemoryUserPartition);
    buffer->Allocate(0x100000, {});
    auto* region = static_cast<spDefaultTextureRegion*>(device.GetDefaultTextureRegion());
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region, spDefaultTextureRegion::s_instance);
    EXPECT_EQ(region->GetParent(), g_videoMemorySystemPartition);
    EXPECT_EQ(region->GetMemoryRange().m_start, 0x100000);
    EXPECT_EQ(region->GetMemoryRange().m_end, 0x3C0000);
    EXPECT_EQ(device.GetTextureRegion(), nullptr);
    EXPECT_EQ(device.GetVideoPartition(), g_videoMemoryUserPartition);

    // The next buffer stacks above the first and the region shrinks to match.
    auto* second = new spVideoMemoryObject(g_videoMemoryUserPartition);
    second->Allocate(0x2000, {nullptr, spVideoObjectAllocationContext::c_above, 1});
    EXPECT_EQ(second->GetMemoryRange().m_start, 0x100000);
    region = static_cast<spDefaultTextureRegion*>(device.GetDefaultTextureRegion());
    EXPECT_EQ(region->GetMemoryRange().m_start, 0x102000);

    // A flush of texture memory empties the region, and the old region flushes once more as the
    // rebuild deletes it.
    spTextureRegion::s_cachingStats = spCachingStats{};
    device.FlushTextureMemory();
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_flushes, 2);
    EXPECT_NE(device.GetDefaultTextureRegion(), nullptr);

    StopDevice();
    EXPECT_EQ(g_videoMemoryRoot, nullptr);
    EXPECT_EQ(g_videoMemoryUserPartition, nullptr);
    EXPECT_EQ(spDefaultTextureRegion::s_instance, nullptr);
}

TEST_F(spPS2TextureServicesTest, WithoutUserObjectsTheRegionRunsUpToThePaletteArea)
{
    // Start-up places the 63-block palette ring at the top of the system partition.
    spRenderDevice_PlayStation2& device = StartDevice();
    device.FlushTextureMemory();
    ASSERT_NE(device.GetPaletteArea(), nullptr);
    EXPECT_EQ(device.GetPaletteArea()->GetName(), "SystemPalettes");
    EXPECT_EQ(device.GetPaletteArea()->GetMemoryRange().m_start, 0x400000 - 63 * 256);
    EXPECT_EQ(g_high8PaletteAreaBase, 0x4000 - 63);
    EXPECT_EQ(g_high8PaletteAreaTop, 0x4000);
    EXPECT_EQ(g_high8PaletteAreaPtr, g_high8PaletteAreaBase);
    ASSERT_NE(device.GetDefaultTextureRegion(), nullptr);
    EXPECT_EQ(device.GetDefaultTextureRegion()->GetMemoryRange().m_start, 0);
    EXPECT_EQ(device.GetDefaultTextureRegion()->GetMemoryRange().m_end, 0x400000 - 63 * 256);
    StopDevice();
}

TEST_F(spPS2TextureServicesTest, FramesResetTheCachingStatistics)
{
    StartDevice();
    spTextureRegion::s_cachingStats = spCachingStats{};
    spTextureRegion::s_cachingStats.m_loadRequests = 7;
    spTextureRegion::s_cachingStats.m_bytesLoaded = 512;
    Frame();
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_loadRequests, 0);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_mostLoadRequests, 7);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_mostBytesLoaded, 512);
    StopDevice();
}
