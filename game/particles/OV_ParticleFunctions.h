#pragma once
// The game's own particle plug-in functions (colour and vertex functions a behaviour installs on its
// stem), the shared parameters some colour functions read while a stem draws, and the constant-
// acceleration state one behaviour moves a point with.

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

struct spPrimitiveVertex;

// Set by behaviours in PreRender; white, white and zero until then.
extern spColor g_ovParticleColorFunction_FadeToColor_FinalColor;
extern spColor g_ovParticleColorFunction_TriColor_Colors[3];
extern mlVector3D g_ovParticleColorFunction_PointLightSource_SourcePosition;

// The palette entry of the particle's colour word (0 to 5; other words read the nearest end).
uint32_t ovParticleColorFunction_Gumballs(const spxParticleEmitterBase& emitter,
                                          const spxParticleEmitterBase::ParticleBase& particle);
// From the emitter's colour toward orange brown (125, 84, 28) over the particle's life; alpha 1 - f^2.
uint32_t ovParticleColorFunction_MatrixSparks(const spxParticleEmitterBase& emitter,
                                              const spxParticleEmitterBase::ParticleBase& particle);
// The particle's colour word in all four vertices, its alpha rising and falling over the life up to
// half the emitter's alpha.
void ovParticleVertexFunction_Smolder(spPrimitiveVertex* vertices, const spxParticleEmitterBase& emitter,
                                      const spxParticleEmitterBase::ParticleBase& particle);

// A value moving at a rate under constant acceleration, advanced by any time.
template <typename T>
class utLinearAttribute_VariableFrameRate
{
public:
    utLinearAttribute_VariableFrameRate() = default;
    utLinearAttribute_VariableFrameRate(const T& value, const T& rate, const T& acceleration)
        : m_value(value), m_rate(rate), m_acceleration(acceleration)
    {
    }

    // The state t seconds on.
    utLinearAttribute_VariableFrameRate StateAt(float t) const
    {
        return utLinearAttribute_VariableFrameRate(m_value + (m_rate + m_acceleration * (0.5f * t)) * t,
                                                   m_rate + m_acceleration * t, m_acceleration);
    }

    T m_value;
    T m_rate;
    T m_acceleration;
};
