#pragma once
// An emitter of particles thrown under a constant acceleration (gravity, wind), losing a fraction of
// their velocity per second, with a random spread of the release velocity. Drawn as streaks until
// another style is set.

#include "render/extras/effects/SP_ParticleEmitter.h"

#include <cstdint>

class spxParticleEmitterBallistic : public spxParticleEmitterBase
{
public:
    // The factory of "EmitterBallistic".
    static const spxEffectFactory& GetFactory();

    // On the update set with no particles; streaks, no spread, acceleration and damping 0.
    spxParticleEmitterBallistic();
    ~spxParticleEmitterBallistic() override = default;

    void SetAcceleration(const mlVector3D& acceleration) { m_acceleration = acceleration; }
    const mlVector3D& GetAcceleration() const { return m_acceleration; }
    // The largest random change of each release-velocity component; 0 or less: none.
    void SetReleaseVelocitySpread(float spread) { m_releaseVelocitySpread = spread; }
    float GetReleaseVelocitySpread() const { return m_releaseVelocitySpread; }
    // The fraction of the velocity lost per second.
    void SetDamping(float damping) { m_damping = damping; }
    float GetDamping() const { return m_damping; }

    // The shared generator's state (0 before the first draw); tests set it to fix the sequence.
    static uint32_t GetRandomState() { return s_randomState; }
    static void SetRandomState(uint32_t state) { s_randomState = state; }
    // One draw: (k - 128) / 128 with k bits 16 to 23 of the next state, in [-1, 127/128].
    static float Random();

    // The emitter's, then the acceleration turned as a vector.
    void TransformCoordinates(const mlTransform& transform) override;
    const char* GetEffectType() const override { return "EmitterBallistic"; }
    spxParticleEmitterBallistic* AsBallisticEmitter() override { return this; }
    void CloneData(spxEffectBase& target) const override;
    void SerialiseData(hrSerialiser& s) override;
    // Radius delta + life x (spread + |release velocity|) + |acceleration| squared / 2 about the position.
    spBoundingVolume GetBoundingVolume() const override;
    // The emitter's release, then each velocity component moved by spread x draw (x, y, z).
    void Release(int index) override;
    // Age, position by the old velocity, then velocity plus acceleration less its damped part.
    void Tick(float dt, int first, int last) override;

private:
    float m_releaseVelocitySpread = 0.0f;
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    float m_damping = 0.0f;

    static uint32_t s_randomState;
};
