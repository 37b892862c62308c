// library: orv_game
// One step of the player creature on the disc's demo level: the pad's stick read by the input
// manager, the controllable mode turning it into movement, the body's update and its frame record.
// Against a 33.3 ms frame the step should stay under 20 us.
// The body's own update with its eight animation controls on the demo agent: moving, aiming, shooting,
// rolling and taking hits in turn; under 50 us.
// The player's targeting over 100 creatures in play with 2 target points each, all in the forward cone,
// with the sort: under 200 us, and no allocation once the lists have grown (their capacity is
// checked). Its reference sorts the same 200 records alone.

#include "bench/BENCH_SourceDir.h"

#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/render/SP_TestVertexSet.h"

#include "game/actors/OV_ActorPool.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/player/OV_PlayerAnimationHandler.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"
#include "game/sound/OV_SoundList.h"
#include "game/sound/OV_SoundSystem3.h"

#include "platform/host/HOST_Clock.h"
#include "platform/lib/PAD_Pad.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/IL_Port.h"
#include "shell/OV_InputConfig.h"
#include "shell/OV_InputManager.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Platform.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace
{

constexpr float c_step = 1.0f / 25.0f;

void BM_PlayerStep(benchmark::State& state)
{
    const benchCheckoutDisc disc;
    {
        shGameConfig config;
        config.m_sceneDirectory = "levels/demo/";
        config.m_defaultScene = "demo";
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        spTest::TestRenderDevice device;
        spTest::UseMemoryVertexSets(device);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        auto textures = std::make_unique<spTextureArchiveSimple>();
        // The agent's boots' glow samples the game's random sequence as it loads.
        shRandom random;
        ovAnimationManager::Startup(nullptr, false);
        ovCollisionManager::Startup();
        ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
        // The body's footsteps are played; the sound layer runs without a driver.
        config.m_enableCantor = false;
        ovEvent::Startup();
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();

        // The command table the game shell fills: without it the sticks reach no command.
        ovInputConfigUtil::InitConfigMaps();
        auto input = std::make_unique<ovInputManager>();
        input->Startup(ovInputManagerSymbolMapConversion_None);
        input->SetCommandMode(ovInputCmdMode_InGame);
        padPorts::SetModel(0, padModel::DualShock2);
        padPorts::SetConnected(0, true);
        padPorts::SetAnalog(0, true);
        for (int i = 0; i < 8; ++i)
        {
            ee::IdleWait();
            input->Update(c_step);
        }
        // Running forward and turning: every branch of the stick's way to the body.
        padPorts::SetStick(0, host::PadLY, 0);
        padPorts::SetStick(0, host::PadLX, 200);

        {
            ovPlayerCreature player(nullptr);
            player.Initialise(nullptr);
            if (player.GetAnimationHandler() == nullptr)
                state.SkipWithError("no player body");
            for (auto _ : state)
            {
                input->Update(c_step);
                player.Update(c_step);
                // Far from the level's edge.
                if (player.GetPosition().x > 1000.0f)
                    player.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
                benchmark::DoNotOptimize(player.GetAnimationHandler()->GetLastUpdateData());
            }
            player.SetStatus(ovCreatureBase::StatusDead, false);
        }
        input->Shutdown();
        input.reset();
        ilPort::ClearRegistries();
        padPorts::Reset();
        ovSoundSystem3::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        ovEvent::Shutdown();
        ovCollisionManager::Shutdown();
        ovPlayerManager::Shutdown();
        ovAnimationManager::Shutdown();
        textures.reset();
        spSceneNodeFactory::Shutdown();
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
    }
}
BENCHMARK(BM_PlayerStep);

void BM_PlayerBodyUpdate(benchmark::State& state)
{
    const benchCheckoutDisc disc;
    {
        shGameConfig config;
        config.m_sceneDirectory = "levels/demo/";
        config.m_defaultScene = "demo";
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_GameConfig);
        ovMetaGameTransientData::Startup();
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Quin);
        spTest::TestRenderDevice device;
        spTest::UseMemoryVertexSets(device);
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        auto textures = std::make_unique<spTextureArchiveSimple>();
        // The agent's boots' glow samples the game's random sequence as it loads.
        shRandom random;
        ovAnimationManager::Startup(nullptr, false);
        config.m_enableCantor = false;
        ovEvent::Startup();
        ovSoundSystem3::Startup(60.0f);
        ovSoundSystem3::PostStartup();

        ovPlayerAnimationHandler* body = ovAnimationManager::GetActorPool()->GetPlayerActorFromPool();
        if (body == nullptr)
        {
            state.SkipWithError("no player body");
        }
        else
        {
            body->Initialise();
            body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
            int step = 0;
            for (auto _ : state)
            {
                // A second and a half of each: walking, running aimed and shooting, a roll, a hit.
                const int phase = (step / 36) % 4;
                const float angle = 0.05f * static_cast<float>(step);
                body->SetDirectionAndSpeed(mlVector3D(std::cos(angle), std::sin(angle), 0.0f),
                                           phase == 1 ? 5.0f : 2.0f);
                body->SetTargetPos(mlVector3D(10.0f * std::cos(-angle), 10.0f * std::sin(-angle), 1.5f), nullptr);
                if (phase == 1 && step % 6 == 0)
                    body->Shoot();
                else if (phase == 1)
                    body->Charge();
                if (phase == 2 && step % 36 == 0)
                    body->Dodge(mlVector3D(std::cos(angle), std::sin(angle), 0.0f));
                if (phase == 3 && step % 12 == 0)
                    body->TakeDamage(10, 0.5f, ovPlayerAnimationHandler::PainType_Light);
                body->Update(c_step);
                benchmark::DoNotOptimize(body->GetLastUpdateData());
                if (body->GetPosition().Magnitude() > 1000.0f)
                    body->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
                ++step;
            }
            ovAnimationManager::GetActorPool()->ReturnPlayerActorToPool(body);
        }
        ovSoundSystem3::Shutdown();
        ovSoundList::DestroyAllSoundProperties();
        ovEvent::Shutdown();
        ovPlayerManager::Shutdown();
        ovAnimationManager::Shutdown();
        textures.reset();
        spSceneNodeFactory::Shutdown();
        ovMetaGameTransientData::Shutdown();
        ovMetaGameTransientData::SetSubLevel(ovMetaGameSubLevel_None);
        ovTransientOptions::SetGameContext(ovGameContext_None);
    }
}
BENCHMARK(BM_PlayerBodyUpdate);

