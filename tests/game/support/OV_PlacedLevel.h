/*
 * Writes a type dictionary and an object database as text into the test's host folder, then starts
 * the creature system on them, so that placements go through the real loading path. SetUp starts
 * events and sets the game context; a test then calls StartPool if it needs bodies, StartLevel
 * with its objects, and Step to advance time. Creatures are looked up by placement id and events
 * are read from m_events. The systems are global, so TearDown has to shut them down before the
 * next test.
 */
#pragma once
// A test-written sub-level of typed placement objects run by the real creature system: the placement
// types of the spawners, generators, triggers, obstacles, lift cranes and portals with their fields, linked
// test creatures ("ovTestCreature", a body when "ActorName" names the pool's), an optional pool of
// bodies, an event board whose named events are counted, and the step.

#include "tests/game/support/OV_GameFolder.h"
#include "tests/game/support/OV_PlacedTestCreature.h"
#include "tests/game/support/OV_PoolBody.h"
#include "tests/game/support/OV_TestLevelFiles.h"

#include "game/actors/animation/OV_AnimationManager.h"
#include "game/core/OV_CollisionManager.h"
#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Dictionary.h"

#include <map>
#include <string>
#include <vector>

namespace ovTest
{

// The third part of a field is its value as database text, so strings carry their own quotes:
// "\"\"" is an empty string, while a bare 0 is a number.
inline std::vector<PlacementType> LogicPlacementTypes()
{
    // Shared by the sphere, persistent and cone triggers, and copied for the box. The camera
    // trigger has its own list below, where TriggerEvent is an Integer, so a change here does not
    // reach it.
    const std::vector<PlacementField> trigger = {{"Float", "CollisionRadius", "1"},
                                                 {"Float", "TimerDelay", "0"},
                                                 {"String", "TriggerEvent", "\"\""},
                                                 {"String", "TriggerEvent2", "\"\""},
                                                 {"String", "SuicideEvent", "\"\""}};
    // A copy, so that Dimensions stays out of the other triggers' fields.
    std::vector<PlacementField> box = trigger;
    box.push_back({"Point", "Dimensions", "0 0 0"});
    const std::vector<PlacementField> generator = {{"String", "ActivationEvent", "\"\""},
                                                   {"String", "EventWhenAllDead", "\"\""},
                                                   {"LinkArray", "Links", "0"},
                                                   {"String", "SuicideEvent", "\"\""},
                                                   {"Integer", "SectorID", "-1"}};
    // The portal repeats the spawner's eight fields and adds Health; the two lists are separate,
    // so a change to one leaves the other as it was.
    return {
        {"TestCreature", {{"String", "ActorName", "\"\""}}},
        {"CreatureSpawner",
         {{"Integer", "FriendsGroup", "0"},
          {"Integer", "NumberOfCycles", "1"},
          {"String", "EventWhenAllDead", "\"\""},
          {"Float", "CycleTimerDelay", "0"},
          {"Float", "TimerDelay", "0"},
          {"Bool", "ExplicitSpawningControl", "false"},
          {"String", "SpawnList", "\"\""},
          {"LinkArray", "CreaturesToSpawn", "0"}}},
        // Spawners lacking one of the two required fields.
        {"SpawnerWithoutList", {{"Bool", "ExplicitSpawningControl", "false"}}},
        {"SpawnerWithoutControl", {{"String", "SpawnList", "\"s\""}}},
        {"CreatureGenerator", generator},
        {"CreatureSectorGenerator", generator},
        {"TriggerCreatureSphere", trigger},
        {"TriggerCreatureBox", box},
        {"TriggerCreaturePersistantOnEntry", trigger},
        {"TriggerCreatureCamera", {{"Float", "CollisionRadius", "1"}, {"Integer", "TriggerEvent", "0"}}},
        {"TriggerCreatureCone", trigger},
        {"CreatureObstacle", {{"Float", "Size", "1"}, {"Link", "RayLink", ""}}},
        {"CreatureLiftCrane", {{"Integer", "CraneId", "1"}, {"Link", "SpawnerLink", ""}}},
        {"CreatureDestructiblePortal",
         {{"Integer", "FriendsGroup", "0"},
          {"Integer", "NumberOfCycles", "1"},
          {"String", "EventWhenAllDead", "\"\""},
          {"Float", "CycleTimerDelay", "0"},
          {"Float", "TimerDelay", "0"},
          {"Bool", "ExplicitSpawningControl", "false"},
          {"String", "SpawnList", "\"\""},
          {"LinkArray", "CreaturesToSpawn", "0"},
          {"Float", "Health", "5"}}},
    };
}

// Counts the triggers of every name it waits on.
class EventCounter : public ovEventHandler
{
public:
    void Watch(const char* name) { ovEvent::WaitEvent(name, this); }
    void CallBack(const char* eventName, void* data) override
    {
        ++m_counts[eventName];
        // Overwritten by each event of whichever name, so with several names watched it belongs to
        // the latest one.
        m_lastData = data;
    }
    int Count(const std::string& name) const
    {
        // A lookup by find gives 0 for a name that has not fired, without adding an entry.
        const auto it = m_counts.find(name);
        return it != m_counts.end() ? it->second : 0;
    }

