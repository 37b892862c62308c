#include "game/effects/OV_BurnTeleportIn.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovBurnTeleportIn, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("StarOnCloud"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
