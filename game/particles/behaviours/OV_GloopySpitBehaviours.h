#pragma once
// The mutant boss's gloopy spit: a churning orb (graphics event 141) in a glow (142) with three trails
// behind it (143 to 145), and the puffs of gloop it leaves when it bursts on a creature (146, 147).

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

#include <cstdint>

class spTexture;

// Graphics event 141: the orb base's shell; its starter runs the orb base's Begin and sets the texture.
class ovParticleEmitterBehaviour_GloopySpitOrb : public ovParticleEmitterBehaviour_Orb
{
public:
    // The texture "mutantorbparticle".
    ovParticleEmitterBehaviour_GloopySpitOrb();

    // 100 particles (at least 100) of stem type 3.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Fixed2}; }
    // Counts the time; the particles' radius 0.12, white at 0.6.
    void Update() override;

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
};

// Graphics event 142: 25 flat glows placed at the centre in Begin, facing random ways, living 1 s.
class ovParticleEmitterBehaviour_GloopySpitOrbGlow : public ovParticleEmitterBehaviour
{
public:
    // The texture "mutantsubexplosiontwirl".
    ovParticleEmitterBehaviour_GloopySpitOrbGlow();

    // 25 particles (at least 25) of stem type 3.
    ovParticleEmitterRequest Request() const override { return {25, 25, ovParticleEmitterType_Fixed2}; }
    // Counts the time; white at 0.6.
    void Update() override;
    // Ages only.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem at the position with release off, then places the 25 glows there, each
    // with a random unit direction (drawn z, y, x) as its velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_elapsed = 0.0f;
    spTexture* m_texture = nullptr;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
};

// Graphics event 143: gloop dots pulsing out behind the spit and drifting in clumps. m_velocityScale
// scales the sizes, the jitters, the speed and the drift.
class ovParticleEmitterBehaviour_GloopySpitTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "mutantdottyparticle"; a wave of 100 particles.
    ovParticleEmitterBehaviour_GloopySpitTrail();

    // 500 particles (at least 500) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {500, 500, ovParticleEmitterType_Standard}; }
    // Laid along the step's path; the speed times m_velocityScale times a pulse from a half to twice
    // (the wave) plus a cube of m_velocityJitter; the place jittered by a cube of m_positionJitter; the
    // user word m_packedColor with its red, green and blue times 0.65 to 1.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // The clumping random drift of 3 m_velocityScale with m_clumping as the air resistance.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // Binds and shows the stem at the position: 666 a second living 0.75 s, pale blue gloop keeping
    // 0.4 of the spit's velocity; the wave restarts with a period of 30 particles.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    utCosWave m_speedWave;
    float m_positionJitter = 0.0f;
    float m_velocityJitter = 0.0f;
    float m_velocityScale = 1.0f;
    float m_clumping = 0.0f;
    spTexture* m_texture = nullptr;
    uint32_t m_packedColor = 0xFFFFFFFFu;

protected:
    // The last steps of a release: the position jitter, the user word, the wave's advance.
    void FinishRelease(ParticleBase& particle);
};

// Graphics event 144: denser, shorter-lived, its scatter across the direction of flight.
class ovParticleEmitterBehaviour_GloopySpitTrail2 : public ovParticleEmitterBehaviour_GloopySpitTrail
{
public:
    // Laid along the step's path; the speed times m_velocityScale plus a scatter of up to
    // m_velocityJitter along each of two axes across the velocity (the wave is read, not applied).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The trail's Begin, then 1000 a second living 0.5 s, keeping all of the spit's velocity, scattered
    // by 6 m_velocityScale; the wave stays as the trail's Begin set it.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 145: Trail2 in the texture "mutantorbparticle".
class ovParticleEmitterBehaviour_GloopySpitTrail3 : public ovParticleEmitterBehaviour_GloopySpitTrail2
{
public:
    ovParticleEmitterBehaviour_GloopySpitTrail3();
};

// Graphics event 146: a half-second puff of pale gloop where the spit bursts on a creature.
class ovParticleEmitterBehaviour_GloopSpitTrailDisapate : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "mutantdottyparticle": 0.5 s from a box of 0.1, a cube of 8 a second (drawn x, y, z),
    // air resistance 0.15.
    ovParticleEmitterBehaviour_GloopSpitTrailDisapate();

    // 250 particles (at least 250) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Rotate}; }
    // The gloop burst's release without its lead, then the user word m_packedColor with its red, green
    // and blue times 0.5 to 1.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;

    // The Simple Begin, then at the position, still: 500 a second living 1 s, growing, pale blue.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    uint32_t m_packedColor = 0xFFFFFFFFu;
};

// Graphics event 147: a burst of small white specks; bigger, shorter-lived and for half the time when
// big (the spit's explosion).
class ovParticleEmitterBehaviour_GloopSpitTrailDisapate2 : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "mutantorbparticle": from a box of 0.1, a cube of 9 a second, air resistance 0.15.
    ovParticleEmitterBehaviour_GloopSpitTrailDisapate2();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }

    // The Simple Begin, then at the position, still, 500 a second: 0.5 s of specks living 0.5 s, or,
    // big, 0.25 s of larger ones living 0.4 s.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, bool big);
};
