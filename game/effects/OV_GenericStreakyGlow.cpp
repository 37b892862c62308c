#include "game/effects/OV_GenericStreakyGlow.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovGenericStreakyGlow::s_stateBlock = nullptr;

void ovGenericStreakyGlow::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(
        block, ovRenderStateBlockArchive::GetEffectTexture("genericstreakyglow"), spPixelBlendMode_AddAlpha,
        true, false);
    s_stateBlock = &block;
}

void ovGenericStreakyGlow::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
