#include "game/effects/OV_SimpleCharacterGlow.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovSimpleCharacterGlow::s_stateBlock = nullptr;

void ovSimpleCharacterGlow::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(block,
                                               ovRenderStateBlockArchive::GetEffectTexture("smallglow"),
                                               spPixelBlendMode_AddAlpha, true, false);
    s_stateBlock = &block;
}

void ovSimpleCharacterGlow::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
