// The sprite loop with UV texels over a 32-bit frame, in the AVX2 lanes.

#include "platform/hw/gs/GS_RasterSpansSprite.h"

namespace gsRaster
{

template uint64_t SpriteRowsWide<c_uv, false>(const Command& command, const Band& band);

} // namespace gsRaster
