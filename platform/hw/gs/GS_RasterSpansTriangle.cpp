// The triangle loops by texture mode, AVX2 where the processor has it.

#include "platform/hw/gs/GS_RasterSpans.h"

#include <atomic>

namespace gsRaster
{

namespace
{

template <int c_texture>
DrawLoop ForFrame(bool frame16)
{
    // Called in every build: where only the AVX2 loops are built it checks the processor once.
    [[maybe_unused]] const bool wide = GS_SPANS_WIDE && WideSpans();
#if GS_SPANS_FOUR_LANE
    if (!wide)
        return frame16 ? &TriangleRows<c_texture, true> : &TriangleRows<c_texture, false>;
#endif
    return frame16 ? &TriangleRowsWide<c_texture, true> : &TriangleRowsWide<c_texture, false>;
}

std::atomic<bool> s_narrowHeld{false};

} // namespace

DrawLoop NarrowTriangleLoop(int texture, bool frame16)
{
    switch (texture)
    {
    case c_stq:
        return frame16 ? &NarrowTriangleRows<c_stq, true> : &NarrowTriangleRows<c_stq, false>;
    case c_uv:
        return frame16 ? &NarrowTriangleRows<c_uv, true> : &NarrowTriangleRows<c_uv, false>;
    default:
        return frame16 ? &NarrowTriangleRows<c_noTexture, true> : &NarrowTriangleRows<c_noTexture, false>;
    }
}

bool NarrowTriangles()
{
    return !s_narrowHeld.load(std::memory_order_relaxed);
}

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

void gsHoldTrianglesToSpans(bool hold)
{
    gsRaster::s_narrowHeld.store(hold, std::memory_order_relaxed);
}
