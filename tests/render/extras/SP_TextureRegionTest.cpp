/*
 * Checks how texture regions hand out video memory from a moving cursor, flush when space or slots
 * run out, and queue uploads. LoadTexture gives a texture's image block a slot, marks it resident
 * and appends its upload to the open display list. Most tests look only at that bookkeeping; one
 * sends the list through DMA and reads the pixels back from GS memory. The tests share a global
 * partition, the display list and static counters, which the fixture must set up before a region
 * is built.
 */
#include "render/extras/textures/SP_TextureRegion.h"
#include "render/device/SP_VideoMemory.h"
#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2DisplayList.h"

#include "platform/hw/dma/DMA_Controller.h"
#include "platform/hw/ee/EE_Io.h"
#include "platform/hw/gs/GS_Hardware.h"
#include "platform/lib/EE_Kernel.h"

#include "support/KSW_Fatal.h"
#include "tests/files/HR_TestFolder.h"
#include "tests/platform/hw/gs/GS_TestHelpers.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// A partition to place regions in, and an open display list for their uploads.
class spTextureRegionTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The partition pointer is global, so the old value is kept for TearDown. The new root has
        // to be in place before a test constructs a region, because regions take it as their
        // parent.
        m_savedPartition = g_videoMemoryUserPartition;
        m_root = new spVideoMemoryPartition(nullptr);
        g_videoMemoryUserPartition = m_root;
        spPS2Internal_OpenDisplayList(reinterpret_cast<uint8_t*>(m_list.Words()), c_listBytes);
        // The counters are static and would carry over between tests, which compare them with
        // absolute numbers.
        spTextureRegion::s_cachingStats = spCachingStats{};
    }
    void TearDown() override
    {
        spPS2Internal_CloseDisplayList();
        delete m_root;
        g_videoMemoryUserPartition = m_savedPartition;
    }

    // A 32-bit texture of one block (8 x 8), or of whole pages of 32 blocks (64 x 32 each).
    static std::unique_ptr<spTextureNative_Playstation2> Texture(int blocks)
    {
        // At 64 pixels wide, a row of 8 x 8 blocks holds eight, so the height in pixels equals the
        // block count: 128 blocks make a 64 x 128 texture, four pages. Block counts other than 1
        // should be multiples of 32.
        auto texture = blocks == 1 ? std::make_unique<spTextureNative_Playstation2>(0xFF102030u)
                                   : std::make_unique<spTextureNative_Playstation2>(64, blocks, 32);
        EXPECT_EQ(texture->GetConverterData().m_imageData[0]->m_blocks, blocks);
        return texture;
    }
    static std::unique_ptr<spTextureNative_Playstation2> Pages(int pages) { return Texture(pages * 32); }

    // Block address of the first image's slot, or -1 without one. Zero can't mean "none", since a
    // region may start at address 0.
    static int Address(const spTextureNative_Playstation2& texture)
    {
        const spGSMemSlot* slot = texture.GetConverterData().m_imageData[0]->m_slot;
        return slot != nullptr ? slot->m_address : -1;
    }

    static bool Resident(const spTextureNative_Playstation2& texture)
    {
        return texture.GetConverterData().m_imageData[0]->m_resident;
    }

    // Bytes written to the list so far; comparing two readings shows whether a load queued
    // anything.
    static size_t ListBytes() { return static_cast<size_t>(spPS2_GetCurrentVU1Task() - startVU1Task); }

    static constexpr uint32_t c_listBytes = 1024 * 1024;
    // Sized in 16-byte units, hence the division.
    gsTest::ListBuffer m_list{c_listBytes / 16};
    spVideoMemoryPartition* m_root = nullptr;
    spVideoMemoryPartition* m_savedPartition = nullptr;
};

} // namespace

TEST_F(spTextureRegionTest, RegionsAreNamedAndPlacedInTheVideoPartition)
{
    auto* region = new spRoundRobinTextureRegion({0x10000, 0x20000});
    EXPECT_EQ(region->GetParent(), m_root);
    EXPECT_EQ(region->GetName(), "RoundRobin");
    // Regions are built from byte ranges but report 256-byte blocks: 0x10000 / 256 = 0x100. The
    // cursor starts at the base, not at zero.
    EXPECT_EQ(region->GetBaseAddress(), 0x100);
    EXPECT_EQ(region->GetSizeBlocks(), 0x100);
    EXPECT_EQ(region->GetCursor(), 0x100);
    spTextureRegion plain;
    EXPECT_EQ(plain.GetName().substr(0, 16), "Texture Region #");
    EXPECT_EQ(plain.GetSizeBlocks(), 0);

    // The constructor publishes the instance and the destructor clears it, so the pointer doesn't
    // dangle after the delete.
    auto* defaultRegion = new spDefaultTextureRegion({0, 0x1000});
    EXPECT_EQ(spDefaultTextureRegion::s_instance, defaultRegion);
    EXPECT_EQ(defaultRegion->GetName(), "DefaultTextureRegion");
    EXPECT_TRUE(defaultRegion->IsNotAnAnchor());
    delete defaultRegion;
    EXPECT_EQ(spDefaultTextureRegion::s_instance, nullptr);
}

