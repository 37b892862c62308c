// library: orv_game
// The enemies' lobbed and beam projectiles: one step, and one step with its drawn frame on the console
// device (the grenades' models and flares; the rest is particles and sprites), of 20 bouncing grenades, 8
// rockets with their trails and glows, 4 beams and 10 flame balls, each fired again from its store as soon as
// it ends, against the 33.3 ms frame (counter frameShare); the heap allocations of 100 steps and frames,
// shots included, are counted and must be none.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_SceneView.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_Sprite.h"
#include "game/enemyweapons/OV_DreppBazookaProjectile.h"
#include "game/enemyweapons/OV_FlameBallProjectile.h"
#include "game/enemyweapons/OV_LocalDamage.h"
#include "game/enemyweapons/OV_RigidBodyProjectileLogics.h"
#include "game/enemyweapons/OV_VivizoreLaunchCannon.h"
#include "game/enemyweapons/OV_ZevodivivuGrenade.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponTrailManager.h"
#include "game/weapons/OV_WeaponVisualBase.h"

#include "tests/support/KSW_AllocationCounter.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;

constexpr int c_grenades = 20;
constexpr int c_rockets = 8;
constexpr int c_beams = 4;
constexpr int c_balls = 10;
constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

// Every system the four projectiles reach, and the projectiles in flight.
class LobbedBed
{
public:
    // Systems start before the projectiles that use them, and effects are reserved in proportion
    // to the projectile counts above. The projectiles are only made here; firing them is left to
    // Step. The systems are global, so only one bed can live at a time.
    LobbedBed()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        ovSoundList::SetSoundIDNames();
        ovSoundZoneManager::Startup();
        ovOneShotSoundPlayer::Startup();
        plCollisionManager::Startup(256, 4096, 16, 8);
        plCollisionScene::Startup();
        static const ovEmitterStemDistribution c_stems[] = {
            {50, 32, ovParticleEmitterType_Standard, nullptr},
            {100, 48, ovParticleEmitterType_Standard, nullptr},
            {300, 24, ovParticleEmitterType_Standard, nullptr}};
        // The 3 repeats the number of rows in the table and must change with it.
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 3);
        m_sprites = std::make_unique<ovSpriteArchive>(64);
        ovDependancyManager::Startup();
        // Two for each rocket, 16 of each type, which leaves room for a refired rocket's effects
        // beside those of its last flight.
        for (E::EventType id : {E::EventType_VivizoreRocketSmokeTrail, E::EventType_VivizoreRocketLaunchSmoke,
                                E::EventType_VivizoreRocketFireyRingTrail,
                                E::EventType_VivizoreRocketExplosion, E::EventType_CircleSmokeFadeIn})
            ovDependancyManager::Instance()->ReserveEventEffects(id, 2 * c_rockets);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DreppBeamDispersal, 2 * c_beams);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_FlameJetHuggerBlackRottermite,
                                                             4 * c_balls);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_FlamePuff, c_balls);
        E::Startup();
        ovLocalDamage::Startup(10, 0);
        m_rigid.m_damping = 0.75f;
        // 12 a second with no acceleration is 0.4 a step, so a ball covers its range of 6 in 15
        // steps and is fired again about twice a second.
        m_straight.m_speed = 12.0f;
        m_straight.m_acceleration = 0.0f;
        m_straight.m_range = 6.0f;
        m_follow.m_range = 30.0f;
        for (int i = 0; i < c_grenades; ++i)
            m_grenades.push_back(std::make_unique<ovGrenadeProjectile>());
        // The grenades' level record with its visual built (the flare alone without a model archive).
        m_grenadeRecord.reset(m_grenades[0]->GetStaticDataStruct());
        if (m_grenadeRecord->m_visual != nullptr)
        {
            m_grenadeRecord->m_visual->SetDefault();
            m_grenadeRecord->m_visual->Construct();
        }
        if (m_grenadeRecord->m_damage != nullptr)
            m_grenadeRecord->m_damage->SetDefault();
        for (auto& grenade : m_grenades)
        {
            grenade->ConstructFromStaticData(m_grenadeRecord.get());
            // Set after ConstructFromStaticData, so that the bouncing settings are the last ones
            // the logic is given.
            grenade->GetLogic()->SetStaticData(&m_rigid);
        }
        // Rockets are given no flight data here, while the beams share m_follow and the balls
        // share m_straight.
        for (int i = 0; i < c_rockets; ++i)
            m_rockets.push_back(std::make_unique<ovVivizoreLaunchCannonProjectile>());
        for (int i = 0; i < c_beams; ++i)
        {
            m_beams.push_back(std::make_unique<ovDreppBazookaProjectile>());
            m_beams.back()->GetLogic()->SetStaticData(&m_follow);
        }
        for (int i = 0; i < c_balls; ++i)
        {
            m_balls.push_back(std::make_unique<ovFlameBallProjectile>());
            m_balls.back()->GetLogic()->SetStaticData(&m_straight);
        }
    }
    // The projectiles go before the systems they use, and the systems then stop in the reverse of
    // their starting order. The archives are reset by hand because members are destroyed only
    // after this body, when the collision and scene node systems are already down.
    ~LobbedBed()
    {
        // The grenades must go before their record. Left to member destruction the record would go
        // first, as it is declared after them.
        m_grenades.clear();
        m_grenadeRecord.reset();
        m_rockets.clear();
        m_beams.clear();
        m_balls.clear();
        ovLocalDamage::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_sprites.reset();
        m_stems.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovOneShotSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        spSceneNodeFactory::Shutdown();
    }

    // One step: every projectile moves, the grenades bounce on the ground, and whatever ended is fired
    // again from its place in the rows.
    void Step()
    {
        ++m_step;
        for (int i = 0; i < c_grenades; ++i)
        {
            ovGrenadeProjectile& grenade = *m_grenades[i];
            // The test short-circuits, so a Free grenade is thrown without an update. One whose
            // Update returns false has ended and is thrown again in the same step.
            if (grenade.GetState() == ovProjectileState_Free || !grenade.Update(c_step))
                Throw(grenade, i);
            else if (grenade.GetAreaEffectState() == ovAreaEffectProjectileBase::AreaEffectState_InFlight &&
                     grenade.GetPosition().z < 0.0f)
            {
                // The bench plays the ground itself: a grenade below z = 0 gets a hit made at its
                // own position with the normal pointing up, handed straight to its collision
                // handler. A grenade that has left the in-flight state gets no such hit.
                plxCollisionNode::WorldCollisionData ground{grenade.GetCollisionNode(), grenade.GetPosition(),
                                                            mlVector3D(0.0f, 0.0f, 1.0f), 0, nullptr};
                grenade.GetCollisionHandler()->HandleWorldCollision_Internal(&ground);
            }
        }
        for (int i = 0; i < c_rockets; ++i)
        {
            ovVivizoreLaunchCannonProjectile& rocket = *m_rockets[i];
            // Unlike the other kinds, a rocket's Update result is ignored and Cleanup is not
            // called: it is launched again only once its state reads Free, so the launch comes at
            // the earliest one step after it ended.
            if (rocket.GetState() == ovProjectileState_Free)
                rocket.Setup(nullptr, Row(i, -20.0f), mlQuaternion(mlVectorY, -1.5707963f));
            else
                (void)rocket.Update(c_step);
        }
        for (int i = 0; i < c_beams; ++i)
        {
            ovDreppBazookaProjectile& beam = *m_beams[i];
            // Cleanup precedes each Setup, also for a beam that was already Free.
            if (beam.GetState() == ovProjectileState_Free || !beam.Update(c_step))
            {
                beam.Cleanup();
                beam.Setup(nullptr, Row(i, 10.0f), mlQuaternionIdentity);
            }
        }
        for (int i = 0; i < c_balls; ++i)
        {
            ovFlameBallProjectile& ball = *m_balls[i];
            // A ball that flies its full range comes through here about every 15 steps, so the ten
            // balls together make some 60 shots in 100 steps.
            if (ball.GetState() == ovProjectileState_Free || !ball.Update(c_step))
            {
                ball.Cleanup();
                ball.Setup(nullptr, Row(i, 5.0f), mlQuaternionIdentity);
            }
        }
        // Damage and effects advance last, so that what the projectiles started in this step is
        // included.
        ovLocalDamage::Update(c_step);
        spxEffectManager::Update(c_step);
    }
    void Render()
    {
        // Rockets and balls get no Render call here, so their own cost shows up in Step alone.
        for (auto& grenade : m_grenades)
            grenade->Render();
        for (auto& beam : m_beams)
            beam->Render();
    }

