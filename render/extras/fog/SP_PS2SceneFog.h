#pragma once
// Scene fog on the console: a full-screen pass over the finished scene. The depth buffer is read back
// through an 8-bit palettised texture (the top byte of each 32-bit word as the index) whose palette is
// a 256-entry fog table: the colour is the fog colour and the alpha how much of the scene shows
// through at that depth. MoveGreenToAlpha first copies each depth's bits 8 to 15 into the top byte the
// index is read from.

#include "render/scene/SP_Scene.h"

#include <cstdint>

class spDepthBuffer;
class spRenderSurface;
class spTextureNative_Playstation2;
struct spGSMemSlot;

class spxSceneFog_PS2
{
public:
    static constexpr int c_tableSize = 256;
    static constexpr int c_viewSize = 1024;

    // The fog texture over the surface's video memory (the render scheme's depth buffer).
    explicit spxSceneFog_PS2(spRenderSurface* surface);
    ~spxSceneFog_PS2();
    spxSceneFog_PS2(const spxSceneFog_PS2&) = delete;
    spxSceneFog_PS2& operator=(const spxSceneFog_PS2&) = delete;

    // Writes the table (alpha: fog amount) into the palette with its alpha inverted; the palette is
    // uploaded again at its next use.
    void SetFogTable(const uint32_t table[c_tableSize]);
    // Entry i is the fog of depth 256 × i at its camera distance in the current projection: linear
    // between start and end, or exponential (reaching 98 % at the visibility) from index first on.
    static void GenerateLinearFog(uint32_t table[c_tableSize], uint32_t colour, float start, float end);
    static void GenerateExponentialFog(uint32_t table[c_tableSize], uint32_t colour, float visibility,
                                       int first);
    // The fog pass over the current render target, which must have a 24-bit depth buffer no larger than
    // the fog's surface (fatal otherwise). Leaves the depth buffer's top bytes rewritten.
    void Render();

    spRenderSurface* GetSurface() const { return m_surface; }
    spTextureNative_Playstation2* GetFogTexture() const { return m_texture; }
    // The palette in the GS's order and alpha range.
    const uint32_t* GetPalette() const;

private:
    spRenderSurface* m_surface;
    spTextureNative_Playstation2* m_texture;
    spGSMemSlot* m_slot;
};

// Copies bits 8 to 15 of every depth of the depth buffer into the top byte of the same place of the
// surface (16-bit views of 8-pixel column strips, written through a mask).
void MoveGreenToAlpha(spDepthBuffer* depthBuffer, spRenderSurface* surface);

// The exponential table fades its fog out over the last ten indices (the nearest depths).
extern bool g_smoothFogTable;
// The exponential table as a striped test pattern.
extern bool g_enableDebugFog;

// The console fog behind a scene's device fog made by the maker below (null for another kind).
const spxSceneFog_PS2* spPS2_GetSceneFog(const spSceneFogDevice* deviceFog);

// Makes scenes create their device fog as the console fog on the current render scheme's depth buffer
// (spSceneFogDevice::SetMaker). Called by the program's platform start-up.
void spPS2InstallSceneFog();
