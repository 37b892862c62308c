#include "game/materials/OV_FogVortex.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovFogVortex, s_stateBlock,
                              ovRenderStateBlockArchive::GetCommonTexture(ovTexture_Particle),
                              spPixelBlendMode_Alpha, true, false, spTextureBlendMode_Modulate)
