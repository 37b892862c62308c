#pragma once
// The world's static collision geometry: a registry of collision databases, each holding one kind of
// world geometry, and the queries that ask them all at once. Collision entities ask it for the first
// collision of their swept model and for the overlap of their current model; the game asks it for
// rays, swept spheres and the ground under a point. The scene also reads and writes the level's
// collision scene file, which fills its edge, face and height-map databases. While no scene is
// started every query reports no contact.

#include "physics/PL_CollisionSceneDatabase.h"
#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class hrSerialiser;
class plCollisionMaterial;
class plCollisionModel;
class plCollisionModelPath;
class plCollisionSceneCacheSet;
class plCollisionSceneEdgeData;
class plCollisionSceneFaces;
class plCollisionSceneHeightMapData;

// Surface types are flag words: bits 0 to 23 and 31 are the game's, bits 24 to 30 the library's.
enum plSurfaceTypeBits : uint32_t
{
    plSurfaceType_Bsp = 0x01000000,           // a BSP contact; a triangle in some face databases
    plSurfaceType_NoGround = 0x04000000,      // a point with no ground under it
    plSurfaceType_Parallelogram = 0x08000000, // a parallelogram face or area
    plSurfaceType_NeverHint = 0x10000000,     // an area never given back as a hint
    plSurfaceType_Overridable = 0x20000000,   // an area that a higher one may override
    plSurfaceType_LibraryBits = 0x7F000000,
};

// The answer of the intersection and collision queries.
class plSceneIntersectionResult
{
public:
    plSceneIntersectionResult() = default;
    plSceneIntersectionResult(const plSceneIntersectionResult& other) = default;
    plSceneIntersectionResult& operator=(const plSceneIntersectionResult& other) = default;

    // Sets every field; the push-out becomes normal × depth.
    void SetCollision(float time, float depth, const mlVector3D& normal, const mlVector3D& position,
                      int surfaceType, plCollisionMaterial* material);

    mlVector3D m_position;
    float m_depth;                   // along the normal
    mlVector3D m_pushOut;            // moves the tested thing out of the surface
    mlVector3D m_normal;             // from the surface towards the tested thing
    plCollisionMaterial* m_material; // of the database that was hit
    int m_surfaceType;
    float m_time; // fraction of the tested segment or step
};

// The answer of the ground query.
struct plHeightMapResult
{
    float m_height; // of the point above the ground, negative below it
    mlVector3D m_normal;
    unsigned int m_surfaceType;
    long m_area; // an opaque hint for the next query near the same place (fits 32 bits); 0 for none
};

class plCollisionScene
{
public:
    // A bit mask compared with a database material's type.
    using plCollisionSceneType = int;

    static constexpr plCollisionSceneType c_sceneFace = 0x01000000;
    static constexpr plCollisionSceneType c_sceneEdge = 0x02000000;
    static constexpr plCollisionSceneType c_sceneHeightmap = 0x04000000;

    // The file versions: the face block is of the grid (107), quad-tree (109) or two-level (110) kind.
    static constexpr int c_fileVersionGrid = 107;
    static constexpr int c_fileVersionQuadTree = 109;
    static constexpr int c_fileVersionTwoLevel = 110;

    // The database lists, each in registration order.
    struct InternalData
    {
        plCollisionSceneDatabaseList m_databases;
        plCollisionSceneDatabaseList m_rayTestDatabases;
        plCollisionSceneDatabaseList m_cylinderTestDatabases;
        plCollisionSceneDatabaseList m_collisionTestDatabases;
        plCollisionSceneDatabaseList m_intersectionTestDatabases;
        plCollisionSceneDatabaseList m_heightTestDatabases;
        plCollisionSceneDatabaseList m_cacheDatabases;
        // The three databases the scene made; the face one changes with every file read.
        plCollisionSceneEdgeData* m_edgeData;
        plCollisionSceneFaces* m_faceData;
        plCollisionSceneHeightMapData* m_heightMapData;
    };

    // Makes the edge, grid face and height-map databases with the materials "sceneEdge", "sceneFace"
    // and "sceneHeightmap" (taken from the collision manager, made when missing). Nothing when already
    // started. A collision manager that is not started is fatal.
    static void Startup();
    // Deletes every registered database; the materials stay with the collision manager. Nothing when
    // not started.
    static void Shutdown();
    // True between the scene's start and shutdown.
    static bool IsStarted() { return s_data != nullptr; }

    // Appends the database to every list whose query it answers; the scene owns it from here on. A
    // scene that is not started is fatal.
    static void RegisterDatabase(plCollisionSceneDatabase* database);
    // The first registered database whose material has the name; null when there is none or the
    // scene is not started.
    static plCollisionSceneDatabase* FindDatabase(const kswString& name);
    static plCollisionSceneDatabase* GetFaceData();
    static plCollisionSceneDatabase* GetEdgeData();
    static plCollisionSceneDatabase* GetHeightmapData();

    // Sets the rebound or friction of every database material whose type shares a bit with types.
    static void SetRebound(float rebound, plCollisionSceneType types);
    static void SetFriction(float friction, plCollisionSceneType types);

    // The first contact along the segment; false (time 2, depth −1) when nothing is hit.
    static bool GetIntersection(plSceneIntersectionResult& result, const mlVector3D& start,
                                const mlVector3D& end, plCollisionSceneType types);
    // The same for the segment thickened by the radius.
    static bool GetIntersection(plSceneIntersectionResult& result, const mlVector3D& start,
                                const mlVector3D& end, float radius, plCollisionSceneType types);
    // The overlap of the model with the world; false (time 3, depth 0) when there is none.
    static bool GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model,
                                plCollisionSceneCacheSet* caches, plCollisionSceneType types);
    // The first contact of the model swept along its path; false (time 2, depth −1) when none.
    static bool GetFirstCollision(plSceneIntersectionResult& result, const plCollisionModelPath& path,
                                  plCollisionSceneType types);
    // The ground under the point, with the hint of the previous query near it. True when a database
    // found ground; the library's surface bits are then cleared. With none, the result keeps what
    // the databases left (for the height map: no ground, surface type 0x04000000).
    static bool GetHeightMapData(plHeightMapResult& result, const mlVector3D& position, long hint);

    // A new cache set for the model; null while the scene is not started.
    static plCollisionSceneCacheSet* GetCollisionModelCacheSet(const plCollisionModel* model);
    // Deletes the set (null allowed) and clears the pointer.
    static void ReleaseCollisionModelCacheSet(plCollisionSceneCacheSet*& set);

    // Reads or writes the collision scene file. Reading: false, with the scene unchanged, for a
    // version other than 107 (or a later face kind once built), a bad stream or a block that does not
    // describe valid data; otherwise the file's databases replace the scene's and every model cache
    // is remade empty. Writing: the version of the face kind present; false when the scene is not
    // started or the stream went bad.
    static bool Serialise(hrSerialiser& serialiser);

    static InternalData* s_data;
    // Surface-type bits that switch geometry off for every test.
    static uint32_t s_geometryIgnoreMask;

private:
    static void RemoveDatabase(plCollisionSceneDatabase* database);
    static bool Read(hrSerialiser& serialiser);
    static bool Write(hrSerialiser& serialiser);
};
