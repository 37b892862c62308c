#pragma once
// The streaky glow flash of a boiler explosion: a burst of streaks that shortens, thins and fades
// over three quarters of a second while it travels with the mutant boss's tunnel. Pooled in the
// scheduled-object archive, drawn through its class block.

#include "game/effects/OV_SphereStreakyGlow.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovBoilerExplosionStreakyGlowFlash : public ovSphereStreakyGlow
{
public:
    static constexpr float c_life = 0.75f;

    // Idle, drawing through the class block (none while no render-state block archive exists).
    ovBoilerExplosionStreakyGlowFlash();
    ~ovBoilerExplosionStreakyGlowFlash() override = default;

    // One idle flash; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Ages; up to 0.75 s the streaks go from 4-5 long, 0.3 wide and alpha 0.25 to 1-2 long, 0.1 wide
    // and transparent; past it the flash ends. Either way the centre moves with the tunnel.
    void Update() override;

    float GetElapsed() const { return m_elapsed; }
    void SetElapsed(float elapsed) { m_elapsed = elapsed; }

    // The archive's block for the class: texture "genericstreakyglow", additive alpha, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

private:
    float m_elapsed = 0.0f;
};
