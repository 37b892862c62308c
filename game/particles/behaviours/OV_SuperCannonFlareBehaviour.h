#pragma once
// Graphics event 102: the tongue of fire the mech boss's super cannon spits when it fires. For 0.2 s a
// thousand streaks a second leave the muzzle, fading in; they are drawn four times as long as their
// motion in one step, the shared effect step being stretched around this emitter's drawing alone.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

class spTexture;

class ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare : public ovParticleEmitterBehaviour
{
public:
    // The texture "tongue".
    ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare();

    // 300 particles (at least 300) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {300, 300, ovParticleEmitterType_Standard}; }
    // The alpha rises to 0.25 over 0.2 s; then release stops.
    void Update() override;
    // Fast and straight to slow and spread by the particle's slowness, jittered by up to 0.25.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Rises at 16 times each particle's table magnitude, air resistance m_airResistance.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The shared effect step becomes four game steps for this emitter's streaks.
    void PreRender() override;
    // The shared effect step is the game's step again.
    void PostRender() override;

    // Streaks at 15 along the direction from the muzzle, 1000 a second living 0.75 s, 0.1 s backdated.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);

    float m_elapsed = 0.0f;
    spTexture* m_texture = nullptr;
    float m_airResistance = 0.0f;
};
