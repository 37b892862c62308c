#pragma once
// Texture groups: named sets of native textures placed in GS memory together. Capturing a group into
// a texture-group region lays out all its image blocks once and records their uploads as one
// prebuilt DMA chain, so that loading the group later costs a single DMA call into that chain.
// 8- and 4-bit images may share GS memory with 24-bit ones, in the top bits the 24-bit texels leave
// free.

#include "render/extras/textures/SP_GSMemSlot.h"
#include "render/extras/textures/SP_TextureRegion.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class spTexture;
class spTextureGroupCapture;
class spTextureGroupRegion;
class spTextureNative_Playstation2_ImageData;

class spTextureGroup
{
public:
    // Named "Texture Group #n".
    spTextureGroup();
    // Releases the capture.
    ~spTextureGroup();

    spTextureGroup(const spTextureGroup&) = delete;
    spTextureGroup& operator=(const spTextureGroup&) = delete;

    // Render targets and textures already in the group are ignored; adding a texture drops the
    // capture.
    void AddTexture(spTexture* texture);
    spTexture* GetTexture(int index) const { return m_textures[static_cast<size_t>(index)]; }
    int GetTextureCount() const { return static_cast<int>(m_textures.size()); }
    // Bytes of GS memory and of upload packets of the textures, as they were added.
    int GetMemorySize() const { return m_memorySize; }
    int GetDMASize() const { return m_dmaSize; }
    // Takes the textures' sizes again (a texture may have loaded since it was added).
    void UpdateSizes();

    void SetName(const char* name) { m_name = name; }
    const kswString& GetName() const { return m_name; }

    void Lock() { ++m_lockCount; }
    void Unlock() { --m_lockCount; }
    bool IsLocked() const { return m_lockCount > 0; }

    spTextureGroupCapture* GetCapture() const { return m_capture; }
    // A capture and its buffer, when the group has none yet.
    spTextureGroupCapture* CreateCapture();
    // Drops the capture: not loaded; the textures leave GS memory when flush on release is set.
    void ReleaseCapture();

    // Calls the capture's upload chain from the frame's display list, once until the group is unloaded.
    void Load(spTextureGroupRegion* region);
    void Unload() { m_loaded = 0; }
    bool IsLoaded() const { return m_loaded != 0; }

    bool GetFlushOnRelease() const { return m_flushOnRelease != 0; }

private:
    std::vector<spTexture*> m_textures;
    int32_t m_memorySize = 0;
    int32_t m_dmaSize = 0;
    spTextureGroupCapture* m_capture = nullptr;
    int32_t m_lockCount = 0;
    kswString m_name;
    uint8_t m_loaded = 0;
    uint8_t m_flushOnRelease = 1;
};

// Where one group was laid out, and its upload chain.
class spTextureGroupCapture
{
public:
    // A slot for every image block of the group's textures (render targets left out), plus two.
    explicit spTextureGroupCapture(spTextureGroup& group);
    // Frees the buffer and the slots.
    ~spTextureGroupCapture();

    spTextureGroupCapture(const spTextureGroupCapture&) = delete;
    spTextureGroupCapture& operator=(const spTextureGroupCapture&) = delete;

    // DMA memory for the upload chain.
    void CreateCaptureBuffer(int bytes);
    uint32_t* GetCaptureBuffer() const { return m_captureBuffer; }
    int GetCaptureBufferBytes() const { return m_captureBufferBytes; }

    int GetCaptureStart() const { return m_captureStart; }
    void SetCaptureStart(int address) { m_captureStart = address; }

