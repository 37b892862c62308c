// library: orv_game
// The level's environment and procedural textures against a 30 Hz frame (33.3 ms): the depth fog's
// plaques built and sent at 6 and 12 layers (budget 0.2 ms, on a device that only takes the strips),
// one step of the smoke-cloud and fire-plasma simulations, and sub-level 22's three procedural
// textures (swirling cloud, Dezev fire ball, smoke cloud) stepped and drawn into their surfaces
// through the console device. The reference is the frame's budget itself.

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/materials/OV_CellularSimulations2D.h"
#include "game/materials/OV_EnvironmentalStateManager.h"
#include "game/materials/OV_PlaquardDepthFog.h"
#include "game/materials/OV_ProceduralTextureArchive.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderingInfo.h"

#include "render/device/SP_Immediate.h"
#include "render/device/SP_PerformanceManager.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/device/ps2/SP_RenderSchemesPS2.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/extras/textures/SP_PS2SurfaceTextureServices.h"
#include "render/extras/textures/SP_PS2TextureServices.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"
#include "support/UT_Noise.h"

#include "platform/host/HOST_Clock.h"
#include "platform/host/HOST_Settings.h"

#include <benchmark/benchmark.h>

namespace
{

// Times one frame's step of work per loop iteration, with scenes, simulations and devices set up
// outside the timed loops. The fog and sub-level functions start shared services such as the node
// factory, and keep their objects in an inner block so that these are destroyed before the factory
// shuts down. The noise and the console device are started on first need and kept for later runs.
// Budgets and the frame length, in microseconds, are only reported as counters beside the measured
// time; nothing here compares them.
constexpr double c_frameMicroseconds = 33333.0;

uint32_t NoiseDraw()
{
    static uint32_t s_state = 1;
    // A linear congruential step cut to 16 bits. From the seed 1 it gives 3141 + 13867 = 17008,
    // then 17008 * 3141 + 13867 = 53435995, whose low 16 bits are 24155. The largest product, from
    // 65535, still fits in 32 bits, so the mask is the only reduction.
    s_state = (s_state * 3141u + 13867u) & 0xFFFFu;
    return s_state;
}

// The benchmark library may call a function several times while it settles the iteration count,
// and several benchmarks need the noise, so only the first call starts it.
void StartNoise()
{
    if (!utNoise::IsInitialised())
        utNoise::Startup(&NoiseDraw);
}

void BM_PlaquardDepthFog(benchmark::State& state)
{
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    {
        spRenderDeviceBase device;
        ovRegulatedRenderStateEnvironment environment;
        spScene scene;
        auto* camera = new spCamera;
        camera->SetParent(&scene);
        camera->SetPosition(mlVector3D(-50.0f, 0.0f, 0.0f));
        spViewport viewport;
        viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        spSceneDisplay display;
        display.SetViewport(&viewport);
        display.SetCamera(camera);
        ovFogState fog;
        fog.m_enabled = true;
        fog.m_color = spColor(0.5f, 0.5f, 0.5f, 1.0f);
        fog.m_startDistance = 10.0f;
        fog.m_endDistance = 40.0f;
        fog.m_opacity = 0.19f;
        fog.m_texture = "fog";
        // 6 or 12 from the registration below, the only input that differs between the two runs.
        fog.m_plaquardCount = static_cast<int32_t>(state.range(0));
        ovSunState sun;
        sun.m_enabled = true;
        sun.m_position = mlVector3D(1000.0f, 200.0f, 300.0f);
        ovPlaquardDepthFog plaques;
        plaques.SetFogState(fog);
        plaques.SetSunState(sun);
        // Built after the display has its viewport and camera, and once before the loop, so its
        // cost stays out of the measured time.
        const ovRenderingInfo info(display, nullptr, 0);
        for (auto _ : state)
        {
            plaques.Update();
            plaques.Render();
        }
        state.counters["budget_us"] = 200.0;
    }
    spSceneNodeFactory::Shutdown();
}
BENCHMARK(BM_PlaquardDepthFog)->Arg(6)->Arg(12)->Unit(benchmark::kMicrosecond);

// The simulation lives across iterations, so each step starts from the field the last one left
// rather than from a fresh one.
template <typename Simulation>
void BM_SimulationStep(benchmark::State& state)
{
    // Declared before the simulation, so it is constructed first and destroyed last.
    shRandom random;
    StartNoise();
    Simulation simulation;
    for (auto _ : state)
        simulation.Update();
    benchmark::DoNotOptimize(&simulation);
    state.counters["frame_us"] = c_frameMicroseconds;
}
BENCHMARK(BM_SimulationStep<ovSmokeCloud2D>)->Name("BM_SmokeCloudStep")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SimulationStep<ovFirePlasma2D>)->Name("BM_FirePlasmaStep")->Unit(benchmark::kMicrosecond);

class SubSceneGame : public ovGame
{
};

// The console device with every texture service the program installs, on the virtual clock.
spRenderDevice_PlayStation2& SurfaceDevice()
{
    // The initialiser runs on the first call only; later calls get the same device, which is never
    // deleted.
    static spRenderDevice_PlayStation2* s_device = []
    {
        // Starts from a copy of the current settings so that only the clock kind changes.
        hostSettings settings = hostSettings::Current();
        settings.clock = hostClockKind::Virtual;
        hostSettings::Set(settings);
        hostClock::Reset(hostClockKind::Virtual);
        spPS2DeviceServices services;
        spPS2InstallTextureServices(services);
        spPS2InstallSurfaceTextureServices(services);
        spPS2InstallRenderSchemeServices(services);
        // The services are filled in and handed over before the device is constructed and started.
        spRenderDevice_PlayStation2::SetServices(services);
        auto* device = new spRenderDevice_PlayStation2;
        device->Startup();
        // Keeps a wait for the vertical blank out of the measured frame.
        spPerformanceManager::SetSwitch(spPerformanceSwitch_WaitForVerticalBlank, false);
        return device;
    }();
    return *s_device;
}

void BM_SubLevel22Textures(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = SurfaceDevice();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    spxEffectManager::Startup();
    spImmediate::SetDevice(&device);
    StartNoise();
    {
        shRandom random;
        ovRegulatedRenderStateEnvironment environment;
        // Set before the game and the archive are constructed, and put back to none once the loop
        // is done.
        ovMetaGameTransientData::SetSubLevel(22);
        SubSceneGame game;
        ovProceduralTextureArchive archive;
        for (auto _ : state)
        {
            spxEffectManager::Update(ovGame::GetStepTime());
            device.BeginFrame();
            for (int slot = 0; slot < ovGame::c_subSceneSlots; ++slot)
                if (ovSubScene* scene = game.GetSubScene(slot))
                {
                    scene->Update();
                    scene->UpdateRenderSurface();
                }
            device.EndFrame();
        }
        state.counters["textures"] = static_cast<double>(archive.GetTextures().size());
        state.counters["frame_us"] = c_frameMicroseconds;
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
    }
    // Withdraws the device only after the block above has destroyed the game and the archive.
    spImmediate::SetDevice(nullptr);
    spSceneNodeFactory::Shutdown();
}
BENCHMARK(BM_SubLevel22Textures)->Unit(benchmark::kMicrosecond);

} // namespace
