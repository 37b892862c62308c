/*
 * Draws the menu's pictures as textured or plain coloured rectangles, each class differing in
 * where its colour and texture come from. The plain image turns its stored alpha into a vertex
 * colour, and the fading one merely rewrites that alpha in Update, leaving the drawing to its
 * base. The background builds its tile corners once at load and replays them at each draw. The
 * screen brightener holds no state and works out its grey from the transition fraction while
 * rendering.
 */
#include "game/ui/OV_ItemImage.h"

#include "game/ui/OV_UIItemSupport.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_RenderDevice.h"

#include "files/HR_Directory.h"
#include "files/HR_Serialiser.h"

#include <cstdio>

const kswString ovItemImage::s_type = "OVItemImage";
const kswString ovItemImageFading::s_type = "OVItemImageFading";
const kswString ovItemBGImage::s_type = "OVItemBGImage";
const kswString ovItemFadeInOut::s_type = "OVItemFadeInOut";

bool ovItemImage::LoadResources()
{
    const bool first = qkItemImage::LoadResources();
    // The texture is fetched just on the first load, and a repeat call keeps the pointer already
    // held.
    if (first)
        m_texture = ovUIItem::Texture(*this, m_TextureFile.c_str(), false);
    return first;
}

bool ovItemImage::UnloadResources()
{
    const bool last = qkItemImage::UnloadResources();
    if (last)
        m_texture = nullptr;
    return last;
}

// An opacity of 0.5 gives 127, so 0x7FFFFFFF. Keep the value within 0 to 1: the mask wraps rather
// than clamps, and 1.01 gives 257, which becomes an alpha of 1.
uint32_t ovItemImage::OpacityColour(float opacity)
{
    const uint32_t alpha = static_cast<uint32_t>(static_cast<int>(255.0f * opacity)) & 0xFFu;
    return alpha << 24 | 0x00FFFFFFu;
}

// Sets neither texture nor render state, so the caller does that first. The two vertices are
// opposite corners: X1 and Y2 go with U1 and V2, X2 and Y1 with U2 and V1.
void ovItemImage::DrawRect(float offset, uint32_t colour)
{
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    if (device == nullptr)
        return;
    spScreenVertex a;
    a.x = m_X1 + offset;
    a.y = m_Y2;
    a.colour = colour;
    a.u = m_U1;
    a.v = m_V2;
    spScreenVertex b;
    b.x = m_X2 + offset;
    b.y = m_Y1;
    b.colour = colour;
    b.u = m_U2;
    b.v = m_V1;
    device->RenderRect(a, b);
}

void ovItemImage::Render()
{
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    if (device == nullptr || m_texture == nullptr)
        return;
    device->SetTexture(0, m_texture);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_Alpha);
    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    device->SetRenderState(spRenderState_TextureFilterMode, 1);
    DrawRect(0.0f, OpacityColour(m_alpha));
}

// The same sequence serves reading and writing, so a changed order would misread data already
// stored.
hrSerialiser& ovItemImage::serialiseData(hrSerialiser& ser)
{
    qkItemImage::serialiseData(ser);
    ser.Serialise(m_U1);
    TextGap(ser).Serialise(m_V1);
    TextGap(ser).Serialise(m_U2);
    TextGap(ser).Serialise(m_V2);
    return ser;
}

void ovItemImageFading::Update(float)
{
    const qkTransition transition = GetTransition();
    const bool forwards = ovUIItem::Forwards();
    // Both cases use one formula: f = 0.5 or less gives 0, 0.75 gives 0.5 and 1 gives full
    // opacity. In every other state the image is fully opaque, including a backward move-in and a
    // forward move-out.
    if ((transition == qkTransition_MoveIn && forwards) || (transition == qkTransition_MoveOut && !forwards))
    {
        const float f = ovUIItem::Fraction(*this);
        m_alpha = f < 0.5f ? 0.0f : 2.0f * (f - 0.5f);
    }
    else
        m_alpha = 1.0f;
}

ovItemBGImage::~ovItemBGImage()
{
    FreeTiles();
}

hrSerialiser& ovItemBGImage::serialiseData(hrSerialiser& ser)
{
    qkItem::serialiseData(ser);
    ser.StringData(m_imageName);
    // The line end is added only on output; nothing is consumed for it here on input.
    if (!ser.Input())
        ser.TextNewLine();
    return ser;
}

