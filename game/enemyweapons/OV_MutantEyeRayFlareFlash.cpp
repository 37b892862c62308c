/*
 * Sets up the one render-state block the flash class shares and remembers its address; the block
 * belongs to the caller, so releasing only clears the pointer.
 */
#include "game/enemyweapons/OV_MutantEyeRayFlareFlash.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovMutantEyeRayFlareFlash::s_stateBlock = nullptr;

void ovMutantEyeRayFlareFlash::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int)
{
    ovRenderStateBlockArchive::InitialiseBlock(block,
                                               ovRenderStateBlockArchive::GetEffectTexture("lensflare"),
                                               spPixelBlendMode_AddAlpha, true, false);
    s_stateBlock = &block;
}

void ovMutantEyeRayFlareFlash::ReleaseStateBlocks()
{
    s_stateBlock = nullptr;
}