private:
    static mlVector3D Row(int i, float z)
    {
        // Places stand 3 apart in y from -15: ball 9 is at y = 3 * 9 - 15 = 12. The heights passed
        // in keep the kinds apart: rockets at -20, beams at 10, balls at 5, grenades at 2 or 3.
        return mlVector3D(30.0f, 3.0f * static_cast<float>(i) - 15.0f, z);
    }
    void Throw(ovGrenadeProjectile& grenade, int i)
    {
        // The launch values come last, so that Setup cannot undo them. Grenade 13 starts at y = 3
        // * 3 - 15 = -6 and z = 2 + 1 = 3, above the ground at 0 that Step tests. The last
        // argument is true for even grenades and false for odd ones, so both cases run.
        grenade.Cleanup();
        grenade.Setup(nullptr, Row(i % 10, 2.0f + static_cast<float>(i / 10)), mlQuaternionIdentity);
        grenade.SetInitialData(mlVector3D(4.0f, 0.0f, 6.0f), mlQuaternion(mlVectorZ, 0.1f), i % 2 == 0);
    }

    std::unique_ptr<ovParticleGroupArchive> m_stems;
    std::unique_ptr<ovSpriteArchive> m_sprites;
    // The logics are handed the addresses of these three settings, so they are members that last
    // as long as the projectiles, not locals of the constructor.
    ovProjectileLogicRigidBodyStaticData m_rigid;
    ovProjectileLogicStraightStaticData m_straight;
    ovProjectileLogicFollowNodeStaticData m_follow;
    std::vector<std::unique_ptr<ovGrenadeProjectile>> m_grenades;
    std::unique_ptr<ovWeaponProjectileStaticData> m_grenadeRecord;
    std::vector<std::unique_ptr<ovVivizoreLaunchCannonProjectile>> m_rockets;
    std::vector<std::unique_ptr<ovDreppBazookaProjectile>> m_beams;
    std::vector<std::unique_ptr<ovFlameBallProjectile>> m_balls;
    int m_step = 0;
};

