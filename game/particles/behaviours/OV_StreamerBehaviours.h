#pragma once
// Streamers (graphics event 1): a glowing trail carried by a bouncing body; each bounce of the body
// throws a short splash of droplets along the surface (graphics event 0). Nothing in the game starts
// a streamer: its owner binds it with the base Begin and launches its body.

#include "game/effects/OV_BounceParticle.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spTexture;

// Graphics event 0.
class ovParticleEmitterBehaviour_StreamerSplash : public ovParticleEmitterBehaviour
{
public:
    // Common texture 0.
    ovParticleEmitterBehaviour_StreamerSplash();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start plus a kick of -0.55 to 0.55 sideways and 0 to 1 up.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Droplets at 600 a second for 0.3 s of updates from the position with the velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 1.
class ovParticleEmitterBehaviour_Streamer : public ovParticleEmitterBehaviour
{
public:
    // 40 particles (at least 40) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {40, 40, ovParticleEmitterType_Standard}; }
    // Moves the body one step, starts a splash when it bounced, follows it with the emitter, fades the
    // colour in and counts the release down (stopping at 0 or below).
    void Update() override;

    ovBounceParticle m_bounce;
    int32_t m_framesLeft = 0;
    float m_fade = 1.0f;
};
