#pragma once
// The world's static collision geometry, asked by the collision entities for the first collision of
// their swept model and for the overlap of their current model, and by the game for rays and swept
// spheres. This file holds the query entry points and their result; while no scene is started (the
// databases are not built into this library yet) every query reports no contact.

#include "support/ML_Vector.h"

#include <cstdint>

class plCollisionMaterial;
class plCollisionModel;
class plCollisionModelPath;
class plCollisionSceneCacheSet;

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

class plCollisionScene
{
public:
    // A bit mask compared with a database material's type.
    using plCollisionSceneType = int;

    struct InternalData;

    // True between the scene's start and shutdown.
    static bool IsStarted() { return s_data != nullptr; }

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

    // A new cache set for the model; null while the scene is not started.
    static plCollisionSceneCacheSet* GetCollisionModelCacheSet(const plCollisionModel* model);
    // Deletes the set (null allowed) and clears the pointer.
    static void ReleaseCollisionModelCacheSet(plCollisionSceneCacheSet*& set);

    static InternalData* s_data;
    // Surface-type bits that switch geometry off for every test.
    static uint32_t s_geometryIgnoreMask;
};
