/*
 * Steps a set of collision entities held in fixed pools and handed out through free lists. Startup
 * must come first, because the pools are reached through s_data, which is null until then. Tick
 * resets the event pool, takes the entities through setup, pair tests, scene tests, update and
 * callbacks, and then carries out the creations and destructions queued meanwhile. Pairs come from
 * one of two sources, picked by g_plUseSweepAndPrune: the broad phase's records, or the manager's
 * own dense pool with one list per pair of materials. Both sources feed the same push-out passes
 * in DoEntityPairTests.
 */
#include "physics/PL_CollisionManager.h"

#include "physics/PL_CollisionEntity.h"
#include "physics/PL_CollisionEvent.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModel.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionPair.h"
#include "physics/PL_CollisionProfiler.h"
#include "physics/PL_PhysicsKinematicParticle.h"
#include "physics/PL_SweepAndPrune.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_LinkList.h"
#include "support/KSW_Time.h"
#include "support/KSW_Trace.h"

bool g_plUseSweepAndPrune = true;
float plCollisionManager_timeStep = 0.0f;

plCollisionManagerData* plCollisionManager::s_data = nullptr;

namespace
{

constexpr int c_profilerEventDescriptions = 8;

bool Contains(plCollisionEntity* const* entities, int count, const plCollisionEntity* entity)
{
    for (int i = 0; i < count; ++i)
    {
        if (entities[i] == entity)
        {
            return true;
        }
    }
    return false;
}

// Removes the entity from the array, keeping the order of the others; false when it is not there.
bool Remove(plCollisionEntity** entities, int& count, const plCollisionEntity* entity)
{
    for (int i = 0; i < count; ++i)
    {
        if (entities[i] == entity)
        {
            // Closes the gap by shifting the tail down: taking B from A, B, C leaves A, C and a
            // count of 2.
            for (int j = i + 1; j < count; ++j)
            {
                entities[j - 1] = entities[j];
            }
            count -= 1;
            return true;
        }
    }
    return false;
}

} // namespace

void plCollisionManager::Startup(int entityCapacity, int pairCapacity, int eventCapacity,
                                 int materialCapacity)
{
    if (s_data != nullptr)
    {
        return;
    }
    if (g_plUseSweepAndPrune)
    {
        // The pairs live in the broad phase's records.
        plxSPManager::Startup(pairCapacity, entityCapacity);
        // Zeroed only after the broad phase has received it. The manager's own pair pool then
        // becomes an empty array, which new[] and delete[] both allow.
        pairCapacity = 0;
    }

    // The braces zero the whole struct. The list pushes below need null heads, and the counts,
    // queue lengths and overflow counters need to begin at 0.
    plCollisionManagerData* data = new plCollisionManagerData{};
    s_data = data;
    data->m_pairPassCount = 2;
    data->m_maxSceneFacesPassCount = 2;

    data->m_entityCapacity = entityCapacity;
    data->m_entities = new plCollisionEntity[entityCapacity];
    // Pushed from the first to the last: the last entity of the pool is handed out first.
    for (int i = 0; i < entityCapacity; ++i)
    {
        kswLinkListAdd(data->m_freeEntities, &data->m_entities[i]);
    }
    // Each queue has room for the whole entity pool. As an entity is held at most once in a queue,
    // the code that appends needs no bounds test.
    data->m_pendingAdds = new plCollisionEntity*[entityCapacity];
    data->m_pendingRemoves = new plCollisionEntity*[entityCapacity];

    data->m_materialCapacity = materialCapacity;
    data->m_materials = new plCollisionMaterial[materialCapacity];
    // Pushed from the last to the first, so materials get the indices 0, 1, 2 ... as they are created.
    for (int i = materialCapacity - 1; i >= 0; --i)
    {
        data->m_materials[i].m_index = i;
        kswLinkListAdd(data->m_freeMaterials, &data->m_materials[i]);
    }

    data->m_pairCapacity = pairCapacity;
    data->m_pairs = new plCollisionPair[pairCapacity];
    data->m_eventCapacity = eventCapacity;
    data->m_events = new plCollisionEvent[eventCapacity];
    // The trailing parentheses null the heads, so each material pair begins with an empty list.
    // The table is square: 32 materials take 1024 heads.
    data->m_materialPairLists = new plCollisionPair*[materialCapacity * materialCapacity]();
    data->m_ticking = false;

    plCollisionProfiler::Startup(c_profilerEventDescriptions);
}

