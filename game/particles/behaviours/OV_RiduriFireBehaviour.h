#pragma once
// The Riduri lasers' muzzle fire (graphics event 18): one update's disc of fire streaks spreading in
// the emitter's y-z plane, gone within 0.28 s.

#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spTexture;

class ovParticleEmitterBehaviour_RiduriFire : public ovParticleEmitterBehaviour
{
public:
    // The texture "weapons/GenericGFX/RiduriFlareEvent" of the texture archive.
    ovParticleEmitterBehaviour_RiduriFire();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below, so the fire releases in its first update only.
    void Update() override;
    // The base start, its velocity replaced by (0, -3 to 3, -3 to 3).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at 600 a second from the position in the colour; the velocity given is replaced at
    // every release.
    virtual void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity,
                       const spColor& colour);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};
