#pragma once
// Broken street furniture (graphics events 15 and 71 to 73): gumballs and rubbish thrown out for seven
// updates and bouncing on the floor, a hydrant's pulsing water jet with its looping sound for 30 s,
// and small splashes hopping about where the water lands for 31 s.

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

#include <cstdint>

class spTexture;

// Graphics event 15.
class ovParticleEmitterBehaviour_GumballSpill : public ovParticleEmitterBehaviour_Bounce
{
public:
    // Common texture 1.
    ovParticleEmitterBehaviour_GumballSpill();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops below 1.
    void Update() override;
    // Leaves at unit speed along the release velocity mixed with a random part, with one of the six
    // gumball colours in the user word.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Balls at 30 a second for seven updates, thrown up from the position and bouncing off the plane
    // (lowered by their radius) under the gravity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity,
               const mlVector4D& plane, const mlVector3D& gravity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 71.
class ovParticleEmitterBehaviour_GarbageSpill : public ovParticleEmitterBehaviour_GumballSpill
{
public:
    // The texture "blastedfireparticle".
    ovParticleEmitterBehaviour_GarbageSpill();

    // The base start kicked in a cube of half-width 2.5 (not normalised).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // As the gumballs', without their upward throw or colours: bits of radius 0.25, blue-green.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity,
               const mlVector4D& plane, const mlVector3D& gravity);
};

// Graphics event 72.
class ovParticleEmitterBehaviour_WaterJet : public ovParticleEmitterBehaviour
{
public:
    // The texture "dottyparticle".
    ovParticleEmitterBehaviour_WaterJet();

    // 180 particles (at least 180) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {180, 180, ovParticleEmitterType_Standard}; }
    // Pulses the jet between 75 % and 100 % of its strength; once past 30 s stops release and the
    // looping sound (fatal without the looping sound player while a sound plays).
    void Update() override;
    // The base start kicked by up to 0.8 and moved by up to 0.2 on each axis.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Falls under m_gravity.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // A lost stem (an early End, a reset) also stops the sound, when the player is still there.
    void StemLost() override;

    // The jet from the position with its sound (sound 264); fatal without the looping sound player.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity,
               const mlVector3D& gravity);

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
    mlVector3D m_gravity{0.0f, 0.0f, 0.0f};
    utCosWave m_pulse{100.0f, 0.0f};
    mlVector3D m_jetVelocity{0.0f, 0.0f, 0.0f};
    uint32_t m_voice = 0;
};

// Graphics event 73.
class ovParticleEmitterBehaviour_WaterSplash : public ovParticleEmitterBehaviour
{
public:
    // The texture "dottyparticle".
    ovParticleEmitterBehaviour_WaterSplash();

    // 10 particles (at least 10) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {10, 10, ovParticleEmitterType_Standard}; }
    // From 0.4 s on, hops to a new spot within one unit of the centre (at its height) every half-cycle
    // of sin(11 t); release stops once past 31 s.
    void Update() override;
    // As the jet's.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Falls under m_gravity.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Splashes at the position, 5 a second.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity,
               const mlVector3D& gravity);

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
    mlVector3D m_gravity{0.0f, 0.0f, 0.0f};
    mlVector3D m_releaseVelocity{0.0f, 0.0f, 0.0f};
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    bool m_moved = false;
};
