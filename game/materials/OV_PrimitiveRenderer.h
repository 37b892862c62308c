#pragma once
// The scope every immediate-mode drawing of an effect opens: while it exists the device's state-block
// mode is off and the given reduced block is current. Beside it the multiply-2X primitive, which
// multiplies the frame buffer channel by channel by colours taken from three palettes.

#include "render/device/SP_RenderDevice.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;
class mlVector3D;
class spTextureNative_Playstation2;

// A vertex of immediate primitives at the point, in the packed colour, with the texture coordinates.
spPrimitiveVertex ovPrimitiveVertex(const mlVector3D& position, uint32_t colour, float u = 0.0f,
                                    float v = 0.0f);

class ovPrimitiveRenderer
{
public:
    // State-block mode off (sent only when it was on).
    ovPrimitiveRenderer();
    // As above, then the block applied; the texture is cleared first when state-block mode was on.
    explicit ovPrimitiveRenderer(const ovGenericInterfaceReduced_RenderStateBlock* block);
    // State-block mode back as it was (sent only when it was on).
    ~ovPrimitiveRenderer();

    ovPrimitiveRenderer(const ovPrimitiveRenderer&) = delete;
    ovPrimitiveRenderer& operator=(const ovPrimitiveRenderer&) = delete;

    void operator()(spRenderPrimitiveType type, const spPrimitiveVertex* vertices, int count) const;

private:
    [[maybe_unused]] bool m_flag = false;
    int m_savedStateBlockMode = 0;
};

// Draws the primitive so that each frame-buffer channel becomes channel × 2 (add + source × multiply /
// 255) / 255 of that channel. Colours are packed; the source palette holds 256 entries, red in the low
// byte, in the texture's own palette layout (a copy of its palette). The three palettes of the texture
// are rewritten only for an 8-bit texture with three palettes of 256 entries, and sent to GS memory
// again only when they changed. The colour of at most the first four vertices is cleared.
void ovDrawPrimitiveMultiply2X(spRenderPrimitiveType type, spPrimitiveVertex* vertices, int count,
                               uint32_t multiplyColour, uint32_t addColour,
                               spTextureNative_Playstation2* texture, const uint32_t* sourcePalette,
                               bool singlePass);
