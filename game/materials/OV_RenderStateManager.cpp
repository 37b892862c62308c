/*
 * Carries each requested block change from a free setter function to the block itself. The setters
 * build a change record and pass it to Queue, which hands it to the manager, or writes it straight
 * into the block when there is none. The manager keeps colour changes in one array and blend
 * changes in two that trade places in BeginFrame, where the waiting records are written. The
 * getters start from what the block holds and lay the waiting records over it in queue order, so
 * callers read back what they last asked for.
 */
#include "game/materials/OV_RenderStateManager.h"

#include "game/materials/OV_RegulatedRenderState.h"

#include "render/device/SP_Material.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/extras/textures/SP_TextureGroup.h"

#include "shell/SH_GameConfig.h"

#include <utility>

// These values hold until the first Set. PS2_32BitVertexColour starts true here and follows the
// configuration from then on.
int32_t ovRenderStateDefault::DitherMatrixType = 0;
bool ovRenderStateDefault::PS2_32BitVertexColour = true;
int32_t ovRenderStateDefault::TextureFilterMode = 1;
int32_t ovRenderStateDefault::PixelBlend_StraightAlphaMin = 1;
int32_t ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin = 132;

ovRenderStateManager* ovRenderStateManager::s_instance = nullptr;

namespace
{

// Block colours are held alpha, red, green, blue, as spColor is.
void ToBlockColour(const spColor& colour, float out[4])
{
    // Alpha goes first: red 1, green 0.5, blue 0 and alpha 0.25 become {0.25, 1, 0.5, 0}.
    out[0] = colour.a;
    out[1] = colour.r;
    out[2] = colour.g;
    out[3] = colour.b;
}

// What a block holds now; a null block reads as opaque, modulated and white.
spPixelBlendMode ReadPixelBlend(const void* block)
{
    return block != nullptr ? static_cast<spPixelBlendMode>(spRenderStateBlockUtility::GetPixelBlend(block))
                            : spPixelBlendMode_Opaque;
}

spTextureBlendMode ReadTextureBlend(const void* block)
{
    return block != nullptr
               ? static_cast<spTextureBlendMode>(spRenderStateBlockUtility::GetTextureBlend(block))
               : spTextureBlendMode_Modulate;
}

spColor ReadColour(const void* block)
{
    if (block == nullptr)
        return spColorWhite;
    float stored[4];
    spRenderStateBlockUtility::GetDiffuseAndOpacity(block, stored);
    // Undoes the order of ToBlockColour: spColor takes red, green, blue, alpha, so the stored
    // alpha at index 0 goes last.
    return spColor(stored[1], stored[2], stored[3], stored[0]);
}

void Queue(const ovRenderStateBlockChange& change)
{
    if (ovRenderStateManager* manager = ovRenderStateManager::GetInstance())
        manager->QueueRenderStateBlockChangeQueue(change);
    else
        change.Apply();
}

} // namespace

void ovRenderStateDefault::Set()
{
    DitherMatrixType = 0;
    PS2_32BitVertexColour = shConfiguration().m_preciseVertexColor;
    TextureFilterMode = spTextureFilterMode_Bilinear;
    PixelBlend_StraightAlphaMin = 1;
    PixelBlend_AlphaMultiplyDestinationMin = 132;
}

// A null block is an ordinary case here: a full blend queue clears the block of entries it has
// already written, and BeginFrame still runs over them.
void ovRenderStateBlockChange::Apply() const
{
    if (m_block == nullptr)
        return;
    float colour[4];
    ToBlockColour(m_colour, colour);
    switch (m_kind)
    {
    case Kind_PixelBlend:
        spRenderStateBlockUtility::SetPixelBlend(m_block, m_pixelBlendMode);
        break;
    case Kind_TextureBlend:
        spRenderStateBlockUtility::SetTextureBlend(m_block, m_textureBlendMode);
        break;
    case Kind_DiffuseAndOpacity:
        spRenderStateBlockUtility::SetDiffuseAndOpacity(m_block, colour);
        break;
    case Kind_DiffuseNoOpacity:
        spRenderStateBlockUtility::SetDiffuseNoOpacity(m_block, colour);
        break;
    case Kind_Opacity:
        // Takes alpha straight from the colour, because the red, green and blue of an opacity
        // change are only filler.
        spRenderStateBlockUtility::SetOpacity(m_block, m_colour.a);
        break;
    default:
        break;
    }
}

// Works on a copy and leaves the block alone, so the getter can chain it over the queue. From
// opaque white, a diffuse-no-opacity change to red and then an opacity change to 0.5 give (1, 0,
// 0, 0.5); the red change's own alpha is ignored.
spColor ovRenderStateBlockChange::Apply(const spColor& colour, const void* block) const
{
    if (m_block != block)
        return colour;
    spColor result = colour;
    switch (m_kind)
    {
    case Kind_Opacity:
        result.a = m_colour.a;
        break;
    case Kind_DiffuseNoOpacity:
        result.r = m_colour.r;
        result.g = m_colour.g;
        result.b = m_colour.b;
        break;
    case Kind_DiffuseAndOpacity:
        result = m_colour;
        break;
    default:
        break;
    }
    return result;
}

