// library: orv_game
// Smoke at play: the demo's pools of small circle smoke (20), smoulders (5) and ceiling dust (5) and 20
// burning pieces of debris each with its burn glow and smoke trail, every effect kept releasing and
// every ring full, stepped by the effect manager and drawn by the world-space group on the console
// device (1.5 ms allowed of the 33.3 ms frame). The step may not allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_DependancyManager.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObject.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"
#include "game/particles/behaviours/OV_BurnGlowSmokeTrailBehaviours.h"
#include "game/particles/behaviours/OV_DustFromCeilingBehaviour.h"
#include "game/particles/behaviours/OV_SmallCircleSmokeBehaviours.h"
#include "game/particles/behaviours/OV_SmolderBehaviour.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

using E = ovGraphicsEventsManager;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_debris = 20;
constexpr int32_t c_long = 1 << 30;

// The pools by the demo's counts, a stem for each effect at root level in the world-space group, and
// the burning debris the glows and trails follow.
struct SmokeScene
{
    SmokeScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        static const ovEmitterStemDistribution c_stems[] = {{50, 20, ovParticleEmitterType_Standard, nullptr},
                                                            {40, 5, ovParticleEmitterType_Standard, nullptr},
                                                            {60, 5, ovParticleEmitterType_Standard, nullptr},
                                                            {20, 2 * c_debris, ovParticleEmitterType_Standard, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 4);
        ovDependancyManager::Startup();
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_BurnGlow, c_debris);
        ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_SmokeTrail, c_debris);
        E::Startup();
        for (int i = 0; i < c_debris; ++i)
        {
            debris[i].m_state = ovIncidentalObject::State_Active;
            debris[i].m_transform.SetTranslation(Place(i));
        }
    }
    ~SmokeScene()
    {
        E::Shutdown();
        ovDependancyManager::Shutdown();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    static mlVector3D Place(int n)
    {
        return mlVector3D(10.0f, static_cast<float>(n % 10) - 5.0f, static_cast<float>(n / 10) - 2.0f);
    }

    // Starts every pooled effect as its starter would, each with a countdown long enough to keep it
    // releasing; the number started.
    int StartAll()
    {
        int started = 0;
        ovParticleEmitterStem* stem = nullptr;
        for (int i = 0; i < E::GetPoolSize(E::EventType_SmallCircleSmoke); ++i)
            if (auto* smoke = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_SmallCircleSmoke>(
                    E::EventType_SmallCircleSmoke, stem))
            {
                smoke->Begin(*stem, Place(i) + mlVector3D(0.0f, 0.0f, -1.0f), mlVector3D(0.0f, 0.0f, 1.0f));
                smoke->m_framesLeft = c_long;
                ++started;
            }
        for (int i = 0; i < E::GetPoolSize(E::EventType_Smolder); ++i)
            if (auto* smolder = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_Smolder>(E::EventType_Smolder, stem))
            {
                smolder->Begin(*stem, Place(2 * i), mlVector3D(0.0f, 0.3f, 1.0f));
                smolder->m_framesLeft = c_long;
                ++started;
            }
        for (int i = 0; i < E::GetPoolSize(E::EventType_DustFromCeiling); ++i)
            if (auto* dust = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_DustFromCeiling>(
                    E::EventType_DustFromCeiling, stem))
            {
                dust->Begin(*stem, Place(2 * i + 1) + mlVector3D(0.0f, 0.0f, 4.0f));
                dust->m_framesLeft = c_long;
                ++started;
            }
        for (ovIncidentalObject& object : debris)
        {
            if (auto* glow = ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_BurnGlow>(E::EventType_BurnGlow, stem))
            {
                glow->Begin(*stem, object);
                ++started;
            }
            if (auto* trail =
                    ovTakeBehaviourAndStem<ovParticleEmitterBehaviour_SmokeTrail>(E::EventType_SmokeTrail, stem))
            {
                trail->Begin(*stem, object);
                ++started;
            }
        }
        return started;
    }
    int Live() const { return benchLiveParticles(*stems); }
    // The debris flies on a little each step.
    void Fly()
    {
        for (ovIncidentalObject& object : debris)
            object.m_transform.SetTranslation(object.m_transform.GetTranslation() + mlVector3D(0.0f, 0.02f, 0.0f));
    }

    shGameConfig config;
    shRandom random;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    ovIncidentalObject debris[c_debris];
};

void BM_SmokeTrailsAndSmouldersStep(benchmark::State& state)
{
    benchConsoleDevice();
    SmokeScene scene;
    const int started = scene.StartAll();
    const auto step = [&]
    {
        scene.Fly();
        benchEffectsStep();
    };
    // Three seconds: every ring full, the smoulders' lives swaying.
    benchWarmUp(90, step);
    const int live = scene.Live();
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         step();
                         scene.group->Render();
                     });
    if (started != 20 + 5 + 5 + 2 * c_debris)
        state.SkipWithError("not every effect started");
    state.counters["effects"] = started;
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_SmokeTrailsAndSmouldersStep)->Unit(benchmark::kMicrosecond);

} // namespace
