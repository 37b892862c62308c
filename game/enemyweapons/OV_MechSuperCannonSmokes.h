#pragma once
// The super cannon's smokes, each owned by its shell or gun and begun on a free stem: the rocket's large
// smoke and its two plainer forms (the horizontal plumes of the level-0 rocket and the bright smoke of
// the level-1 climb), the glow trail of the homing dive, and the ring of smoke that rolls out over the
// ground below the gun at each level-1 shot.

#include "game/particles/OV_GenericBehaviours.h"

#include "support/ML_Vector.h"
#include "support/UT_CosWave.h"

#include <cstdint>

class spTexture;

// Puffs lit by a light at the stem, laid along the shell's path, leaving at 1 to 2.5 times the trail's
// speed as a wave of 30 particles runs.
class ovParticleEmitterBehaviour_LargeRocketSmoke : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    static constexpr float c_waveStep = 0.2094395f;

    // Size 0.6, texture "SmoothSmoke"; the wave still.
    ovParticleEmitterBehaviour_LargeRocketSmoke();

    // 1000 particles (at least 1000) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {1000, 1000, ovParticleEmitterType_Standard}; }
    // Laid along the step's path; velocity times size x (1 + 0.75 (1 + wave)); jittered; the wave on.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Clumping random acceleration of 2 x size, air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The point-light colour function lights from the stem: falloff 0.1, brightness at least 0.75.
    void PreRender() override;

    // The trail's start, then faint grey puffs of radius 0.25 x size growing by 0.35 x size, 666 a
    // second living 1.5 s, lit by the point light; velocity scale -0.6, jitter 0.5 x size.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    utCosWave m_wave;
    float m_jitter = 0.0f;
    float m_size = 0.6f;
    spTexture* m_texture = nullptr;
};

// The level-0 rocket's low plumes.
class ovParticleEmitterBehaviour_HorizontalLargeRocketSmoke : public ovParticleEmitterBehaviour_LargeRocketSmoke
{
public:
    // 300 particles (at least 300) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {300, 300, ovParticleEmitterType_Standard}; }
    // Clumping random acceleration of 4, air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The large smoke's start, then a plume at the rate living the life: radius 0.35 growing by 0.45,
    // alpha 0.4, fading in and out, velocity scale -0.3, jitter 0.35.
    void BeginPlume(ovParticleEmitterStem& stem, const mlVector3D& position, float rate, float life);
};

// The level-1 climb's bright smoke on the unlit texture.
class ovParticleEmitterBehaviour_BrightLargeRocketSmoke : public ovParticleEmitterBehaviour_LargeRocketSmoke
{
public:
    // Also the texture "unlitsmoothsmoke".
    ovParticleEmitterBehaviour_BrightLargeRocketSmoke();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }

    // The large smoke's start, then 416 a second living 0.6 s, radius 0.75 x size shrinking by 0.2 x
    // size, alpha 0.4 fading, on the unlit texture.
    void BeginBright(ovParticleEmitterStem& stem, const mlVector3D& position);

    spTexture* m_unlitTexture = nullptr;
};

// The homing dive's trail of glowing balls.
class ovParticleEmitterBehaviour_GlowBallTrail : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "haloparticle".
    ovParticleEmitterBehaviour_GlowBallTrail();

    // 250 particles (at least 250) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Standard}; }
    // Laid along the step's path, the position jittered; the velocity stays.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance 0.07.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start, then pale blue balls of radius 0.4 shrinking by 0.2, 500 a second living 0.5 s,
    // additive; velocity scale -0.1, jitter 0.4.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);

    float m_jitter = 0.0f;
    spTexture* m_texture = nullptr;
};

// A ring of smoke rolling out over the ground from a centre, casting shadows on the ground; releases
// for 3 s after its last start or restart.
class ovParticleEmitterBehaviour_LargeRocketGroundSmoke : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    static constexpr float c_releaseTime = 3.0f;
    static constexpr float c_waveStep = 0.2094395f;
    // The turn of the radial direction per particle, 4.141593 normalised.
    static constexpr float c_turn = 4.141593f - 6.2831853f;

    // Wave step 2 pi / 100, radial direction X; the owner sets size and texture.
    ovParticleEmitterBehaviour_LargeRocketGroundSmoke(float size, spTexture* texture);

    // 500 particles (at least 500) of the shadow-casting stem type 1.
    ovParticleEmitterRequest Request() const override { return {500, 500, ovParticleEmitterType_SimpleShadow}; }
    // The trail's step, the stem kept at the centre and greying from white to 0.8 over the first second;
    // release stops once the timer passes 3 s.
    void Update() override;
    // Laid along the step's path, then out along the turning radial direction at 17 to 23 x size, the
    // slow ones lifted.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Rises at 5 x size times each particle's magnitude, air resistance 0.05.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    // The trail's start at the position, which becomes the centre; the shadow falls on the ground plane
    // below it (lifted by 0.01), straight down.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
    // The release keeps going for another 3 s from now.
    void Restart() { m_timer = 0.0f; }

    utCosWave m_wave;
    mlVector3D m_radial{1.0f, 0.0f, 0.0f};
    float m_turnSine = 0.0f;
    float m_turnCosine = 1.0f;
    mlVector3D m_centre{0.0f, 0.0f, 0.0f};
    float m_timer = 0.0f;
    float m_size = 0.0f;
    spTexture* m_texture = nullptr;
};
