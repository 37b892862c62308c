/*
 * Checks how a region captures a texture group into video memory as a DMA chain of uploads, and
 * how the display list later calls that chain. The fixture installs a fresh partition and an open
 * display list; a test adds textures to a group, captures it through a region and compares block
 * addresses, formats and the capture pointer with values worked out by hand. Walk and Uploads
 * decode the captured chain, while Run sends the list through the DMA and GS models so that texels
 * can be read back. Partition, palette ring and switches are globals, so SetUp and TearDown
 * bracket them.
 */
#include "render/extras/textures/SP_TextureGroup.h"
#include "render/device/SP_VideoMemory.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderScheme.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/lib/EE_Kernel.h"

#include "tests/platform/hw/gs/GS_TestHelpers.h"
#include "tests/render/extras/SP_PS2DrawingTestDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

// One upload or tag of a capture chain.
struct ChainEntry
{
    // Numbered as the EE's DMA controller numbers its tags: 1 is cnt, 3 ref, 5 call, 6 ret and 7
    // end.
    uint32_t id = 0;  // DMA tag id
    // Stays at -1 for a tag that is not an upload, which is how Uploads filters the chain. Zero
    // would not do, since block 0 is a valid address.
    int address = -1; // BITBLTBUF DBP of an upload
    int format = -1;  // BITBLTBUF DPSM of an upload
    const void* data = nullptr;
};

// A partition to place regions in (the video partition), an open display list, the texture-group
// switch on and an empty palette ring.
class spTextureGroupTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_savedPartition = g_videoMemoryUserPartition;
        m_root = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_root;
        spPS2Internal_OpenDisplayList(reinterpret_cast<uint8_t*>(m_list.Words()), c_listBytes);
        spPerformanceManager::Startup();
        // These globals outlive a test. Zero in all three leaves the ring empty, so a test of
        // high-bits mode has to set base, top and pointer itself before it captures.
        g_high8PaletteAreaBase = g_high8PaletteAreaTop = g_high8PaletteAreaPtr = 0;
        g_ps2StateBlocksEnabled = false;
    }
    void TearDown() override
    {
        // A test body's own regions are gone by now, because its local unique_ptrs are destroyed
        // before TearDown runs. The partition is deleted while the global still names it, and the
        // saved one goes back afterwards.
        spPS2Internal_CloseDisplayList();
        delete m_root;
        g_videoMemoryUserPartition = m_savedPartition;
        // Started again so that a switch changed by a test does not carry over into the next one.
        spPerformanceManager::Startup();
    }

    // A region of the blocks at 0x100 (64 KiB up).
    spTextureGroupRegion* Region(int blocks, int flags = 4)
    {
        spVideoObjectAllocationContext context;
        context.m_anchor = m_root;
        context.m_flags = flags;
        auto* region = new spTextureGroupRegion(0x10000 + blocks * 256, context);
        // Replaces whatever range the partition handed out, so that expected addresses can be
        // constants: byte 0x10000 over 256 bytes a block is block 0x100, which is c_base.
        region->SetMemoryRange({0x10000, 0x10000 + blocks * 256});
        return region;
    }

    // The tags of a capture chain up to and including its RET.
    static std::vector<ChainEntry> Walk(const uint32_t* chain, int bytes)
    {
        std::vector<ChainEntry> entries;
        const uint32_t* end = chain + bytes / 4;
        for (const uint32_t* tag = chain; tag < end;)
        {
            ChainEntry entry;
            // The first word of a tag holds the quadword count in its low 16 bits and the id in
            // bits 28 to 30; 0x60000002 is id 6 with 2 quadwords.
            entry.id = tag[0] >> 28 & 7;
            const uint32_t quadwords = tag[0] & 0xFFFF;
            if (entry.id == 1 && quadwords == 6)
            {
                // An upload's cnt tag carries 6 quadwords. Words 0 to 3 are the tag, 4 to 7 the
                // GIF tag, and words 8 and 9 the value of the first register written, BITBLTBUF,
                // with the destination block in bits 32 to 45 and the format in bits 56 to 61.
                const uint64_t bitbltbuf = tag[8] | static_cast<uint64_t>(tag[9]) << 32;
                entry.address = static_cast<int>(bitbltbuf >> 32 & 0x3FFF);
                entry.format = static_cast<int>(bitbltbuf >> 56 & 0x3F);
            }
            entries.push_back(entry);
            if (entry.id == 6)
                break;
            // The data of a ref tag lies elsewhere, so the next tag is one quadword on. Behind the
            // other tags the data follows in line: a cnt of 6 quadwords moves on by 4 * 7 = 28
            // words.
            tag += entry.id == 3 ? 4 : 4 * (quadwords + 1);
        }
        return entries;
    }

    static std::vector<ChainEntry> Uploads(const spTextureGroup& group)
    {
        std::vector<ChainEntry> uploads;
        const spTextureGroupCapture* capture = group.GetCapture();
        for (const ChainEntry& entry : Walk(capture->GetCaptureBuffer(), capture->GetCaptureBufferBytes()))
            if (entry.address >= 0)
                uploads.push_back(entry);
        return uploads;
    }

    static int Address(const spTextureNative_Playstation2_ImageData* block)
    {
        // Gives -1 unless the block is both resident and in a slot, so comparing with an address
        // also proves residence.
        return block->m_resident && block->m_slot != nullptr ? block->m_slot->m_address : -1;
    }
    // Palettes come before images: index 0 of an indexed texture is its palette and index 1 its
    // image, while index 0 of a true-colour texture is the image itself.
    static spTextureNative_Playstation2_ImageData* Block(const spTextureNative_Playstation2& texture, int i)
    {
        return texture.GetConverterData().m_imageData[i];
    }

    // Runs the display list so far through the DMA and GS models.
    void Run()
    {
        // An end tag closes the list; without it the DMA controller would read past the last
        // packet and take what follows for tags.
        uint32_t end[4] = {0x70000000u, 0, 0, 0};
        spPS2_AppendDisplayList(end, sizeof(end));
        host::ResetInterrupts();
        gsClearReports();
        ee::IoWrite32(dmaController::c_D_STAT, 2);
        // With a quadword count of zero the channel starts by fetching the tag at TADR instead of
        // sending data first. Count and tag address must be set before the write to CHCR, which
        // starts the transfer.
        ee::IoWrite32(dmaController::c_D1_QWC, 0);
        ee::IoWrite32(dmaController::c_D1_TADR, ee::DmaAddress(startVU1Task));
        ee::IoWrite32(dmaController::c_D1_CHCR, 0x145);
        EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
        host::ResetInterrupts();
    }

    static constexpr uint32_t c_listBytes = 256 * 1024;
    // Sized in quadwords: 256 KiB over 16 bytes is 16384.
    gsTest::ListBuffer m_list{c_listBytes / 16};
    spVideoMemoryPartition* m_root = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

