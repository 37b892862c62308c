#pragma once
// A glowing cylinder of the mech boss's death; here only its class render-state block, which the render-state
// block archive makes.

class ovGenericInterfaceReduced_RenderStateBlock;

class ovMechBossCylinderGlow
{
public:
    // The archive's block for the class: no texture, additive alpha, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;
};
