// library: orv_game
// Sparkles and hit flashes at play. One sparkle manager step with 20 blast waves and 10 impact flashes
// lent and 64 generic sparkles (40 lent; without a model to animate they end at the first step), then
// the 20 blast waves of 99 segments drawn on the console device (a 33.3 ms frame allows 1 ms). One
// step of 50 bodies whose three partitions each flash and fade: the surface animations' Update and
// their render-tree switches around each body (0.3 ms allowed). Neither step may allocate.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_EffectStep.h"

#include "game/effects/OV_BlastWaveSparkle.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/effects/OV_QuinZidoderImpactSparkle.h"
#include "game/effects/OV_SparkleGeneric.h"
#include "game/effects/OV_SparkleManager.h"
#include "game/particles/OV_SceneNodeUtil.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_MeshSurface.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr uint32_t c_listBytes = 1024 * 1024;
constexpr int c_blastWaves = 20;
constexpr int c_impacts = 10;
constexpr int c_generic = 64;
constexpr int c_genericLent = 40;
constexpr int c_bodies = 50;
constexpr int c_parts = 3;
constexpr float c_step = 1.0f / 30.0f;

void BM_SparkleManagerStep(benchmark::State& state)
{
    benchConsoleDevice();
    ovSparkleManager::Startup();
    ovSparkleManager& manager = *ovSparkleManager::GetInstance();
    manager.PreloadSparkle(ovSparkleBase::SparkleType_BlastWaveSparkle, c_blastWaves);
    manager.PreloadSparkle(ovSparkleBase::SparkleType_QuinZidoderImpactSparkle, c_impacts);
    const ovSparkleIdentifier identifier{"sparkle", "explosion", ""};
    manager.PreloadSparkle(identifier, c_generic);
    manager.FinishPreloading();
    spSceneNode parent;
    std::vector<ovBlastWaveSparkle*> waves;
    // Lives long enough never to end while measured.
    for (int i = 0; i < c_blastWaves; ++i)
        waves.push_back(ovBlastWaveSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), nullptr, &parent,
                                                  1.0f, 20.0f, 1.0f, 4.0f, 1.0e9f, 0xFFFF8020u, 0x80FF2010u, 99));
    for (int i = 0; i < c_impacts; ++i)
        ovQuinZidoderImpactSparkle::Occur(mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), &parent, nullptr, 1.0e9f,
                                          2.0f, 0.5f);
    for (int i = 0; i < c_genericLent; ++i)
        manager.RequestSparkle(identifier, mlVector3D(0, 0, 0), mlQuaternion(1, 0, 0, 0), 1.0f, &parent);

    benchStepAndDraw(state, c_listBytes,
                     [&]
                     {
                         manager.Update(c_step);
                         for (ovBlastWaveSparkle* wave : waves)
                             wave->Render();
                     });
    ovSparkleManager::Shutdown();
    state.counters["lent"] = c_blastWaves + c_impacts + c_genericLent;
}
BENCHMARK(BM_SparkleManagerStep)->Unit(benchmark::kMicrosecond);

// A body: the animation over three parts of one two-element mesh each, every part a partition.
struct Body
{
    Body()
    {
        for (spSceneNode*& part : parts)
        {
            part = new spSceneNode;
            part->SetParent(&root);
            auto* mesh = new spMeshSurface;
            mesh->CreateElement(nullptr, spMaterialDefault, nullptr);
            mesh->CreateElement(nullptr, spMaterialDefault, nullptr);
            mesh->SetParent(part);
        }
        animation = new ovCharacterSurfacePropertiesAnimation;
        ovSceneNodeUtil::InsertAtTopOfTree(*animation, root);
        animation->CreateData();
        for (spSceneNode* part : parts)
            animation->RegisterPartition(*part);
    }
    spSceneNode root;
    spSceneNode* parts[c_parts] = {};
    ovCharacterSurfacePropertiesAnimation* animation = nullptr;
};

void BM_SurfaceAnimationStep(benchmark::State& state)
{
    benchConsoleDevice();
    std::vector<std::unique_ptr<Body>> bodies;
    for (int i = 0; i < c_bodies; ++i)
        bodies.push_back(std::make_unique<Body>());
    const uint32_t free = kswMemoryAllocator::GetTotalFree();
    bool allocated = false;
    int step = 0;
    for (auto _ : state)
    {
        // Every half second each part is hit again and starts fading from full to a fifth.
        if (step++ % 15 == 0)
            for (auto& body : bodies)
                for (int p = 1; p <= c_parts; ++p)
                {
                    body->animation->FlashNow(p);
                    body->animation->StartFade(1.0f, 0.2f, 0.5f,
                                               ovCharacterSurfacePropertiesAnimation::FadeTo_StraightAlpha, p);
                }
        for (auto& body : bodies)
        {
            body->animation->Update();
            body->animation->PreRenderTree();
            body->animation->PostRenderTree();
        }
        allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
        benchmark::ClobberMemory();
    }
    if (allocated)
        state.SkipWithError("the step allocated");
    state.counters["bodies"] = c_bodies;
}
BENCHMARK(BM_SurfaceAnimationStep)->Unit(benchmark::kMicrosecond);

} // namespace
