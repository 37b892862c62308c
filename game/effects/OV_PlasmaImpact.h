#pragma once
// The mech auto-blaster bolt's impact: four tilted rings of radius 0.35 whose bands grow and fade out
// in half a second, drawn with a block of their own.

#include "game/effects/OV_ConcentricRings.h"

#include <memory>

class ovPlasmaImpact : public ovConcentricRings
{
public:
    static constexpr float c_duration = 0.5f;

    // Four rings of 10 segments and radius 0.35 with its own additive block of texture "plasmaimpact".
    ovPlasmaImpact();
    ~ovPlasmaImpact() override;

    // One idle impact; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Ages by the game's step and sets the table for that age; the update that passes 0.5 s ends it
    // and still sets the table.
    void Update() override;

    float GetAge() const { return m_age; }
    // A pooled impact is begun again from age 0 by its starter.
    void SetAge(float age) { m_age = age; }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_ownBlock;
    float m_age = 0.0f;
};
