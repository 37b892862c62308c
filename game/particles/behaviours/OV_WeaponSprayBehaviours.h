#pragma once
// Short sprays of weapon blasts and hits (graphics events 65 to 69, 77, 108 and 109): each releases
// at a high rate during its first update (a countdown of 2) and lets its particles fly out. The
// Kelortian bomb and the player's grenade throw streaks, the Drepp bazooka scatters glows along its
// beam and bursts at its hits, the Dog Poop and Cream Corn guns splash their hits on creatures.
// The directional jets and the generic impact spark have no starter: their users set the stem.

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spSceneNode;
class spTexture;

// Graphics event 65.
class ovParticleEmitterBehaviour_KelortianBombBallistic : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/KelortianBomb/kelortian_ballistic_streak".
    ovParticleEmitterBehaviour_KelortianBombBallistic();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start kicked by up to the spread speed sideways and up to a quarter of it upwards.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Streaks at 30 n a second living l seconds, spread speed s / l (0 for a life of 0 or less).
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity, float s,
               float l, int n);

    float m_spreadSpeed = 0.0f;
    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 77.
class ovParticleEmitterBehaviour_QuinAreaEffectBallistic : public ovParticleEmitterBehaviour
{
public:
    // "/weapons/quinareaeffect/particle_area1".
    ovParticleEmitterBehaviour_QuinAreaEffectBallistic();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start kicked in a cube of half-width the spread speed.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // As the Kelortian bomb's.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity, float s,
               float l, int n);

    float m_spreadSpeed = 0.0f;
    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 66; nothing starts it.
class ovParticleEmitterBehaviour_KelortianDirectionalJets : public ovParticleEmitterBehaviour
{
public:
    // 60 particles (at least 60) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {60, 60, ovParticleEmitterType_Standard}; }
    // Follows the node when there is one, then counts down; release stops at 0 or below.
    void Update() override;
    // The base start plus a jet along the stem's local +y.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    spSceneNode* m_node = nullptr;
    int32_t m_framesLeft = 0;
};

// Graphics event 67.
class ovParticleEmitterBehaviour_DreppBeamDispersal : public ovParticleEmitterBehaviour
{
public:
    // "dispersal_sprite".
    ovParticleEmitterBehaviour_DreppBeamDispersal();

    // 200 particles (at least 200) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // At a random point of the beam, drifting slowly.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Balls of the radius shrinking to nothing over 1 s, 30 n a second; the beam's ends are set first.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float radius, int n);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_beamStart{0.0f, 0.0f, 0.0f};
    mlVector3D m_beamEnd{0.0f, 0.0f, 0.0f};
};

// Graphics event 68; nothing starts it. Its stem (type 7) draws a second set of particles.
class ovParticleEmitterBehaviour_GenericImpactSpark : public ovParticleEmitterBehaviour_Bounce
{
public:
    // "/weapons/GenericGFX/GenericSymetricalStreak".
    ovParticleEmitterBehaviour_GenericImpactSpark();

    // 50 particles (at least 50) of stem type 7.
    ovParticleEmitterRequest Request() const override { return {50, 50, ovParticleEmitterType_Gemini}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start kicked in a cube of half-width the spread speed.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    float m_spreadSpeed = 0.0f;
};

// Graphics event 69.
class ovParticleEmitterBehaviour_DreppBazookaCreatureImpact : public ovParticleEmitterBehaviour
{
public:
    // "dispersal_sprite".
    ovParticleEmitterBehaviour_DreppBazookaCreatureImpact();

    // 100 particles (at least 60) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {60, 100, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;
    // The base start kicked in a cube of half-width 6.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Straight motion; the velocity gains the acceleration and loses drag x dt of itself each step.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Streaks at 1800 a second for one update.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& velocity);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f};
    float m_drag = 0.0f;
};

// Graphics event 108.
class ovParticleEmitterBehaviour_DogPoopCreatureImpact : public ovParticleEmitterBehaviour_Ballistic
{
public:
    // "/weapons/DogPoopGun/poopdogimpactglow"; spread 1, drag 0.4.
    ovParticleEmitterBehaviour_DogPoopCreatureImpact();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;

    // Glow blobs at 600 a second for one update.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};

// Graphics event 109.
class ovParticleEmitterBehaviour_CreamCornCreatureImpact : public ovParticleEmitterBehaviour_Ballistic
{
public:
    // "/weapons/CreamCornGun/CreamCorn_impactcircle"; spread 1, drag 0.8.
    ovParticleEmitterBehaviour_CreamCornCreatureImpact();

    // 20 particles (at least 20) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Standard}; }
    // Counts down; release stops at 0 or below.
    void Update() override;

    // Small circles at 600 a second for one update.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    int32_t m_framesLeft = 0;
    spTexture* m_texture = nullptr;
};
