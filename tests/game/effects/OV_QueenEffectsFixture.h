/*
 * Brings up the services that pooled effects run on before each test, takes them down after it,
 * and lets a test count and reach whatever its effects started. Scheduled objects are found in
 * m_archive through Active, FirstActive and ActiveObjects, while particle behaviours are found by
 * event id through Started and StartedAt. The event manager, the collision scene and the recorded
 * pools are global, so SetUp and TearDown must stay paired and ordered. EndEverything gives a
 * clean start within one test without rebuilding the pools.
 */
#pragma once
// The Queen fight's effects as the world-18 level builds them, from a test table: the pools of the
// impact and the wall of fire in the scheduled-object archive, recorded graphics-event pools of ids 197
// to 202 with stems of the sizes they ask for, one game view, the dynamic lighting control, and ground
// facing up at height 0 (with a pit over |x|, |y| < 1 for height queries), its faces over [-16, 16]²
// for the bodies that collide with the scene.

#include "tests/game/particles/behaviours/OV_BossEffectFixture.h"
#include "tests/game/support/OV_OneViewGame.h"
#include "tests/game/support/OV_RecordedBehaviourPools.h"

#include "game/effects/OV_ElectricLightFlash.h"
#include "game/effects/OV_FlameJetHuggerQueenCarpetFireGroundGlow.h"
#include "game/effects/OV_GlowingSphere.h"
#include "game/effects/OV_IndependentPlaquard.h"
#include "game/effects/OV_QueenTentacleImpactSchedule.h"
#include "game/enemyweapons/dezev/OV_DezevFireyProjectileVisuals.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/particles/behaviours/OV_QueenCarpetFireBehaviours.h"
#include "game/particles/behaviours/OV_QueenTentacleImpactBehaviours.h"

#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneGrid.h"
#include "physics/PL_CollisionSceneGridBuilder.h"

#include <iterator>
#include <memory>
#include <vector>

namespace ovTest
{

class QueenEffectsFixture : public BehaviourFixture
{
protected:
    using E = ovGraphicsEventsManager;

    void SetUp() override
    {
        BehaviourFixture::SetUp();
        static const ovEmitterStemDistribution c_stems[] = {
            {50, 8, ovParticleEmitterType_Standard, nullptr},
            {64, 8, ovParticleEmitterType_Standard, nullptr},
            {100, 10, ovParticleEmitterType_Standard, nullptr},
            {125, 6, ovParticleEmitterType_GeminiTrail, nullptr},
        };
        // Emptying the pointer first destroys the base fixture's archive before the new one is
        // constructed; assignment alone would have both alive for a moment.
        m_stems.reset();
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
        ovDependancyManager::Startup();
        // The game's rows are copied, so the recording below changes only this fixture's table and
        // the event types not recorded keep the game's rows. The table has to be complete before
        // E::Startup receives it.
        for (int32_t i = 0; i < E::c_eventTypeCount; ++i)
            m_table[i] = E::GetGameTable()[i];
        RecordRow<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire2>(m_table,
                                                                            E::EventType_FlameJetHuggerQueenCarpetFire2, 4);
        RecordRow<ovParticleEmitterBehaviour_FlameJetHuggerQueenCarpetFire3>(m_table,
                                                                            E::EventType_FlameJetHuggerQueenCarpetFire3, 4);
        RecordRow<ovParticleEmitterBehaviour_QueenTentacleImpactSparks>(m_table, E::EventType_QueenTentacleImpactSparks, 5);
        RecordRow<ovParticleEmitterBehaviour_QueenTentacleImpactSparksCentre>(
            m_table, E::EventType_QueenTentacleImpactSparksCentre, 2);
        RecordRow<ovParticleEmitterBehaviour_QueenTentacleImpactSparks2>(m_table, E::EventType_QueenTentacleImpactSparks2,
                                                                         8);
        RecordRow<ovParticleEmitterBehaviour_QueenTentacleImpactInitialExpel>(
            m_table, E::EventType_QueenTentacleImpactInitialExpel, 2);
        E::Startup(m_table);
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        // The ground's material comes from plCollisionManager and the ground is registered with
        // plCollisionScene, so both must have started by now. BuildFloor also needs the scene, for
        // its face data.
        plCollisionScene::RegisterDatabase(new PitGround(plCollisionManager::CreateMaterial("ground")));
        BuildFloor();
        MakeArchive();
        m_game = std::make_unique<OneViewGame>();
        // The control has to exist before the first phase of the lighting is initialised;
        // EndEverything repeats the same pair of steps.
        m_lighting = std::make_unique<ovDynamicLightingControl>();
        ovInitialiseDynamicLighting_PhaseOne();
    }
    void TearDown() override
    {
        // Roughly the reverse of SetUp: the lights, the view and the pooled objects go while the
        // collision and event managers are still running. The recorded pools are global, so they
        // are emptied here to keep this test's behaviours out of the next one.
        m_lighting.reset();
        m_game.reset();
        m_archive.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        E::Shutdown();
        g_recordedPools.clear();
        ovDependancyManager::Shutdown();
        BehaviourFixture::TearDown();
    }

