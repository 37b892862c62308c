#pragma once
// Sparky sprays (graphics events 22 and 23): one-shot bursts of streak sparks thrown out in a
// horizontal ring by the alien death explosions. All their sparks go into the stem at Begin; release
// is switched off at the first update.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spTexture;

// Graphics event 22: 50 fast, short-lived sparks with two glows.
class ovParticleEmitterBehaviour_InitialSparkySpray : public ovParticleEmitterBehaviour
{
public:
    // The texture "spark"; both glows with common texture 1.
    ovParticleEmitterBehaviour_InitialSparkySpray();

    // 50 particles (at least 50) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start with a fresh launch velocity.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The sparks travel at 30% of their velocity, which loses 20% every tick.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Speed 35 to 40 along a random horizontal direction plus a kick of -30 to 30 on each axis.
    mlVector3D InitialParticleVelocity() const;
    // All 50 sparks at the position in the colour, then a white glow and a big dark-blue one, each
    // when a sprite is free.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const spColor& colour);
    // Begin on an idle behaviour of the pool and a free stem; nothing without either.
    static void Occur(const mlVector3D& position, const spColor& colour);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    ovSpriteBehaviour_FlashGlow m_glow;
    ovSpriteBehaviour_BigFlashGlow m_bigGlow;
};

// Graphics event 23: 200 slower sparks.
class ovParticleEmitterBehaviour_BigSparkySpray : public ovParticleEmitterBehaviour
{
public:
    // The texture "spark".
    ovParticleEmitterBehaviour_BigSparkySpray();

    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start with a fresh launch velocity.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Speed 3 to 5 along a random horizontal direction plus a kick of -2 to 2 on each axis.
    mlVector3D InitialParticleVelocity() const;
    // All 200 sparks at the position in the colour.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const spColor& colour);
    static void Occur(const mlVector3D& position, const spColor& colour);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};