constexpr int c_base = 0x100; // block address of the test regions

} // namespace

TEST_F(spTextureGroupTest, GroupKeepsEachTextureOnceAndDropsItsCaptureWhenItGrows)
{
    spTextureGroup group;
    EXPECT_EQ(std::strncmp(group.GetName().c_str(), "Texture Group #", 15), 0);
    spTextureNative_Playstation2 a(64, 32, 32);
    spTextureNative_Playstation2 b(16, 16, 8);
    spTextureNative_Playstation2 target(64, 32, 32);
    target.SetOption(spTexture::Option_RenderTarget, true);

    group.AddTexture(&a);
    group.AddTexture(&a);
    // A render target is refused and a texture already present is not added again, so three calls
    // leave a count of 1 and the sizes of a alone.
    group.AddTexture(&target);
    EXPECT_EQ(group.GetTextureCount(), 1);
    EXPECT_EQ(group.GetMemorySize(), a.GetMemorySize());
    EXPECT_EQ(group.GetDMASize(), a.GetDMASize());

    std::unique_ptr<spTextureGroupRegion> region(Region(64));
    region->AddTextureGroup(&group);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));
    EXPECT_TRUE(Block(a, 0)->m_resident);
    // A capture holds the addresses of the textures it was made from, so a new member makes it
    // stale. The group drops it, and the blocks it had placed stop being resident.
    group.AddTexture(&b);
    EXPECT_EQ(group.GetCapture(), nullptr);
    EXPECT_FALSE(Block(a, 0)->m_resident);
    EXPECT_EQ(group.GetMemorySize(), a.GetMemorySize() + b.GetMemorySize());
}

