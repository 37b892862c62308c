#pragma once
// Steam jets (graphics events 124 and 125): steam blown out along a direction with three slowly
// pulsing speed components (along the jet, up and across it), rising and slowing, fading to
// transparent grey. The two boiler-explosion steams also flash a lens flare at the vent, stop after a
// while and move with the mutant boss's tunnel.

#include "game/particles/OV_FlashSpriteBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

class spTexture;

class ovParticleEmitterBehaviour_SteamJet : public ovParticleEmitterBehaviour
{
public:
    // The texture "unlitsmoothsmoke" and the default speeds.
    ovParticleEmitterBehaviour_SteamJet();

    // Along the release velocity, up and across at the three pulsing speeds, jittered.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Rising at 4 units per second squared against an air resistance of 0.03.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The steam fades towards transparent grey.
    void PreRender() override;

    spTexture* m_texture = nullptr;
    mlVector3D m_sideDirection{0.0f, 0.0f, 0.0f};
    utCosWave m_pulseAlong{100.0f, 0.0f};
    utCosWave m_pulseUp{100.0f, 0.0f};
    utCosWave m_pulseSide{100.0f, 0.0f};
    float m_alongMin = 5.0f;
    float m_alongMax = 10.0f;
    float m_upMin = -3.0f;
    float m_upMax = 3.0f;
    float m_sideMin = -3.0f;
    float m_sideMax = 3.0f;
    float m_periodAlong = 200.0f;
    float m_periodUp = 120.0f;
    float m_periodSide = 150.0f;
    float m_velocityJitter = 2.5f;
    float m_positionJitter = 0.2f;

protected:
    // What both boiler steams set: blend 2 fading to a colour, the jet along the direction, the pulses
    // started at random phases and the side direction across the jet (zero for a jet along z).
    void BeginJet(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
};

// What the boiler steams share: their time, the lens flare at the vent, and the tunnel's movement.
class ovParticleEmitterBehaviour_BoilerSteam : public ovParticleEmitterBehaviour_SteamJet
{
public:
    // The flash "lensflare": pale green-blue, from radius 2 to 0.25 over one second.
    ovParticleEmitterBehaviour_BoilerSteam();

    // Release stops once the time passes the steam time; the emitter and its particles move with the
    // tunnel.
    void Update() override;

    float m_elapsed = 0.0f;
    float m_steamTime = 8.0f;
    ovSpriteBehaviour_GenericFlash m_flash;

protected:
    // With a free sprite, the flash at the position; none without.
    void BeginFlash(const mlVector3D& position);
};

// Graphics event 124: eight seconds of steam on a type-9 stem.
class ovParticleEmitterBehaviour_BoilerExplosionSteam : public ovParticleEmitterBehaviour_BoilerSteam
{
public:
    ovParticleEmitterBehaviour_BoilerExplosionSteam();

    // 250 particles (at least 250) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Rotate}; }

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
};

// Graphics event 125: a faster, thinner steam releasing for 6 to 8 seconds.
class ovParticleEmitterBehaviour_BoilerExplosionSmallSteam : public ovParticleEmitterBehaviour_BoilerSteam
{
public:
    ovParticleEmitterBehaviour_BoilerExplosionSmallSteam();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& direction);
};
