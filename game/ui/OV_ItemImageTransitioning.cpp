/*
 * Draws pictures whose horizontal shift follows the transition of their item. SlideOffset turns
 * the transition state, the fraction and the direction into a signed share of the display width,
 * and both Render methods multiply it by the width in pixels before drawing. The single image
 * takes its blend and opacity from the data. The set reads file names, turns them into textures on
 * the first load and draws the entry at m_shown; m_names and m_textures run parallel, so the
 * number of names bounds the index.
 */
#include "game/ui/OV_ItemImageTransitioning.h"

#include "game/ui/OV_UIItemSupport.h"

#include "ui/OV_UISystem.h"

#include "render/device/SP_RenderDevice.h"

#include "files/HR_Serialiser.h"

#include "support/KSW_Fatal.h"

#include <cstring>

const kswString ovItemImageTransitioning::s_type = "OVItemImageTransitioning";
const kswString c_ovItemImageTransitioning_BlendStringAlpha = "BlendAlpha";
const kswString c_ovItemImageTransitioning_BlendStringAdd = "BlendAdd";
const kswString ovItemImageTransitioningSet::s_type = "OVItemImageTransitioningSet";

namespace
{

// Gives 0 without a device, which turns any slide into a shift of 0 pixels.
float TransitioningDisplayWidth(const qkItem& item)
{
    spRenderDeviceBase* device = ovUIItem::Device(item);
    return device != nullptr ? static_cast<float>(device->GetDisplayModeInfo(-1).m_width) : 0.0f;
}

} // namespace

// With p = 0.25 the result is 0.75 moving in and -0.75 moving out; a backwards UI system flips the
// signs. On false, offset stays as the caller set it, so the result has to be tested.
bool ovItemImageTransitioning::SlideOffset(const qkItem& item, float& offset)
{
    const float p = ovUIItem::Fraction(item);
    switch (item.GetTransition())
    {
    case qkTransition_Active:
        offset = 0.0f;
        break;
    case qkTransition_MoveIn:
        offset = 1.0f - p;
        break;
    case qkTransition_MoveOut:
        offset = p - 1.0f;
        break;
    default:
        return false;
    }
    if (!ovUIItem::Forwards())
        offset = -offset;
    return true;
}

// The state is tested before the device and the texture, so a wrong state is fatal even when there
// is nothing to draw. At offset 0.75 on a display 640 pixels wide the shift is 480 pixels.
void ovItemImageTransitioning::Render()
{
    float offset = 0.0f;
    if (!SlideOffset(*this, offset))
        KSW_FATAL("ovItemImageTransitioning::Render() -- Invalid transition state\n");
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    if (device == nullptr || m_texture == nullptr)
        return;
    device->SetTexture(0, m_texture);
    device->SetRenderState(spRenderState_PixelBlendMode, m_blendMode);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    DrawRect(offset * TransitioningDisplayWidth(*this), OpacityColour(m_opacity));
}