TEST_F(spTextureGroupTest, EightBitTextureInAFreshRegionPutsItsPaletteFirst)
{
    std::unique_ptr<spTextureGroupRegion> region(Region(64));
    spTextureNative_Playstation2 texture(16, 16, 8);
    spTextureGroup group;
    group.AddTexture(&texture);
    region->AddTextureGroup(&group);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));

    const spTextureGroupCapture* capture = group.GetCapture();
    EXPECT_EQ(capture->GetCaptureStart(), c_base);
    EXPECT_EQ(capture->GetSlotCount(), 4);
    EXPECT_EQ(Address(Block(texture, 0)), c_base);     // palette, 4 blocks
    EXPECT_EQ(Address(Block(texture, 1)), c_base + 4); // image
    EXPECT_EQ(texture.GSRenderFormat(), 19);
    // The palette of 16 x 16 texels at 32 bits fills 4 blocks and the 16 x 16 image at 8 bits
    // fills 1, so the pointer moves on by 5.
    EXPECT_EQ(region->GetCapturePointer(), c_base + 5);

    std::vector<ChainEntry> chain = Walk(capture->GetCaptureBuffer(), capture->GetCaptureBufferBytes());
    ASSERT_FALSE(chain.empty());
    EXPECT_EQ(chain.back().id, 6u); // RET
    std::vector<ChainEntry> uploads = Uploads(group);
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].address, c_base);
    EXPECT_EQ(uploads[0].format, 0);
    EXPECT_EQ(uploads[1].address, c_base + 4);
    EXPECT_EQ(uploads[1].format, 19);
}

TEST_F(spTextureGroupTest, EightAndFourBitImagesShareTheTopBitsOfTwentyFourBitTexels)
{
    std::unique_ptr<spTextureGroupRegion> region(Region(64));
    spTextureNative_Playstation2 deep(64, 32, 24);
    spTextureNative_Playstation2 eight(16, 16, 8);
    spTextureNative_Playstation2 four(32, 16, 4);
    // The texels are filled with different patterns, so a read from the wrong image or nibble
    // shows up as a mismatch.
    auto* deepTexels = reinterpret_cast<uint8_t*>(Block(deep, 0)->m_data);
    for (int i = 0; i < 64 * 32 * 3; ++i)
        deepTexels[i] = static_cast<uint8_t>(i * 7 + 3);
    auto* eightTexels = reinterpret_cast<uint8_t*>(Block(eight, 1)->m_data);
    for (int i = 0; i < 16 * 16; ++i)
        eightTexels[i] = static_cast<uint8_t>(i * 13 + 1);
    auto* fourTexels = reinterpret_cast<uint8_t*>(Block(four, 1)->m_data);
    for (int i = 0; i < 32 * 16 / 2; ++i)
        fourTexels[i] = static_cast<uint8_t>(i * 5 + 2);

    spTextureGroup group;
    // Added in the reverse of the order expected in memory, which shows that the capture sorts the
    // blocks and does not follow the order of adding.
    group.AddTexture(&four);
    group.AddTexture(&eight);
    group.AddTexture(&deep);
    region->AddTextureGroup(&group);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));

    // Palettes (class 0, larger first), the 24-bit image, then the 8- and 4-bit images in its top bits.
    EXPECT_EQ(Address(Block(eight, 0)), c_base);
    EXPECT_EQ(Address(Block(four, 0)), c_base + 4);
    EXPECT_EQ(Address(Block(deep, 0)), c_base + 5);
    EXPECT_EQ(Address(Block(eight, 1)), c_base + 5);
    // In the top bits a texel uses up a whole 32-bit word, so the 8-bit image spans 4 blocks (base
    // + 5 to 8) and the 32 x 16 image 8 blocks (9 to 16). Both lie inside the 32 blocks of the
    // 24-bit image, so the pointer stops at 5 + 32 = 37.
    EXPECT_EQ(Address(Block(four, 1)), c_base + 9);
    EXPECT_EQ(region->GetCapturePointer(), c_base + 37);
    EXPECT_EQ(eight.GSRenderFormat(), 27);
    EXPECT_EQ(four.GSRenderFormat(), 44);
    // The blocks keep the formats they were converted with.
    EXPECT_EQ(Block(eight, 1)->m_transferFormat, 19);
    EXPECT_EQ(Block(eight, 1)->m_renderFormat, 19);
    EXPECT_EQ(Block(four, 1)->m_transferFormat, 20);

    std::vector<ChainEntry> uploads = Uploads(group);
    ASSERT_EQ(uploads.size(), 5u);
    EXPECT_EQ(uploads[3].format, 27);
    EXPECT_EQ(uploads[4].format, 44);

    group.Load(region.get());
    Run();
    const gsLocalMemory& memory = gsHardware::GetInstance()->Memory();
    int wrong = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const uint8_t* t = deepTexels + (y * 64 + x) * 3;
            uint32_t expected = t[0] | t[1] << 8 | t[2] << 16;
            uint32_t got = memory.ReadPixel(gs::PSMCT24, x, y, c_base + 5, 1) & 0xFFFFFF;
            // The count runs on over the three images and the limits rise with it (3, 6, 9), so a
            // badly broken upload prints a few failures and not thousands.
            if (got != expected && ++wrong <= 3)
                ADD_FAILURE() << "24-bit " << x << ", " << y;
        }
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (memory.ReadPixel(gs::PSMT8H, x, y, c_base + 5, 2) != eightTexels[y * 16 + x] && ++wrong <= 6)
                ADD_FAILURE() << "8-bit " << x << ", " << y;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
        {
            int i = y * 32 + x;
            // Two texels share a byte with the left one in the low nibble: texel 5 is byte 2
            // shifted right by 4.
            uint32_t expected = (fourTexels[i / 2] >> (i % 2 * 4)) & 15;
            if (memory.ReadPixel(gs::PSMT4HH, x, y, c_base + 9, 2) != expected && ++wrong <= 9)
                ADD_FAILURE() << "4-bit " << x << ", " << y;
        }
    EXPECT_EQ(wrong, 0);

    // Out of the group the images are read in their own formats again.
    group.ReleaseCapture();
    EXPECT_FALSE(Block(eight, 1)->m_resident);
    EXPECT_EQ(eight.GSRenderFormat(), 19);
    EXPECT_EQ(four.GSRenderFormat(), 20);
}

