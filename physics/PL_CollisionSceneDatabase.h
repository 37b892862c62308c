#pragma once
// The world's collision databases and their per-model query state. Each database holds one kind of
// static geometry and answers the scene's queries it says it answers; the scene files it under each
// of them once, at registration. A database that keeps state between queries (the ground area a
// model stood on last time) derives its cache from plCollisionSceneCache; each model path owns one
// cache set holding one cache per caching database.

#include <vector>

class hrSerialiser;
class mlVector3D;
class plCollisionMaterial;
class plCollisionModel;
class plCollisionModelPath;
class plCollisionSceneGrid;
class plCollisionSceneDatabase;
class plSceneIntersectionResult;
struct plHeightMapResult;

// Databases in registration order.
using plCollisionSceneDatabaseList = std::vector<plCollisionSceneDatabase*>;

class plCollisionSceneCache
{
public:
    virtual ~plCollisionSceneCache();
};

class plCollisionSceneCacheSet
{
public:
    // An empty set for the model, put at the head of the list of live sets.
    explicit plCollisionSceneCacheSet(const plCollisionModel* model);
    // Deletes its caches and leaves the list of live sets.
    ~plCollisionSceneCacheSet();
    plCollisionSceneCacheSet(const plCollisionSceneCacheSet&) = delete;
    plCollisionSceneCacheSet& operator=(const plCollisionSceneCacheSet&) = delete;

    // The cache of the database with that cache index; null for a negative index or none kept.
    plCollisionSceneCache* GetCache(int index) const;

    // A new array of s_cacheCount caches, entry i made by the i-th caching database for the model.
    void Rebuild(const plCollisionSceneDatabaseList& cacheDatabases);
    // Numbers the caching databases in list order and remakes every live set's caches empty.
    static void RebuildAll(const plCollisionSceneDatabaseList& cacheDatabases);

    plCollisionSceneCache** m_caches; // s_cacheCount entries, by database cache index
    plCollisionSceneCacheSet* m_next;
    const plCollisionModel* m_model;

    static plCollisionSceneCacheSet* s_first; // newest first
    static int s_cacheCount;
};

// The queries a database may answer. Results are shared by every database of one query: a database
// reads the result's time or depth to decide whether its contact beats the one already there.
class plCollisionSceneDatabase
{
public:
    // No cache index until a rebuild gives one.
    explicit plCollisionSceneDatabase(plCollisionMaterial* material);
    virtual ~plCollisionSceneDatabase();
    plCollisionSceneDatabase(const plCollisionSceneDatabase&) = delete;
    plCollisionSceneDatabase& operator=(const plCollisionSceneDatabase&) = delete;

    // The first contact along the segment, taken when the database's rule says so; a miss leaves
    // the result alone. The base answers nothing.
    virtual void TestRay(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end);
    // The same for the segment thickened by the radius.
    virtual void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start,
                              const mlVector3D& end, float radius);
    // The first contact of the path's model moved from its previous to its current place.
    virtual void GetFirstCollision(plSceneIntersectionResult& result, const plCollisionModelPath& path,
                                   plCollisionSceneCache* cache);
    // The overlap of the model at rest; the result's depth is positive for a contact.
    virtual void GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model,
                                 plCollisionSceneCache* cache);
    // The ground under the position; false (the base's answer) when there is none.
    virtual bool GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& position, long hint);
    // A new cache for the model, owned by the set that asked; null from the base.
    virtual plCollisionSceneCache* GetCache(const plCollisionModel* model);
    virtual bool HasCacheData() const;
    virtual bool HasRayTest() const;
    virtual bool HasCylinderTest() const;
    virtual bool HasCollisionTest() const;
    virtual bool HasIntersectionTest() const;
    virtual bool HasHeightTest() const;

    plCollisionMaterial* GetMaterial() const { return m_material; }
    void SetMaterial(plCollisionMaterial* material) { m_material = material; }
    int GetCacheIndex() const { return m_cacheIndex; }

    plCollisionMaterial* m_material; // its type is what queries filter on, its name what finds it
    int m_cacheIndex;                // −1: keeps no cache
};

// The common base of the face databases: they answer rays, cylinders, first collisions and overlaps,
// and each kind reads and writes its own face block of the collision scene file.
class plCollisionSceneFaces : public plCollisionSceneDatabase
{
public:
    explicit plCollisionSceneFaces(plCollisionMaterial* material);
    ~plCollisionSceneFaces() override;

    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    bool HasCollisionTest() const override { return true; }
    bool HasIntersectionTest() const override { return true; }

    // The database's TestRay with every face plane moved out by the radius; a contact's position is
    // moved back onto the face. The face edges are not widened: a flat-ended cylinder, not a sphere.
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start, const mlVector3D& end,
                      float radius) override;

    // Reads or writes the face block. Reading: false when the stream went bad or the block does not
    // describe valid data (counts, runs or indices out of range); the database is then left empty.
    virtual bool Serialise(hrSerialiser& serialiser) = 0;
    // Bytes held by the face data.
    virtual int GetMemorySize() const = 0;
    // The collision scene file version that carries this kind's face block.
    virtual int GetFileVersion() const = 0;

    // The visit stamp of the grid faces: raised once per query that may meet a face in several cells.
    static unsigned int s_testStamp;

protected:
    // The face block of the grid kinds (physics/PL_CollisionSceneFaceBlock.h), read or written;
    // serialiseFace moves one face record. Reading frees the old data first, then sorts every run by
    // the faces' lowest height; false, with the data left empty, when the stream went bad or the grid
    // is not valid for the face count.
    template <typename Face, typename SerialiseFace>
    static bool SerialiseFaceBlock(hrSerialiser& s, plCollisionSceneGrid& grid, Face*& faces, int& faceCount,
                                   float Face::*lowestHeight, SerialiseFace serialiseFace);
    // Sorts every run that a cell reaches by lowest height (stable: equal heights keep their order).
    template <typename Face>
    static void SortRuns(plCollisionSceneGrid& grid, Face* faces, float Face::*lowestHeight);
    // Frees the faces and the grid; no faces.
    template <typename Face>
    static void FreeFaceBlock(plCollisionSceneGrid& grid, Face*& faces, int& faceCount);
};
