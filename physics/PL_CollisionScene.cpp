/*
 * Holds the static world as a set of databases and answers ray, cylinder, model, path and height
 * queries by asking them in turn. RegisterDatabase sorts each database into lists by the tests it
 * offers, so a query visits only those that can answer it, and most queries also filter by
 * material type. Startup needs a running collision manager, since the databases take their
 * materials from it. Cache sets follow the list of caching databases and are rebuilt when it
 * changes. Serialise reads or writes the whole scene, and a read replaces the contents only after
 * every block has been read.
 */
#include "physics/PL_CollisionScene.h"

#include "files/HR_Serialiser.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "physics/PL_CollisionSceneEdgeData.h"
#include "physics/PL_CollisionSceneFaceData.h"
#include "physics/PL_CollisionSceneFaceDataQT.h"
#include "physics/PL_CollisionSceneFaceDataTwo.h"
#include "physics/PL_CollisionSceneHeightMapData.h"
#include "support/KSW_Fatal.h"
#include "support/KSW_String.h"

#include <algorithm>

// Null while the scene is not started. The queries then report no hit, whereas RegisterDatabase
// treats it as fatal.
plCollisionScene::InternalData* plCollisionScene::s_data = nullptr;
uint32_t plCollisionScene::s_geometryIgnoreMask = 0;

namespace
{

const kswString& EdgeDatabaseName()
{
    // Built on the first call, so the name is ready however early another static object asks for
    // it. The same string names the material and is what FindDatabase looks for.
    static const kswString s_edgeDatabaseName("sceneEdge");
    return s_edgeDatabaseName;
}

const kswString& FaceDatabaseName()
{
    static const kswString s_faceDatabaseName("sceneFace");
    return s_faceDatabaseName;
}

const kswString& HeightmapDatabaseName()
{
    static const kswString s_heightmapDatabaseName("sceneHeightmap");
    return s_heightmapDatabaseName;
}

// The manager's material of that name, made with the type when it is missing (so a scene started
// again under the same manager finds the materials of its first start).
plCollisionMaterial* SceneMaterial(const kswString& name, int type)
{
    plCollisionMaterial* material = plCollisionManager::GetMaterial(name);
    if (material == nullptr)
    {
        material = plCollisionManager::CreateMaterial(name);
        material->m_type = type;
    }
    return material;
}

// The face database kind that a file version carries; null for a version naming no kind built here.
// Version 108 names none.
plCollisionSceneFaces* CreateFaceDatabase(int version, plCollisionMaterial* material)
{
    switch (version)
    {
    case plCollisionScene::c_fileVersionGrid:
        return new plCollisionSceneFaceData(material);
    case plCollisionScene::c_fileVersionQuadTree:
        return new plCollisionSceneFaceDataQT(material);
    case plCollisionScene::c_fileVersionTwoLevel:
        return new plCollisionSceneFaceDataTwo(material);
    default:
        return nullptr;
    }
}

bool Matches(const plCollisionSceneDatabase* database, plCollisionScene::plCollisionSceneType types)
{
    // A database without a material matches no type, so the filtered queries pass it by. One
    // shared bit is enough for a match.
    return database->GetMaterial() != nullptr && (database->GetMaterial()->m_type & types) != 0;
}

plCollisionSceneCache* CacheFor(const plCollisionSceneCacheSet* set, const plCollisionSceneDatabase* database)
{
    // A path made while the scene was not started has no set; its databases then receive a null
    // cache.
    return set != nullptr ? set->GetCache(database->GetCacheIndex()) : nullptr;
}

void Remove(plCollisionSceneDatabaseList& list, plCollisionSceneDatabase* database)
{
    // Keeps the order of the others and does nothing when the database is absent, so
    // RemoveDatabase can call it for every list without asking first.
    list.erase(std::remove(list.begin(), list.end(), database), list.end());
}

bool Contains(const plCollisionSceneDatabaseList& list, const plCollisionSceneDatabase* database)
{
    return std::find(list.begin(), list.end(), database) != list.end();
}

} // namespace

