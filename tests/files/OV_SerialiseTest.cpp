/*
 * Checks the ovSerialise helpers for basic values, vectors, colours, boxes and transforms against
 * hand-written text and exact binary bytes. One function both reads and writes, the direction
 * being set by the hrSerialiser it is given, so a single Record::Serialise serves text input,
 * binary output and binary input. Values go from text into a Record, out to binary and back again,
 * and smaller tests pin down the layout of each type. In binary the labels vanish, leaving the
 * order of calls as the whole format.
 */
#include "HR_SerialiserFixture.h"

#include "files/OV_Serialise.h"

#include "support/ML_Transform.h"
#include "support/SP_BoundingBox.h"
#include "support/SP_Color.h"

#include <vector>

using hrTest::Line;

namespace
{

class ovSerialiseTest : public hrTest::SerialiserFolder
{
};

// Copies the floats as they lie in memory, so comparisons are bit for bit, with no rounding
// allowed.
std::string Floats(std::initializer_list<float> values)
{
    std::string out;
    for (float value : values)
        out.append(reinterpret_cast<const char*>(&value), sizeof(value));
    return out;
}

// Every helper once, in a block, as a data class would use them.
struct Record
{
    bool flag = false;
    int count = 0;
    float speed = 0;
    kswString title;
    mlVector2D offset{0, 0};
    mlVector3D position{0, 0, 0};
    // Read and written without a label, to cover that overload in the middle of labelled fields.
    mlVector3D bare{0, 0, 0};
    spColor colour{0, 0, 0, 0};
    spBoundingBox box{{0, 0, 0}, {0, 0, 0}};
    mlTransform transform;

    // The order here must match the lines of RecordText. Moving a call changes the binary form
    // too, where no label would reveal the mix-up.
    void Serialise(hrSerialiser& s)
    {
        s.BeginBlock("Record");
        ovSerialise(s, flag, "Flag");
        ovSerialise(s, count, "Count");
        ovSerialise(s, speed, "Speed");
        ovSerialise(s, title, "Title");
        ovSerialise(s, offset, "Offset");
        ovSerialise(s, position, "Position");
        ovSerialise(s, bare);
        ovSerialise(s, colour, "Colour");
        // The box and the transform take no label from the caller: they bring their own,
        // BoundingBoxMin and BoundingBoxMax, then Translation, Rotation and Scale.
        ovSerialise(s, box);
        ovSerialise(s, transform);
        s.EndBlock();
    }
};

// Exact comparison is fine, as values are copied and never calculated.
void ExpectVector(const mlVector3D& v, float x, float y, float z)
{
    EXPECT_EQ(v.x, x);
    EXPECT_EQ(v.y, y);
    EXPECT_EQ(v.z, z);
}

void ExpectSame(const Record& a, const Record& b)
{
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.speed, b.speed);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.offset.x, b.offset.x);
    EXPECT_EQ(a.offset.y, b.offset.y);
    ExpectVector(a.position, b.position.x, b.position.y, b.position.z);
    ExpectVector(a.bare, b.bare.x, b.bare.y, b.bare.z);
    // Compares the raw bytes of all four components at once, so even 0 and -0 would count as
    // different.
    EXPECT_EQ(std::memcmp(&a.colour, &b.colour, sizeof(spColor)), 0);
    ExpectVector(a.box.m_min, b.box.m_min.x, b.box.m_min.y, b.box.m_min.z);
    ExpectVector(a.box.m_max, b.box.m_max.x, b.box.m_max.y, b.box.m_max.z);
    ExpectVector(a.transform.GetTranslation(), b.transform.GetTranslation().x, b.transform.GetTranslation().y,
                 b.transform.GetTranslation().z);
    // Held in locals so that memcmp has objects to point at.
    mlQuaternion qa = a.transform.GetRotation();
    mlQuaternion qb = b.transform.GetRotation();
    EXPECT_EQ(std::memcmp(&qa, &qb, sizeof(mlQuaternion)), 0);
    EXPECT_EQ(a.transform.GetScale(), b.transform.GetScale());
}

