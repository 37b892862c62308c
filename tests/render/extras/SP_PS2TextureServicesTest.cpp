/*
 * Runs the texture services on a test device and checks where textures, palettes and regions end
 * up in 4 MB of GS memory. SetUp installs the services before a test calls StartDevice; the system
 * textures then sit at the top, and the default region covers what is free between the user's
 * buffers and the system objects. SetTexture loads through the current region and falls back to
 * the null texture. Region bounds are in bytes, while texture and palette addresses count blocks
 * of 256 bytes, so 0x3FFF00 and 0x3FFF are the same place.
 */
#include "render/extras/textures/SP_PS2TextureServices.h"
#include "render/device/SP_VideoMemory.h"
#include "render/device/ps2/SP_PS2GSRegister.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/extras/textures/SP_PS2SurfaceTextureServices.h"
#include "render/extras/textures/SP_TextureChange.h"
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "tests/render/device/ps2/SP_PS2TestDevice.h"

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
        spPS2InstallSurfaceTextureServices(services);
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
    // The gap runs from the end of the 1 MB buffer, placed at 0, to the start of the lowest system
    // object.
    EXPECT_EQ(region->GetMemoryRange().m_start, 0x100000);
    EXPECT_EQ(region->GetMemoryRange().m_end, 0x3C0000);
    EXPECT_EQ(device.GetTextureRegion(), nullptr);
    EXPECT_EQ(device.GetVideoPartition(), g_videoMemoryUserPartition);

    // The next buffer stacks above the first and the region shrinks to match.
    auto* second = new spVideoMemoryObject(g_videoMemoryUserPartition);
    second->Allocate(0x2000, {nullptr, spVideoObjectAllocationContext::c_above, 1});
    EXPECT_EQ(second->GetMemoryRange().m_start, 0x100000);
    // Fetched again because a rebuild deletes the old region; the new one starts at 0x100000 +
    // 0x2000.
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

TEST_F(spPS2TextureServicesTest, DefaultRegionEndsBelowTheSystemTextures)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    device.FlushTextureMemory();
    ASSERT_NE(device.GetDefaultTextureRegion(), nullptr);
    EXPECT_EQ(device.GetDefaultTextureRegion()->GetMemoryRange().m_start, 0);
    // The null texture takes the last block, at 0x3FFF00, and 63 blocks of palettes lie below it:
    // 0x3FFF00 - 63 × 256 = 0x3FC000.
    EXPECT_EQ(device.GetDefaultTextureRegion()->GetMemoryRange().m_end, 0x3FC000);
    StopDevice();
}

TEST_F(spPS2TextureServicesTest, SystemTexturesHoldTheNullTextureAtTheTopWithThePalettesBelow)
{
    // Two rounds show that StopDevice leaves nothing behind that would hinder a second start.
    for (int startup = 0; startup < 2; ++startup)
    {
        SCOPED_TRACE(startup);
        spRenderDevice_PlayStation2& device = StartDevice();
        spTextureGroupRegion* region = spPS2GetSystemTextureRegion();
        ASSERT_NE(region, nullptr);
        EXPECT_EQ(region->GetName(), "SystemTextures");
        EXPECT_EQ(region->GetParent(), g_videoMemorySystemPartition);
        EXPECT_TRUE(region->IsNotAnAnchor());
        // One block of 256 bytes, just enough for 8 by 8 texels of 32 bits.
        EXPECT_EQ(region->GetMemoryRange().m_start, 0x3FFF00);
        EXPECT_EQ(region->GetMemoryRange().m_end, 0x400000);
        ASSERT_EQ(region->GetTextureGroupCount(), 1);
        const spTextureGroup* group = region->GetTextureGroup(0);
        EXPECT_TRUE(group->IsLocked());
        EXPECT_TRUE(group->IsLoaded());
        spTextureNative_Playstation2* nullTexture = device.GetNullTexture();
        ASSERT_NE(nullTexture, nullptr);
        ASSERT_EQ(group->GetTextureCount(), 1);
        EXPECT_EQ(group->GetTexture(0), nullTexture);
        EXPECT_TRUE(nullTexture->HasOption(spTexture::Option_System));
        EXPECT_EQ(nullTexture->MipMapGSMemAddr(0), 0x3FFF);

        spVideoMemoryObject* palettes = device.GetPaletteArea();
        ASSERT_NE(palettes, nullptr);
        EXPECT_EQ(palettes->GetName(), "SystemPalettes");
        EXPECT_EQ(palettes->GetMemoryRange().m_end, 0x3FFF00);
        // Counted in blocks: from 0x3FC0 up to but not including 0x3FFF, where the null texture
        // begins. The pointer at the base means that no palette has been taken from the area yet.
        EXPECT_EQ(g_high8PaletteAreaTop - g_high8PaletteAreaBase, 63);
        EXPECT_EQ(g_high8PaletteAreaTop, 0x3FFF);
        EXPECT_EQ(g_high8PaletteAreaPtr, g_high8PaletteAreaBase);
        EXPECT_EQ(device.GetVideoPartition(), g_videoMemoryUserPartition);

        // The group's chain went into the open list: the next frame sends the opaque white texels.
        Frame();
        // Pixel (7, 7) is the last of an 8 by 8 block, so the upload reached its end. Alpha 0x80
        // is 1.0 to the GS.
        EXPECT_EQ(Hw().Memory().ReadPixel(gs::PSMCT32, 7, 7, 0x3FFF, 1), 0x80FFFFFFu);

        StopDevice();
        EXPECT_EQ(spPS2GetSystemTextureRegion(), nullptr);
    }
}

