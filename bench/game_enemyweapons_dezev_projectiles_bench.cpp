// library: orv_game
// The Dezev's green and carona shots in the air at once 30 in front of the camera, stepped and drawn on
// the console device: 30 green bolts with their ribbon trails (burning up with their smoke when a bolt is
// relaunched) and 30 caronas with their retina shifts, each relaunched every one and a half seconds or
// when it ends. One step and one frame against the 33.3 ms frame (counter frameShare): it should stay
// under 1 ms. The heap allocations of 100 steps and frames are counted and must be none.

#include "bench/BENCH_DisplayList.h"
#include "bench/BENCH_EffectView.h"

#include "game/core/OV_DependancyManager.h"
#include "game/enemyweapons/dezev/OV_DezevCaronaProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectile.h"
#include "game/enemyweapons/dezev/OV_DezevGreenProjectileTrail.h"
#include "game/enemyweapons/dezev/OV_RetinaShift.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/device/ps2/SP_PS2DisplayList.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

namespace
{

using E = ovGraphicsEventsManager;

constexpr float c_step = 1.0f / 30.0f;
constexpr int c_warmUpSteps = 60;
constexpr int c_each = 30;

void BM_DezevProjectilesInTheAir(benchmark::State& state)
{
    shGameConfig config;
    benchEffectView view(mlVector3DZero, false);
    plCollisionManager::Startup(256, 4096, 16, 16);
    plCollisionScene::Startup();
    spxEffectManager::Startup();
    spxEffectManager::SetAllowUpdateViaSceneTree(false);
    auto group = std::make_unique<ovWorldSpaceEffectGroup>();
    auto blocks = std::make_unique<ovRenderStateBlockArchive>();
    static const ovEmitterStemDistribution c_stems[] = {{200, 24, ovParticleEmitterType_Rotate, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, static_cast<int32_t>(std::size(c_stems)));
    ovDependancyManager::Startup();
    ovDependancyManager::Instance()->ReserveEventEffects(E::EventType_DezevGreenProjectileTrailBurnUp, 2 * c_each);
    E::Startup();
    const ovScheduledObjectDistribution table[] = {
        {&ovDezevGreenProjectileTrail::CreationMethod, "ovDezevGreenProjectileTrail", 2 * c_each},
        {&ovRetinaShift::CreationMethod, "ovRetinaShift", c_each},
    };
    auto archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
    {
        std::unique_ptr<ovDezevGreenProjectile> bolts[c_each];
        std::unique_ptr<ovDezevCaronaProjectile> caronas[c_each];
        const mlVector3D launch(30.0f, -10.0f, -3.0f);
        const mlQuaternion along = mlQuaternionFromVectorRotation(mlVectorX, mlVector3D(0.0f, 1.0f, 0.0f));
        for (int i = 0; i < c_each; ++i)
        {
            bolts[i] = std::make_unique<ovDezevGreenProjectile>();
            caronas[i] = std::make_unique<ovDezevCaronaProjectile>();
        }
        int step = 0;
        auto frame = [&]
        {
            for (int i = 0; i < c_each; ++i)
            {
                const mlVector3D lane(0.0f, 0.0f, 0.2f * static_cast<float>(i));
                if ((step + i) % 45 == 0 || !bolts[i]->Update(c_step))
                {
                    bolts[i]->Cleanup();
                    bolts[i]->Setup(nullptr, launch + lane, along);
                }
                if ((step + i) % 45 == 20 || !caronas[i]->Update(c_step))
                {
                    caronas[i]->Cleanup();
                    caronas[i]->Setup(nullptr, launch + lane + mlVector3D(2.0f, 0.0f, 0.0f), along);
                }
            }
            spxEffectManager::Update(c_step);
            archive->Update();
            for (auto& bolt : bolts)
                bolt->Render();
            for (auto& carona : caronas)
                carona->Render();
            group->Render();
            archive->Render();
            ++step;
        };
        view.RunCountingAllocations(state, frame, c_warmUpSteps);
        state.counters["trails"] = archive->GetSet(0).m_activeCount;
        state.counters["retinaShifts"] = archive->GetSet(1).m_activeCount;
        for (auto& bolt : bolts)
            bolt->Cleanup();
        for (auto& carona : caronas)
            carona->Cleanup();
    }
    archive.reset();
    E::Shutdown();
    ovDependancyManager::Shutdown();
    stems.reset();
    blocks.reset();
    group.reset();
    spxEffectManager::Startup();
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
}
BENCHMARK(BM_DezevProjectilesInTheAir)->Unit(benchmark::kMicrosecond);

} // namespace
