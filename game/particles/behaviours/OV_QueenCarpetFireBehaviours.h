#pragma once
// The queen boss's wall of fire along lines on the ground: a carpet of large flame puffs (graphics
// event 197) and a denser layer of small white-hot sparks over it (198), each spreading from its line's
// start to its end in half a second, pulsing in height and burning for a given time.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spTexture;

// Graphics event 197: flames rising from the burning part of the line, their speed beating with two
// periods of 50 and 70 releases.
class ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2 : public ovParticleEmitterBehaviour
{
public:
    // The queen-fire-plasma procedural texture's (null without it).
    ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Counts the time; the size 1.6 and the flames' settings; the spread over 0.5 s; release off once
    // past the burn time.
    void Update() override;
    // On the burning part of the line, scattered sideways, rising at the pulsing speed and leaning.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Binds and shows the stem burning from the start to the end for the duration at the scale.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& start, const mlVector3D& end, float duration,
               float scale);

    spTexture* m_texture = nullptr;
    mlVector3D m_lineStart{0.0f, 0.0f, 0.0f};
    mlVector3D m_lineEnd{0.0f, 0.0f, 0.0f};
    float m_pulseStepA = 0.06283186f;
    float m_pulsePhaseA = 0.0f;
    float m_pulseStepB = 0.06283186f;
    float m_pulsePhaseB = 0.0f;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    float m_sideJitter = 0.0f;
    float m_speedLow = 0.0f;
    float m_speedHigh = 0.0f;
    float m_scale = 0.0f;
    float m_spread = 0.0f;

protected:
    // Steps 1 to 6 of the update: time, size, the flames' settings, spread and the burn time's end.
    void UpdateFire();
};

// Graphics event 198: the carpet fire's update, then 200 small white sparks a second living 0.5 s,
// scattered less and rising slower.
class ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire3 : public ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2
{
public:
    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    void Update() override;
};