TEST_F(spPS2TextureServicesTest, SetTextureLoadsThroughTheCurrentRegionAndMakesTheTextureCurrent)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    device.FlushTextureMemory(); // a default region over the free memory
    const spTextureChange* change = device.GetTextureChange();
    ASSERT_NE(change, nullptr);
    spTextureNative_Playstation2 texture(64, 32, 32);
    device.SetTexture(0, &texture);
    EXPECT_EQ(device.GetTexture(0), &texture);
    EXPECT_EQ(change->GetTexture(0), &texture);
    EXPECT_TRUE(texture.GetConverterData().m_imageData[0]->m_resident);
    // Setting the same texture again must add nothing to the VU1 list, so the write position stays
    // where it was.
    const uint8_t* mark = spPS2_GetCurrentVU1Task();
    device.SetTexture(0, &texture);
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), mark);

    // None, or a texture that did not load, is the null texture, which stays in the system textures.
    spTextureNative_Playstation2 unloaded(64, 32, 32);
    unloaded.Unload();
    // The casts give both entries one type, which the braced list needs for its element type to be
    // deduced. The device reports null for the stage while the texture change holds the null
    // texture, so drawing still has a valid address.
    for (const spTexture* none :
         {static_cast<const spTexture*>(&unloaded), static_cast<const spTexture*>(nullptr)})
    {
        device.SetTexture(0, none);
        EXPECT_EQ(device.GetTexture(0), nullptr);
        EXPECT_EQ(change->GetTexture(0), device.GetNullTexture());
        EXPECT_EQ(device.GetNullTexture()->MipMapGSMemAddr(0), 0x3FFF);
    }

    // The second stage.
    spTextureNative_Playstation2 indexed(16, 16, 8);
    device.SetTexture(1, &indexed);
    EXPECT_EQ(change->GetTexture(1), &indexed);

    StopDevice();
}

TEST_F(spPS2TextureServicesTest, ADeletedTextureLeavesItsStagesForTheNullTexture)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    device.FlushTextureMemory();
    const spTextureChange* change = device.GetTextureChange();
    ASSERT_NE(change, nullptr);
    device.BeginFrame();
    auto* texture = new spTextureNative_Playstation2(64, 32, 32);
    device.SetTexture(0, texture);
    device.SetTexture(1, texture);
    ASSERT_EQ(change->GetTexture(0), texture);
    // Unload is what takes the texture off its stages; the delete follows after the checks.
    texture->Unload();
    // Both stages and the texture change hold the null texture, and TEX0 of the first context
    // points at it.
    for (int stage = 0; stage < 2; ++stage)
    {
        EXPECT_EQ(device.GetTexture(stage), nullptr) << stage;
        EXPECT_EQ(change->GetTexture(stage), device.GetNullTexture()) << stage;
    }
    // The low 14 bits of TEX0 are the texture's base address in blocks.
    EXPECT_EQ(GetGSRegister(gs::TEX0_1) & 0x3FFF, 0x3FFFu);
    delete texture;
    device.EndFrame();
    StopDevice();
}

