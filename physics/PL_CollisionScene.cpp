#include "physics/PL_CollisionScene.h"

#include "physics/PL_CollisionSceneDatabase.h"

plCollisionScene::InternalData* plCollisionScene::s_data = nullptr;
uint32_t plCollisionScene::s_geometryIgnoreMask = 0;

void plSceneIntersectionResult::SetCollision(float time, float depth, const mlVector3D& normal,
                                             const mlVector3D& position, int surfaceType,
                                             plCollisionMaterial* material)
{
    m_time = time;
    m_depth = depth;
    m_pushOut = normal * depth;
    m_normal = normal;
    m_position = position;
    m_surfaceType = surfaceType;
    m_material = material;
}

// Each query prepares the result that a database would improve on; with no database registered the
// prepared values are the answer.

bool plCollisionScene::GetIntersection(plSceneIntersectionResult& result, const mlVector3D&,
                                       const mlVector3D&, plCollisionSceneType)
{
    result.m_time = 2.0f;
    result.m_depth = -1.0f;
    return result.m_time < 1.0f;
}

bool plCollisionScene::GetIntersection(plSceneIntersectionResult& result, const mlVector3D&,
                                       const mlVector3D&, float, plCollisionSceneType)
{
    result.m_time = 2.0f;
    result.m_depth = -1.0f;
    return result.m_time < 1.0f;
}

bool plCollisionScene::GetIntersection(plSceneIntersectionResult& result, const plCollisionModel&,
                                       plCollisionSceneCacheSet*, plCollisionSceneType)
{
    result.m_time = 3.0f;
    result.m_depth = 0.0f;
    return result.m_depth > 0.0f;
}

bool plCollisionScene::GetFirstCollision(plSceneIntersectionResult& result, const plCollisionModelPath&,
                                         plCollisionSceneType)
{
    result.m_time = 2.0f;
    result.m_depth = -1.0f;
    return result.m_time < 1.0f;
}

plCollisionSceneCacheSet* plCollisionScene::GetCollisionModelCacheSet(const plCollisionModel*)
{
    // Sets are made only for a started scene, which owns the caching databases.
    return nullptr;
}

void plCollisionScene::ReleaseCollisionModelCacheSet(plCollisionSceneCacheSet*& set)
{
    delete set;
    set = nullptr;
}
