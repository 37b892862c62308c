/*
 * Places all image blocks of a texture group in GS memory ahead of time and records their upload
 * as one DMA chain, so that loading the group later costs a single DMA call. CaptureTextureGroup
 * chooses the addresses, notes them as slots in the group's capture and writes the chain; Load
 * then appends a call to it. BeginStateBlockCompile makes the recorded addresses current again
 * while state blocks are compiled, and EndStateBlockCompile undoes that. Addresses count 256-byte
 * blocks, while memory sizes are in bytes. Render targets are kept out of the chain.
 */
#include "render/extras/textures/SP_TextureGroup.h"

#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include "render/device/SP_PerformanceManager.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_RenderScheme.h"
#include "render/device/SP_RenderSurface.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"

#include "platform/lib/DMA_Library.h"

#include <algorithm>

// Set between BeginStateBlockCompile and EndStateBlockCompile, null otherwise.
spTextureGroup* g_compilingTextureGroup = nullptr;
bool g_textureGroupAlphaFadeEnable = true;

namespace
{
int g_textureGroupCounter = 0;
// Holds one saved switch value, so compiles must not be nested: a second Begin would overwrite it.
bool s_oldValue = false;

// GS formats of the top bits of 32-bit memory, and of the 8- and 4-bit images they hold.
constexpr int c_psmt8 = 19;
constexpr int c_psmt4 = 20;
// These formats use only the top byte of each 32-bit word: 8H all of it, 4HL bits 24 to 27, 4HH
// bits 28 to 31. 24-bit texels leave that byte unused, so both can share the same blocks.
constexpr int c_psmt8h = 27;
constexpr int c_psmt4hl = 36;
constexpr int c_psmt4hh = 44;

constexpr uint64_t c_dmaCall = 5;

// Textures of groups are the console's native textures.
spTextureNative_Playstation2* Native(spTexture* texture)
{
    return static_cast<spTextureNative_Playstation2*>(texture);
}

bool IsRenderTarget(const spTexture* texture)
{
    return texture->HasOption(spTexture::Option_RenderTarget);
}

// n blocks of the device's palette ring: at its pointer, or at its base when they would pass its top.
int TakeHigh8PaletteArea(int blocks)
{
    // With base 100, top 110 and pointer 108, a request for 4 blocks would end at 112, so it gets
    // 100 and the pointer moves to 104. After a wrap, older palettes are overwritten. The caller
    // must make sure the request fits between base and top.
    if (g_high8PaletteAreaPtr + blocks > g_high8PaletteAreaTop)
        g_high8PaletteAreaPtr = g_high8PaletteAreaBase;
    int address = g_high8PaletteAreaPtr;
    g_high8PaletteAreaPtr += blocks;
    return address;
}

// The block stops being resident; the slot that held it elsewhere is freed, so that the other
// region's flush cannot take it out of this one later.
void LeaveSlot(spTextureNative_Playstation2_ImageData* block)
{
    if (!block->m_resident)
        return;
    // Cleared only if the slot still names this block, as it may have been given to another since.
    if (block->m_slot != nullptr && block->m_slot->m_imageData == block)
        block->m_slot->m_imageData = nullptr;
    block->RemovedFromGSMem();
}
} // namespace

// The result doubles as the placement order: 0 for whole-word formats, 1 for 24-bit, 2 for 8-bit,
// 3 for 4-bit. 24-bit blocks thus come before the indexed ones that fill their free top byte.
int ConvertTextureFormatToType(int format)
{
    switch (format)
    {
    case c_psmt4:
    case c_psmt4hl:
    case c_psmt4hh:
        return 3;
    case c_psmt8:
    case c_psmt8h:
        return 2;
    case 1:
        return 1;
    default:
        return 0;
    }
}

bool ImageOrderComparator(const spTextureNative_Playstation2_ImageData* a,
                          const spTextureNative_Playstation2_ImageData* b)
{
    int typeA = ConvertTextureFormatToType(a->m_renderFormat);
    int typeB = ConvertTextureFormatToType(b->m_renderFormat);
    if (typeA != typeB)
        return typeA < typeB;
    // Within a type the larger block goes first, so that smaller ones can use up what space is
    // left.
    return a->m_blocks > b->m_blocks;
}

