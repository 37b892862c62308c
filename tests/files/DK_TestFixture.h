/*
 * Holds two ways of making the same kinds of file: literal text for base.tmd, types.tmd and
 * level.tdb, and binary writers that run a serialiser over objects the caller supplies. A Layout
 * links the two, since LevelLayouts() gives in code the field order that level.tdb spells out, and
 * BinaryDatabase() turns such layouts into the entries its instances are written against. A
 * typical path is to write the text files, load them, write the loaded objects in binary, load
 * those and hand both results to ExpectSameObject(). That comparison goes field by field and then
 * up the parent chain. The dictionary manager and the damage setting outlive a test, so Folder
 * resets both in TearDown().
 */
#pragma once
// Test support of the data dictionary: a temporary host folder whose dictionaries are dropped after
// each test, binary dictionary and database files written through the fields' own write paths, and a
// deep comparison of two objects.

#include "HR_SerialiserFixture.h"

#include "files/DK_DataTypes.h"
#include "files/DK_Database.h"
#include "files/DK_Dictionary.h"
#include "files/DK_Hint.h"
#include "files/DK_Object.h"
#include "support/KSW_Fatal.h"

#include <map>
#include <string>
#include <vector>

namespace dkTest
{

// Stored field order of one type, as a file dictionary lists it.
struct Layout
{
    // Must equal the objects' GetTypeName(), because BinaryDatabase() finds an instance's entry by
    // that name.
    std::string type;
    // Must name a layout that stands earlier in the list, as BinaryDatabase() looks it up while it
    // builds the entries. The name is held without the colon it has in the file.
    std::string base; // empty: none
    // Holds the type's own fields, in stored order; those of the base are listed in the base's own
    // layout.
    std::vector<std::string> labels;
};

// The text fixtures: base.tmd declares Placed; types.tmd includes it and declares Actor (on Placed,
// one field of every other type) and the empty Marker; level.tdb holds an Actor (id 1) linking to a
// Placed (id 2), every stored field of the Actor not default.
inline const char* BaseDictionaryText()
{
    // Placed has no base line, so it is the root of the chain. Its defaults matter to level.tdb:
    // Health is 100 here, so the 20 stored for object 2 is a real change, while a field stored as
    // Default has to come back with the value given here.
    return "3521\n"
           "~IncludedFiles\n"
           "{\n"
           "}\n"
           "~Dictionary\n"
           "{\n"
           "\t// Everything placed in a level.\n"
           "\t~Placed\n"
           "\t{\n"
           "\t\tPoint \"False\" \"Position\" 0 0 0 \"\"\n"
           "\t\tQuaternion \"False\" \"Rotation\" 1 0 0 0 \"\"\n"
           "\t\tFloat \"False\" \"Scale\" 1 \"Radius\"\n"
           "\t\tInteger \"False\" \"Health\" 100 \"Range(0.000000,200.000000)\"\n"
           "\t}\n"
           "}\n";
}

inline const char* TypesDictionaryText()
{
    // The ":Placed" line names the base, and "base.tmd" has to be included for that name to be
    // known. The fields are declared in another order than level.tdb stores them: Colours comes
    // second here but ninth there. A reader that matched by position and not by label would
    // therefore mix up the types.
    return "3521\n"
           "// Creatures and markers.\n"
           "~IncludedFiles\n"
           "{\n"
           "\t\"base.tmd\"\n"
           "}\n"
           "~Dictionary\n"
           "{\n"
           "\t~Actor\n"
           "\t{\n"
           "\t\t:Placed\n"
           "\t\tEnum \"False\" \"Mode\" \"Medium\" \"[Low,Medium,High]\"\n"
           "\t\tFlag \"True\" \"Colours\" \"Red,Blue\" \"[Red,Green,Blue]\"\n"
           "\t\tFloat \"False\" \"Speed\" 1.5 \"Slider(0.000000,10.000000)\"\n"
           "\t\t// Tuning.\n"
           "\t\tBool \"False\" \"Active\" true \"\"\n"
           "\t\tString \"False\" \"Name\" \"nobody\" \"\"\n"
           "\t\tLink \"False\" \"Target\" \"\"\n"
           "\t\tSpline \"False\" \"Path\" \"walk\" \"\"\n"
           "\t\tFloatArray \"False\" \"Weights\" 3 \"\"\n"
           "\t\tLinkArray \"False\" \"Friends\" 0 \"\"\n"
           "\t\tBoolArray \"False\" \"Switches\" 0 \"\"\n"
           "\t\tVectorArray \"False\" \"Points\" 0 \"\"\n"
           "\t}\n"
           "\t~Marker\n"
           "\t{\n"
           "\t}\n"
           "}\n";
}

inline const char* LevelDatabaseText()
{
    // Values follow the file dictionary, the base's fields first. The Actor's first four entries
    // are thus Placed's Position, Rotation, Scale and Health, and the fifth, "NotDefault 2", is
    // Mode. Arrays begin with their element count, so "3 0.5 1 2" is three weights and "1 1 2 3"
    // is one point. Target names object 2, which comes later in the file, so a link can't be
    // resolved at the moment it is read.
    return "3505\n"
           "~IncludedFiles\n"
           "{\n"
           "\t\"types.tmd\"\n"
           "}\n"
           "~FileDictionary\n"
           "{\n"
           "\t~Placed\n"
           "\t{\n"
           "\t\t\"Position\"\n"
           "\t\t\"Rotation\"\n"
           "\t\t\"Scale\"\n"
           "\t\t\"Health\"\n"
           "\t}\n"
           "\t~Actor\n"
           "\t{\n"
           "\t\t\":Placed\"\n"
           "\t\t\"Mode\"\n"
           "\t\t\"Speed\"\n"
           "\t\t\"Target\"\n"
           "\t\t\"Path\"\n"
           "\t\t\"Weights\"\n"
           "\t\t\"Friends\"\n"
           "\t\t\"Switches\"\n"
           "\t\t\"Points\"\n"
           "\t\t\"Colours\"\n"
           "\t\t\"Active\"\n"
           "\t\t\"Name\"\n"
           "\t}\n"
           "}\n"
           "~Instances\n"
           "{\n"
           "\t~Actor\n"
           "\t{\n"
           "\t\tObjectId:       1\n"
           "\t\tNotDefault 1 2 3\n"
           "\t\tDefault\n"
           "\t\tNotDefault 2\n"
           "\t\tDefault\n"
           "\t\tNotDefault 2\n"
           "\t\tNotDefault 4.5\n"
           "\t\tNotDefault 2\n"
           "\t\tNotDefault 2 0 2 1.5 3 \"walk\" 1 0.25\n"
           "\t\tNotDefault 3 0.5 1 2\n"
           "\t\tNotDefault 2 1 2\n"
           "\t\tNotDefault 2 true false\n"
           "\t\tNotDefault 1 1 2 3\n"
           "\t\tNotDefault 2\n"
           "\t\tNotDefault false\n"
           "\t\tNotDefault \"Alpha\"\n"
           "\t}\n"
           "\t// The Actor's target.\n"
           "\t~Placed\n"
           "\t{\n"
           "\t\tObjectId:       2\n"
           "\t\tDefault\n"
           "\t\tDefault\n"
           "\t\tDefault\n"
           "\t\tNotDefault 20\n"
           "\t}\n"
           "}\n";
}

// The file dictionary of level.tdb.
inline std::vector<Layout> LevelLayouts()
{
    // Placed has to come before Actor, which names it as base. The order of the labels must be
    // kept in step with the text of level.tdb.
    return {
        {"Placed", "", {"Position", "Rotation", "Scale", "Health"}},
        {"Actor",
         "Placed",
         {"Mode", "Speed", "Target", "Path", "Weights", "Friends", "Switches", "Points", "Colours", "Active",
          "Name"}},
    };
}

// Base class for tests that load dictionaries. It adds clean-up to the serialiser fixture, and
// helpers that put files where the host paths find them.
class Folder : public hrTest::SerialiserFolder
{
protected:
    // The dictionaries are dropped first and the base fixture is torn down last, so its folder and
    // services are still there during Shutdown().
    void TearDown() override
    {
        dkDictionaryManager::Shutdown();
        // Puts the setting back for the next test, in case this one turned it off to look at
        // damaged input.
        kswSetDamageIsFatal(true);
        hrTest::SerialiserFolder::TearDown();
    }

