/*
 * Runs a spawn list as a small state machine: Update calls the member function in m_mode, and each
 * mode picks the next. SpawnMode checks the cycle limit, StartSpawnMode spawns one entry, and
 * PostSpawnDecision chooses between a plain delay and a wait for the children to die.
 * m_activeCount goes up in SpawnIt and down in MsgChildDied, and the same changes are passed to
 * the record shared by the friends group. PostStartup has to run before the first update, since
 * the list is read there.
 */
#include "game/creatures/OV_CreatureSpawner.h"

#include "game/core/OV_Event.h"
#include "game/creatures/OV_CreatureDB.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "files/DK_Object.h"

#include "support/KSW_Fatal.h"
#include "support/KSW_Trace.h"

// Holds the group records by pointer. Deleting the list does not delete the records, so the
// spawners must be gone, and their holds released, before DeinitialiseStaticData.
std::vector<ovCreatureSpawner::FriendInternalData*>* ovCreatureSpawner::s_friendsList = nullptr;

namespace
{

constexpr char c_waitCharacter = 'w';

// Tests for the field itself, because the reads in the constructor would quietly put a default in
// its place.
void RequireField(const dkObject& placement, const kswString& key)
{
    if (placement.GetData(key) == nullptr)
        KSW_FATAL("[ovCreatureSpawner::ovCreatureSpawner] (Marrow ID: %d) has no \"%s\" field\n",
                  static_cast<int>(placement.GetId()), key.c_str());
}

} // namespace

void ovCreatureSpawner::InitialiseStaticData()
{
    if (s_friendsList == nullptr)
        s_friendsList = new std::vector<FriendInternalData*>;
}

void ovCreatureSpawner::DeinitialiseStaticData()
{
    delete s_friendsList;
    s_friendsList = nullptr;
}

// Finds or makes the record of a group and adds one hold. Two spawners of group 3 share one record
// with m_refCount 2; it goes when both have deregistered. Group 0 shares a record too, but its
// active count reads 0, so nobody waits on it.
ovCreatureSpawner::FriendInternalData* ovCreatureSpawner::RegisterFriendShip(int32_t groupId)
{
    if (s_friendsList == nullptr)
        return nullptr;
    FriendInternalData* found = nullptr;
    for (FriendInternalData* data : *s_friendsList)
        if (data->GetGroupId() == groupId)
            found = data;
    if (found == nullptr)
    {
        found = groupId == 0 ? new NoWaitFriendInternalData : new FriendInternalData(groupId);
        s_friendsList->push_back(found);
    }
    ++found->m_refCount;
    return found;
}

void ovCreatureSpawner::DeregisterFriendShip(FriendInternalData* data)
{
    if (s_friendsList == nullptr || data == nullptr)
        return;
    for (auto it = s_friendsList->begin(); it != s_friendsList->end(); ++it)
    {
        if (*it != data)
            continue;
        if (--data->m_refCount <= 0)
        {
            // Erasing makes the iterator invalid, so the function returns right after instead of
            // going on with the loop.
            s_friendsList->erase(it);
            delete data;
        }
        return;
    }
}

ovCreatureSpawner::ovCreatureSpawner(const dkObject* placement) : ovCreatureBase(placement)
{
    int32_t group = 0;
    if (placement != nullptr)
    {
        RequireField(*placement, ovCreatureDB::c_spawnListName);
        RequireField(*placement, ovCreatureDB::c_explicitSpawningControlName);
        group = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_friendsGroupName.c_str(), 0);
        m_numberOfCycles = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_numberOfCyclesName.c_str(), 1);
        m_eventName = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_eventWhenAllDeadName.c_str(),
                                                        kswEmptyString);
        m_cycleTimerDelay =
            ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_cycleTimerDelayName.c_str(), 0.0f);
        m_timerDelay = ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_timerDelayName.c_str(), 0.0f);
        m_explicitSpawningControl =
            ovScriptRoutines::ovGetMarrowData(*placement, ovCreatureDB::c_explicitSpawningControlName.c_str(), false);
    }
    // Runs without a placement too, with group 0, so m_friendData is null just when the shared
    // list is down.
    m_friendData = RegisterFriendShip(group);
    if (!m_eventName.empty())
        ovEvent::RegisterEvent(m_eventName.c_str());
}

// Deletes the entries but not the creatures they point to, which the creature system owns.
ovCreatureSpawner::~ovCreatureSpawner()
{
    DeregisterFriendShip(m_friendData);
    m_friendData = nullptr;
    for (SpawnEntry* entry : m_spawnList)
        delete entry;
}

// The links are looked up here and not in the constructor, because a linked creature may be made
// after its spawner. Old entries and the link count are cleared first, so a repeated call does not
// double them.
void ovCreatureSpawner::PostStartup(const dkObject* placement)
{
    ovCreatureBase::PostStartup(placement);
    for (SpawnEntry* entry : m_spawnList)
        delete entry;
    m_spawnList.clear();
    m_linkedCount = 0;
    if (placement != nullptr)
        ReadSpawnList(*placement);
    m_linksRead = true;
    if (m_inPlay)
        TraceInPlay();
}

