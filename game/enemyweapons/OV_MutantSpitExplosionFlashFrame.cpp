/*
 * Fills three render-state blocks handed in one at a time and remembers each in its own static
 * pointer. The blocks belong to the caller, so their addresses must stay valid until
 * ReleaseStateBlocks clears the pointers.
 */
#include "game/enemyweapons/OV_MutantSpitExplosionFlashFrame.h"

#include "game/materials/OV_RenderStateBlockArchive.h"

ovGenericInterfaceReduced_RenderStateBlock* ovMutantSpitExplosionFlashFrame::s_stateBlock = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovMutantSpitExplosionFlashFrame::s_stateBlock1 = nullptr;
ovGenericInterfaceReduced_RenderStateBlock* ovMutantSpitExplosionFlashFrame::s_stateBlock2 = nullptr;

// Called once per index; the index fixes both the settings and the pointer that receives the
// address.
void ovMutantSpitExplosionFlashFrame::InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block,
                                                           int index)
{
    switch (index)
    {
    case 0:
        ovRenderStateBlockArchive::InitialiseBlock(block, nullptr, spPixelBlendMode_AlphaMultiplyDestination,
                                                   false, true);
        s_stateBlock = &block;
        break;
    case 1:
        ovRenderStateBlockArchive::InitialiseBlock(block, nullptr, spPixelBlendMode_AddAlpha, false, false);
        s_stateBlock1 = &block;
        break;
    case 2:
        ovRenderStateBlockArchive::InitialiseBlock(block,
                                                   ovRenderStateBlockArchive::GetEffectTexture("lensflare"),
                                                   spPixelBlendMode_AddAlpha, false, false);
        s_stateBlock2 = &block;
        break;
    // An unknown index leaves the block and all three pointers untouched.
    default:
        break;
    }
}

void ovMutantSpitExplosionFlashFrame::ReleaseStateBlocks()
{
    // Nothing is deleted here, so calling this twice does no harm.
    s_stateBlock = nullptr;
    s_stateBlock1 = nullptr;
    s_stateBlock2 = nullptr;
}