    void WriteHost(const std::string& name, const std::string& bytes) { Write("host/" + name, bytes); }

    // base.tmd, types.tmd and level.tdb in the host folder (or a folder under it).
    void WriteTextFixtures(const std::string& folder = "")
    {
        // The folder is put straight in front of the name, so it needs its own slash at the end:
        // "sub/" gives "sub/base.tmd", but "sub" would give "subbase.tmd". The include lines
        // inside the files stay bare names whatever the folder.
        WriteHost(folder + "base.tmd", BaseDictionaryText());
        WriteHost(folder + "types.tmd", TypesDictionaryText());
        WriteHost(folder + "level.tdb", LevelDatabaseText());
    }

    // A binary dictionary declaring the templates (their fields' binary dictionary forms).
    static std::string BinaryDictionary(const std::vector<std::string>& includes,
                                        const std::vector<dkObject*>& templates, int capacity = 1 << 16)
    {
        // The lambda refers to the caller's vectors and doesn't copy them, so it may be run only
        // during this call.
        return WriteBinary(
            [&](hrSerialiser& s)
            {
                unsigned int version = dkDictionary::c_version;
                s.Serialise(version);
                // The blocks come in the same order as in the text form: version, included files,
                // then the dictionary. With no includes the block is still written, only empty.
                s.BeginBlock("IncludedFiles");
                for (const std::string& include : includes)
                {
                    kswString path = include.c_str();
                    s.StringData(path);
                }
                s.EndBlock();
                s.BeginBlock("Dictionary");
                // Each template writes its own declaration, in the order of the vector. The
                // pointers are used unchecked, so none may be null.
                for (dkObject* object : templates)
                    object->SerialiseDictionaryData(s, nullptr);
                s.EndBlock();
            },
            capacity);
    }