void ovCreatureSpawner::ReadSpawnList(const dkObject& placement)
{
    const kswString& list =
        ovScriptRoutines::ovGetMarrowData(placement, ovCreatureDB::c_spawnListName.c_str(), kswEmptyString);
    std::vector<int> links;
    ovScriptRoutines::CreateLinkArray(links, placement, ovCreatureDB::c_creaturesToSpawnName.c_str());
    m_spawnList.reserve(list.size());
    size_t link = 0;
    for (char character : list)
    {
        // An entry that finds no creature (links used up, or naming none) stays a wait point.
        ovCreatureBase* creature = nullptr;
        // Wait points use up no link, while an ID that names no creature does. With the list
        // "aawb" and links 10 and 11, the first two entries get 10 and 11, 'w' gets none, and 'b'
        // finds the links used up and becomes a wait point as well.
        if (character != c_waitCharacter && link < links.size())
            creature = ovCreatureSystem::FindCreature(links[link++]);
        if (creature != nullptr)
            ++m_linkedCount;
        m_spawnList.push_back(new SpawnEntry{character, creature});
    }
}

void ovCreatureSpawner::TraceInPlay() const
{
    kswTraceOutput("ovCreatureSpawner -- (Marrow ID: %d) in play with %d links\n", static_cast<int>(GetPlacementId()),
                   static_cast<int>(m_linkedCount));
}

void ovCreatureSpawner::Initialise(ovActorBase* actor)
{
    ovCreatureBase::Initialise(actor);
    m_spawnIndex = 0;
    m_cycleCount = 0;
    m_activeCount = 0;
    m_timer = 0.0f;
    m_killing = false;
    if (m_friendData != nullptr)
        m_friendData->AddFriendShip();
    // A null mode makes Update do nothing, which leaves spawning to ForceSpawn.
    m_mode = m_explicitSpawningControl ? nullptr : &ovCreatureSpawner::SpawnMode;
    m_inPlay = true;
    if (m_linksRead)
        TraceInPlay();
}

void ovCreatureSpawner::Update(float dt)
{
    if (m_mode != nullptr)
        (this->*m_mode)(dt);
}

void ovCreatureSpawner::Reset()
{
    ovCreatureBase::SetStatus(StatusInactive, false);
}

void ovCreatureSpawner::KillLinks()
{
    for (SpawnEntry* entry : m_spawnList)
        if (entry->m_creature != nullptr && entry->m_creature->IsAlive())
            entry->m_creature->SetStatus(StatusDead, false);
}

void ovCreatureSpawner::SetStatus(Status status, bool causedByPlayer)
{
    if (status != StatusDead)
    {
        ovCreatureBase::SetStatus(status, causedByPlayer);
        return;
    }
    if (!IsAlive() || m_killing)
        return;
    // Set before the links die, since their deaths may come back to this spawner and ask for its
    // own.
    m_killing = true;
    KillLinks();
    if (m_friendData != nullptr)
        m_friendData->RemoveFriendShip();
    ovCreatureBase::SetStatus(StatusDead, causedByPlayer);
    m_killing = false;
}

void ovCreatureSpawner::MsgChildDied(const ovCreatureBase*)
{
    // Undoes the two increments of SpawnIt, which come after SetParent; a spawn that failed was
    // never counted.
    --m_activeCount;
    if (m_friendData != nullptr)
        m_friendData->DecrementActiveCount();
}

void ovCreatureSpawner::KillAllActiveSpawns()
{
    if (IsAlive() && !m_killing)
        KillLinks();
}

// Searches from m_spawnIndex onwards, wrapping round, for a link that is inactive. With three
// entries and index 2 it tries 2, 0 and 1. The teleport-in type is kept for later spawns also.
ovCreatureBase* ovCreatureSpawner::ForceSpawn(int teleportInType)
{
    if (m_linkedCount - m_activeCount <= 0 || m_spawnList.empty())
        return nullptr;
    m_teleportInType = teleportInType;
    const uint32_t length = static_cast<uint32_t>(m_spawnList.size());
    // One turn of the list at most: with every link alive there is nothing to spawn.
    uint32_t index = m_spawnIndex % length;
    bool found = false;
    for (uint32_t step = 0; step < length && !found; ++step)
    {
        const uint32_t at = (index + step) % length;
        if (!IsWaitPoint(at) && m_spawnList[at]->m_creature->GetStatus() == StatusInactive)
        {
            index = at;
            found = true;
        }
    }
    if (!found)
        return nullptr;
    m_spawnIndex = index;
    ovCreatureBase* spawned = SpawnIt();
    // SpawnIt may have stepped past the last entry, 2 to 3 in a list of three; this brings it back
    // to 0. No cycle is counted for such a wrap, as PostSpawnDecision does not run.
    m_spawnIndex %= length;
    return spawned;
}

