#pragma once
// The flash frame of a Mutant spit explosion: a screen tint, sparks and streaks; here only its class
// render-state blocks, which the render-state block archive makes.

class ovGenericInterfaceReduced_RenderStateBlock;

class ovMutantSpitExplosionFlashFrame
{
public:
    // The archive's blocks for the class, by index: 0 no texture, alpha-multiply-destination, depth test
    // off, depth write on; 1 no texture, additive alpha; 2 texture "lensflare", additive alpha; 1 and 2
    // with depth test and depth write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the blocks.
    static void ReleaseStateBlocks();

    // The class blocks (screen tint, streaks, sparks), null while no render-state block archive
    // exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock1;
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock2;
};
