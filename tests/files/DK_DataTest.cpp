/*
 * Tests the typed fields of a database: how they are made by name, how setters and getters treat
 * the default and read flags, how they are cloned and how they are stored. Fields are used through
 * the base class dkData, whose typed operations are fatal on a field of another type, so those
 * calls run in death tests. There are two stored forms, each in binary and text: the database form
 * with a default flag and a value, and the dictionary form with flag, label and value. Links are
 * read as ids and become objects in a separate Resolve step.
 */
#include "DK_TestFixture.h"

#include <functional>
#include <memory>

namespace
{

using hrTest::FatalToStderr;
using hrTest::Int32;
using hrTest::Raw;

// The type has to be a registered name, since the label is set on the result in any case. The
// default label "Field" turns up in the messages that the type mismatch test expects.
std::unique_ptr<dkData> Make(const char* type, const char* label = "Field")
{
    dkData* field = dkDataObjectFactory::MakeData(type);
    EXPECT_NE(field, nullptr) << type;
    field->SetLabel(label);
    return std::unique_ptr<dkData>(field);
}

std::string Float32(float value)
{
    // Copies the bytes as they lie in memory, which on a little-endian platform is the stored
    // order with the low byte first: 1.0f becomes 00 00 80 3F.
    std::string out(4, '\0');
    std::memcpy(out.data(), &value, 4);
    return out;
}

std::string Int16(uint16_t value)
{
    // Low byte first, so 0x0102 becomes 02 01.
    return Raw({value & 0xFF, value >> 8});
}

TEST(dkDataTest, FactoriesMakeEveryTypeWithItsCode)
{
    // Name and code must lead to each other in both directions, and the codes run without a gap
    // from 0. A fresh field counts as default and as read, and has no dictionary information until
    // MakeDictionaryInfo is called.
    for (int code = 0; code < dkData::c_typeCount; ++code)
    {
        std::unique_ptr<dkData> field = Make(dkData::TypeName(code));
        EXPECT_EQ(field->GetTypeCode(), code);
        EXPECT_STREQ(field->GetTypeName(), dkData::TypeName(code));
        EXPECT_TRUE(field->IsDefault());
        EXPECT_TRUE(field->GetReadFlag());
        EXPECT_EQ(field->GetDictionaryInfo(), nullptr);
    }
}

TEST(dkDataTest, UnknownNamesMakeNothingAndTheFirstRegistrationStays)
{
    // Names are matched with their case, so "float" does not find "Float".
    EXPECT_EQ(dkDataObjectFactory::MakeData("Double"), nullptr);
    EXPECT_EQ(dkDataObjectFactory::MakeData("float"), nullptr);
    {
        // The name is taken already, so this factory for bools must not replace the one for
        // floats, and its end at the closing brace must not remove the entry either. The counts
        // after the block depend on both.
        dkFieldFactory<dkBoolData> second("Float");
        std::unique_ptr<dkData> field(dkDataObjectFactory::MakeData("Float"));
        EXPECT_EQ(field->GetTypeCode(), dkData::Type_Float);
    }
    // The second factory is gone; the registry still holds all fourteen.
    EXPECT_EQ(dkDataFactory<dkData>::s_refs, 14);
    EXPECT_EQ(dkDataFactory<dkData>::s_pRegistry->size(), 14u);
}

TEST(dkDataTest, InitialValues)
{
    EXPECT_EQ(Make("Enum")->GetDataEnum(), 0);
    EXPECT_EQ(Make("Integer")->GetDataLong(), 0);
    EXPECT_EQ(Make("Flag")->GetDataFlag(), 0u);
    EXPECT_EQ(Make("Float")->GetDataFloat(), 0.0f);
    EXPECT_FALSE(Make("Bool")->GetDataBool());
    EXPECT_EQ(Make("String")->GetDataString(), "");
    // The value is copied because the temporary field dies at the end of the statement.
    mlVector3D v = Make("Point")->GetDataVector();
    EXPECT_TRUE(v.x == 0 && v.y == 0 && v.z == 0);
    mlQuaternion q = Make("Quaternion")->GetDataQuaternion();
    EXPECT_TRUE(q.w == 1 && q.x == 0 && q.y == 0 && q.z == 0);
    auto link = Make("Link");
    EXPECT_EQ(link->GetDataLink(), nullptr);
    // A new link has the highest 16-bit number as its id, not 0.
    EXPECT_EQ(static_cast<dkLinkData&>(*link).GetId(), 65535);
    // Starting at −1 shows that the call really writes the 0. Splines report their keys through
    // GetDataCount and arrays through GetDataCountN; calling the wrong one is a fatal type
    // mismatch.
    int count = -1;
    Make("Spline")->GetDataCount(count);
    EXPECT_EQ(count, 0);
    for (const char* array : {"FloatArray", "LinkArray", "BoolArray", "VectorArray"})
        EXPECT_EQ(Make(array)->GetDataCountN(), 0);
}

TEST(dkDataTest, SettersClearTheDefaultFlagOnlyForANewValue)
{
    struct Case
    {
        const char* type;
        // The first function stores the initial value of the type and the second a different one,
        // so the pair shows that a setter compares before it clears the flag.
        std::function<void(dkData&)> same;
        std::function<void(dkData&)> other;
    } cases[] = {
        {"Enum", [](dkData& f) { f.SetDataEnum(0); }, [](dkData& f) { f.SetDataEnum(2); }},
        {"Integer", [](dkData& f) { f.SetDataLong(0); }, [](dkData& f) { f.SetDataLong(-1); }},
        {"Flag", [](dkData& f) { f.SetDataFlag(0u); }, [](dkData& f) { f.SetDataFlag(4u); }},
        {"Float", [](dkData& f) { f.SetDataFloat(0.0f); }, [](dkData& f) { f.SetDataFloat(0.5f); }},
        {"Bool", [](dkData& f) { f.SetDataBool(false); }, [](dkData& f) { f.SetDataBool(true); }},
        {"String", [](dkData& f) { f.SetDataString(""); }, [](dkData& f) { f.SetDataString("a"); }},
        {"Point",
         [](dkData& f) {
             f.SetDataVector({0, 0, 0});
         },
         [](dkData& f) {
             f.SetDataVector({0, 0, 1});
         }},
        {"Quaternion",
         [](dkData& f) {
             f.SetDataQuaternion({1, 0, 0, 0});
         },
         [](dkData& f) {
             f.SetDataQuaternion({1, 0, 0, -0.5f});
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        auto field = Make(c.type);
        c.same(*field);
        EXPECT_TRUE(field->IsDefault());
        c.other(*field);
        EXPECT_FALSE(field->IsDefault());
        // Storing the value already held keeps the flag as it is.
        field->SetDefault(true);
        c.other(*field);
        EXPECT_TRUE(field->IsDefault());
    }
}

TEST(dkDataTest, GettersReturnTheStoredValueAndSetTheReadFlag)
{
    auto field = Make("Float");
    field->SetReadFlag(false);
    // The getter returns a reference, so a write through it bypasses the comparison in the setter.
    // The field still counts as default, and the database form of a default field is the flag
    // alone, so a caller that writes this way must clear the flag itself if the value is to be
    // stored.
    field->GetDataFloat() = 3.0f;
    EXPECT_TRUE(field->GetReadFlag());
    EXPECT_EQ(field->GetDataFloat(), 3.0f);
    // Written through the reference: not the setter, so the flag stays.
    EXPECT_TRUE(field->IsDefault());
}

TEST(dkDataTest, LinksAndTheirDefaultFlag)
{
    dkObject target;
    target.SetId(9);
    auto link = Make("Link");
    // The link notes the id of its object as well as the pointer, so the id can outlive the
    // pointer: once the link is emptied it is still 9, not the 65535 of a new link.
    link->SetDataLink(&target);
    EXPECT_FALSE(link->IsDefault());
    EXPECT_EQ(link->GetDataLink(), &target);
    EXPECT_EQ(static_cast<dkLinkData&>(*link).GetId(), 9);
    // An empty link is the default again, keeping its id.
    link->SetDataLink(nullptr);
    EXPECT_TRUE(link->IsDefault());
    EXPECT_EQ(link->GetDataLink(), nullptr);
    EXPECT_EQ(static_cast<dkLinkData&>(*link).GetId(), 9);
}

TEST(dkDataTest, ArraysInsertSetAndRemove)
{
    auto floats = Make("FloatArray");
    // Inserting at 0 pushes the rest up, and an index equal to the count appends: 2, then 1 2,
    // then 1 2 3.
    floats->InsertDataFloatN(0, 2.0f);
    floats->InsertDataFloatN(0, 1.0f);
    floats->InsertDataFloatN(2, 3.0f);
    EXPECT_FALSE(floats->IsDefault());
    ASSERT_EQ(floats->GetDataCountN(), 3);
    EXPECT_EQ(floats->GetDataFloatN(0), 1.0f);
    EXPECT_EQ(floats->GetDataFloatN(2), 3.0f);
    floats->SetDefault(true);
    // Unlike the setters of single values, setting an element leaves the default flag alone, while
    // inserting and removing clear it. Removing index 0 from 1 5 3 leaves 5 3.
    floats->SetDataFloatN(1, 5.0f);
    EXPECT_TRUE(floats->IsDefault());
    EXPECT_EQ(floats->GetDataFloatN(1), 5.0f);
    floats->RemoveDataN(0);
    EXPECT_FALSE(floats->IsDefault());
    EXPECT_EQ(floats->GetDataCountN(), 2);
    EXPECT_EQ(floats->GetDataFloatN(0), 5.0f);

    dkObject a;
    a.SetId(4);
    auto links = Make("LinkArray");
    links->InsertDataLinkN(0, &a);
    // A null link is a valid entry and takes up a place in the array.
    links->InsertDataLinkN(1, nullptr);
    EXPECT_EQ(links->GetDataLinkN(0), &a);
    EXPECT_EQ(static_cast<dkLinkArrayData&>(*links).GetId(0), 4);
    links->SetDefault(true);
    links->SetDataLinkN(1, &a);
    EXPECT_TRUE(links->IsDefault());
    EXPECT_EQ(links->GetDataLinkN(1), &a);

    auto bools = Make("BoolArray");
    for (int i = 0; i < 40; ++i)
        bools->InsertDataBoolN(i, i % 3 == 0);
    // The entries begin 1 0 0 1. Setting index 1 gives 1 1 0 1, and removing index 0 moves the
    // rest down to 1 0 1, with 39 entries left.
    bools->SetDataBoolN(1, true);
    bools->RemoveDataN(0);
    EXPECT_EQ(bools->GetDataCountN(), 39);
    EXPECT_TRUE(bools->GetDataBoolN(0));
    EXPECT_FALSE(bools->GetDataBoolN(1));
    EXPECT_TRUE(bools->GetDataBoolN(2));

    auto vectors = Make("VectorArray");
    vectors->InsertDataVectorN(0, {1, 2, 3});
    vectors->SetDataVectorN(0, {4, 5, 6});
    EXPECT_EQ(vectors->GetDataVectorN(0).y, 5.0f);
}

TEST(dkDataTest, SplineKeys)
{
    dkObject a;
    dkObject b;
    a.SetId(1);
    b.SetId(2);
    dkSplineData spline;
    spline.AddData(1.0f, &a);
    // Two keys may share a time; both are kept, in the order in which they came.
    spline.AddData(1.0f, &b);
    spline.AddData(2.0f, &a);
    EXPECT_FALSE(spline.IsDefault());
    int count = 0;
    spline.GetDataCount(count);
    EXPECT_EQ(count, 3);
    float time = 0;
    dkObject* object = nullptr;
    spline.GetDataN(1, time, &object);
    EXPECT_EQ(time, 1.0f);
    EXPECT_EQ(object, &b);
    spline.SetDefault(true);
    // Replaces the object of key 1 and keeps its time. Like setting an array element, this does
    // not clear the default flag.
    spline.SetDataN(1, &a);
    EXPECT_TRUE(spline.IsDefault());
    spline.GetDataN(1, &object);
    EXPECT_EQ(object, &a);

    // Removal by time takes all keys at that time: of the times 1, 1 and 2 just the key at 2 is
    // left.
    spline.RemoveData(1.0f);
    spline.GetDataCount(count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(spline.GetKey(0).time, 2.0f);
    spline.AddData(3.0f, &b);
    // Removal by object: the key at 2 holds a and goes, the key at 3 holds b and stays.
    spline.RemoveData(&a);
    spline.GetDataCount(count);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(spline.GetKey(0).object, &b);
    spline.RemoveDataN(0);
    spline.GetDataCount(count);
    EXPECT_EQ(count, 0);
}

TEST(dkDataTest, EveryOtherTypedOperationIsAFatalTypeMismatch)
{
    struct Case
    {
        const char* type;
        std::function<void(dkData&)> call;
        // A regular expression, hence the escaped parentheses. The wording is matched as it
        // stands: SetDataLong speaks of long and GetDataLong of int.
        const char* message;
    };
    dkObject* none = nullptr;
    const Case cases[] = {
        {"Integer", [](dkData& f) { f.SetDataEnum(1); },
         "dkData::SetDataEnum\\(\\): Data labeled \"Field\" is not of type int"},
        {"Enum", [](dkData& f) { f.SetDataLong(1); },
         "dkData::SetDataLong\\(\\): Data labeled \"Field\" is not of type long"},
        {"Enum", [](dkData& f) { f.SetDataFlag(1u); }, "SetDataFlag\\(\\): .* is not of type unsigned long"},
        {"Integer", [](dkData& f) { f.SetDataFloat(1); }, "SetDataFloat\\(\\): .* is not of type mlFloat"},
        {"Float", [](dkData& f) { f.SetDataBool(true); }, "SetDataBool\\(\\): .* is not of type bool"},
        {"Float", [](dkData& f) { f.SetDataString("a"); }, "SetDataString\\(\\): .* is not of type string"},
        {"Quaternion", [](dkData& f) { f.SetDataVector({}); },
         "SetDataVector\\(\\): .* is not of type mlVector3D"},
        {"Point", [](dkData& f) { f.SetDataQuaternion({}); },
         "SetDataQuaternion\\(\\): .* is not of type mlQuaternion"},
        {"LinkArray", [](dkData& f) { f.SetDataLink(nullptr); }, "SetDataLink\\(\\): .* is not of type link"},
        {"Integer", [](dkData& f) { f.GetDataEnum(); },
         "dkData::GetDataEnum\\(\\): Data labeled \"Field\" is not of type int"},
        {"Enum", [](dkData& f) { f.GetDataLong(); },
         "dkData::GetDataLong\\(\\): Data labeled \"Field\" is not of type int"},
        {"Enum", [](dkData& f) { f.GetDataFlag(); }, "GetDataFlag\\(\\): .* is not of type int"},
        {"Integer", [](dkData& f) { f.GetDataFloat(); }, "GetDataFloat\\(\\): .* is not of type float"},
        {"Flag", [](dkData& f) { f.GetDataBool(); }, "GetDataBool\\(\\): .* is not of type int"},
        {"Spline", [](dkData& f) { f.GetDataString(); }, "GetDataString\\(\\): .* is not of type kswString"},
        {"VectorArray", [](dkData& f) { f.GetDataVector(); },
         "GetDataVector\\(\\): .* is not of type mlVector3D"},
        {"Point", [](dkData& f) { f.GetDataQuaternion(); },
         "GetDataQuaternion\\(\\): .* is not of type mlQuaternion"},
        {"Spline", [](dkData& f) { f.GetDataLink(); }, "GetDataLink\\(\\): .* is not of type Link"},
        {"Link", [](dkData& f) { f.SetDataN(0, nullptr); }, "dkData::SetDataN\\(\\): .* is not of type link"},
        {"Link", [&](dkData& f) { f.GetDataN(0, &none); },
         "dkData::SetGetDataN\\(\\): .* is not of type link"},
        {"LinkArray",
         [](dkData& f)
         {
             int n = 0;
             f.GetDataCount(n);
         },
         "GetDataCount\\(\\): .* is not of type link"},
        {"BoolArray", [](dkData& f) { f.SetDataFloatN(0, 1); },
         "SetDataFloatN\\(\\): .* is not of type float array"},
        {"Float", [](dkData& f) { f.GetDataFloatN(0); },
         "GetDataFloatN\\(\\): .* is not of type float array"},
        {"Float", [](dkData& f) { f.InsertDataFloatN(0, 1); },
         "InsertDataFloatN\\(\\): .* is not of type float array"},
        {"Link", [](dkData& f) { f.SetDataLinkN(0, nullptr); },
         "SetDataLinkN\\(\\): .* is not of type link array"},
        {"Link", [](dkData& f) { f.GetDataLinkN(0); }, "GetDataLinkN\\(\\): .* is not of type Link array"},
        {"Spline", [](dkData& f) { f.InsertDataLinkN(0, nullptr); },
         "InsertDataLinkN\\(\\): .* is not of type link array"},
        {"Bool", [](dkData& f) { f.SetDataBoolN(0, true); },
         "SetDataBoolN\\(\\): .* is not of type bool array"},
        {"FloatArray", [](dkData& f) { f.GetDataBoolN(0); },
         "GetDataBoolN\\(\\): .* is not of type bool array"},
        {"Bool", [](dkData& f) { f.InsertDataBoolN(0, true); },
         "InsertDataBoolN\\(\\): .* is not of type bool array"},
        {"Point", [](dkData& f) { f.SetDataVectorN(0, {}); },
         "SetDataVectorN\\(\\): .* is not of type Vector array"},
        {"Point", [](dkData& f) { f.GetDataVectorN(0); },
         "GetDataVectorN\\(\\): .* is not of type Vector array"},
        {"FloatArray", [](dkData& f) { f.InsertDataVectorN(0, {}); },
         "InsertDataVectorN\\(\\): .* is not of type Vector array"},
        {"Spline", [](dkData& f) { f.GetDataCountN(); }, "GetDataCountN\\(\\): .* is not an array type"},
        {"String", [](dkData& f) { f.RemoveDataN(0); }, "RemoveDataN\\(\\): .* is not an array type"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        auto field = Make(c.type);
        // The statement runs in a child process, so neither the abort nor FatalToStderr touches
        // this one. FatalToStderr has to come first, as EXPECT_DEATH looks for the message in the
        // error output. The extra parentheses keep the comma from splitting the macro's arguments.
        EXPECT_DEATH((FatalToStderr(), c.call(*field)), c.message);
    }
}

TEST(dkDataTest, CloneCopiesValueFlagsAndOptionallyDictionaryInformation)
{
    auto source = Make("Enum", "Mode");
    source->SetDataEnum(2);
    // Default although the value is 2: the clone must copy the flag, not work it out from the
    // value.
    source->SetDefault(true);
    source->SetReadFlag(false);
    dkDictionaryInfo* info = source->MakeDictionaryInfo();
    info->SetFlag(true);
    kswString hint = "Range(1,2) [Low,Medium,High]";
    info->GetHints()->ParseHint(hint, true);

    std::unique_ptr<dkData> plain(source->Clone(false));
    EXPECT_EQ(plain->GetLabel(), "Mode");
    // The read flag is checked before GetDataEnum is called below, because that getter would set
    // it.
    EXPECT_FALSE(plain->GetReadFlag());
    EXPECT_TRUE(plain->IsDefault());
    EXPECT_EQ(plain->GetDictionaryInfo(), nullptr);
    EXPECT_EQ(plain->GetDataEnum(), 2);

    std::unique_ptr<dkData> full(source->Clone(true));
    ASSERT_NE(full->GetDictionaryInfo(), nullptr);
    EXPECT_TRUE(full->GetDictionaryInfo()->GetFlag());
    dkHint* cloned = full->GetDictionaryInfo()->GetHints();
    // The clone needs a hint of its own; with a shared one, a change made through one field would
    // show in the other.
    EXPECT_NE(cloned, info->GetHints());
    EXPECT_EQ(cloned->GetNames().size(), 3u);
    EXPECT_EQ(cloned->GetMaximum(), 2.0f);

    // Without information of its own the source gives a clone an info with the flag off and no hint.
    auto bare = Make("Float");
    std::unique_ptr<dkData> bareClone(bare->Clone(true));
    ASSERT_NE(bareClone->GetDictionaryInfo(), nullptr);
    EXPECT_FALSE(bareClone->GetDictionaryInfo()->GetFlag());
    EXPECT_FALSE(bareClone->GetDictionaryInfo()->HasHints());
}

TEST(dkDataTest, CloneOfCompositeTypes)
{
    dkObject a;
    a.SetId(3);
    auto link = Make("Link");
    link->SetDataLink(&a);
    std::unique_ptr<dkData> linkClone(link->Clone(false));
    EXPECT_EQ(linkClone->GetDataLink(), &a);
    EXPECT_FALSE(linkClone->IsDefault());

    dkSplineData spline;
    // The keys are added with falling times, and the clone keeps them in that order. Sorting by
    // time belongs to the writing of the database form.
    spline.AddData(2.0f, &a);
    spline.AddData(1.0f, nullptr);
    spline.SetText("path");
    spline.SetDefault(true);
    std::unique_ptr<dkData> copy(spline.Clone(false));
    auto& splineClone = static_cast<dkSplineData&>(*copy);
    int count = 0;
    splineClone.GetDataCount(count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(splineClone.GetKey(0).time, 2.0f);
    EXPECT_EQ(splineClone.GetKey(0).object, &a);
    EXPECT_EQ(splineClone.GetText(), "path");
    EXPECT_TRUE(splineClone.IsDefault());

    auto vectors = Make("VectorArray");
    vectors->InsertDataVectorN(0, {1, 2, 3});
    vectors->InsertDataVectorN(1, {4, 5, 6});
    std::unique_ptr<dkData> vectorClone(vectors->Clone(false));
    ASSERT_EQ(vectorClone->GetDataCountN(), 2);
    EXPECT_EQ(vectorClone->GetDataVectorN(1).z, 6.0f);
}

// Passes a single field through a binary stream. The stream starts with four header bytes, which
// are cut off after writing and supplied as "KELP" before reading, so the tests spell out just the
// bytes of the field.
class dkDataFormTest : public dkTest::Folder
{
protected:
    // The bytes of the field's binary database form.
    static std::string DatabaseBytes(dkData& field)
    {
        return WriteBinary([&](hrSerialiser& s) { field.SerialiseDatabaseData(s); }).substr(4);
    }

    // Reads the field's binary database form from the bytes; whether the stream stayed good.
    static bool ReadDatabase(dkData& field, const std::string& bytes)
    {
        bool endReached = false;
        bool good = ReadBinary("KELP" + bytes,
                               [&](hrSerialiser& s)
                               {
                                   field.SerialiseDatabaseData(s);
                                   // The position must be right behind the last byte, the header
                                   // included. A reader that takes too few bytes leaves the stream
                                   // good and would pass unnoticed without this check.
                                   endReached = s.Tell() == static_cast<int>(bytes.size() + 4);
                               });
        EXPECT_TRUE(endReached);
        return good;
    }
};

TEST_F(dkDataFormTest, BinaryDatabaseFormAndCloneOfEveryType)
{
    dkObject a;
    dkObject b;
    // The two bytes of this id differ, so a swapped order would show: 0x0102 must be stored as 2,
    // 1.
    a.SetId(0x0102);
    b.SetId(7);
    struct Case
    {
        const char* type;
        std::function<void(dkData&)> fill;
        std::string bytes;
    };
    // The form opens with one byte, 0 for a changed field and 1 for a default one. After a 1 no
    // value follows.
    const std::string notDefault = Raw({0});
    const Case cases[] = {
        {"Enum", [](dkData& f) { f.SetDataEnum(-2); }, notDefault + Int32(-2)},
        {"Integer", [](dkData& f) { f.SetDataLong(77); }, notDefault + Int32(77)},
        {"Flag", [](dkData& f) { f.SetDataFlag(0x80000001u); },
         notDefault + Int32(static_cast<int32_t>(0x80000001u))},
        {"Float", [](dkData& f) { f.SetDataFloat(1.0f); }, notDefault + Raw({0, 0, 0x80, 0x3F})},
        {"Bool", [](dkData& f) { f.SetDataBool(true); }, notDefault + Raw({1})},
        {"String", [](dkData& f) { f.SetDataString("Ab"); }, notDefault + Int32(2) + "Ab"},
        {"Point",
         [](dkData& f) {
             f.SetDataVector({1, 2, 3});
         },
         notDefault + Float32(1) + Float32(2) + Float32(3)},
        {"Quaternion",
         [](dkData& f) {
             f.SetDataQuaternion({0.5f, 1, 2, 3});
         },
         notDefault + Float32(0.5f) + Float32(1) + Float32(2) + Float32(3)},
        {"Link", [&](dkData& f) { f.SetDataLink(&a); }, notDefault + Raw({2, 1})},
        {"FloatArray", [](dkData& f) { f.InsertDataFloatN(0, 2.0f); }, notDefault + Int32(1) + Float32(2)},
        {"LinkArray",
         [&](dkData& f)
         {
             f.InsertDataLinkN(0, &b);
             // An entry without an object is stored as id 0.
             f.InsertDataLinkN(1, nullptr);
         },
         notDefault + Int32(2) + Int16(7) + Int16(0)},
        {"BoolArray",
         [](dkData& f)
         {
             f.InsertDataBoolN(0, true);
             f.InsertDataBoolN(1, false);
         },
         notDefault + Int32(2) + Raw({1, 0})},
        {"VectorArray",
         [](dkData& f) {
             f.InsertDataVectorN(0, {4, 5, 6});
         },
         notDefault + Int32(1) + Float32(4) + Float32(5) + Float32(6)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        auto field = Make(c.type);
        EXPECT_EQ(DatabaseBytes(*field), Raw({1})); // default: the flag alone
        c.fill(*field);
        EXPECT_EQ(DatabaseBytes(*field), c.bytes);
        std::unique_ptr<dkData> clone(field->Clone(false));
        dkTest::ExpectSameField(*field, *clone);
        auto back = Make(c.type);
        EXPECT_TRUE(ReadDatabase(*back, c.bytes));
        EXPECT_FALSE(back->IsDefault());
        // Links come back as ids, turned into objects only by Resolve.
        if (back->GetTypeCode() == dkData::Type_Link)
        {
            EXPECT_EQ(static_cast<dkLinkData&>(*back).GetId(), 0x0102);
            // The field read back holds ids but no objects yet, so the ids are checked and the
            // comparison of whole fields is left out.
            continue;
        }
        if (back->GetTypeCode() == dkData::Type_LinkArray)
        {
            EXPECT_EQ(static_cast<dkLinkArrayData&>(*back).GetId(0), 7);
            EXPECT_EQ(static_cast<dkLinkArrayData&>(*back).GetId(1), 0);
            continue;
        }
        dkTest::ExpectSameField(*field, *back);
    }
}

TEST_F(dkDataFormTest, SplineIsWrittenInTimeOrderWithAFourByteKeyCount)
{
    dkObject a;
    dkObject b;
    dkObject c;
    a.SetId(1);
    b.SetId(2);
    c.SetId(3);
    dkSplineData spline;
    spline.AddData(2.0f, &a);
    spline.AddData(1.0f, &b);
    spline.AddData(1.0f, &c);
    spline.SetText("t");
    // One flag byte, the key count, three keys of a four-byte time and a two-byte id, the text
    // with its length and the number of floats: 1 + 4 + 18 + 5 + 4 = 32 bytes. The two keys at
    // time 1 keep the order in which they were added, id 2 before id 3.
    const std::string bytes = Raw({0}) + Int32(3) + Float32(1) + Int16(2) + Float32(1) + Int16(3) +
                              Float32(2) + Int16(1) + Int32(1) + "t" + Int32(0);
    EXPECT_EQ(DatabaseBytes(spline), bytes);

    // Read back in file order, with its float list.
    dkSplineData back;
    // The last four bytes are the float count 0. They are replaced by a count of 2 and two values.
    std::string withFloats = bytes.substr(0, bytes.size() - 4) + Int32(2) + Float32(0.25f) + Float32(0.5f);
    EXPECT_TRUE(ReadDatabase(back, withFloats));
    int count = 0;
    back.GetDataCount(count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(back.GetKey(0).id, 2);
    EXPECT_EQ(back.GetKey(2).time, 2.0f);
    EXPECT_EQ(back.GetKey(2).object, nullptr);
    EXPECT_EQ(back.GetText(), "t");
    ASSERT_EQ(back.GetParameterCount(), 2);
    EXPECT_EQ(back.GetParameter(1), 0.5f);
    // A clone leaves the float list behind.
    std::unique_ptr<dkData> clone(back.Clone(false));
    EXPECT_EQ(static_cast<dkSplineData&>(*clone).GetParameterCount(), 0);
}

TEST_F(dkDataFormTest, HostileCountsStopAtTheEndOfTheData)
{
    for (const char* type : {"FloatArray", "LinkArray", "BoolArray", "VectorArray", "Spline"})
    {
        SCOPED_TRACE(type);
        auto field = Make(type);
        // The count promises more than two thousand million elements, but three bytes follow.
        // Reading has to end with the data and mark the stream as bad; a loop that ran to the full
        // count would keep going long after the data is used up.
        bool good = ReadBinary("KELP" + Raw({0}) + Int32(0x7FFFFFFF) + Raw({1, 2, 3}),
                               [&](hrSerialiser& s) { field->SerialiseDatabaseData(s); });
        EXPECT_FALSE(good);
        auto negative = Make(type);
        ReadBinary("KELP" + Raw({0}) + Int32(-5),
                   [&](hrSerialiser& s) { negative->SerialiseDatabaseData(s); });
        // A negative count must give an empty array. The spline is left out of this check because
        // GetDataCountN is fatal for it.
        if (negative->GetTypeCode() != dkData::Type_Spline)
        {
            EXPECT_EQ(negative->GetDataCountN(), 0);
        }
    }
}

TEST_F(dkDataFormTest, TextDatabaseForm)
{
    auto number = Make("Float");
    // The word "Default" in the text has no value after it, so whatever the field held before must
    // survive; 7 differs from the initial 0 and makes that visible.
    number->SetDataFloat(7.0f);
    number->SetDefault(true);
    auto vector = Make("Point");
    auto bools = Make("BoolArray");
    auto text = Make("String");
    text->SetDataString("kept");
    text->SetDefault(true);
    auto link = Make("Link");
    // Lines inside a block are indented: the bool reader takes the line break after "true", and the line
    // end after it the next tab.
    EXPECT_TRUE(ReadText("\tDefault\n"
                         "\tNotDefault 1.5 -2 3e1\n"
                         "\tNotDefault 3 true false true\n"
                         "\tDefault\n"
                         "\tNotDefault 12\n",
                         [&](hrSerialiser& s)
                         {
                             // The text carries neither names nor types, so the fields must be
                             // read in the order of the lines.
                             number->SerialiseDatabaseData(s);
                             vector->SerialiseDatabaseData(s);
                             bools->SerialiseDatabaseData(s);
                             text->SerialiseDatabaseData(s);
                             link->SerialiseDatabaseData(s);
                         }));
    // "Default" keeps the value the field had (the template's) and the flag.
    EXPECT_TRUE(number->IsDefault());
    EXPECT_EQ(number->GetDataFloat(), 7.0f);
    EXPECT_FALSE(vector->IsDefault());
    EXPECT_EQ(vector->GetDataVector().z, 30.0f);
    ASSERT_EQ(bools->GetDataCountN(), 3);
    EXPECT_FALSE(bools->GetDataBoolN(1));
    EXPECT_EQ(text->GetDataString(), "kept");
    EXPECT_EQ(static_cast<dkLinkData&>(*link).GetId(), 12);
}

TEST_F(dkDataFormTest, ResolveTurnsIdsIntoObjectsOfTheDatabase)
{
    dkDatabase database;
    dkObject* first = new dkObject;
    dkObject* second = new dkObject;
    // The ids used below rely on the database numbering its objects from 1 in the order they are
    // added. The test does not delete the objects, as they belong to the database.
    database.AddObject(first);
    database.AddObject(second);

    auto link = Make("Link");
    auto links = Make("LinkArray");
    dkSplineData spline;
    ASSERT_TRUE(ReadDatabase(*link, Raw({0}) + Int16(2)));
    // The ids 1, 9 and 2. The unknown 9 leaves a null entry in the middle, so the other links keep
    // their indices.
    ASSERT_TRUE(ReadDatabase(*links, Raw({0}) + Int32(3) + Int16(1) + Int16(9) + Int16(2)));
    // One key at time 0 with id 1, then an empty text and an empty float list, whose zero counts
    // still have to be there.
    ASSERT_TRUE(ReadDatabase(spline, Raw({0}) + Int32(1) + Float32(0) + Int16(1) + Int32(0) + Int32(0)));
    link->Resolve(database);
    links->Resolve(database);
    spline.Resolve(database);
    EXPECT_EQ(link->GetDataLink(), second);
    EXPECT_EQ(links->GetDataLinkN(0), first);
    EXPECT_EQ(links->GetDataLinkN(1), nullptr); // no object has id 9
    EXPECT_EQ(links->GetDataLinkN(2), second);
    EXPECT_EQ(spline.GetKey(0).object, first);

    // A default link is not resolved.
    auto unset = Make("Link");
    unset->Resolve(database);
    EXPECT_EQ(unset->GetDataLink(), nullptr);
}

TEST_F(dkDataFormTest, TextDictionaryForm)
{
    // A line holds flag, label, value and hint, and the link has no value at all. The names of an
    // Enum or Flag are listed in the hint, which comes after the value, so the value can be turned
    // into a number only once the hint has been read.
    const std::string text = "\"False\" \"Mode\" \"Medium\" \"[Low,Medium,High]\"\n"
                             "\"True\" \"Colours\" \"Red,Blue\" \"[Red,Green,Blue]\"\n"
                             "\"Yes\" \"Speed\" -1.5 \"Radius Range(0.000000,5.000000)\"\n"
                             "\"False\" \"On\" true \"\"\n"
                             "\"False\" \"Where\" 1 2 3 \"\"\n"
                             "\"False\" \"Turn\" 0 1 0 0 \"\"\n"
                             "\"False\" \"Name\" \"a b\" \"\"\n"
                             "\"False\" \"Target\" \"\"\n"
                             "\"False\" \"Path\" \"curve\" \"\"\n"
                             "\"False\" \"Weights\" 5 \"\"\n"
                             "\"False\" \"Count\" 0x10 \"\"\n";
    std::vector<std::unique_ptr<dkData>> fields;
    // The types stand in the order of the lines, since a line does not say which type it belongs
    // to.
    for (const char* type : {"Enum", "Flag", "Float", "Bool", "Point", "Quaternion", "String", "Link",
                             "Spline", "FloatArray", "Integer"})
        fields.push_back(Make(type, ""));
    EXPECT_TRUE(ReadText(text,
                         [&](hrSerialiser& s)
                         {
                             for (auto& field : fields)
                                 field->SerialiseDictionaryData(s);
                         }));
    EXPECT_EQ(fields[0]->GetLabel(), "Mode");
    EXPECT_EQ(fields[0]->GetDataEnum(), 1);
    EXPECT_FALSE(fields[0]->GetDictionaryInfo()->GetFlag());
    // A name stands for the bit at its place in the list: Red is bit 0 and Blue is bit 2, so the
    // value is 1 + 4 = 5.
    EXPECT_EQ(fields[1]->GetDataFlag(), 5u);
    EXPECT_TRUE(fields[1]->GetDictionaryInfo()->GetFlag());
    EXPECT_EQ(fields[2]->GetDataFloat(), -1.5f);
    EXPECT_TRUE(fields[2]->GetDictionaryInfo()->GetFlag()); // any word but "False"
    EXPECT_TRUE(fields[2]->GetDictionaryInfo()->GetHints()->IsRadius());
    EXPECT_TRUE(fields[3]->GetDataBool());
    EXPECT_EQ(fields[4]->GetDataVector().y, 2.0f);
    // The text gives w first, so 0 1 0 0 means x = 1.
    EXPECT_EQ(fields[5]->GetDataQuaternion().x, 1.0f);
    EXPECT_EQ(fields[6]->GetDataString(), "a b");
    EXPECT_EQ(fields[7]->GetLabel(), "Target");
    EXPECT_EQ(static_cast<dkSplineData&>(*fields[8]).GetText(), "curve");
    EXPECT_EQ(fields[9]->GetDataCountN(), 0); // arrays start empty whatever the count
    EXPECT_EQ(fields[10]->GetDataLong(), 16);
    // Values read from a dictionary are the defaults themselves, so reading them must leave the
    // default flag set.
    for (auto& field : fields)
        EXPECT_TRUE(field->IsDefault());
}

TEST_F(dkDataFormTest, BinaryDictionaryFormStoresNoHint)
{
    auto field = Make("Enum", "Mode");
    field->SetDataEnum(2);
    field->MakeDictionaryInfo()->SetFlag(true);
    std::string bytes = WriteBinary([&](hrSerialiser& s) { field->SerialiseDictionaryData(s); }).substr(4);
    // Strings are stored as a four-byte length and their characters, among them the type name and
    // the flag, written as "True" or "False". The enum value is stored as its number.
    EXPECT_EQ(bytes, Int32(4) + "Enum" + Int32(4) + "True" + Int32(4) + "Mode" + Int32(2));

    auto array = Make("FloatArray", "W");
    // The element does not reach the dictionary form: the array is written with the count 0, just
    // as the text form reads arrays as empty.
    array->InsertDataFloatN(0, 1.0f);
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { array->SerialiseDictionaryData(s); }).substr(4),
              Int32(10) + "FloatArray" + Int32(5) + "False" + Int32(1) + "W" + Int32(0));
}

TEST_F(dkDataFormTest, UnknownEnumAndFlagNamesAreFatal)
{
    // Field and stream are created inside the statement, so all of it happens in the child
    // process. The hint lists Low and High, which leaves "Huge" without a number.
    EXPECT_DEATH(
        {
            FatalToStderr();
            auto field = Make("Enum", "");
            ReadText("\"False\" \"Mode\" \"Huge\" \"[Low,High]\"\n",
                     [&](hrSerialiser& s) { field->SerialiseDictionaryData(s); });
        },
        "\\[Marrow\\] dkEnumData::SerialiseDictionaryData\\(\\): Enumeration string \"Huge\" not defined in "
        "\"Mode\"");
    EXPECT_DEATH(
        {
            FatalToStderr();
            auto field = Make("Flag", "");
            ReadText("\"False\" \"Colours\" \"Pink\" \"[Red]\"\n",
                     [&](hrSerialiser& s) { field->SerialiseDictionaryData(s); });
        },
        "\\[Marrow\\] dkEnumData::SerialiseDictionaryData\\(\\): No Flag string \"Pink\" defined for "
        "\"Colours\"");

    // With this switched off, the same unknown name makes the read fail instead of ending the
    // program. It has to come after the death tests, because their child processes take over the
    // setting and would then not die.
    kswSetDamageIsFatal(false);
    auto field = Make("Enum", "");
    EXPECT_FALSE(ReadText("\"False\" \"Mode\" \"Huge\" \"[Low,High]\"\n",
                          [&](hrSerialiser& s) { field->SerialiseDictionaryData(s); }));
}

} // namespace