// ---- group

spTextureGroup::spTextureGroup() : m_name(kswFormatString("Texture Group #%d", ++g_textureGroupCounter)) {}

spTextureGroup::~spTextureGroup()
{
    // This may flush the member textures, so they must still exist when the group is destroyed.
    ReleaseCapture();
}

void spTextureGroup::AddTexture(spTexture* texture)
{
    if (texture == nullptr || IsRenderTarget(texture) ||
        std::find(m_textures.begin(), m_textures.end(), texture) != m_textures.end())
        return;
    m_textures.push_back(texture);
    // The old chain does not contain the new texture, so it is dropped and the group has to be
    // captured again.
    ReleaseCapture();
    m_memorySize += texture->GetMemorySize();
    m_dmaSize += Native(texture)->GetDMASize();
}

void spTextureGroup::UpdateSizes()
{
    m_memorySize = 0;
    m_dmaSize = 0;
    for (spTexture* texture : m_textures)
    {
        m_memorySize += texture->GetMemorySize();
        m_dmaSize += Native(texture)->GetDMASize();
    }
}

spTextureGroupCapture* spTextureGroup::CreateCapture()
{
    if (m_capture == nullptr)
    {
        m_capture = new spTextureGroupCapture(*this);
        // The capture draws into the scheme's current frame buffer.
        if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance(); device != nullptr)
        {
            spRenderScheme* scheme = device->GetRenderScheme();
            if (spFrameBuffer* frame = scheme != nullptr ? scheme->GetFrameBuffer(1) : nullptr)
                device->SetRenderTarget(frame);
        }
        // The buffer is sized from m_dmaSize, so UpdateSizes should have run since the textures
        // last changed. The extra bytes are for the flush queued at the end of the chain.
        m_capture->CreateCaptureBuffer(m_dmaSize + spTextureNative_Playstation2::GetTextureFlushSize());
        m_loaded = 0;
    }
    return m_capture;
}

void spTextureGroup::ReleaseCapture()
{
    if (m_capture == nullptr)
        return;
    m_loaded = 0;
    if (m_flushOnRelease != 0)
        for (spTexture* texture : m_textures)
            Native(texture)->Flush();
    delete m_capture;
    m_capture = nullptr;
}

void spTextureGroup::Load(spTextureGroupRegion* region)
{
    // Does nothing if the group is already marked loaded, was never captured, or the transfer
    // switch is off.
    if (m_loaded != 0 || m_capture == nullptr ||
        !spPerformanceManager::GetSwitch(spPerformanceSwitch_TextureGroupTransfer))
        return;
    // Groups whose memory this upload overwrites are unloaded first, since their texels will be
    // gone.
    if (region != nullptr)
        region->UnloadOverlappingGroups(this);
    // The low word carries the tag id in its top bits, the high word the address of the chain. The
    // chain is called where it lies, not copied, so the capture must live until the transfer is
    // done.
    const uint64_t tag =
        c_dmaCall << 28 | static_cast<uint64_t>(ee::DmaAddress(m_capture->GetCaptureBuffer())) << 32;
    // The tag fills half a quadword; the two zero words are VIF NOPs.
    const uint32_t call[4] = {static_cast<uint32_t>(tag), static_cast<uint32_t>(tag >> 32), 0, 0};
    spPS2_AppendDisplayList(call, sizeof(call));
    m_loaded = 1;
}

// ---- capture

spTextureGroupCapture::spTextureGroupCapture(spTextureGroup& group)
{
    int blocks = 0;
    for (int i = 0; i < group.GetTextureCount(); ++i)
        if (!IsRenderTarget(group.GetTexture(i)))
            blocks += Native(group.GetTexture(i))->ImageDataCount();
    // One slot for each image block and two to spare.
    m_slotCount = blocks + 2;
    m_slots = new spGSMemSlot[static_cast<size_t>(m_slotCount)];
    m_slotFormat = new int32_t[static_cast<size_t>(m_slotCount)];
    // Runs parallel to m_slots; -1 means the block is read in its own format.
    std::fill(m_slotFormat, m_slotFormat + m_slotCount, -1);
    m_nextFreeSlot = m_slots;
}

