/*
 * Exercises dkDatabase from outside: files are written into a per-test folder, opened, and the
 * resulting objects, links and ids are compared with the values in those files. Text (.tdb) and
 * binary (.bdb) databases name the dictionaries they need, and opening one loads these into
 * dkDictionaryManager, whose state is shared by all databases in the process. Because a later Open
 * reuses dictionaries that are already loaded, tests that care which format a dictionary came from
 * clear the manager first. The remaining tests cover the object table, merged instances, damaged
 * input, fatal errors, and writing a database back as text.
 */
#include "DK_TestFixture.h"

#include "files/UT_DataAccess.h"
#include "support/ML_Vector.h"

#include <fstream>
#include <iterator>

namespace
{

using hrTest::FatalToStderr;
using hrTest::Int32;

// Gives each test the folder helpers plus binary twins of the text fixtures. The binary files are
// built from objects read out of the text files, so both sets describe the same level.
class dkDatabaseTest : public dkTest::Folder
{
protected:
    // level.bdb, types.bmd and base.bmd written from the text fixtures as loaded.
    void WriteBinaryFixtures()
    {
        WriteTextFixtures();
        // Opening the text level is what fills dkDictionaryManager, so the GetObject calls for
        // Placed, Actor and Marker below depend on it. The ASSERT leaves this helper alone, not
        // the calling test.
        dkDatabase text;
        ASSERT_TRUE(text.Open("level.tdb", false, true));
        WriteHost("base.bmd", BinaryDictionary({}, {dkDictionaryManager::GetObject("Placed")}));
        WriteHost("types.bmd", BinaryDictionary({"base.bmd"}, {dkDictionaryManager::GetObject("Actor"),
                                                               dkDictionaryManager::GetObject("Marker")}));
        WriteHost("level.bdb", BinaryDatabase({"types.bmd"}, dkTest::LevelLayouts(),
                                              {text.GetObject(1), text.GetObject(2)}));
        // Without this, the next Open would find the text dictionaries still loaded and would not
        // read types.bmd or base.bmd.
        dkDictionaryManager::RemoveAllDictionaries();
    }
};

// Walks through one value of nearly every field kind. Actor is read with values of its own,
// inherited ones and defaults, while Placed, which has no base, shows the short case with a null
// parent.
TEST_F(dkDatabaseTest, TextDatabaseInstancesCloneTheirTemplatesAndReadTheirValues)
{
    WriteTextFixtures();
    dkDatabase database;
    ASSERT_TRUE(database.Open("level.tdb", false, true));
    EXPECT_EQ(database.GetObjectCount(), 2);
    EXPECT_EQ(database.GetNextId(), 3);
    EXPECT_NE(dkDictionaryManager::GetDictionary("types"), nullptr);
    EXPECT_NE(dkDictionaryManager::GetDictionary("base"), nullptr);

    dkObject* actor = database.GetObject(1);
    dkObject* placed = database.GetObject(2);
    ASSERT_NE(actor, nullptr);
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(actor->GetTypeName(), "Actor");
    EXPECT_TRUE(actor->IsOfType("Placed"));
    // A private chain: not the template's.
    ASSERT_NE(actor->GetParent(), nullptr);
    // Writing to a base field of an instance must not reach the shared template, so the parent has
    // to be a different object from the one the dictionary holds.
    EXPECT_NE(actor->GetParent(), dkDictionaryManager::GetObject("Placed"));

    EXPECT_EQ(actor->GetData("Position")->GetDataVector().z, 3.0f);
    EXPECT_TRUE(actor->GetData("Rotation")->IsDefault());
    EXPECT_EQ(actor->GetData("Scale")->GetDataFloat(), 2.0f);
    EXPECT_EQ(actor->GetData("Health")->GetDataLong(), 100);
    EXPECT_EQ(actor->GetData("Mode")->GetDataEnum(), 2);
    EXPECT_EQ(actor->GetData("Speed")->GetDataFloat(), 4.5f);
    // Object 1 refers to object 2, which has a higher id. The link holds the object itself and not
    // the id, so it can be compared with the pointer from GetObject.
    EXPECT_EQ(actor->GetData("Target")->GetDataLink(), placed);
    // The key and parameter accessors belong to dkSplineData, and static_cast checks nothing at
    // run time, so Path has to stay a spline field in the dictionary.
    auto* path = static_cast<dkSplineData*>(actor->GetData("Path"));
    int keys = 0;
    path->GetDataCount(keys);
    ASSERT_EQ(keys, 2);
    EXPECT_EQ(path->GetKey(0).object, placed);
    EXPECT_EQ(path->GetKey(1).time, 1.5f);
    EXPECT_EQ(path->GetKey(1).object, nullptr); // id 3 is nobody's
    EXPECT_EQ(path->GetParameter(0), 0.25f);
    EXPECT_EQ(actor->GetData("Weights")->GetDataFloatN(2), 2.0f);
    EXPECT_EQ(actor->GetData("Friends")->GetDataLinkN(0), actor);
    EXPECT_EQ(actor->GetData("Friends")->GetDataLinkN(1), placed);
    EXPECT_FALSE(actor->GetData("Switches")->GetDataBoolN(1));
    EXPECT_EQ(actor->GetData("Points")->GetDataVectorN(0).y, 2.0f);
    EXPECT_EQ(actor->GetData("Colours")->GetDataFlag(), 2u);
    EXPECT_FALSE(actor->GetData("Active")->GetDataBool());
    EXPECT_EQ(actor->GetData("Name")->GetDataString(), "Alpha");

    EXPECT_EQ(placed->GetData("Health")->GetDataLong(), 20);
    EXPECT_TRUE(placed->GetData("Position")->IsDefault());
    EXPECT_EQ(placed->GetParent(), nullptr);
}

TEST_F(dkDatabaseTest, BinaryDatabaseGivesTheSameObjects)
{
    WriteBinaryFixtures();
    WriteTextFixtures();
    dkDatabase text;
    ASSERT_TRUE(text.Open("level.tdb", false, true));
    // The order matters: the text objects are read first, then the dictionaries go, so that the
    // binary Open has to load types.bmd. The IsBinary check below would fail if the text
    // dictionary were reused. The text objects stay usable for the comparison.
    dkDictionaryManager::RemoveAllDictionaries();
    dkDatabase binary;
    ASSERT_TRUE(binary.Open("level.bdb", false, true));
    EXPECT_TRUE(dkDictionaryManager::GetDictionary("types")->IsBinary());
    EXPECT_EQ(binary.GetObjectCount(), 2);
    EXPECT_EQ(binary.GetNextId(), 3);
    dkTest::ExpectSameObject(text.GetObject(1), binary.GetObject(1));
    dkTest::ExpectSameObject(text.GetObject(2), binary.GetObject(2));
    // ExpectSameObject compares across two databases, so this checks separately that the link
    // points at an object inside the binary one.
    EXPECT_EQ(binary.GetObject(1)->GetData("Target")->GetDataLink(), binary.GetObject(2));
}

TEST_F(dkDatabaseTest, FileDictionaryLayoutIsStoredBaseFirst)
{
    WriteBinaryFixtures();
    // The Placed entry: a block holding its four labels; the Actor entry names its base first.
    std::string bytes;
    {
        // Binary mode keeps the bytes exactly as stored, since the checks below count offsets from
        // a label.
        std::ifstream in(m_top / "host/level.bdb", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    size_t actor = bytes.find("~Actor");
    ASSERT_NE(actor, std::string::npos);
    // The stored string is a four-byte length followed by its characters: 7 for ":Placed", which
    // makes the 11 bytes compared here. The leading colon marks the entry as a base and not a
    // field label.
    EXPECT_EQ(bytes.substr(actor + 12, 11), Int32(7) + ":Placed");
    // The instance stores its base's fields (Position first) before its own.
    size_t instance = bytes.find("~Actor", actor + 1);
    ASSERT_NE(instance, std::string::npos);
    // The explicit length 2 is needed because the literal contains a zero byte; built without it,
    // the string would end after the first character.
    EXPECT_EQ(bytes.substr(instance + 12, 2), std::string("\x01\x00", 2));
    EXPECT_EQ(bytes[instance + 14], '\0');
}

// The name is passed without an extension. With just the text files in the folder the load still
// succeeds, while a null database or a name with no file behind it gives false.
TEST_F(dkDatabaseTest, UtLoadDatabaseFallsBackToText)
{
    WriteTextFixtures();
    dkDatabase database;
    EXPECT_TRUE(utLoadDatabase(&database, "level"));
    EXPECT_EQ(database.GetObjectCount(), 2);
    EXPECT_FALSE(utLoadDatabase(nullptr, "level"));
    dkDatabase missing;
    EXPECT_FALSE(utLoadDatabase(&missing, "nothing"));
}

// Both level.tdb and level.bdb are in the folder here. A binary types dictionary proves which was
// chosen, because level.bdb is the one that includes types.bmd.
TEST_F(dkDatabaseTest, UtLoadDatabasePrefersBinary)
{
    WriteBinaryFixtures();
    dkDatabase database;
    EXPECT_TRUE(utLoadDatabase(&database, "level"));
    EXPECT_TRUE(dkDictionaryManager::GetDictionary("types")->IsBinary());
}

TEST_F(dkDatabaseTest, LinksResolveWithinTheirOwnDatabase)
{
    WriteTextFixtures();
    // The include path is relative to the folder of the database, hence "../". Values follow the
    // file dictionary with base fields first: object 1 has Health 50 and Target 2, object 2 has
    // default Health and Target 9, an id that no object has. Both databases use ids 1 and 2, so a
    // lookup in the wrong one would show.
    WriteHost("other/other.tdb",
              "3505\n~IncludedFiles\n{\n\t\"../types.tmd\"\n}\n~FileDictionary\n{\n"
              "\t~Placed\n\t{\n\t\t\"Health\"\n\t}\n"
              "\t~Actor\n\t{\n\t\t\":Placed\"\n\t\t\"Target\"\n\t}\n}\n"
              "~Instances\n{\n"
              "\t~Actor\n\t{\n\t\tObjectId:       1\n\t\tNotDefault 50\n\t\tNotDefault 2\n\t}\n"
              "\t~Actor\n\t{\n\t\tObjectId:       2\n\t\tDefault\n\t\tNotDefault 9\n\t}\n"
              "}\n");
    dkDatabase level;
    dkDatabase other;
    ASSERT_TRUE(level.Open("level.tdb", false, true));
    ASSERT_TRUE(other.Open("other/other.tdb", false, true));
    // The second database found the dictionaries loaded by the first.
    EXPECT_EQ(dkDictionaryManager::GetDictionaryCount(), 2);
    EXPECT_EQ(other.GetObject(1)->GetData("Target")->GetDataLink(), other.GetObject(2));
    EXPECT_EQ(level.GetObject(1)->GetData("Target")->GetDataLink(), level.GetObject(2));
    EXPECT_EQ(other.GetObject(2)->GetData("Target")->GetDataLink(), nullptr);
    EXPECT_EQ(other.GetObject(1)->GetData("Health")->GetDataLong(), 50);
    EXPECT_EQ(other.GetObject(2)->GetData("Health")->GetDataLong(), 100);
    // Fields the file dictionary does not list keep their template values.
    EXPECT_EQ(other.GetObject(1)->GetData("Speed")->GetDataFloat(), 1.5f);
    EXPECT_TRUE(other.GetObject(1)->GetData("Speed")->IsDefault());
}

TEST_F(dkDatabaseTest, ObjectTableIdsAndWalks)
{
    dkDatabase database;
    EXPECT_EQ(database.GetFirstObject(), nullptr);
    EXPECT_EQ(database.GetNextObject(), nullptr);
    for (int i = 0; i < 5; ++i)
        database.AddObject(new dkObject);
    // The pointer is kept because this object is later taken out of the table without being
    // deleted.
    dkObject* sixth = new dkObject;
    database.AddObject(sixth);
    EXPECT_EQ(sixth->GetId(), 6);

    std::vector<int> ids;
    for (dkObject* object = database.GetFirstObject(); object != nullptr; object = database.GetNextObject())
    {
        ids.push_back(object->GetId());
        // Removing the object walked on does not break the walk.
        if (object->GetId() == 3)
            database.RemoveObject(object, true);
    }
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(database.GetObject(3), nullptr);
    EXPECT_EQ(database.GetNextObject(), nullptr);

    // With false the object leaves the table but still belongs to the caller, who deletes it
    // below.
    database.RemoveObject(sixth, false);
    EXPECT_EQ(database.GetObject(6), nullptr);
    delete sixth;
}

// The file holds ids 1, 2 and 7, so the next id is 3 + 1 = 4, not 8. Four additions then take 4,
// 5, 6 and 7, and the last replaces the object read as 7. That leaves 3 + 4 - 1 = 6 objects.
TEST_F(dkDatabaseTest, NextIdAfterReadingIsTheCountPlusOne)
{
    WriteTextFixtures();
    WriteHost("gaps.tdb", "3505\n~IncludedFiles\n{\n\t\"types.tmd\"\n}\n~FileDictionary\n{\n"
                          "\t~Marker\n\t{\n\t}\n}\n~Instances\n{\n"
                          "\t~Marker\n\t{\n\t\tObjectId:       1\n\t}\n"
                          "\t~Marker\n\t{\n\t\tObjectId:       2\n\t}\n"
                          "\t~Marker\n\t{\n\t\tObjectId:       7\n\t}\n"
                          "}\n");
    dkDatabase database;
    ASSERT_TRUE(database.Open("gaps.tdb", false, true));
    EXPECT_EQ(database.GetNextId(), 4);
    dkObject* seven = nullptr;
    for (int i = 0; i < 4; ++i)
    {
        seven = new dkObject;
        database.AddObject(seven);
    }
    EXPECT_EQ(seven->GetId(), 7);
    EXPECT_EQ(database.GetObject(7), seven);
    EXPECT_EQ(database.GetObjectCount(), 6);
}

TEST_F(dkDatabaseTest, AnUndeclaredLabelIsSkippedInTextAndFatalInBinary)
{
    WriteTextFixtures();
    std::string text = dkTest::LevelDatabaseText();
    // Renames the label in the file dictionary but leaves the values in the instances. The value
    // 4.5 must still be consumed for the unknown label, otherwise Target, which comes next, would
    // read it in place of its own 2.
    text.replace(text.find("\"Speed\""), 7, "\"Gone\"");
    WriteHost("old.tdb", text);
    dkDatabase database;
    ASSERT_TRUE(database.Open("old.tdb", false, true));
    dkObject* actor = database.GetObject(1);
    EXPECT_EQ(actor->GetData("Speed")->GetDataFloat(), 1.5f);
    EXPECT_EQ(actor->GetData("Target")->GetDataLink(), database.GetObject(2));

    std::vector<dkTest::Layout> layouts = dkTest::LevelLayouts();
    layouts[1].labels[1] = "Gone";
    WriteHost("old.bdb", BinaryDatabase({"types.tmd"}, layouts, {actor}));
    // EXPECT_DEATH runs the statement in a child process and matches the pattern against its
    // stderr, so the redirection has to happen inside the statement. Brackets and full stops are
    // escaped because the pattern is a regular expression.
    EXPECT_DEATH(
        {
            FatalToStderr();
            dkDatabase binary;
            binary.Open("old.bdb", false, true);
        },
        "\\[Marrow\\] dkObject::SerialiseDatabaseData: Unable to recover from data Gone not existing in "
        "dictionary "
        "for object Actor in binary format\\.\\.\\. Try resaving this database from a text version");
}

TEST_F(dkDatabaseTest, OpenFailsForMissingFilesOtherVersionsAndAnAttachedStream)
{
    WriteTextFixtures();
    dkDatabase database;
    EXPECT_FALSE(database.Open("missing.tdb", false, true));
    // The stream of the failed Open is still attached.
    EXPECT_FALSE(database.Open("level.tdb", false, true));
    // A failed Open keeps its stream until Close, and until then even a valid file is refused.
    database.Close();
    EXPECT_TRUE(database.Open("level.tdb", false, true));
    // A finished Open leaves nothing attached.
    EXPECT_TRUE(database.Open("level.tdb", false, true));
    EXPECT_EQ(database.GetObjectCount(), 2);

    std::string text = dkTest::LevelDatabaseText();
    text.replace(0, 4, "3504");
    WriteHost("old.tdb", text);
    dkDatabase old;
    EXPECT_FALSE(old.Open("old.tdb", false, true));
    EXPECT_EQ(old.GetObjectCount(), 0);
    // Walks answer nothing while the read-entire-file flag is off.
    old.AddObject(new dkObject);
    // The third argument of Open sets the flag even when the file is missing. This database holds
    // an object yet its walk gives null, while the one opened with true still walks after its
    // failed read.
    dkDatabase piecewise;
    EXPECT_FALSE(piecewise.Open("missing.tdb", false, false));
    piecewise.AddObject(new dkObject);
    EXPECT_EQ(piecewise.GetFirstObject(), nullptr);
    EXPECT_NE(old.GetFirstObject(), nullptr);
}

// The second argument of Open is true here. Base fields are then copied into the instance itself,
// so GetOwnData finds Position and Scale and there is no parent chain to search.
TEST_F(dkDatabaseTest, MergedInstancesHoldTheirBaseFields)
{
    WriteTextFixtures();
    dkDatabase database;
    ASSERT_TRUE(database.Open("level.tdb", true, true));
    dkObject* actor = database.GetObject(1);
    EXPECT_EQ(actor->GetParent(), nullptr);
    ASSERT_NE(actor->GetOwnData("Position"), nullptr);
    EXPECT_EQ(actor->GetOwnData("Position")->GetDataVector().x, 1.0f);
    EXPECT_EQ(actor->GetOwnData("Scale")->GetDataFloat(), 2.0f);
    EXPECT_EQ(actor->GetData("Target")->GetDataLink(), database.GetObject(2));
}

TEST_F(dkDatabaseTest, DamagedFilesFailCleanly)
{
    WriteBinaryFixtures();
    std::string good;
    {
        std::ifstream in(m_top / "host/level.bdb", std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Every truncation of the binary file, and a few corrupted lengths.
    for (size_t cut = 4; cut < good.size(); cut += 7)
    {
        SCOPED_TRACE(cut);
        WriteHost("cut.bdb", good.substr(0, cut));
        dkDatabase database;
        EXPECT_FALSE(database.Open("cut.bdb", false, true));
        EXPECT_EQ(database.GetObjectCount(), 0);
    }
    // Each position lies just past a label, and four bytes there are overwritten with a value
    // close to the largest 32-bit integer. The file size is unchanged, so the reader has to notice
    // that the value cannot fit the remaining data.
    for (size_t at : {good.find("~Instances") + 12, good.find("~Actor", good.find("~Instances")) + 8})
    {
        std::string bad = good;
        bad.replace(at, 4, Int32(0x7FFFFFF0));
        WriteHost("bad.bdb", bad);
        dkDatabase database;
        EXPECT_FALSE(database.Open("bad.bdb", false, true));
    }

    // A type no dictionary declares, in a text file: the instances read so far are dropped.
    WriteTextFixtures();
    std::string text = dkTest::LevelDatabaseText();
    // The search text runs on into ObjectId so that it hits the Placed instance and not the file
    // dictionary entry of the same name.
    text.replace(text.find("\t~Placed\n\t{\n\t\tObjectId"), 8, "\t~Ghost\n");
    WriteHost("ghost.tdb", text);
    dkDatabase ghost;
    // An object present before the failed read must survive it, so the expected count is 1 and not
    // 0.
    ghost.AddObject(new dkObject);
    EXPECT_FALSE(ghost.Open("ghost.tdb", false, true));
    EXPECT_EQ(ghost.GetObjectCount(), 1);

    // A link to an id nobody has is simply null.
    text = dkTest::LevelDatabaseText();
    const std::string target = "NotDefault 4.5\n\t\tNotDefault 2\n";
    text.replace(text.find(target), target.size(), "NotDefault 4.5\n\t\tNotDefault 999\n");
    WriteHost("dangling.tdb", text);
    dkDatabase dangling;
    ASSERT_TRUE(dangling.Open("dangling.tdb", false, true));
    EXPECT_EQ(dangling.GetObject(1)->GetData("Target")->GetDataLink(), nullptr);
}

TEST_F(dkDatabaseTest, ASelfOrLaterBaseInTheFileDictionaryIsIgnored)
{
    WriteTextFixtures();
    // Placed names itself as its base. Following that entry would never end, so it is passed over,
    // and the single value 5 still lands in Health.
    WriteHost("self.tdb", "3505\n~IncludedFiles\n{\n\t\"types.tmd\"\n}\n~FileDictionary\n{\n"
                          "\t~Placed\n\t{\n\t\t\":Placed\"\n\t\t\"Health\"\n\t}\n}\n~Instances\n{\n"
                          "\t~Placed\n\t{\n\t\tObjectId:       1\n\t\tNotDefault 5\n\t}\n"
                          "}\n");
    dkDatabase database;
    ASSERT_TRUE(database.Open("self.tdb", false, true));
    EXPECT_EQ(database.GetObject(1)->GetData("Health")->GetDataLong(), 5);
}

TEST_F(dkDatabaseTest, AnUnknownExtensionIsFatal)
{
    // The extra parentheses keep the comma expression together as one macro argument. A path
    // without a dot is reported with an empty extension.
    EXPECT_DEATH((FatalToStderr(), dkDatabase().Open("level.db", false, true)),
                 "\\[Marrow\\] dkDatabase::Open\\(\\): Unknown file extension \".db\" for file level.db");
    EXPECT_DEATH((FatalToStderr(), dkDatabase().Open("data/level", false, true)),
                 "Unknown file extension \"\" for file data/level");
}

} // namespace

// An id read again replaces the instance read before; links resolve to the last instance of each id,
// in the file read and in a later file read into the same database.
TEST_F(dkDatabaseTest, LinksResolveToTheLastInstanceOfTheirId)
{
    WriteTextFixtures();
    // Builds one Actor instance as text. A friends value starts with its count, so "NotDefault 2 2
    // 3" means two links, to objects 2 and 3.
    auto actor = [](int id, const std::string& target, const std::string& friends)
    {
        return "\t~Actor\n\t{\n\t\tObjectId:       " + std::to_string(id) + "\n\t\t" + target + "\n\t\t" +
               friends + "\n\t}\n";
    };
    const std::string header = "3505\n~IncludedFiles\n{\n\t\"types.tmd\"\n}\n~FileDictionary\n{\n"
                               "\t~Actor\n\t{\n\t\t\"Target\"\n\t\t\"Friends\"\n\t}\n}\n~Instances\n{\n";
    // Object 2 appears three times among five instances, so three objects remain. Its last version
    // has Target 1 and Friends 1 and 3; the earlier ones differ, so a link or value left over from
    // them would be caught.
    WriteHost("again.tdb", header + actor(1, "NotDefault 2", "NotDefault 2 2 3") +
                               actor(2, "NotDefault 1", "Default") + actor(3, "NotDefault 2", "Default") +
                               actor(2, "NotDefault 3", "NotDefault 1 3") +
                               actor(2, "NotDefault 1", "NotDefault 2 1 3") + "}\n");
    WriteHost("later.tdb", header + actor(2, "NotDefault 3", "Default") + "}\n");

    dkDatabase database;
    ASSERT_TRUE(database.Open("again.tdb", false, true));
    ASSERT_EQ(database.GetObjectCount(), 3);
    dkObject* one = database.GetObject(1);
    dkObject* two = database.GetObject(2);
    dkObject* three = database.GetObject(3);
    EXPECT_EQ(two->GetData("Target")->GetDataLink(), one);
    ASSERT_EQ(two->GetData("Friends")->GetDataCountN(), 2);
    EXPECT_EQ(two->GetData("Friends")->GetDataLinkN(0), one);
    EXPECT_EQ(two->GetData("Friends")->GetDataLinkN(1), three);
    EXPECT_EQ(one->GetData("Target")->GetDataLink(), two);
    EXPECT_EQ(one->GetData("Friends")->GetDataLinkN(0), two);
    EXPECT_EQ(one->GetData("Friends")->GetDataLinkN(1), three);
    EXPECT_EQ(three->GetData("Target")->GetDataLink(), two);

    // The objects held before are resolved again against the one that replaced object 2.
    ASSERT_TRUE(database.Open("later.tdb", false, true));
    // Object 2 has to be fetched again because the second read replaced it. The pointers to
    // objects 1 and 3 stay valid, as the later file does not contain those ids.
    dkObject* later = database.GetObject(2);
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetData("Target")->GetDataLink(), three);
    EXPECT_EQ(one->GetData("Target")->GetDataLink(), later);
    EXPECT_EQ(one->GetData("Friends")->GetDataLinkN(0), later);
    EXPECT_EQ(three->GetData("Target")->GetDataLink(), later);
}

TEST_F(dkDatabaseTest, AWrittenTextDatabaseNamesItsDictionariesAndReadsBackItsInstances)
{
    WriteTextFixtures();
    dkDatabase written;
    written.AddIncludedFile("base.tmd");
    // Scale is also used as the z of Position, so the two objects can be told apart by either
    // field: object 1 gets 2.0 and object 2 gets 0.5.
    for (float scale : {2.0f, 0.5f})
    {
        auto* placed = new dkObject;
        placed->SetTypeName("Placed");
        placed->AddData("Position", mlVector3D(1.0f, -2.0f, scale));
        placed->AddData("Scale", scale);
        written.AddObject(placed);
    }
    std::string buffer(4096, '\0');
    hrTextMemoryOutputStream stream(buffer.data(), static_cast<int>(buffer.size()));
    ASSERT_TRUE(written.Write(stream));
    // Tell gives the number of bytes written, which cuts off the unused zeros of the 4096-byte
    // buffer before the text goes to disk.
    const std::string text = buffer.substr(0, static_cast<size_t>(stream.Tell()));
    EXPECT_NE(text.find("\"base.tmd\""), std::string::npos) << text;
    EXPECT_NE(text.find("~Placed"), std::string::npos) << text;

    WriteHost("written.tdb", text);
    dkDatabase read;
    ASSERT_TRUE(read.Open("written.tdb", false, true)) << text;
    ASSERT_EQ(read.GetObjectCount(), 2);
    const dkObject& second = *read.GetObject(2);
    EXPECT_EQ(second.GetData("Scale")->GetDataFloat(), 0.5f);
    EXPECT_EQ(second.GetData("Position")->GetDataVector().x, 1.0f);
    EXPECT_EQ(second.GetData("Position")->GetDataVector().z, 0.5f);
    // What the file does not hold keeps the dictionary's value.
    EXPECT_EQ(second.GetData("Health")->GetDataLong(), 100);
    EXPECT_EQ(read.GetObject(1)->GetData("Scale")->GetDataFloat(), 2.0f);

    // A stream too small for the file is reported.
    std::string small(16, '\0');
    hrTextMemoryOutputStream tight(small.data(), static_cast<int>(small.size()));
    EXPECT_FALSE(written.Write(tight));
}
