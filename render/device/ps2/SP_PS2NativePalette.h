#pragma once
// Palette entries in the GS's own order and alpha range.

#include <cstdint>

// Stores a packed colour (alpha << 24 | red << 16 | green << 8 | blue) as a GS palette entry: red
// and blue exchanged, alpha 0..255 scaled to 0..128 as (a >> 1) + (a >> 7). A 256-entry palette
// keeps entry i at i with bits 3 and 4 exchanged.
inline void spPS2_SetNativePaletteEntry(uint32_t* palette, int depth, int index, uint32_t colour)
{
    if (depth == 8)
        index = (index & ~24) | (index & 8) << 1 | (index & 16) >> 1;
    uint32_t alpha = colour >> 24;
    palette[index] = ((alpha >> 1) + (alpha >> 7)) << 24 | (colour & 0xFF) << 16 | (colour & 0xFF00) |
                     (colour >> 16 & 0xFF);
}
