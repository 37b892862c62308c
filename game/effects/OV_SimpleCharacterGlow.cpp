#include "game/effects/OV_SimpleCharacterGlow.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovSimpleCharacterGlow, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("smallglow"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
