#include "game/effects/OV_StupidRing.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovStupidRing, s_stateBlock, ovRenderStateBlockArchive::GetEffectTexture("atom"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
