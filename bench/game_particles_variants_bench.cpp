// library: orv_game
// The stem variants and the decal sets at full load on the console device: each variant with 1,000 live
// particles drawn by the world-space group (the geometry stems listing 1,000 nodes in their cull), the
// mutant boss's ray burn set drawing 1,000 live decals, and 1,000 merging splats thrown into a full
// 200-entry splatter set (0.5, 0.5 and 0.2 ms allowed of the 33.3 ms frame).

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_LiveParticles.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_OrientedDecalSet.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_ParticleEmitterStemVariants.h"
#include "game/particles/behaviours/OV_BehaviourSupport.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/device/SP_DeviceRect.h"
#include "shell/SH_Random.h"
#include "support/SP_Color.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr int c_particles = 1000;

class Holding : public ovParticleEmitterBehaviour
{
public:
    explicit Holding(ovParticleEmitterType type) : m_type(type) {}
    ovParticleEmitterRequest Request() const override { return {c_particles, c_particles, m_type}; }
    ovParticleEmitterType m_type;
};

// One stem of the type in the world-space group, every particle alive and set up as its behaviours do.
struct VariantScene
{
    explicit VariantScene(ovParticleEmitterType type) : owner(type)
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        const ovEmitterStemDistribution table[] = {{c_particles, 1, type, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(table, 1);
        stem = stems->FindStem(owner.Request());
        owner.Begin(*stem);
        stem->SetDisabled(false);
        stem->EnableRelease(false);
        stem->SetRadius(0.2f);
        stem->SetPixelBlend(2);
        stem->SetColor(spColor(0.8f, 0.6f, 0.4f, 0.7f));
        stem->SetColorFunction(spxParticleEmitterBase::ColorFunction_FadeToBlack);
        stem->SetParameter(0, mlVector4D(0.0f, 0.0f, 1.0f, -2.0f));
        stem->SetParameter(1, mlVector4D(0.3f, 0.2f, -1.0f, 0.0f));
        if (type == ovParticleEmitterType_Gemini)
        {
            stem->SetParameter(0, mlVector4D(0.85f, 0.0f, 0.0f, 0.0f));
            stem->SetParameter(2, mlVector4D(0.3f, 0.3f, 0.3f, 0.8f));
            stem->SetParameter(3, mlVector4D(-0.1f, -0.1f, -0.5f, 0.0f));
        }
        for (int i = 0; i < 32; ++i)
            stem->SetParameterPointer(i, &node);
        spxEffectBase::s_isRootLevel = true;
        for (int i = 0; i < c_particles; ++i)
        {
            const float f = static_cast<float>(i);
            stem->ReleaseParticle(mlVector3D(10.0f + 0.01f * f, static_cast<float>(i % 40) * 0.2f - 4.0f,
                                             static_cast<float>(i / 40) * 0.2f - 2.0f),
                                  mlVector3D(1.0f, 0.1f * static_cast<float>(i % 7), 2.0f), i % 32,
                                  static_cast<float>(i % 100) / 100.0f);
        }
    }
    ~VariantScene()
    {
        owner.End();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    Holding owner;
    spSceneNode node;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    ovParticleEmitterStem* stem = nullptr;
};

void BM_StemVariantDraw(benchmark::State& state)
{
    benchConsoleDevice();
    benchDisplayList list(c_listBytes);
    const auto type = static_cast<ovParticleEmitterType>(state.range(0));
    VariantScene scene(type);
    for (auto _ : state)
    {
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        scene.group->Render();
        benchmark::ClobberMemory();
    }
    spPS2Internal_CloseDisplayList();
    const int live = benchLiveParticles(*scene.stems, type);
    if (live != c_particles)
        state.SkipWithError("not every particle alive");
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_StemVariantDraw)
    ->ArgName("type")
    ->Arg(ovParticleEmitterType_SimpleShadow)
    ->Arg(ovParticleEmitterType_Fixed)
    ->Arg(ovParticleEmitterType_Fixed2)
    ->Arg(ovParticleEmitterType_SimplePath)
    ->Arg(ovParticleEmitterType_Gemini)
    ->Unit(benchmark::kMicrosecond);

void BM_GeometryStemCull(benchmark::State& state)
{
    const auto type = static_cast<ovParticleEmitterType>(state.range(0));
    VariantScene scene(type);
    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode nodes(c_particles);
    spDisplayList* lists[] = {&nodes};
    spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
    info.PushMatrix(mlMatrix3x4Identity);
    spSceneTraversalInfo::SetTraversalInfo(&info);
    for (auto _ : state)
    {
        nodes.Clear();
        scene.stem->Cull();
        benchmark::ClobberMemory();
    }
    spSceneTraversalInfo::SetTraversalInfo(nullptr);
    if (nodes.GetNodeCount() != c_particles)
        state.SkipWithError("not every particle listed");
    state.counters["nodes"] = nodes.GetNodeCount();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * nodes.GetNodeCount());
}
BENCHMARK(BM_GeometryStemCull)
    ->ArgName("type")
    ->Arg(ovParticleEmitterType_Geometry)
    ->Arg(ovParticleEmitterType_MultipleGeometry)
    ->Unit(benchmark::kMicrosecond);

void BM_RayBurnSetDraw(benchmark::State& state)
{
    benchConsoleDevice();
    benchDisplayList list(c_listBytes);
    shRandom random;
    ovGame::SetStepTime(1.0f / 30.0f);
    ovParticleEmitterBehaviour_MutantBossRayBurnSet set;
    set.Begin();
    for (int i = 0; i < 1000; ++i)
        set.Burn(mlVector3D(10.0f + 0.01f * static_cast<float>(i), static_cast<float>(i % 40) * 0.2f - 4.0f, -2.0f),
                 mlVector3D(0.0f, 0.0f, 1.0f), 0.2f);
    set.Update();
    for (auto _ : state)
    {
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        set.Render();
        benchmark::ClobberMemory();
    }
    spPS2Internal_CloseDisplayList();
    if (set.GetUsedCount() != 1000)
        state.SkipWithError("not every decal alive");
    state.counters["decals"] = set.GetUsedCount();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * set.GetUsedCount());
}
BENCHMARK(BM_RayBurnSetDraw)->Unit(benchmark::kMicrosecond);