TEST_F(spTextureGroupTest, ImagesConvertedToWholeWordUploadsKeepTheirTransferFormat)
{
    std::unique_ptr<spTextureGroupRegion> region(Region(64));
    spTextureNative_Playstation2 deep(64, 32, 24);
    spTextureNative_Playstation2 eight(32, 32, 8);
    // As the upload optimisation converts it: 32-bit words of half the width and height.
    spTextureNative_Playstation2_ImageData* image = Block(eight, 1);
    image->m_transferFormat = 0;
    image->m_bitsPerPixel = 32;
    image->m_width = 16;
    // The byte count is unchanged: 32 x 32 at 8 bits and 16 x 16 at 32 bits are both 1024 bytes,
    // or 4 blocks.
    image->m_height = 16;

    spTextureGroup group;
    group.AddTexture(&deep);
    group.AddTexture(&eight);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));
    EXPECT_EQ(Address(Block(deep, 0)), c_base + 4);
    // The image goes behind the 24-bit one (4 palette blocks plus 32) and not into its top bits.
    // An upload of whole 32-bit words would overwrite the 24-bit colours.
    EXPECT_EQ(Address(image), c_base + 4 + 32);
    EXPECT_EQ(eight.GSRenderFormat(), 19);
    EXPECT_EQ(image->m_transferFormat, 0);
    std::vector<ChainEntry> uploads = Uploads(group);
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[2].format, 0);

    // In high-bits mode such an image finds no room.
    g_high8PaletteAreaBase = g_high8PaletteAreaPtr = 0x3000;
    g_high8PaletteAreaTop = 0x3000 + 63;
    spTextureGroup alone;
    alone.AddTexture(&eight);
    std::unique_ptr<spTextureGroupRegion> high(Region(64, spTextureGroupRegion::c_highBitsContextFlag));
    EXPECT_FALSE(high->CaptureTextureGroup(&alone));
    EXPECT_EQ(alone.GetCapture(), nullptr);
}

