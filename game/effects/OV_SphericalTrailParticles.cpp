/*
 * Works out particle paths directly from start values and rates, and draws each active particle as
 * a short trail. Update only moves the shared clock; Render asks SamplePosition for the points, so
 * no position is stored between frames. Begin resets the clock and centre but leaves the particle
 * array as it is, so its contents have to be set separately.
 */
#include "game/effects/OV_SphericalTrailParticles.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_PrimitiveScreenSpaceRibbon.h"
#include "game/materials/OV_PrimitiveRenderer.h"

#include "support/UT_Geometry.h"

namespace
{

// Truncates, so 0.5 becomes 127. Values outside 0 to 1 wrap instead of clamping: 2.0 gives 510,
// whose low byte is 254.
uint32_t PackTruncated(const spColor& c)
{
    const auto byte = [](float v) { return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFFu; };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

} // namespace

// A negative count becomes 0. The array is sized from m_particleCount, which relies on the header
// declaring that member before m_particles; the trailing parentheses zero the particles, which
// makes them inactive.
ovSphericalTrailParticles::ovSphericalTrailParticles(int32_t particleCount)
    : m_particleCount(particleCount > 0 ? particleCount : 0), m_particles(new Particle[m_particleCount]())
{
    // Read once, so later changes of step time don't respace the trail. A step of 0.02 s gives
    // offsets 0, -0.03 and so on to -0.15.
    const float t = ovGame::GetStepTime();
    for (int32_t k = 0; k < c_trailSamples; ++k)
        m_trailOffsets[k] = -1.5f * static_cast<float>(k) * t;
}

ovSphericalTrailParticles::~ovSphericalTrailParticles()
{
    delete[] m_particles;
}

void ovSphericalTrailParticles::Begin(const mlVector3D& centre)
{
    ovScheduledObject::Begin();
    m_centre = centre;
    m_elapsedTime = 0.0f;
    m_frameCount = 0;
}

void ovSphericalTrailParticles::Update()
{
    m_elapsedTime += ovGame::GetStepTime();
    ++m_frameCount;
}

mlVector3D ovSphericalTrailParticles::SamplePosition(const Particle& particle, int32_t k) const
{
    // Time since the particle's start, moved back by the sample's offset. It isn't clamped at 0,
    // so a new particle's trail runs back along the path before its start.
    const float tau = m_trailOffsets[k] + (m_elapsedTime - particle.m_startTime);
    const float azimuth = utLargeAngleNormalise(particle.m_azimuth + tau * particle.m_azimuthRate);
    const float polar = utLargeAngleNormalise(particle.m_polarAngle + tau * particle.m_polarRate);
    const float r = particle.m_radius + tau * particle.m_radiusRate;
    return utSphericalCoordinatesToCartesian(azimuth, polar, m_centre, r);
}

void ovSphericalTrailParticles::Render()
{
    const uint32_t colour = PackTruncated(m_colour);
    const int32_t samples = m_trailSampleCount;
    // Six samples give texture steps of 0.2 from 0 to 1. The count must be at least 2 for this
    // division and at most c_trailSamples, which sizes the offsets and the strip.
    const float last = static_cast<float>(samples - 1);
    if (m_style == Style_Strip)
    {
        const ovPrimitiveRenderer renderer(m_stateBlock);
        spPrimitiveVertex strip[2 * c_trailSamples];
        for (int32_t i = 0; i < m_particleCount; ++i)
        {
            if (m_particles[i].m_active == 0)
                continue;
            for (int32_t k = 0; k < samples; ++k)
            {
                const mlVector3D p = SamplePosition(m_particles[i], k);
                const float f = static_cast<float>(k) / last;
                // One vertex on each side of the path, so the default width of 0.05 draws a strip
                // 0.1 across.
                strip[2 * k] = {p.x - m_width, p.y, p.z, colour, f, 0.0f};
                strip[2 * k + 1] = {p.x + m_width, p.y, p.z, colour, f, 1.0f};
            }
            renderer(spRenderPrimitive_TriangleStrip, strip, 2 * samples);
        }
    }
    else if (m_style == Style_Ribbon)
    {
        for (int32_t i = 0; i < m_particleCount; ++i)
        {
            if (m_particles[i].m_active == 0)
                continue;
            // A new ribbon for each particle keeps one trail's points out of the next.
            ovPrimitiveScreenSpaceRibbon<16> ribbon(m_stateBlock, m_width);
            for (int32_t k = 0; k < samples; ++k)
                ribbon.Add(SamplePosition(m_particles[i], k), colour, static_cast<float>(k) / last);
            ribbon.Render();
        }
    }
}
