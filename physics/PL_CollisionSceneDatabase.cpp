/*
 * Keeps per-model query caches in step with the caching databases and supplies the do-nothing
 * defaults that concrete databases override. Live cache sets form a linked list through a shared
 * head, and one shared count gives the length of their cache arrays. A full rebuild renumbers the
 * databases and refills each set, so a database's index finds its own cache in any rebuilt set.
 * Face databases get their cylinder test by running their ray test with a temporarily larger
 * shared face thickness.
 */
#include "physics/PL_CollisionSceneDatabase.h"

#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneFaceData.h"

plCollisionSceneCacheSet* plCollisionSceneCacheSet::s_first = nullptr;
int plCollisionSceneCacheSet::s_cacheCount = 0;
unsigned int plCollisionSceneFaces::s_testStamp = 0;

plCollisionSceneCache::~plCollisionSceneCache() = default;

// The array stays null until a rebuild, so GetCache returns null for a new set.
plCollisionSceneCacheSet::plCollisionSceneCacheSet(const plCollisionModel* model)
    : m_caches(nullptr), m_next(s_first), m_model(model)
{
    s_first = this;
}

plCollisionSceneCacheSet::~plCollisionSceneCacheSet()
{
    if (m_caches != nullptr)
    {
        // The shared count must still be the one this array was built with, since the array does
        // not store its own length.
        for (int i = 0; i < s_cacheCount; ++i)
        {
            delete m_caches[i];
        }
        delete[] m_caches;
    }
    // Walking the links rather than the sets lets the head and a later entry be unlinked by the
    // same assignment.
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

void plCollisionSceneCacheSet::Rebuild(const plCollisionSceneDatabaseList& cacheDatabases)
{
    // Frees only the array, not the caches it points to; RebuildAll has already deleted those and
    // nulled the entries.
    delete[] m_caches;
    m_caches = new plCollisionSceneCache*[s_cacheCount];
    for (int i = 0; i < s_cacheCount; ++i)
    {
        m_caches[i] =
            i < static_cast<int>(cacheDatabases.size()) ? cacheDatabases[i]->GetCache(m_model) : nullptr;
    }
}

void plCollisionSceneCacheSet::RebuildAll(const plCollisionSceneDatabaseList& cacheDatabases)
{
    // The caches go before the count changes: each set's array still has the old count of entries.
    for (plCollisionSceneCacheSet* set = s_first; set != nullptr; set = set->m_next)
    {
        for (int i = 0; set->m_caches != nullptr && i < s_cacheCount; ++i)
        {
            delete set->m_caches[i];
            set->m_caches[i] = nullptr;
        }
    }
    s_cacheCount = 0;
    for (plCollisionSceneDatabase* database : cacheDatabases)
    {
        // With three caching databases the indices are 0, 1 and 2 and the count ends at 3, which
        // Rebuild then uses as the array size.
        database->m_cacheIndex = s_cacheCount;
        s_cacheCount += 1;
    }
    for (plCollisionSceneCacheSet* set = s_first; set != nullptr; set = set->m_next)
    {
        set->Rebuild(cacheDatabases);
    }
}

plCollisionSceneDatabase::plCollisionSceneDatabase(plCollisionMaterial* material)
    : m_material(material), m_cacheIndex(-1)
{
}

plCollisionSceneDatabase::~plCollisionSceneDatabase() = default;

void plCollisionSceneDatabase::TestRay(plSceneIntersectionResult&, const mlVector3D&, const mlVector3D&) {}

void plCollisionSceneDatabase::TestCylinder(plSceneIntersectionResult&, const mlVector3D&, const mlVector3D&,
                                            float)
{
}

void plCollisionSceneDatabase::GetFirstCollision(plSceneIntersectionResult&, const plCollisionModelPath&,
                                                 plCollisionSceneCache*)
{
}

void plCollisionSceneDatabase::GetIntersection(plSceneIntersectionResult&, const plCollisionModel&,
                                               plCollisionSceneCache*)
{
}

bool plCollisionSceneDatabase::GetHeightAboveGround(plHeightMapResult&, const mlVector3D&, long)
{
    return false;
}

plCollisionSceneCache* plCollisionSceneDatabase::GetCache(const plCollisionModel*)
{
    return nullptr;
}

// Registration goes by these answers, so overriding a query without its matching Has method leaves
// the database out of that query.
bool plCollisionSceneDatabase::HasCacheData() const
{
    return false;
}

bool plCollisionSceneDatabase::HasRayTest() const
{
    return false;
}

bool plCollisionSceneDatabase::HasCylinderTest() const
{
    return false;
}

bool plCollisionSceneDatabase::HasCollisionTest() const
{
    return false;
}

bool plCollisionSceneDatabase::HasIntersectionTest() const
{
    return false;
}

bool plCollisionSceneDatabase::HasHeightTest() const
{
    return false;
}

plCollisionSceneFaces::plCollisionSceneFaces(plCollisionMaterial* material)
    : plCollisionSceneDatabase(material)
{
}

plCollisionSceneFaces::~plCollisionSceneFaces() = default;

void plCollisionSceneFaces::TestCylinder(plSceneIntersectionResult& result, const mlVector3D& start,
                                         const mlVector3D& end, float radius)
{
    const float thickness = plCollisionFace::s_faceThickness;
    const float timeBefore = result.m_time;
    // The thickness is shared by all faces, so it must be restored straight after the ray test.
    plCollisionFace::s_faceThickness = thickness + radius;
    TestRay(result, start, end);
    plCollisionFace::s_faceThickness = thickness;
    // A changed time is the sign that this database took a contact; otherwise the position belongs
    // to an earlier one and must stay. With radius 0.5 and normal (0, 1, 0), a new contact's y
    // drops by 0.5.
    if (result.m_time != timeBefore)
    {
        result.m_position -= result.m_normal * radius;
    }
}
