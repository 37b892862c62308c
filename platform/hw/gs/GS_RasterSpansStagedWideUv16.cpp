// The staged span in the AVX2 lanes, with UV texels, over a 16-bit frame.

#include "platform/hw/gs/GS_RasterSpansWide.h"

#if GS_SPANS_WIDE
namespace gsRaster
{

template void StagedSpanWide<c_uv, true, false>(const gsPixelState& s, const StagedConstants<true>& constants,
                                                const WideConstants<true>& lanes, TexelRun texelGroup,
                                                Interpolants& in, int64_t left, int64_t right, uint32_t y);
template void StagedSpanWide<c_uv, true, true>(const gsPixelState& s, const StagedConstants<true>& constants,
                                               const WideConstants<true>& lanes, TexelRun texelGroup,
                                               Interpolants& in, int64_t left, int64_t right, uint32_t y);

} // namespace gsRaster
#endif