void plSceneIntersectionResult::SetCollision(float time, float depth, const mlVector3D& normal,
                                             const mlVector3D& position, int surfaceType,
                                             plCollisionMaterial* material)
{
    m_time = time;
    m_depth = depth;
    // The push-out is derived here so that it agrees with normal and depth: a normal of (0, 1, 0)
    // and a depth of 0.2 give (0, 0.2, 0). The old contact is overwritten without comparison; the
    // caller decides beforehand which one is better.
    m_pushOut = normal * depth;
    m_normal = normal;
    m_position = position;
    m_surfaceType = surfaceType;
    m_material = material;
}

void plCollisionScene::Startup()
{
    // A repeated call keeps the running scene and its databases.
    if (s_data != nullptr)
    {
        return;
    }
    if (!plCollisionManager::IsStarted())
    {
        KSW_FATAL("plCollisionScene::Startup() -- the collision manager is not started");
    }
    // Must be set before the first RegisterDatabase call, which is fatal without it.
    s_data = new InternalData{};
    s_data->m_edgeData = new plCollisionSceneEdgeData(SceneMaterial(EdgeDatabaseName(), c_sceneEdge));
    RegisterDatabase(s_data->m_edgeData);
    s_data->m_faceData = new plCollisionSceneFaceData(SceneMaterial(FaceDatabaseName(), c_sceneFace));
    RegisterDatabase(s_data->m_faceData);
    s_data->m_heightMapData =
        new plCollisionSceneHeightMapData(SceneMaterial(HeightmapDatabaseName(), c_sceneHeightmap));
    RegisterDatabase(s_data->m_heightMapData);
}

void plCollisionScene::Shutdown()
{
    if (s_data == nullptr)
    {
        return;
    }
    // RemoveDatabase takes the front entry out of the list, which is what ends this loop. It runs
    // before the delete so that the cache sets are rebuilt without the database while it still
    // exists.
    while (!s_data->m_databases.empty())
    {
        plCollisionSceneDatabase* database = s_data->m_databases.front();
        RemoveDatabase(database);
        delete database;
    }
    delete s_data;
    s_data = nullptr;
}

// Hands the database to the scene, which deletes it in Shutdown unless RemoveDatabase takes it out
// first. The tests it offers are asked for once, here, so an answer that changes later has no
// effect on the lists.
void plCollisionScene::RegisterDatabase(plCollisionSceneDatabase* database)
{
    if (s_data == nullptr)
    {
        KSW_FATAL("plCollisionScene::RegisterDatabase() -- the scene is not started");
    }
    s_data->m_databases.push_back(database);
    if (database->HasRayTest())
    {
        s_data->m_rayTestDatabases.push_back(database);
    }
    if (database->HasCylinderTest())
    {
        s_data->m_cylinderTestDatabases.push_back(database);
    }
    if (database->HasCollisionTest())
    {
        s_data->m_collisionTestDatabases.push_back(database);
    }
    if (database->HasIntersectionTest())
    {
        s_data->m_intersectionTestDatabases.push_back(database);
    }
    if (database->HasHeightTest())
    {
        s_data->m_heightTestDatabases.push_back(database);
    }
    if (database->HasCacheData())
    {
        s_data->m_cacheDatabases.push_back(database);
        // Sets made earlier were built from the shorter list and have to learn of the new
        // database.
        plCollisionSceneCacheSet::RebuildAll(s_data->m_cacheDatabases);
    }
}

