// The staged span in the AVX-512 lanes, without a texture, over a 32-bit frame.

#include "platform/hw/gs/GS_RasterSpansWider.h"

#if GS_SPANS_WIDE
namespace gsRaster
{

template GS_STAGED_WIDER(c_noTexture, false, false);

} // namespace gsRaster
#endif
