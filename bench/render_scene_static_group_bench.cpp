// library: orv_render_scene orv_render_device
// The cull of a static node group of 1,000 and 10,000 untransformed nodes with the group's fast pass
// ("StaticSceneNodeGroupEnable" on) beside the same tree culled node by node (the switch off), in the
// same run. Half of the subgroups lie behind the camera and are rejected by their subtree spheres.
// The "per_node" counter is the time of one cull divided by the tree's node count.

#include "render/device/SP_DeviceRect.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_DisplayList.h"
#include "render/scene/SP_ScenePartition.h"
#include "render/scene/SP_SceneTraversal.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace
{

constexpr int c_subgroupSize = 50;

// A static group over subgroups of 49 visible leaves, all in the group's space (no transforms): each
// subgroup lies 100 to 1,000 units ahead, or as far behind for every second one, and carries the
// merged sphere of its leaves.
spStaticSceneNodeGroup* BuildGroup(int nodes)
{
    auto* group = new spStaticSceneNodeGroup(nodes);
    uint32_t seed = 12345;
    auto next = [&seed]()
    {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    int made = 1;
    for (int g = 0; made < nodes; ++g)
    {
        auto* subgroup = new spSceneNode;
        subgroup->SetParent(group, spSceneNode::c_last);
        ++made;
        float z = 100.0f + 900.0f * next();
        float reach = 0.4f * z;
        mlVector3D centre((next() - 0.5f) * reach, (next() - 0.5f) * reach * 0.6f, g % 2 == 1 ? -z : z);
        spBoundingVolume tree(spBoundingVolumeType_Zero);
        for (int leaf = 1; leaf < c_subgroupSize && made < nodes; ++leaf, ++made)
        {
            auto* node = new spSceneNode;
            node->SetParent(subgroup, spSceneNode::c_last);
            node->SetAttribute(spSceneNodeAttribute_Visible, true);
            mlVector3D at(centre.x + (next() - 0.5f) * 40.0f, centre.y + (next() - 0.5f) * 40.0f,
                          centre.z + (next() - 0.5f) * 40.0f);
            node->SetBoundingVolume(spBoundingVolume(at, 4.0f));
            tree.Merge(spBoundingVolume(at, 4.0f));
        }
        subgroup->SetBoundingVolumeTree(tree);
    }
    return group;
}

void Run(benchmark::State& state, bool fastPass)
{
    spPerformanceManager::Startup();
    spPerformanceManager::SetSwitch(spPerformanceSwitch_StaticSceneNodeGroupEnable, fastPass);
    int nodes = static_cast<int>(state.range(0));
    spStaticSceneNodeGroup* group = BuildGroup(nodes);
    spCamera camera;
    spViewport viewport;
    viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
    spDisplayListPerNode list(nodes);
    for (auto _ : state)
    {
        spDisplayList* lists[1] = {&list};
        spSceneTraversalInfo info(lists, 1, viewport, 0, 0, camera);
        info.PushMatrix(mlMatrix3x4Identity);
        spSceneTraversalInfo::SetTraversalInfo(&info);
        list.Clear();
        g_sceneTraversalAllInView = false;
        group->Cull();
        spSceneTraversalInfo::SetTraversalInfo(nullptr);
        benchmark::DoNotOptimize(list.GetNodeCount());
    }
    state.counters["drawn"] = fastPass ? group->GetEntryCount() : list.GetNodeCount();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * nodes);
    state.counters["per_node"] =
        benchmark::Counter(static_cast<double>(nodes),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    delete group;
    spPerformanceManager::Startup();
}

void BM_StaticGroupCull(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_StaticGroupCull)->ArgName("nodes")->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Reference: the same tree culled as plain nodes.
void BM_StaticGroupSwitchedOffCull(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_StaticGroupSwitchedOffCull)
    ->ArgName("nodes")
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond);

} // namespace
