// The staged span in the AVX-512 lanes, with STQ texels, over a 32-bit frame.

#include "platform/hw/gs/GS_RasterSpansWider.h"

#if GS_SPANS_WIDE
namespace gsRaster
{

template void StagedSpanWider<c_stq, false>(const gsPixelState& s, const StagedConstants<false>& constants,
                                            const WideConstants<false>& lanes, TexelRun texelGroup,
                                            Interpolants& in, int64_t left, int64_t right, uint32_t y);
template void StagedSpanWider<c_stq, true>(const gsPixelState& s, const StagedConstants<false>& constants,
                                           const WideConstants<false>& lanes, TexelRun texelGroup,
                                           Interpolants& in, int64_t left, int64_t right, uint32_t y);

} // namespace gsRaster
#endif