// Takes a plain function pointer, so only a lambda without captures fits, and what the frame needs
// must come through the bed. The total adds the heap count and the string count, read while the
// counter is still alive.
int CountAllocations(LobbedBed& bed, void (*frame)(LobbedBed&))
{
    kswTest::AllocationCounter counter;
    for (int i = 0; i < 100; ++i)
        frame(bed);
    return counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
}

void BM_EnemyLobsStep(benchmark::State& state)
{
    shGameConfig config;
    shRandom random;
    LobbedBed bed;
    // Warm up: every pool's first shots and effects.
    for (int i = 0; i < 300; ++i)
        bed.Step();
    // Counted over a fixed 100 steps outside the timed loop, since the benchmark library chooses
    // the number of timed iterations itself.
    const int allocations = CountAllocations(bed, [](LobbedBed& b) { b.Step(); });
    for (auto _ : state)
    {
        bed.Step();
        benchmark::ClobberMemory();
    }
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("100 steps allocated");
}
BENCHMARK(BM_EnemyLobsStep)->Unit(benchmark::kMicrosecond);

void BM_EnemyLobsStepAndFrame(benchmark::State& state)
{
    shGameConfig config;
    shRandom random;
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    LobbedBed bed;
    // 300 steps are 10 seconds of game time, enough for each ball to be fired about 20 times. Only
    // steps run here; nothing is drawn yet.
    for (int i = 0; i < 300; ++i)
        bed.Step();
    auto* scene = new spScene;
    spViewport viewport;
    spSceneDisplay display;
    benchShowScene(scene, viewport, display);
    const ovRenderingInfo info(display, nullptr, 1);
    const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
    benchDisplayList list(c_listBytes);
    // The step is part of the timed frame, so the difference from BM_EnemyLobsStep is roughly what
    // the drawing costs.
    auto frame = [&]
    {
        bed.Step();
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
        device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
        bed.Render();
        spPS2Internal_CloseDisplayList();
    };
    benchRunCountingAllocations(state, frame);
    // Deleted while the bed is still alive, since the bed's destructor shuts the scene node
    // factory down.
    delete scene;
    // A mean of 1 ms an iteration gives 0.001 * 30 = 0.03, or 3 percent of the frame.
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyLobsStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
