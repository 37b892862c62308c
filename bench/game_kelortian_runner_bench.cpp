// library: orv_game
// The Kelortian bomb's kin: the Shnoova flame kept at 199 particles, updated and drawn (against 100 µs);
// and a step and drawn frame of ten Kelortian bombs bursting in turn, ten smokey grenades in flight and
// four SharkGuy fins running with their trails (against 500 µs), each against the 33.3 ms frame (counter
// frameShare); the heap allocations of 100 steps and frames are counted and must be none.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_SceneView.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/enemyweapons/OV_EnemyWeaponManagers.h"
#include "game/enemyweapons/OV_KelortianBomb.h"
#include "game/enemyweapons/OV_SharkGuyAreaEffect.h"
#include "game/enemyweapons/OV_ShnoovaFlameProjectile.h"
#include "game/enemyweapons/OV_SmokeyGrenadeProjectile.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponTrailManager.h"


#include "physics/PL_CollisionManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;
using Trails = ovWeaponTrailManager;

// The same thirtieth of a second twice: a float for the game's updates and a double for the
// frameShare counter.
constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
// 4 MiB for one frame's display list. The list is reopened at the start of the buffer for each
// frame, so this limits a frame and not the whole run.
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

// A repeatable number source for utNoise, 0 to 65535. From 7 the first draw is 7 * 3141 + 13867 =
// 35854 and the next 40433. The product stays below 2^32, and the sequence passes through all
// 65536 values before it repeats. The state is static, so a later World carries on where the last
// one stopped.
uint32_t NoiseDraw()
{
    static uint32_t s_state = 7;
    s_state = (s_state * 3141u + 13867u) & 0xFFFFu;
    return s_state;
}

// The game's pieces the projectiles use, for the benchmark's life.
class World
{
public:
    // Each service is started after those it builds on: the node factory first, the stems before
    // the reservations, the reservations before the events manager, and the sparkle and trail
    // managers before their stores are filled.
    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        utNoise::Startup(&NoiseDraw);
        // The game and the particle emitters keep separate step times. Both get c_step, the value
        // the benchmarks also pass to Update, and the three have to stay equal.
        ovGame::SetStepTime(c_step);
        spxParticleEmitterBase::SetTimeStep(c_step);
        spxEffectManager::Startup();
        // The trailing parentheses value-initialise the entries, so the table is blank rather than
        // undefined. It is in place before the names are set and the sound services start.
        ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
        ovSoundList::SetSoundIDNames();
        ovSoundZoneManager::Startup();
        ovOneShotSoundPlayer::Startup();
        plCollisionManager::Startup(256, 4096, 16, 8);
        ovSimplePrimitives::Startup();
        static const ovEmitterStemDistribution c_stems[] = {{100, 16, ovParticleEmitterType_Standard, nullptr},
                                                            {200, 24, ovParticleEmitterType_Standard, nullptr}};
        // The count must match the length of the array above.
        m_stems = std::make_unique<ovParticleGroupArchive>(c_stems, 2);
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_KelortianBombBallistic, 4);
        // The 10 trails here and the 4 below match the grenades and fins of the mixed benchmark;
        // raise them together.
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SmokeyGrenadeTrail, 10);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SharkGuyAreaEffectTrail, 4);
        E::Startup();
        ovSparkleManager::Startup();
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, 8);
        ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, 64);
        Trails::Startup();
        ovEnemyWeaponManagers::RegisterClasses();
        // One trail for each of the four fins, made up front so that none has to be made while
        // allocations are counted.
        Trails::Instance()->InitialiseTrailStore(Trails::TrailType_SharkGuyAreaEffect, 4);
    }
    // Roughly the constructor in reverse. The stems are reset by hand between the managers, since
    // as a member they would otherwise outlive the node factory. Projectiles must be gone by now,
    // which is why the benchmarks declare their World first.
    ~World()
    {
        Trails::Shutdown();
        ovSparkleManager::Shutdown();
        E::Shutdown();
        ovDependancyManager::Shutdown();
        m_stems.reset();
        ovSimplePrimitives::Shutdown();
        plCollisionManager::Shutdown();
        ovOneShotSoundPlayer::Shutdown();
        ovSoundZoneManager::Shutdown();
        utNoise::Shutdown();
        spSceneNodeFactory::Shutdown();
    }

    // Runs the frame 100 times counting the heap, then for the benchmark's iterations.
    void Measure(benchmark::State& state, const std::function<void(spRenderDevice_PlayStation2&)>& frame)
    {
        // The scene and camera are set up once and stay fixed, so the matrix is copied a single
        // time. The given frame is wrapped in opening and closing a display list, and that wrapper
        // is what gets counted and timed. State the callback captures therefore runs on from the
        // 100 counted frames into the timed ones.
        spRenderDevice_PlayStation2& device = benchConsoleDevice();
        auto* scene = new spScene;
        spViewport viewport;
        spSceneDisplay display;
        benchShowScene(scene, viewport, display);
        const ovRenderingInfo info(display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        benchDisplayList list(c_listBytes);
        auto drawn = [&] {
            // Opened over the same bytes again, so each frame overwrites the last.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            // Model space is made equal to world space, as the projectiles draw in world
            // coordinates. It is set anew in each frame because a draw may leave another matrix
            // behind.
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            frame(device);
            spPS2Internal_CloseDisplayList();
        };
        benchRunCountingAllocations(state, drawn);
        // A rate that is inverted gives time / (iterations / 30), the share of a frame one run
        // takes. 1000 iterations in 0.5 s give 0.5 / 33.3 = 0.015, that is 500 µs of 33.3 ms.
        state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                          benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        delete scene;
    }

private:
    shGameConfig m_config;
    shRandom m_random;
    std::unique_ptr<ovParticleGroupArchive> m_stems;
};

