// The sprite loop untextured over a 32-bit frame.

#include "platform/hw/gs/GS_RasterSpansSprite.h"

namespace gsRaster
{

template uint64_t SpriteRows<c_noTexture, false>(const Command& command, const Band& band);

} // namespace gsRaster
