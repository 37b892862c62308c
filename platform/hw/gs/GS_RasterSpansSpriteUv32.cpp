// The sprite loop with UV texels over a 32-bit frame.

#include "platform/hw/gs/GS_RasterSpansSprite.h"

namespace gsRaster
{

template uint64_t SpriteRows<c_uv, false>(const Command& command, const Band& band);

} // namespace gsRaster