TEST_F(spTextureRegionTest, LoadsOnDemandAndFlushesWhenFull)
{
    // Ten pages are 320 blocks. Two textures of 128 leave 64, too few for a third.
    spRoundRobinTextureRegion region({0x10000, 0x10000 + 10 * 8192});
    auto a = Pages(4);
    auto b = Pages(4);
    auto c = Pages(4);

    region.LoadTexture(a.get());
    region.LoadTexture(b.get());
    EXPECT_EQ(Address(*a), 0x100);
    EXPECT_EQ(Address(*b), 0x100 + 128);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_bytesLoaded, 8 * 8192);

    // Resident blocks queue nothing, but the request is counted.
    size_t before = ListBytes();
    region.LoadTexture(a.get());
    EXPECT_EQ(ListBytes(), before);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_loadRequests, 3);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_loadsCompleted, 2);

    // The third does not fit: everything goes and it starts at the base.
    region.LoadTexture(c.get());
    EXPECT_FALSE(Resident(*a));
    EXPECT_FALSE(Resident(*b));
    EXPECT_TRUE(Resident(*c));
    EXPECT_EQ(Address(*c), 0x100);
    EXPECT_EQ(region.GetSlotCount(), 1);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_flushes, 1);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_blocksQueued, 4);

    // The frame's figures move into the totals.
    spTextureRegion::s_cachingStats.Reset();
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_loadRequests, 0);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_totalLoadRequests, 4);
    // Eight pages from the first two loads plus four from the third; the flush in between takes
    // nothing off the count.
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_mostBytesLoaded, 12 * 8192);
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_totalBytesLoaded, 12.0f * 8192);
}

TEST_F(spTextureRegionTest, AFlushedTextureLeavesItsSlotSoItCanBeDeleted)
{
    spRoundRobinTextureRegion region({0x10000, 0x10000 + 10 * 8192});
    auto a = Pages(1);
    auto b = Pages(1);
    region.LoadTexture(a.get());
    region.LoadTexture(b.get());
    // A texture group's compile flushes its textures: they are no longer resident, and the region no
    // longer names their blocks, so deleting one leaves nothing behind for the region's own flush.
    a->Flush();
    EXPECT_FALSE(Resident(*a));
    // The flush also cuts the block's link to its slot, not just the resident flag.
    EXPECT_EQ(Address(*a), -1);
    a.reset();
    region.Flush();
    EXPECT_FALSE(Resident(*b));
    // Loaded again, the block takes a fresh slot.
    region.LoadTexture(b.get());
    EXPECT_EQ(Address(*b), 0x100);
}

TEST_F(spTextureRegionTest, AnUnloadedTextureLeavesTheSlotsThatStillNameItsBlocks)
{
    spRoundRobinTextureRegion region({0x10000, 0x10000 + 10 * 8192});
    // Starts where the first region ends, so the two ranges don't overlap.
    spRoundRobinTextureRegion other({0x10000 + 10 * 8192, 0x10000 + 20 * 8192});
    auto a = Pages(1);
    auto b = Pages(1);
    region.LoadTexture(a.get());
    region.LoadTexture(b.get());
    // A texture group's compile flushes the texture: no longer resident, its slot here still names it.
    a->Flush();
    other.LoadTexture(a.get());
    // The block's own link can name just one slot, yet both regions' slots now point at it.
    // Deleting the texture must therefore clear both, not only the latest, while b's slot stays as
    // it was.
    EXPECT_EQ(region.GetSlot(0).m_imageData, a->GetConverterData().m_imageData[0]);
    a.reset();
    EXPECT_EQ(region.GetSlot(0).m_imageData, nullptr);
    EXPECT_EQ(other.GetSlot(0).m_imageData, nullptr);
    EXPECT_EQ(region.GetSlot(1).m_imageData, b->GetConverterData().m_imageData[0]);
    // The regions' flushes touch only the blocks that live.
    region.Flush();
    other.Flush();
    EXPECT_FALSE(Resident(*b));
}

