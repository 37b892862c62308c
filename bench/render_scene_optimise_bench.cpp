// library: orv_render_scene orv_render_device orv_files orv_support orv_platform
// The optimisation pass over a generated tree of 10,000 nodes holding 1,000 mesh surfaces (100
// placed, turned and scaled groups of 99 leaves; every tenth leaf a mesh of 24 vertices in three
// elements, two of them mergeable), beside a reference in the same run: a pre-order walk that merges
// every node's sphere, moved by its local transform, into one volume. Two passes are timed: the tree
// volumes alone (recursion and UpdateBoundingVolumeTree, repeatable on one tree), and the full
// compilation of a freshly built tree (merging, refitting, welding, geometry sets, state blocks and
// dropping the editable data) through the recording device. Items are nodes.

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_VertexSet.h"
#include "tests/render/SP_TestVertexSet.h"

#include "support/ML_Transform.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int c_nodes = 10000;
constexpr int c_groupSize = 100;
constexpr int c_meshEvery = 10;
constexpr int c_meshVertices = 24;

constexpr uint32_t c_volumeOptions = 0x1 | 0x4000;
constexpr uint32_t c_compileOptions =
    0x1 | 0x4000 | 0x8 | 0x40 | 0x2 | 0x200 | 0x80 | 0x100 | 0x20000 | 0x40000 | 0x8000000;

float Next(uint32_t& seed)
{
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
}

// A mesh of four quads' corners repeated (so welding finds pairs) in three elements, the first and
// last with equal surface properties.
spMeshSurface* MakeMesh(uint32_t& seed)
{
    spVertexSet* set = spRenderDeviceBase::GetInstance()->CreateVertexSet(
        c_meshVertices, spVertexSet::Position | spVertexSet::Normal | spVertexSet::TextureCoords);
    set->InitialiseDefaultAttributes();
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < c_meshVertices; ++i)
        {
            int corner = i % 12;
            group.m_position[i] =
                mlVector3D(static_cast<float>(corner % 4), static_cast<float>(corner / 4), Next(seed));
            group.m_textureCoords[i] = mlVector2D(3.0f + 0.1f * static_cast<float>(corner), 1.0f);
        }
        set->Unlock();
    }
    std::vector<uint16_t> triangles;
    for (int i = 0; i + 2 < c_meshVertices; i += 3)
        triangles.insert(triangles.end(), {static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1),
                                           static_cast<uint16_t>(i + 2)});
    int third = static_cast<int>(triangles.size()) / 3;
    auto* mesh = new spMeshSurface;
    mesh->SetVertexSet(set);
    spMaterial other = spMaterialDefault;
    other.m_diffuse.r = 0.5f;
    for (int e = 0; e < 3; ++e)
        mesh->CreateElement(new spFaceSet(spFaceSet::TriangleList, triangles.data() + e * third, third),
                            e == 1 ? other : spMaterialDefault, nullptr);
    return mesh;
}

spSceneNode* BuildTree()
{
    uint32_t seed = 777;
    auto* root = new spSceneNode;
    int made = 1;
    int leaves = 0;
    while (made < c_nodes)
    {
        auto* group = new spSceneNode;
        group->SetParent(root, spSceneNode::c_last);
        group->SetPosition(mlVector3D(Next(seed) * 500.0f, 0.0f, Next(seed) * 500.0f));
        group->SetOrientation(mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), Next(seed) * 6.0f));
        group->SetScale(1.0f + Next(seed));
        ++made;
        for (int i = 1; i < c_groupSize && made < c_nodes; ++i, ++made)
        {
            spSceneNode* leaf = ++leaves % c_meshEvery == 0 ? MakeMesh(seed) : new spSceneNode;
            leaf->SetParent(group, spSceneNode::c_last);
            leaf->SetPosition(mlVector3D(Next(seed) * 40.0f, Next(seed) * 10.0f, Next(seed) * 40.0f));
            leaf->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
        }
    }
    return root;
}

void SetCounters(benchmark::State& state)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * c_nodes);
}

struct Device
{
    spTest::TestRenderDevice device;
    Device() { spTest::UseMemoryVertexSets(device); }
};

void BM_OptimiseTreeVolumes(benchmark::State& state)
{
    Device device;
    spSceneNode* root = BuildTree();
    for (auto _ : state)
    {
        spSceneOptimiser::Optimise(root, c_volumeOptions);
        benchmark::DoNotOptimize(root->GetBoundingVolumeTree());
    }
    SetCounters(state);
    delete root;
}
BENCHMARK(BM_OptimiseTreeVolumes)->Unit(benchmark::kMillisecond);

void BM_OptimiseCompileTree(benchmark::State& state)
{
    Device device;
    uint32_t references = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        spSceneNode* root = BuildTree();
        device.device.Take();
        state.ResumeTiming();
        spGeometryDescription description;
        spSceneOptimiser::Optimise(root, c_compileOptions, &description);
        references = description.m_vertexReferenceCount;
        state.PauseTiming();
        delete root;
        device.device.Take();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(references);
    SetCounters(state);
}
BENCHMARK(BM_OptimiseCompileTree)->Unit(benchmark::kMillisecond);

// Reference: one pre-order walk merging every node's sphere, moved by its own local transform.
void BM_VolumeWalkReference(benchmark::State& state)
{
    Device device;
    spSceneNode* root = BuildTree();
    for (auto _ : state)
    {
        spBoundingVolume all;
        for (spSceneNode* node = root; node != nullptr;
             node = spSceneUtil::GetNextInTreeTraversal(root, node))
        {
            spBoundingVolume volume = node->GetBoundingVolume();
            volume.Transform(node->GetLocalToParentTransformOrIdentity());
            all.Merge(volume);
        }
        benchmark::DoNotOptimize(all);
    }
    SetCounters(state);
    delete root;
}
BENCHMARK(BM_VolumeWalkReference)->Unit(benchmark::kMillisecond);

} // namespace
