#include "game/effects/OV_VolumetricSphereGlow2.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovVolumetricSphereGlow2, s_defaultStateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("plasmastreakyglow"),
                              spPixelBlendMode_AddAlpha, true, false, spTextureBlendMode_Modulate)
