// library: orv_game
// Streamlined scenery against a 33.3 ms frame: a step of 50 doors and 50 armed triggers with two
// players (half the doors open for them), and a trigger setting off a 12-piece breakable barrier in
// one step (the event fired, the debris taken from the scene's slots, launched and integrated); a
// Queen railing of 24 elements (12 posts) springing back from a swipe (50 us allowed a step); a
// destructo bridge's collapse, a step dropping a piece as rubble with its ceiling dust (0.1 ms
// allowed). The heap allocations of each step are counted: none takes anything.

#include "tests/support/KSW_AllocationCounter.h"

#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/incidentals/OV_IncidentalObjectFactory.h"
#include "game/core/OV_DependancyManager.h"
#include "game/incidentals/OV_IncidentalObject_QueenRailing.h"
#include "game/incidentals/OV_IncidentalObject_Reusable.h"
#include "game/particles/OV_GraphicsEventsManager.h"
#include "game/particles/OV_ParticleEmitterStem.h"
#include "game/incidentals/OV_IncidentalSceneInGame.h"
#include "game/player/OV_PlayerCreature.h"
#include "game/player/OV_PlayerManager.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"
#include "animation/BK_AnimationSourceSet.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"
#include "render/extras/effects/SP_EffectManager.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_GameConfig.h"
#include "shell/SH_Random.h"
#include "support/KSW_Trace.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{

// The even-numbered half of the doors is placed near the first player, so the check after the run
// expects 50 / 2 = 25 open; an odd count would place one more door near than that division gives.
constexpr int c_doors = 50;
constexpr int c_triggers = 50;
constexpr int c_pieces = 12;

// The game services, one incidental scene and two players. Each benchmark function makes its own
// Street, fills it through AddPrototype (or AddNamedPrototype) and then Add, and steps it through
// the public m_scene. A prototype has to be in the scene before Add names it. The services are
// global, so two Streets must not be alive at once.
class Street
{
public:
    // The services come up before the scene, and the scene before the players. The trace mask and
    // the step time are global settings that the destructor does not put back, so they hold for
    // whatever runs next in the process.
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
        // 50 + 50 + 2 = 102 slots. The fullest scene, doors with triggers, takes 100 of them; the
        // other benchmarks hold one or two streamlined objects at a time.
        m_scene->ReserveStreamlinedObjects(c_doors + c_triggers + 2);
        m_first = std::make_unique<ovPlayerCreature>(nullptr);
        m_second = std::make_unique<ovPlayerCreature>(nullptr);
        m_first->SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        // The second player adds its share of distance tests but opens nothing: the nearest far
        // door, at (50, 49), is about 71 away from it, against a radius of 3.
        m_second->SetPosition(mlVector3D(0.0f, 100.0f, 0.0f));
    }
    // Objects go first, then the scene, the players and last the services, those in the reverse of
    // their start. The pointers are reset by hand because members are destroyed only after this
    // body, when the services would already be down.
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
        // The nodes are built with new and handed on through the prototype as raw pointers;
        // nothing is deleted here.
        ovIncidentalPrototype prototype;
        prototype.SetName(name);
        // The box is fixed and does not follow the pieces: twelve of them, 0.2 apart, reach z =
        // 2.2 while the box ends at 2.
        prototype.m_boundingBox = spBoundingBox(mlVector3D(-1, -1, 0), mlVector3D(1, 1, 2));
        prototype.m_scene = new spSceneNode;
        auto* information = new spInformationNode;
        // Add writes this same text as the record's PrototypeIdentifier, so the two have to change
        // together.
        information->SetName("Info");
        for (const auto& [key, value] : keys)
            information->GetString(kswString(key)) = value;
        information->SetParent(prototype.m_scene);
        if (animated)
        {
            // The maker's result is cast without a check. The animation gets one empty child node
            // and is then appended to the prototype's scene, after the information node.
            auto* animation = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
            (new spSceneNode)->SetParent(animation);
            animation->SetParent(prototype.m_scene, spSceneNode::c_last);
            // The clip set is a sibling of the animation under the prototype's root, not its
            // child. Its one clip is procedural, so no animation file is needed.
            auto* clips = new bkAnimationSourceSet;
            clips->AddAnimationSource(new bkAnimationProcedural("open"));
            clips->SetParent(prototype.m_scene, spSceneNode::c_last);
        }
        if (pieces > 0)
        {
            // The broken scene is a tree of its own, not parented to m_scene, with one child for
            // each piece stacked upwards: piece 0 at z = 0, piece 11 at z = 2.2. With pieces at 0
            // this is skipped and the prototype keeps the alternative scenes it was constructed
            // with.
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

    // Builds the placement record a level would give, lets the factory make the object from it and
    // hands that object to the scene. The record lasts only for this call. The returned pointer is
    // good until the scene's DestroyAllObjects. Callers cast it to the class they named without a
    // check, so className and the cast must agree.
    ovIncidentalObjectStreamlined* Add(const char* className, const char* prototype, const mlVector3D& at)
    {
        dkObject record;
        record.SetTypeName("IncidentalObject");
        utWrite(record, "Prototype", kswString(prototype));
        utWrite(record, "PrototypeIdentifier", kswString("Info"));
        // No rotation and a scale of 1, so the prototype's own offsets hold in the world, moved by
        // the given place.
        utWriteLocalToWorld(record, mlTransform(mlQuaternionIdentity, at, 1.0f));
        ovIncidentalObjectStreamlined* object =
            ovIncidentalObjectFactory::CreateInstance(className, &record, *m_scene);
        m_scene->AddStreamlinedObject(*object);
        return object;
    }

    // As members, these two are constructed before the constructor's body starts the services and
    // destroyed after the destructor's body has stopped them.
    shGameConfig m_config;
    shRandom m_random;
    std::unique_ptr<ovIncidentalSceneInGame> m_scene;
    std::unique_ptr<ovPlayerCreature> m_first;
    std::unique_ptr<ovPlayerCreature> m_second;
};