// Each queue is an array of 512 default records, with a null block and Kind_None, which the
// manager owns until its destructor. The defaults must be set before ApplyDefaultBlock, which
// sends whatever the statics hold.
ovRenderStateManager::ovRenderStateManager()
    : m_currentBlendQueue(new ovRenderStateBlockChange[c_capacity]),
      m_nextBlendQueue(new ovRenderStateBlockChange[c_capacity]),
      m_colourQueue(new ovRenderStateBlockChange[c_capacity]), m_environment(nullptr)
{
    s_instance = this;
    m_environment = new ovRegulatedRenderStateEnvironment;
    ovRenderStateDefault::Set();
    ApplyDefaultBlock();
}

ovRenderStateManager::~ovRenderStateManager()
{
    // Set runs first so that the device is left with the standard values even if the statics were
    // changed meanwhile.
    ovRenderStateDefault::Set();
    ApplyDefaultBlock();
    delete m_environment;
    delete[] m_currentBlendQueue;
    delete[] m_nextBlendQueue;
    delete[] m_colourQueue;
    if (s_instance == this)
        s_instance = nullptr;
}

void ovRenderStateManager::InitialiseDevice()
{
    if (spRenderDeviceBase* device = spRenderDeviceBase::GetInstance())
        device->SetRenderOption(spRenderOption_DistanceAlphaFade, false);
    // Set even when there is no device, since this flag is a global and not device state.
    g_textureGroupAlphaFadeEnable = false;
    ApplyDefaultBlock();
}

void ovRenderStateManager::ApplyDefaultBlock()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    // Without a device nothing is sent or remembered, so the block has to be sent again once one
    // exists, as InitialiseDevice does.
    if (device == nullptr)
        return;
    device->SetRenderState(spRenderState_DitherMatrixType, ovRenderStateDefault::DitherMatrixType);
    device->SetRenderOption(spRenderOption_VertexColor32, ovRenderStateDefault::PS2_32BitVertexColour);
    device->SetRenderState(spRenderState_TextureFilterMode, ovRenderStateDefault::TextureFilterMode);
    // Each minimum belongs to the blend mode current when it is set.
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    device->SetRenderState(spRenderState_PixelBlend_StraightAlphaMin,
                           ovRenderStateDefault::PixelBlend_StraightAlphaMin);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_AlphaMultiplyDestination);
    device->SetRenderState(spRenderState_PixelBlend_AlphaMultiplyDestinationMin,
                           ovRenderStateDefault::PixelBlend_AlphaMultiplyDestinationMin);
    // The blend mode was changed only to reach the two minimums. The caller's earlier mode is not
    // restored, so code that needs another mode must set it after this call.
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
}

void ovRenderStateManager::ApplyBaseState()
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    device->SetTexture(0, nullptr);
    device->SetMaterial(spMaterialDefault);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Opaque);
    device->SetRenderState(spRenderState_TextureBlendMode, spTextureBlendMode_Modulate);
    device->SetRenderState(spRenderState_TextureFilterMode, spTextureFilterMode_Bilinear);
    device->SetRenderState(spRenderState_StateBlockMode, 0);
    device->SetRenderOption(spRenderOption_DepthWrite, true);
    device->SetRenderOption(spRenderOption_DepthTest, true);
    // Runs last, so the filter mode in ovRenderStateDefault has the final say over the bilinear
    // mode set above.
    ApplyDefaultBlock();
}

// The order matters: the older blend queue is written and emptied before the swap makes the newer
// one current. With 3 current and 2 next entries, the 3 are written, the 2 become current and wait
// one more frame, and the next queue starts at 0.
void ovRenderStateManager::BeginFrame()
{
    ApplyBaseState();
    for (int32_t i = 0; i < m_currentBlendCount; ++i)
        m_currentBlendQueue[i].Apply();
    m_currentBlendCount = 0;
    for (int32_t i = 0; i < m_colourCount; ++i)
        m_colourQueue[i].Apply();
    m_colourCount = 0;
    std::swap(m_currentBlendQueue, m_nextBlendQueue);
    // The counts must move together with their arrays. The current count is already 0 here, so the
    // new next queue begins empty.
    std::swap(m_currentBlendCount, m_nextBlendCount);
}

void ovRenderStateManager::EndFrame() {}

