#include "game/effects/OV_ShockwaveRing.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovShockwaveRing, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("shockblast"),
                              spPixelBlendMode_Alpha, true, false, spTextureBlendMode_Modulate)
