#pragma once
// Bursts released from the points of a creature's surface-particle set, all at once when they start.
// Graphics event 63: the body turning into dust that drifts outwards along its normals and sinks,
// faster and faster.

#include "game/effects/OV_CharacterGibSet.h"
#include "game/particles/OV_GenericBehaviours.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

class spSceneNode;
class spTexture;

class ovParticleEmitterBehaviour_TurnToDustPhaseThree : public ovParticleEmitterBehaviour_SurfaceNormal
{
public:
    // Texture "dottyparticle2".
    ovParticleEmitterBehaviour_TurnToDustPhaseThree();

    // 1000 particles (at least 1000) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {1000, 1000, ovParticleEmitterType_Standard}; }
    // Counts the time since Begin.
    void Update() override;
    // Moves each particle along its velocity, sped up by 1 + elapsed / 0.3.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // (0.8 nx, 0.8 ny, 0.5 nz - 0.75) of the normal n; the point's colour word stays.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                          float& age) override;

    // One particle at every skip-th point of the object's set on the node (the gib pieces' sets hidden,
    // at most the enabled count less one), then release off: brown dust living 0.8 s.
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode& node, ovCharacterGibSetType gibSet, int skip);

    spTexture* m_texture = nullptr;
    float m_normalScale[3] = {0.8f, 0.8f, 0.5f};
    float m_elapsed = 0.0f;
};
