// library: orv_game
// Slime strands and stupid rings on the console device, each pool kept full and stepped and drawn once
// per iteration through the scheduled-object archive into a display list of its own: the 200 strands
// (at most 4,000 sprites) with their ground tests over flat ground (3 ms allowed), and 200 stupid rings
// (1 ms), each against copying as many bytes as its display list holds. Counter frameShare: the part
// of a 33.3 ms frame they take.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "game/core/OV_Game.h"
#include "game/effects/OV_CheapSlimeCurveObject.h"
#include "game/effects/OV_CurveSegmentVisual.h"
#include "game/effects/OV_SlimeCurveSimulation.h"
#include "game/effects/OV_StupidRing.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/materials/OV_RenderingInfo.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

namespace
{

constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 4 * 1024 * 1024;
constexpr float c_step = 1.0f / 30.0f;
constexpr int c_strands = 200;
constexpr int c_rings = 200;

void FrameShare(benchmark::State& state)
{
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Ground at z = 0 facing up.
class FlatGround : public plCollisionSceneDatabase
{
public:
    using plCollisionSceneDatabase::plCollisionSceneDatabase;
    bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long) override
    {
        result.m_height = position.z;
        result.m_normal = mlVector3D(0.0f, 0.0f, 1.0f);
        return true;
    }
    bool HasHeightTest() const override { return true; }
};

// A camera at (-8, 0, 1) looking along +x at the origin, its rendering info current, the random
// sequence started, the step at 1/30 s, the ground, an archive of the given pools and the class blocks.
class EffectView
{
public:
    EffectView(const ovScheduledObjectDistribution* table, int rows) : m_device(benchConsoleDevice())
    {
        spSceneNodeFactory::Startup();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionScene::RegisterDatabase(new FlatGround(plCollisionManager::CreateMaterial("ground")));
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, rows);
        m_blocks = std::make_unique<ovRenderStateBlockArchive>();
        m_scene = new spScene;
        auto* camera = new spCamera;
        camera->SetParent(m_scene);
        camera->SetPosition(mlVector3D(-8.0f, 0.0f, 1.0f));
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_display.SetViewport(&m_viewport);
        m_display.SetCamera(camera);
        m_info = std::make_unique<ovRenderingInfo>(m_display, nullptr, 1);
        m_worldToCamera = mlMatrix4x4(m_info->GetWorldToCameraMatrix());
    }
    ~EffectView()
    {
        m_info.reset();
        delete m_scene;
        m_blocks.reset();
        m_archive.reset();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        spSceneNodeFactory::Shutdown();
    }
    EffectView(const EffectView&) = delete;
    EffectView& operator=(const EffectView&) = delete;

    // Refills, steps and draws the pools once per iteration; the display list's bytes of the last
    // frame are counted.
    uint32_t Run(benchmark::State& state, const std::function<void()>& refill)
    {
        benchDisplayList list(c_listBytes);
        uint32_t used = 0;
        for (auto _ : state)
        {
            refill();
            m_archive->Update();
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            m_device.SetTransform(spRenderTransform_WorldToCamera, m_worldToCamera);
            m_device.SetTransform(spRenderTransform_ModelToCamera, m_worldToCamera);
            m_archive->Render();
            used = static_cast<uint32_t>(spPS2_GetCurrentVU1Task() - list.bytes);
            spPS2Internal_CloseDisplayList();
            benchmark::ClobberMemory();
        }
        FrameShare(state);
        state.counters["listBytes"] = static_cast<double>(used);
        return used;
    }

    shRandom& Random() { return m_random; }

private:
    spRenderDevice_PlayStation2& m_device;
    shRandom m_random;
    float m_savedStep = 0.0f;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    std::unique_ptr<ovRenderStateBlockArchive> m_blocks;
    spScene* m_scene = nullptr;
    spViewport m_viewport;
    spSceneDisplay m_display;
    std::unique_ptr<ovRenderingInfo> m_info;
    mlMatrix4x4 m_worldToCamera;
};

uint32_t g_strandBytes = 0;
uint32_t g_ringBytes = 0;

void BM_SlimeStrandsStep(benchmark::State& state)
{
    const ovScheduledObjectDistribution table[] = {
        {&ovSlimeCurveSimulation::CreationMethod, "ovSlimeCurveSimulation", c_strands, nullptr},
        {&ovCheapSlimeCurveObject::CreationMethod, "ovCheapSlimeCurveObject", 20, nullptr}};
    EffectView view(table, 2);
    const ovSlimeCurveSimulationTraits traits = ovSlimeCurveSimulationTraits_Default();
    shRandom& random = view.Random();
    // Strands thrown up and out from a burst a unit above the ground, as a creature's death throws
    // them; every free strand of the pool is thrown again before each step.
    const auto refill = [&]
    {
        while (ovSlimeCurveSimulation::s_activeCount < c_strands)
        {
            const mlVector3D from(random.GetFloat(-1.0f, 1.0f), random.GetFloat(-1.0f, 1.0f), 1.0f);
            const mlVector3D out(random.GetFloat(-3.0f, 3.0f), random.GetFloat(-3.0f, 3.0f), random.GetFloat(2.0f, 6.0f));
            const mlVector3D tangentA = out * 0.5f;
            const mlVector3D tangentB = out * -0.5f;
            const utHermiteCurveSegment segment({from, out}, {from + out * 0.2f, out * 1.2f});
            if (ovSlimeCurveSimulation::Occur(segment, true, 0, 0.5f, &tangentA, &tangentB, 0.0f, 0.0f, traits) ==
                nullptr)
                break;
        }
    };
    const int before = g_ovTotalGloopSpritesDrawn;
    g_strandBytes = view.Run(state, refill);
    state.counters["sprites"] = benchmark::Counter(static_cast<double>(g_ovTotalGloopSpritesDrawn - before),
                                                   benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SlimeStrandsStep)->Unit(benchmark::kMicrosecond);

void BM_SlimeStrandsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_strandBytes);
}
BENCHMARK(BM_SlimeStrandsListCopy)->Unit(benchmark::kMicrosecond);

void BM_StupidRingsStep(benchmark::State& state)
{
    const ovScheduledObjectDistribution table[] = {{&ovStupidRing::CreationMethod, "ovStupidRing", c_rings, nullptr,
                                                    false, &ovStupidRing::PreClassRender,
                                                    &ovStupidRing::PostClassRender}};
    EffectView view(table, 1);
    shRandom& random = view.Random();
    // Rings scattered over a body-sized box; every free ring is started again before each step.
    const auto refill = [&]
    {
        while (ovStupidRing* ring = ovScheduledObjectArchive_FindFreeObject<ovStupidRing>())
            ring->Begin(mlVector3D(random.GetFloat(-0.5f, 0.5f), random.GetFloat(-0.5f, 0.5f),
                                   random.GetFloat(0.0f, 2.0f)));
    };
    g_ringBytes = view.Run(state, refill);
    state.counters["rings"] = c_rings;
}
BENCHMARK(BM_StupidRingsStep)->Unit(benchmark::kMicrosecond);

void BM_StupidRingsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_ringBytes);
}
BENCHMARK(BM_StupidRingsListCopy)->Unit(benchmark::kMicrosecond);

} // namespace
