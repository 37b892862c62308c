#include "game/effects/OV_GenericStreakyGlow.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovGenericStreakyGlow, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("genericstreakyglow"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
