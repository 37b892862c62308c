#pragma once
// The flare flash of the Mutant's eye ray; here only its class render-state block, which the render-state
// block archive makes.

class ovGenericInterfaceReduced_RenderStateBlock;

class ovMutantEyeRayFlareFlash
{
public:
    // The archive's block for the class: texture "lensflare", additive alpha, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;
};
