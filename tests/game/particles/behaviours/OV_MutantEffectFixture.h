#pragma once
// The behaviour ground with the mutant boss's effects pooled by the graphics-events manager (two of each
// of ids 126 to 128 and 139 to 151) and stems of the sizes and types they ask for, so that a test starts
// an effect as its projectile does: an idle behaviour of the id, a stem for its request, then Begin.

#include "tests/game/particles/behaviours/OV_BehaviourFixture.h"

#include "game/core/OV_DependancyManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include <iterator>
#include <utility>

namespace ovTest
{

class MutantEffectFixture : public BehaviourFixture
{
protected:
    using E = ovGraphicsEventsManager;
    using ParticleBase = ovParticleEmitterBehaviour::ParticleBase;

    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {
            {500, 3, ovParticleEmitterType_Standard, nullptr},
            {125, 2, ovParticleEmitterType_Standard, nullptr},
            {100, 2, ovParticleEmitterType_Standard, nullptr},
            {250, 3, ovParticleEmitterType_Rotate, nullptr},
            {500, 2, ovParticleEmitterType_GeminiTrail, nullptr},
            {100, 2, ovParticleEmitterType_Fixed2, nullptr},
            {30, 2, ovParticleEmitterType_Fixed2, nullptr},
            {25, 2, ovParticleEmitterType_Fixed2, nullptr},
            {20, 2, ovParticleEmitterType_Fixed2, nullptr},
        };
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        ovDependancyManager::Startup();
        for (int id = E::EventType_FireyCylinderGlow; id <= E::EventType_MutantSpitSubProjectileStreakSuck;
             ++id)
            if (id < E::EventType_GloopImpactExplosion ||
                id > E::EventType_WateryMediumGloopSurfaceExplosion3)
                ovDependancyManager::Instance()->ReserveEventEffects(static_cast<E::EventType>(id), 2);
        E::Startup();
    }
    void TearDown() override
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        BehaviourFixture::TearDown();
    }

    // The id's behaviour begun (its class's Begin with the arguments after the stem), as its starter
    // does; a test failure when none started.
    template <typename T, typename... Args>
    T& Start(E::EventType id, Args&&... args)
    {
        T* behaviour = ovStartBehaviour<T>(id, std::forward<Args>(args)...);
        EXPECT_NE(behaviour, nullptr) << id;
        return *behaviour;
    }
    // The id's behaviour and a stem for it, for the starters that run a base's Begin; a test failure
    // when either is missing.
    template <typename T>
    T& Take(E::EventType id, ovParticleEmitterStem*& stem)
    {
        T* behaviour = ovTakeBehaviourAndStem<T>(id, stem);
        EXPECT_NE(behaviour, nullptr) << id;
        return *behaviour;
    }
    // Steps of the stem: its behaviour's update, releases and motion.
    static void Steps(ovParticleEmitterStem& stem, int count)
    {
        for (int i = 0; i < count; ++i)
            stem.Update();
    }
    static mlVector3D Position(const ParticleBase& particle) { return mlVector3D(particle.m_position); }
    static mlVector3D Velocity(const ParticleBase& particle) { return mlVector3D(particle.m_velocity); }
};

} // namespace ovTest