void plCollisionManager::Shutdown()
{
    plCollisionManagerData* data = s_data;
    if (data == nullptr)
    {
        return;
    }
    plCollisionProfiler::Shutdown();
    if (g_plUseSweepAndPrune)
    {
        plxSPManager::Shutdown();
    }
    delete[] data->m_entities;
    delete[] data->m_pairs;
    delete[] data->m_events;
    delete[] data->m_materials;
    delete[] data->m_materialPairLists;
    delete[] data->m_pendingAdds;
    delete[] data->m_pendingRemoves;
    delete data;
    // Null again, so that IsStarted reports false, a second Shutdown returns at once and Startup
    // can build new pools.
    s_data = nullptr;
}

// Each phase covers the visited entities before the next one begins, so a callback runs when the
// tests and updates of the other entities are already done.
void plCollisionManager::Tick(float dt)
{
    plCollisionManagerData* data = s_data;
    plCollisionManager_timeStep = dt;
    plCollisionProfiler::StartOfTick();
    const uint64_t tickStart = PS2ReadTimer();
    plCollisionProfiler::s_entityCount.m_current = data->m_entityCount;
    plCollisionProfiler::s_pairCount.m_current = GetPairCount();

    // Hands the whole event pool out afresh. An event pointer kept from the step before now refers
    // to a slot that GetNextFreeEvent will overwrite.
    data->m_eventCount = 0;
    // While this is set, creating and destroying only fill the queues. The loops below follow the
    // entities' own links, so the material lists must not change under them.
    data->m_ticking = true;
    {
        plCollisionProfilerScopedTimer timer(plCollisionProfiler::s_setupTimer);
        for (plCollisionEntity* entity = GetFirstEntity(); entity != nullptr; entity = GetNextEntity(entity))
        {
            entity->TickSetup();
        }
    }
    {
        plCollisionProfilerScopedTimer timer(plCollisionProfiler::s_pairTotalTimer);
        DoEntityPairTests(dt);
    }
    {
        plCollisionProfilerScopedTimer timer(plCollisionProfiler::s_sceneTestTimer);
        for (plCollisionEntity* entity = GetFirstEntity(); entity != nullptr; entity = GetNextEntity(entity))
        {
            // Either flag is enough to skip the scene test; the entity still gets its setup, pair
            // tests, update and callbacks.
            if ((entity->m_flags &
                 (plCollisionEntity::Flag_Invisible | plCollisionEntity::Flag_Stationary)) == 0)
            {
                plCollisionProfiler::s_sceneTestCount.m_current += 1;
                entity->SceneTest();
            }
        }
    }
    for (plCollisionEntity* entity = GetFirstEntity(); entity != nullptr; entity = GetNextEntity(entity))
    {
        entity->TickUpdate();
    }
    {
        plCollisionProfilerScopedTimer timer(plCollisionProfiler::s_callbackTimer);
        for (plCollisionEntity* entity = GetFirstEntity(); entity != nullptr; entity = GetNextEntity(entity))
        {
            entity->TickCallbacks();
        }
    }
    data->m_ticking = false;

    // Removals run before additions. An entity created and destroyed in this step is taken out of
    // m_pendingAdds by Release, so the second loop never inserts it. Slots also return to the free
    // list only here, so none is reused within the step that destroyed it.
    for (int i = 0; i < data->m_pendingRemoveCount; ++i)
    {
        Release(data->m_pendingRemoves[i]);
    }
    data->m_pendingRemoveCount = 0;
    for (int i = 0; i < data->m_pendingAddCount; ++i)
    {
        Insert(data->m_pendingAdds[i]);
    }
    data->m_pendingAddCount = 0;

    plCollisionProfiler::s_tickTimer.m_current += TicksToSeconds(PS2ReadTimer() - tickStart);
    plCollisionProfiler::EndOfTick();
}

// Makes the entity visible to the entity walks. It joins its material's list before its pairs are
// made, which is why AddPairs has to skip the entity itself.
void plCollisionManager::Insert(plCollisionEntity* entity)
{
    kswLinkListAdd(entity->m_material->m_entities, entity);
    if (!g_plUseSweepAndPrune)
    {
        AddPairs(entity);
    }
}

