// library: orv_game
// The pick-ups in play: ten weapon and five health pick-ups resting and bobbing in front of the camera,
// each with its model (a box), the ring model (a flat box) and its own ring actor of two sprites in its
// colour; one simulation step of the pick-ups and the animation library, and one frame of their scene
// drawn on the console device, per iteration (0.5 ms allowed of a 33.3 ms frame: counter frameShare).
// A step or frame that allocates stops the benchmark with an error.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"

#include "tests/game/support/OV_PickupModels.h"
#include "tests/game/support/OV_SolidBox.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/incidentals/OV_PickupHealth.h"
#include "game/incidentals/OV_PickupManager.h"
#include "game/incidentals/OV_PickupWeapon.h"
#include "game/materials/OV_ModelArchive.h"

#include "animation/BK_AnimationManager.h"
#include "platform/host/EE_Memory.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Camera.h"
#include "render/scene/SP_Scene.h"
#include "render/scene/SP_SceneDisplay.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Times the pick-ups' update, the animation update and the drawing of their scene as one unit.
// Setup writes generated model files to a host folder and starts the managers, then hangs each
// pick-up's model under one scene that a camera and display render. The frame lambda does all the
// repeated work and is run a few times before the timed loop. The vertex set maker, the geometry
// reader and the game step time are process-wide, so they are saved at the start and put back at
// the end.
constexpr int c_weapons = 10;
constexpr int c_healths = 5;
constexpr float c_step = 1.0f / 30.0f;
constexpr double c_frameSeconds = 1.0 / 30.0;
constexpr uint32_t c_listBytes = 1024 * 1024;

// The models' boxes: the pick-ups' own half a unit round (0.15 at the actors' scale), the rings flat.
spSceneNode* Geometry(const std::string& name)
{
    // The names are tested in turn: the sprite model gets no box, the rings get a flat one, and
    // any other name falls through to the pick-up box.
    if (name == ovPickupManager::c_spriteModelName)
        return nullptr;
    if (name == ovPickupManager::c_modelNames[ovPickupManager::Prototype_PickupRings])
        return ovTest::SolidBox(mlVector3D(0, 0, 0), mlVector3D(1.2f, 1.2f, 0.08f), spColor(0.9f, 0.9f, 0.9f, 1.0f));
    return ovTest::SolidBox(mlVector3D(0, 0, 0.5f), mlVector3D(0.5f, 0.5f, 0.5f), spColor(0.5f, 0.8f, 0.9f, 1.0f));
}

