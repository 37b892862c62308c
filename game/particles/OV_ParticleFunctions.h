#pragma once
// The game's own particle plug-in functions (colour and vertex functions a behaviour installs on its
// stem), the shared parameters some colour functions read while a stem draws, and the constant-
// acceleration state one behaviour moves a point with.

#include "render/extras/effects/SP_ParticleEmitter.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

struct spPrimitiveVertex;

// Set by behaviours in PreRender, just before their stem draws: every emitter drawing with a function
// that reads them sets them itself. White, white, zero, 1.0, 0.5 and 0.5 until then.
extern spColor g_ovParticleColorFunction_FadeToColor_FinalColor;
// The t squared, t and constant terms of the tri-colour curve.
extern spColor g_ovParticleColorFunction_TriColor_Colors[3];
extern mlVector3D g_ovParticleColorFunction_PointLightSource_SourcePosition;
extern float g_ovParticleColorFunction_PointLightSource_Falloff;
extern float g_ovParticleColorFunction_PointLightSource_MinBrightness;
extern float g_ovParticleColorFunction_PointLightSource_ComplementMinBrightness;
// The flame-jet hugger's red and green (0x00FFFF00: red and green 255, blue and alpha 0).
extern uint32_t ovFlameJetHuggerStaticColor;

using ovParticleEmitter = spxParticleEmitterBase;
using ovParticleRecord = spxParticleEmitterBase::ParticleBase;

// Radius functions. (Radius + age x delta) x the pad's alpha / 255.
float ovParticleRadiusFunction_UsePadAlpha(const ovParticleEmitter& emitter, const ovParticleRecord& particle);
// Radius + age x (u x delta), u the particle's user word read as a float: each grows at its own rate.
float ovParticleRadiusFunction_StupidRings(const ovParticleEmitter& emitter, const ovParticleRecord& particle);

// Colour functions: a packed colour (alpha in the top byte, then red, green, blue) from the emitter's
// colour e, the particle's age t and its user word (the "pad", a packed colour); each byte the whole
// part of 255 x its value, kept to 8 bits.
// Alpha e x (1 - t).
uint32_t ovParticleColorFunction_FadeAlpha(const ovParticleEmitter& emitter, const ovParticleRecord& particle);
// Alpha e x t.
uint32_t ovParticleColorFunction_FadeAlphaIn(const ovParticleEmitter& emitter, const ovParticleRecord& particle);
// Alpha e x (1 - t)^2.
uint32_t ovParticleColorFunction_FadeParabola(const ovParticleEmitter& emitter, const ovParticleRecord& particle);
// Alpha e x (1 - t^2).
uint32_t ovParticleColorFunction_FadeComplementParabola(const ovParticleEmitter& emitter,
                                                        const ovParticleRecord& particle);
// Towards opaque black along k = 1 - t^2: alpha 1 + k (e - 1), colour k e.
uint32_t ovParticleColorFunction_FadeToBlackUpsideDownParabola(const ovParticleEmitter& emitter,
                                                               const ovParticleRecord& particle);
// From an ember (0.85; 1, 1, 0.5) at t = 0 to the emitter's colour at t = 1.
uint32_t ovParticleColorFunction_FadeFromEmber(const ovParticleEmitter& emitter, const ovParticleRecord& particle);
// From the emitter's colour to the final-colour global, every channel.
uint32_t ovParticleColorFunction_FadeToColor(const ovParticleEmitter& emitter, const ovParticleRecord& particle);
// As FadeToColor with the alpha also times t.
uint32_t ovParticleColorFunction_FadeInAndFadeToColor(const ovParticleEmitter& emitter,
                                                      const ovParticleRecord& particle);
// The pad's colour with the emitter's alpha.
uint32_t ovParticleColorFunction_UsePadEmitterAlpha(const ovParticleEmitter& emitter,
                                                    const ovParticleRecord& particle);
// The pad's colour, alpha e x (1 - t).
uint32_t ovParticleColorFunction_UsePadFadeAlpha(const ovParticleEmitter& emitter, const ovParticleRecord& particle);
// The pad's colour, alpha the pad's alpha x (1 - t).
uint32_t ovParticleColorFunction_UsePadFadeAlpha2(const ovParticleEmitter& emitter,
                                                  const ovParticleRecord& particle);
// The pad's colour, alpha e x (t - 1)^2.
uint32_t ovParticleColorFunction_UsePadFadeParabola(const ovParticleEmitter& emitter,
                                                    const ovParticleRecord& particle);
// From the pad's colour to the emitter's, every channel.
uint32_t ovParticleColorFunction_UsePadFadeToEmitter(const ovParticleEmitter& emitter,
                                                     const ovParticleRecord& particle);
// Red and green of the static colour, blue e x (1 - t) ORed onto its blue byte, alpha e x (1 - t).
uint32_t ovParticleColorFunction_FlameJetHugger(const ovParticleEmitter& emitter, const ovParticleRecord& particle);
// Lit by the point-source globals: colour b e with b = min + complement / (1 + falloff d^2), d the
// distance from the source; alpha e x (1 - t^2).
uint32_t ovParticleColorFunction_PointLightSource(const ovParticleEmitter& emitter,
                                                  const ovParticleRecord& particle);
// The tri-colour curve (K2 t + K1) t + K0 times the emitter's colour, clamped to 0..1 per channel.
uint32_t ovParticleColorFunction_TriColorClampScale(const ovParticleEmitter& emitter,
                                                    const ovParticleRecord& particle);
// Sets the tri-colour terms so the curve passes through start, middle and end at t = 0, 0.5 and 1.
void ovParticleColorFunction_TriColor_Initialise(const spColor& start, const spColor& middle, const spColor& end);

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
