#include "game/effects/OV_MechBossCylinderGlow.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovMechBossCylinderGlow::s_stateBlock = nullptr;

void ovMechBossCylinderGlow::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(block, nullptr, spPixelBlendMode_AddAlpha, true, false);
    s_stateBlock = &block;
}

void ovMechBossCylinderGlow::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