void BM_FiftyDoorsAndFiftyTriggersStep(benchmark::State& state)
{
    Street street;
    // The near doors stand 1 away from the first player, inside the radius of 3; the far ones are
    // at least 50 away.
    street.AddPrototype("door", {{"OpenRadius", "3"}}, true, 0);
    street.AddPrototype("pad", {{"OpenRadius", "1"}, {"TriggerEvent", "Never"}}, false, 0);
    // Every other door stands where the first player is.
    for (int i = 0; i < c_doors; ++i)
        street.Add("door", "door",
                   i % 2 == 0 ? mlVector3D(1.0f, 0.0f, 0.0f)
                              : mlVector3D(50.0f, static_cast<float>(i), 0.0f));
    // The triggers are at least 50 from both players against a radius of 1, so they are tested in
    // each step and stay armed. They must be added after the doors, because the check below takes
    // the first 50 objects to be doors.
    for (int i = 0; i < c_triggers; ++i)
        street.Add("trigger", "pad", mlVector3D(-50.0f, static_cast<float>(i), 0.0f));
    // The first step opens the near doors: that step counts too.
    int allocations = 0;
    for (auto _ : state)
    {
        // A fresh counter for each step, made inside the timed part, so its small cost is in the
        // measured time.
        kswTest::AllocationCounter counter;
        street.m_scene->Update();
        // Heap and string allocations are counted apart and added here. The sum runs over all
        // steps, so one allocation in a single step is enough to fail the run.
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
    }
    // Objects are read back in the order they were added. The cast is unchecked and relies on
    // indices 0 to 49 being doors.
    int open = 0;
    for (int i = 0; i < c_doors; ++i)
        open += static_cast<ovIncidentalObjectStreamlined_LockableDoor*>(street.m_scene->StreamlinedObject(i))
                        ->m_wasOpen
                    ? 1
                    : 0;
    state.counters["open"] = open;
    state.counters["allocations"] = allocations;
    // The count must be exactly 25: a far door that opened fails the run just as a near one that
    // stayed shut does.
    if (open != c_doors / 2)
        state.SkipWithError("the doors near the player did not open");
    else if (allocations != 0)
        state.SkipWithError("a door and trigger step allocated");
}
BENCHMARK(BM_FiftyDoorsAndFiftyTriggersStep)->Unit(benchmark::kMicrosecond);

