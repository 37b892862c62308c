// The staged span in the AVX2 lanes, untextured, over 16- and 32-bit frames.

#include "platform/hw/gs/GS_RasterSpansWide.h"

#if GS_SPANS_WIDE
namespace gsRaster
{

// Builds the untextured AVX2 staged span for both frame depths, so callers can link to these two
// bodies instead of instantiating the template themselves. The last template argument is false in
// both, as without a texture there are no texels to fetch within the span.
template void StagedSpanWide<c_noTexture, true, false>(const gsPixelState& s,
                                                       const StagedConstants<true>& constants,
                                                       const WideConstants<true>& lanes, TexelRun texelGroup,
                                                       Interpolants& in, int64_t left, int64_t right,
                                                       uint32_t y);
// The 32-bit frame, whose constants and lanes must carry the same false as the second template
// argument.
template void StagedSpanWide<c_noTexture, false, false>(const gsPixelState& s,
                                                        const StagedConstants<false>& constants,
                                                        const WideConstants<false>& lanes,
                                                        TexelRun texelGroup, Interpolants& in, int64_t left,
                                                        int64_t right, uint32_t y);

} // namespace gsRaster
#endif
