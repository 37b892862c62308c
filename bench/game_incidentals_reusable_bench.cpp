// library: orv_game
// Streamlined scenery against a 33.3 ms frame: a step of 50 doors and 50 armed triggers with two
// players (half the doors open for them), and a trigger setting off a 12-piece breakable barrier in
// one step (the event fired, the debris taken from the scene's slots, launched and integrated). The
// heap allocations of each step are counted: neither takes anything.

#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int c_doors = 50;
constexpr int c_triggers = 50;
constexpr int c_pieces = 12;

class Street
{
public:
    Street()
    {
        kswSetTraceMask(0);
        ovGame::SetStepTime(1.0f / 30.0f);
        ovEvent::Startup();
        ovCollisionManager::Startup();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        m_scene = std::make_unique<ovIncidentalSceneInGame>();
        m_scene->Startup();
        m_scene->ReserveObjects(0);
        m_scene->ReserveStreamlinedObjects(c_doors + c_triggers + 2);
        m_first = std::make_unique<ovPlayerCreature>(nullptr);
        m_second = std::make_unique<ovPlayerCreature>(nullptr);
        m_first->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        m_second->SetPosition(mlVector3D(0.0f, 100.0f, 0.0f));
    }
    ~Street()
    {
        m_scene->DestroyAllObjects();
        m_scene->Shutdown();
        m_scene.reset();
        m_first.reset();
        m_second.reset();
        ovPlayerManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        ovCollisionManager::Shutdown();
        ovEvent::Shutdown();
    }

    // A prototype with the information texts, an opening clip when animated and a broken scene of
    // the pieces.
    void AddPrototype(const char* name, std::initializer_list<std::pair<const char*, const char*>> keys,
                      bool animated, int pieces)
    {
        ovIncidentalPrototype prototype;
        prototype.SetName(name);
        prototype.m_boundingBox = spBoundingBox(mlVector3D(-1, -1, 0), mlVector3D(1, 1, 2));
        prototype.m_scene = new spSceneNode;
        auto* information = new spInformationNode;
        information->SetName("Info");
        for (const auto& [key, value] : keys)
            information->GetString(kswString(key)) = value;
        information->SetParent(prototype.m_scene);
        if (animated)
        {
            auto* animation = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
            (new spSceneNode)->SetParent(animation);
            animation->SetParent(prototype.m_scene, spSceneNode::c_last);
            auto* clips = new bkAnimationSourceSet;
            clips->AddAnimationSource(new bkAnimationProcedural("open"));
            clips->SetParent(prototype.m_scene, spSceneNode::c_last);
        }
        if (pieces > 0)
        {
            auto* broken = new spSceneNode;
            for (int i = 0; i < pieces; ++i)
            {
                auto* piece = new spSceneNode;
                piece->SetPosition(mlVector3D(0.0f, 0.0f, 0.2f * static_cast<float>(i)));
                piece->SetParent(broken, spSceneNode::c_last);
            }
            prototype.m_alternativeScenes[0] = broken;
            prototype.m_alternativeSceneCount = 1;
        }
        m_scene->Prototypes().Add(prototype);
    }

    ovIncidentalObjectStreamlined* Add(const char* className, const char* prototype, const mlVector3D& at)
    {
        dkObject record;
        record.SetTypeName("IncidentalObject");
        utWrite(record, "Prototype", kswString(prototype));
        utWrite(record, "PrototypeIdentifier", kswString("Info"));
        utWriteLocalToWorld(record, mlTransform(mlQuaternionIdentity, at, 1.0f));
        ovIncidentalObjectStreamlined* object =
            ovIncidentalObjectFactory::CreateInstance(className, &record, *m_scene);
        m_scene->AddStreamlinedObject(*object);
        return object;
    }

    shGameConfig m_config;
    shRandom m_random;
    std::unique_ptr<ovIncidentalSceneInGame> m_scene;
    std::unique_ptr<ovPlayerCreature> m_first;
    std::unique_ptr<ovPlayerCreature> m_second;
};

void BM_FiftyDoorsAndFiftyTriggersStep(benchmark::State& state)
{
    Street street;
    street.AddPrototype("door", {{"OpenRadius", "3"}}, true, 0);
    street.AddPrototype("pad", {{"OpenRadius", "1"}, {"TriggerEvent", "Never"}}, false, 0);
    // Every other door stands where the first player is.
    for (int i = 0; i < c_doors; ++i)
        street.Add("door", "door",
                   i % 2 == 0 ? mlVector3D(1.0f, 0.0f, 0.0f)
                              : mlVector3D(50.0f, static_cast<float>(i), 0.0f));
    for (int i = 0; i < c_triggers; ++i)
        street.Add("trigger", "pad", mlVector3D(-50.0f, static_cast<float>(i), 0.0f));
    // The first step opens the near doors: that step counts too.
    int allocations = 0;
    for (auto _ : state)
    {
        kswTest::AllocationCounter counter;
        street.m_scene->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    int open = 0;
    for (int i = 0; i < c_doors; ++i)
        open += static_cast<ovIncidentalObjectStreamlined_LockableDoor*>(street.m_scene->StreamlinedObject(i))
                        ->m_wasOpen
                    ? 1
                    : 0;
    state.counters["open"] = open;
    state.counters["allocations"] = allocations;
    if (open != c_doors / 2)
        state.SkipWithError("the doors near the player did not open");
    else if (allocations != 0)
        state.SkipWithError("a door and trigger step allocated");
}
BENCHMARK(BM_FiftyDoorsAndFiftyTriggersStep)->Unit(benchmark::kMicrosecond);

void BM_TriggerBreaksTwelvePieceBarrier(benchmark::State& state)
{
    Street street;
    street.AddPrototype("planks", {{"EventName", "BreakPlanks"}, {"BarrierNumber", "1"}}, false, c_pieces);
    street.AddPrototype("pad", {{"OpenRadius", "3"}, {"TriggerEvent", "BreakPlanks"}}, false, 0);
    int allocations = 0;
    int pieces = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        street.Add("dBarrier", "planks", mlVector3D(5.0f, 0.0f, 0.0f));
        street.Add("trigger", "pad", mlVector3D(1.0f, 0.0f, 0.0f));
        state.ResumeTiming();
        {
            kswTest::AllocationCounter counter;
            street.m_scene->Update();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        state.PauseTiming();
        pieces = 0;
        for (int i = 0; i < street.m_scene->ObjectCount(); ++i)
            pieces += street.m_scene->Object(i)->IsActive() ? 1 : 0;
        street.m_scene->DestroyAllObjects();
        state.ResumeTiming();
    }
    state.counters["pieces"] = pieces;
    state.counters["allocations"] = allocations;
    if (pieces != c_pieces)
        state.SkipWithError("the barrier did not break into all its pieces");
    else if (allocations != 0)
        state.SkipWithError("a trigger breaking a barrier allocated");
}
BENCHMARK(BM_TriggerBreaksTwelvePieceBarrier)->Unit(benchmark::kMicrosecond);

} // namespace