void BM_PickupsStepAndFrame(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    // Both are read before the installs below replace them; read afterwards, the earlier values
    // would be lost.
    const spPS2VertexSetMaker maker = spPS2GetVertexSetMaker();
    const spPS2GeometrySourceReader reader = spPS2GetGeometrySourceReader();
    spPS2InstallVertexSetMaker();
    spPS2InstallGeometrySourceReader();
    benchHostFolder folder("pickups");
    // The subfolder is made before the helper writes its files.
    std::filesystem::create_directories(folder.Path() + "/pickups");
    shGameConfig config;
    shRandom random;
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    bkAnimationManager::Startup();
    spxEffectManager::Startup();
    ovCollisionManager::Startup();
    ovMetaGameTransientData::Startup();
    const float savedStep = ovGame::GetStepTime();
    ovGame::SetStepTime(c_step);
    {
        ovTest::PickupModels files;
        // The helper names its files under "host/".
        files.Make([&](const std::string& path, const std::string& bytes) { folder.Write(path.substr(5), bytes); }, -1,
                   &Geometry,
                   [](const std::string& entry, const std::string& bytes)
                   {
                       benchZipWriter zip;
                       zip.Add(entry, bytes, 0, benchCrc(bytes), bytes.size());
                       return zip.Bytes();
                   });
        // Declared before the manager starts and destroyed at the end of this block, so it
        // outlives ovPickupManager::Shutdown but goes before the shutdowns that follow the block.
        ovModelArchive archive;
        ovPickupManager::Startup(nullptr);

        auto* scene = new spScene;
        auto* camera = new spCamera;
        camera->SetParent(scene);
        camera->SetPosition(mlVector3D(-12.0f, 0.0f, 2.0f));
        spViewport viewport;
        viewport.SetScreenRect(spDeviceRect(0, 0, 640, 448));
        spSceneDisplay display;
        display.SetViewport(&viewport);
        display.SetCamera(camera);

        std::vector<std::unique_ptr<ovPickupBase>> pickups;
        for (int i = 0; i < c_weapons + c_healths; ++i)
        {
            if (i < c_weapons)
            {
                auto weapon = std::make_unique<ovPickupWeapon>(nullptr);
                // Types 0 to 4 come round twice over the ten weapons, all at level 1.
                weapon->SetTypeAndLevel(i % 5, 1);
                pickups.push_back(std::move(weapon));
            }
            else
            {
                auto health = std::make_unique<ovPickupHealth>(nullptr);
                // Here i runs from 10 to 14, so three pick-ups get 25 points and two get 50.
                health->SetPoints(i % 2 == 0 ? 25 : 50);
                pickups.push_back(std::move(health));
            }
            ovPickupBase& pickup = *pickups.back();
            pickup.SetBounceParameters(mlVector3D(0, 0, 0), mlVector3D(0, 0, 0));
            pickup.Initialise(nullptr);
            // Three to a row and five rows: pick-up 14 has column 2 and row 4, which puts it at
            // (4, 4, 1). The camera stands at x -12.
            pickup.SetPosition(mlVector3D(static_cast<float>(i % 3) * 2.0f, static_cast<float>(i / 3) * 2.0f - 4.0f, 1.0f));
            // The display renders this scene, so a model is drawn only once it hangs under it.
            pickup.GetModel()->SetParent(scene);
        }
        benchDisplayList list(c_listBytes);
        // Pick-ups and animations advance first, so the drawing shows the state of this step. The
        // render must lie between opening and closing the display list, and each frame writes into
        // the same buffer again.
        auto frame = [&]
        {
            for (auto& pickup : pickups)
                pickup->Update(c_step);
            bkAnimationManager::Update(c_step);
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            display.Render();
            spPS2Internal_CloseDisplayList();
        };
        // Resting and bobbing.
        for (int i = 0; i < 5; ++i)
            frame();
        (void)device;

        bool allocated = false;
        for (auto _ : state)
        {
            kswTest::AllocationCounter counter;
            // This tally is kept apart from the counter's heap and string counts, so it is
            // compared before and after the frame.
            const uint64_t mallocs = ee::MallocCount();
            frame();
            // Makes the compiler treat the memory written by the frame as used, so the writes
            // cannot be dropped.
            benchmark::ClobberMemory();
            // Once set, the flag stays set, so a single allocating iteration is enough to fail the
            // run.
            allocated = allocated || counter.GetHeapCount() != 0 || counter.GetStringCount() != 0 ||
                        ee::MallocCount() != mallocs;
        }
        if (allocated)
            state.SkipWithError("a step or frame allocated");
        // The models are taken out of the scene before either side is destroyed, so deleting the
        // scene no longer finds them among its children.
        for (auto& pickup : pickups)
            pickup->GetModel()->SetParent(nullptr);
        // The pick-ups go before the scene and before their manager shuts down.
        pickups.clear();
        delete scene;
        ovPickupManager::Shutdown();
    }
    // From here the systems shut down in the reverse of their starting order.
    ovGame::SetStepTime(savedStep);
    ovMetaGameTransientData::Shutdown();
    ovCollisionManager::Shutdown();
    bkAnimationManager::Shutdown();
    spSceneNodeFactory::Shutdown();
    spPS2SetGeometrySourceReader(reader);
    spPS2SetVertexSetMaker(maker);
    state.counters["pickups"] = c_weapons + c_healths;
    // The rate divides iterations times frame length by the elapsed time, and the inversion turns
    // that into time per iteration over frame length. An iteration of 0.5 ms gives 0.5 / 33.3,
    // about 0.015.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PickupsStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
