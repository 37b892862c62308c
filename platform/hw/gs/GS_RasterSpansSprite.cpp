// The sprite loops through the span loops, AVX2 where the processor has it.

#include "platform/hw/gs/GS_RasterSpans.h"

namespace gsRaster
{

DrawLoop SpriteLoop(int texture, bool frame16)
{
    // Called in every build: where only the AVX2 loops are built it checks the processor once.
    [[maybe_unused]] const bool wide = GS_SPANS_WIDE && WideSpans();
#if GS_SPANS_FOUR_LANE
    if (!wide)
    {
        if (texture == c_noTexture)
            return frame16 ? &SpriteRows<c_noTexture, true> : &SpriteRows<c_noTexture, false>;
        return frame16 ? &SpriteRows<c_uv, true> : &SpriteRows<c_uv, false>;
    }
#endif
    if (texture == c_noTexture)
        return frame16 ? &SpriteRowsWide<c_noTexture, true> : &SpriteRowsWide<c_noTexture, false>;
    return frame16 ? &SpriteRowsWide<c_uv, true> : &SpriteRowsWide<c_uv, false>;
}

} // namespace gsRaster
