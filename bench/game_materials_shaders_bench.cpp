// library: orv_game
// The CPU side of a lit frame in single-pass attenuation mode: 100 surfaces of three layers, each
// asking its three layer queries and loading the three attenuation contexts into the display list,
// against a 0.2 ms budget; beside it the point-light program over 10,000 vertices on the VU1 model,
// paired with the library's quadric lighting over the same batch (a 33.3 ms frame is the bound).

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "game/materials/OV_MultipassShaderElementBehaviour.h"
#include "game/materials/OV_PointLightSourceMaterial.h"

#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_Shader_Lighting.h"
#include "render/scene/SP_MeshSurface.h"

#include "platform/hw/vu/VU_Unit.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int c_surfaces = 100;
constexpr int c_layers = 3;
constexpr uint32_t c_vertices = 10000;
constexpr uint32_t c_batch = 80; // vertices of one VU1 batch

// The layers' camera positions are computed with the rendering info once a frame; here they are
// given, as the frame's first query leaves them.
void Fill(ovPointLightSourceEnvironment& environment)
{
    for (int k = 0; k < c_layers; ++k)
    {
        ovPointLightSourceEnvironment::Layer& layer = environment.GetLayer(k);
        layer.m_enabled = true;
        layer.m_radius = 6.0f;
        layer.m_colour = spColor(1.0f, 0.8f, 0.5f, 1.9921875f);
        layer.m_cameraPosition = mlVector3D(static_cast<float>(k) * 4.0f - 4.0f, 0.0f, 20.0f);
        layer.m_cameraPositionValid = true;
    }
}

void BM_LitFrameCpuSide(benchmark::State& state)
{
    benchConsoleDevice();
    ovPointLightSourceEnvironment environment(c_layers);
    Fill(environment);
    ovSetCurrentShaderEnvironment(&environment);
    std::vector<std::unique_ptr<spMeshSurface>> surfaces;
    for (int i = 0; i < c_surfaces; ++i)
    {
        surfaces.push_back(std::make_unique<spMeshSurface>());
        surfaces.back()->SetBoundingVolume(
            spBoundingVolume(mlVector3D(static_cast<float>(i % 10) * 2.0f - 10.0f, 0.0f, 20.0f), 1.5f));
    }
    ovMultipassShaderElementBehaviour behaviour(c_layers + 1, c_layers);
    behaviour.SetSwitcherQuery(0, &ovPointLightSourceEnvironment::QueryEffectedByLayerZero);
    behaviour.SetSwitcherQuery(1, &ovPointLightSourceEnvironment::QueryEffectedByLayerOne);
    behaviour.SetSwitcherQuery(2, &ovPointLightSourceEnvironment::QueryEffectedByLayerTwo);
    std::vector<std::unique_ptr<ovAttenuationMapSinglePass>> shaders;
    for (int k = 0; k < c_layers; ++k)
    {
        shaders.push_back(std::make_unique<ovAttenuationMapSinglePass>(k));
        shaders.back()->m_contextAddress = 60 + 2 * k;
    }
    constexpr uint32_t c_listBytes = 64 * 1024;
    benchDisplayList list(c_listBytes);
    uint32_t lit = 0;
    for (auto _ : state)
    {
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        for (const auto& surface : surfaces)
        {
            g_modelToCamera[3] = mlVector4D(0.0f, 0.0f, 0.0f, 1.0f);
            const uint32_t mask = behaviour.QueryMask(*surface);
            lit += mask & 7u;
            for (int k = 0; k < c_layers; ++k)
                if ((mask & (1u << k)) != 0)
                    shaders[static_cast<size_t>(k)]->LoadContext();
        }
        spPS2Internal_CloseDisplayList();
    }
    benchmark::DoNotOptimize(lit);
    ovSetCurrentShaderEnvironment<ovPointLightSourceEnvironment>(nullptr);
    state.counters["surfaces"] = c_surfaces;
}
BENCHMARK(BM_LitFrameCpuSide)->Unit(benchmark::kMicrosecond);

// Runs the program over the vertices in batches of the VU1's size.
void RunProgram(benchmark::State& state, void (*program)(vuUnit&, uint32_t), const vuVector* context,
                int contextQuadwords)
{
    static vuUnit vu(nullptr);
    const uint32_t contextAddress = 60, first = 177;
    for (int q = 0; q < contextQuadwords; ++q)
        vu.Store(contextAddress + static_cast<uint32_t>(q), context[q]);
    for (auto _ : state)
    {
        for (uint32_t done = 0; done < c_vertices; done += c_batch)
        {
            for (uint32_t v = 0; v < c_batch; ++v)
            {
                const float x = static_cast<float>((done + v) % 100) * 0.1f;
                vu.Store(first + 3 * v + 1, {0.6f, 0.0f, 0.8f, 0.0f});
                vu.Store(first + 3 * v + 2, {x, 1.0f, 2.0f, 1.0f});
                for (int f = 0; f < 4; ++f)
                    vu.Word(first + 3 * v + 1, f) = 100u;
            }
            vu.Regs().vi[1] = static_cast<int32_t>(first);
            vu.Regs().vi[10] = static_cast<int32_t>(c_batch);
            vu.Regs().vi[11] = static_cast<int32_t>(contextAddress);
            program(vu, 0);
        }
        benchmark::DoNotOptimize(vu.Word(first + 1, 0));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_vertices);
}

void BM_PointLightProgram(benchmark::State& state)
{
    const vuVector context[3] = {{5.0f, 1.0f, 2.0f, 1.0f / 36.0f}, {128.0f, 100.0f, 64.0f, 1.0f},
                                 {255.0f, 255.0f, 255.0f, 255.0f}};
    RunProgram(state, &ovShaderAssembly_PointLightSourceMaterial, context, 3);
}
BENCHMARK(BM_PointLightProgram)->Unit(benchmark::kMicrosecond);

void BM_LightQuadricProgram(benchmark::State& state)
{
    vuVector context[spLightingResponseQuadric::c_coefficients] = {};
    context[0] = {40.0f, 40.0f, 40.0f, 128.0f};
    context[3] = {60.0f, 50.0f, 40.0f, 0.0f};
    RunProgram(state, &spShaderAssembly_LightQuadric, context, spLightingResponseQuadric::c_coefficients);
}
BENCHMARK(BM_LightQuadricProgram)->Unit(benchmark::kMicrosecond);

} // namespace