void plCollisionManager::Release(plCollisionEntity* entity)
{
    plCollisionManagerData* data = s_data;
    // The material is still read after this call, both for the list removal below and in
    // RemovePairs, so Deinitialise must leave m_material set.
    entity->Deinitialise();
    // An entity created and destroyed in the same step never reached its material's list.
    if (!Remove(data->m_pendingAdds, data->m_pendingAddCount, entity))
    {
        kswLinkListRemove(entity->m_material->m_entities, entity);
    }
    kswLinkListAdd(data->m_freeEntities, entity);
    data->m_entityCount -= 1;
    if (!g_plUseSweepAndPrune)
    {
        RemovePairs(entity);
    }
}

bool plCollisionManager::EntityPoolFull()
{
    plCollisionManagerData* data = s_data;
    if (data->m_freeEntities != nullptr)
    {
        return false;
    }
    // The post-increment counts each refusal but lets only the first one, when the old value is 0,
    // print the message. The counter starts again with the next Startup.
    if (data->m_entityOverflowCount++ == 0)
    {
        kswTraceOutput(
            "plCollisionManager::CreateCollisionEntity() -- entity pool of %d is full; entities are "
            "not created\n",
            data->m_entityCapacity);
    }
    return true;
}

plCollisionEntity* plCollisionManager::CreateCollisionEntity(plPhysicsKinematicParticle* particle,
                                                             plCollisionModelPath* path,
                                                             plCollisionMaterial* material)
{
    plCollisionProfilerScopedTimer timer(plCollisionProfiler::s_createEntityTimer);
    plCollisionManagerData* data = s_data;
    // Costs one walk over the listed entities for each creation, because an entity's path may not
    // be shared with another.
    for (plCollisionEntity* entity = GetFirstEntity(); entity != nullptr; entity = GetNextEntity(entity))
    {
        if (entity->m_path == path)
        {
            KSW_FATAL(
                "plCollisionManager::CreateCollisionEntity()  entity initialised with an already used path");
        }
    }
    if (EntityPoolFull())
    {
        return nullptr;
    }
    plCollisionEntity* entity = data->m_freeEntities;
    kswLinkListRemove(data->m_freeEntities, entity);
    data->m_entityCount += 1;
    plCollisionProfiler::s_createdEntityCount.m_current += 1;
    entity->Initialise(particle, path, material);
    // The entity is fully initialised at once, even during a step, so the caller can use it
    // straight away. Only its entry into the material list, and with it into the entity walks,
    // waits for the end of Tick. It already counts in m_entityCount.
    if (data->m_ticking)
    {
        if (!Contains(data->m_pendingAdds, data->m_pendingAddCount, entity))
        {
            data->m_pendingAdds[data->m_pendingAddCount++] = entity;
        }
        return entity;
    }
    Insert(entity);
    return entity;
}

plCollisionEntity* plCollisionManager::CreateCollisionEntity(plPhysicsKinematicParticle* particle,
                                                             plCollisionModel* model,
                                                             plCollisionMaterial* material)
{
    // Tested before the path is allocated, so a refusal leaves no path without an owner. The
    // refusal is also counted just once, as the other overload is then not reached.
    if (EntityPoolFull())
    {
        return nullptr;
    }
    plCollisionModelPath* path = new plCollisionModelPath(model);
    plCollisionEntity* entity = CreateCollisionEntity(particle, path, material);
    // The path was made here and the caller never sees it separately, so the entity has to be
    // marked as its owner.
    entity->m_flags |= plCollisionEntity::Flag_OwnsPath;
    return entity;
}

void plCollisionManager::DestroyCollisionEntity(plCollisionEntity* entity)
{
    plCollisionProfilerScopedTimer timer(plCollisionProfiler::s_destroyEntityTimer);
    plCollisionManagerData* data = s_data;
    // A free entity has no particle: destroying it again would corrupt the free list.
    if (entity == nullptr || entity->m_particle == nullptr)
    {
        return;
    }
    // The entity stays in its material list and goes through the remaining phases of this step,
    // callbacks included. A second request in the same step is dropped, since releasing it twice
    // would put it on the free list twice.
    if (data->m_ticking)
    {
        if (!Contains(data->m_pendingRemoves, data->m_pendingRemoveCount, entity))
        {
            data->m_pendingRemoves[data->m_pendingRemoveCount++] = entity;
            plCollisionProfiler::s_destroyedEntityCount.m_current += 1;
        }
        return;
    }
    plCollisionProfiler::s_destroyedEntityCount.m_current += 1;
    Release(entity);
}

