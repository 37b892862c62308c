/*
 * Places the image blocks of textures in a range of GS memory on demand and queues their uploads
 * in the display list. A load gathers the texture's blocks that are not resident, gives each a
 * slot and an address at the cursor, then writes the upload packets and a texture flush. Slot and
 * block point at each other until a region flush cuts the links and returns the cursor to the
 * base. Live round-robin regions form a linked list, through which a block about to be freed is
 * struck from their slot tables.
 */
#include "render/extras/textures/SP_TextureRegion.h"

#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "render/device/SP_RenderDevice.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Time.h"

#include <cstring>

spCachingStats spTextureRegion::s_cachingStats;
spDefaultTextureRegion* spDefaultTextureRegion::s_instance = nullptr;

// Peaks and totals are taken from the frame's counters, so each must be updated before its counter
// is cleared.
void spCachingStats::Reset()
{
    m_flushes = 0;
    if (m_loadRequests > m_mostLoadRequests)
        m_mostLoadRequests = m_loadRequests;
    m_totalLoadRequests += m_loadRequests;
    m_loadRequests = 0;
    m_loadsCompleted = 0;
    m_loadsCompleted2 = 0;
    m_blocksQueued = 0;
    if (m_bytesLoaded > m_mostBytesLoaded)
        m_mostBytesLoaded = m_bytesLoaded;
    m_totalBytesLoaded += static_cast<float>(m_bytesLoaded);
    m_bytesLoaded = 0;
}

namespace
{
int g_textureRegionCounter = 0;

spVideoMemoryPartition* CurrentVideoPartition()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    return device != nullptr ? device->GetVideoPartition() : g_videoMemoryUserPartition;
}

constexpr uint64_t c_dmaCnt = 1;
constexpr uint32_t c_vifFlushA = 0x13;
} // namespace

spTextureRegion::spTextureRegion() : spVideoMemoryObject(CurrentVideoPartition())
{
    // Derived constructors rename the region afterwards, but the counter has advanced for them
    // too.
    SetName(kswFormatString("Texture Region #%d", ++g_textureRegionCounter).c_str());
    s_cachingStats.m_last = 0;
}

void spTextureRegion::LoadTexture(spTextureNative_Playstation2*) {}

spRoundRobinTextureRegion* spRoundRobinTextureRegion::s_regions = nullptr;

spRoundRobinTextureRegion::spRoundRobinTextureRegion(const spVideoMemoryRange& range)
{
    SetMemoryRange(range);
    SetName("RoundRobin");
    m_cursor = range.m_start / 256;
    m_slots = new spGSMemSlot[c_slotCapacity];
    m_slotCount = 0;
    m_nextRegion = s_regions;
    s_regions = this;
}

spRoundRobinTextureRegion::~spRoundRobinTextureRegion()
{
    // Must come before the slot table is freed: resident blocks hold pointers into it.
    spRoundRobinTextureRegion::Flush();
    delete[] m_slots;
    for (spRoundRobinTextureRegion** link = &s_regions; *link != nullptr; link = &(*link)->m_nextRegion)
        if (*link == this)
        {
            *link = m_nextRegion;
            break;
        }
}

// The search does not stop at the first match: a block its texture flushed and loaded again can be
// named by two slots. A slot left naming a freed block would make the next Flush write to it. The
// slot's GS memory is not reused until that Flush.
void spRoundRobinTextureRegion::ForgetBlock(const spTextureNative_Playstation2_ImageData* block)
{
    for (spRoundRobinTextureRegion* region = s_regions; region != nullptr; region = region->m_nextRegion)
        for (int i = 0; i < region->m_slotCapacity; ++i)
            if (region->m_slots[i].m_imageData == block)
                region->m_slots[i].m_imageData = nullptr;
}

void spRoundRobinTextureRegion::Flush()
{
    m_cursor = GetBaseAddress();
    for (int i = 0; i < m_slotCapacity; ++i)
    {
        if (m_slots[i].m_imageData != nullptr)
        {
            m_slots[i].m_imageData->RemovedFromGSMem();
            m_slots[i].m_imageData = nullptr;
        }
    }
    m_slotCount = 0;
    ++s_cachingStats.m_flushes;
    // The GS finishes drawing with the old textures before new data arrives.
    if (startVU1Task != nullptr)
    {
        // A cnt tag with a count of zero quadwords, so it carries just the FLUSHA code in its last
        // word, which holds the VIF until the VU1 program and the GIF transfers have ended.
        uint32_t tag[4] = {static_cast<uint32_t>(c_dmaCnt << 28), 0, 0, c_vifFlushA << 24};
        spPS2_AppendDisplayList(tag, sizeof(tag));
    }
}

