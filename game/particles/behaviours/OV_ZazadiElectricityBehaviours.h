#pragma once
// The Zazadi boss's electricity and bolt projectiles: three trails behind the electricity projectile
// (graphics events 163, 164, 165), a ring of streaking sparks and flat glow rings where it hits (173,
// 174), the bursts where a bolt hits the world (171) or a creature (172), and the bolt's two trails
// (176, 177).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"

class spTexture;

// The trails: the trail's release along the step's path with a velocity and a position jitter of their
// own. Each is started at the projectile and moved by it every step; the projectile's cleanup stops it.

// Graphics event 163: small sparks drifting upwards.
class ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "atom".
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // Velocity jitter 0.025, position jitter 0.05.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Upward acceleration 3 scaled by each particle's table factor, air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start at the position: 1000 a second living 0.25 s, shrinking, fading.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};

// Graphics event 164: faint growing halos with a wider velocity jitter.
class ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2
    : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail2();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // Velocity jitter 0.125, position jitter 0.025.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance 0.07, no acceleration.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start at the position: 500 a second living 0.5 s, growing, fading.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};

// Graphics event 165: streaks thrown out strongly, bouncing on the ground found at the start.
class ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3
    : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_ZazadiElectricityProjectileTrail3();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // Velocity jitter 3, position jitter 0.1.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Bounces on m_groundPlane: restitution 0.5, scatter 0.1, velocity loss 0.01.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start at the position: 500 a second living 0.5 s, drawn as streaks; the ground plane
    // under the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
};

// Graphics event 171: a swirling-cloud burst where a bolt hits the world.
class ovParticleEmitterBehaviour_ZazadiBoltImpact : public ovParticleEmitterBehaviour_Simple
{
public:
    // 0.25 s at 3.5 to 4 a second, air resistance 0.1; the texture comes with the start.
    ovParticleEmitterBehaviour_ZazadiBoltImpact();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }

    // The swirling-cloud texture, then the Simple start at the position: 1000 a second living 0.5 s,
    // growing by 0.5, fading.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 172: tiny sparks where a bolt hits a creature, bouncing on the ground.
class ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "atom": 0.25 s at 4.5 to 6.5 a second, a box of 0.1.
    ovParticleEmitterBehaviour_ZazadiBoltCreatureImpact();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Bounces on m_groundPlane: restitution 0.5, scatter 0.1, velocity loss 0.01.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 400 a second living 2 s; the ground plane under the position.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
};

// Graphics event 173: sparks round a ring in a random plane at 8 to 14 x the scale, bouncing on the
// ground, drawn with white streaks.
class ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing : public ovParticleEmitterBehaviour_ScreenAlignedRing
{
public:
    // The textures "haloparticle", "big_bastwave" (unread) and "zazadistreakspark".
    ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRing();

    // 200 particles (at least 200) of stem type 10.
    ovParticleEmitterRequest Request() const override { return {200, 200, ovParticleEmitterType_GeminiTrail}; }
    // Bounces on m_groundPlane: restitution 0.5, scatter 0.1, velocity loss 0.01.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 800 a second living 2 s; the speeds scaled; the ring's plane
    // across a drawn direction; the ground plane under the position; the streaks' settings.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, float scale);

    spTexture* m_blastTexture = nullptr;
    spTexture* m_streakTexture = nullptr;
    mlVector4D m_groundPlane{0.0f, 0.0f, 0.0f, 0.0f};
};

// Graphics event 174: flat glow rings growing from nothing where they were released, turning half a
// turn a second about their facing.
class ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2 : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "zazadiareaeffectglowring": 0.25 s, a unit direction each (it only faces the ring).
    ovParticleEmitterBehaviour_ZazadiElectricityBoltImpactRings2();

    // 25 particles (at least 25) of stem type 3.
    ovParticleEmitterRequest Request() const override { return {25, 25, ovParticleEmitterType_Fixed2}; }
    // Age only.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The Simple start at the position: 50 a second living 0.5 s, of radius 0 growing by 1.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 176: a large slow trail of the texture its start is given, clumping as it drifts.
class ovParticleEmitterBehaviour_ZazadiBoltTrail2 : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // Velocity jitter 0.2, position jitter 0.25.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Clumping random acceleration of 2 with air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start at the position: 166 a second living 1.5 s with the texture.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, spTexture* texture);
};

// Graphics event 177: a short bright trail, clumping as it drifts.
class ovParticleEmitterBehaviour_ZazadiBoltTrail3 : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "zazadiglowtwirl".
    ovParticleEmitterBehaviour_ZazadiBoltTrail3();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Velocity jitter 0.1, position jitter 0.05.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Clumping random acceleration of 1 with air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start at the position: 400 a second living 0.25 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_texture = nullptr;
};
