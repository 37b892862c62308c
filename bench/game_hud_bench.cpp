// library: orv_game
// The player's head-up display on the console device: a player holding all five weapons, 200 active
// creatures of which 50 show as blips near the player and the rest as direction indicators, one
// simulation step and one drawn frame of the HUD's scene per iteration. Counter frameShare: the part
// of a 33.3 ms frame it takes. A step or frame that allocates stops the benchmark with an error.

#include "bench/BENCH_ConsoleDevice.h"
#include "bench/BENCH_DisplayList.h"

#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/ui/OV_PlayerHUD.h"

#include "platform/host/EE_Memory.h"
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
constexpr int c_near = 50;
constexpr double c_frameSeconds = 1.0 / 30.0;

void BM_PlayerHUDStepAndFrame(benchmark::State& state)
{
    spRenderDevice_PlayStation2& device = benchConsoleDevice();
    spImmediate::SetDevice(&device);
    shGameConfig config;
    shRandom random;
    ovMetaGameTransientData::Startup();
    ovMetaGameTransientData::SetPlayerHealth(0, 70.0f);
    ovGame::SetStepTime(1.0f / 30.0f);
    {
        ovPlayerCreature player(nullptr);
        for (int32_t weapon = 4; weapon >= 0; --weapon)
            player.GetInventory().SetCurrentWeapon(weapon, 3);
        std::vector<std::unique_ptr<ovTest::RecordingCreature>> creatures;
        for (int i = 0; i < c_creatures; ++i)
        {
            const float angle = 0.5f * static_cast<float>(i);
            const float distance = i < c_near ? 3.0f + 0.4f * static_cast<float>(i) : 40.0f + static_cast<float>(i);
            creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
            creatures.back()->PlaceAt(mlVector3D(distance * std::cos(angle), distance * std::sin(angle), 0.0f));
            creatures.back()->SetHealth(10.0f, 10.0f);
            creatures.back()->SetTargetable(true, true);
            ovCreatureSystem::SpawnCreature(creatures.back().get(), 0);
        }
        ovPlayerHUD hud;
        hud.SetPlayer(&player, 0);
        benchDisplayList list(c_listBytes);
        // Past the opening fade, and the carousel settled.
        for (int i = 0; i < 40; ++i)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            hud.Update(1.0f / 30.0f);
            hud.Render();
            spPS2Internal_CloseDisplayList();
        }
        const uint32_t free = kswMemoryAllocator::GetTotalFree();
        const uint64_t mallocs = ee::MallocCount();
        bool allocated = false;
        for (auto _ : state)
        {
            spPS2Internal_OpenDisplayList(list.bytes, c_listBytes);
            hud.Update(1.0f / 30.0f);
            hud.Render();
            spPS2Internal_CloseDisplayList();
            benchmark::ClobberMemory();
            allocated = allocated || kswMemoryAllocator::GetTotalFree() != free || ee::MallocCount() != mallocs;
        }
        if (allocated)
            state.SkipWithError("the HUD allocated");
        for (auto& creature : creatures)
            ovCreatureSystem::RemoveFromActiveList(creature.get(), false);
    }
    ovPlayerManager::Shutdown();
    ovMetaGameTransientData::Shutdown();
    spImmediate::SetDevice(nullptr);
    state.counters["frameShare"] = benchmark::Counter(static_cast<double>(state.iterations()) * c_frameSeconds,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayerHUDStepAndFrame)->Unit(benchmark::kMicrosecond);

} // namespace