    int GetSlotCount() const { return m_slotCount; }
    int GetSlotsUsed() const { return static_cast<int>(m_nextFreeSlot - m_slots); }
    const spGSMemSlot& GetSlot(int index) const { return m_slots[index]; }
    // The slot that holds the block, or null.
    spGSMemSlot* FindSlot(const spTextureNative_Playstation2_ImageData* imageData) const;
    // The next free slot takes the block at the address, where the GS reads it in that format (-1:
    // its own); the block becomes resident there. Null when every slot is taken.
    spGSMemSlot* TakeSlot(int address, spTextureNative_Playstation2_ImageData* imageData, int readFormat);
    int GetSlotFormat(const spGSMemSlot* slot) const { return m_slotFormat[slot - m_slots]; }

private:
    uint32_t* m_captureBuffer = nullptr;
    int32_t m_captureBufferBytes = 0;
    int32_t m_captureStart = -1;
    spGSMemSlot* m_slots = nullptr;
    int32_t m_slotCount = 0;
    spGSMemSlot* m_nextFreeSlot = nullptr;
    int32_t* m_slotFormat = nullptr; // per slot: the format the GS reads the block as there, -1 its own
};

// A region of GS memory that holds whole captured texture groups.
class spTextureGroupRegion : public spTextureRegion
{
public:
    // Region flags (bit 0, locked, is the base's).
    static constexpr uint32_t c_fixedSize = 2; // a capture that does not fit fails instead of growing
    static constexpr uint32_t c_noWrap = 4;    // the capture pointer never wraps to the base
    // The allocation-context flag value that asks for high-bits mode.
    static constexpr int32_t c_highBitsContextFlag = 16;

    // Allocated size bytes under the context in the device's video partition; high-bits mode (with
    // a fixed size) when the context's flags hold 16.
    spTextureGroupRegion(int size, const spVideoObjectAllocationContext& context);
    // Empty, after the last object of the partition; grows as groups are captured.
    spTextureGroupRegion();

    void AddTextureGroup(spTextureGroup* group) { m_groups.push_back(group); }
    spTextureGroup* GetTextureGroup(int index) const { return m_groups[static_cast<size_t>(index)]; }
    int GetTextureGroupCount() const { return static_cast<int>(m_groups.size()); }

    void SetCapturePointer(int address) { m_capturePointer = address; }
    int GetCapturePointer() const { return m_capturePointer; }
    bool IsHighBitsMode() const { return m_highBitsMode != 0; }

    // Lays the group's image blocks out from the capture pointer and records their uploads; false
    // when the group is empty, does not fit a fixed-size region, or (high-bits mode) an 8- or 4-bit
    // block finds no room. The group then has no capture.
    bool CaptureTextureGroup(spTextureGroup* group);
    // Unloads every other captured group whose memory overlaps the group's; false, unloading
    // nothing, when one of them is locked. A locked region unloads nothing.
    bool UnloadOverlappingGroups(spTextureGroup* group);

    // Around the compilation of the group's render-state blocks: the group's textures are resident
    // where the capture put them, this region is the device's texture region and state blocks are on.
    void BeginStateBlockCompile(spTextureGroup* group);
    void EndStateBlockCompile();
    spTextureGroup* GetCompiledGroup() const { return m_compiledGroup; }

    // The capture pointer goes to the new start.
    void HandleResize() override;
    // Every group of the region is unloaded.
    void Flush() override;
    // Textures reach this region only in groups.
    void LoadTexture(spTextureNative_Playstation2*) override {}

private:
    uint8_t m_highBitsMode = 0;
    std::vector<spTextureGroup*> m_groups;
    int32_t m_capturePointer = 0;
    spTextureGroup* m_compiledGroup = nullptr;
    std::vector<spTextureGroup*> m_unloadList;
};

// The class of a GS format for laying blocks out: 3 for 4-bit, 2 for 8-bit, 1 for 24-bit, 0 for
// every other format.
int ConvertTextureFormatToType(int format);
// Lower class first; within a class, more GS blocks first.
bool ImageOrderComparator(const spTextureNative_Playstation2_ImageData* a,
                          const spTextureNative_Playstation2_ImageData* b);

// The group whose render-state blocks are being compiled, or null.
extern spTextureGroup* g_compilingTextureGroup;

// The switch for alpha fading of texture groups: on until the game's render-state set-up turns it off.
extern bool g_textureGroupAlphaFadeEnable;
