#pragma once
// Particles placed at random points of a creature's surface-particle set for a set time while its body
// changes: gloop bubbling up over a dying creature (graphics event 74) and still glows flickering on a
// body (79); and particles that swirl in four groups and settle around a target point (111).

#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class mlTransform;
class spSceneNode;
class spTexture;

// For m_duration seconds, m_rate particles a second at random visible points of the set.
class ovParticleEmitterBehaviour_SurfaceRandomFlicker : public ovParticleEmitterBehaviour
{
public:
    // The flicker release.
    void Update() override;
    // The iterator goes back to the test manager.
    void StemLost() override;

    ovSurfaceParticleIterator* m_iterator = nullptr;
    float m_rate = 800.0f;
    int32_t m_releasedCount = 0;
    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    spSceneNode* m_node = nullptr;
    // Without a node the points are taken through it (the identity when null).
    const mlTransform* m_transform = nullptr;
    bool m_finished = false;

protected:
    // Counts the time and releases the particles that fell due; returns the iterator once finished.
    void FlickerRelease();
};

// Graphics event 74: gloop bubbling up all over the body for 1.7 s, following it.
class ovParticleEmitterBehaviour_TurnToGloopPhaseTwo : public ovParticleEmitterBehaviour_SurfaceRandomFlicker
{
public:
    // The texture "dottyparticle".
    ovParticleEmitterBehaviour_TurnToGloopPhaseTwo();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // The alpha ramp, the points following the body, the flicker release; release off once finished.
    void Update() override;

    // The flicker on the kind's set on the node in the colour.
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode& node, const spColor& colour);

    spTexture* m_texture = nullptr;
    float m_startAlpha = 0.08f;
    float m_endAlpha = 0.15f;
};

// Graphics event 79: still glows that stay lit until the flicker ends. No starter: one captures the
// iterator and sets the duration, node and the stem's looks itself.
class ovParticleEmitterBehaviour_RandomTeleportFlicker : public ovParticleEmitterBehaviour_SurfaceRandomFlicker
{
public:
    // The texture "smallglow".
    ovParticleEmitterBehaviour_RandomTeleportFlicker();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Every particle killed once finished; then the flicker release.
    void Update() override;
    // The particles neither move nor age.
    void Tick(float, int, int, float, ParticleBase*) override {}

    spTexture* m_texture = nullptr;
};

// Graphics event 111: particles swirling in four groups into place around m_target, each record's
// velocity its final offset and its age its swirl factor / 1000. No starter: one fills the records.
class ovParticleEmitterBehaviour_SurfaceParticleCollect : public ovParticleEmitterBehaviour
{
public:
    // 1000 particles (at least 1000) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {1000, 1000, ovParticleEmitterType_Standard}; }
    // Shrinks the radius and raises the alpha; ends itself past the duration.
    void Update() override;
    // Places every particle along its group's swirl; ages stay.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;

    float m_elapsed = 0.0f;
    float m_duration = 0.0f;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
};