plCollisionEvent* plCollisionManager::GetNextFreeEvent()
{
    plCollisionManagerData* data = s_data;
    if (data->m_eventCount >= data->m_eventCapacity)
    {
        return nullptr;
    }
    // Slots are taken in rising order and given back all together by the next Tick. The slot may
    // hold a contact from an earlier step, so it is reset before the caller fills it in.
    plCollisionEvent* event = &data->m_events[data->m_eventCount++];
    *event = plCollisionEvent();
    return event;
}

void plCollisionManager::TestRay(plCollisionEntity*& hitEntity, mlVector3D& hitPoint, const mlVector3D& start,
                                 const mlVector3D& end, int typeMask, const void* ignore)
{
    plCollisionProfilerScopedTimer timer(plCollisionProfiler::s_testRayTimer);
    plCollisionProfiler::s_testedRayCount.m_current += 1;
    hitEntity = nullptr;
    // Starts beyond the end of the segment, so the first hit is accepted. The strict comparison
    // below keeps the entity visited first on a tie: entries at 0.6, 0.3 and 0.3 select the
    // second.
    float best = 2.0f;
    for (plCollisionEntity* entity = GetFirstEntity(); entity != nullptr; entity = GetNextEntity(entity))
    {
        if (entity->m_userData == ignore || (typeMask & entity->GetType()) == 0)
        {
            continue;
        }
        plLineIntersectionResult result;
        if (entity->m_path->GetModelT1()->GetLineIntersection(result, start, end) &&
            result.m_entryParameter < best)
        {
            best = result.m_entryParameter;
            hitEntity = entity;
        }
    }
    // With no hit, best is still 2 and the point lies past the end: for x from 0 to 10 it gets x =
    // 20. Callers should test hitEntity before using the point.
    hitPoint = mlInterpolate(best, start, end);
}

// An upper limit, since DoEntityPairTests stops sooner when a pass gathers no push-outs. With 0 no
// pair is tested, though the broad phase is still updated.
void plCollisionManager::SetPairPassCount(int count)
{
    s_data->m_pairPassCount = count;
}

void plCollisionManager::SetMaxSceneFacesPassCount(int count)
{
    s_data->m_maxSceneFacesPassCount = count;
}

int plCollisionManager::GetMaxSceneFacesPassCount()
{
    return s_data->m_maxSceneFacesPassCount;
}

int plCollisionManager::GetPairPassCount()
{
    return s_data->m_pairPassCount;
}

int plCollisionManager::GetEntityCount()
{
    return s_data->m_entityCount;
}

int plCollisionManager::GetPairCount()
{
    return g_plUseSweepAndPrune ? plxSPManager::GetUsedPairCount() : s_data->m_pairCount;
}

int plCollisionManager::GetEntityOverflowCount()
{
    return s_data->m_entityOverflowCount;
}

int plCollisionManager::GetPairOverflowCount()
{
    return g_plUseSweepAndPrune ? plxSPManager::GetRefusedPairCount() : s_data->m_pairOverflowCount;
}

// Materials without entities are skipped, so a material returned here has a list head that
// GetFirstEntity and GetNextEntity can hand on without another test.
plCollisionMaterial* plCollisionManager::GetFirstMaterialUsed()
{
    plCollisionMaterial* material = s_data->m_usedMaterials;
    while (material != nullptr && material->m_entities == nullptr)
    {
        material = material->m_next;
    }
    return material;
}

plCollisionMaterial* plCollisionManager::GetNextMaterialUsed(plCollisionMaterial* material)
{
    material = material->m_next;
    while (material != nullptr && material->m_entities == nullptr)
    {
        material = material->m_next;
    }
    return material;
}

plCollisionEntity* plCollisionManager::GetFirstEntity()
{
    plCollisionMaterial* material = GetFirstMaterialUsed();
    return material != nullptr ? material->m_entities : nullptr;
}

