#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

OV_DEFINE_ARCHIVE_STATE_BLOCK(ovGloopExplosionParticleAndSpringTree, s_stateBlock,
                              ovRenderStateBlockArchive::GetEffectTexture("gloopstrand"),
                              spPixelBlendMode_Alpha, true, false, spTextureBlendMode_Modulate)
