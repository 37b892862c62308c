#pragma once
// Ranges of GS memory into which the image blocks of native textures are loaded on demand. The
// round-robin region fills its range from a cursor and, when a texture no longer fits, evicts every
// texture at once and starts again at its base; the default region is the round-robin region every
// ordinary texture goes through.

#include "render/device/SP_VideoMemory.h"
#include "render/extras/textures/SP_GSMemSlot.h"

#include <cstdint>

class spTextureNative_Playstation2;

// Caching statistics of all regions; Reset runs at the start of every frame.
struct spCachingStats
{
    int32_t m_flushes = 0;
    int32_t m_loadRequests = 0;
    int32_t m_mostLoadRequests = 0;
    int32_t m_totalLoadRequests = 0;
    int32_t m_loadsCompleted = 0;
    int32_t m_loadsCompleted2 = 0;
    int32_t m_blocksQueued = 0;
    int32_t m_bytesLoaded = 0;
    int32_t m_mostBytesLoaded = 0;
    float m_totalBytesLoaded = 0.0f;
    int32_t m_last = 0; // cleared by each region's construction

    void Reset();
};

class spTextureRegion : public spVideoMemoryObject
{
public:
    static constexpr uint32_t c_locked = 1;

    // Placed in the render device's current video partition, named "Texture Region #n".
    spTextureRegion();

    virtual void Flush() {}
    virtual void LoadTexture(spTextureNative_Playstation2* texture);
    virtual int GetBaseAddress() const { return m_range.m_start / 256; }
    virtual int GetSizeBlocks() const { return m_range.m_end / 256 - m_range.m_start / 256; }

    uint32_t GetRegionFlags() const { return m_regionFlags; }
    void SetRegionFlags(uint32_t flags) { m_regionFlags = flags; }

    static spCachingStats s_cachingStats;

protected:
    uint32_t m_regionFlags = 0;
};

class spRoundRobinTextureRegion : public spTextureRegion
{
public:
    static constexpr int c_slotCapacity = 1024;

    explicit spRoundRobinTextureRegion(const spVideoMemoryRange& range);
    // Flushes, then frees the slot table.
    ~spRoundRobinTextureRegion() override;

    // Uploads the blocks of the texture that are not resident; flushes when they do not fit.
    void LoadTexture(spTextureNative_Playstation2* texture) override;
    // Every block leaves GS memory; the cursor returns to the base.
    void Flush() override;

    int GetCursor() const { return m_cursor; }
    int GetSlotCount() const { return m_slotCount; }
    const spGSMemSlot& GetSlot(int index) const { return m_slots[index]; }

    // Frees every slot of every round-robin region that names the block, which its texture is about
    // to free: a block a texture flushed is no longer resident, but its slot here still names it.
    static void ForgetBlock(const spTextureNative_Playstation2_ImageData* block);

private:
    // Places the pending blocks from the cursor; false when one overflowed the region.
    bool PlaceBlocks(spTextureNative_Playstation2_ImageData* const* pending, int count, int& firstSlot);

    int m_cursor = 0;
    spGSMemSlot* m_slots = nullptr;
    int m_slotCapacity = c_slotCapacity;
    int m_slotCount = 0;
    // The live round-robin regions.
    spRoundRobinTextureRegion* m_nextRegion = nullptr;
    static spRoundRobinTextureRegion* s_regions;
};

class spDefaultTextureRegion : public spRoundRobinTextureRegion
{
public:
    explicit spDefaultTextureRegion(const spVideoMemoryRange& range);
    ~spDefaultTextureRegion() override;

    static spDefaultTextureRegion* s_instance;
};

// Seconds spent loading textures: g_textureManagerTime of the render device.
