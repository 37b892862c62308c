#pragma once
// A soft ball of light drawn as seven camera-facing discs stacked from its centre towards the viewer,
// each the size of the ball's cross-section at its depth; and its flash that fades out over a given
// time, pooled in the scheduled-object archive. The class render-state block is made by the
// render-state block archive.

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

    static constexpr int c_layerCount = 7;
    static constexpr int c_rimPointCount = 7;

    // Seven heptagons through the class block, depth write off, the largest and brightest at the
    // centre. Fatal without a current rendering info.
    void Render() override;

    // Layer k (0 to 6) at t = (k + 1)/8: its radius as a share of the ball's, √(1 − t²), and its
    // brightness, max(0, 0.25 + 0.75 (t − 1)²).
    static float LayerRadius(int layer);
    static float LayerBrightness(int layer);

    void SetCentre(const mlVector3D& centre) { m_centre = centre; }
    void SetRadius(float radius) { m_radius = radius; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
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
