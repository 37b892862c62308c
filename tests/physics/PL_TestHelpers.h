#pragma once
// Shared pieces of the collision library's tests: a started manager with owned particles and models,
// the fatal report on stderr for death tests, and a count of heap allocations.

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelBox.h"
#include "physics/PL_CollisionModelSphere.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "platform/host/HOST_Settings.h"
#include "tests/physics/PL_TestParticle.h"
#include "tests/support/KSW_AllocationCounter.h"

#include <gtest/gtest.h>

#include <deque>

namespace plTest
{

inline void FatalToStderr()
{
    hostSettings settings = hostSettings::Current();
    settings.trace = hostTraceTarget::Stderr;
    hostSettings::Set(settings);
}

using kswTest::AllocationCounter;

// A started manager with one material "ball"; spheres made here live as long as the fixture. The
// broad phase is the library's default (sweep-and-prune) unless a fixture asks for the manager's own
// pair lists; the default is put back at the end.
class ManagerFixture : public ::testing::Test
{
protected:
    void SetUp() override { Start(64, 512, 64, 8); }
    void TearDown() override
    {
        plCollisionManager::Shutdown();
        g_plUseSweepAndPrune = true;
    }

    virtual bool UsesSweepAndPrune() const { return m_sweepAndPrune; }

    // Runs the body once with each broad phase on a freshly started manager.
    template <typename Body>
    void ForEachBroadPhase(Body&& body)
    {
        for (const bool sweepAndPrune : {true, false})
        {
            SCOPED_TRACE(sweepAndPrune ? "sweep-and-prune" : "own pair lists");
            m_sweepAndPrune = sweepAndPrune;
            Start(64, 512, 64, 8);
            m_particles.clear();
            m_models.clear();
            m_boxes.clear();
            body();
        }
    }

    void Start(int entities, int pairs, int events, int materials)
    {
        plCollisionManager::Shutdown();
        g_plUseSweepAndPrune = UsesSweepAndPrune();
        plCollisionManager::Startup(entities, pairs, events, materials);
        m_ball = plCollisionManager::CreateMaterial("ball");
    }

    // A sphere entity of the radius at the position, moving at the velocity.
    plCollisionEntity* AddSphere(const mlVector3D& position, float radius,
                                 const mlVector3D& velocity = mlVector3DZero,
                                 plCollisionMaterial* material = nullptr)
    {
        plPhysicsKinematicParticle& particle = m_particles.emplace_back();
        particle.SetPosition(position);
        particle.SetVelocity(velocity);
        plCollisionModelSphere& model = m_models.emplace_back(mlVector3DZero, radius);
        return plCollisionManager::CreateCollisionEntity(&particle, &model,
                                                         material != nullptr ? material : m_ball);
    }

    // A box entity of the half extents centred at the position, moving at the velocity.
    plCollisionEntity* AddBox(const mlVector3D& position, const mlVector3D& halfExtents,
                              const mlVector3D& velocity = mlVector3DZero,
                              plCollisionMaterial* material = nullptr)
    {
        plPhysicsKinematicParticle& particle = m_particles.emplace_back();
        particle.SetPosition(position);
        particle.SetVelocity(velocity);
        plCollisionModelBox& model = m_boxes.emplace_back(-halfExtents, halfExtents);
        return plCollisionManager::CreateCollisionEntity(&particle, &model,
                                                         material != nullptr ? material : m_ball);
    }

    bool m_sweepAndPrune = true;
    plCollisionMaterial* m_ball = nullptr;
    std::deque<plTestParticle> m_particles;
    std::deque<plCollisionModelSphere> m_models;
    std::deque<plCollisionModelBox> m_boxes;
};

} // namespace plTest
