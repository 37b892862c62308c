#pragma once
// The flames dressing a flame breath (graphics events 38 to 41): each hugger follows one flame particle
// of the breath's chain and releases fire sprites around it, or along the segment to the next flame
// particle, pushed along the flame's velocity at a wobbling speed. The generic hugger and its four
// variants differ in textures, constants, stem type and colour handling.

#include "game/enemyweapons/OV_EnemyProjectiles.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spTexture;

class ovParticleEmitterBehaviour_FlameJetHugger : public ovParticleEmitterBehaviour
{
public:
    using FlameParticle = ovFlameBreathProjectile::Particle;

    // The texture "blastedfireparticle".
    ovParticleEmitterBehaviour_FlameJetHugger();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // The flame starts 1.2 times larger at the start alpha and settles within 0.2333 s.
    void Update() override;
    // Around the flame particle (or along the segment to the next), at the wobbling speed.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The emitter's red and green into the shared flame colour.
    void PreRender() override;

    // Binds the stem to the flame particle; the next one may be null. A wobble length of 0 or less
    // leaves the wobble still.
    void Begin(ovParticleEmitterStem& stem, const FlameParticle* flame, const FlameParticle* next, float intensity,
               float scale, float wobbleLength);

    spTexture* m_texture = nullptr;
    const FlameParticle* m_flameParticle = nullptr;
    const FlameParticle* m_nextFlameParticle = nullptr;
    float m_intensity = 0.0f;
    float m_wobbleStepA = 0.06283186f;
    float m_wobblePhaseA = 0.0f;
    float m_wobbleStepB = 0.06283186f;
    float m_wobblePhaseB = 0.0f;
    float m_scale = 1.0f;
    float m_elapsed = 0.0f;
    float m_radius = 1.0f;
    float m_alphaSettled = 0.5f;
    float m_alphaStart = 1.0f;
    float m_jitterMin = 0.45f;
    float m_jitterMax = 1.75f;
    float m_jitterZMin = 0.0f;
    float m_jitterZMax = 0.0f;
    float m_spreadMin = 0.5f;
    float m_spreadMax = 0.5f;
    float m_liftMin = 0.5f;
    float m_liftMax = 2.5f;
    float m_pushSpeed = 3.0f;
    mlVector2D m_speedRangeLow{0.5f, 0.85f};
    mlVector2D m_speedRangeHigh{2.0f, 6.0f};
};

// Graphics event 38: the queen's breath, drawn in two layers on a type-7 stem, flickering.
class ovParticleEmitterBehaviour_FlameJetHuggerQueen : public ovParticleEmitterBehaviour_FlameJetHugger
{
public:
    // "QueenBreathBackgroundFireParticle" behind "QueenBreathFireParticle".
    ovParticleEmitterBehaviour_FlameJetHuggerQueen();

    // 100 particles (at least 100) of stem type 7.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Gemini}; }
    // The generic settling, then the alpha flickers by 0.7 to 1.0 each step.
    void Update() override;

    // The generic start, then blend 2 fading in alpha, a smaller radius shrinking with age, and the
    // foreground layer's parameters 0 to 4.
    void Begin(ovParticleEmitterStem& stem, const FlameParticle* flame, const FlameParticle* next, float intensity,
               float scale, float wobbleLength);

    spTexture* m_foregroundTexture = nullptr;
};

// Graphics event 39: the queen's carpet fire, on a type-0 stem without the flicker. Its texture is the
// queen-fire-plasma procedural texture, null (the fire draws untextured) while there is none.
class ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire : public ovParticleEmitterBehaviour_FlameJetHuggerQueen
{
public:
    ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire();

    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    void Update() override;
};

// Graphics event 40: the rottermite's fast breath.
class ovParticleEmitterBehaviour_FlameJetHuggerRottermite : public ovParticleEmitterBehaviour_FlameJetHugger
{
public:
    // "rottermiteflamebreath".
    ovParticleEmitterBehaviour_FlameJetHuggerRottermite();
};

// Graphics event 41: a burning flame ball; its sprites move only with the flame and their jitter.
class ovParticleEmitterBehaviour_FlameJetHuggerBlackRottermite : public ovParticleEmitterBehaviour_FlameJetHugger
{
public:
    // "rottermiteflamebreath".
    ovParticleEmitterBehaviour_FlameJetHuggerBlackRottermite();
};