void ovCreatureSpawner::BeginSpawnEffect(int) {}
void ovCreatureSpawner::DeathMode(float) {}

void ovCreatureSpawner::OutOfCreatures()
{
    if (!m_eventName.empty())
        ovEvent::TriggerEvent(m_eventName.c_str(), nullptr);
    m_mode = &ovCreatureSpawner::FinalWaitForAllChildrenDeadMode;
}

// An entry that can't spawn, being a wait point or a creature that is not inactive, leaves the
// index where it is. Once the creature system has been asked, the index moves on even if no body
// was free.
ovCreatureBase* ovCreatureSpawner::SpawnIt()
{
    if (m_spawnList.empty() || m_spawnIndex >= m_spawnList.size())
        return nullptr;
    const SpawnEntry& entry = *m_spawnList[m_spawnIndex];
    if (entry.m_creature == nullptr || entry.m_creature->GetStatus() != StatusInactive)
        return nullptr;
    ovCreatureBase* spawned = ovCreatureSystem::SpawnCreature(entry.m_creature, m_teleportInType);
    if (spawned != nullptr)
    {
        spawned->SetParent(this, c_lastChild);
        ++m_activeCount;
        if (m_friendData != nullptr)
            m_friendData->IncrementActiveCount();
        BeginSpawnEffect(m_teleportInType);
    }
    ++m_spawnIndex;
    return spawned;
}

void ovCreatureSpawner::PostSpawnDecision()
{
    const uint32_t length = static_cast<uint32_t>(m_spawnList.size());
    // The entry just spawned was the last. An empty list ends here as well, which keeps the modulo
    // below from dividing by 0.
    if (m_spawnIndex >= length)
    {
        m_spawnIndex = 0;
        ++m_cycleCount;
        m_timer = m_cycleTimerDelay;
        m_mode = &ovCreatureSpawner::SetWaitAllChildrenDeadMode;
        return;
    }
    if (!IsWaitPoint(m_spawnIndex))
    {
        m_timer = m_timerDelay;
        m_mode = &ovCreatureSpawner::DelayMode;
        return;
    }
    // A run of wait points counts as one wait; a scan past the end closes the cycle.
    const uint32_t start = m_spawnIndex;
    do
        m_spawnIndex = (m_spawnIndex + 1) % length;
    while (m_spawnIndex != start && IsWaitPoint(m_spawnIndex));
    // An index that has gone down shows that the scan wrapped. In "waw" the scan starts at 2,
    // passes the wait point at 0 and stops at 1, so the closing and the opening wait merge into
    // one and the cycle is counted. In "awwa" it goes from 1 to 3 and stays in the cycle.
    if (m_spawnIndex < start)
    {
        ++m_cycleCount;
        m_timer = m_cycleTimerDelay;
    }
    else
        m_timer = m_timerDelay;
    m_mode = &ovCreatureSpawner::SetWaitAllChildrenDeadMode;
}

void ovCreatureSpawner::SpawnMode(float)
{
    // The count goes up at the end of each pass, so a limit of 1 allows the pass with count 0 and
    // ends at 1; -1 skips the limit.
    if (m_numberOfCycles == -1 || m_cycleCount < m_numberOfCycles)
        m_mode = &ovCreatureSpawner::StartSpawnMode;
    else
        OutOfCreatures();
}

void ovCreatureSpawner::StartSpawnMode(float)
{
    SpawnIt();
    PostSpawnDecision();
}

void ovCreatureSpawner::DelayMode(float dt)
{
    m_timer -= dt;
    if (m_timer <= 0.0f)
        m_mode = &ovCreatureSpawner::SpawnMode;
}

void ovCreatureSpawner::SetWaitAllChildrenDeadMode(float dt)
{
    // The timer stands still while a child lives, so the delay runs from the last death and not
    // from the last spawn.
    if (m_activeCount > 0)
        return;
    m_timer -= dt;
    if (m_timer > 0.0f)
        return;
    // The friends are looked at after the own delay has run out, and no further delay follows once
    // they are dead.
    const bool friendsDead = m_friendData == nullptr || m_friendData->GetActiveCount() <= 0;
    m_mode = friendsDead ? &ovCreatureSpawner::SpawnMode : &ovCreatureSpawner::SetWaitAllFriendsChildrenDeadMode;
}

void ovCreatureSpawner::SetWaitAllFriendsChildrenDeadMode(float)
{
    if (m_friendData == nullptr || m_friendData->GetActiveCount() <= 0)
        m_mode = &ovCreatureSpawner::SpawnMode;
}

void ovCreatureSpawner::FinalWaitForAllChildrenDeadMode(float)
{
    if (m_activeCount <= 0)
        SetStatus(StatusDead, false);
}