hrSerialiser& ovItemImageTransitioning::serialiseData(hrSerialiser& ser)
{
    ovItemImage::serialiseData(ser);
    ser.TextNewLine();
    if (ser.Binary())
        ser.Serialise(m_blendMode);
    else if (ser.Input())
    {
        kswString word;
        ser.Word(word);
        if (word == c_ovItemImageTransitioning_BlendStringAlpha)
            m_blendMode = spPixelBlendMode_Alpha;
        else if (word == c_ovItemImageTransitioning_BlendStringAdd)
            m_blendMode = spPixelBlendMode_Add;
        else
        {
            if (kswDamageIsFatal())
                KSW_FATAL("ovItemImageTransitioning::serialiseData() -- Read unknown blend mode\n");
            ser.SetGood(false);
            return ser;
        }
    }
    else
    {
        // Checked before the number becomes a word, since the choice below would write anything
        // but alpha as BlendAdd.
        if (m_blendMode != spPixelBlendMode_Alpha && m_blendMode != spPixelBlendMode_Add)
            KSW_FATAL("ovItemImageTransitioning::serialiseData() -- Wrote unknown blend mode\n");
        kswString word = m_blendMode == spPixelBlendMode_Alpha ? c_ovItemImageTransitioning_BlendStringAlpha
                                                               : c_ovItemImageTransitioning_BlendStringAdd;
        ser.Word(word);
    }
    // The blend must be known by now, because it decides whether an opacity follows in the stream.
    // Reading an add blend leaves m_opacity at the value it had, 1.0 in a new item.
    if (m_blendMode == spPixelBlendMode_Alpha)
        TextGap(ser).Serialise(m_opacity);
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

hrSerialiser& ovItemImageTransitioningSet::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    ser.BeginBlock("Textures");
    if (ser.Input())
    {
        // The array is indexed by position in m_names, so it goes together with the old names;
        // Render draws nothing while it is null. Only the array of pointers is deleted here.
        delete[] m_textures;
        m_textures = nullptr;
        m_names.clear();
        while (ser.Good() && !ser.BlockEnded())
        {
            kswString name;
            ser.StringData(name).TextNewLine();
            if (ser.Good())
                m_names.push_back(name);
        }
    }
    else
        for (kswString& name : m_names)
            ser.StringData(name).TextNewLine();
    ser.EndBlock(hrSerialiser::c_defaultComment);
    if (ser.Input() && m_names.empty() && kswDamageIsFatal())
        KSW_FATAL("ovItemImageTransitioningSet::serialiseData() -- No filenames found in ~Textures block\n");
    ser.Serialise(m_x0);
    TextGap(ser).Serialise(m_y0);
    TextGap(ser).Serialise(m_x1);
    TextGap(ser).Serialise(m_y1);
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

bool ovItemImageTransitioningSet::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (first)
    {
        delete[] m_textures;
        // The loop leaves the one extra slot unset; Render never reaches it, as it stays below
        // m_names.size().
        m_textures = new spTexture*[m_names.size() + 1];
        for (size_t i = 0; i < m_names.size(); ++i)
            m_textures[i] = ovUIItem::Texture(*this, m_names[i].c_str(), false);
    }
    return first;
}

bool ovItemImageTransitioningSet::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
    {
        delete[] m_textures;
        m_textures = nullptr;
    }
    return last;
}

void ovItemImageTransitioningSet::ExecTransition_MoveIn()
{
    LoadResources();
    // A number chosen earlier with ShowImageNumber does not last past a new move-in.
    m_shown = 0;
}

void ovItemImageTransitioningSet::ShowImageNumber(uint32_t index)
{
    if (index >= m_names.size())
        KSW_FATAL("ovItemImageTransitioningSet::ShowImageNumber - image %u outside the %d of \"%s\"\n", index,
                  GetTextureCount(), GetName().c_str());
    m_shown = index;
}

void ovItemImageTransitioningSet::Render()
{
    float offset = 0.0f;
    if (!ovItemImageTransitioning::SlideOffset(*this, offset))
        KSW_FATAL("ovItemImageTransitioningSet::Render() -- Invalid transition state\n");
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    // An empty set also ends here, since no m_shown is below a size of 0.
    if (device == nullptr || m_textures == nullptr || m_shown >= m_names.size() ||
        m_textures[m_shown] == nullptr)
        return;
    const uint32_t colour = ovUISystem::PackColour(g_colourPaleBlue);
    const float x = offset * TransitioningDisplayWidth(*this);
    device->SetTexture(0, m_textures[m_shown]);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Add);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    spScreenVertex a;
    a.x = m_x0 + x;
    a.y = m_y0;
    a.colour = colour;
    spScreenVertex b;
    b.x = m_x1 + x;
    b.y = m_y1;
    b.colour = colour;
    b.u = 1.0f;
    b.v = 1.0f;
    device->RenderRect(a, b);
}
