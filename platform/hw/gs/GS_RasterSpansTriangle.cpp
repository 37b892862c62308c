// The triangle loops by texture mode, AVX2 where the processor has it.

#include "platform/hw/gs/GS_RasterSpans.h"

namespace gsRaster
{

namespace
{

template <int c_texture>
DrawLoop ForFrame(bool frame16)
{
    if (GS_SPANS_WIDE && WideSpans())
        return frame16 ? &TriangleRowsWide<c_texture, true> : &TriangleRowsWide<c_texture, false>;
    return frame16 ? &TriangleRows<c_texture, true> : &TriangleRows<c_texture, false>;
}

} // namespace

DrawLoop TriangleLoop(int texture, bool frame16)
{
    switch (texture)
    {
    case c_stq:
        return ForFrame<c_stq>(frame16);
    case c_uv:
        return ForFrame<c_uv>(frame16);
    default:
        return ForFrame<c_noTexture>(frame16);
    }
}

} // namespace gsRaster
