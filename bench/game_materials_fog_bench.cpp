// library: orv_game
// Ground fog at play, against a 33.3 ms frame (counter frameShare). BM_FogLayerAndVortices: one step and
// one draw on the console device of a fog layer of 32 × 32 sprites and two vortices of 150 live particles
// each, their nodes walking to and fro through the fog (0.5 ms allowed).

#include "bench/BENCH_EffectView.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_FogLayer.h"
#include "game/materials/OV_FogVortex.h"
#include "game/materials/OV_VolumeQueryControl.h"

#include "render/scene/SP_SceneNode.h"

#include <benchmark/benchmark.h>

namespace
{

void BM_FogLayerAndVortices(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-12.0f, 0.0f, 1.0f), false);
    ovVolumeQueryControl control;
    spSurfaceProperties surface;
    spMaterial material = spMaterialDefault;
    material.m_diffuse = spColor(0.6f, 0.7f, 0.8f, 0.8f);
    surface.SetMaterial(material);
    ovFogLayer layer;
    layer.Begin(spBoundingBox(mlVector3D(-5.0f, -5.0f, -1.0f), mlVector3D(5.0f, 5.0f, 0.0f)), {}, surface);
    spSceneNode legs[2];
    ovFogVortex vortices[2];
    for (int k = 0; k < 2; ++k)
    {
        legs[k].SetPosition(mlVector3D(-3.0f, 0.5f * static_cast<float>(k), -0.5f));
        vortices[k].Begin(legs[k], k == 0);
    }
    int step = 0;
    const auto walk = [&]
    {
        // Three units a second along x from -3 to 3 and back, turning every two seconds.
        const float dx = (step / 60) % 2 == 0 ? 0.1f : -0.1f;
        ++step;
        layer.Update();
        for (int k = 0; k < 2; ++k)
        {
            legs[k].SetPosition(legs[k].GetPosition() + mlVector3D(dx, 0.0f, 0.0f));
            vortices[k].Update();
        }
    };
    // Long enough for every particle to be alive.
    for (int i = 0; i < 60; ++i)
        walk();
    view.Run(state,
             [&]
             {
                 walk();
                 layer.Render();
                 vortices[0].Render();
                 vortices[1].Render();
             });
    state.counters["sprites"] = layer.GetWidthCells() * layer.GetHeightCells() + vortices[0].GetAliveCount() +
                                vortices[1].GetAliveCount();
}
BENCHMARK(BM_FogLayerAndVortices);

} // namespace