    std::map<std::string, int> m_counts;
    void* m_lastData = nullptr;
};

class PlacedLevel : public GameFolder
{
protected:
    // Exact in binary, so eight steps add up to exactly 1 and timer tests meet no rounding.
    static constexpr float c_step = 0.125f;
    static constexpr const char* c_body = "ovActorRiduri2";

    void SetUp() override
    {
        GameFolder::SetUp();
        ovEvent::Startup();
        ovTransientOptions::SetGameContext(ovGameContext_InGame);
        // StartPool writes to this sub-level's folder, so the number and that path must change
        // together.
        ovMetaGameTransientData::SetSubLevel(7);
        ovMetaGameTransientData::SetCharacter(0, static_cast<ovMetaGameCharacter>(0));
    }
    void TearDown() override
    {
        // A test may not have called StartLevel. Creatures go first, while the animation manager
        // whose pool supplies their bodies is still up.
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        ovAnimationManager::Shutdown();
        if (ovCollisionManager::IsStarted())
            ovCollisionManager::Shutdown();
        dkDictionaryManager::Shutdown();
        ovPlayerManager::Shutdown();
        // The counter is a member and outlives TearDown, so it is taken off the waiting lists
        // while the event system still runs.
        ovEvent::UnwaitEvent(&m_events);
        ovEvent::Shutdown();
        GameFolder::TearDown();
    }
    // Writes the level and starts the creature system on it.
    void StartLevel(const std::vector<TypedPlacement>& objects)
    {
        // One list feeds both texts, so the objects' fields agree with the dictionary.
        const std::vector<PlacementType> types = LogicPlacementTypes();
        Write("host/creature.tmd", TypedDictionaryText(types));
        Write("host/creature_Demo.tdb", TypedDatabaseText(types, objects));
        ovCreatureSystem::Startup("creature_Demo");
    }
    // A pool of count bodies of c_body, through the animation manager, in sub-level 7's folder.
    void StartPool(int count)
    {
        // StartPool(3) gives the entry "ovActorRiduri2" 3. Both files must exist before the
        // manager starts.
        Write("host/levels/demo/Creature.pol",
              "~PoolData\n{\n\t1\n\t\"" + std::string(c_body) + "\" " + std::to_string(count) + "\n}\n");
        Write("host/levels/demo/AnimManagerConfig.stxt", "Version:        \t2\n\n");
        ovAnimationManager::Startup(nullptr, false);
    }
    static void Step(int count = 1)
    {
        // Step(4) makes four updates of 0.125, not one of 0.5.
        for (int i = 0; i < count; ++i)
            ovCreatureSystem::Update(c_step);
    }
    template <typename T = ovCreatureBase>
    static T* Find(int id)
    {
        // The cast is unchecked: T must be the class the object's placement names. Null stays
        // null.
        return static_cast<T*>(ovCreatureSystem::FindCreature(id));
    }
    static bool Alive(int id) { return ovCreatureSystem::FindCreature(id)->IsAlive(); }
    static void Kill(int id) { ovCreatureSystem::FindCreature(id)->SetStatus(ovCreatureBase::StatusDead, false); }
    // A linked test creature.
    static TypedPlacement Linked(int id, bool generate = false, const std::string& actorName = "")
    {
        // With no actorName the value is left out and the type's empty ActorName applies, which
        // means no body.
        TypedPlacement object{id, "TestCreature", "ovTestCreature", generate, {}};
        if (!actorName.empty())
            object.values.push_back({"ActorName", "\"" + actorName + "\""});
        return object;
    }

    EventCounter m_events;
    // As members, this and the makers below are registered before SetUp and last until after
    // TearDown, covering both the creation and the shutdown of creatures.
    PlacedTestCreatureMachine m_testMachine;
    ScopedActorMakers m_makers{{c_body}, &PoolBody::Make};
};

} // namespace ovTest
