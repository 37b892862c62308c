// library: orv_game
// The emitter stems at play. One step of sub-level 30's 116 stems, every one lent with every particle
// live: the effect manager's update (each stem asks its behaviour and moves its particles), the effects
// manager's update and the world-space group's draw on the console device under a camera looking at
// them (a 33.3 ms frame allows 1.5 ms). Lending every stem by its request and giving each back, once a step (50 us allowed). Neither
// may allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_RenderingInfo.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr uint32_t c_listBytes = 4 * 1024 * 1024;

// Holds a stem the way a concrete behaviour does: shown, releasing, particles living long.
class LiveBehaviour : public ovParticleEmitterBehaviour
{
public:
    ovParticleEmitterRequest Request() const override { return m_request; }
    void Start(ovParticleEmitterStem& stem, const mlVector3D& position)
    {
        Begin(stem);
        stem.SetDisabled(false);
        stem.SetPosition(position);
        stem.SetReleaseVelocity(mlVector3D(0.0f, 0.0f, 0.01f));
        stem.SetParticleLife(1.0e6f);
        stem.SetReleaseRate(1000.0f);
        stem.SetRadius(0.05f);
        stem.SetPixelBlend(10);
        // Every particle released by the first step.
        stem.Backdate(static_cast<float>(stem.GetEnabledParticleCount()) / 1000.0f);
    }
    ovParticleEmitterRequest m_request = {1, 1, ovParticleEmitterType_Standard};
};

struct StemScene
{
    StemScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetSubLevel(30);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        archive = std::make_unique<ovParticleGroupArchive>();
        for (int type = 0; type < c_ovParticleEmitterTypeCount; ++type)
            for (int i = 0; i < archive->GetStemCount(type); ++i)
            {
                const ovParticleEmitterStem* stem = archive->GetStem(type, i);
                behaviours.push_back(std::make_unique<LiveBehaviour>());
                behaviours.back()->m_request = {stem->GetTotalParticleCount(), stem->GetTotalParticleCount(),
                                                static_cast<ovParticleEmitterType>(type)};
            }
    }
    ~StemScene()
    {
        behaviours.clear();
        archive.reset();
        group.reset();
        ovMetaGameTransientData::Shutdown();
        spxEffectManager::Startup();
    }
    // Every stem lent, each to its own behaviour.
    void LendAll()
    {
        int n = 0;
        for (auto& behaviour : behaviours)
        {
            ovParticleEmitterStem* stem = archive->FindStem(behaviour->Request());
            if (stem != nullptr)
                behaviour->Start(*stem, mlVector3D(10.0f, static_cast<float>(n % 12) - 6.0f,
                                                   static_cast<float>(n / 12) - 5.0f));
            ++n;
        }
    }
    shGameConfig config;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> archive;
    std::vector<std::unique_ptr<LiveBehaviour>> behaviours;
};

// A camera at (-20, 0, 0) looking along +x at the stems, its rendering info current while the group
// draws (the rotating-sprite stems face it).
struct StemView
{
    StemView()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        auto* camera = new spCamera;
        camera->SetParent(scene);
        camera->SetPosition(mlVector3D(-20.0f, 0.0f, 0.0f));
        viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        display.SetViewport(&viewport);
        display.SetCamera(camera);
        info = std::make_unique<ovRenderingInfo>(display, nullptr, 1);
    }
    ~StemView()
    {
        info.reset();
        delete scene;
        spSceneNodeFactory::Shutdown();
    }
    StemView(const StemView&) = delete;
    StemView& operator=(const StemView&) = delete;
    spScene* scene = new spScene;
    spViewport viewport;
    spSceneDisplay display;
    std::unique_ptr<ovRenderingInfo> info;
};

void BM_LentStemsStep(benchmark::State& state)
{
    benchConsoleDevice();
    StemView view;
    StemScene scene;
    scene.LendAll();
    ovEffectsManager manager;
    benchEffectsStep();
    int live = 0;
    int lent = 0;
    for (const auto& behaviour : scene.behaviours)
        if (ovParticleEmitterStem* stem = behaviour->GetStem())
        {
            ++lent;
            for (int i = 0; i < stem->GetEnabledParticleCount(); ++i)
                live += stem->GetParticleArray()[i].m_age < 1.0f ? 1 : 0;
        }
    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         benchEffectsStep();
                         manager.Update();
                         scene.group->Render();
                     });
    state.counters["stems"] = lent;
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_LentStemsStep)->Unit(benchmark::kMicrosecond);

void BM_LendAndGiveBackEveryStem(benchmark::State& state)
{
    StemScene scene;
    const uint32_t free = kswMemoryAllocator::GetTotalFree();
    bool allocated = false;
    for (auto _ : state)
    {
        for (auto& behaviour : scene.behaviours)
            if (ovParticleEmitterStem* stem = scene.archive->FindStem(behaviour->Request()))
                behaviour->Begin(*stem);
        for (auto& behaviour : scene.behaviours)
            behaviour->End();
        allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
        benchmark::ClobberMemory();
    }
    if (allocated)
        state.SkipWithError("lending allocated");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(scene.behaviours.size()));
}
BENCHMARK(BM_LendAndGiveBackEveryStem)->Unit(benchmark::kMicrosecond);

} // namespace
