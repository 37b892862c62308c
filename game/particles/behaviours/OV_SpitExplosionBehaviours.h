#pragma once
// The mutant boss's exploding spit and its embers: fiery sparks where the shockwave swords strike
// (graphics event 148) round a small orb that fades in half a second (149), the fiery trail of an ember
// (150) and the specks drawn in where an ember bursts (151).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

class spTexture;

// Graphics event 148: sparks thrown up at 2 to 8 a second, falling under gravity, spinning.
class ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks
    : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "mutantswordsparks".
    ovParticleEmitterBehaviour_MutantSpitExplosionSwordsSparks();

    // 250 particles (at least 250) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Rotate}; }
    // Laid along the step's path; 5 a second up plus the release velocity plus a cube of 3, the place
    // jittered by a cube of 0.3.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Gravity 9.8 down with air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem at the position: 250 a second living 1 s, orange, shrinking.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};

// Graphics event 149: the orb base's shell in m_color, its alpha falling as 1 - f^3 over 0.5 s. Its
// starter runs the orb base's Begin (20 particles, radius 0.25) and then copies its colour in.
class ovParticleEmitterBehaviour_MutantSpitExplosionOrb : public ovParticleEmitterBehaviour_Orb
{
public:
    // The texture "mutantswordsparks".
    ovParticleEmitterBehaviour_MutantSpitExplosionOrb();

    // 20 particles (at least 20) of stem type 3.
    ovParticleEmitterRequest Request() const override { return {20, 20, ovParticleEmitterType_Fixed2}; }
    // Counts the time; the emitter colour m_color with its alpha times 1 - f^3, f the share of 0.5 s gone.
    void Update() override;

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
    spColor m_color{0.0f, 0.0f, 0.0f, 0.0f};
};

// Graphics event 150: an ember's trail of small fiery sparks, slowing in the air.
class ovParticleEmitterBehaviour_SubProjectileTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "mutantswordsparks".
    ovParticleEmitterBehaviour_SubProjectileTrail();

    // 125 particles (at least 125) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {125, 125, ovParticleEmitterType_Standard}; }
    // Laid along the step's path; the velocity jittered by a cube of 0.3, the place by one of 0.05.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem at the position: 125 a second living 1 s, orange, shrinking.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};

// Graphics event 151: for half a second, specks starting 0.6 from the centre and moving straight at it
// at 1 a second; they die 0.25 short of it.
class ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck : public ovParticleEmitterBehaviour
{
public:
    // The texture "atom".
    ovParticleEmitterBehaviour_MutantSpitSubProjectileStreakSuck();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Counts the time; once past 0.5 s release stops.
    void Update() override;
    // On a random direction (a cube of 1, drawn z, y, x, normalised) 0.6 out, moving back along it.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // Binds and shows the stem at the position: 285 a second living 0.35 s, fading in, orange.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
};
