#pragma once
// A still coat of dots over a surface fading in (graphics event 112): the emitter's alpha rises over
// the fade time, and when the duration has passed the dots go and the behaviour ends itself. No
// starter: one binds the stem, places the dots and sets the stem's looks itself.

#include "game/particles/OV_GenericBehaviours.h"

class spTexture;

class ovParticleEmitterBehaviour_CharredSurface : public ovParticleEmitterBehaviour_Surface
{
public:
    // The texture "dottyparticle2".
    ovParticleEmitterBehaviour_CharredSurface();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // The fade-in; at the duration every dot goes and the behaviour ends.
    void Update() override;
    // The dots neither move nor age.
    void Tick(float, int, int, float, ParticleBase*) override {}
    // Zero; the word and age stay.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, float& age) override;

    spTexture* m_texture = nullptr;
    float m_duration = 1.0f;
    float m_fadeInTime = 1.0f;
    float m_elapsed = 0.0f;
    float m_maximumAlpha = 1.0f;
};