std::string RecordText()
{
    // Follows the call order of Record::Serialise. The unlabelled vector is written out by hand
    // with its tab, since it has no label to give to Line. The rotation 0 0 0.6 0.8 has length 1,
    // as 0.36 + 0.64 = 1.
    return "~Record\n{\n" + Line(1, "Flag", "false ") + Line(1, "Count", "-12") + Line(1, "Speed", "2.5") +
           Line(1, "Title", "\"Docks at night\"") + Line(1, "Offset", "( 0.5 -1 )") +
           Line(1, "Position", "( 1 2 3 )") + "\t( 4 5 6 )\n" + Line(1, "Colour", "( 1.0 0.5 0.25 1.0 )") +
           Line(1, "BoundingBoxMin", "( -1 -2 -3 )") + Line(1, "BoundingBoxMax", "( 1 2 3 )") +
           Line(1, "Translation", "( 10 20 30 )") + Line(1, "Rotation", "( 0 0 0.6 0.8 )") +
           Line(1, "Scale", "2") + "}\n";
}

} // namespace

TEST_F(ovSerialiseTest, ReadsTheTextFormsAndRoundTripsThroughBinary)
{
    Record fromText;
    ASSERT_TRUE(ReadText(RecordText(), [&](hrSerialiser& s) { fromText.Serialise(s); }));
    EXPECT_FALSE(fromText.flag);
    // The negative count, the quoted title with spaces and the whole-number vector components each
    // exercise a different form of text value.
    EXPECT_EQ(fromText.count, -12);
    EXPECT_EQ(fromText.speed, 2.5f);
    EXPECT_EQ(fromText.title, "Docks at night");
    EXPECT_EQ(fromText.offset.x, 0.5f);
    EXPECT_EQ(fromText.offset.y, -1.0f);
    ExpectVector(fromText.position, 1, 2, 3);
    ExpectVector(fromText.bare, 4, 5, 6);
    EXPECT_EQ(fromText.colour.r, 1.0f);
    EXPECT_EQ(fromText.colour.g, 0.5f);
    EXPECT_EQ(fromText.colour.b, 0.25f);
    EXPECT_EQ(fromText.colour.a, 1.0f);
    ExpectVector(fromText.box.m_min, -1, -2, -3);
    ExpectVector(fromText.box.m_max, 1, 2, 3);
    ExpectVector(fromText.transform.GetTranslation(), 10, 20, 30);
    mlQuaternion rotation = fromText.transform.GetRotation();
    EXPECT_EQ(rotation.w, 0.8f); // the scalar part comes last in the file
    EXPECT_EQ(rotation.x, 0.0f);
    EXPECT_EQ(rotation.z, 0.6f);
    EXPECT_EQ(fromText.transform.GetScale(), 2.0f);
    // Reading fills in translation, rotation and scale but must not mark the matrix as valid.
    EXPECT_FALSE(fromText.transform.m_matrixValid);

    // Starts from the values read as text, so the two forms are checked against each other.
    std::string binary = WriteBinary([&](hrSerialiser& s) { fromText.Serialise(s); });
    Record fromBinary;
    EXPECT_TRUE(ReadBinary(binary, [&](hrSerialiser& s) { fromBinary.Serialise(s); }));
    ExpectSame(fromBinary, fromText);
    // Writing the copy again must give identical bytes, which also covers anything ExpectSame does
    // not compare.
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { fromBinary.Serialise(s); }), binary);
}