TEST_F(spTextureRegionTest, ATextureOfTheWholeRegionFitsAfterAFlush)
{
    spRoundRobinTextureRegion region({0, 2 * 8192});
    auto small = Texture(1);
    auto whole = Pages(2);
    region.LoadTexture(small.get());
    // The small texture moved the cursor to 1, and 1 + 64 exceeds the region's 64 blocks. After
    // the flush the texture fits exactly, leaving the cursor at the end.
    region.LoadTexture(whole.get());
    EXPECT_TRUE(Resident(*whole));
    EXPECT_FALSE(Resident(*small));
    EXPECT_EQ(Address(*whole), 0);
    EXPECT_EQ(region.GetCursor(), 64);
}

TEST_F(spTextureRegionTest, TheSlotLimitFlushesAtTheBlockAfterTheLast)
{
    // Room for 16384 one-block textures, so that slots rather than space set the limit.
    spRoundRobinTextureRegion region({0, 0x400000});
    std::vector<std::unique_ptr<spTextureNative_Playstation2>> textures;
    for (int i = 0; i < spRoundRobinTextureRegion::c_slotCapacity + 1; ++i)
    {
        textures.push_back(Texture(1));
        region.LoadTexture(textures.back().get());
    }
    EXPECT_EQ(spTextureRegion::s_cachingStats.m_flushes, 1);
    EXPECT_EQ(region.GetSlotCount(), 1);
    EXPECT_EQ(Address(*textures.back()), 0);
    EXPECT_FALSE(Resident(*textures.front()));
}

TEST_F(spTextureRegionTest, UploadsReachTheGSAtTheirSlots)
{
    spRoundRobinTextureRegion region({0x20000, 0x30000});
    auto texture = Pages(1);
    uint32_t* texels = texture->GetConverterData().m_imageData[0]->m_data;
    // Gives each texel a different value, so a misplaced pixel shows up: texel 130 is 0x02000082.
    for (int i = 0; i < 64 * 32; ++i)
        texels[i] = 0x01000000u * static_cast<uint32_t>(i & 0x7F) + static_cast<uint32_t>(i);
    // Taken before the load, so the transfer begins with this texture's upload.
    uint8_t* start = spPS2_GetCurrentVU1Task();
    region.LoadTexture(texture.get());
    // Dropping the slot doesn't withdraw the upload already in the list; the pixels must still
    // arrive.
    region.Flush();
    // End the list so the transfer stops.
    uint32_t end[4] = {0x70000000u, 0, 0, 0};
    spPS2_AppendDisplayList(end, sizeof(end));

    host::ResetInterrupts();
    gsClearReports();
    ee::IoWrite32(dmaController::c_D_STAT, 2);
    // Count and tag address are set before CHCR, whose write starts the channel. A zero count
    // makes it begin by fetching the tag at TADR.
    ee::IoWrite32(dmaController::c_D1_QWC, 0);
    ee::IoWrite32(dmaController::c_D1_TADR, ee::DmaAddress(start));
    ee::IoWrite32(dmaController::c_D1_CHCR, 0x145);
    EXPECT_EQ(gsReportCount(), 0u) << gsLastReport();
    gsLocalMemory& memory = gsHardware::GetInstance()->Memory();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(memory.ReadPixel(0, x, y, 0x200, 1), texels[y * 64 + x]) << x << ", " << y;
    host::ResetInterrupts();
}

TEST_F(spTextureRegionTest, TooLargeOrLockedRegionsAreFatal)
{
    // The body runs in a child process, so its region and counters don't reach this one. Fatal
    // messages must go to stderr there, where the pattern is matched. Two pages can't fit in a
    // one-page region even when it is empty, so flushing wouldn't help.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            spRoundRobinTextureRegion region({0, 8192});
            auto big = Pages(2);
            region.LoadTexture(big.get());
        },
        "Texture slot not found, texture .* too large \\(max 8.000000k\\)");
    // The first texture takes 64 of 96 blocks, and loads despite the lock. The second needs 64
    // with 32 left, which calls for the flush that the lock forbids.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            spRoundRobinTextureRegion region({0, 3 * 8192});
            region.SetRegionFlags(spTextureRegion::c_locked);
            auto a = Pages(2);
            auto b = Pages(2);
            region.LoadTexture(a.get());
            region.LoadTexture(b.get());
        },
        "Texture region overflow but autoflush cannot happen because region is locked");
}
