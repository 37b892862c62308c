// library: orv_game
// The special materials at load time and in a frame: sampling a surface glow over a surface of 1,000
// triangles and the material synthesis of a 200-node model against 20 rules, each against a budget
// of 50 ms of loading; then one frame of a glow of 2,000 sprites drawn through the console device,
// against 0.3 ms of the 33.3 ms frame.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "game/materials/OV_MaterialAssignmentArchive.h"
#include "game/materials/OV_SurfaceGlowMaterial.h"

#include "files/DK_Database.h"
#include "files/DK_Object.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include "tests/render/SP_TestVertexSet.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace
{

// A flat grid of columns × rows quads, two triangles each, cells of the side, with normals up.
spMeshSurface* Grid(int columns, int rows, float side)
{
    const int count = (columns + 1) * (rows + 1);
    spVertexSet* set = spTest::MakeMemoryVertexSet(count, spVertexSet::Position | spVertexSet::Normal);
    {
        spVertexIteratorGroup vertices(*set, spVertexSet::Write);
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= columns; ++i)
            {
                vertices.m_position[j * (columns + 1) + i] =
                    mlVector3D(side * static_cast<float>(i), side * static_cast<float>(j), 0.0f);
                vertices.m_normal[j * (columns + 1) + i] = mlVector3D(0.0f, 0.0f, 1.0f);
            }
    }
    set->Unlock();
    std::vector<uint16_t> indices;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            const auto at = [columns](int u, int v) { return static_cast<uint16_t>(v * (columns + 1) + u); };
            for (uint16_t index : {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
                indices.push_back(index);
        }
    auto* mesh = new spMeshSurface(
        set, new spFaceSet(spFaceSet::TriangleList, indices.data(), static_cast<int>(indices.size())));
    mesh->UpdateBoundingVolume();
    return mesh;
}

// 1,000 triangles of 0.2 × 0.2 quads, four cells of 0.1 a quad.
void BM_SurfaceGlowSampling(benchmark::State& state)
{
    shRandom random;
    std::unique_ptr<spMeshSurface> grid(Grid(25, 20, 0.2f));
    ovSurfaceGlowMaterialParameters parameters;
    parameters.m_distanceBetweenParticles = 0.1f;
    parameters.m_baseRadius = 0.05f;
    size_t samples = 0;
    for (auto _ : state)
    {
        ovSurfaceGlowMaterial glow(*grid, parameters, nullptr);
        samples = glow.GetSamples().size();
        benchmark::DoNotOptimize(samples);
    }
    state.counters["samples"] = static_cast<double>(samples);
    state.counters["budget_ms"] = 50.0;
}
BENCHMARK(BM_SurfaceGlowSampling)->Unit(benchmark::kMillisecond);

// A model of 200 nodes: 10 groups of 19 one-triangle mesh surfaces "Part<g>_<i>", two elements each.
spSceneNode* Model()
{
    auto* root = new spSceneNode;
    root->SetName("Model");
    char name[32];
    for (int g = 0; g < 10; ++g)
    {
        auto* group = new spSceneNode;
        std::snprintf(name, sizeof(name), "Group%d", g);
        group->SetName(name);
        group->SetParent(root);
        for (int i = 0; i < 19; ++i)
        {
            spMeshSurface* mesh = Grid(1, 1, 0.5f);
            mesh->CreateElement(new spFaceSet(*mesh->GetElement(0).GetFaceSet()), spMaterialDefault, nullptr);
            std::snprintf(name, sizeof(name), "Part%d_%d", g, i);
            mesh->SetName(name);
            mesh->SetParent(group);
        }
    }
    return root;
}

// 20 rules, two a group: a simple shader set on the group's first parts, a reflection map on one part.
void BM_MaterialSynthesis(benchmark::State& state)
{
    ovMaterialAssignmentArchive archive;
    ovInitialiseMaterialAssignmentArchive(archive);
    dkDatabase database;
    char name[32];
    for (int g = 0; g < 10; ++g)
    {
        auto* shader = new dkObject;
        shader->SetTypeName("MaterialAssignment");
        shader->AddData("MaterialIdentifier", kswString("SimpleMaterial"));
        std::snprintf(name, sizeof(name), "Part%d_1*", g);
        shader->AddData("MeshName", kswString(name));
        shader->AddData("TextureMask", kswString("NoMask"));
        database.AddObject(shader);
        auto* reflection = new dkObject;
        reflection->SetTypeName("MaterialAssignment");
        reflection->AddData("MaterialIdentifier", kswString("GenericReflectionMap"));
        std::snprintf(name, sizeof(name), "Part%d_5", g);
        reflection->AddData("MeshName", kswString(name));
        reflection->AddData("ModelName", kswString("Model"));
        reflection->AddData("DiffuseColorMask", kswString("NoMask"));
        reflection->AddData("TextureMask", kswString("NoMask"));
        database.AddObject(reflection);
    }
    archive.GatherFromAssignmentDatabase(database);
    for (auto _ : state)
    {
        state.PauseTiming();
        std::unique_ptr<spSceneNode> model(Model());
        state.ResumeTiming();
        archive.AssignVertexSetAttributes(*model, "ModelOne");
        archive.InitialiseMaterialSynthesis(*model, "ModelOne");
        benchmark::DoNotOptimize(model.get());
    }
    state.counters["rules"] = static_cast<double>(archive.GetAssignmentCount() - 1);
    state.counters["budget_ms"] = 50.0;
}
BENCHMARK(BM_MaterialSynthesis)->Unit(benchmark::kMillisecond);

// 2,000 sprites on a 50 × 40 grid in front of the camera.
void BM_SurfaceGlowFrame(benchmark::State& state)
{
    constexpr uint32_t c_listBytes = 1024 * 1024;
    benchConsoleDevice();
    benchDisplayList list(c_listBytes);
    ovSurfaceGlowMaterial glow;
    for (int j = 0; j < 40; ++j)
        for (int i = 0; i < 50; ++i)
            glow.AddSurfaceSample(mlVector3D(0.1f * static_cast<float>(i), 0.1f * static_cast<float>(j), 5.0f),
                                  mlVector3D(0.0f, 0.0f, -1.0f), 1.0f);
    size_t used = 0;
    for (auto _ : state)
    {
        spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
        glow.Render();
        used = static_cast<size_t>(spPS2_GetCurrentVU1Task() - list.bytes);
        benchmark::ClobberMemory();
    }
    spPS2Internal_CloseDisplayList();
    state.counters["sprites"] = static_cast<double>(glow.GetSamples().size());
    state.counters["listBytes"] = static_cast<double>(used);
    state.counters["budget_us"] = 300.0;
}
BENCHMARK(BM_SurfaceGlowFrame)->Unit(benchmark::kMicrosecond);

} // namespace
