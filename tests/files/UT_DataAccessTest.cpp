/*
 * Checks the helpers that read typed values out of a dkObject's labelled fields and write them in.
 * A gather looks in the object, then in its parent, and returns the caller's default when neither
 * has the label; a field of the wrong type ends the program instead. A write adds a field only
 * where the label is still free. The transform pair at the end combines three such fields into one
 * mlTransform.
 */
#include "DK_TestFixture.h"

#include "files/UT_DataAccess.h"

namespace
{

using hrTest::FatalToStderr;

// A template Placed with its own fields, and an instance of it holding a few of its own.
struct Objects
{
    Objects()
    {
        parent->SetTypeName("Placed");
        parent->AddData("Speed", 2.5f);
        parent->AddData("Name", kswString("template"));
        parent->AddData("Colour", kswString("1 0.5 0"));
        child.SetTypeName("Actor");
        child.SetParent(parent);
    }

    // Initialised before the constructor body runs, so the body can already fill it and link the
    // child to it.
    dkObject* parent = new dkObject;
    dkObject child;
};

TEST(utGatherTest, InheritedFieldsOrTheDefault)
{
    Objects o;
    // The child's own field hides the parent's "template" under the same label.
    o.child.AddData("Name", kswString("own"));
    EXPECT_EQ(utGather(o.child, "Speed", 9.0f), 2.5f);
    EXPECT_EQ(utGather(o.child, "Missing", 9.0f), 9.0f);
    EXPECT_EQ(utGather(o.child, "Name", kswString("none")), "own");
    EXPECT_EQ(utGather(o.child, "Missing", kswString("none")), "none");
    EXPECT_EQ(utGather(o.child, "Missing", 7), 7);

    // This field joins the parent after the child was linked to it and is still found, so a gather
    // looks the parent up at the time of the call.
    dkLongData* count = new dkLongData;
    count->SetLabel("Count");
    count->SetDataLong(12);
    o.parent->AddField(count);
    EXPECT_EQ(utGather(o.child, "Count", 7), 12);
}

TEST(utGatherTest, VectorsAndColoursFromText)
{
    // Alpha is 1 when the text gives fewer than four numbers, and the other components are 0.
    // Values are not clamped: in the fourth row "x" reads as 0 and the 9 lands in alpha.
    struct
    {
        const char* text;
        float values[4];
    } colours[] = {
        {"1 0.5 0", {1, 0.5f, 0, 1}},
        {"1,0.5,0,0.25", {1, 0.5f, 0, 0.25f}},
        {"1 0 0 ", {1, 0, 0, 0}},         // a trailing blank is one more number 0
        {"0.5, ,x 1 9", {0.5f, 0, 1, 9}}, // separators run together; text that is no number is 0
        {"", {0, 0, 0, 1}},
    };
    for (const auto& c : colours)
    {
        SCOPED_TRACE(c.text);
        dkObject object;
        object.AddData("Colour", kswString(c.text));
        // The default of 9s must not show up anywhere: once the field exists, gaps in its text are
        // not filled from the default.
        spColor colour = utGather(object, "Colour", spColor(9, 9, 9, 9));
        EXPECT_FLOAT_EQ(colour.r, c.values[0]);
        EXPECT_FLOAT_EQ(colour.g, c.values[1]);
        EXPECT_FLOAT_EQ(colour.b, c.values[2]);
        EXPECT_FLOAT_EQ(colour.a, c.values[3]);
    }

    dkObject object;
    // A vector takes the first three numbers and ignores the fourth.
    object.AddData("Where", kswString("1 2 3 4"));
    object.AddData("Empty", kswString(""));
    mlVector3D where = utGather(object, "Where", mlVector3D(9, 9, 9));
    EXPECT_TRUE(where.x == 1 && where.y == 2 && where.z == 3);
    // An empty text is still a field, so it gives zeros, while a missing label gives the default.
    mlVector3D empty = utGather(object, "Empty", mlVector3D(9, 9, 9));
    EXPECT_TRUE(empty.x == 0 && empty.y == 0 && empty.z == 0);
    mlVector3D missing = utGather(object, "Missing", mlVector3D(9, 8, 7));
    EXPECT_TRUE(missing.x == 9 && missing.y == 8 && missing.z == 7);
    spColor fallback = utGather(object, "Missing", spColor(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(fallback.a, 0.4f);
}

TEST(utGatherTest, AFieldOfAnotherTypeIsFatalNotDefaulted)
{
    dkObject object;
    // utWrite stores an int as an enum field, and the int gather accepts a dkLongData field but
    // not an enum one.
    utWrite(object, "Count", 3);
    // The comma runs FatalToStderr first, inside the child process of the death test, which
    // matches its pattern against stderr.
    EXPECT_DEATH((FatalToStderr(), utGather(object, "Count", 0)),
                 "dkData::GetDataLong\\(\\): Data labeled \"Count\" is not of type int");
    // The vector gather reads its field as text, so a float field fails in GetDataString.
    object.AddData("Speed", 1.0f);
    EXPECT_DEATH((FatalToStderr(), utGather(object, "Speed", mlVector3D(0, 0, 0))),
                 "dkData::GetDataString\\(\\): Data labeled \"Speed\" is not of type kswString");
}

TEST(utWriteTest, AddsEnumAndStringFieldsOnce)
{
    dkObject object;
    EXPECT_TRUE(utWrite(object, "Mode", 2));
    // A refused write returns false and leaves the first value, 2, in place.
    EXPECT_FALSE(utWrite(object, "Mode", 3));
    EXPECT_EQ(object.GetData("Mode")->GetDataEnum(), 2);
    EXPECT_TRUE(utWrite(object, "Name", kswString("x")));
    EXPECT_EQ(object.GetData("Name")->GetTypeCode(), dkData::Type_String);
}

TEST(utWriteTest, LocalToWorldRoundTrip)
{
    // The arguments run w, x, y, z: the 1 in third place comes back as y below. This is a half
    // turn about Y.
    mlTransform transform(mlQuaternion(0, 0, 1, 0), mlVector3D(1, 2, 3), 2.0f);
    dkObject object;
    // Already holding a Scale, the object refuses the transform's 2, so the round trip ends with
    // 5.
    object.AddData("Scale", 5.0f);
    utWriteLocalToWorld(object, transform);
    EXPECT_EQ(object.GetData("Position")->GetTypeCode(), dkData::Type_Vector);
    EXPECT_EQ(object.GetData("Rotation")->GetTypeCode(), dkData::Type_Quaternion);
    // A label the object holds keeps its old field.
    EXPECT_EQ(object.GetData("Scale")->GetDataFloat(), 5.0f);

    mlTransform back = utGatherLocalToWorld(object);
    EXPECT_EQ(back.GetTranslation().z, 3.0f);
    EXPECT_EQ(back.GetRotation().y, 1.0f);
    EXPECT_EQ(back.GetScale(), 5.0f);
    EXPECT_FALSE(back.m_matrixValid);

    // Without a Scale the gather gives up the whole transform: the Position and Rotation present
    // are ignored and the identity comes back.
    dkObject partial;
    partial.AddData("Position", mlVector3D(1, 2, 3));
    partial.AddData("Rotation", mlQuaternion(0, 0, 1, 0));
    mlTransform identity = utGatherLocalToWorld(partial);
    EXPECT_EQ(identity.GetTranslation().x, 0.0f);
    EXPECT_EQ(identity.GetRotation().w, 1.0f);
    EXPECT_EQ(identity.GetScale(), 1.0f);
    EXPECT_FALSE(identity.m_matrixValid);
}

} // namespace
