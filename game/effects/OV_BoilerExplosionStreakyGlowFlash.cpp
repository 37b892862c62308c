#include "game/effects/OV_BoilerExplosionStreakyGlowFlash.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovBoilerExplosionStreakyGlowFlash::s_stateBlock = nullptr;

void ovBoilerExplosionStreakyGlowFlash::InitialiseStateBlock(
    ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(
        block, ovRenderStateBlockArchive::GetEffectTexture("genericstreakyglow"), spPixelBlendMode_AddAlpha,
        true, false);
    s_stateBlock = &block;
}

void ovBoilerExplosionStreakyGlowFlash::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
