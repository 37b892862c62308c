/*
 * Draws immediate-mode primitives with the device's state-block mode switched off, and multiplies
 * the frame buffer by colours held in a texture's palettes. An ovPrimitiveRenderer saves the mode
 * when built and puts it back when destroyed, so draws belong inside its lifetime. The multiply-2X
 * function works on the device directly: it rewrites the palettes, resends the changed ones, then
 * draws once or once per colour channel.
 */
#include "game/materials/OV_PrimitiveRenderer.h"

#include "game/materials/OV_RenderStateBlock.h"

#include "support/ML_Vector.h"

#include "render/extras/textures/SP_TextureNative_Playstation2.h"

#include <algorithm>

namespace
{

constexpr int c_paletteEntries = 256;

// The channel at that shift of a packed colour.
uint32_t Channel(uint32_t colour, int shift)
{
    return colour >> shift & 0xFFu;
}

// Null is tested first because the later tests use the texture. The three palettes must each hold
// at least 256 entries, since the caller writes 256 words to each: 16 x 16 passes, 16 x 8 does
// not.
bool HasChannelPalettes(const spTextureNative_Playstation2* texture)
{
    if (texture == nullptr || texture->ImageDataCount() < 3 || texture->GetDepth() != 8 ||
        texture->GetPaletteCount() < 3)
        return false;
    const spPS2ConverterData& data = texture->GetConverterData();
    for (int i = 0; i < 3; ++i)
    {
        const spTextureNative_Playstation2_ImageData* palette = data.m_imageData[i];
        if (palette == nullptr || palette->m_data == nullptr ||
            palette->m_width * palette->m_height < c_paletteEntries)
            return false;
    }
    return true;
}

} // namespace

spPrimitiveVertex ovPrimitiveVertex(const mlVector3D& position, uint32_t colour, float u, float v)
{
    spPrimitiveVertex vertex;
    vertex.x = position.x;
    vertex.y = position.y;
    vertex.z = position.z;
    vertex.colour = colour;
    vertex.u = u;
    vertex.v = v;
    return vertex;
}

ovPrimitiveRenderer::ovPrimitiveRenderer()
{
    spRenderDeviceBase* device = spGetRenderDevice();
    m_savedStateBlockMode = device->GetRenderState(spRenderState_StateBlockMode);
    if (m_savedStateBlockMode != 0)
        device->SetRenderState(spRenderState_StateBlockMode, 0);
}

// The delegated constructor has already saved the mode and switched it off, so a null block still
// leaves an object whose destructor restores the mode.
ovPrimitiveRenderer::ovPrimitiveRenderer(const ovGenericInterfaceReduced_RenderStateBlock* block)
    : ovPrimitiveRenderer()
{
    if (block == nullptr)
        return;
    // Cleared ahead of Apply, so that a texture the block may set is not lost.
    if (m_savedStateBlockMode != 0)
        spGetRenderDevice()->SetTexture(0, nullptr);
    block->Apply();
}

ovPrimitiveRenderer::~ovPrimitiveRenderer()
{
    if (m_savedStateBlockMode != 0)
        spGetRenderDevice()->SetRenderState(spRenderState_StateBlockMode, m_savedStateBlockMode);
}

void ovPrimitiveRenderer::operator()(spRenderPrimitiveType type, const spPrimitiveVertex* vertices,
                                     int count) const
{
    spGetRenderDevice()->RenderPrimitive(type, vertices, count);
}

void ovDrawPrimitiveMultiply2X(spRenderPrimitiveType type, spPrimitiveVertex* vertices, int count,
                               uint32_t multiplyColour, uint32_t addColour,
                               spTextureNative_Playstation2* texture, const uint32_t* sourcePalette,
                               bool singlePass)
{
    const bool palettes = sourcePalette != nullptr && HasChannelPalettes(texture);
    // Stays all false when the palettes are not rewritten, so the resend loop below never touches
    // a null texture.
    bool changed[3] = {};
    if (palettes)
    {
        uint32_t* target[3] = {texture->PaletteImageData(0), texture->PaletteImageData(1),
                               texture->PaletteImageData(2)};
        // Palette 0 red, 1 green, 2 blue; the source is red in the low byte.
        constexpr int c_packedShift[3] = {16, 8, 0};
        constexpr int c_sourceShift[3] = {0, 8, 16};
        for (int i = 0; i < c_paletteEntries; ++i)
            for (int p = 0; p < 3; ++p)
            {
                // The sum is at most 510 before the clamp. With add 16, source 200 and multiply
                // 128, 200 x 128 / 255 gives 100, the value is 116 and the word 0x74000000: the
                // factor sits in the alpha byte.
                const uint32_t value = Channel(addColour, c_packedShift[p]) +
                                       Channel(sourcePalette[i], c_sourceShift[p]) *
                                           Channel(multiplyColour, c_packedShift[p]) / 255u;
                const uint32_t word = std::min(255u, value) << 24;
                // Compared before the write below, after which every word would look unchanged.
                changed[p] = changed[p] || target[p][i] != word;
                target[p][i] = word;
            }
    }

    // Palettes rewritten while the texture stays in GS memory go there again, ahead of the draws;
    // unchanged ones do not. A texture not in GS memory takes them with its upload.
    for (int p = 0; p < 3; ++p)
        if (changed[p])
            texture->ResendPalette(p);

    spRenderDeviceBase* device = spGetRenderDevice();
    device->SetRenderOption(static_cast<spRenderOption>(4), false);
    device->SetTexture(0, texture);
    device->SetRenderState(spRenderState_PixelBlendMode, spPixelBlendMode_MultiplyAlpha2X);
    device->SetRenderState(spRenderState_TextureFilterMode, 1);
    device->SetRenderState(spRenderState_TextureBlendMode, 1);
    for (int i = 0; i < std::min(count, 4); ++i)
        vertices[i].colour = 0;

    // A single pass uses the green selection for the whole draw. The other path draws three times,
    // changing palette and write mask before each draw, so that each channel is multiplied once,
    // by its own factor.
    if (singlePass)
    {
        if (palettes)
            device->SetCLUTGreenInAlpha();
        device->RenderPrimitive(type, vertices, count);
    }
    else
    {
        if (palettes)
            device->SetCLUTGreenInAlpha();
        device->SetRenderState(spRenderState_FrameBufferWriteMask, 0xFF00);
        device->RenderPrimitive(type, vertices, count);
        if (palettes)
            device->SetCLUTBlueInAlpha();
        device->SetRenderState(spRenderState_FrameBufferWriteMask, 0xFF);
        device->RenderPrimitive(type, vertices, count);
        if (palettes)
            device->SetCLUTRedInAlpha();
        device->SetRenderState(spRenderState_FrameBufferWriteMask, 0xFF0000);
        device->RenderPrimitive(type, vertices, count);
    }

    device->SetRenderState(spRenderState_TextureBlendMode, 2);
    // The last of the three passes leaves only red writable, so the full mask has to come back for
    // later draws.
    device->SetRenderState(spRenderState_FrameBufferWriteMask, -1);
    device->SetRenderOption(static_cast<spRenderOption>(4), true);
    device->SetRenderState(spRenderState_SpecularConstant, 0);
}
