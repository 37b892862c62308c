// library: orv_game
// One simulation step of N biped walkers steering around creatures (N = 16, 64, 256), with N more
// creatures standing among them in the creature system's active list, beside the reference of the
// same walkers walking without avoidance. The frame is 33.3 ms; 64 walkers should take under 250 us.

#include "game/actors/OV_ActorBase.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_CreatureBase.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationManager.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

// Builds a crowd once per benchmark call and then times its steps alone. TheWorld starts the
// libraries and names the prototype the walkers are made from; Crowd lays out walkers and standing
// creatures, and its Step hands c_step to each walker's Update. Add ties a Body, its placement
// data and a creature together by raw pointers, which Crowd keeps valid for as long as they are
// used. Both benchmarks fill the creature system alike and differ in the walker class alone, so
// the gap between their times is the cost of avoidance.
constexpr float c_step = 1.0f / 30.0f;

// A body of one animation actor, or of a plain node for the creatures that stand.
class Body : public ovActorBase
{
public:
    explicit Body(bkAnimationActor* actor) : m_actor(actor) {}

    // The place and orientation are ignored, so whoever builds a Body must position its node
    // separately.
    void Initialise(const mlVector3D&, const mlQuaternion&, ovCreatureBase* creature) override { m_creature = creature; }
    void Uninitialise() override { m_creature = nullptr; }
    void Update(float) override {}
    float GetHealth() const override { return 1.0f; }
    void SetHealth(float) override {}
    float GetMaxHealth() const override { return 1.0f; }
    bool IsDead() const override { return false; }
    ovCreatureBase* GetCreature() override { return m_creature; }
    void SetActive(bool) override {}
    mlVector3D GetPosition() override { return Node()->GetPosition(); }
    mlQuaternion GetOrientation() override { return Node()->GetOrientation(); }
    mlTransform GetTransform() override { return Node()->GetLocalToParentTransformOrIdentity(); }
    spSceneNode* GetNode() override { return Node(); }
    bkAnimationActor* GetActor() override { return m_actor; }
    ovSceneNodeHeightMapHelper* GetHeightMapHelper() override { return nullptr; }
    bool ValidTarget() const override { return false; }
    int GetTargetPositionCount() override { return 0; }
    bool GetTargetPosition(int, mlVector3D&) override { return false; }

    // Position, orientation and transform are all read through here, so a body without an actor
    // answers from its own m_node.
    spSceneNode* Node() { return m_actor != nullptr ? static_cast<spSceneNode*>(m_actor) : &m_node; }

    bkAnimationActor* m_actor;
    spSceneNode m_node;
    ovCreatureBase* m_creature = nullptr;
};

class World
{
public:
    World()
    {
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        ovGame::SetStepTime(c_step);
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        // Crowd passes this same name to CreateActor; the two strings must stay equal.
        m_prototype->SetName("AnimProto_Walker");
        auto* root = new spSceneNode;
        root->SetName("root");
        root->SetParent(m_prototype);
    }
    bkAnimationPrototype* m_prototype;
};

World& TheWorld()
{
    // Built on the first call and shared by later ones, so the start-up calls run once however
    // often the benchmarks are entered.
    static World s_world;
    return s_world;
}

