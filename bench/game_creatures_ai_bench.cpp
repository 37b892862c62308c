// library: orv_game
// One creature-system step of 300 sleeping AI creatures, each with a body, a proximity and sight: on
// each step the seventh of them whose spawn ID matches the step runs the distance test, the scan of
// the active list for alerted neighbours and the sight test, none of which wakes it. The frame is
// 33.3 ms; the heap allocations of a step are counted.

#include "bench/BENCH_HostFolder.h"

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ScriptedAiCreature.h"
#include "tests/game/support/OV_ScriptedBody.h"
#include "tests/game/support/OV_TestLevelFiles.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureActivation.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int c_creatures = 300;
constexpr float c_step = 1.0f / 30.0f;

// A sleeper of the test kind without a body name: the system spawns it at once, and the bench gives
// it its body afterwards.
class Sleeper : public ovTest::ScriptedAiCreature
{
public:
    Sleeper(const dkObject* placement, ovTest::EventLog* log) : ScriptedAiCreature(placement, log, "") {}
};

void BM_SleepingAiCreaturesStep(benchmark::State& state)
{
    benchHostFolder folder("creatures_ai");
    shGameConfig config;
    ovMetaGameTransientData::Startup();
    ovEvent::Startup();
    folder.Write("creature.tmd", ovTest::CommandNodeDictionaryText());
    folder.Write("level.tdb", ovTest::CommandNodeDatabaseText({}));
    ovCreatureSystem::Startup("level");

    // The player stands at the origin, behind every creature: they face +x from x 8 to 14.
    ovTest::RecordingCreature player;
    player.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    ovPlayerManager::GetInstance()->RegisterPlayer(player);

    ovTest::EventLog log;
    std::vector<std::unique_ptr<dkObject>> placements;
    std::vector<std::unique_ptr<ovTest::ScriptedBody>> bodies;
    std::vector<Sleeper*> sleepers;
    for (int i = 0; i < c_creatures; ++i)
    {
        placements.push_back(std::make_unique<dkObject>());
        dkObject& placement = *placements.back();
        placement.SetId(static_cast<unsigned short>(1000 + i));
        const float angle = 0.8f * (static_cast<float>(i) / c_creatures - 0.5f);
        const float radius = 8.0f + 6.0f * static_cast<float>(i % 7) / 7.0f;
        placement.AddData("Position", mlVector3D(radius * std::cos(angle), radius * std::sin(angle), 0.0f));
        placement.AddData("ActivationProximity", 5.0f);
        auto* sleeper = new Sleeper(&placement, &log);
        ovCreatureSystem::AddCreature(sleeper);
        ovCreatureSystem::SpawnCreature(sleeper, 0);
        bodies.push_back(std::make_unique<ovTest::ScriptedBody>(&log));
        sleeper->Initialise(bodies.back().get());
        sleepers.push_back(sleeper);
    }
    ovCreatureSystem::Update(c_step);

    int allocations = 0;
    for (auto _ : state)
    {
        kswTest::AllocationCounter counter;
        ovCreatureSystem::Update(c_step);
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    int awake = 0;
    for (Sleeper* sleeper : sleepers)
        awake += sleeper->GetActivation().HasBeenActivated() ? 1 : 0;
    if (awake != 0 || ovCreatureSystem::GetTotalActive() != c_creatures)
        state.SkipWithError("a sleeper woke or left play");
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    for (Sleeper* sleeper : sleepers)
        sleeper->SetStatus(ovCreatureBase::StatusDead, false);
    ovCreatureSystem::Shutdown();
    ovPlayerManager::Shutdown();
    ovEvent::Shutdown();
    dkDictionaryManager::Shutdown();
    ovMetaGameTransientData::Shutdown();
}
BENCHMARK(BM_SleepingAiCreaturesStep)->Unit(benchmark::kMicrosecond);

} // namespace
