#include "game/enemyweapons/mutant/OV_MutantEyeRayFlareFlash.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovMutantEyeRayFlareFlash, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("lensflare"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
