/*
 * Checks that an irradiance database answers a point from the layer nearest in depth, and that it
 * survives being written and read back. Layers with a constant red stand in for baked light, so
 * the red that comes out tells which layer was chosen. The tests that create nodes by class name
 * start the factory first, then register the classes, and delete the nodes before shutting the
 * factory down.
 */
#include "game/materials/OV_IrradianceDatabase.h"
#include "game/materials/OV_DynamicLightingControl.h"
#include "game/particles/OV_SceneNodeUtil.h"
#include "game/materials/OV_StationaryPointLightSource.h"

#include "render/scene/SP_SceneNodeFactory.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{

// A layer without triangles: every point gets its default, whose constant red is the value.
ovIrradianceLayer* FlatLayer(float depth, float red)
{
    ovQuadricTriangleDatabase* grid =
        new ovQuadricTriangleDatabase({mlVector2D(-10.0f, -10.0f), mlVector2D(10.0f, 10.0f)}, 1, 1);
    grid->SetDefaultValue(ovLightingResponseQuadric_Ambient(spColor(red, 0.0f, 0.0f, 0.0f)));
    // The grid is handed to the layer and callers hand the layer to Add. Nothing here deletes
    // either of them afterwards.
    return new ovIrradianceLayer(grid, depth);
}

float RedAt(ovIrradianceDatabase& database, const mlVector3D& p)
{
    // Index 0 of the response is its constant term, which is where FlatLayer puts the red.
    return database.CalculateValueAt(p).m_c[0].r;
}

} // namespace

TEST(ovIrradianceDatabaseTest, TakesTheNearestLayer)
{
    ovIrradianceDatabase database;
    EXPECT_TRUE(database.HasAttribute(0x1));
    EXPECT_EQ(RedAt(database, mlVector3D(0.0f, 0.0f, 0.0f)), 0.0f); // no layers: the empty response

    database.Add(FlatLayer(0.0f, 1.0f));
    EXPECT_EQ(RedAt(database, mlVector3D(0.0f, 0.0f, 500.0f)), 1.0f); // one layer: z ignored
    database.Add(FlatLayer(10.0f, 2.0f));
    EXPECT_EQ(RedAt(database, mlVector3D(0.0f, 0.0f, 5.0f)), 1.0f); // equally near: the first
    // The distances are now 5.001 and 4.999, so the second layer wins. At -100 below they are 100
    // and 110, and the first wins again.
    EXPECT_EQ(RedAt(database, mlVector3D(0.0f, 0.0f, 5.001f)), 2.0f);
    EXPECT_EQ(RedAt(database, mlVector3D(0.0f, 0.0f, -100.0f)), 1.0f);
}

TEST(ovIrradianceDatabaseTest, ConstantDatabaseGivesItsResponseEverywhere)
{
    const spLightingResponseQuadric q = ovLightingResponseQuadric_Ambient(spColor(0.3f, 0.4f, 0.5f, 0.0f));
    ovIrradianceDatabase* database = ovCreateConstantIrradianceDatabase(q);
    ASSERT_EQ(database->GetLayerCount(), 1);
    // Three of the points lie nearly a thousand units out with differing heights, so the response
    // may depend on neither place nor z.
    for (const mlVector3D& p : {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(-999.0f, -999.0f, 3.0f),
                                mlVector3D(999.0f, 999.0f, -3.0f), mlVector3D(998.0f, -999.0f, 0.0f)})
    {
        const spLightingResponseQuadric value = database->CalculateValueAt(p);
        EXPECT_FLOAT_EQ(value.m_c[0].g, 0.4f) << p.x << ", " << p.y;
        // An ambient response has only the constant term, so the next coefficient must stay 0.
        EXPECT_FLOAT_EQ(value.m_c[1].g, 0.0f);
    }
    // The creating function returns a heap object that the caller has to delete.
    delete database;
}

TEST(ovIrradianceDatabaseTest, StartupRegistersBothNodeClasses)
{
    spSceneNodeFactory::Startup();
    // Registration needs a started factory. CreateInstance can find the two names only after this
    // call.
    ovStartupIrradianceDatabase();
    spSceneNode* database = spSceneNodeFactory::CreateInstance("IrradianceDatabase");
    spSceneNode* set = spSceneNodeFactory::CreateInstance("StationaryPointLightSourceSet");
    ASSERT_NE(database, nullptr);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(database->GetTypeInformation(), ovIrradianceDatabase::GetStaticTypeInformation());
    EXPECT_EQ(set->GetTypeInformation(), ovStationaryPointLightSourceSet::GetStaticTypeInformation());
    EXPECT_EQ(spSceneNodeFactory::FindTypeClassName(ovIrradianceDatabase::GetStaticTypeInformation()),
              "IrradianceDatabase");
    delete database;
    delete set;
    spSceneNodeFactory::Shutdown();
}