// Walks on through the entity's own links, so the entity must be in its material's list. If the
// list order is M2 (e5, e4), M1 (empty), M0 (e1), the visit goes e5, e4, e1.
plCollisionEntity* plCollisionManager::GetNextEntity(plCollisionEntity* entity)
{
    if (entity->m_next != nullptr)
    {
        return entity->m_next;
    }
    plCollisionMaterial* material = GetNextMaterialUsed(entity->m_material);
    return material != nullptr ? material->m_entities : nullptr;
}

plCollisionMaterial* plCollisionManager::CreateMaterial(const kswString& name)
{
    plCollisionManagerData* data = s_data;
    // With a capacity of 8, a count of 6 still passes and becomes 7, while a count of 7 exceeds 6
    // and is fatal.
    if (data->m_materialCount > data->m_materialCapacity - 2)
    {
        KSW_FATAL("plCollisionManager::CreateMaterial(materialName), material count exceded");
    }
    if (GetMaterial(name) != nullptr)
    {
        KSW_FATAL("plCollisionManager::CreateMaterial(materialName), material already exists");
    }
    plCollisionMaterial* material = data->m_freeMaterials;
    kswLinkListRemove(data->m_freeMaterials, material);
    kswLinkListAdd(data->m_usedMaterials, material);
    data->m_materialCount += 1;
    // Initialise must keep m_index, which Startup assigned: it picks the pair lists and is read
    // just below.
    material->Initialise();
    material->m_name = name;
    if (data->m_materialCount == 1 || material->m_index > data->m_maxMaterialIndex)
    {
        // Upper bound for the loops over pair lists in RemovePairs and RefreshPairCache. A lower
        // value would make them miss lists.
        data->m_maxMaterialIndex = material->m_index;
    }
    return material;
}

plCollisionMaterial* plCollisionManager::GetMaterial(const kswString& name)
{
    for (plCollisionMaterial* material = s_data->m_usedMaterials; material != nullptr;
         material = material->m_next)
    {
        if (material->m_name == name)
        {
            return material;
        }
    }
    return nullptr;
}

// One willing side is enough: a material that tests for the entity's type meets it even when the
// entity's own test mask is 0.
bool plCollisionManager::MasksMeet(const plCollisionMaterial* material, const plCollisionEntity* entity)
{
    return (material->m_testTypes & entity->GetType()) != 0 ||
           (entity->m_material->m_testTypes & material->m_type) != 0;
}

// The order of the arguments does not matter. With a capacity of 8, materials 5 and 2 give 2 * 8 +
// 5 = 21 either way. The result is a reference to the head, so that adding and removing can change
// it.
plCollisionPair*& plCollisionManager::PairList(int materialA, int materialB)
{
    const int low = materialA < materialB ? materialA : materialB;
    const int high = materialA < materialB ? materialB : materialA;
    return s_data->m_materialPairLists[low * s_data->m_materialCapacity + high];
}

void plCollisionManager::AddPairs(plCollisionEntity* entity)
{
    if (g_plUseSweepAndPrune)
    {
        return;
    }
    // Makes the call repeatable: the entity's old pairs go first, so none is made twice and pairs
    // that no longer qualify disappear.
    RemovePairs(entity);
    const void* userData = entity->m_userData;
    for (plCollisionMaterial* material = s_data->m_usedMaterials; material != nullptr;
         material = material->m_next)
    {
        if (!MasksMeet(material, entity))
        {
            continue;
        }
        for (plCollisionEntity* other = material->m_entities; other != nullptr; other = other->m_next)
        {
            // Entities sharing non-null user data do not pair, while two without user data may.
            // The flags are combined with AND, so a pair is dropped as stationary only when both
            // sides are; a stationary and a moving entity still pair.
            if (other == entity || (other->m_flags & plCollisionEntity::Flag_HiddenFromEntities) != 0 ||
                (userData != nullptr && other->m_userData == userData) ||
                ((other->m_flags & entity->m_flags) & plCollisionEntity::Flag_Stationary) != 0)
            {
                continue;
            }
            AddPair(entity, other);
        }
    }
}

