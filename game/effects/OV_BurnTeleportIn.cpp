#include "game/effects/OV_BurnTeleportIn.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovBurnTeleportIn::s_stateBlock = nullptr;

void ovBurnTeleportIn::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(block,
                                               ovRenderStateBlockArchive::GetEffectTexture("StarOnCloud"),
                                               spPixelBlendMode_AddAlpha, true, false);
    s_stateBlock = &block;
}

void ovBurnTeleportIn::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
