/*
 * Checks the version words and answer strings with which menu objects are written and read back.
 * Each class of a chain puts its number at the end of the word, so a reader takes the numbers off
 * from the end again, the most derived class first. The first tests call the helpers on plain
 * strings, and the later ones send a whole TestItem through WriteBinary and ReadBinary. The same
 * Serialise call does both directions, so equal bytes after a round trip show that they agree.
 */
#include "tests/ui/QK_TestClasses.h"

#include "tests/files/HR_SerialiserFixture.h"

#include <gtest/gtest.h>

#include <climits>

namespace
{

using namespace qkTest;

class qkSerialSupportTest : public hrTest::SerialiserFolder
{
};

// The colon goes between numbers only, so an empty string gets the bare number. The function
// returns the string it was given, which lets calls be chained. INT_MIN is tried because it has no
// positive counterpart in an int.
TEST_F(qkSerialSupportTest, VersionNumbersJoinWithColons)
{
    struct Case
    {
        const char* before;
        int version;
        const char* after;
    };
    const Case cases[] = {{"", 1, "1"}, {"1", 2, "1:2"}, {"1:2", -3, "1:2:-3"}, {"", INT_MIN, "-2147483648"}};
    for (const Case& c : cases)
    {
        kswString s = c.before;
        EXPECT_EQ(&addVersionNumberToString(s, c.version), &s);
        EXPECT_STREQ(s.c_str(), c.after) << c.before << " + " << c.version;
    }
}

// What stands after the last colon is read as a number and removed together with the colon.
// Leading spaces and a sign are accepted, reading stops at the first other character ("-7z" gives
// -7), and no digits give 0. Numbers out of range stop at the limits, as 2147483648 does, one
// above INT_MAX.
TEST_F(qkSerialSupportTest, VersionNumbersComeOffFromTheEnd)
{
    struct Case
    {
        const char* before;
        int number;
        const char* after;
    };
    const Case cases[] = {
        {"1:2", 2, "1"},
        {"1", 1, ""},
        {"", 0, ""},
        {"1:x", 0, "1"},
        {"1: -7z", -7, "1"},
        {"+4", 4, ""},
        {"1:99999999999999999999", INT_MAX, "1"},
        {"-99999999999999999999", INT_MIN, ""},
        {"2147483648", INT_MAX, ""},
    };
    for (const Case& c : cases)
    {
        kswString s = c.before;
        EXPECT_EQ(getVersionNumberFromString(s), c.number) << c.before;
        EXPECT_STREQ(s.c_str(), c.after) << c.before;
    }
}

// The check compares from the end and stops when the chain has no more classes. So the 0 in
// "0:1:2" is never compared, while "2" fits the last class but has no number left for its base.
TEST_F(qkSerialSupportTest, ChainAcceptsItsOwnNumbersAndLeadingExtras)
{
    TestItem item;
    kswString own;
    EXPECT_STREQ(item.GetVersion(own).c_str(), "1:2");
    struct Case
    {
        const char* word;
        bool fits;
    };
    const Case cases[] = {{"1:2", true},  {"0:1:2", true}, {"2", false},
                          {"1:3", false}, {"2:2", false},  {"", false}};
    for (const Case& c : cases)
    {
        kswString s = c.word;
        EXPECT_EQ(item.serialiseCheck(s), c.fits) << c.word;
    }
}

TEST_F(qkSerialSupportTest, ResponseStringsEmptyIsNull)
{
    char* none = nullptr;
    std::string bytes = WriteBinary([&](hrSerialiser& s) { serialiseResponseString(s, &none); });
    // Null is written as a length of 0 with no characters after it; the four letters open the
    // binary stream.
    EXPECT_EQ(bytes, "KELP" + hrTest::Int32(0));

    char text[] = "$options";
    char* some = text;
    bytes = WriteBinary(
        [&](hrSerialiser& s)
        {
            serialiseResponseString(s, &some);
            serialiseResponseString(s, &none);
        });
    // Address 1 is neither null nor usable. A null found later must therefore have been put there
    // by the read, and the read must not free the old value.
    char* first = reinterpret_cast<char*>(1);
    char* second = reinterpret_cast<char*>(1);
    EXPECT_TRUE(ReadBinary(bytes,
                           [&](hrSerialiser& s)
                           {
                               serialiseResponseString(s, &first);
                               serialiseResponseString(s, &second);
                           }));
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first, "$options");
    EXPECT_EQ(second, nullptr);
    // The string was allocated by the read and belongs to the caller, who frees it as an array.
    delete[] first;
}

TEST_F(qkSerialSupportTest, WrittenObjectReadsBackWithItsVersionWord)
{
    Factories factories;
    qkSystem system(&factories.items, &factories.screens);
    kswString name = "only";
    TestItem item;
    item.Initialise(nullptr, &name);
    item.Answer(qkInput_Accept, "@exit");
    item.m_x = 3.5f;
    std::string bytes = WriteBinary([&](hrSerialiser& s) { item.Serialise(s); });
    // The block carries the type, the name and the chain's word.
    EXPECT_NE(bytes.find("TestItem"), std::string::npos);
    // The word is stored as its length, 3, followed by its characters.
    EXPECT_NE(bytes.find(hrTest::Int32(3) + "1:2"), std::string::npos);

    TestItem again;
    again.Initialise(nullptr, &name);
    EXPECT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { again.Serialise(s); }));
    EXPECT_STREQ(again.ProcessInput(qkInput_Accept, 0), "@exit");
    EXPECT_EQ(again.m_x, 3.5f);
    EXPECT_EQ(WriteBinary([&](hrSerialiser& s) { again.Serialise(s); }), bytes);
}

TEST_F(qkSerialSupportTest, VersionMismatchIsFatalOrABadStream)
{
    kswString name = "only";
    TestItem item;
    item.Initialise(nullptr, &name);
    std::string bytes = WriteBinary([&](hrSerialiser& s) { item.Serialise(s); });
    size_t at = bytes.find("1:2");
    ASSERT_NE(at, std::string::npos);
    // Turns "1:2" into "1:3". The length stays the same, so the stream can still be read and just
    // the version fails to fit.
    bytes[at + 2] = '3';
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ReadBinary(bytes, [&](hrSerialiser& s) { item.Serialise(s); });
        },
        "qkSerialSupport::Serialise - version number failure!");
    // With damage not fatal the stream goes bad and the item's data stays unread.
    kswSetDamageIsFatal(false);
    // Set before the failing read, so that an answer overwritten by the stream would show.
    item.Answer(qkInput_Accept, "kept");
    EXPECT_FALSE(ReadBinary(bytes, [&](hrSerialiser& s) { item.Serialise(s); }));
    EXPECT_STREQ(item.ProcessInput(qkInput_Accept, 0), "kept");
}

} // namespace
