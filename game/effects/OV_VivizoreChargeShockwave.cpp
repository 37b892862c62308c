#include "game/effects/OV_VivizoreChargeShockwave.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovVivizoreChargeShockwave, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("standingshockwave"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