void ovRenderStateManager::QueueRenderStateBlockChangeQueue(const ovRenderStateBlockChange& change)
{
    if (change.IsColourChange())
    {
        // The count is both the number of entries and the next free index, so valid slots run from
        // 0 to 511.
        if (m_colourCount < m_capacity)
            m_colourQueue[m_colourCount++] = change;
        else
            change.Apply();
        return;
    }
    if (m_nextBlendCount < m_capacity)
    {
        m_nextBlendQueue[m_nextBlendCount++] = change;
        return;
    }
    // Full: the block's pending blend changes go first, in their order, so that this one is the
    // block's newest state; they are then skipped when their frame comes.
    for (ovRenderStateBlockChange* queue : {m_currentBlendQueue, m_nextBlendQueue})
    {
        const int32_t count = queue == m_currentBlendQueue ? m_currentBlendCount : m_nextBlendCount;
        for (int32_t i = 0; i < count; ++i)
            if (queue[i].m_block == change.m_block)
            {
                // Writes every kind of blend change for this block, not just the kind being
                // queued. The current queue is visited first because its entries are older.
                queue[i].Apply();
                // The slot is not freed, so the next queue stays full and further blend changes
                // also take this path until BeginFrame swaps the queues.
                queue[i].m_block = nullptr;
            }
    }
    change.Apply();
}

// The last match wins, so the next queue must be read after the current one: a block holding
// Opaque, with Alpha waiting in current and Add in next, gives Add. The member pointer selects the
// field that belongs to the kind, letting both blend getters share the search.
template <typename T>
T ovRenderStateManager::FoldBlendChanges(const void* block, ovRenderStateBlockChange::Kind kind, T value,
                                         T ovRenderStateBlockChange::*field) const
{
    for (int32_t i = 0; i < m_currentBlendCount; ++i)
        if (m_currentBlendQueue[i].m_block == block && m_currentBlendQueue[i].m_kind == kind)
            value = m_currentBlendQueue[i].*field;
    for (int32_t i = 0; i < m_nextBlendCount; ++i)
        if (m_nextBlendQueue[i].m_block == block && m_nextBlendQueue[i].m_kind == kind)
            value = m_nextBlendQueue[i].*field;
    return value;
}

spPixelBlendMode ovRenderStateManager::GetPixelBlend(const void* block) const
{
    // Null must not reach the fold: entries already written from a full queue have a null block
    // and would match it.
    if (block == nullptr)
        return ReadPixelBlend(block);
    return FoldBlendChanges(block, ovRenderStateBlockChange::Kind_PixelBlend, ReadPixelBlend(block),
                            &ovRenderStateBlockChange::m_pixelBlendMode);
}

spTextureBlendMode ovRenderStateManager::GetTextureBlend(const void* block) const
{
    if (block == nullptr)
        return ReadTextureBlend(block);
    return FoldBlendChanges(block, ovRenderStateBlockChange::Kind_TextureBlend, ReadTextureBlend(block),
                            &ovRenderStateBlockChange::m_textureBlendMode);
}

spColor ovRenderStateManager::GetMaterialDiffuseAndOpacity(const void* block) const
{
    spColor colour = ReadColour(block);
    // Colour entries can be queued with a null block, and a null query would match them, so null
    // keeps plain white.
    if (block != nullptr)
        for (int32_t i = 0; i < m_colourCount; ++i)
            colour = m_colourQueue[i].Apply(colour, block);
    return colour;
}

void ovRenderStateBlock_SetPixelBlend(void* block, spPixelBlendMode mode)
{
    Queue({block, ovRenderStateBlockChange::Kind_PixelBlend, spColorWhite, mode});
}

void ovRenderStateBlock_SetTextureBlend(void* block, spTextureBlendMode mode)
{
    // The colour and pixel blend mode are filler needed to reach the last field; Apply reads only
    // the field of the record's kind.
    Queue({block, ovRenderStateBlockChange::Kind_TextureBlend, spColorWhite, spPixelBlendMode_Opaque, mode});
}

void ovRenderStateBlock_SetMaterialDiffuseAndOpacity(void* block, const spColor& colour)
{
    Queue({block, ovRenderStateBlockChange::Kind_DiffuseAndOpacity, colour});
}

void ovRenderStateBlock_SetMaterialDiffuseNoOpacity(void* block, const spColor& colour)
{
    Queue({block, ovRenderStateBlockChange::Kind_DiffuseNoOpacity, colour});
}

void ovRenderStateBlock_SetOpacity(void* block, float opacity)
{
    // The white is never written to the block: both forms of Apply use only the alpha for this
    // kind.
    Queue({block, ovRenderStateBlockChange::Kind_Opacity, spColor(1.0f, 1.0f, 1.0f, opacity)});
}

spPixelBlendMode ovRenderStateBlock_GetPixelBlend(const void* block)
{
    const ovRenderStateManager* manager = ovRenderStateManager::GetInstance();
    // Without a manager nothing can be pending, as Queue has then written straight to the block,
    // so the block's own value is complete.
    return manager != nullptr ? manager->GetPixelBlend(block) : ReadPixelBlend(block);
}

spTextureBlendMode ovRenderStateBlock_GetTextureBlend(const void* block)
{
    const ovRenderStateManager* manager = ovRenderStateManager::GetInstance();
    return manager != nullptr ? manager->GetTextureBlend(block) : ReadTextureBlend(block);
}

spColor ovRenderStateBlock_GetMaterialDiffuseAndOpacity(const void* block)
{
    const ovRenderStateManager* manager = ovRenderStateManager::GetInstance();
    return manager != nullptr ? manager->GetMaterialDiffuseAndOpacity(block) : ReadColour(block);
}
