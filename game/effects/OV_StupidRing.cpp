#include "game/effects/OV_StupidRing.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovStupidRing::s_stateBlock = nullptr;

void ovStupidRing::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(block, ovRenderStateBlockArchive::GetEffectTexture("atom"),
                                               spPixelBlendMode_AddAlpha, true, false);
    s_stateBlock = &block;
}

void ovStupidRing::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
