#include "game/effects/OV_CurveSegmentVisual.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovCurveSegmentVisual::s_stateBlock = nullptr;

void ovCurveSegmentVisual::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(
        block, ovRenderStateBlockArchive::GetCommonTexture(ovTexture_GloopStrand), spPixelBlendMode_Alpha,
        true, false);
    s_stateBlock = &block;
}

void ovCurveSegmentVisual::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