// Adds nothing to its base. TEST_F takes the suite's name from the fixture class, so these tests
// need a class of their own.
class ovIrradianceDatabaseSerialiseTest : public hrTest::SerialiserFolder
{
};

TEST_F(ovIrradianceDatabaseSerialiseTest, RoundTripsLayersAndAppendsWhenReading)
{
    ovIrradianceDatabase database;
    database.Add(FlatLayer(0.0f, 1.0f));
    database.Add(FlatLayer(10.0f, 2.0f));
    const std::string bytes = WriteBinary([&](hrSerialiser& s) { database.SerialiseData(s); });

    ovIrradianceDatabase copy;
    // The same SerialiseData both writes and reads, and the serialiser passed in decides the
    // direction.
    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { copy.SerialiseData(s); }));
    ASSERT_EQ(copy.GetLayerCount(), 2);
    EXPECT_EQ(copy.GetLayer(1).GetDepth(), 10.0f);
    // At z = 9 the layers are 9 and 1 away, so the answer 2 shows that the depths came back with
    // the values.
    EXPECT_EQ(RedAt(copy, mlVector3D(0.0f, 0.0f, 9.0f)), 2.0f);

    ASSERT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { copy.SerialiseData(s); }));
    // Reading does not clear the database first: the two layers already there are joined by two
    // more.
    EXPECT_EQ(copy.GetLayerCount(), 4);

    ovIrradianceDatabase empty;
    const std::string none = WriteBinary([&](hrSerialiser& s) { empty.SerialiseData(s); });
    ovIrradianceDatabase read;
    ASSERT_TRUE(ReadBinary(none, [&](hrSerialiser& s) { read.SerialiseData(s); }));
    EXPECT_EQ(read.GetLayerCount(), 0);

    // A layer count the data does not hold fails the read without making the layers first.
    std::string damaged = none;
    // In an empty database's data the layer count is the four bytes at offset 8. They become the
    // largest signed 32-bit number while the length stays the same, so the data ends long before
    // that many layers.
    damaged.replace(8, 4, hrTest::Int32(0x7FFFFFFF));
    ovIrradianceDatabase partial;
    EXPECT_FALSE(ReadBinary(damaged, [&](hrSerialiser& s) { partial.SerialiseData(s); }));
    // One layer may have been started before the data ran out, but no more than that.
    EXPECT_LE(partial.GetLayerCount(), 1);
}

TEST_F(ovIrradianceDatabaseSerialiseTest, ReadsATextSceneFileWithItsLights)
{
    std::string path = ORV_SOURCE_DIR;
    path += "/tests/data/fuzz/irradiance_database/database.stxt";
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    // The reader creates the nodes by class name, so both classes must be registered before the
    // text is read.
    spSceneNodeFactory::Startup();
    ovStartupIrradianceDatabase();
    spSceneNode* root = nullptr;
    EXPECT_TRUE(
        ReadText(text.str(), [&](hrSerialiser& s) { root = spInternal_CreateSceneNodeFromSerialiser(s); }));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetTypeInformation(), ovIrradianceDatabase::GetStaticTypeInformation());
    ovIrradianceDatabase& database = static_cast<ovIrradianceDatabase&>(*root);
    ASSERT_EQ(database.GetLayerCount(), 1);
    // Start (4, 0) = 3, apex (0, 0) = 1, foot (2, 2) = 2.5; outside the triangle the default 0.1.
    EXPECT_FLOAT_EQ(RedAt(database, mlVector3D(0.5f, 0.5f, 7.0f)), 2.5f * 0.25f + 1.0f * 0.75f);
    // The point checked above lies a quarter of the way from apex to foot, which gives 1.375 with
    // no share from the start. This one has x + y = 7.8, beyond the edge where x + y = 4, and gets
    // the default.
    EXPECT_FLOAT_EQ(RedAt(database, mlVector3D(3.9f, 3.9f, 0.0f)), 0.1f);
    ovStationaryPointLightSourceSet* set = ovFindFirstNodeOfType<ovStationaryPointLightSourceSet>(*root);
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetSubSourceCount(), 1);
    EXPECT_STREQ(set->GetSubSource(0).m_flickerPattern, "aZmQ");
    EXPECT_EQ(set->GetSubSource(0).m_radiusSquared, 9.0f);
    // The light set was found inside the root's tree, so only the root is deleted, and neither
    // pointer may be used after this.
    delete root;
    spSceneNodeFactory::Shutdown();
}
