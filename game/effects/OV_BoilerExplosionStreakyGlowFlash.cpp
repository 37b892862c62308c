#include "game/effects/OV_BoilerExplosionStreakyGlowFlash.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovBoilerExplosionStreakyGlowFlash, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("genericstreakyglow"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
