#include "game/effects/OV_VivizoreChargeShockwave.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovVivizoreChargeShockwave::s_stateBlock = nullptr;

void ovVivizoreChargeShockwave::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(
        block, ovRenderStateBlockArchive::GetEffectTexture("standingshockwave"), spPixelBlendMode_AddAlpha,
        true, false);
    s_stateBlock = &block;
}

void ovVivizoreChargeShockwave::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
