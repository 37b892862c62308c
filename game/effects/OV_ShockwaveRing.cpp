#include "game/effects/OV_ShockwaveRing.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovShockwaveRing::s_stateBlock = nullptr;

void ovShockwaveRing::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(block,
                                               ovRenderStateBlockArchive::GetEffectTexture("shockblast"),
                                               spPixelBlendMode_Alpha, true, false);
    s_stateBlock = &block;
}

void ovShockwaveRing::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
