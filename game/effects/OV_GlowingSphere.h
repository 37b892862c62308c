#pragma once
// A soft ball of light, and its flash that fades out over a given time, pooled in the scheduled-object
// archive. The class render-state block is made by the render-state block archive; the ball is not
// drawn yet.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"

class ovGenericInterfaceReduced_RenderStateBlock;

class ovGlowingSphere : public ovScheduledObject
{
public:
    ~ovGlowingSphere() override = default;

    // The archive's block for the class: texture "glowingsphere", additive alpha, depth test on, depth
    // write off.
    static void InitialiseStateBlock(ovGenericInterfaceReduced_RenderStateBlock& block, int index);
    // Forgets the block.
    static void ReleaseStateBlocks();

    // The class block, null while no render-state block archive exists.
    static ovGenericInterfaceReduced_RenderStateBlock* s_stateBlock;

    const mlVector3D& GetCentre() const { return m_centre; }
    float GetRadius() const { return m_radius; }
    float GetIntensity() const { return m_intensity; }

protected:
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    float m_radius = 0.0f;
    float m_intensity = 0.25f;
};

class ovGlowingSphereFlash : public ovGlowingSphere
{
public:
    ~ovGlowingSphereFlash() override = default;

    // One idle flash; the archive fills its pool with these.
    static ovScheduledObject* CreationMethod();

    // Starts at the position with the radius, intensity 0.85, fading over the duration.
    void Begin(const mlVector3D& position, float radius, float duration);
    // Ends once the age reached the duration; otherwise ages by the step and fades as
    // 0.85 × (1 − (age/duration)²), never below 0.
    void Update() override;

    float GetAge() const { return m_age; }
    float GetDuration() const { return m_duration; }

private:
    float m_age = 0.0f;
    float m_duration = 0.0f;
};
