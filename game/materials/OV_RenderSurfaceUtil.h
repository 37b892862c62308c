#pragma once
// Channel operations on render surfaces for the procedural textures: writing a constant into chosen
// channels, and copying each pixel's green into its alpha.

#include <cstdint>

class spRenderSurface;

class ovRenderSurfaceUtil
{
public:
    // Draws white over the whole surface through the frame-buffer write mask (set bits are written),
    // depth untouched. A surface that is not rendering is begun and ended around it; the device's
    // render target is given back.
    static void FillBuffer(spRenderSurface& surface, uint32_t mask);
    // Each pixel of the destination's 32-bit colour takes the source's green as its alpha: the
    // surface's pages are read as 16-bit texels and written as 16-bit pixels shifted by 8 columns,
    // so each green byte lands on its own pixel's alpha byte, whatever the surface's size. Depth
    // test and write stay off afterwards.
    static void MoveGreenToAlpha(spRenderSurface& source, spRenderSurface& destination);
};
