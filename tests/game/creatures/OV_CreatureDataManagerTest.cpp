// The creatures' start data and species data over a test-written sub-level: defaults, the command
// node's exception, and the order instance data, species data, default.

#include "game/creatures/OV_CreatureDataManager.h"

#include "tests/game/support/OV_GameFolder.h"

#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/kinds/OV_CreatureRiduri2.h"
#include "game/creatures/OV_CreatureSystem.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_EnemyCreatures.h"
#include "game/incidentals/OV_PickupPlaced.h"
#include "game/player/OV_PlayerManager.h"

#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Object.h"
#include "files/UT_DataAccess.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Data = ovInitialCreatureData;

// The type dictionary of the test: each field has its type, a flag, its name and its default, and
// a line such as ":Marker" takes over the fields of another type. Health is 50 by default, which
// is what a record falls back to. The entries with a "ScriptClassName" double as species data for
// that class.
std::string Dictionary()
{
    return "3521\n~IncludedFiles\n{\n}\n~Dictionary\n{\n"
           "\t~Bare\n\t{\n\t}\n"
           "\t~Marker\n\t{\n\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
           "\t\tQuaternion \"False\" \"Orientation\" 1 0 0 0 \"\"\n\t}\n"
           "\t~Creature\n\t{\n\t\t:Marker\n\t\tBool \"False\" \"Generate\" false \"\"\n"
           "\t\tString \"False\" \"ScriptClassName\" \"\" \"\"\n\t\tFloat \"False\" \"Health\" 50 \"\"\n\t}\n"
           "\t~CommandNode\n\t{\n\t\t:Creature\n\t}\n"
           // Species data: by the class's first name; a second entry of the class and a second name
           // give nothing.
           "\t~CreatureRiduri\n\t{\n\t\tString \"False\" \"ScriptClassName\" \"ovCreatureRiduri\" \"\"\n"
           "\t\tInteger \"False\" \"ClipSize\" 12 \"\"\n\t\tInteger \"False\" \"ScorePoints\" 25 \"\"\n\t}\n"
           "\t~RiduriAgain\n\t{\n\t\tString \"False\" \"ScriptClassName\" \"ovCreatureRiduri\" \"\"\n"
           "\t\tInteger \"False\" \"ScorePoints\" 99 \"\"\n\t}\n"
           "\t~WeaponOnTheFloor\n\t{\n\t\tString \"False\" \"ScriptClassName\" \"ovPickupWeapon\" \"\"\n"
           "\t\tInteger \"False\" \"ClipSize\" 5 \"\"\n\t}\n"
           "\t~WeaponPickupImpl\n\t{\n\t\t:Marker\n\t}\n\t~HealthPickupImpl\n\t{\n\t\t:Marker\n\t}\n"
           "}\n";
}

// Writes four instances against the dictionary of the given name. Values have no names and follow
// the order in the file dictionary, the inherited fields first: position, orientation, generate,
// class name, health. "Default" keeps the dictionary's value.
std::string Database(const std::string& dictionary)
{
    // Used for both object 2 and object 3, so the two differ in nothing but their type, creature
    // or command node, and any difference in their records comes from that.
    const std::string creature = "\t\tNotDefault 1 2 3\n\t\tNotDefault 0 0 0.70710677 0.70710677\n"
                                 "\t\tNotDefault true\n\t\tNotDefault \"ovCreatureRiduri\"\n\t\tNotDefault 80\n";
    return "3505\n~IncludedFiles\n{\n\t\"" + dictionary +
           "\"\n}\n~FileDictionary\n{\n"
           "\t~Bare\n\t{\n\t}\n"
           "\t~Marker\n\t{\n\t\t\"Position\"\n\t\t\"Orientation\"\n\t}\n"
           "\t~Creature\n\t{\n\t\t\":Marker\"\n\t\t\"Generate\"\n\t\t\"ScriptClassName\"\n\t\t\"Health\"\n\t}\n"
           "\t~CommandNode\n\t{\n\t\t\":Creature\"\n\t}\n}\n~Instances\n{\n"
           "\t~Bare\n\t{\n\t\tObjectId:       5\n\t}\n"
           "\t~Creature\n\t{\n\t\tObjectId:       2\n" +
           creature +
           "\t}\n"
           "\t~CommandNode\n\t{\n\t\tObjectId:       3\n" +
           creature +
           "\t}\n"
           "\t~Creature\n\t{\n\t\tObjectId:       4\n\t\tDefault\n\t\tDefault\n\t\tNotDefault false\n"
           "\t\tNotDefault \"ovCreatureDogPoop\"\n\t\tDefault\n\t}\n"
           "}\n";
}

// Runs on a game folder into which each test writes its own dictionary and level.
class ovCreatureDataManagerTest : public ovTest::GameFolder
{
protected:
    void TearDown() override
    {
        // Some tests load a database or start the data manager without the creature system, so it
        // is shut down just when it is up. It goes before the dictionaries and the players.
        if (ovCreatureSystem::IsUp())
            ovCreatureSystem::Shutdown();
        dkDictionaryManager::Shutdown();
        ovPlayerManager::Shutdown();
        ovTest::GameFolder::TearDown();
    }
    void StartLevel(const std::string& dictionary = "creature.tmd")
    {
        // The file and the include inside the database get the same name, so a test can rename the
        // dictionary and the level still loads.
        Write("host/" + dictionary, Dictionary());
        Write("host/level.tdb", Database(dictionary));
        ovCreatureSystem::Startup("level");
    }
};

