#pragma once
// The particle side of a bursting boiler: a short ball of steam at the centre (graphics event 121),
// arms of smoke flying out on ballistic paths with smoke trailing behind them (122), and arms throwing
// pieces of rubble instead (123). All three travel with the mutant boss's tunnel.

#include "game/particles/OV_GenericBehaviours.h"

#include "physics/PL_PhysicsKinematicParticle.h"

#include "support/ML_Vector.h"

#include <cstdint>

class spSceneNode;
class spTexture;

// What every Begin of the family gives a type-7 stem: the second copies at full size, blended by mode
// 2, in translucent grey and a little below the particles.
void ovSetBoilerExplosionStemParameters(ovParticleEmitterStem& stem);

// Graphics event 121: a quarter second of steam thrown out in all directions.
class ovParticleEmitterBehaviour_BoilerSteamExplosion : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "smoothsmoke": 0.25 s of 2 to 5 a second out of a cube of 0.2, air resistance 0.05.
    ovParticleEmitterBehaviour_BoilerSteamExplosion();

    // 250 particles (at least 250) of stem type 7.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Gemini}; }
    // The Simple update, then the tunnel's movement.
    void Update() override;
    // White to grey as the steam thins.
    void PreRender() override;

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position);
};

// Graphics event 122: a smoke trail behind a point flying under gravity for a second; the smoke thins
// as the arm ages.
class ovParticleEmitterBehaviour_BoilerExplosionArm : public ovParticleEmitterBehaviour_GenericSmokeTrail
{
public:
    // The texture "smoothsmoke"; no jitter or resistance until Begin.
    ovParticleEmitterBehaviour_BoilerExplosionArm();

    // 250 particles (at least 250) of stem type 7.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Gemini}; }
    // Flies the body a step; while the arm's time lasts the trail follows it, then release stops. The
    // emitter, its particles and the body move with the tunnel.
    void Update() override;
    // The trail's placement, then the velocity and position jitter (each drawn z, y, x).
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Air resistance m_airResistance.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The tri-colour fading with the arm's age.
    void PreRender() override;

    // The arm at the position, its body launched with the velocity.
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launchVelocity);

    float m_positionJitter = 0.0f;
    float m_velocityJitter = 0.0f;
    float m_airResistance = 0.0f;
    spTexture* m_texture = nullptr;
    float m_armElapsed = 0.0f;
    plPhysicsKinematicParticle m_body;
    float m_armDuration = 0.0f;

protected:
    // The trail start and the shared settings; the rate, life, radius and the rest follow.
    void BeginArm(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launchVelocity);
};

// Graphics event 123: pieces of the "rubble" model thrown for half a second, falling for 3 s.
class ovParticleEmitterBehaviour_BoilerExplosionRubbleArm : public ovParticleEmitterBehaviour_BoilerExplosionArm
{
public:
    static constexpr int32_t c_maximumPieces = ovParticleEmitterStem::c_parameterCount;

    // Loads the model "rubble" of "/weapons/mechsupercannon" (none without a model archive or file).
    ovParticleEmitterBehaviour_BoilerExplosionRubbleArm();
    // Gives the model back while the archive lasts.
    ~ovParticleEmitterBehaviour_BoilerExplosionRubbleArm() override;

    // 25 particles (at least 25) of stem type 6.
    ovParticleEmitterRequest Request() const override { return {25, 25, ovParticleEmitterType_MultipleGeometry}; }
    // The arm's release with the jitter drawn x, y, z, then a piece of rubble drawn for the particle.
    void Release(ParticleBase& particle, const mlTransform* toWorld, int index) override;
    // Gravity with air resistance m_airResistance.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The base's only: the pieces are meshes.
    void PreRender() override;
    void PostRender() override;

    // As the arm's, then the stem's slots name the model's mesh surfaces (at most 32; the rest empty).
    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const mlVector3D& launchVelocity);

    spSceneNode* m_rubbleModel = nullptr;
    int32_t m_rubblePieceCount = 0;
};