spTextureGroupCapture::~spTextureGroupCapture()
{
    spTextureNative_Playstation2::FreeDMAMem(m_captureBuffer);
    m_captureBuffer = nullptr;
    m_captureStart = -1;
    delete[] m_slots;
    delete[] m_slotFormat;
}

void spTextureGroupCapture::CreateCaptureBuffer(int bytes)
{
    spTextureNative_Playstation2::FreeDMAMem(m_captureBuffer);
    // Rounds up to whole words: 130 bytes take 33.
    m_captureBuffer = spTextureNative_Playstation2::AllocDMAMemWords((bytes + 3) / 4);
    m_captureBufferBytes = bytes;
}

spGSMemSlot* spTextureGroupCapture::FindSlot(const spTextureNative_Playstation2_ImageData* imageData) const
{
    // Slots are handed out in order, so the search stops at the first one not yet used.
    for (spGSMemSlot* slot = m_slots; slot != m_nextFreeSlot; ++slot)
        if (slot->m_imageData == imageData)
            return slot;
    return nullptr;
}

spGSMemSlot* spTextureGroupCapture::TakeSlot(int address, spTextureNative_Playstation2_ImageData* imageData,
                                             int readFormat)
{
    // When the slots are used up, the block is not marked resident and null is returned.
    if (GetSlotsUsed() >= m_slotCount)
        return nullptr;
    spGSMemSlot* slot = m_nextFreeSlot++;
    slot->m_address = address;
    slot->m_imageData = imageData;
    m_slotFormat[slot - m_slots] = readFormat;
    // Links the block back to its slot, which LeaveSlot and BeginStateBlockCompile later compare.
    imageData->AddedToGSMem(slot, readFormat);
    return slot;
}

// ---- region

spTextureGroupRegion::spTextureGroupRegion(int size, const spVideoObjectAllocationContext& context)
{
    if ((context.m_flags & c_highBitsContextFlag) != 0)
    {
        m_highBitsMode = 1;
        // A region for the top bits never grows; a capture that doesn't fit fails instead.
        m_regionFlags |= c_fixedSize;
    }
    Allocate(size, context);
    m_capturePointer = GetBaseAddress();
}

// Starts empty, and CaptureTextureGroup enlarges it as groups need room.
spTextureGroupRegion::spTextureGroupRegion()
{
    spVideoObjectAllocationContext context;
    context.m_mode = spVideoObjectAllocationContext::c_above;
    context.m_flags = 4;
    Allocate(0, context);
    m_capturePointer = GetBaseAddress();
}

void spTextureGroupRegion::HandleResize()
{
    // Converts the byte address of the range to blocks, so the next capture begins at the new
    // start.
    m_capturePointer = m_range.m_start / 256;
}

void spTextureGroupRegion::Flush()
{
    for (spTextureGroup* group : m_groups)
        group->Unload();
}

bool spTextureGroupRegion::UnloadOverlappingGroups(spTextureGroup* group)
{
    // A locked region unloads nothing and only reports whether it holds no groups.
    if ((m_regionFlags & c_locked) != 0)
        return m_groups.empty();
    const spTextureGroupCapture* capture = group->GetCapture();
    if (capture == nullptr)
        return true;
    const int start = capture->GetCaptureStart();
    const int end = start + group->GetMemorySize() / 256;
    // Overlapping groups are collected first and unloaded afterwards, so that meeting a locked one
    // leaves all of them loaded.
    m_unloadList.clear();
    m_unloadList.reserve(m_groups.size());
    for (spTextureGroup* other : m_groups)
    {
        const spTextureGroupCapture* otherCapture = other->GetCapture();
        if (other == group || otherCapture == nullptr)
            continue;
        const int otherStart = otherCapture->GetCaptureStart();
        const int otherEnd = otherStart + other->GetMemorySize() / 256;
        // The ends are exclusive: groups at 100 to 120 and 120 to 140 do not overlap.
        if (start < otherEnd && otherStart < end)
        {
            if (other->IsLocked())
                return false;
            m_unloadList.push_back(other);
        }
    }
    for (spTextureGroup* other : m_unloadList)
        other->Unload();
    return true;
}

