/*
 * Looks labels up in string tables and checks what comes back for known and missing ones, in and
 * out of test mode. The default table and the two mode flags are static, so the fixture puts them
 * back after each test.
 */
#include "support/TS_StringTable.h"

#include <gtest/gtest.h>

using namespace tessel::stringtable;

namespace
{

class TS_StringTableTest : public testing::Test
{
protected:
    void TearDown() override
    {
        SetDefaultStringTable(nullptr);
        StringTable_String::m_bMissingStringsUseKey = true;
        StringTable_String::m_bTestMode = false;
    }
};

} // namespace

TEST_F(TS_StringTableTest, LookupByLabel)
{
    StringTable table;
    // Labels are case-sensitive, and a duplicate insert is refused, keeping the first text.
    EXPECT_TRUE(table.Insert("STR_Loading", "Loading"));
    EXPECT_TRUE(table.Insert("str_loading", "lower"));
    EXPECT_FALSE(table.Insert("STR_Loading", "Second"));
    EXPECT_EQ(table.Count(), 2);

    struct Case
    {
        bool useKey;
        bool testMode;
        const char* label;
        const char* expected;
    };
    // Test mode wins over the missing-string setting: a missing label gives XXX and the label even
    // with useKey false.
    const Case cases[] = {
        {true, false, "STR_Loading", "Loading"},     {true, false, "str_loading", "lower"},
        {true, false, "STR_Missing", "STR_Missing"}, {false, false, "STR_Missing", "##MISSING STRING##"},
        {true, true, "STR_Loading", "YYYLoading"},   {false, true, "STR_Missing", "XXXSTR_Missing"},
    };
    for (const Case& c : cases)
    {
        StringTable_String::m_bMissingStringsUseKey = c.useKey;
        StringTable_String::m_bTestMode = c.testMode;
        EXPECT_EQ(StringTable_String(c.label, table), kswString(c.expected)) << c.label;
    }
}

TEST_F(TS_StringTableTest, DefaultTable)
{
    // Nothing installed: the built-in empty table answers every label with the label.
    EXPECT_EQ(&GetDefaultStringTable(), &Default_StringTable);
    EXPECT_EQ(StringTable_String("STR_Loading", GetDefaultStringTable()), kswString("STR_Loading"));
    StringTable table;
    table.Insert("STR_Loading", "Chargement");
    SetDefaultStringTable(&table);
    EXPECT_EQ(StringTable_String("STR_Loading", GetDefaultStringTable()), kswString("Chargement"));
    // Null brings the built-in table back. It is needed here as well as in TearDown, because the
    // local table dies before TearDown runs.
    SetDefaultStringTable(nullptr);
    EXPECT_EQ(&GetDefaultStringTable(), &Default_StringTable);
}
