#pragma once
// Burn-ins: a bright front of glowing points that sweeps over an object's surface in the order of its
// surface-particle set, with a slaved emitter throwing droplets off each point; the glow fades out in
// 0.15 s once the sweep is over (graphics events 75 and 76, started by a teleport-in).

#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"

#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class spSceneNode;
class spTexture;
class ovParticleEmitterBehaviour_SurfaceBurnInSlave;

// The sweep: m_rate points a second, every m_pointStep-th point of the set, each released on this
// stem and on the slave's.
class ovParticleEmitterBehaviour_SurfaceBurnIn : public ovParticleEmitterBehaviour
{
public:
    static constexpr int c_maxSlaves = 1;

    // The points that fell due since the last update; the iterator goes back at the update after the
    // set's end.
    void Update() override;
    // The iterator goes back to the test manager and the slave is let go.
    void StemLost() override;
    // The start velocity of a particle at a point; may change its word and start age. Zero here.
    virtual mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                                  float& age);

    // Takes the slave when none is held; false when one is.
    bool AddSlave(ovParticleEmitterBehaviour_SurfaceBurnInSlave* slave);
    // Lets the slave go when it is the one held.
    void RemoveSlave(const ovParticleEmitterBehaviour_SurfaceBurnInSlave* slave);

    ovSurfaceParticleIterator* m_iterator = nullptr;
    float m_rate = 800.0f;
    int32_t m_releasedCount = 0;
    float m_elapsed = 0.0f;
    spSceneNode* m_node = nullptr;
    bool m_finished = false;
    int32_t m_pointStep = 1;
    int32_t m_slaveCount = 0;
    ovParticleEmitterBehaviour_SurfaceBurnInSlave* m_slaves[c_maxSlaves] = {};
};

// The droplets of a sweep, fed by its master.
class ovParticleEmitterBehaviour_SurfaceBurnInSlave : public ovParticleEmitterBehaviour
{
public:
    // The master forgets this slave.
    void StemLost() override;
    // Zero here.
    virtual mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                                  float& age);

    // Becomes the master's slave unless it holds one.
    void Attach(ovParticleEmitterBehaviour_SurfaceBurnIn& master);

    ovParticleEmitterBehaviour_SurfaceBurnIn* m_master = nullptr;
};

// Graphics event 75: the glowing front, 38 points long, every second point at 333 a second.
class ovParticleEmitterBehaviour_SurfaceLiquidBurnIn : public ovParticleEmitterBehaviour_SurfaceBurnIn
{
public:
    // The texture "atom".
    ovParticleEmitterBehaviour_SurfaceLiquidBurnIn();

    // 38 particles (at least 38) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {38, 38, ovParticleEmitterType_Standard}; }
    // Fades out over 0.15 s once the sweep is over (or had nothing to sweep), then the sweep.
    void Update() override;
    // The particles neither move nor age.
    void Tick(float, int, int, float, ParticleBase*) override {}
    // Twice the normal.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                          float& age) override;

    // The sweep over the kind's set on the node; the gib set type is not used.
    void Begin(ovParticleEmitterStem& stem, ovSurfaceParticleTestManager::SurfaceParticleObject object,
               spSceneNode& node, int32_t gibSetType);

    spTexture* m_texture = nullptr;
    float m_fadeTime = 0.0f;
    spColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
};

// Graphics event 76: the droplets, falling under gravity and fading over 0.45 s.
class ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2 : public ovParticleEmitterBehaviour_SurfaceBurnInSlave
{
public:
    // The texture "atom".
    ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2();

    // 100 particles (at least 100) of stem type 0.
    ovParticleEmitterRequest Request() const override { return {100, 100, ovParticleEmitterType_Standard}; }
    // Gravity of 9.8 downwards.
    void Tick(float dt, int first, int last, float lifeRate, ParticleBase* particles) override;
    // A random spread of 0.6 on each axis plus 2.5 times the normal.
    mlVector3D InitialVelocityForParticle(const mlVector3D& position, uint32_t& user, const mlVector3D& normal,
                                          float& age) override;

    // The droplets of the master's sweep; its own timed release (one a second) stays on.
    void Begin(ovParticleEmitterStem& stem, ovParticleEmitterBehaviour_SurfaceLiquidBurnIn& master);

    spTexture* m_texture = nullptr;
    spColor m_color{1.0f, 1.0f, 1.0f, 1.0f};
};
