#pragma once
// The Vivizore's standing charge shockwave: four rings of 20 segments, the texture repeated three times
// round, drawn with the class block, opening and fading over 0.75 s. The Vivizore power-up sequence
// starts it.

#include "game/effects/OV_ConcentricRings.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovVivizoreChargeShockwave : public ovConcentricRings
{
public:
    // Four rings of 20 segments, texture repeat 3 by 1, the class block.
    ovVivizoreChargeShockwave();
    ~ovVivizoreChargeShockwave() override = default;

    // One idle shockwave; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    static constexpr float c_life = 0.75f;

    // Ages by the game's step and ends past 0.75 s; each step sets the four rings from the age.
    void Update() override;

    // The archive's block for the class: texture "standingshockwave", additive alpha, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

    float GetAge() const { return m_age; }
    void SetAge(float age) { m_age = age; }

private:
    float m_age = 0.0f;
};