void plCollisionManager::AddPair(plCollisionEntity* a, plCollisionEntity* b)
{
    if (g_plUseSweepAndPrune)
    {
        return;
    }
    plCollisionManagerData* data = s_data;
    if (data->m_pairCount >= data->m_pairCapacity)
    {
        if (data->m_pairOverflowCount++ == 0)
        {
            kswTraceOutput("plCollisionManager::AddPair() -- pair pool of %d is full; pairs are not made\n",
                           data->m_pairCapacity);
        }
        return;
    }
    plCollisionPair* pair = &data->m_pairs[data->m_pairCount++];
    // Puts the entity with the lower material index into m_entityA; with equal indices the given
    // order stays.
    if (b->m_material->m_index < a->m_material->m_index)
    {
        plCollisionEntity* swap = a;
        a = b;
        b = swap;
    }
    pair->m_entityA = a;
    pair->m_entityB = b;
    // A new pair is due at once, because TestOwnPairs skips only times past the end of the frame.
    // Slots are reused, so these fields must be set again each time.
    pair->m_nextTestTime = 0.0f;
    pair->m_earlyOutState = 0;
    pair->m_hasCollided = false;
    pair->RefreshMaxVelocities();
    kswLinkListAdd(PairList(a->m_material->m_index, b->m_material->m_index), pair);
}

void plCollisionManager::RemovePairs(plCollisionEntity* entity)
{
    if (g_plUseSweepAndPrune)
    {
        return;
    }
    plCollisionManagerData* data = s_data;
    const int index = entity->m_material->m_index;
    // Pairs are first gathered here and freed afterwards. RemovePair moves pool entries about,
    // which could leave the saved next pointer of the walk above pointing at a moved pair.
    plCollisionPair* removed = nullptr;
    // Every list of the entity's material is walked, not only those whose masks meet now: the game may
    // have cleared mask bits since the pairs were made.
    for (int j = 0; j <= data->m_maxMaterialIndex; ++j)
    {
        plCollisionPair*& list = PairList(index, j);
        plCollisionPair* pair = list;
        while (pair != nullptr)
        {
            // Saved before the pair changes lists, since that overwrites its m_next.
            plCollisionPair* next = pair->m_next;
            if (pair->m_entityA == entity || pair->m_entityB == entity)
            {
                kswLinkListRemove(list, pair);
                kswLinkListAdd(removed, pair);
                // The null marks a pair that sits in the gathered list. RemovePair relies on it to
                // find the right list when such a pair happens to be the last in the pool.
                pair->m_entityA = nullptr;
            }
            pair = next;
        }
    }
    while (removed != nullptr)
    {
        // The head is passed both by value, as the pair to free, and by reference, as the list.
        // Unlinking it therefore moves removed on to the next pair and ends the loop.
        RemovePair(removed, removed);
    }
}

void plCollisionManager::RemovePair(plCollisionPair* pair, plCollisionPair*& list)
{
    if (g_plUseSweepAndPrune)
    {
        return;
    }
    plCollisionManagerData* data = s_data;
    kswLinkListRemove(list, pair);
    // With 5 pairs and slot 1 being freed, the count drops to 4 and slot 4 is the entry to move.
    // If the freed pair is itself the last, nothing is left to move.
    data->m_pairCount -= 1;
    plCollisionPair* last = &data->m_pairs[data->m_pairCount];
    if (last == pair)
    {
        return;
    }
    // The last entry moves into the freed slot to keep the pool dense.
    plCollisionPair*& lastList = last->m_entityA != nullptr ? PairList(last->m_entityA->m_material->m_index,
                                                                       last->m_entityB->m_material->m_index)
                                                            : list;
    // Lists link pairs by address, so the last pair must leave its list before the copy and join
    // again at its new address. The copied m_next is stale until the add sets it. Pointers to the
    // old last slot must not be kept across this call.
    kswLinkListRemove(lastList, last);
    *pair = *last;
    kswLinkListAdd(lastList, pair);
}

// Covers each pair in the lists of the entity's material, including those between other entities
// of that material.
void plCollisionManager::RefreshPairCache(plCollisionEntity* entity)
{
    if (g_plUseSweepAndPrune)
    {
        return;
    }
    plCollisionManagerData* data = s_data;
    const int index = entity->m_material->m_index;
    for (int j = 0; j <= data->m_maxMaterialIndex; ++j)
    {
        for (plCollisionPair* pair = PairList(index, j); pair != nullptr; pair = pair->m_next)
        {
            pair->RefreshMaxVelocities();
        }
    }
}

