#include "game/effects/OV_CheapSlimeCurveObject.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovCheapSlimeCurveObject::s_stateBlock = nullptr;

void ovCheapSlimeCurveObject::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(
        block, ovRenderStateBlockArchive::GetCommonTexture(ovTexture_GloopStrand), spPixelBlendMode_Alpha,
        true, false, static_cast<spTextureBlendMode>(0));
    s_stateBlock = &block;
}

void ovCheapSlimeCurveObject::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
