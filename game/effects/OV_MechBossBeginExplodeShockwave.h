#pragma once
// The Mech boss's explosion shockwave: six rings that close in from radius 15 to 1 one after the other
// over three seconds, the last ring first, each brightest half way, drawn with a block of their own.

#include "game/effects/OV_ConcentricRings.h"

#include <memory>

class ovMechBossBeginExplodeShockwave : public ovConcentricRings
{
public:
    static constexpr int c_rings = 6;
    static constexpr float c_duration = 3.0f;

    // Six rings of 32 segments with its own additive block of texture "shockblast".
    ovMechBossBeginExplodeShockwave();
    ~ovMechBossBeginExplodeShockwave() override;

    // One idle shockwave; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Ages by the game's step and sets the table for s = age / 3; the update that passes 3 s ends it
    // and still sets the table.
    void Update() override;

    float GetAge() const { return m_age; }
    void SetAge(float age) { m_age = age; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    float m_age = 0.0f;
};