// Keeps one flame burning: fired, given two updates, then updated and drawn in each frame and
// fired again shortly before its emission ends, so the measured load stays near the full count.
void BM_ShnoovaFlameAt199(benchmark::State& state)
{
    World world;
    spSceneNode root;
    spSceneNode nozzle;
    nozzle.SetParent(&root);
    nozzle.SetPosition(mlVector3D(0.0f, 0.0f, 30.0f));
    // The flame's logic gets this record's address, so it is declared before the flame and
    // outlives it.
    ovProjectileLogicFollowNodeStaticData range;
    range.m_range = 6.0f;
    ovShnoovaFlameProjectile flame;
    flame.GetLogic()->SetStaticData(&range);
    // Setup comes first and the node to follow is given afterwards. The logic is cast without a
    // check, as this projectile's logic is known to follow a node.
    auto fire = [&] {
        flame.Setup(nullptr, nozzle.GetPosition(), mlQuaternionIdentity);
        static_cast<ovProjectileLogicFollowNode*>(flame.GetLogic())->SetNode(&nozzle);
    };
    fire();
    flame.Update(c_step);
    flame.Update(c_step);
    world.Measure(state, [&](spRenderDevice_PlayStation2&) {
        // A new burst before the spray ends keeps the flame full.
        if (flame.GetEmissionUpdatesLeft() <= 1)
        {
            // The new burst gets one update here and a second just below, the same two updates the
            // first burst had before measuring began.
            flame.Cleanup();
            fire();
            flame.Update(c_step);
        }
        flame.Update(c_step);
        flame.Render();
    });
    // Read before Cleanup, so it is the count of the last frame drawn.
    state.counters["particles"] = flame.GetParticleCount();
    flame.Cleanup();
    // Both nodes are on the stack, so the link between them is cut before either is destroyed.
    nozzle.SetParent(nullptr);
}
BENCHMARK(BM_ShnoovaFlameAt199)->Unit(benchmark::kMicrosecond);

