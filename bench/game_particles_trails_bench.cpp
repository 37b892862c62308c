// library: orv_game
// Spirals, explosions and trails at play: 50 plasma trails behind auto-blaster shots fed their
// positions every step, five each of the damaged weapon's smoke, the mech boss's suck-in, the halo
// explosion, the stream and ground smokes and the fading-in circle smoke, and the super cannon's muzzle
// flare, every effect kept releasing and every ring full, stepped by the effect manager and drawn by the
// world-space group on the console device (3 ms allowed of the 33.3 ms frame). The step may not
// allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_PointSourceSmokeBehaviours.h"
#include "game/particles/behaviours/OV_RocketExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SmokeTrailBehaviours.h"
#include "game/particles/behaviours/OV_SpiralSuckInBehaviours.h"
#include "game/particles/behaviours/OV_SuperCannonFlareBehaviour.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_shots = 50;
constexpr int c_each = 5;
constexpr int32_t c_long = 1 << 30;
constexpr float c_forever = 1.0e9f;

// The pools, a stem for each effect at root level in the world-space group, and the shots and damaged
// weapons the trails follow.
struct TrailScene
{
    TrailScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        static const ovEmitterStemDistribution c_stems[] = {
            {20, c_shots, ovParticleEmitterType_Standard, nullptr},
            {50, 2 * c_each, ovParticleEmitterType_Standard, nullptr},
            {100, c_each, ovParticleEmitterType_Standard, nullptr},
            {300, c_each + 1, ovParticleEmitterType_Standard, nullptr},
            {500, c_each, ovParticleEmitterType_Standard, nullptr},
            {150, c_each, ovParticleEmitterType_GeminiTrail, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 6);
        ovDependancyManager::Startup();
        ovDependancyManager* counts = ovDependancyManager::Instance();
        counts->ReserveEventEffects(E::EventType_PlasmaTrail, c_shots);
        for (E::EventType id : {E::EventType_DamagedWeaponSmoke, E::EventType_MechBossExplosionSuckIn,
                                E::EventType_HaloParticleExplosion, E::EventType_PointSourceStreamSmoke,
                                E::EventType_PointSourceStreamGroundSmoke, E::EventType_CircleSmokeFadeIn})
            counts->ReserveEventEffects(id, c_each);
        counts->ReserveEventEffects(E::EventType_MechSuperCannonMuzzleFlare, 1);
        E::Startup();
    }
    ~TrailScene()
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    static mlVector3D Place(int n)
    {
        return mlVector3D(12.0f, static_cast<float>(n % 10) - 5.0f, static_cast<float>(n / 10) - 2.0f);
    }
    // A shot's or weapon's position at a step: circling its place.
    static mlVector3D Moving(int n, int step)
    {
        const float a = 0.2f * static_cast<float>(step) + static_cast<float>(n);
        return Place(n) + mlVector3D(std::cos(a), std::sin(a), 0.0f);
    }

    template <typename T>
    T* Take(E::EventType id, ovParticleEmitterStem*& stem)
    {
        T* behaviour = ovTakeBehaviourAndStem<T>(id, stem);
        started += behaviour != nullptr ? 1 : 0;
        return behaviour;
    }

