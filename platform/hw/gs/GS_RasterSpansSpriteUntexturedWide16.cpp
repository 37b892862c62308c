// The sprite loop untextured over a 16-bit frame, in the AVX2 lanes.

#include "platform/hw/gs/GS_RasterSpansSprite.h"

namespace gsRaster
{

template uint64_t SpriteRowsWide<c_noTexture, true>(const Command& command, const Band& band);

} // namespace gsRaster
