#include "physics/PL_CollisionSceneDatabase.h"

plCollisionSceneCacheSet* plCollisionSceneCacheSet::s_first = nullptr;
int plCollisionSceneCacheSet::s_cacheCount = 0;

plCollisionSceneCache::~plCollisionSceneCache() = default;

plCollisionSceneCacheSet::plCollisionSceneCacheSet(const plCollisionModel* model)
    : m_caches(nullptr), m_next(s_first), m_model(model)
{
    s_first = this;
}

plCollisionSceneCacheSet::~plCollisionSceneCacheSet()
{
    if (m_caches != nullptr)
    {
        for (int i = 0; i < s_cacheCount; ++i)
        {
            delete m_caches[i];
        }
        delete[] m_caches;
    }
    plCollisionSceneCacheSet** link = &s_first;
    while (*link != nullptr && *link != this)
    {
        link = &(*link)->m_next;
    }
    if (*link == this)
    {
        *link = m_next;
    }
}

plCollisionSceneCache* plCollisionSceneCacheSet::GetCache(int index) const
{
    if (index < 0 || index >= s_cacheCount || m_caches == nullptr)
    {
        return nullptr;
    }
    return m_caches[index];
}