TEST_F(spTextureGroupTest, LoadCallsTheChainOnceUntilUnloaded)
{
    std::unique_ptr<spTextureGroupRegion> region(Region(64));
    spTextureNative_Playstation2 texture(64, 32, 32);
    spTextureGroup group;
    group.AddTexture(&texture);
    region->AddTextureGroup(&group);

    uint8_t* mark = spPS2_GetCurrentVU1Task();
    group.Load(region.get()); // no capture yet
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), mark);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));

    // With the transfer switch off, Load appends nothing, so the list pointer stays at the mark
    // even though a capture now exists.
    spPerformanceManager::SetSwitch(spPerformanceSwitch_TextureGroupTransfer, false);
    group.Load(region.get());
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), mark);
    spPerformanceManager::SetSwitch(spPerformanceSwitch_TextureGroupTransfer, true);

    group.Load(region.get());
    ASSERT_EQ(spPS2_GetCurrentVU1Task(), mark + 16);
    const auto* call = reinterpret_cast<const uint32_t*>(mark);
    // One quadword is appended: a call tag with a count of zero and the address of the capture
    // buffer. The chain's closing ret brings the DMA back to the list behind this tag.
    EXPECT_EQ(call[0], 0x50000000u);
    EXPECT_EQ(call[1], ee::DmaAddress(group.GetCapture()->GetCaptureBuffer()));
    EXPECT_EQ(call[2], 0u);
    EXPECT_EQ(call[3], 0u);
    EXPECT_TRUE(group.IsLoaded());
    group.Load(region.get());
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), mark + 16);

    // A flush forgets that the group is loaded but keeps its capture, so the next Load appends a
    // second call to the same chain.
    region->Flush();
    EXPECT_FALSE(group.IsLoaded());
    group.Load(region.get());
    EXPECT_EQ(spPS2_GetCurrentVU1Task(), mark + 32);

    // The chain uploads the texels.
    std::memset(Block(texture, 0)->m_data, 0x5A, 64 * 32 * 4);
    Run();
    EXPECT_EQ(gsHardware::GetInstance()->Memory().ReadPixel(gs::PSMCT32, 63, 31, c_base, 1), 0x5A5A5A5Au);
}

TEST_F(spTextureGroupTest, OverlappingGroupsAreUnloadedUnlessLocked)
{
    std::unique_ptr<spTextureGroupRegion> region(Region(64));
    spTextureNative_Playstation2 a(64, 32, 32);
    spTextureNative_Playstation2 b(64, 32, 32);
    spTextureNative_Playstation2 c(64, 32, 32);
    spTextureGroup first;
    spTextureGroup second;
    spTextureGroup apart;
    first.AddTexture(&a);
    second.AddTexture(&b);
    apart.AddTexture(&c);
    for (spTextureGroup* group : {&first, &second, &apart})
        region->AddTextureGroup(group);
    // Setting the pointer back before both captures puts first and second on the same 32 blocks.
    // The third capture runs on from there to base + 32 and overlaps neither.
    region->SetCapturePointer(region->GetBaseAddress());
    ASSERT_TRUE(region->CaptureTextureGroup(&first));
    region->SetCapturePointer(region->GetBaseAddress());
    ASSERT_TRUE(region->CaptureTextureGroup(&second));
    ASSERT_TRUE(region->CaptureTextureGroup(&apart));
    EXPECT_EQ(apart.GetCapture()->GetCaptureStart(), c_base + 32);

    first.Load(region.get());
    apart.Load(region.get());
    first.Lock();
    // The answer is false because the locked group stays loaded in the blocks that second needs.
    EXPECT_FALSE(region->UnloadOverlappingGroups(&second));
    EXPECT_TRUE(first.IsLoaded());
    first.Unlock();

    second.Load(region.get());
    EXPECT_FALSE(first.IsLoaded());
    EXPECT_TRUE(second.IsLoaded());
    EXPECT_TRUE(apart.IsLoaded());

    // A locked region unloads nothing; it answers whether it has no groups.
    first.Load(region.get());
    region->SetRegionFlags(spTextureRegion::c_locked);
    second.Load(region.get());
    EXPECT_TRUE(first.IsLoaded());
    EXPECT_FALSE(region->UnloadOverlappingGroups(&first));
}

