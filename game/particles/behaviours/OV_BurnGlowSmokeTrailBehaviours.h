#pragma once
// Two effects following a burning piece of debris for as long as it flies (its state word 2): a pulsing
// ember glow (graphics event 32) and a trail of grey smoke (event 33). Once the object leaves that
// state they let it go and die out with their particles.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class ovIncidentalObject;
class spTexture;

// Graphics event 32.
class ovParticleEmitterBehaviour_BurnGlow : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0; the pulse 2 pi / 100 an update.
    ovParticleEmitterBehaviour_BurnGlow();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Follows the object's translation and pulses the emitter radius between 0.75 and 1.25 of the base
    // every 8 updates; once the object is out of state 2, release stops and the object is let go.
    void Update() override;
    // Lets the object go.
    void StemLost() override { m_object = nullptr; }

    // An ember glow of radius 0.35 shrinking by 0.15, 60 a second living 0.3 s, bound to the object.
    void Begin(ovParticleEmitterStem& stem, ovIncidentalObject& object);

    ovIncidentalObject* m_object = nullptr;
    utCosWave m_wave;
    float m_baseRadius = 0.0f;
    spTexture* m_texture = nullptr;
};

// Graphics event 33.
class ovParticleEmitterBehaviour_SmokeTrail : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_SmokeTrail();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Follows the object's translation; once the object is out of state 2, release stops and the object
    // is let go.
    void Update() override;
    // The base start with up to 0.8 a second of random drift on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Lets the object go.
    void StemLost() override { m_object = nullptr; }

    // Grey smoke of radius 0.4 growing by 1.1, 30 a second living 1.75 s, bound to the object.
    void Begin(ovParticleEmitterStem& stem, ovIncidentalObject& object);

    ovIncidentalObject* m_object = nullptr;
    spTexture* m_texture = nullptr;
};
