/*
 * Exercises the static collision scene as a whole: which databases it registers, how queries are
 * dispatched to them by type bits, and how scenes are read, written and refused. Scene content
 * comes from the literal text below, from fixture records that are edited and then serialised, or
 * from geometry built directly into the databases; after a read, the tests query the scene to see
 * what was loaded. The scene, the material manager and the face thickness are static state, so the
 * order of startup, read, query and shutdown within a test matters. The fixture tests expect a
 * started scene, while the last two run without the fixture and need it stopped.
 */
#include "physics/PL_CollisionScene.h"

#include "PL_SceneFixtures.h"

#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionModelPath.h"
#include "physics/PL_CollisionModelSphere.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using namespace plSceneTest;

// A small version-107 scene, written out by hand: no edges; one parallelogram floor face at z = 0 over
// [0, 4]²; one parallelogram ground area at z = 1 over the same square, snap-up distance 0.5.
const char c_sceneText[] = "Physics Collision Scene \nVersion: 107 \n\n"
                           "No. Edges: 0 \n\n"
                           "Index grid size: ( 0 0 )\n"
                           "No. Sub Grids: 0 \n"
                           "Sub grid size: 0 \n"
                           "No. Index List Entries: 0 \n"
                           "Min corner: 0 0 0 \n"
                           "Inverse grid size: 0 0 0 \n\n"
                           "Index Grid: \n\n\n"
                           "Sub Grids: \n\n"
                           "Sub Grid Offsets: \n\n\n"
                           "Index List: \n\n\n\n"
                           "Edges: \n\n"
                           "No. Faces: 1 \n\n"
                           "0 "
                           "Index grid size: ( 1 1 )\n"
                           "No. Sub Grids: 1 \n"
                           "Sub grid size: 2 \n"
                           "No. Index List Entries: 3 \n"
                           "Min corner: 0 0 0 \n"
                           "Inverse grid size: 0.5 0.5 0.5 \n\n"
                           "Index Grid: \n\n1 \n\n"
                           "Sub Grids: \n\n1 1 \n1 1 \n\n"
                           "Sub Grid Offsets: \n\n0 \n\n"
                           "Index List: \n\n0 1 0 \n\n"
                           "Triangles: \n\n"
                           "( 0 0 1 )\n( -0.25 0 0 )\n( 0 -0.25 0 )\n0 0 0 134217728 \n\n"
                           "No. Areas: 1 \nNo. Surfaces: 1 \nNo. Normals: 1 \nDefault height: -300 \n"
                           "Snap up distance: 0.5 \n\n"
                           "Index grid size: ( 1 1 )\n"
                           "No. Sub Grids: 1 \n"
                           "Sub grid size: 2 \n"
                           "No. Index List Entries: 3 \n"
                           "Min corner: 0 0 0 \n"
                           "Inverse grid size: 0.5 0.5 0.5 \n\n"
                           "Index Grid: \n\n1 \n\n"
                           "Sub Grids: \n\n1 1 \n1 1 \n\n"
                           "Sub Grid Offsets: \n\n0 \n\n"
                           "Index List: \n\n0 1 0 \n\n"
                           "Areas: \n\n0.25 0 0 \n0 0.25 0 \n134217728 0 0 \n\n"
                           "Surfaces: \n\n0 0 1 \n\n"
                           "Normals: \n\n0 0 1 \n\n";

