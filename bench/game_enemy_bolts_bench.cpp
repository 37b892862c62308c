// library: orv_game
// The regular enemies' bolts: one step and one drawn frame on the console device of 100 bolts of the
// eight kinds in flight (their trails fed, a creature or world impact every step), against the 33.3 ms
// frame (counter frameShare); the heap allocations of 100 steps and frames are counted and must be none.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_SceneView.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/effects/OV_LaserImpactFlash.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/enemyweapons/OV_EnemyBoltsAndLasers.h"
#include "game/enemyweapons/OV_EnemyGunBolts.h"
#include "game/enemyweapons/OV_EnemySpriteTrails.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/materials/OV_SimplePrimitives.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundZone.h"
#include "game/weapons/OV_ProjectileLogics.h"
#include "game/weapons/OV_WeaponDamage.h"
#include "game/weapons/OV_WeaponTrailManager.h"


#include "physics/PL_CollisionManager.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

using E = ovGraphicsEventsManager;
using Trails = ovWeaponTrailManager;

// Dealt round the 8 kinds in turn, 100 bolts give kinds 0 to 3 thirteen each and kinds 4 to 7
// twelve.
constexpr int c_bolts = 100;
constexpr int c_kinds = 8;
constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

// A 16-bit linear congruential generator whose first draws are 17008 and 24155. The state is
// static, so a second run of the benchmark in the same process goes on from where the first
// stopped.
uint32_t NoiseDraw()
{
    static uint32_t s_state = 1;
    s_state = (s_state * 3141u + 13867u) & 0xFFFFu;
    return s_state;
}

// The case numbers are the kind numbers used below: bolt i is of kind i % c_kinds and shares the
// level record of that index. Kind 7 falls to the default.
std::unique_ptr<ovProjectileBase> MakeBolt(int kind)
{
    switch (kind)
    {
    case 0: return std::make_unique<ovBlueRiduriProjectile>();
    case 1: return std::make_unique<ovHoverDroidLaserProjectile>();
    case 2: return std::make_unique<ovPlantGuyGunProjectile>();
    case 3: return std::make_unique<ovDogPoopGuyGunProjectile>();
    case 4: return std::make_unique<ovCreamCornGuyGunProjectile>();
    case 5: return std::make_unique<ovBrainoidProjectile>();
    case 6: return std::make_unique<ovEnthoranProjectile>();
    default: return std::make_unique<ovZuduredProjectile>();
    }
}