bool spTextureGroupRegion::CaptureTextureGroup(spTextureGroup* group)
{
    // Sizes as the textures are now: one loaded after it was added must not overrun the chain.
    group->UpdateSizes();
    const int base = GetBaseAddress();
    const int size = GetSizeBlocks();
    const int needed = group->GetMemorySize() / 256;
    if (m_highBitsMode == 0)
    {
        // With base 1000, size 512 and the pointer at 1400, a group of 200 blocks would reach 600
        // past the base, so placement starts over at 1000, where it fits.
        if (m_capturePointer + needed - base > size && (m_regionFlags & c_noWrap) == 0)
            m_capturePointer = base;
        // Still too large even after a possible wrap: a fixed region gives up here, while any
        // other goes on and is enlarged at the end.
        if (m_capturePointer + needed - base > size)
        {
            if ((m_regionFlags & c_fixedSize) != 0)
            {
                group->ReleaseCapture();
                return false;
            }
            if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance(); device != nullptr)
                device->FlushTextureMemory();
        }
    }

    // CreateCapture returns an existing capture unchanged, so the old one must go first to get
    // fresh slots and a buffer of the right size.
    group->ReleaseCapture();
    if (group->GetTextureCount() == 0)
        return false;
    spTextureGroupCapture* capture = group->CreateCapture();
    capture->SetCaptureStart(m_capturePointer);

    std::vector<spTextureNative_Playstation2_ImageData*> blocks;
    for (int i = 0; i < group->GetTextureCount(); ++i)
    {
        spTexture* texture = group->GetTexture(i);
        if (IsRenderTarget(texture))
            continue;
        spTextureNative_Playstation2_ImageDataList list;
        Native(texture)->ImageDataListAll(list);
        for (int b = 0; b < list.m_count; ++b)
        {
            if (list.m_imageData[b] == nullptr)
                continue;
            // The block is about to get a new address, so its previous residency ends here.
            LeaveSlot(list.m_imageData[b]);
            blocks.push_back(list.m_imageData[b]);
        }
    }
    // Stable, so blocks of equal type and size keep the order of the textures.
    std::stable_sort(blocks.begin(), blocks.end(), ImageOrderComparator);

    // c is the first block free for whole words, h1 the first with bits 24 to 27 free, h2 the
    // first with bits 28 to 31 free. What lies between h1 or h2 and c is the unused top of 24-bit
    // texels. In high-bits mode c starts at the region's far end, which offers the whole region's
    // top bits.
    int c = m_highBitsMode != 0 ? m_capturePointer + size : m_capturePointer;
    int h1 = m_capturePointer;
    int h2 = m_capturePointer;
    std::vector<uint8_t> placed(blocks.size(), 0);
    uint32_t* write = capture->GetCaptureBuffer();
    // The first pass fills free top bits and skips what does not fit there; the second places the
    // skipped blocks in memory of their own.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            if (placed[i] != 0)
                continue;
            spTextureNative_Playstation2_ImageData* block = blocks[i];
            const int count = block->m_blocks;
            int type = ConvertTextureFormatToType(block->m_renderFormat);
            // Texels converted into a 16- or 32-bit upload layout fill whole words: they keep that
            // transfer format and never share memory with 24-bit texels.
            if ((type == 2 || type == 3) && block->m_transferFormat != block->m_renderFormat)
            {
                if (m_highBitsMode != 0)
                {
                    group->ReleaseCapture();
                    return false;
                }
                type = 0;
            }
            int address = c;
            int format = -1; // the block's own
            if (type == 2 || type == 3)
            {
                if (c != h1 || c != h2)
                {
                    // 4-bit blocks take whichever half reaches less far. 8-bit blocks need both
                    // halves, which are still level here because they sort ahead of the 4-bit
                    // ones.
                    address = type == 3 ? std::min(h1, h2) : h1;
                    // Only the top byte of each word holds indices, so an 8-bit image spans 4
                    // times its own blocks and a 4-bit one 8 times: 4 blocks of 4-bit texels cover
                    // 32.
                    const int end = address + (type == 3 ? 8 : 4) * count;
                    if (c < end)
                    {
                        if (m_highBitsMode != 0)
                        {
                            group->ReleaseCapture();
                            return false;
                        }
                        // Too long for the gap, but a later, smaller block may still fit.
                        continue;
                    }
                    if (type == 2)
                    {
                        format = c_psmt8h;
                        h1 = h2 = end;
                    }
                    else if (h1 < h2)
                    {
                        format = c_psmt4hl;
                        h1 = end;
                    }
                    else
                    {
                        format = c_psmt4hh;
                        h2 = end;
                    }
                }
                else
                {
                    // No free top bits, so the image gets its own blocks and all three marks move
                    // on together.
                    c += count;
                    h1 = h2 = c;
                }
            }
            else if (type == 1)
            {
                // h1 and h2 stay behind, which opens the top byte of these blocks to indexed
                // images.
                c += count;
            }
            else if (m_highBitsMode != 0)
            {
                // Whole words cannot go into top bits, so in this mode they take space from the
                // palette ring. The size check comes first because the ring only wraps and never
                // refuses.
                if (count > g_high8PaletteAreaTop - g_high8PaletteAreaBase)
                {
                    group->ReleaseCapture();
                    return false;
                }
                address = TakeHigh8PaletteArea(count);
            }
            else
            {
                c += count;
                // Whole-word texels use the top byte too, so any gap before them is given up.
                h1 = h2 = c;
            }
            placed[i] = 1;
            capture->TakeSlot(address, block, format);
            write = spTextureNative_Playstation2::QueueTextureDMA(write, block, address, format);
        }
        // What the first pass could not fit into free top bits goes after everything placed.
        const int top = std::max({c, h1, h2});
        c = h1 = h2 = top;
    }
    spTextureNative_Playstation2::QueueTextureFlush(write, true);

    // The next group captured starts behind this one.
    m_capturePointer = std::max({c, h1, h2});
    if (m_capturePointer - base <= size)
        return true;
    if ((m_regionFlags & c_fixedSize) != 0)
    {
        group->ReleaseCapture();
        return false;
    }
    spVideoObjectAllocationContext context;
    context.m_anchor = this;
    context.m_mode = spVideoObjectAllocationContext::c_atStart;
    context.m_flags = 4;
    // Grows the region to what the captures have used, converted from blocks to bytes.
    Allocate((m_capturePointer - base) * 256, context);
    return true;
}

