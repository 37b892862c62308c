// The triangle loop untextured over a 16-bit frame.

#include "platform/hw/gs/GS_RasterSpansTriangle.h"

namespace gsRaster
{

template uint64_t TriangleRows<c_noTexture, true>(const Command& command, const Band& band);

} // namespace gsRaster
