// The staged span in the AVX-512 lanes, with STQ texels fetched in the span, over a 16-bit frame.

#include "platform/hw/gs/GS_RasterSpansWider.h"

#if GS_SPANS_WIDE
namespace gsRaster
{

template GS_STAGED_WIDER(c_stq, true, true);

} // namespace gsRaster
#endif