void BM_BombsGrenadesAndRunners(benchmark::State& state)
{
    World world;
    std::vector<std::unique_ptr<ovKelortianBombProjectile>> bombs;
    std::vector<std::unique_ptr<ovWeaponProjectileStaticData>> records;
    std::vector<std::unique_ptr<ovSmokeyGrenadeProjectile>> grenades;
    std::vector<std::unique_ptr<ovSharkGuyAreaEffectProjectile>> fins;
    ovProjectileLogicGroundRunnerStaticData run;
    run.m_range = 1.0e6f;
    for (int i = 0; i < 10; ++i)
    {
        bombs.push_back(std::make_unique<ovKelortianBombProjectile>());
        // The bomb hands out its static data record and the vector takes ownership. The record's
        // visual is constructed before the bomb is built from the record, and Setup comes last.
        // The grenades below need only Setup.
        records.emplace_back(bombs.back()->GetStaticDataStruct());
        records.back()->m_visual->Construct();
        bombs.back()->ConstructFromStaticData(records.back().get());
        bombs.back()->Setup(nullptr, mlVector3D(3.0f * static_cast<float>(i), 0.0f, 20.0f), mlQuaternionIdentity);
        grenades.push_back(std::make_unique<ovSmokeyGrenadeProjectile>());
        grenades.back()->Setup(nullptr, mlVector3D(3.0f * static_cast<float>(i), 10.0f, 20.0f), mlQuaternionIdentity);
    }
    // The fins share the one run record. They start at y = 20 to 29, clear of the bombs at y = 0
    // and the grenades at y = 10.
    for (int i = 0; i < 4; ++i)
    {
        fins.push_back(std::make_unique<ovSharkGuyAreaEffectProjectile>());
        fins.back()->GetLogic()->SetStaticData(&run);
        fins.back()->Setup(nullptr, mlVector3D(0.0f, 20.0f + 3.0f * static_cast<float>(i), 0.0f), mlQuaternionIdentity);
    }
    Trails* trails = Trails::Instance();
    int step = 0;
    world.Measure(state, [&](spRenderDevice_PlayStation2&) {
        // One bomb bursts a step; a burst bomb is dropped again once its splash has run out.
        ovKelortianBombProjectile& next = *bombs[step % 10];
        // Each bomb has its turn every tenth step: step 13 is bomb 3's. If it is still bursting or
        // otherwise not in flight, the turn passes without a burst.
        if (next.GetAreaEffectState() == ovAreaEffectProjectileBase::AreaEffectState_InFlight)
            next.TriggerAreaEffect(next.GetPosition());
        ++step;
        for (auto& bomb : bombs)
            if (!bomb->Update(c_step))
            {
                // A false Update means the bomb has finished. It is cleaned up before being set up
                // again, keeping its x and returning to y = 0 and height 20.
                bomb->Cleanup();
                bomb->Setup(nullptr, mlVector3D(bomb->GetPosition().x, 0.0f, 20.0f), mlQuaternionIdentity);
            }
        for (auto& grenade : grenades)
        {
            // Checked before the update, so a grenade that has fallen from 20 to below -50 is
            // thrown again and moves in the same step.
            if (grenade->GetPosition().z < -50.0f)
            {
                grenade->Cleanup();
                grenade->Setup(nullptr, mlVector3D(grenade->GetPosition().x, 10.0f, 20.0f), mlQuaternionIdentity);
            }
            grenade->Update(c_step);
        }
        for (auto& fin : fins)
            fin->Update(c_step);
        // The trails, sparkles and effects are shared, so they step once a frame, after all the
        // projectiles have moved and before anything is drawn.
        trails->Update(c_step);
        ovSparkleManager::GetInstance()->Update(c_step);
        spxEffectManager::Update(c_step);
        for (auto& bomb : bombs)
            bomb->Render();
        for (auto& grenade : grenades)
            grenade->Render();
        for (auto& fin : fins)
            fin->Render();
        trails->Render();
    });
    // Cleanup comes before destruction, while the managers in World are still running.
    for (auto& bomb : bombs)
        bomb->Cleanup();
    for (auto& grenade : grenades)
        grenade->Cleanup();
    for (auto& fin : fins)
        fin->Cleanup();
    // The bombs go before the records they were built from. Left to scope the order would be the
    // opposite, as the records are declared later; the fins likewise are cleared while the run
    // record still exists.
    bombs.clear();
    records.clear();
    grenades.clear();
    fins.clear();
}
BENCHMARK(BM_BombsGrenadesAndRunners)->Unit(benchmark::kMicrosecond);

} // namespace