    // Starts every pooled effect as its starter would.
    void StartAll()
    {
        ovParticleEmitterStem* stem = nullptr;
        const mlVector3D up(0.0f, 0.0f, 1.0f);
        for (int i = 0; i < c_shots; ++i)
            if ((plasma[i] = Take<ovParticleEmitterBehaviour_PlasmaTrail>(E::EventType_PlasmaTrail, stem)))
                plasma[i]->Begin(*stem, Moving(i, 0));
        for (int i = 0; i < c_each; ++i)
        {
            const mlVector3D at = Place(10 * (i % 5) + 2 * i);
            if ((smoke[i] = Take<ovParticleEmitterBehaviour_DamagedWeaponSmoke>(
                     E::EventType_DamagedWeaponSmoke, stem)))
                smoke[i]->Begin(*stem, Moving(i, 0), mlVector3D(1.0f, 0.0f, 0.0f));
            if (auto* suckIn = Take<ovParticleEmitterBehaviour_MechBossExplosionSuckIn>(
                    E::EventType_MechBossExplosionSuckIn, stem))
            {
                suckIn->Begin(*stem, at, 10.0f);
                suckIn->m_duration = c_forever;
            }
            if ((halo[i] = Take<ovParticleEmitterBehaviour_HaloParticleExplosion>(
                     E::EventType_HaloParticleExplosion, stem)))
                halo[i]->Begin(*stem, at, 1.0f);
            if (auto* stream = Take<ovParticleEmitterBehaviour_PointSourceStreamSmoke>(
                    E::EventType_PointSourceStreamSmoke, stem))
            {
                stream->Begin(*stem, at, up);
                stream->m_duration = c_forever;
            }
            if (auto* ground = Take<ovParticleEmitterBehaviour_PointSourceStreamGroundSmoke>(
                    E::EventType_PointSourceStreamGroundSmoke, stem))
            {
                ground->Begin(*stem, at, up);
                ground->m_duration = c_forever;
                ground->m_speedWave = utCosWave(30.0f, 0.0f);
                stem->SetParticleLife(0.5f);
                stem->SetReleaseRate(200.0f);
            }
            if (auto* circle =
                    Take<ovParticleEmitterBehaviour_CircleSmokeFadeIn>(E::EventType_CircleSmokeFadeIn, stem))
            {
                circle->Begin(*stem, at, up);
                stem->SetColor(spColor(1.0f, 1.0f, 1.0f, 0.0f));
                circle->m_elapsed = 0.0f;
                circle->m_stepsLeft = c_long;
            }
        }
        if ((flare = Take<ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare>(
                 E::EventType_MechSuperCannonMuzzleFlare, stem)))
            flare->Begin(*stem, Place(25), mlVector3D(0.0f, 1.0f, 0.0f));
    }
    // One step: the shots and weapons move and feed their trails; the halos and the flare are held in
    // their releasing time.
    void Step()
    {
        ++step;
        for (int i = 0; i < c_shots; ++i)
            if (plasma[i] != nullptr)
                plasma[i]->SetAttachedObjectPosition(Moving(i, step));
        for (int i = 0; i < c_each; ++i)
        {
            if (smoke[i] != nullptr)
                smoke[i]->SetAttachedObjectPosition(Moving(i, step));
            if (halo[i] != nullptr)
                halo[i]->m_elapsed = 0.5f;
        }
        if (flare != nullptr)
            flare->m_elapsed = 0.1f;
        spxEffectManager::Update(ovGame::GetStepTime());
    }
    int Live() const
    {
        return benchLiveParticles(*stems) + benchLiveParticles(*stems, ovParticleEmitterType_GeminiTrail);
    }

    shGameConfig config;
    shRandom random;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    ovParticleEmitterBehaviour_PlasmaTrail* plasma[c_shots] = {};
    ovParticleEmitterBehaviour_DamagedWeaponSmoke* smoke[c_each] = {};
    ovParticleEmitterBehaviour_HaloParticleExplosion* halo[c_each] = {};
    ovParticleEmitterBehaviour_MechSuperCannonMuzzleFlare* flare = nullptr;
    int started = 0;
    int step = 0;
};

void BM_SpiralsExplosionsAndTrailsStep(benchmark::State& state)
{
    benchConsoleDevice();
    TrailScene scene;
    scene.StartAll();
    // Three seconds: every ring full.
    benchWarmUp(90, [&] { scene.Step(); });
    const int live = scene.Live();
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         scene.Step();
                         scene.group->Render();
                     });
    if (scene.started != c_shots + 6 * c_each + 1)
        state.SkipWithError("not every effect started");
    state.counters["effects"] = scene.started;
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_SpiralsExplosionsAndTrailsStep)->Unit(benchmark::kMicrosecond);

} // namespace
