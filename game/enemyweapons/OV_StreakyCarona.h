#pragma once
// A glow drawn as a ring of thin wedges (streaks) round a centre in the plane of the screen: each
// streak has its own direction, length and spin from a seed, so the same streaks come back every frame
// without being stored. `ovDrawStreakyCarona` draws one inside any effect's render;
// `ovGenericStreakyCarona` is the pooled fire-and-forget corona whose values run from start to end
// over its life.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>
#include <memory>

class ovGenericInterfaceReduced_RenderStateBlock;

// Draws count streaks (none for 0 or less) round the centre with the block: lengths between the minimum
// and maximum, grown from half to full over the life, wedges of the half-angle beginning at the inner
// radius, each turning at its own speed in [-spin, spin] radians a second; a non-zero axis halves the
// streaks across it. A life of 0 or less draws at full growth. Leaves texture clamping (render state 6)
// at 1. Fatal without a current rendering info.
void ovDrawStreakyCarona(int count, const mlVector3D& centre, uint32_t colour, float elapsed, float lifetime,
                         float minimumLength, float maximumLength, float halfAngle, float innerRadius,
                         float spin, int seed, const mlVector3D& axis,
                         const ovGenericInterfaceReduced_RenderStateBlock* block);

class ovGenericStreakyCarona : public ovScheduledObject
{
public:
    static constexpr int c_streaks = 32;
    static constexpr float c_halfAngle = 0.125664f;
    static constexpr float c_shortest = 0.95f;

    // White to white, sizes 0, no axis, spin 1; its block on "GenericStreakyCarona", additive.
    ovGenericStreakyCarona();
    ~ovGenericStreakyCarona() override;

    // One idle corona; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Active at the centre with every value kept, a new seed from the game's random source (0 without
    // one) and no time elapsed. Spin is in half-turns a second.
    void Begin(const mlVector3D& centre, const spColor& startColor, const spColor& endColor, float lifetime,
               float startRadius, float endRadius, float startInnerRadius, float endInnerRadius,
               const mlVector3D& axis, float spin);
    // Ages by the step; ends once past its lifetime (at once for a lifetime of 0 or less).
    void Update() override;
    // The 32 streaks at this point of the life (the end of it for a lifetime of 0 or less).
    void Render() override;

    // The packed colour at the life fraction t.
    uint32_t PackedColour(float t) const;
    // The life fraction drawn now.
    float Progress() const { return m_lifetime > 0.0f ? m_age / m_lifetime : 1.0f; }

    const mlVector3D& GetPosition() const { return m_position; }
    const spColor& GetStartColor() const { return m_startColor; }
    const spColor& GetEndColor() const { return m_endColor; }
    float GetDuration() const { return m_lifetime; }
    float GetStartSize() const { return m_startRadius; }
    float GetEndSize() const { return m_endRadius; }
    float GetStartInnerRadius() const { return m_startInnerRadius; }
    float GetEndInnerRadius() const { return m_endInnerRadius; }
    const mlVector3D& GetAxis() const { return m_axis; }
    float GetLast() const { return m_spin; }
    float GetAge() const { return m_age; }
    uint32_t GetSeed() const { return m_seed; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_stateBlock.get(); }

private:
    std::unique_ptr<ovGenericInterfaceReduced_RenderStateBlock> m_stateBlock;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    spColor m_startColor = spColorWhite;
    spColor m_endColor = spColorWhite;
    float m_startRadius = 0.0f;
    float m_endRadius = 0.0f;
    float m_startInnerRadius = 0.0f;
    float m_endInnerRadius = 0.0f;
    uint32_t m_seed = 0;
    mlVector3D m_axis{0.0f, 0.0f, 0.0f};
    float m_spin = 1.0f;
    float m_age = 0.0f;
    float m_lifetime = 0.0f;
};