bool spRoundRobinTextureRegion::PlaceBlocks(spTextureNative_Playstation2_ImageData* const* pending, int count,
                                            int& firstSlot)
{
    int limit = GetBaseAddress() + GetSizeBlocks();
    for (int i = 0; i < count; ++i)
    {
        int blocks = pending[i]->m_blocks;
        // Addresses count 256-byte GS blocks, and a block may end exactly at the limit: with a
        // limit of 12288 and the cursor at 12280, 8 blocks fit and 9 do not.
        if (m_cursor + blocks > limit)
        {
            if ((m_regionFlags & c_locked) != 0)
                KSW_FATAL("Texture region overflow but autoflush cannot happen because region is locked \n");
            Flush();
            firstSlot = 0;
            return false;
        }
        if (m_slotCount >= m_slotCapacity)
        {
            Flush();
            firstSlot = 0;
            // The flush also evicted the blocks placed earlier in this call. With 1022 slots used
            // and 4 blocks pending, two are placed, the third finds the table full, and all four
            // then go into slots 0 to 3.
            i = -1; // again from the texture's first pending block
            continue;
        }
        spGSMemSlot& slot = m_slots[m_slotCount];
        slot.m_address = m_cursor;
        slot.m_imageData = pending[i];
        pending[i]->AddedToGSMem(&slot);
        ++m_slotCount;
        m_cursor += blocks;
    }
    return true;
}

void spRoundRobinTextureRegion::LoadTexture(spTextureNative_Playstation2* texture)
{
    float started = kswProfiler::GetCurrentTime();
    ++s_cachingStats.m_loadRequests;

    spTextureNative_Playstation2_ImageDataList list;
    texture->ImageDataListAll(list);
    spTextureNative_Playstation2_ImageData* pending[spTextureNative_Playstation2_ImageDataList::c_capacity];
    int pendingCount = 0;
    int pendingBlocks = 0;
    for (int i = 0; i < list.m_count; ++i)
    {
        if (list.m_imageData[i] != nullptr && !list.m_imageData[i]->m_resident)
        {
            pending[pendingCount++] = list.m_imageData[i];
            pendingBlocks += list.m_imageData[i]->m_blocks;
        }
    }
    if (pendingCount > 0)
    {
        s_cachingStats.m_bytesLoaded += pendingBlocks * 256;
        int firstSlot = m_slotCount;
        bool placed = PlaceBlocks(pending, pendingCount, firstSlot);
        s_cachingStats.m_blocksQueued += pendingCount;
        if (!placed)
        {
            // The failed attempt flushed the region, so this one starts at the base with no slots
            // used; it fails when the pending blocks together exceed the region.
            placed = PlaceBlocks(pending, pendingCount, firstSlot);
            s_cachingStats.m_blocksQueued += pendingCount;
        }
        if (!placed)
            KSW_FATAL("Texture slot not found, texture %s too large (max %fk)\n", texture->GetName().c_str(),
                      GetSizeBlocks() * 256 / 1024.0);
        ++s_cachingStats.m_loadsCompleted;
        ++s_cachingStats.m_loadsCompleted2;

        // Sized for every block of the texture, an upper bound when some are already resident; the
        // list is then ended at the write pointer actually reached.
        uint32_t bytes = static_cast<uint32_t>(texture->GetDMASize() +
                                               spTextureNative_Playstation2::GetTextureFlushSize());
        uint32_t* write = reinterpret_cast<uint32_t*>(spPS2_ReserveDisplayList(bytes));
        for (int i = 0; i < pendingCount; ++i)
            write = spTextureNative_Playstation2::QueueTextureDMA(write, pending[i],
                                                                  pending[i]->m_slot->m_address);
        write = spTextureNative_Playstation2::QueueTextureFlush(write, false);
        spPS2_SetCurrentVU1Task(write);
    }
    g_textureManagerTime += kswProfiler::GetCurrentTime() - started;
}

spDefaultTextureRegion::spDefaultTextureRegion(const spVideoMemoryRange& range)
    : spRoundRobinTextureRegion(range)
{
    s_instance = this;
    SetName("DefaultTextureRegion");
    SetNotAnAnchor(true);
}

spDefaultTextureRegion::~spDefaultTextureRegion()
{
    // A default region constructed later has replaced the instance and must stay registered.
    if (s_instance == this)
        s_instance = nullptr;
}
