#pragma once
// A streaky glow pooled in the scheduled-object archive that animates its colour, length and width
// over a given duration and then ends, drawn with its class block.

#include "game/effects/OV_SphereStreakyGlow.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovGenericStreakyGlow : public ovSphereStreakyGlow
{
public:
    // Idle, drawing through the class block (none while no render-state block archive exists).
    ovGenericStreakyGlow();
    ~ovGenericStreakyGlow() override = default;

    // One idle glow; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // The archive's block for the class: texture "genericstreakyglow", additive alpha, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

    // Starts at the position with new seeds, in the start colour, streaks from 75 % to 100 % of the
    // start length, of the start width.
    void Begin(const mlVector3D& position, const spColor& startColour, const spColor& endColour,
               float duration, float startLength, float endLength, float startWidth, float endWidth);
    // Ages by the step; while younger than the duration colour, length and width move linearly from
    // their start to their end values, otherwise it ends (a duration of 0 or less in its first update).
    void Update() override;

    float GetAge() const { return m_age; }
    float GetDuration() const { return m_duration; }

private:
    // The state at the age fraction x.
    void Animate(float x);

    spColor m_startColour{1.0f, 1.0f, 1.0f, 1.0f};
    spColor m_endColour{1.0f, 1.0f, 1.0f, 1.0f};
    float m_age = 0.0f;
    float m_duration = 0.0f;
    float m_startLength = 0.0f;
    float m_endLength = 0.0f;
    float m_startWidth = 0.0f;
    float m_endWidth = 0.0f;
};