bool ovItemBGImage::LoadResources()
{
    const bool first = qkItem::LoadResources();
    if (!first)
        return first;
    // Releases any arrays still held before their pointers are overwritten.
    FreeTiles();
    m_tileTextures = new spTexture*[c_tileCount];
    m_tileVertices = new spScreenVertex*[c_tileCount];
    // The names built below are relative to this directory. The loop has no early exit, so the Pop
    // after it always balances this Push.
    hrDirectory::Push("/UserInterface/Backgrounds");
    for (int i = 0; i < c_tileCount; ++i)
    {
        // Tile 7 falls in column 2, row 1: its corners are (256, 128) and (384, 256), and its name
        // ends in "_07".
        const float column = static_cast<float>(i % c_columns);
        const float row = static_cast<float>(i / c_columns);
        spScreenVertex* corners = new spScreenVertex[2];
        corners[0].x = c_tileSize * column;
        corners[0].y = c_tileSize * row;
        corners[0].colour = 0xFFFFFFFFu;
        corners[1].x = c_tileSize * (column + 1.0f);
        corners[1].y = c_tileSize * (row + 1.0f);
        corners[1].colour = 0xFFFFFFFFu;
        corners[1].u = 1.0f;
        corners[1].v = 1.0f;
        m_tileVertices[i] = corners;
        char suffix[16];
        std::snprintf(suffix, sizeof(suffix), "_%02d", i);
        const kswString name = m_imageName + suffix;
        m_tileTextures[i] = ovUIItem::Texture(*this, name.c_str(), false);
    }
    hrDirectory::Pop();
    return first;
}

bool ovItemBGImage::UnloadResources()
{
    const bool last = qkItem::UnloadResources();
    if (last)
        FreeTiles();
    return last;
}

// Each tile's corner pair is its own array and goes before the array that points to it. Textures
// are not owned, so just their pointer array is freed. Nulling both members makes a second call
// harmless, as when the destructor follows an unload.
void ovItemBGImage::FreeTiles()
{
    if (m_tileVertices != nullptr)
        for (int i = 0; i < c_tileCount; ++i)
            delete[] m_tileVertices[i];
    delete[] m_tileVertices;
    delete[] m_tileTextures;
    m_tileVertices = nullptr;
    m_tileTextures = nullptr;
}

void ovItemBGImage::Render()
{
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    if (device == nullptr || m_tileTextures == nullptr)
        return;
    for (int i = 0; i < c_tileCount; ++i)
    {
        if (m_tileTextures[i] == nullptr)
            continue;
        device->SetTexture(0, m_tileTextures[i]);
        device->SetRenderState(spRenderState_TextureFilterMode, 1);
        device->RenderRect(m_tileVertices[i][0], m_tileVertices[i][1]);
    }
}

// A triangle over the fraction: 0.25 and 0.75 both give 102, 0.5 gives 204, and the ends give 0.
int ovItemFadeInOut::Grey(float fraction)
{
    const float k = fraction <= 0.5f ? 2.0f * fraction : 1.0f - 2.0f * (fraction - 0.5f);
    return static_cast<int>(255.0f * 0.8f * k) & 0xFF;
}

void ovItemFadeInOut::Render()
{
    const qkTransition transition = GetTransition();
    const bool forwards = ovUIItem::Forwards();
    if (!((transition == qkTransition_MoveIn && forwards) ||
          (transition == qkTransition_MoveOut && !forwards)))
        return;
    spRenderDeviceBase* device = ovUIItem::Device(*this);
    if (device == nullptr)
        return;
    const spDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
    const uint32_t g = static_cast<uint32_t>(Grey(ovUIItem::Fraction(*this)));
    // Copies the grey into red, green and blue under a full alpha byte: 102 gives 0xFF666666. As g
    // fits in a byte, the sums never carry into the next channel.
    const uint32_t colour = 0xFF000000u + g * 0x10000u + g * 0x100u + g;
    // Clears the texture so that the vertex colour alone is drawn, not the picture left by an
    // earlier item.
    spImmediate::SetTexture(nullptr);
    spImmediate::SetBlendMode(spImmediate::BlendMode_Two);
    spScreenVertex a;
    a.colour = colour;
    spScreenVertex b;
    b.x = static_cast<float>(mode.m_width);
    b.y = static_cast<float>(mode.m_height);
    b.colour = colour;
    b.u = 1.0f;
    b.v = 1.0f;
    device->RenderRect(a, b);
}