// The barrier and the trigger are tied only by the text BreakPlanks, the EventName of one and the
// TriggerEvent of the other. The player stands 1 from the trigger, inside its radius of 3, so a
// single Update sets it off and breaks the barrier. A break uses both objects up, hence the new
// pair in each iteration.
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
            // The inner braces end the counter with the step, before the clean-up.
            kswTest::AllocationCounter counter;
            street.m_scene->Update();
            allocations = counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        }
        state.PauseTiming();
        // Active objects after the step are taken as the debris. Both this count and the
        // allocation count are set afresh, so after the loop they hold the last iteration's
        // figures.
        pieces = 0;
        for (int i = 0; i < street.m_scene->ObjectCount(); ++i)
            pieces += street.m_scene->Object(i)->IsActive() ? 1 : 0;
        // Takes the debris along with the barrier and trigger, so the next count starts from none.
        // The prototypes stay, as the next iteration adds from them again.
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

// A prototype whose children have the names, child i at the place the function gives.
template <typename Place>
void AddNamedPrototype(Street& street, const char* name, int count, const char* (*childName)(int), Place place)
{
    // Unlike AddPrototype this makes no information node and sets no bounding box; the children's
    // names and places are all the object has to go by. childName is a plain function pointer, so
    // its lambda cannot capture, while place may be any callable.
    ovIncidentalPrototype prototype;
    prototype.SetName(name);
    prototype.m_scene = new spSceneNode;
    for (int i = 0; i < count; ++i)
    {
        auto* child = new spSceneNode;
        child->SetName(childName(i));
        child->SetPosition(place(i));
        child->SetParent(prototype.m_scene, spSceneNode::c_last);
    }
    street.m_scene->Prototypes().Add(prototype);
}

void BM_QueenRailingSwipeStep(benchmark::State& state)
{
    Street street;
    // Posts 2 apart round a quarter circle, a rail on each.
    AddNamedPrototype(
        street, "railing", 24, [](int i) { return i % 2 == 0 ? "railpostv" : "rail"; },
        [](int i) {
            // Post and rail share an angle through i / 2: children 10 and 11 both get 0.65 rad,
            // about (11.9, 9.1), the rail 0.95 higher. The last pair is at 1.43 rad, just short of
            // the quarter's 1.57, and neighbours are 15 * 0.13 = 1.95 apart along the arc.
            const float angle = 0.13f * static_cast<float>(i / 2);
            return mlVector3D(15.0f * std::cos(angle), 15.0f * std::sin(angle), i % 2 == 0 ? 0.0f : 0.95f);
        });
    auto* railing = static_cast<ovIncidentalObjectStreamlined_QueenRailing*>(
        street.Add("QueenRailing", "railing", mlVector3D(0.0f, 0.0f, 0.0f)));
    int allocations = 0;
    int steps = 0;
    for (auto _ : state)
    {
        // A swipe over the middle posts whenever the railing has settled (or every two seconds).
        if (railing->m_settled || steps % 60 == 0)
        {
            // Step 0 passes the test through 0 % 60, so the very first timed step already follows
            // a swipe. The message goes out with the clock stopped and before the counter exists,
            // so neither its time nor its allocations are charged to the step.
            state.PauseTiming();
            railing->RecieveMessage("DistortQueenRailing", "12.5 6 0.95 3");
            state.ResumeTiming();
        }
        kswTest::AllocationCounter counter;
        // The railing is updated directly, not through the scene, so the time is its own.
        railing->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        ++steps;
    }
    state.counters["allocations"] = allocations;
    // One control point is expected for each post and none for the rails: 12 from 24 children.
    // Another number means the names were not matched as intended.
    if (railing->m_controlPoints.size() != 12u)
        state.SkipWithError("the railing has not 12 posts");
    else if (allocations != 0)
        state.SkipWithError("a railing step allocated");
}
BENCHMARK(BM_QueenRailingSwipeStep)->Unit(benchmark::kMicrosecond);

