// The staged span in the AVX-512 lanes, with STQ texels, over a 32-bit frame.

#include "platform/hw/gs/GS_RasterSpansWider.h"

#if GS_SPANS_WIDE
namespace gsRaster
{

template GS_STAGED_WIDER(c_stq, false, false);
template GS_STAGED_WIDER(c_stq, false, true);

} // namespace gsRaster
#endif