constexpr int c_targetCreatures = 100;

// Creature i stands ahead of the player at a distance and offset of its own, inside the cone.
mlVector3D TargetPoint(int i, int point)
{
    const float ahead = 3.0f + 0.37f * static_cast<float>(i);
    const float aside = (static_cast<float>(i % 9) - 4.0f) * 0.2f * (ahead / 2.0f + 0.22f) / 1.0f;
    return mlVector3D(ahead, aside * 0.9f, 1.0f + 0.5f * static_cast<float>(point));
}

void BM_PlayerTargeting(benchmark::State& state)
{
    std::vector<std::unique_ptr<ovTest::RecordingCreature>> creatures;
    for (int i = 0; i < c_targetCreatures; ++i)
    {
        creatures.push_back(std::make_unique<ovTest::RecordingCreature>(nullptr, ""));
        creatures.back()->MakeTarget(10.0f, i + 1);
        creatures.back()->SetTargetPoints({TargetPoint(i, 0), TargetPoint(i, 1)});
        ovCreatureSystem::SpawnCreature(creatures.back().get(), 0);
    }
    {
        ovPlayerCreature player(nullptr);
        player.UpdatePowerUpModePotentialTargets();
        if (player.GetPotentialTargetListCount() != 2 * c_targetCreatures)
            state.SkipWithError("creatures outside the cone");
        const ovPlayerCreature::TargetInfo* first = player.GetPotentialTargetInfoAtIndex(0);
        for (auto _ : state)
        {
            player.UpdatePowerUpModePotentialTargets();
            benchmark::DoNotOptimize(player.GetPotentialTargetAtIndex(0));
        }
        // The list kept its storage: nothing was allocated in the loop.
        if (player.GetPotentialTargetInfoAtIndex(0) != first)
            state.SkipWithError("the target list grew in the loop");
    }
    for (auto& creature : creatures)
        creature->TakeOutOfPlay();
    ovPlayerManager::Shutdown();
}
BENCHMARK(BM_PlayerTargeting);

void BM_PlayerTargetingSortOnly(benchmark::State& state)
{
    std::vector<ovPlayerCreature::TargetInfo> records(2 * c_targetCreatures);
    for (int i = 0; i < 2 * c_targetCreatures; ++i)
    {
        records[static_cast<size_t>(i)].m_localPosition = TargetPoint(i / 2, i % 2);
        records[static_cast<size_t>(i)].m_distance = records[static_cast<size_t>(i)].m_localPosition.Magnitude();
    }
    std::vector<ovPlayerCreature::TargetInfo> work = records;
    for (auto _ : state)
    {
        std::copy(records.begin(), records.end(), work.begin());
        std::sort(work.begin(), work.end(), &ovPlayerCreature::TargetInfo::CompareDistanceFromCenter);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_PlayerTargetingSortOnly);

} // namespace
