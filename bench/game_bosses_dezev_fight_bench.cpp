// library: orv_game
// One step of the Dezev's fight in the parallel laser's sweep, on its test figure, stepped and drawn on
// the console device: the creature's laser-parallel mode waiting on the special command, the command
// sweeping the two gun tentacles and shooting (eight held-trigger guns and tazers on recording
// weapons), the body's move, turn, tentacles and lag, and the two laser tentacles' cage beams updated
// and drawn. Against a 33.3 ms frame (counter frameShare) a step should stay under 150 us; the heap
// allocations of 100 steps and frames are counted and must be none.

#include "bench/BENCH_EffectView.h"
#include "bench/BENCH_SoundBed.h"

#include "tests/game/support/OV_DezevModel.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/bosses/dezev/OV_ActorDezev.h"
#include "game/bosses/dezev/OV_CreatureDezev.h"
#include "game/bosses/dezev/OV_DezevLaserAttacks.h"
#include "game/bosses/dezev/OV_DezevTentacle.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/enemyweapons/dezev/OV_DezevCageBeam.h"
#include "game/materials/OV_RenderStateBlockArchive.h"
#include "game/particles/OV_ScheduledObjectArchive.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <memory>

namespace
{

constexpr float c_step = 1.0f / 30.0f;
constexpr int c_warmUpSteps = 60;

void BM_DezevFightInTheParallelLaserSweep(benchmark::State& state)
{
    shGameConfig config;
    benchEffectView view(mlVector3D(-30.0f, 0.0f, 4.0f), false);
    bkAnimationManager::Startup();
    plCollisionManager::Startup(64, 256, 64, 16);
    plCollisionScene::Startup();
    ovDifficultyData::Initialise();
    ovEvent::Startup();
    {
        benchSoundBed sound{"~SoundList\n{\n1\n~Dezev_Glob_01\n{\nMinDist:        \t1\nVolume:         \t1\n"
                            "MinPitchBend:   \t1\nMaxPitchBend:   \t1\n\"Dezev_Glob_01\"\n}\n}\n",
                            "dezev"};
        ovTest::RecordingWeapons weapons;
        weapons.Start({ovWeaponSystem::WeaponType_DezevCaronaProjectile, ovWeaponSystem::WeaponType_DezevGreenProjectile,
                       ovWeaponSystem::WeaponType_DezevFireyProjectile, ovWeaponSystem::WeaponType_QueenMelee},
                      3, 1000000, 12);
        auto blocks = std::make_unique<ovRenderStateBlockArchive>();
        const ovScheduledObjectDistribution table[] = {
            {&ovDezevCageBeam::CreationMethod, "ovDezevCageBeam", 2},
        };
        auto archive = std::make_unique<ovScheduledObjectArchive>(table, static_cast<int32_t>(std::size(table)));
        auto model = std::make_unique<ovTest::DezevModel>();
        auto player = std::make_unique<ovPlayerCreature>(nullptr);
        player->SetPosition(mlVector3D(40.0f, 0.0f, 0.0f));

        auto body = std::make_unique<ovActorDezev>();
        auto creature = std::make_unique<ovCreatureDezev>(nullptr);
        // The creature puts the body in play at its start place, the origin.
        creature->Initialise(body.get());
        body->GetActor()->SetParent(&view.GetScene(), spSceneNode::c_last);
        // The rotation's laser parallel, its special command started and in its sweep.
        ovAiModeDezevAttackLaserParallel& mode = creature->GetLaserParallel();
        mode.Call(nullptr);
        mode.SetState(3);
        body->StartSpecific(0);
        auto& laser = *static_cast<ovAttack_ParallelLaser*>(body->GetSpecial(0));
        laser.SetState(2);
        body->EnableTentacleLaser(2, true);
        body->EnableTentacleLaser(3, true);
        auto frame = [&]
        {
            // Round the three sweeps again once they end.
            if (laser.GetState() > 7)
                laser.SetState(5);
            ovTest::DezevModel::StepClips(*body->GetActor(), c_step);
            creature->Update(c_step);
            for (int i = 0; i < ovActorDezev::c_tentacleCount; ++i)
                body->GetTentacle(i)->Update();
            archive->Update();
            archive->Render();
        };
        view.RunCountingAllocations(state, frame, c_warmUpSteps);
        state.counters["beams"] = archive->GetSet(0).m_activeCount;
        state.counters["laserState"] = laser.GetState();
        creature.reset();
        body.reset();
        player.reset();
        archive.reset();
        blocks.reset();
    }
    ovPlayerManager::Shutdown();
    ovEvent::Shutdown();
    plCollisionScene::Shutdown();
    plCollisionManager::Shutdown();
    bkAnimationManager::Shutdown();
}
BENCHMARK(BM_DezevFightInTheParallelLaserSweep)->Unit(benchmark::kMicrosecond);

} // namespace