void plCollisionManager::DoEntityPairTests(float dt)
{
    plCollisionManagerData* data = s_data;
    if (g_plUseSweepAndPrune)
    {
        plxSPManager::Update();
    }
    else
    {
        plCollisionPair::s_timeStep = dt;
        plCollisionPair::s_timer += dt;
        plCollisionPair::s_endOfFrameTime = plCollisionPair::s_timer + dt;
        // The timer wraps to keep float precision.
        if (plCollisionPair::s_timer > plCollisionPair::c_timerWrap)
        {
            plCollisionPair::s_timer -= plCollisionPair::c_timerWrap;
            for (int i = 0; i < data->m_pairCapacity; ++i)
            {
                // Shifted by the same amount as the timer, so a pair due 3 seconds after it stays
                // due 3 seconds after it. Unused slots are shifted too, without effect, as AddPair
                // sets the time anew.
                data->m_pairs[i].m_nextTestTime -= plCollisionPair::c_timerWrap;
            }
        }
    }

    // Push-outs from one pass can create new overlaps, which the next pass picks up from the moved
    // positions. The moves made after the last pass are not tested again in this step.
    for (int pass = 0; pass < data->m_pairPassCount; ++pass)
    {
        const bool normalised = g_plUseSweepAndPrune ? TestBroadPhasePairs() : TestOwnPairs();
        if (!normalised)
        {
            break;
        }
        for (plCollisionEntity* entity = GetFirstEntity(); entity != nullptr; entity = GetNextEntity(entity))
        {
            const mlVector3D& scale = entity->m_material->m_normaliseDirectionScale;
            const mlVector3D& push = entity->m_normalisation;
            // The material weights the push per axis: a push of (0.2, 0.5, 0) with a scale of (1,
            // 0, 1) moves the particle by (0.2, 0, 0).
            const mlVector3D scaled(push.x * scale.x, push.y * scale.y, push.z * scale.z);
            entity->m_particle->SetPosition(entity->m_particle->GetPosition() + scaled);
            // The pushes add up over the pairs of a pass, so they must be cleared once applied, or
            // the next pass would apply them again.
            entity->m_normalisation.SetZero();
        }
    }
}

bool plCollisionManager::TestBroadPhasePairs()
{
    bool normalised = false;
    for (plCollisionEntity* entity = GetFirstEntity(); entity != nullptr; entity = GetNextEntity(entity))
    {
        for (plxSPAABBPair* pair = entity->m_aabb->m_pairs; pair != nullptr; pair = pair->m_next)
        {
            // Records without overlap on both counts are passed over cheaply. Test runs for each
            // remaining one even after normalised is true, because its effects are needed and not
            // just its result. Each listed entity must have its m_aabb by now.
            if (pair->m_overlap == plxSPAABBPair::Overlap_Both && pair->Test(entity))
            {
                normalised = true;
            }
        }
    }
    return normalised;
}

bool plCollisionManager::TestOwnPairs()
{
    plCollisionManagerData* data = s_data;
    bool normalised = false;
    for (int i = 0; i < data->m_pairCount; ++i)
    {
        plCollisionPair& pair = data->m_pairs[i];
        // Lets distant pairs sleep: until the end of the frame reaches the stored time, the pair
        // costs just this comparison.
        if (pair.m_nextTestTime > plCollisionPair::s_endOfFrameTime)
        {
            continue;
        }
        const plCollisionEntity* a = pair.m_entityA;
        const plCollisionEntity* b = pair.m_entityB;
        // Estimates the earliest contact as now plus the gap between the bounding spheres times
        // the inverse closing speed. At timer 10, with centres 7 apart, radii 1 and 2 and an
        // inverse speed of 0.5, the gap is 4 and the time is 12. Overlapping spheres give a
        // negative gap, hence a time already past. The closing speed must not be underestimated,
        // or the pair could meet while it sleeps.
        pair.m_nextTestTime =
            plCollisionPair::s_timer +
            pair.m_inverseClosingSpeed * (mlDistanceBetween(a->m_boundCentre, b->m_boundCentre) -
                                          (a->m_boundRadius + b->m_boundRadius));
        // A pair whose new time falls beyond this frame is only put back to sleep; the full test
        // is kept for those that could touch before it ends.
        if (pair.m_nextTestTime <= plCollisionPair::s_endOfFrameTime && pair.Test())
        {
            normalised = true;
        }
    }
    return normalised;
}