// Takes the database out of every list but does not delete it, so ownership returns to the caller.
// The scene must be started, as s_data is used unchecked.
void plCollisionScene::RemoveDatabase(plCollisionSceneDatabase* database)
{
    Remove(s_data->m_databases, database);
    Remove(s_data->m_rayTestDatabases, database);
    Remove(s_data->m_cylinderTestDatabases, database);
    Remove(s_data->m_collisionTestDatabases, database);
    Remove(s_data->m_intersectionTestDatabases, database);
    Remove(s_data->m_heightTestDatabases, database);
    if (Contains(s_data->m_cacheDatabases, database))
    {
        Remove(s_data->m_cacheDatabases, database);
        plCollisionSceneCacheSet::RebuildAll(s_data->m_cacheDatabases);
    }
    // The direct pointers are cleared too, since the caller may delete the database next. Write
    // refuses to run while one of them is null.
    if (database == s_data->m_edgeData)
    {
        s_data->m_edgeData = nullptr;
    }
    if (database == s_data->m_faceData)
    {
        s_data->m_faceData = nullptr;
    }
    if (database == s_data->m_heightMapData)
    {
        s_data->m_heightMapData = nullptr;
    }
}

plCollisionSceneDatabase* plCollisionScene::FindDatabase(const kswString& name)
{
    if (s_data == nullptr)
    {
        return nullptr;
    }
    for (plCollisionSceneDatabase* database : s_data->m_databases)
    {
        // The material's name identifies a database, so one without a material cannot be found. Of
        // several with the same name, the one registered first is returned.
        if (database->GetMaterial() != nullptr && database->GetMaterial()->m_name == name)
        {
            return database;
        }
    }
    return nullptr;
}

plCollisionSceneDatabase* plCollisionScene::GetFaceData()
{
    return FindDatabase(FaceDatabaseName());
}

plCollisionSceneDatabase* plCollisionScene::GetEdgeData()
{
    return FindDatabase(EdgeDatabaseName());
}

plCollisionSceneDatabase* plCollisionScene::GetHeightmapData()
{
    return FindDatabase(HeightmapDatabaseName());
}

void plCollisionScene::SetRebound(float rebound, plCollisionSceneType types)
{
    if (s_data == nullptr)
    {
        return;
    }
    for (plCollisionSceneDatabase* database : s_data->m_databases)
    {
        if (Matches(database, types))
        {
            // The value goes into the material itself, so whatever else uses that material changes
            // with it.
            database->GetMaterial()->SetRebound(rebound);
        }
    }
}

void plCollisionScene::SetFriction(float friction, plCollisionSceneType types)
{
    if (s_data == nullptr)
    {
        return;
    }
    for (plCollisionSceneDatabase* database : s_data->m_databases)
    {
        if (Matches(database, types))
        {
            database->GetMaterial()->SetFriction(friction);
        }
    }
}

// Each query prepares the result that a database must improve on and hands the same result to every
// database of its list; each database decides itself whether its contact replaces the one held.

bool plCollisionScene::GetIntersection(plSceneIntersectionResult& result, const mlVector3D& start,
                                       const mlVector3D& end, plCollisionSceneType types)
{
    // Hit times count from 0 at the start to 1 at the end, so 2 stands for no hit and any real one
    // improves on it. When nothing is hit, or the scene is not started, only time and depth have
    // been set here and the other fields must not be read.
    result.m_time = 2.0f;
    result.m_depth = -1.0f;
    if (s_data != nullptr)
    {
        for (plCollisionSceneDatabase* database : s_data->m_rayTestDatabases)
        {
            if (Matches(database, types))
            {
                database->TestRay(result, start, end);
            }
        }
    }
    // The comparison is strict, so a contact at exactly 1 is not reported.
    return result.m_time < 1.0f;
}

bool plCollisionScene::GetIntersection(plSceneIntersectionResult& result, const mlVector3D& start,
                                       const mlVector3D& end, float radius, plCollisionSceneType types)
{
    result.m_time = 2.0f;
    result.m_depth = -1.0f;
    if (s_data != nullptr)
    {
        for (plCollisionSceneDatabase* database : s_data->m_cylinderTestDatabases)
        {
            if (Matches(database, types))
            {
                database->TestCylinder(result, start, end, radius);
            }
        }
    }
    return result.m_time < 1.0f;
}

