#pragma once
// Per-model query state of the world databases. A database that keeps state between queries (the
// ground area a model stood on last time) derives its cache from plCollisionSceneCache; each model
// path owns one cache set holding one cache per caching database.

class plCollisionModel;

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

    plCollisionSceneCache** m_caches; // s_cacheCount entries, by database cache index
    plCollisionSceneCacheSet* m_next;
    const plCollisionModel* m_model;

    static plCollisionSceneCacheSet* s_first; // newest first
    static int s_cacheCount;
};
