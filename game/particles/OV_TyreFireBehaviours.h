#pragma once
// The three behaviours of a burning tyre stack placed in a level (graphics events 46, 48 and 47):
// the flames, the thick smoke at their foot and the tall smoke column. This holds what starts them:
// their stem requests and Begin. Their per-step drive belongs to the particle system's update.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

// A cosine wave advanced by a fixed angle per simulation step.
struct ovCosWave
{
    float m_step = 0.0f;
    int32_t m_count = 0;
};

// The colours of the three, from the emitter's colour over each particle's age t: the flames and the
// base smoke fade in and out along 3.5t^3 - 9t^2 + 5.5t (the flames' red stays, the base smoke darkens
// to black), the column fades in over its first 0.08 then out.
uint32_t ovParticleColorFunction_TyreFire(const spxParticleEmitterBase& emitter,
                                          const spxParticleEmitterBase::ParticleBase& particle);
uint32_t ovParticleColorFunction_TyreFireSmokeBase(const spxParticleEmitterBase& emitter,
                                                   const spxParticleEmitterBase::ParticleBase& particle);
uint32_t ovParticleColorFunction_TyreFireSmoke(const spxParticleEmitterBase& emitter,
                                               const spxParticleEmitterBase::ParticleBase& particle);

// The third phase of a body turning to dust: from the particle's own colour (its user word,
// 0xAARRGGBB) to the emitter's, the alpha falling from the emitter's to 0.
uint32_t ovParticleColorFunction_TurnToDustPhaseThree(const spxParticleEmitterBase& emitter,
                                                      const spxParticleEmitterBase::ParticleBase& particle);

// The smoke colour 0xFF889BB4 unpacked: red, green and blue over 255.
mlVector3D ovTyreFireSmokeColour();

class ovParticleEmitterBehaviour_TyreFire : public ovParticleEmitterBehaviour
{
public:
    // 90 particles (at least 90) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {90, 90, ovParticleEmitterType_Standard}; }
    // Flames rising from the position; the duration is kept.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float duration);

    float m_nextChange = 0.0f;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    mlVector3D m_acceleration;
    mlVector3D m_launch;
    ovCosWave m_waves[2];
    spTexture* m_texture = nullptr;
};

class ovParticleEmitterBehaviour_TyreFireSmokeBase : public ovParticleEmitterBehaviour
{
public:
    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float duration);

    float m_nextChange = 0.0f;
    float m_duration = 0.0f;
    ovCosWave m_wave;
    spTexture* m_texture = nullptr;
};

class ovParticleEmitterBehaviour_TyreFireSmoke : public ovParticleEmitterBehaviour
{
public:
    // 120 particles (at least 120) of stem type 7, which draws a second set of particles.
    ovParticleEmitterRequest Request() const override { return {120, 120, ovParticleEmitterType_Gemini}; }
    // Also sets the stem's four shader parameters.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float duration);

    float m_nextChange = 0.0f;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    mlVector3D m_acceleration;
    ovCosWave m_wave;
    spTexture* m_texture = nullptr;
};