TEST_F(spTextureGroupTest, CapturesThatDoNotFit)
{
    spTextureNative_Playstation2 page(64, 32, 32);
    spTextureNative_Playstation2 twoPages(64, 64, 32);
    spTextureGroup empty;
    spTextureGroup one;
    spTextureGroup two;
    one.AddTexture(&page);
    two.AddTexture(&twoPages);

    // A fixed region refuses what it cannot hold; an empty group always fails.
    std::unique_ptr<spTextureGroupRegion> fixed(Region(48));
    fixed->SetRegionFlags(spTextureGroupRegion::c_fixedSize);
    EXPECT_FALSE(fixed->CaptureTextureGroup(&empty));
    // The 64 x 64 texture needs 64 blocks and the region has 48. After the refusal no capture and
    // no resident block is left behind.
    EXPECT_FALSE(fixed->CaptureTextureGroup(&two));
    EXPECT_EQ(two.GetCapture(), nullptr);
    EXPECT_FALSE(Block(twoPages, 0)->m_resident);

    // The capture pointer wraps to the base, unless told not to.
    ASSERT_TRUE(fixed->CaptureTextureGroup(&one));
    EXPECT_EQ(fixed->GetCapturePointer(), c_base + 32);
    // The pointer is at 32, and 32 + 32 passes the 48 blocks, so this capture starts again at the
    // base. That leaves the pointer at 32 once more, which is why the same request fails below
    // once wrapping is off.
    ASSERT_TRUE(fixed->CaptureTextureGroup(&one));
    EXPECT_EQ(one.GetCapture()->GetCaptureStart(), c_base);
    fixed->SetRegionFlags(spTextureGroupRegion::c_fixedSize | spTextureGroupRegion::c_noWrap);
    EXPECT_FALSE(fixed->CaptureTextureGroup(&one));

    // An empty region grows to hold what it captures.
    auto* before = new spVideoMemoryObject(m_root);
    before->Allocate(0x4000, {});
    const int start = before->GetMemoryRange().m_end;
    // Built without a context, the region starts out empty at the end of the object allocated just
    // before it.
    std::unique_ptr<spTextureGroupRegion> growing(new spTextureGroupRegion);
    EXPECT_TRUE(growing->GetMemoryRange().IsEmpty());
    EXPECT_EQ(growing->GetMemoryRange().m_start, start);
    ASSERT_TRUE(growing->CaptureTextureGroup(&two));
    EXPECT_EQ(growing->GetMemoryRange().m_start, start);
    EXPECT_EQ(growing->GetMemoryRange().m_end, start + 64 * 256);
    EXPECT_EQ(Address(Block(twoPages, 0)), start / 256);
    // The capture fills the grown region exactly, so the pointer is back at the start and not one
    // past the end.
    EXPECT_EQ(growing->GetCapturePointer(), start / 256);
}

TEST_F(spTextureGroupTest, HighBitsModeTakesPalettesFromTheRingAndImagesFromTheTopBits)
{
    g_high8PaletteAreaBase = 0x3000;
    g_high8PaletteAreaTop = 0x3000 + 63;
    // Four blocks before the end: a palette of 4 blocks would move the pointer to 0x3040, past the
    // top at 0x303F, so the first palette goes to the base of the ring.
    g_high8PaletteAreaPtr = 0x3000 + 60;
    std::unique_ptr<spTextureGroupRegion> region(Region(8, spTextureGroupRegion::c_highBitsContextFlag));
    EXPECT_TRUE(region->IsHighBitsMode());
    EXPECT_NE(region->GetRegionFlags() & spTextureGroupRegion::c_fixedSize, 0u);

    spTextureNative_Playstation2 a(16, 16, 8);
    spTextureNative_Playstation2 b(16, 16, 8);
    spTextureGroup group;
    group.AddTexture(&a);
    group.AddTexture(&b);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));
    EXPECT_EQ(Address(Block(a, 0)), 0x3000); // would pass the top: the ring wraps
    EXPECT_EQ(Address(Block(b, 0)), 0x3004);
    EXPECT_EQ(g_high8PaletteAreaPtr, 0x3008);
    EXPECT_EQ(Address(Block(a, 1)), c_base);
    // As 8-bit texels in the top bits, a 16 x 16 image takes 4 blocks and not 1, so two of them
    // fill the 8 blocks of the region.
    EXPECT_EQ(Address(Block(b, 1)), c_base + 4);
    EXPECT_EQ(a.GSRenderFormat(), 27);

    // A third image has no room in the region's top bits.
    spTextureNative_Playstation2 c(16, 16, 8);
    group.AddTexture(&c);
    // Back at the base, so that the failure comes from the 12 blocks the three images need and not
    // from where the last capture ended.
    region->SetCapturePointer(region->GetBaseAddress());
    EXPECT_FALSE(region->CaptureTextureGroup(&group));
    EXPECT_EQ(group.GetCapture(), nullptr);
    EXPECT_FALSE(Block(a, 1)->m_resident);
}

