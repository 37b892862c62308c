// library: orv_game
// Surface-point effects at play on one creature's set of 2,000 points: a burn-in with its slave, a
// gloop geyser, a turn to dust, a gloop flicker, a gloop skin burst and a watery one, each begun
// again as soon as it ends, stepped by the effect manager and drawn by the world-space group on the
// console device (2 ms allowed of the 33.3 ms frame). Neither the steps nor the starts may allocate.

#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_LiveParticles.h"
#include "bench/BENCH_SurfaceSet.h"

#include "game/core/OV_Game.h"
#include "game/particles/OV_EffectsManager.h"
#include "game/particles/OV_SurfaceParticleTestManager.h"
#include "game/particles/behaviours/OV_GloopSurfaceExplosionBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceBurnInBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceBurstBehaviours.h"
#include "game/particles/behaviours/OV_SurfaceFlickerBehaviours.h"
#include "game/particles/behaviours/OV_WateryGloopExplosionBehaviours.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_Scene.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Memory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

using Object = ovSurfaceParticleTestManager::SurfaceParticleObject;
constexpr Object c_object = benchSurfaceSet::c_object;
constexpr int c_points = 2000;

// The creature "Riduri" at the origin, 10 units ahead of the camera, its set a 2 x 2 patch of points facing the camera, the stems
// the six effects ask for, and the effects.
struct SurfaceScene
{
    SurfaceScene()
    {
        spxEffectManager::Startup();
        spxEffectManager::SetAllowUpdateViaSceneTree(false);
        ovGame::SetStepTime(1.0f / 30.0f);
        spxParticleEmitterBase::SetTimeStep(1.0f / 30.0f);
        spxEffectBase::s_isRootLevel = true;
        group = std::make_unique<ovWorldSpaceEffectGroup>();
        static const ovEmitterStemDistribution c_stems[] = {
            {38, 1, ovParticleEmitterType_Standard, nullptr},   {100, 2, ovParticleEmitterType_Standard, nullptr},
            {250, 1, ovParticleEmitterType_Standard, nullptr},  {300, 1, ovParticleEmitterType_Standard, nullptr},
            {1000, 1, ovParticleEmitterType_Standard, nullptr}, {150, 1, ovParticleEmitterType_Rotate, nullptr}};
        stems = std::make_unique<ovParticleGroupArchive>(c_stems, 6);
        body = new spSceneNode;
        body->SetName("Riduri");
        body->SetParent(&scene);
    }
    ~SurfaceScene()
    {
        burnIn.End();
        droplets.End();
        geyser.End();
        dust.End();
        gloop.End();
        skin.End();
        jets.End();
        stems.reset();
        group.reset();
        spxEffectManager::Startup();
    }

    ovParticleEmitterStem* Stem(const ovParticleEmitterBehaviour& behaviour)
    {
        return stems->FindStem(behaviour.Request());
    }
    // Begins every effect not running; the number running afterwards.
    int Restart()
    {
        const spColor colour(0.3f, 0.8f, 0.2f, 0.6f);
        ovParticleEmitterStem* stem = nullptr;
        if (!burnIn.CheckActive() && !droplets.CheckActive() && (stem = Stem(burnIn)) != nullptr)
        {
            burnIn.Begin(*stem, c_object, *body, 9);
            if ((stem = Stem(droplets)) != nullptr)
                droplets.Begin(*stem, burnIn);
        }
        if (!geyser.CheckActive() && (stem = Stem(geyser)) != nullptr)
            geyser.Begin(*stem, c_object, *body, colour, mlVector3D(0.0f, 1.0f, 0.0f), 9);
        if (!dust.CheckActive() && (stem = Stem(dust)) != nullptr)
            dust.Begin(*stem, c_object, *body, 9, 2);
        if (!gloop.CheckActive() && (stem = Stem(gloop)) != nullptr)
            gloop.Begin(*stem, c_object, *body, colour);
        if (!skin.CheckActive() && (stem = Stem(skin)) != nullptr)
            skin.Begin(*stem, c_object, body, nullptr, colour);
        if (!jets.CheckActive() && (stem = Stem(jets)) != nullptr)
            jets.Begin(*stem, c_object, body, nullptr, colour, mlVector3D(0.0f, 1.0f, 0.0f));
        int running = 0;
        for (const ovParticleEmitterBehaviour* b : {static_cast<const ovParticleEmitterBehaviour*>(&burnIn),
                                                   static_cast<const ovParticleEmitterBehaviour*>(&droplets),
                                                   static_cast<const ovParticleEmitterBehaviour*>(&geyser),
                                                   static_cast<const ovParticleEmitterBehaviour*>(&dust),
                                                   static_cast<const ovParticleEmitterBehaviour*>(&gloop),
                                                   static_cast<const ovParticleEmitterBehaviour*>(&skin),
                                                   static_cast<const ovParticleEmitterBehaviour*>(&jets)})
            running += b->CheckActive() ? 1 : 0;
        return running;
    }
    int Live() const { return benchLiveParticles(*stems) + benchLiveParticles(*stems, ovParticleEmitterType_Rotate); }

    shGameConfig config;
    shRandom random;
    benchSurfaceSet points{c_points};
    spScene scene;
    spSceneNode* body = nullptr;
    std::unique_ptr<ovWorldSpaceEffectGroup> group;
    std::unique_ptr<ovParticleGroupArchive> stems;
    ovParticleEmitterBehaviour_SurfaceLiquidBurnIn burnIn;
    ovParticleEmitterBehaviour_SurfaceLiquidBurnIn2 droplets;
    ovParticleEmitterBehaviour_GeyserGloopExplosionPhaseOne geyser;
    ovParticleEmitterBehaviour_TurnToDustPhaseThree dust;
    ovParticleEmitterBehaviour_TurnToGloopPhaseTwo gloop;
    ovParticleEmitterBehaviour_MediumGloopSurfaceExplosion skin;
    ovParticleEmitterBehaviour_WateryMediumGloopSurfaceExplosion jets;
};

void BM_SurfaceEffectsStepAndDraw(benchmark::State& state)
{
    benchEffectView view(mlVector3D(-10.0f, 0.0f, 0.0f), false);
    SurfaceScene scene;
    const int running = scene.Restart();
    for (int step = 0; step < 10; ++step)
    {
        spxEffectManager::Update(ovGame::GetStepTime());
        scene.Restart();
    }
    const int live = scene.Live();
    // Taken in the first frame: the view makes its display list first.
    uint32_t free = 0;
    bool measuring = false;
    bool allocated = false;
    view.Run(state, [&] {
        if (!measuring)
        {
            free = kswMemoryAllocator::GetTotalFree();
            measuring = true;
        }
        scene.Restart();
        spxEffectManager::Update(ovGame::GetStepTime());
        scene.group->Render();
        allocated = allocated || kswMemoryAllocator::GetTotalFree() != free;
    });
    if (allocated)
        state.SkipWithError("the step allocated");
    if (running != 7)
        state.SkipWithError("not every effect started");
    state.counters["effects"] = running;
    state.counters["particles"] = live;
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * live);
}
BENCHMARK(BM_SurfaceEffectsStepAndDraw)->Unit(benchmark::kMicrosecond);

} // namespace