// Object 2 gives the record its own values, health 80 in place of 50. Object 3 carries the same
// values but is a command node, so its record keeps the defaults. No object at all and an object
// without fields give the same defaults and differ in the id, -1 and 5.
TEST_F(ovCreatureDataManagerTest, RecordsTakeThePlacementOrTheirDefaults)
{
    Write("host/creature.tmd", Dictionary());
    Write("host/level.tdb", Database("creature.tmd"));
    dkDatabase database;
    ASSERT_TRUE(utLoadDatabase(&database, "level"));
    const struct
    {
        int id; // -1: no object
        mlVector3D position;
        float yaw; // quaternion z part
        bool generate;
        float health;
    } cases[] = {
        {-1, {0, 0, 0}, 0.0f, false, 50.0f},
        {5, {0, 0, 0}, 0.0f, false, 50.0f},                // no fields at all
        {2, {1, 2, 3}, 0.70710677f, true, 80.0f},          // a creature
        {3, {1, 2, 3}, 0.70710677f, false, 50.0f},         // a command node keeps the defaults
    };
    for (const auto& c : cases)
    {
        const dkObject* object = c.id < 0 ? nullptr : database.GetObject(static_cast<unsigned int>(c.id));
        ASSERT_TRUE(c.id < 0 || object != nullptr) << c.id;
        const ovInitialCreatureData data(object);
        EXPECT_EQ(data.GetPlacementId(), c.id);
        EXPECT_EQ(data.GetPosition().x, c.position.x) << c.id;
        EXPECT_EQ(data.GetPosition().z, c.position.z) << c.id;
        EXPECT_FLOAT_EQ(data.GetOrientation().z, c.yaw) << c.id;
        EXPECT_EQ(data.GetGenerate(), c.generate) << c.id;
        EXPECT_EQ(data.GetHealth(), c.health) << c.id;
    }
    ovInitialCreatureData data;
    // A stored integer counts as true when it is exactly 1. The 2 is present, so the answer is
    // false and the default of true is not consulted; the default applies when the element is
    // absent.
    data.SetInteger(Data::DataElementTeleportIn, 2);
    EXPECT_FALSE(data.GetBool(Data::DataElementTeleportIn, true)); // not 1
    EXPECT_TRUE(data.GetBool(Data::DataElementMirrorFloor, true));  // absent: the default
    // Object 2 has no "PatrolNode" field, so nothing is stored and the element stays absent,
    // rather than being set to 0 or -1.
    data.SetIntegerViaLinkID(Data::DataElementPatrolNode, *database.GetObject(2), "PatrolNode");
    EXPECT_FALSE(data.HasElement(Data::DataElementPatrolNode));
}

TEST_F(ovCreatureDataManagerTest, InstanceDataComeBeforeSpeciesDataBeforeTheDefault)
{
    StartLevel();
    // Object 2 is of the class that has species data, object 4 of one that has none, so the same
    // question shows both the species value and the default.
    ovCreatureBase* riduri = ovCreatureSystem::FindCreature(2);
    ovCreatureBase* dogPoop = ovCreatureSystem::FindCreature(4);
    ASSERT_NE(riduri, nullptr);
    ASSERT_NE(dogPoop, nullptr);
    // One record per placement object, kept by the creature for its life.
    EXPECT_EQ(ovCreatureDataManager::GetData(nullptr), nullptr);
    // The health comes from the placement. Score points and clip size are not in it, so the
    // species entry answers with 25 and 12 before the defaults 10 and 3. The 25 also shows that
    // the first entry of the class wins over the later one with 99.
    EXPECT_EQ(riduri->GetCreatureData()->GetHealth(), 80.0f);
    EXPECT_EQ(ovCreatureDataManager::GetInteger(riduri, Data::DataElementScorePoints, 10), 25);
    EXPECT_EQ(ovCreatureDataManager::GetInteger(riduri, Data::DataElementClipSize, 3), 12);
    // Setting the value in the creature's own record puts it before the species data: the answer
    // changes from 25 to 40.
    riduri->GetCreatureData()->SetInteger(Data::DataElementScorePoints, 40);
    EXPECT_EQ(ovCreatureDataManager::GetInteger(riduri, Data::DataElementScorePoints, 10), 40);
    EXPECT_EQ(ovCreatureDataManager::GetInteger(dogPoop, Data::DataElementScorePoints, 10), 10);
    // A class named by its second script class name has none.
    EXPECT_EQ(ovCreatureDataManager::GetSpeciesData(ovPickupPlaced::c_typeInfo), nullptr);
    // A record with the class's name at another address is not the class.
    static constexpr ovTypeInfo c_copy{"ovCreatureRiduri2"};
    EXPECT_EQ(ovCreatureDataManager::GetSpeciesData(c_copy), nullptr);
}

TEST_F(ovCreatureDataManagerTest, WithoutTheCreatureDictionaryThereAreNoSpeciesData)
{
    // The dictionary has the same content under another file name, so the level and its creatures
    // load as usual, but no species data are taken from it: the clip size falls back to 3, where
    // the test above got 12.
    StartLevel("beasts.tmd");
    EXPECT_EQ(ovCreatureDataManager::GetSpeciesData(ovCreatureRiduri2::c_typeInfo), nullptr);
    EXPECT_EQ(ovCreatureDataManager::GetInteger(ovCreatureSystem::FindCreature(2), Data::DataElementClipSize, 3), 3);
}

// Startup and Shutdown must alternate, and breaking the order is a fatal error in both directions.
// The failing calls run in the death test's own process, so here the manager is started once and
// shut down once.
TEST_F(ovCreatureDataManagerTest, StartAndShutdownPairUp)
{
    ovCreatureDataManager::Startup();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureDataManager::Startup();
        },
        "ovCreatureDataManager::Startup ovCreatureDataManager is already up.");
    ovCreatureDataManager::Shutdown();
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovCreatureDataManager::Shutdown();
        },
        "ovCreatureDataManager::Shutdown ovCreatureDataManager isnt up.");
}

} // namespace
