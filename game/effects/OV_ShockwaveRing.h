#pragma once
// A single ring that widens from a start to an end radius over its duration, fading in and out, on a
// slightly tilted plane; drawn with the class block every shockwave ring shares.

#include "game/effects/OV_ConcentricRings.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovShockwaveRing : public ovConcentricRings
{
public:
    // One ring of 20 segments with the class block.
    ovShockwaveRing();
    ~ovShockwaveRing() override = default;

    // One idle ring; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The archive's block for the class: texture "shockblast", alpha blend, depth test on, depth write
    // off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

    // Starts at the position, its normal z tilted by a random vector of components within ±0.35:
    // invisible, band 1.2 wide, at the start radius.
    void Begin(const mlVector3D& position, float startRadius, float endRadius, float duration);
    // Ages by the game's step: while not past the duration the radius moves towards the end radius,
    // alpha 76.5 (1 - (1 - 2p)²), the band widens to 1.5 and the texture slides by 1.6 p; past it, ends.
    void Update() override;

    float GetElapsed() const { return m_elapsed; }
    float GetStartRadius() const { return m_startRadius; }
    float GetEndRadius() const { return m_endRadius; }
    float GetDuration() const { return m_duration; }

private:
    float m_elapsed = 0.0f;
    float m_startRadius = 0.0f;
    float m_endRadius = 0.0f;
    float m_duration = 0.0f;
};
