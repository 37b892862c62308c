// library: orv_game
// Edge sets of closed models (a torus of 1,250 and of 5,000 triangles): building the set, whose merge
// scan is quadratic in the edges, and the coplanar face-normal fix, quadratic as well; the growth
// from the smaller to the larger model shows in the reported complexity. Then one frame of the
// silhouette glow of the larger model seen from outside, against a budget of 1 ms, drawn through a
// device that discards what it is given, beside the bare silhouette test over the same edges.

#include "game/materials/OV_EdgeEffects.h"
#include "game/materials/OV_EdgeGlow.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_RenderDevice.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/render/SP_TestVertexSet.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// A torus of 2 × n × n triangles (n rings of n quads) around the z axis, radii 3 and 1, with normals.
spMeshSurface* Torus(int n)
{
    const int count = n * n;
    spVertexSet* set = spTest::MakeMemoryVertexSet(count, spVertexSet::Position | spVertexSet::Normal |
                                                              spVertexSet::TextureCoords);
    spVertexIteratorGroup vertices(*set, spVertexSet::Write);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
            const float b = 6.2831853f * static_cast<float>(j) / static_cast<float>(n);
            const mlVector3D normal(std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), std::sin(b));
            vertices.m_position[i * n + j] =
                mlVector3D(3.0f * std::cos(a), 3.0f * std::sin(a), 0.0f) + normal * 1.0f;
            vertices.m_normal[i * n + j] = normal;
            vertices.m_textureCoords[i * n + j] = mlVector2D(0.0f, 0.0f);
        }
    set->Unlock();
    std::vector<uint16_t> indices;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            const auto at = [n](int u, int v) { return static_cast<uint16_t>((u % n) * n + v % n); };
            for (uint16_t index :
                 {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i, j + 1)})
                indices.push_back(index);
        }
    auto* mesh = new spMeshSurface(
        set, new spFaceSet(spFaceSet::TriangleList, indices.data(), static_cast<int>(indices.size())));
    mesh->UpdateBoundingVolume();
    return mesh;
}

int RingsFor(int64_t triangles)
{
    return static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles) / 2.0)));
}

void BM_EdgeSetBuild(benchmark::State& state)
{
    std::unique_ptr<spMeshSurface> torus(Torus(RingsFor(state.range(0))));
    for (auto _ : state)
    {
        ovEdgeEffect<ovGeometryEdgeWithTextureCoords> edges(*torus, true, nullptr);
        benchmark::DoNotOptimize(edges.EdgeCount());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EdgeSetBuild)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

void BM_EdgeSetCoplanarFix(benchmark::State& state)
{
    std::unique_ptr<spMeshSurface> torus(Torus(RingsFor(state.range(0))));
    ovEdgeEffect<ovGeometryEdgeWithTextureCoords> edges(*torus, true, nullptr);
    const std::vector<ovGeometryEdgeWithTextureCoords> original = *edges.GetEdgeSet();
    for (auto _ : state)
    {
        state.PauseTiming();
        *edges.GetEdgeSet() = original;
        state.ResumeTiming();
        edges.FixBadFaceNormals();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EdgeSetCoplanarFix)->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond)->Complexity();

// The larger torus seen from 20 units out and above, its model space the world's.
class SilhouetteView
{
public:
    SilhouetteView()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        std::unique_ptr<spMeshSurface> torus(Torus(50));
        ovEdgeEffect<ovGeometryEdge> edges(*torus, true, nullptr);
        m_edges.reset(edges.DetachEdgeSet());
        m_scene = new spScene;
        m_camera = new spCamera;
        m_camera->SetParent(m_scene);
        m_camera->SetPosition(mlVector3D(-20.0f, 0.0f, 8.0f));
        m_viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        m_display.SetViewport(&m_viewport);
        m_display.SetCamera(m_camera);
        m_info = std::make_unique<ovRenderingInfo>(m_display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(m_info->GetWorldToCameraMatrix());
        m_device.SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
        m_device.SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
    }
    ~SilhouetteView()
    {
        m_info.reset();
        delete m_scene;
        spSceneNodeFactory::Shutdown();
    }

    ovEdgeEffect<ovGeometryEdge>::EdgeSet& Edges() { return *m_edges; }
    mlVector3D Eye() const { return m_info->GetCameraPosition(); }

private:
    // Keeps the transforms it is given and draws nothing.
    class Device : public spRenderDeviceBase
    {
    public:
        void SetTransform(spRenderTransformState state, const mlMatrix4x4& matrix) override
        {
            m_transforms[state == spRenderTransform_ModelToCamera ? 1 : 0] = matrix;
        }
        void GetTransform(spRenderTransformState state, mlMatrix4x4* out) override
        {
            *out = m_transforms[state == spRenderTransform_ModelToCamera ? 1 : 0];
        }

    private:
        mlMatrix4x4 m_transforms[2] = {mlMatrix4x4Identity, mlMatrix4x4Identity};
    };

    Device m_device;
    std::unique_ptr<ovEdgeEffect<ovGeometryEdge>::EdgeSet> m_edges;
    spScene* m_scene = nullptr;
    spCamera* m_camera = nullptr;
    spViewport m_viewport;
    spSceneDisplay m_display;
    std::unique_ptr<ovRenderingInfo> m_info;
};

void BM_SilhouetteGlowFrame(benchmark::State& state)
{
    SilhouetteView view;
    ovEdgeGlow glow(view.Edges());
    for (auto _ : state)
        glow.Render();
    state.counters["edges"] = static_cast<double>(view.Edges().size());
    state.counters["budget_us"] = 1000.0;
}
BENCHMARK(BM_SilhouetteGlowFrame)->Unit(benchmark::kMicrosecond);

// The reference: the silhouette test alone over the same edges.
void BM_SilhouetteTest(benchmark::State& state)
{
    SilhouetteView view;
    const mlVector3D eye = view.Eye();
    for (auto _ : state)
    {
        int silhouettes = 0;
        for (const ovGeometryEdge& edge : view.Edges())
        {
            const mlVector3D v = edge.m_vertex0 - eye;
            silhouettes += (v * edge.m_faceNormal0) * (v * edge.m_faceNormal1) < 0.0f ? 1 : 0;
        }
        benchmark::DoNotOptimize(silhouettes);
    }
}
BENCHMARK(BM_SilhouetteTest)->Unit(benchmark::kMicrosecond);

} // namespace
