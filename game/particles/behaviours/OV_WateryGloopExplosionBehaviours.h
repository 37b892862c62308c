#pragma once
// The watery variant of an alien creature's burst: its skin sprayed upwards in pulsing jets from its
// surface-particle set (graphics events 136 and 137) and fine droplets shot along a direction (138).

#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class mlTransform;
class spSceneNode;
class spTexture;

// Graphics event 136: one particle per fourth point, jetting up along the direction with a strength
// pulsing from particle to particle; fades out and ends itself after m_duration.
class ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion : public ovParticleEmitterBehaviour_Surface
{
public:
    // The texture "mediumgloop2".
    ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion();

    // 300 particles (at least 300) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {300, 300, ovParticleEmitterType_Standard}; }
    // The emitter alpha falls to 0 over the duration; past it the particles go and it ends itself.
    void Update() override;
    // Gravity 9.8 down with air resistance 0.01.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // The word's alpha m_alpha; the jet at the pulse's strength plus a random jitter.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, float& age) override;
    float ElapsedTime() const { return m_elapsed; }

    // The jets on the kind's set on the node (or, without a node, through the transform).
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode* node, const mlTransform* transform, const spColor& colour, const mlVector3D& direction);

    spTexture* m_texture = nullptr;
    float m_elapsed = 0.0f;
    float m_duration = 1.4f;
    spColor m_color{0.0f, 0.0f, 0.0f, 0.0f};
    float m_phaseStep = 0.06283186f;
    float m_phase = 0.0f;
    float m_upSpeed = 8.0f;
    float m_directionSpeed = 4.0f;
    mlVector3D m_jetDirection{0.0f, 0.0f, 0.0f};
    float m_minimumScale = 0.3f;
    float m_maximumScale = 1.0f;
    float m_jitter = 1.5f;
    int32_t m_alpha = 62;
    int32_t m_pointStep = 3; // points skipped between two releases
};

// Graphics event 137: denser, slower, shorter jets.
class ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion2
    : public ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion
{
public:
    // The texture "mediumgloop" and its constants.
    ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion2();

    // 250 particles (at least 250) of stem type 9.
    ovParticleEmitterRequest Request() const override { return {250, 250, ovParticleEmitterType_Rotate}; }
};

// Graphics event 138: fine droplets at 400 a second for 0.25 s along the direction.
class ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3 : public ovParticleEmitterBehaviour_Simple
{
public:
    // The texture "gloopblot" and its burst settings.
    ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion3();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Gravity 9.8 down with the Simple air resistance.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    void Begin(ovParticleEmitterStem& stem, const mlVector3D& position, const spColor& colour,
               const mlVector3D& direction);
};
