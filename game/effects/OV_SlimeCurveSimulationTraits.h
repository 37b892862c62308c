#pragma once
// The tuning of a thrown slime strand, copied into every piece it breaks into and into the cheap
// pieces it leaves.

#include "support/SP_Color.h"

struct ovSlimeCurveSimulationTraits
{
    // The strand's step is this times the game's step.
    float m_timeScale;
    // Each end is pulled by (0, 0, -9.8 × this).
    float m_gravityScale;
    // Each end gets this times its velocity as a force.
    float m_drag;
    // Seconds of the launch push of a first-generation strand.
    float m_launchTime;
    // Curve length above which a strand breaks into three.
    float m_breakingLength;
    float m_lifetimeMinimum;
    float m_lifetimeMaximum;
    // Of the sprites and of the splats.
    spColor m_colour;
    float m_spriteCountScale;
    // Fades over the second half of the life, breaks only in the first half, never turns cheap.
    bool m_fadeOut;
    // A strand breaks at its breaking length only while generation + 1 is at most this.
    int m_maximumGeneration;
};

// Time scale 1.3, gravity 1, drag -0.025, launch 0.15 s, breaking length 1.75, lifetime 1.25 to 5 s,
// colour (87, 230, 255)/255 opaque, sprite count scale 1, no fade, maximum generation 3.
inline ovSlimeCurveSimulationTraits ovSlimeCurveSimulationTraits_Default()
{
    return {1.3f, 1.0f, -0.025f, 0.15f, 1.75f, 1.25f, 5.0f, spColor(0.34117648f, 0.90196079f, 1.0f, 1.0f),
            1.0f, false, 3};
}