    static void BuildFloor()
    {
        // A single cell, 32 on a side from (-16, -16), covers the whole floor.
        plCollisionSceneGridBuilder cells(mlVector3D(-16.0f, -16.0f, 0.0f), 32.0f, 1, 1, 8);
        std::vector<plCollisionFace> faces(2);
        const mlVector3D a(-16.0f, -16.0f, 0.0f), b(16.0f, -16.0f, 0.0f), c(-16.0f, 16.0f, 0.0f), d(16.0f, 16.0f, 0.0f);
        // Both faces are wound anticlockwise seen from above, so their normals point to +z: for
        // the first, (b - a) x (c - a) is (32, 0, 0) x (0, 32, 0). They share the diagonal from b
        // to c, and swapping two corners would turn a face downwards.
        faces[0].SetCorners(a, b, c, false, 0);
        faces[1].SetCorners(d, c, b, false, 0);
        // The upper bound stops just short of 16 because (16 + 16) / 32 is 1, the index of a cell
        // beyond the only one, while 15.999 still falls in cell 0.
        for (int i = 0; i < 2; ++i)
            cells.AddElement(i, -16.0f, -16.0f, 15.999f, 15.999f);
        plCollisionSceneGrid grid;
        cells.Build(grid);
        static_cast<plCollisionSceneFaceData*>(plCollisionScene::GetFaceData())->Build(faces.data(), 2, grid);
    }
    // The world-18 pools, each of its game size (or of the size given).
    void MakeArchive(int32_t size = -1)
    {
        // Any negative size keeps the game's figures, and any other replaces all of them:
        // MakeArchive(1) leaves one object in each pool, which is a way to run a pool out.
        const auto n = [size](int32_t game) { return size < 0 ? game : size; };
        const ovScheduledObjectDistribution table[] = {
            {&ovGlowingSphereFlash::CreationMethod, "ovGlowingSphereFlash", n(20)},
            {&ovIndependentPlaquard::CreationMethod, "ovIndependentPlaquard", n(50)},
            {&ovGenericStreakyCarona::CreationMethod, "ovGenericStreakyCarona", n(5)},
            {&ovFlameJetHuggerQueenCarpetFireGroundGlow::CreationMethod, "ovFlameJetHuggerQueenCarpetFireGroundGlow",
             n(30)},
            {&ovQueenTentacleImpact::CreationMethod, "ovQueenTentacleImpact", n(20)},
            {&ovQueenTentacleImpactFakeSpark::CreationMethod, "ovQueenTentacleImpactFakeSpark", n(20)},
            {&ovElectricLightFlash::CreationMethod, "ovElectricLightFlash", n(5)},
            {&ovQueenTentacleImpactSchedule::CreationMethod, "ovQueenTentacleImpactSchedule", n(5)}};
        // The old archive goes before the new one is built, so object pointers obtained before a
        // second call must not be used after it.
        m_archive.reset();
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    }
    template <typename T>
    int Active() const
    {
        // The address of T's creation function is the key to its pool. A type without a pool
        // counts as 0 here, whereas FirstActive and ActiveObjects need T to be in MakeArchive's
        // table.
        const ovScheduledObjectArchive::Set* set = m_archive->FindSet(&T::CreationMethod);
        return set != nullptr ? set->m_activeCount : 0;
    }
    template <typename T>
    T* FirstActive() const
    {
        for (ovScheduledObject* object : m_archive->FindSet(&T::CreationMethod)->m_objects)
            if (object->IsActive())
                return static_cast<T*>(object);
        // Null means that the pool exists but nothing in it is active. Otherwise the result is the
        // first in pool order, which need not be the one started first.
        return nullptr;
    }
    // The active objects of T's pool, in pool order.
    template <typename T>
    std::vector<T*> ActiveObjects() const
    {
        std::vector<T*> active;
        for (ovScheduledObject* object : m_archive->FindSet(&T::CreationMethod)->m_objects)
            if (object->IsActive())
                active.push_back(static_cast<T*>(object));
        return active;
    }
    static int Started(E::EventType id) { return static_cast<int>(StartedBehaviours(id).size()); }
    template <typename T>
    static T& StartedAt(E::EventType id, size_t index)
    {
        // The cast is unchecked, so T must be the behaviour type recorded for this id, and the
        // index must be below Started(id).
        return *static_cast<T*>(StartedBehaviours(id).at(index));
    }
    // Every pooled object and behaviour ended, the lights gone.
    void EndEverything()
    {
        // Objects and behaviours are ended but not destroyed, so their pools stay in place for the
        // next part of the test. The lighting control is replaced instead, the old one being
        // destroyed before the new one is made.
        m_archive->EndAll();
        for (auto& [id, pool] : g_recordedPools)
            for (ovParticleEmitterBehaviour* behaviour : pool)
                behaviour->End();
        m_lighting.reset();
        m_lighting = std::make_unique<ovDynamicLightingControl>();
        ovInitialiseDynamicLighting_PhaseOne();
    }
    // The main light of the domain (behaviour 0).
    static ovMultiPointLightSourceBehaviour* Light(int domain)
    {
        return ovMultiPointLightSourceBehaviour::GetInstance(domain, 0);
    }

    E::TableRow m_table[E::c_eventTypeCount];
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<OneViewGame> m_game;
    std::unique_ptr<ovDynamicLightingControl> m_lighting;
};

} // namespace ovTest
