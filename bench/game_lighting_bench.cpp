// library: orv_game
// The dynamic lighting's frame: the control's step (four live point lights among the pooled ones, 16
// stationary lights flickering) and 50 domain switchers applying the quadric response over a
// 2,000-triangle irradiance layer. The budget is 1 ms.
// A layer's grid lookup against scanning all 2,000 triangles for the one under the point.

#include "game/core/OV_Game.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_PointLightSource.h"
#include "game/materials/OV_StationaryPointLightSource.h"

#include "render/device/SP_RenderDevice.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// With c_size these span 160 by 100 units. Triangles divides by those two figures as plain numbers
// and Point stays within them, so a change here has to be carried there.
constexpr int c_columns = 40;
constexpr int c_rows = 25; // 40 × 25 squares of two triangles: 2,000
constexpr float c_size = 4.0f;
constexpr int c_switchers = 50;
// Both lookups cycle through the same 256 points, so their times can be compared.
constexpr int c_points = 256;

// The triangles of the layer, each with its own response.
std::vector<ovQuadricTriangle> Triangles()
{
    // Each square is cut along the diagonal from its lower right to its upper left corner, the
    // lower left half coming first. Squares go row by row, so square (x, y) has its triangles at 2
    // * (40 * y + x) and the one after; the scan's cost follows from this order.
    std::vector<ovQuadricTriangle> triangles;
    for (int y = 0; y < c_rows; ++y)
        for (int x = 0; x < c_columns; ++x)
        {
            // The colours vary with the place: red climbs from 0 to 156 / 160 = 0.975 along x and
            // green from 0 to 0.96 along y, so neighbouring squares give different answers.
            const float fx = static_cast<float>(x) * c_size;
            const float fy = static_cast<float>(y) * c_size;
            const spLightingResponseQuadric a = ovLightingResponseQuadric_HardDirectionalLight(
                mlVector3D(0.0f, 0.6f, -0.8f), spColor(fx / 160.0f, fy / 100.0f, 0.5f, 0.0f));
            const spLightingResponseQuadric b =
                ovLightingResponseQuadric_Ambient(spColor(0.2f, 0.3f, fx / 160.0f, 0.0f));
            triangles.emplace_back(mlVector2D(fx, fy), mlVector2D(fx + c_size, fy),
                                   mlVector2D(fx, fy + c_size), a, b, a);
            triangles.emplace_back(mlVector2D(fx + c_size, fy + c_size), mlVector2D(fx + c_size, fy),
                                   mlVector2D(fx, fy + c_size), b, a, b);
        }
    return triangles;
}

// Builds a layer over exactly the area of the triangles. The result is a raw pointer the caller
// must pass on: one benchmark adds it to a database, the other keeps it in a unique_ptr.
ovIrradianceLayer* Layer(const std::vector<ovQuadricTriangle>& triangles)
{
    const ovBoundingBox2D bounds{mlVector2D(0.0f, 0.0f), mlVector2D(c_columns * c_size, c_rows * c_size)};
    ovIrradianceLayer* layer = new ovIrradianceLayer(new ovQuadricTriangleDatabase(bounds, 32, 20), 0.0f);
    for (const ovQuadricTriangle& triangle : triangles)
        layer->GetDatabase().Add(triangle);
    return layer;
}

// Scatters points repeatably over the layer: x from 0.3 to 156.3, y from 0.6 to 96.6. Point(10) is
// 370 % 157 = 56 and 530 % 97 = 45, so (56.3, 45.6, 0). The fractions keep points off the
// triangles' edges, since corners lie on whole numbers and 0.3 + 0.6 is not whole.
mlVector3D Point(int i)
{
    return mlVector3D(static_cast<float>((i * 37) % 157) + 0.3f, static_cast<float>((i * 53) % 97) + 0.6f,
                      static_cast<float>(i % 5));
}

