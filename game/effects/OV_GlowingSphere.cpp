#include "game/effects/OV_GlowingSphere.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovGlowingSphere, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("glowingsphere"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
