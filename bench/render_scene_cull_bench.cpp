// library: orv_render_scene
// The cull traversal of generated trees of 1,000, 10,000 and 50,000 nodes, all in view and with half
// of the groups behind the camera (rejected by their subtree spheres), beside a reference in the same
// run: a pre-order walk that only reads every node's attributes. The "per_node" counter is the time
// of one walk divided by the tree's node count.

#include "render/device/SP_DeviceRect.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_SceneNode.h"
#include "render/scene/SP_SceneTraversal.h"
#include "render/scene/SP_SceneUtil.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

constexpr int c_groupSize = 50;

// A root over groups of 49 leaves. Each group is placed in view 100 to 1,000 units ahead (or, for
// every second group when half are rejected, as far behind the camera) and carries the merged sphere
// of its leaves; each leaf is visible, placed about its group and carries a sphere of radius 4.
spSceneNode* BuildTree(int nodes, bool halfBehind)
{
    auto* root = new spSceneNode;
    uint32_t seed = 12345;
    auto next = [&seed]()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    int made = 1;
    for (int g = 0; made < nodes; ++g)
    {
        auto* group = new spSceneNode;
        group->SetParent(root, spSceneNode::c_last);
        group->SetAttribute(spSceneNodeAttribute_Visible, true);
        ++made;
        float z = 100.0f + 900.0f * next();
        float reach = 0.4f * z;
        mlVector3D place((next() - 0.5f) * reach, (next() - 0.5f) * reach * 0.6f, z);
        if (halfBehind && g % 2 == 1)
            place.z = -z;
        group->SetPosition(place);
        spBoundingVolume tree(spBoundingVolumeType_Zero);
        for (int leaf = 1; leaf < c_groupSize && made < nodes; ++leaf, ++made)
        {
            auto* node = new spSceneNode;
            node->SetParent(group, spSceneNode::c_last);
            node->SetAttribute(spSceneNodeAttribute_Visible, true);
            mlVector3D offset((next() - 0.5f) * 40.0f, (next() - 0.5f) * 40.0f, (next() - 0.5f) * 40.0f);
            node->SetPosition(offset);
            node->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 4.0f));
            tree.Merge(spBoundingVolume(offset, 4.0f));
        }
        group->SetBoundingVolumeTree(tree);
    }
    return root;
}

struct Walk
{
    spCamera camera;
    spViewport viewport;
    spDisplayListPerNode list;

    explicit Walk(int capacity) : list(capacity) { viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448)); }

    int Run(spSceneNode* root)
    {
        spDisplayList* lists[1] = {&list};
        spSceneTraversalInfo info(lists, 1, viewport, 2, 2, camera);
        info.PushMatrix(mlMatrix3x4Identity);
        spSceneTraversalInfo::SetTraversalInfo(&info);
        list.Clear();
        g_sceneTraversalAllInView = false;
        root->Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        return list.GetNodeCount();
    }
};

void SetCounters(benchmark::State& state, int nodes)
{
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * nodes);
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(nodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_CullTraversal(benchmark::State& state)
{
    int nodes = static_cast<int>(state.range(0));
    bool halfBehind = state.range(1) != 0;
    spSceneNode* root = BuildTree(nodes, halfBehind);
    Walk walk(nodes);
    int drawn = 0;
    for (auto _ : state)
    {
        drawn = walk.Run(root);
        benchmark::DoNotOptimize(drawn);
    }
    state.counters["drawn"] = drawn;
    SetCounters(state, nodes);
    delete root;
}
BENCHMARK(BM_CullTraversal)
    ->ArgNames({"nodes", "half_rejected"})
    ->ArgsProduct({{1000, 10000, 50000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Reference: every node of the same tree visited in pre-order, reading its attributes.
void BM_TreeWalkReference(benchmark::State& state)
{
    int nodes = static_cast<int>(state.range(0));
    spSceneNode* root = BuildTree(nodes, false);
    for (auto _ : state)
    {
        uint32_t sum = 0;
        for (spSceneNode* node = root; node != nullptr;
             node = spSceneUtil::GetNextInTreeTraversal(root, node))
            sum += node->GetAttributes();
        benchmark::DoNotOptimize(sum);
    }
    SetCounters(state, nodes);
    delete root;
}
BENCHMARK(BM_TreeWalkReference)
    ->ArgName("nodes")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
