/*
 * Compares a string table's binary form with bytes built by hand, then reads tables back from
 * those bytes, from text and from a stream cut short. Each test hands the fixture a lambda that
 * calls the table's own Serialise, so reading and writing go through one method.
 */
#include "HR_SerialiserFixture.h"

#include "support/TS_StringTable.h"

#include <gtest/gtest.h>

using namespace tessel::stringtable;
using namespace hrTest;

namespace
{

class TS_StringTableSerialiseTest : public SerialiserFolder
{
protected:
    // Reads a text table from the host folder; whether the stream stayed good.
    bool ReadTable(const std::string& text, StringTable& table)
    {
        return ReadText(
            text, [&](hrSerialiser& s) { table.Serialise(s); }, "table.stt");
    }
};

// The length as a 32-bit number, then the characters with no terminator: "Beta" becomes a 4 and
// four characters.
std::string Counted(const std::string& text)
{
    return Int32(static_cast<int32_t>(text.size())) + text;
}

} // namespace

TEST_F(TS_StringTableSerialiseTest, WritesTheBinaryLayout)
{
    StringTable table;
    // "b" goes in first, yet the expected bytes start with "a": the order written is not the order
    // of insertion.
    table.Insert("b", "Beta");
    table.Insert("a", "Alpha");
    std::string bytes = WriteBinary([&](hrSerialiser& s) { table.Serialise(s); });
    std::string entries =
        Counted("a") + Counted("Alpha") + Int32(0) + Counted("b") + Counted("Beta") + Int32(0);
    // The size counts its own 4 bytes too: 18 for the "a" entry and 17 for "b" make it 39.
    std::string expected = std::string("KELP") + "~StringTable" + std::string(1, '\0') +
                           std::string(1, '\0') + Int32(static_cast<int32_t>(4 + entries.size())) + entries;
    EXPECT_EQ(bytes, expected);

    StringTable back;
    EXPECT_TRUE(ReadBinary(bytes, [&](hrSerialiser& s) { back.Serialise(s); }));
    ASSERT_EQ(back.Count(), 2);
    EXPECT_EQ(back.Find("a")->GetText(), kswString("Alpha"));
    EXPECT_EQ(back.Find("b")->GetText(), kswString("Beta"));
}

TEST_F(TS_StringTableSerialiseTest, ReadsTextWithTheFirstOfTwoLines)
{
    StringTable table;
    EXPECT_TRUE(ReadTable("~StringTable\n{\n"
                          "\t\"STR_Loading\" \"Loading\" \"\"\n"
                          "\t\"STR_Escape\" \"two\\nlines\\tend\" \"ignored\"\n"
                          "\t\"STR_Loading\" \"Again\" \"\"\n"
                          "\t\"str_loading\" \"lower\" \"\"\n"
                          "}\n",
                          table));
    // Four lines leave three entries: the second STR_Loading is dropped, and str_loading is a key
    // of its own because case matters.
    ASSERT_EQ(table.Count(), 3);
    EXPECT_EQ(table.Find("STR_Loading")->GetText(), kswString("Loading"));
    EXPECT_EQ(table.Find("str_loading")->GetText(), kswString("lower"));
    EXPECT_EQ(table.Find("STR_Escape")->GetText(), kswString("two\nlines\tend"));
}

TEST_F(TS_StringTableSerialiseTest, DamagedBinaryKeepsTheLinesBefore)
{
    StringTable table;
    table.Insert("a", "Alpha");
    table.Insert("b", "Beta");
    std::string bytes = WriteBinary([&](hrSerialiser& s) { table.Serialise(s); });
    // Cut into the second entry's text.
    std::string cut = bytes.substr(0, bytes.size() - 6);
    StringTable back;
    // The 6 bytes cut off are the closing Int32 and the "ta" of "Beta", so a count of 4 is
    // followed by 2 characters.
    EXPECT_FALSE(ReadBinary(cut, [&](hrSerialiser& s) { back.Serialise(s); }));
    ASSERT_EQ(back.Count(), 1);
    EXPECT_EQ(back.Find("a")->GetText(), kswString("Alpha"));
}
