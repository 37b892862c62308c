// The triangle loop with UV texels over a 16-bit frame, in the AVX2 lanes.

#include "platform/hw/gs/GS_RasterSpansTriangle.h"

namespace gsRaster
{

template uint64_t TriangleRowsWide<c_uv, true>(const Command& command, const Band& band);

} // namespace gsRaster