TEST_F(ovSerialiseTest, BinaryFormsAreTheRawComponents)
{
    struct Case
    {
        const char* what;
        // A plain function pointer: the lambdas capture nothing and build their own values.
        void (*write)(hrSerialiser&);
        std::string bytes;
    };
    const Case cases[] = {
        {"bool, int, float, string",
         [](hrSerialiser& s)
         {
             // Expected bytes: 1 for the bool, 4 for the int, 4 for the float, then a 4-byte
             // length of 2 and the characters "ab" with no terminator, 15 in all.
             bool flag = true;
             int count = -2;
             float speed = 0.5f;
             kswString title = "ab";
             ovSerialise(s, flag, "Flag");
             // Has no label while its neighbours do, and the bytes show no difference.
             ovSerialise(s, count);
             ovSerialise(s, speed, "Speed");
             ovSerialise(s, title, "Title");
         },
         hrTest::Raw({1}) + hrTest::Int32(-2) + Floats({0.5f}) + hrTest::Int32(2) + "ab"},
        {"2D vector",
         [](hrSerialiser& s)
         {
             mlVector2D v(1, 2);
             ovSerialise(s, v, "V");
         },
         Floats({1, 2})},
        {"3D vector: 12 bytes",
         [](hrSerialiser& s)
         {
             mlVector3D v(1, 2, 3);
             ovSerialise(s, v, "V");
         },
         Floats({1, 2, 3})},
        {"colour: 16 bytes, red first",
         [](hrSerialiser& s)
         {
             spColor colour(0.25f, 0.5f, 0.75f, 1.0f);
             ovSerialise(s, colour, "Colour");
         },
         Floats({0.25f, 0.5f, 0.75f, 1.0f})},
        {"bounding box",
         [](hrSerialiser& s)
         {
             spBoundingBox box({-1, -2, -3}, {4, 5, 6});
             ovSerialise(s, box);
         },
         Floats({-1, -2, -3, 4, 5, 6})},
        {"transform: 32 bytes",
         [](hrSerialiser& s)
         {
             // The constructor takes the rotation first, with its scalar part 0.8 in front. The
             // stream has the translation first and the scalar part last: 7 8 9, then 0 0.6 0 0.8,
             // then the scale 3, eight floats or 32 bytes.
             mlTransform transform(mlQuaternion(0.8f, 0, 0.6f, 0), mlVector3D(7, 8, 9), 3);
             ovSerialise(s, transform);
         },
         Floats({7, 8, 9, 0, 0.6f, 0, 0.8f, 3})},
    };
    // Every binary stream starts with the four bytes "KELP", ahead of the value itself.
    for (const Case& c : cases)
        EXPECT_EQ(WriteBinary(c.write), "KELP" + c.bytes) << c.what;
}

TEST_F(ovSerialiseTest, ColourSetsAndRestoresThePrecision)
{
    // A memory stream that keeps its precision and records each setting.
    struct Stream : hrBinaryMemoryOutputStream
    {
        using hrBinaryMemoryOutputStream::hrBinaryMemoryOutputStream;
        void SetPrecision(int first, int second) override { set.push_back({first, second}); }
        // Reports 10 and 3, unlike the 6 and 4 used for colours, so that restoring the old setting
        // can be told apart from setting it again.
        void GetPrecision(int& first, int& second) const override
        {
            first = 10;
            second = 3;
        }
        std::vector<std::pair<int, int>> set;
    };
    char buffer[64];
    Stream stream(buffer, sizeof(buffer));
    hrSerialiser s(&stream);
    spColor colour(1, 1, 1, 1);
    ovSerialise(s, colour);
    // Exactly two settings are expected, in this order: the colour's own precision, then the one
    // GetPrecision reported.
    EXPECT_EQ(stream.set, (std::vector<std::pair<int, int>>{{6, 4}, {10, 3}}));
}

TEST_F(ovSerialiseTest, NullLabelsAndShortData)
{
    mlVector3D v(0, 0, 0);
    float f = 0;
    EXPECT_TRUE(ReadText("( 1 2 3 )\n4.5\n",
                         [&](hrSerialiser& s)
                         {
                             // Leaving the label out and passing nullptr must both read a bare
                             // value, with no label looked for in the text.
                             ovSerialise(s, v);
                             ovSerialise(s, f, nullptr);
                         }));
    ExpectVector(v, 1, 2, 3);
    EXPECT_EQ(f, 4.5f);

    // A transform cut short keeps what was read and leaves the stream bad.
    mlTransform transform;
    // Six floats are 24 of the 32 bytes: the translation is complete, but the rotation lacks its
    // fourth component.
    EXPECT_FALSE(
        ReadBinary("KELP" + Floats({1, 2, 3, 0, 0, 0}), [&](hrSerialiser& s) { ovSerialise(s, transform); }));
    ExpectVector(transform.GetTranslation(), 1, 2, 3);
    EXPECT_FALSE(transform.m_matrixValid);
    // Reads into the same transform that the short data left half filled, and a complete text must
    // succeed there.
    EXPECT_TRUE(ReadText(Line(0, "Translation", "( 1 2 3 )") + Line(0, "Rotation", "( 0 0 0 1 )") +
                             Line(0, "Scale", "1"),
                         [&](hrSerialiser& s) { ovSerialise(s, transform); }));
    EXPECT_EQ(transform.GetRotation().w, 1.0f);
}
