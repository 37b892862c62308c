#include "game/effects/OV_GloopExplosionParticleAndSpringTree.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovGloopExplosionParticleAndSpringTree::s_stateBlock = nullptr;

void ovGloopExplosionParticleAndSpringTree::InitialiseStateBlock(
    ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(block,
                                               ovRenderStateBlockArchive::GetEffectTexture("gloopstrand"),
                                               spPixelBlendMode_Alpha, true, false);
    s_stateBlock = &block;
}

void ovGloopExplosionParticleAndSpringTree::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
