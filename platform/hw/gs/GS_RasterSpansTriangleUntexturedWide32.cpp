// The triangle loop untextured over a 32-bit frame, in the AVX2 lanes.

#include "platform/hw/gs/GS_RasterSpansTriangle.h"

namespace gsRaster
{

template uint64_t TriangleRowsWide<c_noTexture, false>(const Command& command, const Band& band);

} // namespace gsRaster
