// library: orv_game
// One step of the boid manager over both Vivizore flocks, 50 boids each (their capacity), all running
// with their flock round a player at the origin: each flock's centre, target and release, then its
// boids' neighbourhoods (every boid a neighbour of every other), steering and moves. Against a 33.3 ms
// frame the step should stay under 300 us; the heap allocations of the steps are counted (none are
// allowed).

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/support/KSW_AllocationCounter.h"

#include "game/creatures/kinds/OV_VivizoreFlock.h"
#include "game/player/OV_PlayerManager.h"

#include "shell/UT_Boid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int c_boidsPerFlock = 50;
constexpr float c_step = 1.0f / 30.0f;

void BM_VivizoreFlocksStep(benchmark::State& state)
{
    utBoidManager::Startup(20);
    ovTest::RecordingCreature player;
    player.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    ovPlayerManager::GetInstance()->RegisterPlayer(player);

    std::unique_ptr<ovVivizoreBoidGroup> flocks[2] = {std::unique_ptr<ovVivizoreBoidGroup>(ovVivizoreFlocks::MakeFlock(0)),
                                                     std::unique_ptr<ovVivizoreBoidGroup>(ovVivizoreFlocks::MakeFlock(1))};
    std::vector<std::unique_ptr<ovVivizoreBoid>> boids;
    for (int f = 0; f < 2; ++f)
    {
        // Releases far off: every boid stays with its flock.
        flocks[f]->SetReleaseTimer(1.0e9f);
        for (int i = 0; i < c_boidsPerFlock; ++i)
        {
            boids.push_back(std::make_unique<ovVivizoreBoid>());
            ovVivizoreBoid& boid = *boids.back();
            const float angle = 6.2831853f * static_cast<float>(i) / c_boidsPerFlock;
            const float radius = 8.0f + static_cast<float>(i % 5);
            boid.Initialise(mlVector3D(radius * std::cos(angle), radius * std::sin(angle), 0.0f),
                            mlVector3D(-std::sin(angle), std::cos(angle), 0.0f),
                            utBoidTraits(ovVivizoreBoid::c_speed, ovVivizoreBoid::c_turnRate), flocks[f].get());
            boid.SetActive(true);
            flocks[f]->AttachBoid(&boid);
        }
    }
    utBoidManager::Update(c_step);

    int allocations = 0;
    for (auto _ : state)
    {
        kswTest::AllocationCounter counter;
        utBoidManager::Update(c_step);
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
    if (flocks[0]->GetBoidCount() != c_boidsPerFlock || flocks[1]->GetBoidCount() != c_boidsPerFlock)
        state.SkipWithError("a flock lost a boid");
    for (auto& flock : flocks)
        flock.reset();
    boids.clear();
    ovPlayerManager::Shutdown();
    utBoidManager::Shutdown();
}
BENCHMARK(BM_VivizoreFlocksStep)->Unit(benchmark::kMicrosecond);

} // namespace
