#pragma once
// The streaky glow flash of a boiler explosion; here only its class render-state block, which the
// render-state block archive makes.

class ovGenericInterfaceReduced_RenderStateBlock;

class ovBoilerExplosionStreakyGlowFlash
{
public:
    // The archive's block for the class: texture "genericstreakyglow", additive alpha, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;
};
