/*
 * Packs six render modes into one word, applies some of them to the device and picks a default
 * pixel blend for a texture and material. The c_fields table drives both the bit access and the
 * serialised form, so Get, Set and Serialise must agree with it. ApplyStateGroup and operator!=
 * deal with the same three modes: pixel blend, texture blend and texture clamp.
 */
#include "render/device/SP_RenderStateManager.h"

#include "render/device/SP_Material.h"
#include "render/device/SP_RenderDevice.h"
#include "render/device/SP_SerialiseVersion.h"
#include "render/device/SP_TextureLink.h"

#include "files/HR_Serialiser.h"

namespace
{

// Version 2 is the first with the TextureFilter entry; older data lacks it.
constexpr int c_groupVersion = 2;

struct FieldLayout
{
    int shift;
    int width;
    const char* label;
};

// Indexed by Field and also the order of serialising, so moving an entry changes the stored
// layout. The fields fill bits 0 to 19 without gaps.
constexpr FieldLayout c_fields[spRenderStatePackedGroup::Field_Count] = {
    {0, 5, "PixelBlend"},   {5, 4, "TextureBlend"},   {9, 3, "TextureClamp"},
    {12, 3, "TextureFlip"}, {15, 2, "TextureFilter"}, {17, 3, "CullMode"},
};

// Texture options that state the alpha use instead of the pixel format.
constexpr uint32_t c_optionAlphaStated = 64;
constexpr uint32_t c_optionOpaque = 128;
constexpr uint32_t c_optionAlphaThreshold = 0x100;

} // namespace

const spRenderStatePackedGroup spRenderStateManager::s_defaultGroup;

int spRenderStatePackedGroup::Get(Field field) const
{
    const FieldLayout& layout = c_fields[field];
    uint32_t mask = (1u << layout.width) - 1u;
    int raw = static_cast<int>((m_word >> layout.shift) & mask);
    // Fields are signed, with the top bit as the sign: in the five-bit pixel blend, raw 31 reads
    // as -1, and the range is -16 to 15.
    return raw >= (1 << (layout.width - 1)) ? raw - (1 << layout.width) : raw;
}

void spRenderStatePackedGroup::Set(Field field, int value)
{
    const FieldLayout& layout = c_fields[field];
    uint32_t mask = ((1u << layout.width) - 1u) << layout.shift;
    // Excess bits are dropped without touching neighbouring fields, so a pixel blend of 16 would
    // read back as -16.
    m_word = (m_word & ~mask) | ((static_cast<uint32_t>(value) << layout.shift) & mask);
}

// One loop serves both directions: the current value goes through the serialiser and whatever
// comes back is stored. A skipped TextureFilter keeps the value it had.
void spRenderStatePackedGroup::Serialise(hrSerialiser& s)
{
    s.BeginBlock("RenderStateGroup");
    int version = spSerialiseVersion(s, c_groupVersion, spVersionCompatibility_AtMost);
    for (int i = 0; i < Field_Count; ++i)
    {
        Field field = static_cast<Field>(i);
        if (field == Field_TextureFilter && version < 2)
            continue;
        int value = Get(field);
        s.TextLabel(c_fields[i].label);
        s.Serialise(value);
        s.TextNewLine();
        Set(field, value);
    }
    s.EndBlock(hrSerialiser::c_defaultComment);
}

// Groups that differ only in flip, filter or cull mode count as equal here, so this is no test for
// identical words.
bool spRenderStatePackedGroup::operator!=(const spRenderStatePackedGroup& other) const
{
    return GetPixelBlend() != other.GetPixelBlend() || GetTextureBlend() != other.GetTextureBlend() ||
           GetTextureClamp() != other.GetTextureClamp();
}

void spRenderStateManager::ApplyStateGroup(const spRenderStatePackedGroup& group)
{
    spRenderDeviceBase* device = spRenderDeviceBase::GetInstance();
    if (device == nullptr)
        return;
    device->SetRenderState(spRenderState_PixelBlendMode, group.GetPixelBlend());
    device->SetRenderState(spRenderState_TextureBlendMode, group.GetTextureBlend());
    device->SetRenderState(spRenderState_TextureClampMode, group.GetTextureClamp());
}

int spRenderStateManager::GetDefaultPixelBlend(const spTexture* texture, const spMaterial* material)
{
    int result = spPixelBlendMode_Opaque;
    spTextureLink* link = spTextureLink::Get();
    if (texture != nullptr && link != nullptr)
    {
        uint32_t options = link->GetOptions(*texture);
        // Without the stated flag the pixel format decides: 1 alpha bit gives threshold, 2 or more
        // give alpha, none gives opaque. With it the option bits decide, opaque before threshold,
        // and neither means alpha; options 0x140 give threshold.
        if ((options & c_optionAlphaStated) == 0)
        {
            int alphaBits = link->GetAlphaBits(*texture);
            result = alphaBits == 1   ? spPixelBlendMode_AlphaThreshold
                     : alphaBits >= 2 ? spPixelBlendMode_Alpha
                                      : spPixelBlendMode_Opaque;
        }
        else if ((options & c_optionOpaque) != 0)
            result = spPixelBlendMode_Opaque;
        else if ((options & c_optionAlphaThreshold) != 0)
            result = spPixelBlendMode_AlphaThreshold;
        else
            result = spPixelBlendMode_Alpha;
    }
    // A translucent material raises only an opaque result; a threshold blend stays as it is.
    if (result == spPixelBlendMode_Opaque && material != nullptr && material->m_diffuse.a < 1.0f)
        result = spPixelBlendMode_Alpha;
    return result;
}