void BM_EnemyBoltsStepAndFrame(benchmark::State& state)
{
    shGameConfig config;
    shRandom random;
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    utNoise::Startup(&NoiseDraw);
    ovGame::SetStepTime(c_step);
    spxParticleEmitterBase::SetTimeStep(c_step);
    spxEffectManager::Startup();
    ovSoundList::s_soundProperties = new ovSoundList::soundEntry[ovSoundList::c_idCount]();
    ovSoundList::SetSoundIDNames();
    ovSoundZoneManager::Startup();
    ovOneShotSoundPlayer::Startup();
    plCollisionManager::Startup(256, 4096, 16, 8);
    ovSimplePrimitives::Startup();
    // The row count is passed by hand as 4, so a new row needs that count changed with it.
    static const ovEmitterStemDistribution c_stems[] = {{10, 8, ovParticleEmitterType_Standard, nullptr},
                                                        {20, 8, ovParticleEmitterType_Standard, nullptr},
                                                        {100, 8, ovParticleEmitterType_Standard, nullptr},
                                                        {150, 16, ovParticleEmitterType_Rotate, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, 4);
    ovDependancyManager::Startup();
    for (E::EventType id : {E::EventType_SmokePuff, E::EventType_DogPoopCreatureImpact,
                            E::EventType_CreamCornCreatureImpact, E::EventType_EnthoranImpactGloopOne})
        ovDependancyManager::Instance()->ReserveEventEffects(id, 4);
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_EnthoranTrail, 16);
    E::Startup();
    ovSparkleManager::Startup();
    ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_GeometryCircleSparkle, 64);
    ovSparkleManager::GetInstance()->PreloadSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, 64);
    const ovScheduledObjectDistribution table[] = {{&ovLaserImpactFlash::CreationMethod, "ovLaserImpactFlash", 8, nullptr}};
    auto effects = std::make_unique<ovScheduledObjectArchive>(table, 1);
    // The benchmark function can be called several times in one process, and the makers are
    // registered by name. Dropping both names first keeps an earlier registration from meeting the
    // new one.
    for (const char* name : {"ovCreamCornTrail", "ovBrainoidTrail"})
        Trails::RemoveTrailMaker(name);
    Trails::RegisterTrailMaker("ovCreamCornTrail", nullptr, &ovCreamCornTrail::Make);
    Trails::RegisterTrailMaker("ovBrainoidTrail", nullptr, &ovBrainoidTrail::Make);
    Trails::Startup();
    Trails* trails = Trails::Instance();
    // 100 / 8 + 1 gives 13 trails a store. CreamCorn is kind 4 and Brainoid kind 5, with 12 bolts
    // each, so one trail is spare.
    trails->InitialiseTrailStore(Trails::TrailType_CreamCorn, c_bolts / c_kinds + 1);
    trails->InitialiseTrailStore(Trails::TrailType_Brainoid, c_bolts / c_kinds + 1);

    // Each kind's level record with its visual built, shared by the bolts of the kind.
    std::vector<std::unique_ptr<ovProjectileBase>> bolts;
    std::vector<std::unique_ptr<ovWeaponProjectileStaticData>> records;
    ovProjectileLogicStraightStaticData flight;
    // At 0.01 a second a bolt moves about 0.00033 a step and would need 100 million seconds to use
    // up its range, so none ends by distance however many iterations run.
    flight.m_speed = 0.01f;
    flight.m_acceleration = 0.0f;
    flight.m_range = 1000000.0f;
    for (int i = 0; i < c_bolts; ++i)
        bolts.push_back(MakeBolt(i % c_kinds));
    for (int kind = 0; kind < c_kinds; ++kind)
    {
        // The first eight bolts are one of each kind in order, so bolts[kind] can supply the
        // record of its kind, which the vector then owns. The visual and damage parts may be null,
        // hence the checks.
        records.emplace_back(bolts[kind]->GetStaticDataStruct());
        if (records.back()->m_visual != nullptr)
        {
            records.back()->m_visual->SetDefault();
            records.back()->m_visual->Construct();
        }
        if (records.back()->m_damage != nullptr)
            records.back()->m_damage->SetDefault();
    }
    const mlQuaternion across(mlVector3D(0.0f, 0.0f, 1.0f), 1.5707963f);
    // Bolt 37, for example, is of kind 5, takes record 5 and stands at y = 3 * 7 - 15 = 6 and z =
    // 3 * 3 - 15 = -6.
    for (int i = 0; i < c_bolts; ++i)
    {
        ovProjectileBase& bolt = *bolts[i];
        bolt.ConstructFromStaticData(records[i % c_kinds].get());
        // Comes after ConstructFromStaticData, so that the shared slow flight is the last one
        // given to the logic.
        bolt.GetLogic()->SetStaticData(&flight);
        // Ten rows of ten, apart, so that no two collide.
        bolt.Setup(nullptr,
                   mlVector3D(30.0f, 3.0f * static_cast<float>(i % 10) - 15.0f, 3.0f * static_cast<float>(i / 10) - 15.0f),
                   across);
    }
    {
        auto* scene = new spScene;
        spViewport viewport;
        spSceneDisplay display;
        benchShowScene(scene, viewport, display);
        const ovRenderingInfo info(display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(info.GetWorldToCameraMatrix());
        benchDisplayList list(c_listBytes);
        ovImpactEffectBase::ImpactEvent hit;
        hit.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        hit.m_direction = mlVector3D(0.0f, 1.0f, 0.0f);
        int step = 0;
        auto frame = [&]
        {
            for (auto& bolt : bolts)
                (void)bolt->Update(c_step);
            // The strike moves on one bolt a step and returns to bolt 0 after 100. As 100 and 8
            // are both even, an even step lands on an even kind: kinds 0, 2, 4 and 6 take the
            // creature impacts and the odd kinds the world impacts. An odd c_bolts would mix them.
            ovProjectileBase& struck = *bolts[step % c_bolts];
            hit.m_position = struck.GetPosition();
            if (step % 2 == 0)
                struck.CreatureImpactOccur(hit);
            else
                struck.WorldImpactOccur(hit);
            ++step;
            trails->Update(c_step);
            ovSparkleManager::GetInstance()->Update(c_step);
            effects->Update();
            spxEffectManager::Update(c_step);
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
            // Model space is set equal to world space, so points already in world coordinates go
            // straight to the camera.
            device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
            for (auto& bolt : bolts)
                bolt->Render();
            trails->Render();
            spPS2Internal_CloseDisplayList();
        };
        benchRunCountingAllocations(state, frame);
        delete scene;
    }
    // The bolts are cleaned up and destroyed while the trail, effect and sparkle managers are
    // still up, and before the records they were given pointers to.
    for (auto& bolt : bolts)
        bolt->Cleanup();
    bolts.clear();
    records.clear();
    Trails::Shutdown();
    // Reset by hand: left to the end of the function, the archive would be destroyed after the
    // managers below had shut down.
    effects.reset();
    ovSparkleManager::Shutdown();
    E::Shutdown();
    ovDependancyManager::Shutdown();
    stems.reset();
    ovSimplePrimitives::Shutdown();
    plCollisionManager::Shutdown();
    ovOneShotSoundPlayer::Shutdown();
    ovSoundZoneManager::Shutdown();
    utNoise::Shutdown();
    spSceneNodeFactory::Shutdown();
    // The rate divides iterations times 1/30 s by the elapsed time, and the inversion turns that
    // into mean time per iteration over frame time. A mean of 3333 microseconds gives 0.1.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EnemyBoltsStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
