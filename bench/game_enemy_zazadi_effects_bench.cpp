// library: orv_game
// The Zazadi bolt's and the little Zazadi's effects on the console device: each iteration steps and
// draws ten bolt trail-ring effects following moving points, ten ribbon-trail sets of 16 particles in
// each of the four render modes, six shockwave rings and two spherical trail sets, restarting what
// ended. Against a 33.3 ms frame it should stay under 1 ms; the engine heap's allocations of the steps
// are counted (none are allowed) after the first frame has grown the rings' shared vertex store.

#include "bench/BENCH_EffectView.h"

#include "tests/support/KSW_AllocationCounter.h"

#include "game/enemyweapons/OV_RibbonTrailParticles.h"
#include "game/enemyweapons/zazadi/OV_ZazadiBoltTrailRings.h"
#include "game/enemyweapons/zazadi/OV_ZazadiImpactEffects.h"

#include <cmath>
#include <memory>
#include <vector>

namespace
{

constexpr int c_ribbonSets = 10;
constexpr int c_ribbonParticles = 16;

void StartRibbons(ovRibbonTrailParticles& ribbons, int set)
{
    ribbons.Begin();
    for (int i = 0; i < ribbons.GetParticleCount(); ++i)
    {
        auto& particle = ribbons.GetParticle(i);
        particle.m_active = true;
        particle.m_body.SetPosition(
            mlVector3D(0.0f, static_cast<float>(set - 5), static_cast<float>(i) * 0.2f));
        particle.m_body.SetVelocity(mlVector3D(0.0f, 2.0f, 0.5f));
    }
}

void BM_ZazadiBoltAndExplosionEffects(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 2.0f), false);
    std::vector<std::unique_ptr<ovZazadiBoltTrailRings>> trails;
    std::vector<std::unique_ptr<ovRibbonTrailParticles>> ribbons;
    std::vector<std::unique_ptr<ovLilZazadiExplosionShockwaveRing>> shockwaves;
    std::vector<std::unique_ptr<ovLilZazadiExplosion2SphericalTrailParticles>> spheres;
    const mlVector3D flight(0.0f, 1.0f, 0.0f);
    for (int k = 0; k < 10; ++k)
    {
        trails.push_back(std::make_unique<ovZazadiBoltTrailRings>());
        trails.back()->Begin(mlVector3D(0.0f, static_cast<float>(k - 5), 1.0f), flight, 0.5f);
    }
    for (int mode = 0; mode < 4; ++mode)
        for (int set = 0; set < c_ribbonSets; ++set)
        {
            ribbons.push_back(std::make_unique<ovRibbonTrailParticles>(c_ribbonParticles));
            ribbons.back()->SetRenderMode(mode);
            ribbons.back()->SetWidth(0.1f);
            StartRibbons(*ribbons.back(), set);
        }
    for (int k = 0; k < 6; ++k)
        shockwaves.push_back(std::make_unique<ovLilZazadiExplosionShockwaveRing>());
    for (int k = 0; k < 2; ++k)
        spheres.push_back(std::make_unique<ovLilZazadiExplosion2SphericalTrailParticles>());
    int steps = 0;
    int allocations = 0;
    const auto frame = [&]
    {
        ++steps;
        for (auto& trail : trails)
        {
            const mlVector3D at = trail->m_centre + flight * (1.0f / 30.0f);
            trail->SetAttachedObjectPosition(at, flight);
            trail->Update();
            trail->Render();
        }
        for (size_t k = 0; k < ribbons.size(); ++k)
        {
            if (ribbons[k]->GetFrameCounter() >= 60)
                StartRibbons(*ribbons[k], static_cast<int>(k) % c_ribbonSets);
            ribbons[k]->Update();
            ribbons[k]->Render();
        }
        for (auto& ring : shockwaves)
        {
            if (!ring->IsActive())
                ring->Begin(mlVector3D(0.0f, 0.0f, 0.0f));
            ring->Update();
            ring->Render();
        }
        for (auto& sphere : spheres)
        {
            if (!sphere->IsActive())
                sphere->Begin(mlVector3D(0.0f, 2.0f, 1.0f));
            sphere->Update();
            sphere->Render();
        }
        if (steps % 300 == 0)
            for (auto& trail : trails)
                trail->m_centre.y -= 10.0f;
    };
    view.Run(state,
             [&]
             {
                 kswTest::AllocationCounter counter;
                 frame();
                 if (steps > 1)
                     allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
             });
    state.counters["allocations"] = allocations;
    if (allocations != 0)
        state.SkipWithError("a step allocated");
}
BENCHMARK(BM_ZazadiBoltAndExplosionEffects)->Unit(benchmark::kMicrosecond);

} // namespace
