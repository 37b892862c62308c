// The staged span in the AVX-512 lanes, with UV texels, over a 32-bit frame.

#include "platform/hw/gs/GS_RasterSpansWider.h"

#if GS_SPANS_WIDE
namespace gsRaster
{

template GS_STAGED_WIDER(c_uv, false, false);
template GS_STAGED_WIDER(c_uv, false, true);

} // namespace gsRaster
#endif