bool plCollisionScene::GetIntersection(plSceneIntersectionResult& result, const plCollisionModel& model,
                                       plCollisionSceneCacheSet* caches, plCollisionSceneType types)
{
    // This query looks for overlap at a single placement, so the depth decides instead of the
    // time. It starts at 0, and a contact that merely touches with depth 0 does not count as a
    // hit.
    result.m_time = 3.0f;
    result.m_depth = 0.0f;
    if (s_data != nullptr)
    {
        for (plCollisionSceneDatabase* database : s_data->m_intersectionTestDatabases)
        {
            if (Matches(database, types))
            {
                database->GetIntersection(result, model, CacheFor(caches, database));
            }
        }
    }
    return result.m_depth > 0.0f;
}

bool plCollisionScene::GetFirstCollision(plSceneIntersectionResult& result, const plCollisionModelPath& path,
                                         plCollisionSceneType types)
{
    result.m_time = 2.0f;
    result.m_depth = -1.0f;
    if (s_data != nullptr)
    {
        for (plCollisionSceneDatabase* database : s_data->m_collisionTestDatabases)
        {
            if (Matches(database, types))
            {
                // The caches come from the path itself, so the caller does not pass them as it
                // does for a single model.
                database->GetFirstCollision(result, path, CacheFor(path.GetCacheSet(), database));
            }
        }
    }
    return result.m_time < 1.0f;
}

bool plCollisionScene::GetHeightMapData(plHeightMapResult& result, const mlVector3D& position, long hint)
{
    bool found = false;
    if (s_data != nullptr)
    {
        for (plCollisionSceneDatabase* database : s_data->m_heightTestDatabases)
        {
            // Every database in the list is asked, with no filter by type and without stopping at
            // the first answer, since a later one may still change the result.
            if (database->GetHeightAboveGround(result, position, hint))
            {
                found = true;
            }
        }
    }
    if (found)
    {
        // The library's own bits are removed once, after all databases have answered, so the
        // caller sees just the remaining surface bits. Without a find, the result is left alone
        // here.
        result.m_surfaceType &= ~static_cast<unsigned int>(plSurfaceType_LibraryBits);
    }
    return found;
}

plCollisionSceneCacheSet* plCollisionScene::GetCollisionModelCacheSet(const plCollisionModel* model)
{
    if (s_data == nullptr)
    {
        return nullptr;
    }
    // The caller owns the set and hands it back through ReleaseCollisionModelCacheSet. It is
    // filled from the databases known now; later changes reach it through RebuildAll.
    plCollisionSceneCacheSet* set = new plCollisionSceneCacheSet(model);
    set->Rebuild(s_data->m_cacheDatabases);
    return set;
}

void plCollisionScene::ReleaseCollisionModelCacheSet(plCollisionSceneCacheSet*& set)
{
    // The pointer is taken by reference so that the caller's own copy becomes null. Passing a null
    // set is allowed.
    delete set;
    set = nullptr;
}

bool plCollisionScene::Serialise(hrSerialiser& serialiser)
{
    if (s_data == nullptr)
    {
        return false;
    }
    // Read and Write use s_data unchecked and rely on the test above.
    return serialiser.Input() ? Read(serialiser) : Write(serialiser);
}

