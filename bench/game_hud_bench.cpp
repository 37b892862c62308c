// library: orv_game
// The player's head-up display on the console device: a player holding all five weapons and charging
// its weapon on eight targets ahead, locked on by eight lock-on markers (a test-made box actor),
// 200 active creatures of which 50 show as blips near the player and the rest as direction indicators,
// one simulation step (with the markers' clips) and one drawn frame of the HUD's scene per iteration.
// Counter frameShare: the part of a 33.3 ms frame it takes. A step or frame that allocates stops the
// benchmark with an error.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_HostFolder.h"

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_SolidBox.h"
#include "tests/game/support/OV_TargetMarkerModel.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_SoundNode.h"
#include "game/sound/OV_SoundSystem3.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/ui/OV_PlayerHUD.h"

#include "animation/BK_AnimationManager.h"
#include "platform/host/EE_Memory.h"
#include "platform/lib/IOP_SoundDriver.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"
#include "render/scene/ps2/SP_PS2VertexSet.h"
#include "support/KSW_Trace.h"
#include "render/device/SP_Immediate.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr uint32_t c_listBytes = 1024 * 1024;
constexpr int c_creatures = 200;
// Creatures with an index below this are placed close to the player, the other 150 far out.
constexpr int c_near = 50;
constexpr int c_targets = 8;

// The targeting loop and the lock sound.
const char c_soundList[] = "~SoundList\n{\n"
                           "1\n~Zidoder_Targeting\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"targeting\"\n}\n"
                           "1\n~Red_LockOn\n{\nMinDist:        \t1\nVolume:         \t1\n"
                           "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"lock\"\n}\n}\n";
constexpr double c_frameSeconds = 1.0 / 30.0;

