#pragma once
// Particles flying on spherical paths round a centre, each with a short trail: the path sampled now
// and at earlier moments, joined into a strip along world x or a camera-facing ribbon. The pooled
// explosion effects built on it fill in the particles, pick the block, colour and style, and end it.

#include "game/particles/OV_ScheduledObjectArchive.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovGenericInterfaceReduced_RenderStateBlock;

class ovSphericalTrailParticles : public ovScheduledObject
{
public:
    static constexpr int32_t c_trailSamples = 6;

    enum Style : int32_t
    {
        Style_Strip = 0,
        Style_Ribbon = 1,
    };

    struct Particle
    {
        float m_azimuth;
        float m_polarAngle;
        float m_azimuthRate;
        float m_polarRate;
        float m_startTime;
        float m_radius;
        float m_radiusRate;
        uint8_t m_active;
    };

    // That many inactive particles; the trail offsets follow the game's step time now.
    explicit ovSphericalTrailParticles(int32_t particleCount);
    ~ovSphericalTrailParticles() override;

    // Active, at the centre, clock and frame counter at 0.
    void Begin(const mlVector3D& centre);
    // The clock runs on by the step time; never ends by itself.
    void Update() override;
    // Every active particle's trail: a strip along world x (style 0), a ribbon (style 1), else nothing.
    void Render() override;

    // Where a particle's path is at trail sample k (0 now, later ones back along the path).
    mlVector3D SamplePosition(const Particle& particle, int32_t k) const;

    int32_t GetParticleCount() const { return m_particleCount; }
    Particle* GetParticles() { return m_particles; }
    const Particle* GetParticles() const { return m_particles; }
    float GetTrailOffset(int32_t k) const { return m_trailOffsets[k]; }
    float GetElapsedTime() const { return m_elapsedTime; }
    int32_t GetFrameCount() const { return m_frameCount; }
    const mlVector3D& GetCentre() const { return m_centre; }

    void SetColour(const spColor& colour) { m_colour = colour; }
    void SetWidth(float width) { m_width = width; }
    void SetStyle(int32_t style) { m_style = style; }
    void SetStateBlock(ovGenericInterfaceReduced_RenderStateBlock* block) { m_stateBlock = block; }

protected:
    int32_t m_particleCount;
    Particle* m_particles;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    spColor m_colour = spColorWhite;
    float m_width = 0.05f;
    float m_elapsedTime = 0.0f;
    int32_t m_frameCount = 0;
    float m_trailOffsets[c_trailSamples];
    int32_t m_trailSampleCount = c_trailSamples;
    int32_t m_style = Style_Strip;
    ovGenericInterfaceReduced_RenderStateBlock* m_stateBlock = nullptr;
};