void BM_LightingFrame(benchmark::State& state)
{
    spRenderDeviceBase device;
    ovTransientOptions::SetGameContext(ovGameContext_InGame);
    ovGame::SetStepTime(1.0f / 30.0f);
    ovDynamicLightingControl control;
    ovInitialiseDynamicLighting_PhaseOne();
    ovIrradianceDatabase* database = new ovIrradianceDatabase;
    database->Add(Layer(Triangles()));
    // One database serves both domains through the combined mask, so all the switchers below
    // sample the same layer.
    control.SetIrradianceDatabase(ovDynamicLightingDomain_PlayerCharacter | ovDynamicLightingDomain_Creatures,
                                  database);
    ovStationaryPointLightSourceSet* set = new ovStationaryPointLightSourceSet;
    for (int i = 0; i < 16; ++i)
        set->AddSubSource(Point(i * 11), spColor(1.0f, 0.8f, 0.5f, 1.0f), 30.0f,
                          i % 2 == 0 ? "AMZQMA" : nullptr);
    control.SetStaticPointLightSourceSet(
        ovDynamicLightingDomain_PlayerCharacter | ovDynamicLightingDomain_Creatures, set);
    // Four live point lights: two blended, two alien lights.
    for (int number = 0; number < 4; ++number)
        ovCreatePointLightSource(ovDynamicLightingDomain_Creatures, number == 3 ? 2 : number,
                                 Point(number * 7), spColor(1.0f, 0.5f, 0.2f, 1.0f), 12.0f, 0.0f, 1e9f, 0.0f);

    std::vector<std::unique_ptr<ovDynamicLightingDomainSwitcher>> switchers;
    // 25 switchers for each of the two domains, sampling world points 0 to 49.
    for (int i = 0; i < c_switchers; ++i)
        switchers.push_back(std::make_unique<ovDynamicLightingDomainSwitcher>(
            i % 2 == 0 ? ovDynamicLightingDomain_Creatures : ovDynamicLightingDomain_PlayerCharacter,
            ovDynamicLightingDomainSample{Point(i), 0},
            ovDynamicLightingDomainSwitcher::SamplePointMode_World));
    for (auto _ : state)
    {
        // The control steps once a frame, ahead of the switchers that read its lights. Nothing is
        // drawn between a switcher's pair of calls, so the time is that of switching alone.
        control.Update();
        for (auto& switcher : switchers)
        {
            switcher->PreRenderTree();
            switcher->PostRenderTree();
        }
    }
    // The switchers leave their result in this global; using it here keeps the work from being
    // optimised away.
    benchmark::DoNotOptimize(g_spLightQuadricContext);
    // Reported beside the time for comparison; nothing fails when it is exceeded.
    state.counters["budget_us"] = 1000.0;
    ovTransientOptions::SetGameContext(ovGameContext_None);
}
BENCHMARK(BM_LightingFrame)->Unit(benchmark::kMicrosecond);

void BM_TriangleGridLookup(benchmark::State& state)
{
    const std::vector<ovQuadricTriangle> triangles = Triangles();
    std::unique_ptr<ovIrradianceLayer> layer(Layer(triangles));
    int i = 0;
    for (auto _ : state)
    {
        // Making the point is timed in the scan as well, so it adds the same to both.
        const mlVector3D p = Point(i++ % c_points);
        benchmark::DoNotOptimize(layer->GetDatabase().CalculateValueAt(mlVector2D(p.x, p.y)));
    }
}
BENCHMARK(BM_TriangleGridLookup);

// The reference: every triangle in turn until one holds the point.
void BM_TriangleScanLookup(benchmark::State& state)
{
    const std::vector<ovQuadricTriangle> triangles = Triangles();
    int i = 0;
    for (auto _ : state)
    {
        const mlVector3D p = Point(i++ % c_points);
        // Interpolate fills this when it returns true, and the loop ends there. Point(10) lies in
        // square (14, 11), whose first triangle is number 908, so the scan makes 909 tests where
        // the grid goes by place.
        spLightingResponseQuadric out = ovLightingResponseQuadric_Nothing();
        for (const ovQuadricTriangle& triangle : triangles)
            if (triangle.Interpolate(mlVector2D(p.x, p.y), out))
                break;
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_TriangleScanLookup);

} // namespace