void BM_SplatterIntoAFullSet(benchmark::State& state)
{
    shRandom random;
    // Seeds whose first draw keeps the splat sound quiet: the sound needs the game's sound list.
    std::vector<uint32_t> quiet;
    for (uint32_t seed = 1; quiet.size() < 1000; ++seed)
    {
        random.Seed(seed);
        if (ovBehaviourDraw() <= 0.94f)
            quiet.push_back(seed);
    }
    ovGame::SetStepTime(1.0f / 30.0f);
    ovParticleEmitterBehaviour_SlimeSplatterSet set;
    set.Begin();
    // Spread out so that none merge: the set fills.
    for (int i = 0; set.GetUsedCount() < set.GetCapacity(); ++i)
    {
        random.Seed(quiet[static_cast<size_t>(i) % quiet.size()]);
        set.Splatter(mlVector3D(static_cast<float>(i % 20) * 4.0f, static_cast<float>(i / 20) * 4.0f, 0.0f),
                     mlVector3D(0.0f, 0.0f, 1.0f), spColor(0.4f, 0.8f, 0.2f, 1.0f), 1.0f, false);
    }
    int k = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < 1000; ++i, ++k)
        {
            random.Seed(quiet[static_cast<size_t>(i)]);
            set.Splatter(mlVector3D(static_cast<float>(k % 97) * 0.8f, static_cast<float>(k % 89) * 0.9f, 0.0f),
                         mlVector3D(0.0f, 0.0f, 1.0f), spColor(0.4f, 0.8f, 0.2f, 1.0f), 1.0f, true);
        }
        benchmark::ClobberMemory();
    }
    state.counters["splats"] = 1000;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_SplatterIntoAFullSet)->Unit(benchmark::kMicrosecond);

} // namespace