    // A binary database of the instances (their fields' binary database forms) in the layouts' order.
    static std::string BinaryDatabase(const std::vector<std::string>& includes,
                                      const std::vector<Layout>& layouts,
                                      const std::vector<dkObject*>& instances, int capacity = 1 << 16)
    {
        // The entries point at one another through their base. A std::map keeps its elements in
        // place while others are added, so those pointers stay valid; a vector that grew would
        // leave them dangling.
        std::map<std::string, dkDatabase::FileDictionaryObject> entries;
        for (const Layout& layout : layouts)
        {
            // A type listed twice would get the same entry again, and its labels would be added
            // behind the first ones.
            dkDatabase::FileDictionaryObject& entry = entries[layout.type];
            for (const std::string& label : layout.labels)
                entry.labels.push_back(label.c_str());
            // For Actor this finds the entry made for Placed one step before. If the base came
            // later in the list or were missing, at() would throw std::out_of_range, which ends
            // the test at once.
            entry.base = layout.base.empty() ? nullptr : &entries.at(layout.base);
        }
        return WriteBinary(
            [&](hrSerialiser& s)
            {
                unsigned int version = dkDatabase::c_version;
                s.Serialise(version);
                s.BeginBlock("IncludedFiles");
                for (const std::string& include : includes)
                {
                    kswString path = include.c_str();
                    s.StringData(path);
                }
                s.EndBlock();
                s.BeginBlock("FileDictionary");
                for (const Layout& layout : layouts)
                {
                    // A block per type, in the order of the vector and not in the map's sorted
                    // order.
                    s.BeginBlock(layout.type.c_str());
                    if (!layout.base.empty())
                    {
                        // The base and the labels are both plain strings, so the colon is what
                        // tells them apart. Actor writes ":Placed" first and then "Mode", "Speed"
                        // and so on, as the text form does.
                        kswString base = (":" + layout.base).c_str();
                        s.StringData(base);
                    }
                    for (const std::string& label : layout.labels)
                    {
                        kswString text = label.c_str();
                        s.StringData(text);
                    }
                    s.EndBlock();
                }
                s.EndBlock();
                s.BeginBlock("Instances");
                // The entry passed along is the one of the instance's own type, with the base's
                // reached through its pointer. An instance whose type has no layout makes at()
                // throw.
                for (dkObject* instance : instances)
                    instance->SerialiseDatabaseData(s, &entries.at(instance->GetTypeName().c_str()), true,
                                                    false);
                s.EndBlock();
            },
            capacity);
    }
};

// The linked object's id, -1 for none.
inline int LinkedId(const dkObject* object)
{
    // Ids are compared because two loads make separate objects, whose addresses differ even when
    // the content is equal. Stopping at the id also keeps the comparison finite: Friends in
    // level.tdb lists id 1, the Actor itself.
    return object != nullptr ? object->GetId() : -1;
}

// Two fields of the same type, label, default flag and value (links by the linked object's id).
inline void ExpectSameField(dkData& a, dkData& b)
{
    // Adds the label to every failure below, since the messages alone don't tell which field was
    // being compared.
    SCOPED_TRACE(a.GetLabel().c_str());
    // Has to be an ASSERT: the switch picks the getter for both fields from a's type alone. On a
    // mismatch only this function returns, and the caller goes on with the next field.
    ASSERT_EQ(a.GetTypeCode(), b.GetTypeCode());
    EXPECT_EQ(a.GetLabel(), b.GetLabel());
    EXPECT_EQ(a.IsDefault(), b.IsDefault());
    switch (a.GetTypeCode())
    {
    case dkData::Type_Enum:
        EXPECT_EQ(a.GetDataEnum(), b.GetDataEnum());
        break;
    case dkData::Type_Long:
        EXPECT_EQ(a.GetDataLong(), b.GetDataLong());
        break;
    case dkData::Type_Flag:
        EXPECT_EQ(a.GetDataFlag(), b.GetDataFlag());
        break;
    case dkData::Type_Float:
        // The comparison is exact, with no tolerance, so a value must come through writing and
        // reading unchanged. A NaN would fail even against itself.
        EXPECT_EQ(a.GetDataFloat(), b.GetDataFloat());
        break;
    case dkData::Type_Bool:
        EXPECT_EQ(a.GetDataBool(), b.GetDataBool());
        break;
    case dkData::Type_String:
        EXPECT_EQ(a.GetDataString(), b.GetDataString());
        break;
    case dkData::Type_Vector:
    {
        mlVector3D u = a.GetDataVector();
        mlVector3D v = b.GetDataVector();
        EXPECT_TRUE(u.x == v.x && u.y == v.y && u.z == v.z);
        break;
    }
    case dkData::Type_Quaternion:
    {
        mlQuaternion p = a.GetDataQuaternion();
        mlQuaternion q = b.GetDataQuaternion();
        // Compares components and not rotations: q and -q turn the same way but count as different
        // here.
        EXPECT_TRUE(p.w == q.w && p.x == q.x && p.y == q.y && p.z == q.z);
        break;
    }
    case dkData::Type_Link:
        EXPECT_EQ(LinkedId(a.GetDataLink()), LinkedId(b.GetDataLink()));
        break;
    case dkData::Type_Spline:
    {
        // The casts are valid because both type codes were found equal above and this case is the
        // spline one.
        auto& p = static_cast<dkSplineData&>(a);
        auto& q = static_cast<dkSplineData&>(b);
        int count = 0;
        int other = 0;
        p.GetDataCount(count);
        q.GetDataCount(other);
        // Keys are read from both splines by the same index, so the loop may run only once the
        // counts agree.
        ASSERT_EQ(count, other);
        for (int i = 0; i < count; ++i)
        {
            EXPECT_EQ(p.GetKey(i).time, q.GetKey(i).time);
            EXPECT_EQ(LinkedId(p.GetKey(i).object), LinkedId(q.GetKey(i).object));
        }
        EXPECT_EQ(p.GetText(), q.GetText());
        ASSERT_EQ(p.GetParameterCount(), q.GetParameterCount());
        for (int i = 0; i < p.GetParameterCount(); ++i)
            EXPECT_EQ(p.GetParameter(i), q.GetParameter(i));
        break;
    }
    // Takes the array types. Three are named in the loop and any other code is read as an array of
    // vectors, so a new field type needs its own case or it ends up here.
    default:
    {
        // Guards the loop, which takes its limit from a but indexes b as well.
        ASSERT_EQ(a.GetDataCountN(), b.GetDataCountN());
        for (int i = 0; i < a.GetDataCountN(); ++i)
        {
            if (a.GetTypeCode() == dkData::Type_FloatArray)
                EXPECT_EQ(a.GetDataFloatN(i), b.GetDataFloatN(i));
            else if (a.GetTypeCode() == dkData::Type_LinkArray)
                EXPECT_EQ(LinkedId(a.GetDataLinkN(i)), LinkedId(b.GetDataLinkN(i)));
            else if (a.GetTypeCode() == dkData::Type_BoolArray)
                EXPECT_EQ(a.GetDataBoolN(i), b.GetDataBoolN(i));
            else
            {
                mlVector3D u = a.GetDataVectorN(i);
                mlVector3D v = b.GetDataVectorN(i);
                EXPECT_TRUE(u.x == v.x && u.y == v.y && u.z == v.z);
            }
        }
        break;
    }
    }
}

// Two objects of the same type, id, own fields and parent chain.
inline void ExpectSameObject(const dkObject* a, const dkObject* b)
{
    // ASSERT leaves the function here, before the null pointer would be used by the trace line
    // below.
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    SCOPED_TRACE(a->GetTypeName().c_str());
    EXPECT_EQ(a->GetTypeName(), b->GetTypeName());
    EXPECT_EQ(a->GetId(), b->GetId());
    // Fields are paired by position, so the same fields in another order count as a difference.
    ASSERT_EQ(a->GetFieldCount(), b->GetFieldCount());
    for (int i = 0; i < a->GetFieldCount(); ++i)
        ExpectSameField(*a->GetField(i), *b->GetField(i));
    // Checks that either both objects have a parent or neither has, so the recursion below gets
    // two real objects. For an Actor, its eleven own fields are compared first and Placed's four
    // in the next call.
    ASSERT_EQ(a->GetParent() == nullptr, b->GetParent() == nullptr);
    if (a->GetParent() != nullptr)
        ExpectSameObject(a->GetParent(), b->GetParent());
}

} // namespace dkTest
