// library: orv_game
// One simulation step of the Zazadi's body on its test figure in stage three: the teleport cycle with
// its ten little Zazadis flying, the eight wall batteries ordered to shoot in their patterns, and the
// pulse over 250 effects and 200 mesh surfaces; the figures' clips, then the body's update. Beside it
// the reference of the clips alone. Against a 33.3 ms frame one update should stay under 200 us; the
// heap allocations of a hundred steps are counted (none are allowed).

#include "bench/BENCH_CountedRuns.h"
#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_ZazadiModel.h"

#include "game/bosses/zazadi/OV_ActorLittleZazadi.h"
#include "game/bosses/zazadi/OV_ActorZazadi.h"
#include "game/bosses/zazadi/OV_ZazadiBatteries.h"
#include "game/core/OV_Event.h"
#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr float c_step = 1.0f / 30.0f;

// The libraries, the sound system over the Zazadi's glow and its figures with the effects asked for.
struct World
{
    shGameConfig config;
    shRandom random;
    benchSoundBed sound{benchSoundListText({"Vuzado_Glow"}), "zazadi"};
    std::unique_ptr<ovTest::ZazadiModel> model;

    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(64, 256, 64, 16);
        plCollisionScene::Startup();
        ovEvent::Startup();
        // Three sprites and one surface of the figure's own, the rest up to the limits.
        model = std::make_unique<ovTest::ZazadiModel>("", ovActorZazadi::c_maxEffects - 3,
                                                      ovActorZazadi::c_maxMeshes - 1);
    }
};

World& TheWorld()
{
    static World s_world;
    return s_world;
}

void Run(benchmark::State& state, bool update)
{
    TheWorld();
    ovTest::RecordingCreature creature{nullptr, "ovActorZazadi"};
    ovTest::RecordingCreature player;
    ovPlayerManager::GetInstance()->RegisterPlayer(player);
    player.PlaceAt(mlVector3D(-15.0f, 0.0f, 0.0f));
    auto body = std::make_unique<ovActorZazadi>();
    body->Initialise(mlVector3DZero, mlQuaternionIdentity, &creature);
    body->SetStage(&ovActorZazadi::StageThree);
    for (int i = 0; i < ovActorZazadi::c_batteries; ++i)
        body->GetBattery(i)->SetMode(&ovActorZazadiBattery::ClosedMode);
    for (int i = 0; i < ovActorZazadi::c_littleZazadis; ++i)
        body->GetLittleZazadi(i)->Release(mlVector3D(0.0f, 0.0f, 1.25f), mlVector3D(-1.0f, 0.0f, 0.0f));

    auto step = [&]()
    {
        ovTest::ZazadiModel::StepClips(*body->GetActor(), c_step);
        for (int i = 0; i < ovActorZazadi::c_batteries; ++i)
            ovTest::ZazadiModel::StepClips(*body->GetBattery(i)->GetActor(), c_step);
        for (int i = 0; i < ovActorZazadi::c_littleZazadis; ++i)
            ovTest::ZazadiModel::StepClips(*body->GetLittleZazadi(i)->GetActor(), c_step);
        if (!update)
            return;
        // Kept in stage three with every battery shooting.
        body->SetHealth(60.0f);
        for (int i = 0; i < ovActorZazadi::c_batteries; ++i)
        {
            ovActorZazadiBattery* battery = body->GetBattery(i);
            if (battery->GetMode() != &ovActorZazadiBattery::ShootMode)
            {
                battery->m_shootDelay = 0.5f;
                battery->m_shootDuration = 1.0f;
                battery->SetMode(&ovActorZazadiBattery::ShootMode);
            }
        }
        body->Update(c_step);
    };
    for (int warm = 0; warm < 60; ++warm)
        step();
    benchRunCountingAllocations(state, step);
    body->Uninitialise();
    body.reset();
    ovPlayerManager::Shutdown();
}

void BM_ZazadiUpdate(benchmark::State& state)
{
    Run(state, true);
}
BENCHMARK(BM_ZazadiUpdate)->Unit(benchmark::kMicrosecond);

void BM_ZazadiClipsOnly(benchmark::State& state)
{
    Run(state, false);
}
BENCHMARK(BM_ZazadiClipsOnly)->Unit(benchmark::kMicrosecond);

} // namespace
