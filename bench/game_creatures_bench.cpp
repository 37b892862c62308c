// library: orv_game
// One creature-system step of 300 logic creatures in play, 50 of which ask for an attack token
// (10 usable tokens, so most asks scan every slot), with a creature waiting for its delayed spawn
// each step; the heap allocations of a step are counted.

#include "bench/BENCH_HostFolder.h"

#include "tests/game/support/OV_TestLevelFiles.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/incidentals/OV_PickupManager.h"

#include "files/DK_Dictionary.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

namespace
{

constexpr int c_creatures = 300;
constexpr int c_askers = 50;
constexpr int c_tokens = 10;
constexpr float c_step = 1.0f / 30.0f;

class Logic : public ovCreatureBase
{
public:
    Logic(float x, bool asks) : ovCreatureBase(nullptr), m_x(x), m_asks(asks) {}
    void Update(float) override
    {
        if (m_asks)
            m_attacking = ovCreatureSystem::CanAttackNow(this);
    }
    mlVector3D GetPosition() const override { return mlVector3D(m_x, 0.0f, 0.0f); }

    float m_x;
    bool m_asks;
    bool m_attacking = false;
};

// A creature with a body; without an actor pool its delayed spawn finds none and it waits again.
class Bodied : public ovCreatureBase
{
public:
    Bodied() : ovCreatureBase(nullptr) {}
    const kswString& GetActorName() const override
    {
        static const kswString s_name("ovActorRiduri2");
        return s_name;
    }
};

void BM_CreatureSystemUpdate(benchmark::State& state)
{
    benchHostFolder folder("creatures");
    shGameConfig config;
    ovMetaGameTransientData::Startup();
    folder.Write("creature.tmd", ovTest::CreatureDictionaryText());
    folder.Write("level.tdb", ovTest::CreatureDatabaseText({}));
    ovCreatureSystem::Startup("level");
    for (int i = 0; i < c_creatures; ++i)
    {
        auto* creature = new Logic(static_cast<float>(c_creatures - i), i % (c_creatures / c_askers) == 0);
        ovCreatureSystem::AddCreature(creature);
        ovCreatureSystem::SpawnCreature(creature, 0);
    }
    auto* waiting = new Bodied;
    ovCreatureSystem::AddCreature(waiting);
    ovDifficultyData::s_simAttackingCreatures = c_tokens;
    ovCreatureSystem::Update(c_step);

    int allocations = 0;
    for (auto _ : state)
    {
        ovCreatureSystem::SpawnCreatureDelayed(waiting);
        kswTest::AllocationCounter counter;
        ovCreatureSystem::Update(c_step);
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    if (ovCreatureSystem::GetTotalActive() != c_creatures)
        state.SkipWithError("creatures left play");
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    ovCreatureSystem::Shutdown();
    dkDictionaryManager::Shutdown();
    ovMetaGameTransientData::Shutdown();
}
BENCHMARK(BM_CreatureSystemUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
