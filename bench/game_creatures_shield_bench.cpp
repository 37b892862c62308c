// library: orv_game
// Ten Ruvazuva shields at full strength (30 segments, 6 rings, as the Ruvazuva wears them), each
// updated and drawn once per iteration on the console device into a display list of its own, against
// copying as many bytes as that list holds; counter frameShare: the part of a 33.3 ms frame they take.
// Beside them one combat-grid move of the street B grid (to stay under 2 us), against the two cell
// look-ups it starts with.

#include "bench/BENCH_EffectView.h"

#include "tests/game/support/OV_RecordingCreature.h"

#include "game/creatures/kinds/OV_CreatureCombatGrid.h"
#include "game/creatures/kinds/OV_RuvazuvaShield.h"

#include "support/ML_Quaternion.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

constexpr int c_shields = 10;

uint32_t g_shieldBytes = 0;

ovRuvazuvaShield::ShieldTraits RuvazuvaTraits()
{
    return {1.15f, 30.0f, 6.0f, 80.0f, 0.2f, 0.2f, 0.3f, ovSoundList::Ruvazuva_Shield, 0xFF2020C8u, nullptr};
}

void BM_RuvazuvaShieldsStep(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-20.0f, 0.0f, 0.0f), true);
    std::vector<std::unique_ptr<ovRuvazuvaShield>> shields;
    for (int i = 0; i < c_shields; ++i)
    {
        auto shield = std::make_unique<ovRuvazuvaShield>(nullptr, RuvazuvaTraits());
        shield->SetPosition(mlVector3D(0.0f, static_cast<float>(i - c_shields / 2) * 2.5f, 0.0f));
        shield->Activate();
        for (int k = 0; k < 10; ++k)
            shield->Update();
        shields.push_back(std::move(shield));
    }
    g_shieldBytes = view.Run(state,
                             [&]
                             {
                                 for (auto& shield : shields)
                                 {
                                     shield->Update();
                                     shield->Render();
                                 }
                             });
}
BENCHMARK(BM_RuvazuvaShieldsStep)->Unit(benchmark::kMicrosecond);

void BM_RuvazuvaShieldsListCopy(benchmark::State& state)
{
    benchCopyListBytes(state, g_shieldBytes);
}
BENCHMARK(BM_RuvazuvaShieldsListCopy)->Unit(benchmark::kMicrosecond);

// The street B grid with the player in its middle and the creature walking round it.
struct StreetGrid
{
    StreetGrid()
        : grid(mlTransform(mlQuaternionIdentity, mlVector3D(-320.0f, 290.0f, 0.0f), 1.0f),
               mlVector3D(20.0f, 100.0f, 0.0f), 8, 40, 5)
    {
        target.PlaceAt(mlVector3D(-310.0f, 340.0f, 0.0f));
        grid.m_creature = &creature;
        grid.m_target = &target;
    }
    void Place(int i)
    {
        creature.PlaceAt(mlVector3D(-319.0f + static_cast<float>(i % 8) * 2.5f,
                                    291.0f + static_cast<float>(i % 40) * 2.5f, 0.0f));
    }

    shRandom random;
    ovTest::RecordingCreature creature;
    ovTest::RecordingCreature target;
    ovCreatureCombatGrid grid;
};

void BM_CombatGridCalculateNewMove(benchmark::State& state)
{
    StreetGrid street;
    int i = 0;
    for (auto _ : state)
    {
        street.Place(i++);
        benchmark::DoNotOptimize(street.grid.CalculateNewMove());
        benchmark::DoNotOptimize(street.grid.GetChosenCell());
    }
}
BENCHMARK(BM_CombatGridCalculateNewMove)->Unit(benchmark::kNanosecond);

void BM_CombatGridCellLookUps(benchmark::State& state)
{
    StreetGrid street;
    int i = 0;
    for (auto _ : state)
    {
        street.Place(i++);
        benchmark::DoNotOptimize(street.grid.CellOf(street.creature.GetPosition()));
        benchmark::DoNotOptimize(street.grid.CellOf(street.target.GetPosition()));
    }
}
BENCHMARK(BM_CombatGridCellLookUps)->Unit(benchmark::kNanosecond);

} // namespace
