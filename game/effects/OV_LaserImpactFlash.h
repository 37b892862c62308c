#pragma once
// A flat white flash lying on a surface where a bolt hits, shrinking and fading to nothing over its
// duration; pooled in the scheduled-object archive, drawn with the caller's block.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovLaserImpactFlash : public ovScheduledObject
{
public:
    ovLaserImpactFlash() = default;
    ~ovLaserImpactFlash() override = default;

    static ovScheduledObject* CreationMethod();

    // Begins a free flash at the point, lying across the normal; nothing when all are in use.
    static void Occur(ovGenericInterfaceReduced_RenderStateBlock* block, const mlVector3D& position,
                      const mlVector3D& normal, float size, float duration);

    // Ends in the first update past the duration (in the first, for a duration of 0 or less).
    void Update() override;
    // One oriented sprite in the flash's plane.
    void Render() override;

    // The sprite's two axes: the x and y axes turned from z onto the normal (the world's xy plane for a
    // zero normal).
    void Axes(mlVector3D& a, mlVector3D& b) const;
    // Size and packed colour of the sprite now.
    float CurrentSize() const;
    uint32_t CurrentColour() const;

    float GetAge() const { return m_age; }
    float GetDuration() const { return m_duration; }
    const mlVector3D& GetPosition() const { return m_position; }
    const ovGenericInterfaceReduced_RenderStateBlock* GetStateBlock() const { return m_block; }

private:
    // Age over duration within 0 to 1; 1 without a duration.
    float Fraction() const;

    float m_size = 0.0f;
    float m_age = 0.0f;
    float m_duration = 0.0f;
    mlVector3D m_normal{0.0f, 0.0f, 1.0f};
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    ovGenericInterfaceReduced_RenderStateBlock* m_block = nullptr;
};
