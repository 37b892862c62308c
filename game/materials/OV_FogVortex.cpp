#include "game/materials/OV_FogVortex.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovFogVortex::s_stateBlock = nullptr;

void ovFogVortex::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(
        block, ovRenderStateBlockArchive::GetCommonTexture(ovTexture_Particle), spPixelBlendMode_Alpha, true,
        false);
    s_stateBlock = &block;
}

void ovFogVortex::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
