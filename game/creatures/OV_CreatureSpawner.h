#pragma once
// A placed entity without a body that brings its linked creatures ("CreaturesToSpawn") into play one
// after the other as its children, in the order of its spawn list ("SpawnList": 'w' a wait point,
// any other character the next link). Between spawns it waits "TimerDelay"; at a wait point, and at
// the end of each cycle of the list, it waits until its children and those of its friends group are
// all dead, plus the delay ("CycleTimerDelay" after a cycle). After "NumberOfCycles" cycles (-1:
// endless) it fires "EventWhenAllDead" and dies once its last child has. With
// "ExplicitSpawningControl" it never spawns by itself: other code calls ForceSpawn.

#include "game/creatures/OV_CreatureBase.h"

#include "support/KSW_String.h"

#include <cstdint>
#include <vector>

class ovCreatureSpawner : public ovCreatureBase
{
    OV_CREATURE_TYPE(ovCreatureSpawner)

public:
    // The counts shared by the spawners of one friends group.
    class FriendInternalData
    {
    public:
        explicit FriendInternalData(int32_t groupId) : m_groupId(groupId) {}
        virtual ~FriendInternalData() = default;
        FriendInternalData(const FriendInternalData&) = delete;
        FriendInternalData& operator=(const FriendInternalData&) = delete;

        virtual int32_t GetFriendShipCount() const { return m_friendShipCount; }
        virtual void AddFriendShip() { ++m_friendShipCount; }
        virtual void RemoveFriendShip() { --m_friendShipCount; }
        // Live children of every spawner of the group; the changers return the new count.
        virtual int32_t GetActiveCount() const { return m_activeCount; }
        virtual int32_t IncrementActiveCount() { return ++m_activeCount; }
        virtual int32_t DecrementActiveCount() { return --m_activeCount; }

        int32_t GetGroupId() const { return m_groupId; }
        int32_t m_refCount = 0;

    private:
        int32_t m_groupId;
        int32_t m_friendShipCount = 0;
        int32_t m_activeCount = 0;
    };

    // Group 0: no spawner waits for another's children.
    class NoWaitFriendInternalData : public FriendInternalData
    {
    public:
        NoWaitFriendInternalData() : FriendInternalData(0) {}
        int32_t GetActiveCount() const override { return 0; }
        int32_t IncrementActiveCount() override { return 0; }
        int32_t DecrementActiveCount() override { return 0; }
    };

    // One character of the spawn list and the link it spawns (null: a wait point).
    struct SpawnEntry
    {
        char m_character;
        ovCreatureBase* m_creature;
    };

    // Reads the placement fields; fatal, naming the placement ID and the field, without
    // "SpawnList" or "ExplicitSpawningControl". Joins its friends group.
    explicit ovCreatureSpawner(const dkObject* placement);
    ~ovCreatureSpawner() override;

    // The spawn list and its links; links past the spawn entries, and links naming no creature,
    // are not used.
    void PostStartup(const dkObject* placement) override;
    void Update(float dt) override;
    // In play: counters cleared, the mode machine at its start (idle under explicit control).
    void Initialise(ovActorBase* actor) override;
    // Inactive without the spawner's own handling.
    void Reset() override;
    // Dead while alive kills every live link first; a second death request while killing is ignored.
    void SetStatus(Status status, bool causedByPlayer) override;
    void MsgChildDied(const ovCreatureBase* child) override;

    // Fires "EventWhenAllDead" and waits for the last child's death.
    virtual void OutOfCreatures();
    // After each spawn; nothing here.
    virtual void BeginSpawnEffect(int teleportInType);
    virtual void StartSpawnMode(float dt);
    // Nothing here.
    virtual void DeathMode(float dt);

    // Kills every live link; the spawner's own state is untouched. Nothing unless alive and not
    // killing.
    void KillAllActiveSpawns();
    // Spawns the next inactive link with the teleport-in type, in any mode; null when every link is
    // alive or the creature system could not spawn it.
    ovCreatureBase* ForceSpawn(int teleportInType);

    // The friends group's record, created on first use; null while the shared data is down.
    static FriendInternalData* RegisterFriendShip(int32_t groupId);
    // Lets go of the record; the last holder deletes it. A record not in the list is left alone.
    static void DeregisterFriendShip(FriendInternalData* data);
    // The creature system's start and end of a level.
    static void InitialiseStaticData();
    static void DeinitialiseStaticData();
    static int GetFriendRecordCount() { return s_friendsList != nullptr ? static_cast<int>(s_friendsList->size()) : 0; }

    int32_t GetSpawnIndex() const { return static_cast<int32_t>(m_spawnIndex); }
    int32_t GetCycleCount() const { return m_cycleCount; }
    int32_t GetLinkedCount() const { return m_linkedCount; }
    int32_t GetActiveCount() const { return m_activeCount; }
    float GetTimer() const { return m_timer; }
    const FriendInternalData* GetFriendData() const { return m_friendData; }
    const std::vector<SpawnEntry*>& GetSpawnList() const { return m_spawnList; }
    bool IsIdle() const { return m_mode == nullptr; }

protected:
    using Mode = void (ovCreatureSpawner::*)(float dt);
    void SetMode(Mode mode) { m_mode = mode; }
    Mode GetMode() const { return m_mode; }
    // The teleport-in type of the spawns that follow.
    void SetTeleportInType(int type) { m_teleportInType = type; }
    int GetTeleportInType() const { return m_teleportInType; }
    const kswString& GetEventName() const { return m_eventName; }

    void SpawnMode(float dt);
    // Dead once no child of its own is alive.
    void FinalWaitForAllChildrenDeadMode(float dt);

private:
    // The spawn list and its links from the placement.
    void ReadSpawnList(const dkObject& placement);
    void TraceInPlay() const;
    ovCreatureBase* SpawnIt();
    void PostSpawnDecision();
    bool IsWaitPoint(uint32_t index) const { return m_spawnList[index]->m_creature == nullptr; }
    void KillLinks();

    void DelayMode(float dt);
    void SetWaitAllChildrenDeadMode(float dt);
    void SetWaitAllFriendsChildrenDeadMode(float dt);

    Mode m_mode = nullptr;
    int m_teleportInType = 0;
    kswString m_eventName;
    std::vector<SpawnEntry*> m_spawnList;
    FriendInternalData* m_friendData = nullptr;
    uint32_t m_spawnIndex = 0;
    int32_t m_cycleCount = 0;
    int32_t m_linkedCount = 0;
    int32_t m_activeCount = 0;
    float m_timer = 0.0f;
    bool m_killing = false;
    // The "in play" line waits for both the links and Initialise, whichever comes last.
    bool m_linksRead = false;
    bool m_inPlay = false;
    int32_t m_numberOfCycles = 1;
    bool m_explicitSpawningControl = false;
    float m_cycleTimerDelay = 0.0f;
    float m_timerDelay = 0.0f;

    static std::vector<FriendInternalData*>* s_friendsList;
};