// N walkers on a grid 1.5 apart heading far along X, N creatures standing between them.
class Crowd
{
public:
    Crowd(int count, bool avoid)
    {
        // Called for its side effect: the libraries and the prototype must exist before the first
        // CreateActor.
        TheWorld();
        m_data.m_walkSpeed = 2.5f;
        m_data.m_animationSpeedFactor = 1.0f;
        m_data.m_footstepSound = 0;
        // Rounded up so that a count that is not a square still fits: 16 gives 4 columns, while 17
        // would give 5.
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
        for (int i = 0; i < count; ++i)
        {
            const mlVector3D place(1.5f * static_cast<float>(i % side), 1.5f * static_cast<float>(i / side), 0.0f);
            bkAnimationActor* actor = bkAnimationManager::CreateActor("AnimProto_Walker");
            actor->SetPosition(place);
            m_actors.push_back(actor);
            Body* body = Add(actor, place);
            // Each walker gets its own copy of the shared settings because m_actor differs. The
            // copy sits on the heap, so the pointer given to the walker survives growth of
            // m_records.
            m_records.push_back(std::make_unique<ovMoveBipedStaticData>(m_data));
            m_records.back()->m_actor = body;
            if (avoid)
                m_walkers.push_back(std::make_unique<ovMoveBipedWithCreatureAvoidance>(actor, m_records.back().get()));
            else
                m_walkers.push_back(std::make_unique<ovMoveBiped>(actor, m_records.back().get()));
            // The goal is far enough away that walkers should not arrive during a run: at 2.5
            // units a second a step covers about 0.083, or some 1.2 million steps for the whole
            // way.
            m_walkers.back()->Start(place + mlVector3D(100000.0f, 0.0f, 0.0f), 1.0f, 1.0f);
            Body* other = Add(nullptr, place + mlVector3D(0.75f, 0.75f, 0.0f));
            // Add puts the place in the creature data but not in the node, so the node is set
            // here, at the middle of a grid cell.
            other->m_node.SetPosition(place + mlVector3D(0.75f, 0.75f, 0.0f));
        }
        // One untimed step keeps whatever a walker does on its first Update out of the
        // measurement.
        Step();
    }
    ~Crowd()
    {
        // Walkers go first because they were given pointers to the actors and records. The actors,
        // held as raw pointers, are deleted last, after the bodies that refer to them.
        m_walkers.clear();
        for (auto& creature : m_creatures)
        {
            // The active list belongs to the creature system and outlasts this crowd, so a
            // creature must leave it before it is destroyed. The next crowd would otherwise share
            // the list with dangling entries.
            ovCreatureSystem::RemoveFromActiveList(creature.get(), false);
            creature->ReleaseActor();
        }
        m_creatures.clear();
        m_bodies.clear();
        for (bkAnimationActor* actor : m_actors)
            delete actor;
    }

    void Step()
    {
        for (auto& walker : m_walkers)
            walker->Update(c_step);
    }

private:
    Body* Add(bkAnimationActor* actor, const mlVector3D& place)
    {
        // Bodies, data and creatures are held by unique_ptr so that the raw pointers passed around
        // below stay valid when the vectors grow.
        m_bodies.push_back(std::make_unique<Body>(actor));
        auto creature = std::make_unique<ovCreatureBase>(nullptr);
        m_places.push_back(std::make_unique<ovInitialCreatureData>());
        m_places.back()->SetPosition(place);
        creature->SetCreatureData(m_places.back().get());
        ovCreatureSystem::SpawnCreature(creature.get(), 0);
        creature->Initialise(m_bodies.back().get());
        m_creatures.push_back(std::move(creature));
        return m_bodies.back().get();
    }

    ovMoveBipedStaticData m_data;
    std::vector<bkAnimationActor*> m_actors;
    std::vector<std::unique_ptr<Body>> m_bodies;
    std::vector<std::unique_ptr<ovInitialCreatureData>> m_places;
    std::vector<std::unique_ptr<ovCreatureBase>> m_creatures;
    std::vector<std::unique_ptr<ovMoveBipedStaticData>> m_records;
    std::vector<std::unique_ptr<ovMoveBiped>> m_walkers;
};

void BM_AvoidingWalkersStep(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        crowd.Step();
    // Items are walker steps: 10 iterations with 64 walkers count as 640, which makes the rates of
    // different crowd sizes comparable.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AvoidingWalkersStep)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_WalkersStep(benchmark::State& state)
{
    Crowd crowd(static_cast<int>(state.range(0)), false);
    for (auto _ : state)
        crowd.Step();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WalkersStep)->Arg(16)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

} // namespace