// Works on its own copy of the text, so one good scene can feed many damaged variants. The faces
// and the ground have the same grid text, and the first match lies in the face block, because the
// empty edge grid before it has different numbers.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to)
{
    // A pattern that is not found is reported here and the text comes back unchanged. Without the
    // report, a case would quietly feed an undamaged scene to the reader and the failure would
    // show up far from its cause.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Searches from the end, which reaches the ground's grid: its index list reads "0 1 0", exactly as
// the faces' list does.
std::string ReplaceLast(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.rfind(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Minus one has every bit set, so it overlaps the type bits of whichever databases are registered.
constexpr plCollisionScene::plCollisionSceneType c_all = -1;

// A database that answers what it is told to and records what it was asked.
class RecordingDatabase : public plCollisionSceneDatabase
{
public:
    // The flag becomes the answer of HasCacheData, which decides at registration whether the
    // database is given a cache index. It must therefore be settled before RegisterDatabase is
    // called.
    RecordingDatabase(plCollisionMaterial* material, bool caches)
        : plCollisionSceneDatabase(material), m_caches(caches)
    {
    }

    void TestRay(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&) override
    {
        // Counting the calls shows whether dispatch reached this database at all, apart from what
        // the query returned. The time 0.25 is below the 2 that marks a ray without a hit, so the
        // query is expected to answer true.
        m_rays += 1;
        result.m_time = 0.25f;
    }
    void GetIntersection(plSceneIntersectionResult&, const plCollisionModel&,
                         plCollisionSceneCache* cache) override
    {
        // Kept even when null, so that a test can tell "called without a cache set" from "called
        // with this database's cache".
        m_lastCache = cache;
    }
    // Makes a new object on each call and keeps no pointer to it, so it belongs to the caller.
    plCollisionSceneCache* GetCache(const plCollisionModel*) override { return new plCollisionSceneCache; }
    bool HasCacheData() const override { return m_caches; }
    bool HasRayTest() const override { return true; }
    bool HasIntersectionTest() const override { return true; }

    bool m_caches;
    int m_rays = 0;
    plCollisionSceneCache* m_lastCache = nullptr;
};

// Adds nothing to SceneFixture but a name for the group. The tests use the scene's data straight
// away, so the fixture has to start the manager and the scene before a body runs.
class plCollisionSceneTest : public SceneFixture
{
};

// Pins the registration lists as well as the databases. The lists are compared whole, so both
// membership and order count: edges take part in intersection tests but not in ray tests, and only
// the ground database has cache data, which gives it cache index 0.
TEST_F(plCollisionSceneTest, StartupMakesTheThreeDatabasesOnceInTheirLists)
{
    plCollisionScene::InternalData* data = plCollisionScene::s_data;
    // A second start must do nothing: the data pointer taken before it has to be the same
    // afterwards.
    plCollisionScene::Startup();
    EXPECT_EQ(plCollisionScene::s_data, data);

    plCollisionSceneDatabase* edges = plCollisionScene::GetEdgeData();
    plCollisionSceneDatabase* faces = plCollisionScene::GetFaceData();
    plCollisionSceneDatabase* heights = plCollisionScene::GetHeightmapData();
    ASSERT_NE(edges, nullptr);
    ASSERT_NE(faces, nullptr);
    ASSERT_NE(heights, nullptr);
    EXPECT_EQ(edges->GetMaterial()->m_type, 0x02000000);
    EXPECT_EQ(faces->GetMaterial()->m_type, 0x01000000);
    EXPECT_EQ(heights->GetMaterial()->m_type, 0x04000000);
    EXPECT_EQ(data->m_databases, (plCollisionSceneDatabaseList{edges, faces, heights}));
    EXPECT_EQ(data->m_rayTestDatabases, (plCollisionSceneDatabaseList{faces, heights}));
    EXPECT_EQ(data->m_cylinderTestDatabases, (plCollisionSceneDatabaseList{faces}));
    EXPECT_EQ(data->m_collisionTestDatabases, (plCollisionSceneDatabaseList{faces}));
    EXPECT_EQ(data->m_intersectionTestDatabases, (plCollisionSceneDatabaseList{edges, faces, heights}));
    EXPECT_EQ(data->m_heightTestDatabases, (plCollisionSceneDatabaseList{heights}));
    EXPECT_EQ(data->m_cacheDatabases, (plCollisionSceneDatabaseList{heights}));
    EXPECT_EQ(heights->GetCacheIndex(), 0);
    EXPECT_EQ(plCollisionScene::FindDatabase("nothing"), nullptr);

    // Started again under the same manager, the scene takes the materials it made before.
    plCollisionMaterial* faceMaterial = faces->GetMaterial();
    plCollisionScene::Shutdown();
    plCollisionScene::Startup();
    // Materials belong to the manager, which keeps running here, so the pointer taken before
    // Shutdown is still good for comparison. A restart that created a second material would fail
    // this check.
    EXPECT_EQ(plCollisionScene::GetFaceData()->GetMaterial(), faceMaterial);
}

// Each query first resets the result and only then asks the databases. The seeds 0.5 and 9 differ
// from the prepared values, so finding 2 and -1 (rays and paths) or 3 and 0 (overlaps) proves the
// reset. The result is seeded again before each call, as values left by the previous query would
// hide a missing reset.
TEST_F(plCollisionSceneTest, QueriesMatchingNoDatabaseLeaveThePreparedResult)
{
    // Shares no bit with the edge, face or ground types 0x02000000, 0x01000000 and 0x04000000, so
    // the filter passes none of them.
    const plCollisionScene::plCollisionSceneType other = 0x00010000;
    plCollisionModelSphere sphere(V(1, 1, 1), 1.0f);
    plCollisionModelPath path(&sphere);
    plSceneIntersectionResult result = Fresh(0.5f, 9.0f);
    EXPECT_FALSE(plCollisionScene::GetIntersection(result, V(0, 0, 5), V(0, 0, -5), other));
    EXPECT_EQ(result.m_time, 2.0f);
    EXPECT_EQ(result.m_depth, -1.0f);
    EXPECT_EQ(result.m_surfaceType, -1);
    result = Fresh(0.5f, 9.0f);
    EXPECT_FALSE(plCollisionScene::GetIntersection(result, V(0, 0, 5), V(0, 0, -5), 1.0f, other));
    EXPECT_EQ(result.m_time, 2.0f);
    EXPECT_EQ(result.m_depth, -1.0f);
    result = Fresh(0.5f, 9.0f);
    EXPECT_FALSE(plCollisionScene::GetFirstCollision(result, path, other));
    EXPECT_EQ(result.m_time, 2.0f);
    EXPECT_EQ(result.m_depth, -1.0f);
    result = Fresh(0.5f, 9.0f);
    EXPECT_FALSE(plCollisionScene::GetIntersection(result, sphere, path.GetCacheSet(), other));
    EXPECT_EQ(result.m_time, 3.0f);
    EXPECT_EQ(result.m_depth, 0.0f);
}

// The reported height is the distance of the point above the ground, not the ground's own z. Over
// the area at z = 1 a point at z = 3 gives 3 - 1 = 2; with no scene loaded the same point gives
// 303, and the area is 0.
TEST_F(plCollisionSceneTest, GroundQueryReportsNoGroundOrClearsTheLibraryBits)
{
    plHeightMapResult ground{};
    EXPECT_FALSE(plCollisionScene::GetHeightMapData(ground, V(1, 2, 3), 0));
    EXPECT_EQ(ground.m_height, 303.0f);
    EXPECT_EQ(ground.m_normal.z, 1.0f);
    EXPECT_EQ(ground.m_surfaceType, 0x04000000u);
    EXPECT_EQ(ground.m_area, 0);

    SceneFile file = SmallScene();
    // Of this value only the bit 0x08000000 is expected to go: 0x88000001 comes back as
    // 0x80000001, so the top bit and the low bits pass through. Ray results, by contrast, keep
    // that bit.
    file.areas[0].surfaceType = 0x88000001u;
    ASSERT_TRUE(ReadScene(WriteSceneFile(file, false), false));
    EXPECT_TRUE(plCollisionScene::GetHeightMapData(ground, V(1, 2, 3), 0));
    EXPECT_EQ(ground.m_surfaceType, 0x80000001u);
    EXPECT_EQ(ground.m_height, 2.0f);
    EXPECT_NE(ground.m_area, 0);
}

// The type argument is a mask, so one call can reach several materials. Each setter is checked
// both on a material it names and on one it does not, whose value must still be 0.5.
TEST_F(plCollisionSceneTest, ReboundAndFrictionGoToTheMaterialsOfTheTypes)
{
    plCollisionScene::SetRebound(0.0f, 0x01000000 | 0x02000000);
    plCollisionScene::SetFriction(0.25f, 0x04000000);
    EXPECT_EQ(plCollisionScene::GetFaceData()->GetMaterial()->GetRebound(), 0.0f);
    EXPECT_EQ(plCollisionScene::GetEdgeData()->GetMaterial()->GetRebound(), 0.0f);
    EXPECT_EQ(plCollisionScene::GetHeightmapData()->GetMaterial()->GetRebound(), 0.5f);
    EXPECT_EQ(plCollisionScene::GetHeightmapData()->GetMaterial()->GetFriction(), 0.25f);
    EXPECT_EQ(plCollisionScene::GetFaceData()->GetMaterial()->GetFriction(), 0.5f);
}

TEST_F(plCollisionSceneTest, DispatchFiltersByTypeAndHandsEachDatabaseItsCache)
{
    plCollisionMaterial* material = plCollisionManager::CreateMaterial("recorder");
    material->m_type = 0x00010000;
    RecordingDatabase* recorder = new RecordingDatabase(material, true);
    // The set is made before the recorder is registered on purpose: registration has to extend
    // sets that already exist, or the cache at index 1 checked below would be missing.
    plCollisionSceneCacheSet* set = plCollisionScene::GetCollisionModelCacheSet(nullptr);
    plCollisionScene::RegisterDatabase(recorder);
    // The ground database holds index 0, so the next database with cache data gets 1 and the count
    // per set rises to 2.
    EXPECT_EQ(recorder->GetCacheIndex(), 1);
    EXPECT_EQ(plCollisionSceneCacheSet::s_cacheCount, 2);

    plSceneIntersectionResult result = Fresh();
    EXPECT_FALSE(plCollisionScene::GetIntersection(result, V(0, 0, 1), V(0, 0, 0), 0x01000000));
    EXPECT_EQ(recorder->m_rays, 0);
    EXPECT_TRUE(plCollisionScene::GetIntersection(result, V(0, 0, 1), V(0, 0, 0), 0x00010000));
    EXPECT_EQ(recorder->m_rays, 1);

    plCollisionModelSphere sphere(V(0, 0, 0), 1.0f);
    plCollisionScene::GetIntersection(result, sphere, set, 0x00010000);
    EXPECT_EQ(recorder->m_lastCache, set->GetCache(1));
    EXPECT_NE(recorder->m_lastCache, nullptr);
    // Querying without a cache set is allowed; the database then receives a null cache, not the
    // one from the previous call.
    plCollisionScene::GetIntersection(result, sphere, nullptr, 0x00010000);
    EXPECT_EQ(recorder->m_lastCache, nullptr);
    plCollisionScene::ReleaseCollisionModelCacheSet(set);
    // Release takes the pointer by reference and clears it, so the caller is not left holding a
    // set it has given back.
    EXPECT_EQ(set, nullptr);
}

TEST_F(plCollisionSceneTest, ReadsTheHandWrittenFileAndTheSameValuesInBinary)
{
    // Ties the fixture's records to the literal text character for character. This is what makes
    // the binary pass below a test of the same values.
    EXPECT_EQ(WriteSceneFile(SmallScene(), true), c_sceneText);
    for (const bool text : {true, false})
    {
        SCOPED_TRACE(text ? "text" : "binary");
        // Taken anew in each pass, because a successful read replaces the face database and the
        // pass before has already done so.
        plCollisionSceneDatabase* before = plCollisionScene::GetFaceData();
        ASSERT_TRUE(ReadScene(text ? std::string(c_sceneText) : WriteSceneFile(SmallScene(), false), text));
        // The new face database is appended to every list it belongs to.
        plCollisionSceneDatabase* faces = plCollisionScene::GetFaceData();
        EXPECT_NE(faces, before);
        EXPECT_EQ(plCollisionScene::s_data->m_databases.back(), faces);
        EXPECT_EQ(plCollisionScene::s_data->m_rayTestDatabases.back(), faces);
        EXPECT_EQ(plCollisionScene::s_data->m_intersectionTestDatabases.back(), faces);
        EXPECT_EQ(faces->GetMaterial()->m_name, "sceneFace");
        EXPECT_EQ(Faces()->GetFaceCount(), 1);
        EXPECT_EQ(Heights()->GetAreaCount(), 1);
        EXPECT_EQ(Heights()->GetSnapUpDistance(), 0.5f);

        // Down through the ground at z 1 and the floor at z 0: the ground comes first.
        plSceneIntersectionResult result = Fresh();
        // The segment falls 10 units from z = 5. It meets the ground after 4 of them, at time 0.4,
        // and the floor after 5, at 0.5. Asking for the face type alone leaves out the ground and
        // so uncovers the later hit.
        EXPECT_TRUE(plCollisionScene::GetIntersection(result, V(1, 1, 5), V(1, 1, -5), c_all));
        EXPECT_FLOAT_EQ(result.m_time, 0.4f);
        EXPECT_EQ(result.m_material, plCollisionScene::GetHeightmapData()->GetMaterial());
        EXPECT_TRUE(plCollisionScene::GetIntersection(result, V(1, 1, 5), V(1, 1, -5), 0x01000000));
        EXPECT_FLOAT_EQ(result.m_time, 0.5f);
        EXPECT_EQ(result.m_material, faces->GetMaterial());
        EXPECT_EQ(static_cast<uint32_t>(result.m_surfaceType), 0x08000000u);
    }
}

TEST_F(plCollisionSceneTest, WritesTheLayoutOfTheFileItRead)
{
    // Reads text but compares binary output, so a value lost or changed on either side of the
    // conversion shows up as a difference in bytes.
    ASSERT_TRUE(ReadScene(c_sceneText, true));
    // The grid kind is stamped 107, and the snap-up distance goes out as it came in.
    EXPECT_EQ(WriteScene(), WriteSceneFile(SmallScene(), false));
}

// Builds all three databases in memory, records the answers to a fixed set of queries, and then
// demands the same answers from a restarted scene that has only the written bytes to go on.
TEST_F(plCollisionSceneTest, WrittenSceneReadsBackWithTheSameAnswers)
{
    std::vector<plCollisionFace> faces = {Face(V(0, 0, 0), V(8, 0, 0), V(0, 8, 0), false, 5),
                                          Face(V(2, 2, 3), V(2, 6, 3), V(6, 2, 3), false, 6)};
    BuildFaces(*Faces(), faces, 0, 0, 8, 8, 1.0f);
    plCollisionFace::s_faceThickness = 0.125f;

    plHeightMapArea area;
    ASSERT_TRUE(area.SetCorners(V(0, 0, 0), V(0, 8, 0), V(8, 0, 0), true, 7, 0, 0));
    plHeightMapSurface surface = {0.0f, 0.5f, 1.0f};
    mlVector3D normal = V(0, 0, 1);
    plCollisionSceneGridBuilder builder = Builder(0, 0, 8, 8, 2.0f);
    builder.AddElement(0, 0, 0, 8, 8);
    plCollisionSceneGrid grid;
    ASSERT_TRUE(builder.Build(grid));
    ASSERT_TRUE(Heights()->Build(&area, 1, &surface, 1, &normal, 1, grid, -50.0f, 0.75f));

    plEdge edge;
    edge.m_start = V(0, 4, 3);
    edge.m_end = V(8, 4, 3);
    edge.m_normal = V(0, 0, 1);
    edge.m_surfaceType = 9;
    plCollisionSceneGridBuilder edgeBuilder = Builder(0, 0, 8, 8, 2.0f);
    // The edge runs along y = 4, so the box it is entered with has no extent in y.
    edgeBuilder.AddElement(0, 0, 4, 8, 4);
    ASSERT_TRUE(edgeBuilder.Build(grid));
    ASSERT_TRUE(Edges()->Build(&edge, 1, grid));

    // Asks the faces, the ground and the edges separately by type, so that a near hit in one
    // database cannot mask a change in another. The face thickness is added because it is static
    // state that the file must carry as well. Surface types are small numbers here and convert to
    // float exactly.
    auto answers = []()
    {
        std::vector<float> values;
        plSceneIntersectionResult result = Fresh();
        plCollisionScene::GetIntersection(result, V(3, 3, 9), V(3, 3, -1), 0x01000000);
        values.insert(values.end(),
                      {result.m_time, result.m_depth, static_cast<float>(result.m_surfaceType)});
        plHeightMapResult ground{};
        plCollisionScene::GetHeightMapData(ground, V(1, 2, 4), 0);
        values.insert(values.end(), {ground.m_height, static_cast<float>(ground.m_surfaceType)});
        plCollisionModelSphere sphere(V(4, 4, 2.5f), 1.0f);
        result = Fresh(3.0f, 0.0f);
        plCollisionScene::GetIntersection(result, sphere, nullptr, 0x02000000);
        values.insert(values.end(), {result.m_depth, static_cast<float>(result.m_surfaceType)});
        values.push_back(plCollisionFace::s_faceThickness);
        return values;
    };
    // Must be taken before the shutdown below, which discards the geometry built in memory.
    const std::vector<float> expected = answers();
    const std::string bytes = WriteScene();
    // The version is the 32-bit value at byte offset 4 of the binary form.
    EXPECT_EQ(hrTest::Get32(bytes, 4), 107u);

    plCollisionScene::Shutdown();
    // The thickness is a static of the face class and would otherwise still hold 0.125 after the
    // restart. With it zeroed, the matching answer can only come from the file.
    plCollisionFace::s_faceThickness = 0.0f;
    plCollisionScene::Startup();
    ASSERT_TRUE(ReadScene(bytes, false));
    EXPECT_EQ(answers(), expected);
    EXPECT_EQ(Heights()->GetSnapUpDistance(), 0.75f);
    EXPECT_EQ(Heights()->GetDefaultHeight(), -50.0f);
}

// A run holds face numbers plus one and ends with 0. The faces lie at heights 5, 1 and 3, so from
// lowest to highest they are face 1, face 2 and face 0, stored as 2, 3, 1, 0. The file's own order
// in the run must not survive the read.
TEST_F(plCollisionSceneTest, ReadSortsEveryRunByLowestHeight)
{
    SceneFile file = SmallScene();
    const float heights[] = {5.0f, 1.0f, 3.0f};
    file.faces.clear();
    for (float z : heights)
    {
        file.faces.push_back(ToRecord(Face(V(0, 0, z), V(4, 0, z), V(0, 4, z), true)));
    }
    // The record keeps its count apart from its list of faces, so both have to be changed together
    // for the file to be well formed.
    file.faceCount = 3;
    file.faceGrid = OneRunGrid(3);
    ASSERT_TRUE(ReadScene(WriteSceneFile(file, false), false));
    const plCollisionSceneGrid& grid = Faces()->GetGrid();
    const unsigned short* run = grid.GetRun(grid.GetIndexListPosition(1, 1));
    EXPECT_EQ(run[0], 2);
    EXPECT_EQ(run[1], 3);
    EXPECT_EQ(run[2], 1);
    EXPECT_EQ(run[3], 0);
}

// A failed read must change nothing: not the database pointers, not the lists, not the static
// thickness. Each case therefore loads a good scene, tries a damaged one over it, and then checks
// that the good one still answers.
TEST_F(plCollisionSceneTest, DamagedFilesFailAndLeaveTheSceneAsItWas)
{
    const std::string good = c_sceneText;
    // Position 0 of the list is the shared empty run; the run at position 1 names face 0 as 1 and
    // ends with 0. The same text occurs for the faces and for the ground, so the replace helper
    // chosen decides which of them is damaged.
    const std::string faceRun = "Index List: \n\n0 1 0 \n\n";
    struct Case
    {
        const char* what;
        std::string text;
    };
    // Most rows break one rule of the grid. With one face, entry 2 names a face that does not
    // exist; "0 1 1" has no closing 0, so a walk along the run would leave the list; offset 3 plus
    // cell 1 gives position 4 in a list of three. The last row drops four characters because the
    // final three are only a blank and line ends: the fourth is the last normal's z.
    const Case cases[] = {
        {"version 106", ReplaceFirst(good, "Version: 107", "Version: 106")},
        {"version 108", ReplaceFirst(good, "Version: 107", "Version: 108")},
        {"version 111", ReplaceFirst(good, "Version: 107", "Version: 111")},
        {"negative face count", ReplaceFirst(good, "No. Faces: 1", "No. Faces: -1")},
        {"negative area count", ReplaceFirst(good, "No. Areas: 1", "No. Areas: -1")},
        {"face run past the faces", ReplaceFirst(good, faceRun, "Index List: \n\n0 2 0 \n\n")},
        {"area run past the areas", ReplaceLast(good, faceRun, "Index List: \n\n0 2 0 \n\n")},
        {"run without its end", ReplaceFirst(good, faceRun, "Index List: \n\n0 1 1 \n\n")},
        {"position 0 not empty", ReplaceFirst(good, faceRun, "Index List: \n\n1 1 0 \n\n")},
        {"sub-grid offset past the list",
         ReplaceFirst(good, "Sub Grid Offsets: \n\n0 ", "Sub Grid Offsets: \n\n3 ")},
        {"negative sub-grid offset",
         ReplaceFirst(good, "Sub Grid Offsets: \n\n0 ", "Sub Grid Offsets: \n\n-1 ")},
        {"cell past the list", ReplaceFirst(good, "Sub Grids: \n\n1 1 \n1 1 ", "Sub Grids: \n\n1 1 \n1 7 ")},
        {"coarse entry past the sub grids", ReplaceFirst(good, "Index Grid: \n\n1 ", "Index Grid: \n\n2 ")},
        {"sub-grid side 1", ReplaceFirst(good, "Sub grid size: 2", "Sub grid size: 1")},
        {"sub-grid side 3", ReplaceFirst(good, "Sub grid size: 2", "Sub grid size: 3")},
        {"zero cell size", ReplaceFirst(good, "Inverse grid size: 0.5", "Inverse grid size: 0")},
        {"surface index", ReplaceFirst(good, "134217728 0 0 \n\n", "134217728 1 0 \n\n")},
        {"normal index", ReplaceFirst(good, "134217728 0 0 \n\n", "134217728 0 1 \n\n")},
        {"huge list count",
         ReplaceFirst(good, "No. Index List Entries: 3", "No. Index List Entries: 2000000000")},
        {"huge face count", ReplaceFirst(good, "No. Faces: 1", "No. Faces: 2000000000")},
        {"cut in the faces", good.substr(0, good.find("Triangles"))},
        {"cut in the normals", good.substr(0, good.size() - 4)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Reloaded for each case, so that no case depends on what the one before it left behind.
        ASSERT_TRUE(ReadScene(good, true));
        plCollisionSceneDatabase* faces = plCollisionScene::GetFaceData();
        // Set after the good read, since a successful read stores the file's own thickness. If
        // 0.25 is still there after the bad read, the reader did not commit the value before it
        // found the damage.
        plCollisionFace::s_faceThickness = 0.25f;
        EXPECT_FALSE(ReadScene(c.text, true));
        EXPECT_EQ(plCollisionScene::GetFaceData(), faces);
        // A face database that was registered before the failure and left in place would make this
        // four.
        EXPECT_EQ(plCollisionScene::s_data->m_databases.size(), 3u);
        EXPECT_EQ(plCollisionFace::s_faceThickness, 0.25f);
        // Put back before the queries and the next case, so that the answers below are those of
        // the scene as loaded.
        plCollisionFace::s_faceThickness = 0.0f;
        plSceneIntersectionResult result = Fresh();
        EXPECT_TRUE(plCollisionScene::GetIntersection(result, V(1, 1, 5), V(1, 1, -5), 0x01000000));
        plHeightMapResult ground{};
        EXPECT_TRUE(plCollisionScene::GetHeightMapData(ground, V(1, 1, 3), 0));
        EXPECT_EQ(ground.m_height, 2.0f);
    }
}

// A grid 0 cells high but about 2^30 cells wide has no index data at all, yet a ray or sweep across
// it would step through every column: both as a scene file of about 300 bytes and as a face block
// of about 60 bytes alone it is a load failure, and the scene keeps answering at once.
TEST_F(plCollisionSceneTest, GridsWithCellsInOneDirectionOnlyAreLoadFailures)
{
    // 1048575 coarse columns of 1024 cells each make 1073740800 columns, while the height of 0
    // leaves the coarse grid without entries. All the stored counts agree with each other, so only
    // a check of the dimensions can refuse it.
    const std::string flat = "Index grid size: ( 1048575 0 )\n"
                             "No. Sub Grids: 0 \n"
                             "Sub grid size: 1024 \n"
                             "No. Index List Entries: 0 \n"
                             "Min corner: 0 0 0 \n"
                             "Inverse grid size: 1 1 1 \n\n"
                             "Index Grid: \n\n\n"
                             "Sub Grids: \n\n"
                             "Sub Grid Offsets: \n\n\n"
                             "Index List: \n\n\n\n";
    const std::string face = "( 0 0 1 )\n( -0.25 0 0 )\n( 0 -0.25 0 )\n0 0 0 134217728 \n\n";
    const std::string good = c_sceneText;
    // The search starts at the face count to skip the edge grid, which begins with the same words.
    // The text from here up to the triangles is then replaced by the flat grid.
    const size_t faceGrid = good.find("Index grid size", good.find("No. Faces"));
    const size_t triangles = good.find("Triangles");
    const std::string scene = good.substr(0, faceGrid) + flat + good.substr(triangles);

    ASSERT_TRUE(ReadScene(good, true));
    EXPECT_FALSE(ReadScene(scene, true));
    plSceneIntersectionResult result = Fresh();
    EXPECT_TRUE(plCollisionScene::GetIntersection(result, V(1, 1, 5), V(1, 1, -5), 0x01000000));

    // Reads the face block through a database of its own, outside the scene, so the refusal has to
    // come from its Serialise and not from a later check on the whole file.
    plCollisionSceneFaceData faces(nullptr);
    // Starts as true, so the check below passes only if Serialise ran and returned false.
    bool read = true;
    ReadText(
        "No. Faces: 1 \n\n0 " + flat + "Triangles: \n\n" + face,
        [&](hrSerialiser& s) { read = faces.Serialise(s); }, "faces.txt");
    EXPECT_FALSE(read);
    EXPECT_EQ(faces.GetFaceCount(), 0);
    result = Fresh();
    // The ray spans two billion units in x, so a grid kept from the failed read would be stepped
    // through column by column. The time must stay at 2, its value for no hit.
    faces.TestRay(result, V(-1e9f, -0.5f, 0), V(1e9f, -0.5f, 0));
    EXPECT_EQ(result.m_time, 2.0f);
}

TEST_F(plCollisionSceneTest, TruncatedBinaryFilesFail)
{
    const std::string bytes = WriteSceneFile(SmallScene(), false);
    // Steps of 3 move the cut through four-byte values: sizes 4, 7, 10 and 13 leave remainders 0,
    // 3, 2 and 1, so files end both between values and inside them.
    for (size_t size = 4; size < bytes.size(); size += 3)
    {
        SCOPED_TRACE(size);
        EXPECT_FALSE(ReadScene(bytes.substr(0, size), false));
    }
    // None of the partial reads may have installed its face, and the complete file must still load
    // after all the failures.
    EXPECT_EQ(Faces()->GetFaceCount(), 0);
    EXPECT_TRUE(ReadScene(bytes, false));
}

TEST_F(plCollisionSceneTest, ReadingAFileRemakesTheModelCaches)
{
    ASSERT_TRUE(ReadScene(c_sceneText, true));
    plCollisionModelSphere sphere(V(1, 1, 1.5f), 1.0f);
    plCollisionModelPath path(&sphere);
    const int index = Heights()->GetCacheIndex();
    // The cast holds only because the index was taken from the ground database: the slot at that
    // index contains the cache which that database made.
    plHeightMapCache* cache = static_cast<plHeightMapCache*>(path.GetCacheSet()->GetCache(index));
    ASSERT_NE(cache, nullptr);
    plSceneIntersectionResult result = Fresh(3.0f, 0.0f);
    EXPECT_TRUE(plCollisionScene::GetIntersection(result, sphere, path.GetCacheSet(), c_all));
    // The sphere reaches down to z = 0.5 and the ground is at z = 1, hence 0.5. The floor at z = 0
    // is 1.5 below the centre, beyond the radius of 1, and adds nothing.
    EXPECT_FLOAT_EQ(result.m_depth, 0.5f);
    const long hint = cache->m_hints[0];
    EXPECT_NE(hint, 0);

    ASSERT_TRUE(ReadScene(c_sceneText, true));
    // Fetched again because the read replaces the caches inside the set; the earlier pointer must
    // not be used after it. The set itself stays with the path.
    cache = static_cast<plHeightMapCache*>(path.GetCacheSet()->GetCache(index));
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->m_hints[0], 0);
    // A hint the game kept from the previous file no longer names an area.
    plHeightMapResult ground{};
    // An outdated hint must cost no more than a fresh search: the query still finds the ground and
    // returns a new, nonzero area value.
    EXPECT_TRUE(plCollisionScene::GetHeightMapData(ground, V(1, 1, 3), hint));
    EXPECT_NE(ground.m_area, hint);
    EXPECT_NE(ground.m_area, 0);
}

TEST_F(plCollisionSceneTest, AMissingFaceMaterialIsMadeForTheNewDatabase)
{
    // Startup under a manager restarted with no materials: the read creates "sceneFace" itself.
    plCollisionScene::Shutdown();
    // The scene goes down before the manager and comes up after it, as starting the scene without
    // a manager is fatal.
    plCollisionManager::Shutdown();
    plCollisionManager::Startup(16, 64, 16, 8);
    plCollisionScene::Startup();
    plCollisionMaterial* material = plCollisionManager::GetMaterial("sceneFace");
    ASSERT_NE(material, nullptr);
    // Lookup goes by name, so renaming the material hides it while the current face database still
    // uses it. The read then finds no "sceneFace" and has to create one, with the face type set on
    // it.
    material->m_name = "renamed";
    ASSERT_TRUE(ReadScene(c_sceneText, true));
    plCollisionMaterial* made = plCollisionManager::GetMaterial("sceneFace");
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, material);
    EXPECT_EQ(made->m_type, 0x01000000);
    EXPECT_EQ(Faces()->GetMaterial(), made);
}

// Plain TEST, so no fixture starts the scene. The queries must answer false or null without any
// scene data, and a Shutdown with nothing to stop must do no harm.
TEST(plCollisionSceneStoppedTest, EveryQueryAnswersNoContactAndNothingIsRead)
{
    ASSERT_FALSE(plCollisionScene::IsStarted());
    plSceneIntersectionResult result = Fresh();
    EXPECT_FALSE(plCollisionScene::GetIntersection(result, V(0, 0, 1), V(0, 0, -1), c_all));
    plHeightMapResult ground{};
    EXPECT_FALSE(plCollisionScene::GetHeightMapData(ground, V(0, 0, 0), 0));
    EXPECT_EQ(plCollisionScene::GetCollisionModelCacheSet(nullptr), nullptr);
    EXPECT_EQ(plCollisionScene::FindDatabase("sceneFace"), nullptr);
    plCollisionScene::Shutdown();
}

TEST(plCollisionSceneDeathTest, StartupWithoutTheManagerIsFatal)
{
    // The statement runs in a child process, so the fatal exit does not end the test program. The
    // pattern is matched against the child's standard error, which is why fatal messages are sent
    // there first; the parentheses are escaped because it is a regular expression.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            plCollisionScene::Startup();
        },
        "plCollisionScene::Startup\\(\\) -- the collision manager is not started");
}

} // namespace
