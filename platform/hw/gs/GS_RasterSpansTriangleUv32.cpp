// The triangle loop with UV texels over a 32-bit frame.

#include "platform/hw/gs/GS_RasterSpansTriangle.h"

namespace gsRaster
{

template uint64_t TriangleRows<c_uv, false>(const Command& command, const Band& band);

} // namespace gsRaster