// The collision scene file. No named blocks: the blocks follow each other, known by position and, for
// the face block, by the version. Text labels are literal; binary holds the values alone.
//   "Physics Collision Scene \nVersion: "  int version (107 grid faces, 109 quad tree, 110 two-level)
//   two new lines
//   edge block ("No. Edges: " ...), face block (grid: "No. Faces: " ...), height-map block
//   ("No. Areas: " ...)
bool plCollisionScene::Read(hrSerialiser& s)
{
    int version = c_fileVersionTwoLevel;
    s.TextFormatting("Physics Collision Scene \nVersion: ");
    s.Serialise(version);
    // The range lets 108 through; CreateFaceDatabase turns it down afterwards by returning null.
    if (!s.Good() || version < c_fileVersionGrid || version > c_fileVersionTwoLevel)
    {
        return false;
    }
    // The blocks are read into new databases; the scene's change only when the whole file is valid.
    const float thickness = plCollisionFace::s_faceThickness;
    // The material may still be null here; it is supplied further down, once the file has proved
    // valid, so a failed read creates no material.
    plCollisionSceneFaces* faces =
        CreateFaceDatabase(version, plCollisionManager::GetMaterial(FaceDatabaseName()));
    if (faces == nullptr)
    {
        return false;
    }
    s.TextNewLine();
    s.TextNewLine();
    plCollisionSceneEdgeData* edges = new plCollisionSceneEdgeData(nullptr);
    plCollisionSceneHeightMapData* heights = new plCollisionSceneHeightMapData(nullptr);
    // The blocks must be read in file order, and the first failure stops the rest from being read
    // at a wrong position.
    const bool good = edges->Serialise(s) && faces->Serialise(s) && heights->Serialise(s) && s.Good();
    if (!good)
    {
        delete edges;
        delete faces;
        delete heights;
        // The thickness is a static shared by all faces, so it is put back to leave a failed read
        // without effect on it.
        plCollisionFace::s_faceThickness = thickness;
        return false;
    }

    if (s_data->m_edgeData != nullptr)
    {
        // The registered database stays and only its contents change, so its material, its place
        // in the lists and pointers to it remain valid.
        s_data->m_edgeData->TakeContents(*edges);
        delete edges;
    }
    else
    {
        // Reached when the database was removed earlier. The material is set before registering,
        // because name lookup and type filters depend on it.
        edges->SetMaterial(SceneMaterial(EdgeDatabaseName(), c_sceneEdge));
        s_data->m_edgeData = edges;
        RegisterDatabase(edges);
    }
    if (s_data->m_heightMapData != nullptr)
    {
        s_data->m_heightMapData->TakeContents(*heights);
        delete heights;
    }
    else
    {
        heights->SetMaterial(SceneMaterial(HeightmapDatabaseName(), c_sceneHeightmap));
        s_data->m_heightMapData = heights;
        RegisterDatabase(heights);
    }
    // The face database is replaced as a whole, since another file version may need another class.
    // The new one is not registered yet, so this lookup can find only the old one. Pointers
    // obtained from GetFaceData before the read are invalid afterwards.
    if (plCollisionSceneDatabase* old = FindDatabase(FaceDatabaseName()))
    {
        RemoveDatabase(old);
        delete old;
    }
    if (faces->GetMaterial() == nullptr)
    {
        faces->SetMaterial(SceneMaterial(FaceDatabaseName(), c_sceneFace));
    }
    // Set after the removal above, which clears the old pointer.
    s_data->m_faceData = faces;
    RegisterDatabase(faces);
    // Hints kept from the previous file name areas that are gone.
    plCollisionSceneCacheSet::RebuildAll(s_data->m_cacheDatabases);
    return true;
}

bool plCollisionScene::Write(hrSerialiser& s)
{
    // Checked before anything is written, so a scene lacking a block does not leave a partial
    // file.
    if (s_data->m_edgeData == nullptr || s_data->m_faceData == nullptr || s_data->m_heightMapData == nullptr)
    {
        return false;
    }
    // The version comes from the face database in use, so reading the file back creates the same
    // kind. The blocks below must keep the order in which Read expects them.
    int version = s_data->m_faceData->GetFileVersion();
    s.TextFormatting("Physics Collision Scene \nVersion: ");
    s.Serialise(version);
    s.TextNewLine();
    s.TextNewLine();
    s_data->m_edgeData->Serialise(s);
    s_data->m_faceData->Serialise(s);
    s_data->m_heightMapData->Serialise(s);
    return s.Good();
}
