// library: orv_game
// Simple actors on a small model (a collision sphere and a fulcrum under a root):
// - a sub-level's pool of 200 bodies built from its pool file, beside the reference of making the
//   200 bare animated models alone;
// - one simulation step of 100 bodies in play, each updating 8 commands, beside the reference of
//   updating the 800 commands directly.

#include "bench/BENCH_HostFolder.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorPool.h"
#include "game/actors/OV_ActorSimple.h"
#include "game/actors/animation/OV_AnimationManager.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/frontend/saves/OV_TransientOptions.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{

// World writes the pool file with a literal 200, so the two numbers must change together;
// otherwise the rate per body of the pool benchmark is wrong.
constexpr int c_poolBodies = 200;
constexpr int c_bodies = 100;
constexpr int c_commands = 8;
constexpr float c_step = 1.0f / 30.0f;

// The lambda fills the data once, on the first call, and each body is handed the address of the
// same static object. The prototype, source set and collision node names must equal the ones World
// sets, since a body is tied to its model by name.
const ovActorSimpleStaticData& BodyData()
{
    static ovActorSimpleStaticData s_data = []
    {
        ovActorSimpleStaticData data;
        data.m_prototypeName = "AnimProto_Bench";
        data.m_sourceSetName = "AnimSourceSet_Bench";
        data.m_collisionNodeName = "CollGeo_Body";
        data.m_collisionTypeName = "AlienEntity";
        return data;
    }();
    return s_data;
}

// A command that counts its steps.
class StepCommand : public ovCommandBase
{
public:
    // Sums elapsed time rather than counting calls: three steps of 1/30 leave about 0.1 here.
    void Update(float elapsed) override { m_time += elapsed; }
    void SnapStop() override {}
    bool IsActive() override { return false; }
    bool IsMoving() override { return false; }

    float m_time = 0.0f;
};

// The commands are members and AddCommand receives their addresses, so a body must stay where it
// was built; the benchmarks create each one on the heap and pass pointers around.
class BenchBody : public ovActorSimple
{
public:
    BenchBody()
    {
        PostBaseClassConstructor(&BodyData(), true);
        for (StepCommand& command : m_steps)
            AddCommand(&command);
    }
    // Runs while m_steps still exists. The commands are destroyed after this body and before the
    // ovActorSimple destructor, so clean-up that needs them has to happen in this call.
    ~BenchBody() override { PreBaseClassDestructor(); }

    static ovActorBase* Make() { return new BenchBody; }

    // The shape of every simple actor's update.
    void Update(float elapsed) override
    {
        // The negated comparison also catches a NaN health. A body whose death is already active
        // falls through and keeps updating its commands; otherwise it is marked dead and its
        // commands miss this step.
        if (!(GetHealth() > 0.0f) && !IsDeathActive())
        {
            SetDead(true);
            return;
        }
        UpdateAllCommands(elapsed);
        // Asked after the commands have run, so the answer belongs to this step and not to the
        // previous one.
        CollisionNodeSetStationary(!AnyCommandMoving());
    }

    StepCommand m_steps[c_commands];
};

// The libraries, the model's prototype and source set, and a pool file of 200 bodies.
class World
{
public:
    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(256, 8192, 256, 16);
        plCollisionScene::Startup();
        ovMetaGameTransientData::Startup();
        ovDifficultyData::Initialise();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);

        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Bench");
        auto* root = new spSceneNode;
        root->SetName("root");
        root->SetParent(m_prototype);
        auto* collision = new plxCollisionNode("", mlVector3D(0.0f, 0.0f, 1.0f), 1.0f);
        collision->SetName("CollGeo_Body");
        collision->SetParent(root);
        auto* fulcrum = new spSceneNode;
        fulcrum->SetName("Fulcrum");
        fulcrum->SetParent(root);
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Bench");

        // The pool file asks for bodies by class name, so the maker must be registered before a
        // pool is built for that entry to yield BenchBody objects.
        ovActorFactory::RegisterMaker(ovActorFactory::c_NameRiduri2, &BenchBody::Make);
        m_folder.Write("bench.pol", "~PoolData\n{\n\t1\n\t\"ovActorRiduri2\" 200\n}\n");
    }

    // Members are constructed before the constructor body, so the configuration and the folder
    // exist by the time the libraries start and the pool file is written.
    shGameConfig m_config;
    benchHostFolder m_folder{"actors"};
    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

World& TheWorld()
{
    // Built on the first call and then shared, so the libraries start once although the benchmark
    // library may call a function several times while it settles the iteration count.
    static World s_world;
    return s_world;
}

void BM_ActorPoolBuild200(benchmark::State& state)
{
    TheWorld();
    for (auto _ : state)
    {
        auto pool = std::make_unique<ovActorPool>("bench");
        benchmark::DoNotOptimize(pool.get());
        state.PauseTiming();
        // The explicit reset keeps destruction inside the pause; left to the end of the scope, it
        // would run after timing resumes.
        pool.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * c_poolBodies);
}
BENCHMARK(BM_ActorPoolBuild200)->Unit(benchmark::kMillisecond);

void BM_AnimationActorCreate200(benchmark::State& state)
{
    TheWorld();
    std::vector<bkAnimationActor*> actors;
    // Reserved once, and clear() keeps the capacity, so the timed loop never pays for the vector
    // growing.
    actors.reserve(c_poolBodies);
    for (auto _ : state)
    {
        for (int i = 0; i < c_poolBodies; ++i)
            actors.push_back(ovAnimationManager::CreateActor(BodyData().m_prototypeName, true));
        state.PauseTiming();
        for (bkAnimationActor* actor : actors)
            delete actor;
        actors.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * c_poolBodies);
}
BENCHMARK(BM_AnimationActorCreate200)->Unit(benchmark::kMillisecond);

void BM_ActorUpdate100x8(benchmark::State& state)
{
    TheWorld();
    std::vector<std::unique_ptr<BenchBody>> bodies;
    std::vector<std::unique_ptr<ovTest::RecordingCreature>> creatures;
    for (int i = 0; i < c_bodies; ++i)
    {
        bodies.push_back(std::make_unique<BenchBody>());
        creatures.push_back(std::make_unique<ovTest::RecordingCreature>());
        bodies.back()->Initialise(mlVector3D(static_cast<float>(i), 0.0f, 0.0f), mlQuaternionIdentity,
                                  creatures.back().get());
        bodies.back()->TeleportIn(static_cast<ovTeleportInType>(8));
    }
    for (auto _ : state)
        for (auto& body : bodies)
            body->Update(c_step);
    // Counts commands, not bodies: 100 bodies of 8 give 800 items per iteration, the same as the
    // direct reference, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * c_bodies * c_commands);
    // Locals are destroyed in reverse order, which would end the creatures first; clearing here
    // lets the bodies go while the creatures they were initialised with still exist.
    bodies.clear();
}
BENCHMARK(BM_ActorUpdate100x8);

void BM_CommandUpdate800(benchmark::State& state)
{
    std::vector<std::unique_ptr<StepCommand>> commands;
    // Calls go through base pointers, so the reference pays for virtual dispatch as well.
    std::vector<ovCommandBase*> list;
    for (int i = 0; i < c_bodies * c_commands; ++i)
    {
        commands.push_back(std::make_unique<StepCommand>());
        list.push_back(commands.back().get());
    }
    for (auto _ : state)
        for (ovCommandBase* command : list)
            command->Update(c_step);
    benchmark::DoNotOptimize(commands[0]->m_time);
    state.SetItemsProcessed(state.iterations() * c_bodies * c_commands);
}
BENCHMARK(BM_CommandUpdate800);

} // namespace
