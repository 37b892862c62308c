// The triangle loop untextured over a 32-bit frame.

#include "platform/hw/gs/GS_RasterSpansTriangle.h"

namespace gsRaster
{

template uint64_t TriangleRows<c_noTexture, false>(const Command& command, const Band& band);

} // namespace gsRaster
