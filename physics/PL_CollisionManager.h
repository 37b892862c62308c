#pragma once
// The centre of the collision library: fixed pools of entities, pairs, events and materials sized
// once by Startup, and the collision step. Entities in use are visited material by material (the
// used-material list from its head, then each material's entities from the head), so the newest
// material and entity come first. Entities created or destroyed during a step take effect at its end.
// Nothing is allocated after Startup. Main thread only.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

class plCollisionEntity;
class plCollisionEvent;
class plCollisionMaterial;
class plCollisionModel;
class plCollisionModelPath;
class plCollisionPair;
class plPhysicsKinematicParticle;

struct plCollisionManagerData
{
    int m_pairPassCount;
    int m_maxSceneFacesPassCount;
    int m_entityCount;
    int m_entityCapacity;
    plCollisionEntity* m_entities;
    plCollisionEntity* m_freeEntities;
    int m_pairCount;
    int m_pairCapacity;       // 0 with sweep-and-prune
    plCollisionPair* m_pairs; // used densely from index 0
    int m_eventCount;
    int m_eventCapacity;
    plCollisionEvent* m_events;
    int m_materialCount;
    int m_materialCapacity;
    int m_maxMaterialIndex;
    plCollisionMaterial* m_materials;
    plCollisionMaterial* m_usedMaterials;
    plCollisionMaterial* m_freeMaterials;
    plCollisionPair** m_materialPairLists; // capacity × capacity heads; [i][j] with i <= j is used
    bool m_ticking;
    plCollisionEntity** m_pendingAdds;
    int m_pendingAddCount;
    plCollisionEntity** m_pendingRemoves;
    int m_pendingRemoveCount;
    // Requests refused because a pool was full; each kind is reported once.
    int m_entityOverflowCount;
    int m_pairOverflowCount;
};

// Selects the sweep-and-prune broad phase for the whole library (the default); off: the manager's own
// pair lists, which pair every two entities whose masks meet. Change it only while the manager is shut
// down.
extern bool g_plUseSweepAndPrune;
// The step length of the last Tick.
extern float plCollisionManager_timeStep;

class plCollisionManager
{
public:
    // Builds the pools; does nothing when already started.
    static void Startup(int entityCapacity, int pairCapacity, int eventCapacity, int materialCapacity);
    // Frees everything; entities still in use are not deinitialised first.
    static void Shutdown();
    static bool IsStarted() { return s_data != nullptr; }

    // One collision step of dt seconds.
    static void Tick(float dt);

    // A new entity on the path; null when the entity pool is full (counted and reported once). A path
    // already used by an entity in a material list is fatal.
    static plCollisionEntity* CreateCollisionEntity(plPhysicsKinematicParticle* particle,
                                                    plCollisionModelPath* path,
                                                    plCollisionMaterial* material);
    // The same on a new path over the model, deleted with the entity.
    static plCollisionEntity* CreateCollisionEntity(plPhysicsKinematicParticle* particle,
                                                    plCollisionModel* model, plCollisionMaterial* material);
    // Frees the entity; during a step, at its end. A free entity is ignored.
    static void DestroyCollisionEntity(plCollisionEntity* entity);

    // The next event of this step's pool, zeroed; null when all are taken.
    static plCollisionEvent* GetNextFreeEvent();

    // The entity whose current model the segment enters first (null for none) and the point at that
    // parameter (2 with no hit). Entities whose user data equals ignore or whose type misses the mask
    // are passed over.
    static void TestRay(plCollisionEntity*& hitEntity, mlVector3D& hitPoint, const mlVector3D& start,
                        const mlVector3D& end, int typeMask, const void* ignore);

    static void SetPairPassCount(int count);
    static void SetMaxSceneFacesPassCount(int count);
    static int GetMaxSceneFacesPassCount();
    static int GetPairPassCount();
    static int GetEntityCount();
    // Pairs in use: the broad phase's records with sweep-and-prune.
    static int GetPairCount();
    static int GetEntityOverflowCount();
    // Pairs refused because the pool was full (with sweep-and-prune: broad-phase records refused).
    static int GetPairOverflowCount();

    // The used materials that have entities, in list order; null at the end.
    static plCollisionMaterial* GetFirstMaterialUsed();
    static plCollisionMaterial* GetNextMaterialUsed(plCollisionMaterial* material);
    // The first entity in visiting order, and the one after an entity; null after the last.
    static plCollisionEntity* GetFirstEntity();
    static plCollisionEntity* GetNextEntity(plCollisionEntity* entity);

    // A new material of that name. A full pool (it holds one fewer than its capacity) or a name in use
    // is fatal.
    static plCollisionMaterial* CreateMaterial(const kswString& name);
    // The used material of that name, or null.
    static plCollisionMaterial* GetMaterial(const kswString& name);

    // The own pair lists; each returns at once with sweep-and-prune.
    static void AddPairs(plCollisionEntity* entity);
    static void RemovePairs(plCollisionEntity* entity);
    // Pairs the two; skipped (counted, reported once) when the pair pool is full.
    static void AddPair(plCollisionEntity* a, plCollisionEntity* b);
    static void RemovePair(plCollisionPair* pair, plCollisionPair*& list);
    static void RefreshPairCache(plCollisionEntity* entity);

    // The pair phase of Tick.
    static void DoEntityPairTests(float dt);

    static plCollisionManagerData* s_data;

private:
    // One pass over the pairs; true when a pair gathered push-outs.
    static bool TestBroadPhasePairs();
    static bool TestOwnPairs();
    static bool MasksMeet(const plCollisionMaterial* material, const plCollisionEntity* entity);
    static plCollisionPair*& PairList(int materialA, int materialB);
    static void Release(plCollisionEntity* entity);
    static void Insert(plCollisionEntity* entity);
    // True, counted and reported once, when no entity is free.
    static bool EntityPoolFull();
};