void spTextureGroupRegion::BeginStateBlockCompile(spTextureGroup* group)
{
    m_compiledGroup = group;
    g_compilingTextureGroup = group;
    const spTextureGroupCapture* capture = group->GetCapture();
    for (int i = 0; capture != nullptr && i < group->GetTextureCount(); ++i)
    {
        spTexture* texture = group->GetTexture(i);
        if (IsRenderTarget(texture))
            continue;
        spTextureNative_Playstation2_ImageDataList list;
        Native(texture)->ImageDataListAll(list);
        for (int b = 0; b < list.m_count; ++b)
        {
            spTextureNative_Playstation2_ImageData* block = list.m_imageData[b];
            if (block == nullptr)
                continue;
            spGSMemSlot* slot = capture->FindSlot(block);
            // A block resident at another address leaves that slot before it takes the captured
            // one. A block the capture doesn't know has a null slot and ends up not resident.
            if (block->m_slot != slot)
                LeaveSlot(block);
            if (slot != nullptr)
                block->AddedToGSMem(slot, capture->GetSlotFormat(slot));
        }
    }
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance(); device != nullptr)
    {
        (void)device->GetTextureRegion();
        device->SetTextureRegion(this);
    }
    s_oldValue = g_ps2StateBlocksEnabled;
    g_ps2StateBlocksEnabled = true;
}

void spTextureGroupRegion::EndStateBlockCompile()
{
    // Puts back the switch value that BeginStateBlockCompile saved.
    g_ps2StateBlocksEnabled = s_oldValue;
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance(); device != nullptr)
        device->SetTextureRegion(nullptr);
    // The captured addresses count only during the compile, so the group's textures are flushed
    // again, apart from system textures.
    if (m_compiledGroup != nullptr)
        for (int i = 0; i < m_compiledGroup->GetTextureCount(); ++i)
            if (!m_compiledGroup->GetTexture(i)->HasOption(spTexture::Option_System))
                Native(m_compiledGroup->GetTexture(i))->Flush();
    m_compiledGroup = nullptr;
    g_compilingTextureGroup = nullptr;
}
