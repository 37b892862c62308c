#include "game/effects/OV_GlowingSphere.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovGlowingSphere::s_stateBlock = nullptr;

void ovGlowingSphere::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(block,
                                               ovRenderStateBlockArchive::GetEffectTexture("glowingsphere"),
                                               spPixelBlendMode_AddAlpha, true, false);
    s_stateBlock = &block;
}

void ovGlowingSphere::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