TEST_F(spTextureGroupTest, BlocksLeaveTheRegionTheyWereIn)
{
    auto* roundRobin = new spRoundRobinTextureRegion({0x40000, 0x80000});
    spTextureNative_Playstation2 texture(64, 32, 32);
    roundRobin->LoadTexture(&texture);
    ASSERT_TRUE(Block(texture, 0)->m_resident);

    std::unique_ptr<spTextureGroupRegion> region(Region(64));
    spTextureGroup group;
    group.AddTexture(&texture);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));
    EXPECT_EQ(roundRobin->GetSlot(0).m_imageData, nullptr);
    // The old region must have let go of the block: if its slot still named it, this flush would
    // clear the residence the capture has just given.
    roundRobin->Flush();
    EXPECT_EQ(Address(Block(texture, 0)), c_base);
    delete roundRobin;
}

TEST_F(spTextureGroupTest, StateBlockCompileMakesTheGroupResidentWhereItWasCaptured)
{
    std::unique_ptr<spTextureGroupRegion> region(Region(128));
    spTextureNative_Playstation2 scene(64, 32, 32);
    spTextureNative_Playstation2 eight(16, 16, 8);
    spTextureNative_Playstation2 system(64, 32, 24);
    system.SetOption(spTexture::Option_System, true);
    spTextureGroup group;
    group.AddTexture(&system);
    group.AddTexture(&scene);
    group.AddTexture(&eight);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));
    const int sceneAddress = Address(Block(scene, 0));
    const int eightAddress = Address(Block(eight, 1));
    // The flushes take away residence but leave the capture in place; the 8-bit image falls back
    // to its own format until the compile puts it into the top bits again.
    scene.Flush();
    eight.Flush();
    EXPECT_EQ(eight.GSRenderFormat(), 19);

    g_ps2StateBlocksEnabled = false;
    region->BeginStateBlockCompile(&group);
    EXPECT_TRUE(g_ps2StateBlocksEnabled);
    EXPECT_EQ(g_compilingTextureGroup, &group);
    EXPECT_EQ(Address(Block(scene, 0)), sceneAddress);
    EXPECT_EQ(Address(Block(eight, 1)), eightAddress);
    EXPECT_EQ(eight.GSRenderFormat(), 27);

    region->EndStateBlockCompile();
    EXPECT_FALSE(g_ps2StateBlocksEnabled);
    EXPECT_EQ(g_compilingTextureGroup, nullptr);
    EXPECT_FALSE(Block(scene, 0)->m_resident);
    EXPECT_FALSE(Block(eight, 1)->m_resident);
    // Ending the compile flushes the scene textures, but a texture with the system option stays
    // resident.
    EXPECT_TRUE(Block(system, 0)->m_resident);
}

class spTextureGroupCaptureTargetTest : public spTest::PS2DrawingFixture
{
};

TEST_F(spTextureGroupCaptureTargetTest, CaptureDrawsIntoTheSchemesCurrentFrameBuffer)
{
    spRenderDevice_PlayStation2& device = StartWithFormat(4);
    spRenderScheme* scheme = device.GetRenderScheme();
    ASSERT_NE(scheme, nullptr);
    ASSERT_NE(scheme->GetFrameBuffer(1), nullptr);
    ASSERT_NE(scheme->GetFrameBuffer(0), scheme->GetFrameBuffer(1));
    device.SetRenderTarget(scheme->GetFrameBuffer(0));
    {
        // The inner scope destroys the group and its capture before the device is stopped.
        spTextureGroup group;
        group.CreateCapture();
        EXPECT_EQ(device.GetRenderTarget(), scheme->GetFrameBuffer(1));
    }
    // Shut down, the device gives back its video memory and system textures for the next one.
    StopDevice();
}
