// library: orv_game
// The debug markers of a view on the console device: full rings (49 world markers and 49 screen
// markers, after 50 of each were added) drawn by ovView::Render over an empty scene, against the same
// view with empty rings. Counter frameShare: the part of a 33.3 ms frame the view with markers takes.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "game/core/OV_View.h"
#include "game/particles/OV_Immediate.h"

#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr uint32_t c_listBytes = 1024 * 1024;
constexpr int c_markers = 50;
constexpr double c_frameSeconds = 1.0 / 30.0;

void RenderView(benchmark::State& state, bool markers)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spImmediate::SetDevice(&device);
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    ovImmediate::Startup();
    if (markers)
        for (int i = 0; i < c_markers; ++i)
        {
            const float f = static_cast<float>(i);
            ovImmediate::AddMarker(mlVector3D(40.0f + f, f - 25.0f, 0.5f * f - 12.0f), 1.0f, 0xFF20C040u);
            ovImmediate::AddScreenMarker(20.0f + 12.0f * f, 40.0f + 7.0f * f, 5.0f, 0xFFFFFF00u);
        }
    auto* scene = new spScene;
    {
        ovView view(scene, nullptr);
        view.SetRect(0, 0, 640, 448);
        view.SetSlewCamera(ovSlewCameraScript::BehaviourType_Hold);
        view.GetCamera()->UpdateScripts(1.0f / 30.0f);
        benchDisplayList list(c_listBytes);
        for (auto _ : state)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            view.Render();
            benchmark::ClobberMemory();
        }
        spPS2Internal_CloseDisplayList();
    }
    delete scene;
    ovImmediate::Shutdown();
    spSceneNodeFactory::Shutdown();
    spImmediate::SetDevice(nullptr);
}

void BM_ImmediateMarkersInView(benchmark::State& state)
{
    RenderView(state, true);
    state.counters["frameShare"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ImmediateMarkersInView)->Unit(benchmark::kMicrosecond);

// Reference: the same view with empty rings.
void BM_ImmediateEmptyView(benchmark::State& state)
{
    RenderView(state, false);
}
BENCHMARK(BM_ImmediateEmptyView)->Unit(benchmark::kMicrosecond);

} // namespace
