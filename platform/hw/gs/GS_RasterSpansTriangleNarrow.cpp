// The triangle loops of a column or two, pixel by pixel, in every texture mode and frame pixel size.

#include "platform/hw/gs/GS_RasterSpansTriangle.h"

namespace gsRaster
{

template uint64_t NarrowTriangleRows<c_noTexture, true>(const Command& command, const Band& band);
template uint64_t NarrowTriangleRows<c_noTexture, false>(const Command& command, const Band& band);
template uint64_t NarrowTriangleRows<c_stq, true>(const Command& command, const Band& band);
template uint64_t NarrowTriangleRows<c_stq, false>(const Command& command, const Band& band);
template uint64_t NarrowTriangleRows<c_uv, true>(const Command& command, const Band& band);
template uint64_t NarrowTriangleRows<c_uv, false>(const Command& command, const Band& band);

} // namespace gsRaster
