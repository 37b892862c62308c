// The sprite loop untextured over a 16-bit frame.

#include "platform/hw/gs/GS_RasterSpansSprite.h"

namespace gsRaster
{

template uint64_t SpriteRows<c_noTexture, true>(const Command& command, const Band& band);

} // namespace gsRaster