void BM_BridgeCollapseStep(benchmark::State& state)
{
    Street street;
    // The effect services that only this benchmark needs. The stems exist before the managers
    // start, and the dust is reserved before the events manager starts; World keeps the same
    // order.
    spxEffectManager::Startup();
    static const ovEmitterStemDistribution c_stems[] = {{500, 16, ovParticleEmitterType_Standard, nullptr}};
    auto stems = std::make_unique<ovParticleGroupArchive>(c_stems, 1);
    ovDependancyManager::Startup();
    // 16 dust effects against the 12 pieces a bridge can drop.
    ovDependancyManager::Instance()->ReserveEventEffects(ovGraphicsEventsManager::EventType_DustFromCeiling2, 16);
    ovGraphicsEventsManager::Startup();
    constexpr int c_bits = 12;
    // Static, so that the captureless lambda below can read the names.
    static const char* const c_names[c_bits] = {"Bit_01", "Bit_02", "Bit_03", "Bit_04", "Bit_05", "Bit_06",
                                                "Bit_07", "Bit_08", "Bit_09", "Bit_10", "Bit_11", "Bit_12"};
    AddNamedPrototype(
        street, "bridge", c_bits, [](int i) { return c_names[i]; },
        [](int i) { return mlVector3D(static_cast<float>(i), 0.0f, 2.0f); });
    int allocations = 0;
    int dropped = 0;
    ovIncidentalObjectStreamlined_DestructoBridge* bridge = nullptr;
    for (auto _ : state)
    {
        // A null bridge makes the first iteration build one. The fallen count is read before the
        // old bridge is destroyed; from then until the new one is assigned the pointer dangles.
        if (bridge == nullptr || bridge->FallenCount() == c_bits)
        {
            state.PauseTiming();
            street.m_scene->DestroyAllObjects();
            // The stems and the events manager are renewed so each bridge starts with its dust
            // unused. ovDependancyManager keeps running, so the reservation made above is not
            // repeated.
            stems->Reset();
            ovGraphicsEventsManager::Shutdown();
            ovGraphicsEventsManager::Startup();
            bridge = static_cast<ovIncidentalObjectStreamlined_DestructoBridge*>(
                street.Add("destructobridge", "bridge", mlVector3D(0.0f, 0.0f, 0.0f)));
            // Fired after Add, since the bridge has to exist to receive it.
            ovEvent::TriggerEvent("DestroyBridge", nullptr);
            // Past the first wait: from here a piece falls every step.
            for (int i = 0; i < 3; ++i)
                street.m_scene->Update();
            state.ResumeTiming();
        }
        // Read after the untimed steps, so pieces that fell during those are not credited to the
        // measured ones.
        const int before = bridge->FallenCount();
        kswTest::AllocationCounter counter;
        street.m_scene->Update();
        allocations += counter.GetHeapCount() + static_cast<int>(counter.GetStringCount());
        dropped += bridge->FallenCount() - before;
    }
    // Street's destructor runs only after this function ends, so the objects are destroyed here
    // first, while the effect managers they use are still up.
    street.m_scene->DestroyAllObjects();
    ovGraphicsEventsManager::Shutdown();
    ovDependancyManager::Shutdown();
    stems.reset();
    state.counters["allocations"] = allocations;
    state.counters["dropsPerStep"] = static_cast<double>(dropped) / static_cast<double>(state.iterations());
    // N steps must have dropped N pieces in total, which makes dropsPerStep exactly 1.
    if (dropped != static_cast<int>(state.iterations()))
        state.SkipWithError("a collapse step dropped no piece");
    else if (allocations != 0)
        state.SkipWithError("a collapse step allocated");
}
BENCHMARK(BM_BridgeCollapseStep)->Unit(benchmark::kMicrosecond);

} // namespace
