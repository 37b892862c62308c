#include "game/effects/OV_VolumetricSphereGlow2.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovVolumetricSphereGlow2::s_defaultStateBlock = nullptr;

void ovVolumetricSphereGlow2::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(
        block, ovRenderStateBlockArchive::GetEffectTexture("plasmastreakyglow"), spPixelBlendMode_AddAlpha,
        true, false);
    s_defaultStateBlock = &block;
}

void ovVolumetricSphereGlow2::ReleaseStateBlocks()
{
    s_defaultStateBlock = nullptr;
}