// Sets up the world, runs the HUD until it has settled, checks that the markers show, and only
// then measures. Everything that hangs on the player or the creatures lives in the inner block, so
// it is destroyed before the systems are shut down.
void BM_PlayerHUDStepAndFrame(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spImmediate::SetDevice(&device);
    // The maker and reader in force are remembered before the PS2 ones are installed, and put back
    // at the end, so that other benchmarks in the same program find them unchanged.
    const spPS2VertexSetMaker maker = spPS2GetVertexSetMaker();
    const spPS2GeometrySourceReader reader = spPS2GetGeometrySourceReader();
    spPS2InstallVertexSetMaker();
    spPS2InstallGeometrySourceReader();
    spSceneNodeFactory::Startup();
    RegisterSceneNodeTypes();
    bkAnimationManager::Startup();
    shGameConfig config;
    shRandom random;
    benchHostFolder folder("hud");
    folder.Write("soundlst.txt", c_soundList);
    kswSetTraceMask(0);
    iopSoundDriver::GetInstance()->Reset();
    ovTransientOptions::SetLanguage(ovLanguageName_EnglishUK);
    ovSoundSystem3::Startup(60.0f);
    ovSoundSystem3::PostStartup();
    iopSoundDriver::GetInstance()->SetTracing(false);
    ovSoundSystem3::CreateMicrophone(nullptr, 0);
    ovSoundNode::SetMasterSfxVolume(1.0f);
    ovMetaGameTransientData::Startup();
    ovMetaGameTransientData::SetPlayerHealth(0, 70.0f);
    ovGame::SetStepTime(1.0f / 30.0f);
    {
        ovPlayerCreature player(nullptr);
        // Counts down so that the last call is for weapon 0, after each of the five has been
        // given.
        for (int32_t weapon = 4; weapon >= 0; --weapon)
            player.GetInventory().SetCurrentWeapon(weapon, 3);
        std::vector<std::unique_ptr<ovTest::RecordingCreature>> creatures;
        for (int i = 0; i < c_creatures; ++i)
        {
            // Half a radian between neighbours, so the 200 creatures wind around the player about
            // sixteen times and lie in every direction.
            const float angle = 0.5f * static_cast<float>(i);
            // The near ones run from 3 to 22.6 units away. The far ones start at 90, as index 50
            // gives 40 + 50, and end at 239, which leaves a wide gap between the two groups.
            const float distance = i < c_near ? 3.0f + 0.4f * static_cast<float>(i) : 40.0f + static_cast<float>(i);
            creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
            creatures.back()->PlaceAt(mlVector3D(distance * std::cos(angle), distance * std::sin(angle), 0.0f));
            creatures.back()->SetHealth(10.0f, 10.0f);
            creatures.back()->SetTargetable(true, true);
            // The system is given a bare pointer while the vector keeps ownership. Each creature
            // is held by its own unique_ptr, so its address stays the same when the vector grows.
            ovCreatureSystem::SpawnCreature(creatures.back().get(), 0);
        }
        // The eight targets straight ahead, charged on.
        for (int i = 0; i < c_targets; ++i)
        {
            // These go into the same vector, on top of the 200, so the clean-up loop at the end
            // takes them off the active list as well.
            creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
            creatures.back()->MakeTarget(50.0f, 1000 + i);
            // One line along x, from 10 to 24 in steps of 2.
            creatures.back()->SetTargetPoints({mlVector3D(10.0f + 2.0f * static_cast<float>(i), 0.0f, 0.0f)});
            ovCreatureSystem::SpawnCreature(creatures.back().get(), 0);
        }
        player.SetCharging(true);
        player.SetChargeTime(2.0f);
        // Called once the targets are spawned and the charge is set, since it picks from what
        // exists at that moment.
        player.UpdatePowerUpModePotentialTargets();
        // Declared before the HUD, so it is destroyed after it and outlives the markers' use.
        ovTest::TargetMarkerModel marker(
            ovTest::SolidBox(mlVector3D(0, 0, 0), mlVector3D(0.3f, 0.3f, 0.3f), spColor(1.0f, 0.2f, 0.2f, 1.0f)));
        ovPlayerHUD hud;
        hud.GetRenderer()->BuildMarkers(new spSceneNode);
        hud.SetPlayer(&player, 0);
        benchDisplayList list(c_listBytes);
        // Past the opening fade, the carousel settled and the markers locked on.
        for (int i = 0; i < 60; ++i)
        {
            // Sixty steps of 1/30 s make two seconds. Each one opens the list on the same buffer
            // again, so the drawing does not pile up.
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            hud.Update(1.0f / 30.0f);
            bkAnimationManager::Update(1.0f / 30.0f);
            hud.Render();
            spPS2Internal_CloseDisplayList();
        }
        int markers = 0;
        // Counts the markers whose attribute bit 0x2 is set. The count must be exactly eight, or
        // the timing would be of a different picture.
        for (int i = 0; i < ovHUDRenderer::c_markerCount; ++i)
            markers += (hud.GetRenderer()->GetMarker(i)->GetAttributes() & 0x2) != 0 ? 1 : 0;
        state.counters["markers"] = markers;
        if (markers != c_targets)
            state.SkipWithError("not every marker shows");
        // Both readings are taken after the settling steps, so what those allocate is not held
        // against the measured ones.
        const uint32_t free = kswMemoryAllocator::GetTotalFree();
        const uint64_t mallocs = ee::MallocCount();
        bool allocated = false;
        for (auto _ : state)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            hud.Update(1.0f / 30.0f);
            bkAnimationManager::Update(1.0f / 30.0f);
            hud.Render();
            spPS2Internal_CloseDisplayList();
            benchmark::ClobberMemory();
            // Two measures are compared, since memory taken and given back within a step leaves
            // the free total as it was, while a malloc still raises the count. The flag stays set
            // once raised, so one allocating step is enough to fail the run.
            allocated = allocated || kswMemoryAllocator::GetTotalFree() != free || ee::MallocCount() != mallocs;
        }
        if (allocated)
            state.SkipWithError("the HUD allocated");
        // The creatures must leave the active list before the vector destroys them, or the system
        // would keep pointers to dead objects.
        for (auto& creature : creatures)
            ovCreatureSystem::RemoveFromActiveList(creature.get(), false);
    }
    ovPlayerManager::Shutdown();
    ovMetaGameTransientData::Shutdown();
    ovSoundSystem3::Shutdown();
    iopSoundDriver::GetInstance()->Reset();
    bkAnimationManager::Shutdown();
    spSceneNodeFactory::Shutdown();
    spPS2SetGeometrySourceReader(reader);
    spPS2SetVertexSetMaker(maker);
    spImmediate::SetDevice(nullptr);
    // The time taken divided by the time the frames would last: 1 means a whole frame, and 0.5 ms
    // per iteration gives 0.015.
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerHUDStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