TEST_F(spPS2TextureServicesTest, TexturesOfTheirOwnRegionLoadOnlyWhileTheDefaultRegionIsCurrent)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    auto* other = new spRoundRobinTextureRegion({0x100000, 0x140000});
    spTextureNative_Playstation2 target(64, 32, 32);
    // This option ties the texture to the default region: with another region current it isn't
    // loaded, while the plain texture goes to that region's start, 0x100000 / 256 = 0x1000.
    target.SetOption(spTexture::Option_RenderTarget, true);
    spTextureNative_Playstation2 plain(64, 32, 32);

    device.SetTextureRegion(other);
    device.SetTexture(0, &target);
    device.SetTexture(1, &plain);
    EXPECT_FALSE(target.GetConverterData().m_imageData[0]->m_resident);
    EXPECT_EQ(plain.MipMapGSMemAddr(0), 0x1000);

    device.SetTextureRegion(nullptr);
    // Puts the stage back to none first, so that setting target counts as a change and goes
    // through loading.
    device.SetTexture(0, nullptr);
    device.SetTexture(0, &target);
    EXPECT_TRUE(target.GetConverterData().m_imageData[0]->m_resident);
    // Deleted after the device has gone back to the default region, so the device is not left with
    // a deleted one.
    delete other;
    StopDevice();
}

TEST_F(spPS2TextureServicesTest, StateBlockCompileDrawsFromTheGroupRegion)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    auto* region = new spTextureGroupRegion;
    spTextureNative_Playstation2 texture(64, 32, 32);
    spTextureGroup group;
    group.AddTexture(&texture);
    region->AddTextureGroup(&group);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));
    const int captured = group.GetCapture()->GetCaptureStart();
    // Evicts the texture once its captured address has been noted, so the address checked below
    // must come from the SetTexture made during the compile.
    texture.Flush();

    // Between Begin and End the group's region is current and state blocks are enabled; End undoes
    // both and leaves the texture out of GS memory.
    region->BeginStateBlockCompile(&group);
    EXPECT_EQ(device.GetTextureRegion(), region);
    EXPECT_TRUE(g_ps2StateBlocksEnabled);
    device.SetTexture(0, &texture);
    EXPECT_EQ(device.GetTextureChange()->GetTexture(0), &texture);
    EXPECT_EQ(texture.MipMapGSMemAddr(0), captured);
    region->EndStateBlockCompile();
    EXPECT_EQ(device.GetTextureRegion(), nullptr);
    EXPECT_FALSE(g_ps2StateBlocksEnabled);
    EXPECT_FALSE(texture.GetConverterData().m_imageData[0]->m_resident);

    group.ReleaseCapture();
    delete region;
    StopDevice();
}

TEST_F(spPS2TextureServicesTest, FramesResetTheCachingStatistics)
{
    StartDevice();
    spTextureRegion::s_cachingStats = spCachingStats{};
    // Counts made up beforehand: Frame moves them into the totals and the maxima. A total of
    // exactly 7 shows that the frame's own loads are not in it yet.
    spTextureRegion::s_cachingStats.m_loadRequests = 7;
    spTextureRegion::s_cachingStats.m_bytesLoaded = 512;
    Frame();
    // The frame's own loads (its clear's null texture) count anew.
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_totalLoadRequests, 7);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_mostLoadRequests, 7);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_mostBytesLoaded, 512);
    StopDevice();
}

TEST_F(spPS2TextureServicesTest, AResentPaletteReachesGSMemoryWithItsWordsAsTheyWereWhenSent)
{
    spRenderDevice_PlayStation2& device = StartDevice();
    device.FlushTextureMemory();
    spTextureNative_Playstation2 indexed(16, 16, 8);
    spTextureNative_Playstation2 elsewhere(16, 16, 8);
    device.BeginFrame();
    device.SetTexture(0, &indexed);
    ASSERT_TRUE(indexed.GetConverterData().m_imageData[0]->m_resident);
    // The address is in blocks, and the palette is read back there as 32-bit pixels. Entry 5 sits
    // at pixel (5, 0): bits 3 and 4 of 5 are clear, so the palette's index swap doesn't move it.
    const auto address = static_cast<uint32_t>(indexed.PaletteGSMemAddr(0));
    uint32_t* palette = indexed.PaletteImageData(0);
    palette[5] = 0x11223344u;
    // The words are taken at this call and not when the list runs, which is why memory ends up
    // with 0x11223344.
    indexed.ResendPalette(0);
    // A rewrite after the resend waits for the next one.
    palette[5] = 0x55667788u;
    // A palette not in GS memory sends nothing.
    const uint8_t* mark = spPS2_GetCurrentVU1Task();
    // The texture elsewhere was not set on a stage, so its palette has no place in GS memory to
    // refresh.
    elsewhere.ResendPalette(0);
    indexed.ResendPalette(1);
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), mark);
    device.EndFrame();
    // The resend waits in the VU1 list, so memory is read after a further frame has gone out.
    Frame();
    EXPECT_EQ(Hw().Memory().ReadPixel(gs::PSMCT32, 5, 0, address, 1), 0x11223344u);
    StopDevice();
}
