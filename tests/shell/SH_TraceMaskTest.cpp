/*
 * Sets the trace mask from comma-separated keyword texts and reads it back. Game keywords own the
 * upper 16 bits of the mask and library keywords the lower 16, so a text for one half must leave
 * the other as it was. The first test runs whole texts through shSetupTraceMask, the second steps
 * shGetBitmask along a text token by token, and the third checks the tag table. The mask is global
 * state shared by the whole test program, so the fixture saves it before a test and puts it back
 * afterwards.
 */
#include "shell/SH_TraceMask.h"

#include "support/KSW_Trace.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

class shTraceMaskTest : public testing::Test
{
protected:
    void SetUp() override { m_saved = kswGetTraceMask(); }
    void TearDown() override { kswSetTraceMask(m_saved); }

    uint32_t m_saved = 0;
};

} // namespace

TEST_F(shTraceMaskTest, EachTextSetsOnlyItsOwnHalf)
{
    struct Case
    {
        const char* game;
        const char* library;
        uint32_t before;
        uint32_t after;
    };
    // A text replaces its half rather than adding to it, and a null text leaves its half alone.
    // "UI,AI" over 0x00000001 sets bits 16 and 17 and keeps bit 0, giving 0x00030001.
    const Case cases[] = {
        {"UI,AI", nullptr, 0x00000001, 0x00030001},
        {"UI, AI", nullptr, 0, 0x00030000},
        {"UI, AI, GFX", nullptr, 0, 0x00050000}, // the middle token keeps its blank
        {"ui,Timing,mEtA", nullptr, 0, 0x80210000},
        {"orv_all", nullptr, 0x00000004, 0xFFFF0004},
        {"ALL", nullptr, 0xFFFFFFFF, 0x0000FFFF}, // a library keyword clears the game half
        {"none", nullptr, 0x00F00000, 0},
        {"", nullptr, 0xFFFF0001, 0x00000001},
        {nullptr, "all", 0x00010000, 0x0001FFFF},
        {nullptr, "TRACE,perform", 0, 0x00002001},
        {nullptr, "performance,kelp,KSW_PHYSICS,tessel", 0, 0x00003028},
        {nullptr, "orv_all,UI", 0x00000FF0, 0},
        {nullptr, nullptr, 0x12345678, 0x12345678},
        {"Shell", "Maths", 0, 0x00080010},
        {"UI AI", nullptr, 0, 0x00010000}, // without a comma only the first word counts
        {"UI,,AI,", nullptr, 0, 0x00030000},
        {"   ", nullptr, 0x00010000, 0},
        {"Sound\r", nullptr, 0, 0x00400000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << (c.game ? c.game : "null") << " / " << (c.library ? c.library : "null"));
        kswSetTraceMask(c.before);
        shSetupTraceMask(c.game, c.library);
        EXPECT_EQ(kswGetTraceMask(), c.after);
    }
}

TEST_F(shTraceMaskTest, KeywordCursorAndOverLongTokens)
{
    const char* text = "GFX, Core";
    const char* cursor = text;
    uint32_t mask = 0;
    EXPECT_TRUE(shGetBitmask(cursor, mask));
    EXPECT_EQ(mask, 0x00040000u);
    EXPECT_EQ(cursor, text + 4);
    EXPECT_TRUE(shGetBitmask(cursor, mask));
    EXPECT_EQ(mask, 0x04000000u);
    EXPECT_EQ(*cursor, '\0');

    // Tokens of 79 and 80 characters are both refused. A refusal still moves the cursor past the
    // comma and leaves the mask at 7, so the third call reaches AI, whose bit replaces the 7.
    std::string longToken(79, 'U');
    longToken.append(",").append(80, 'x').append(",AI");
    cursor = longToken.c_str();
    mask = 7;
    EXPECT_FALSE(shGetBitmask(cursor, mask));
    EXPECT_FALSE(shGetBitmask(cursor, mask));
    EXPECT_EQ(mask, 7u);
    EXPECT_TRUE(shGetBitmask(cursor, mask));
    EXPECT_EQ(mask, 0x00020000u);

    kswSetTraceMask(0);
    std::string longList(500, 'a');
    longList.append(",Input");
    shSetupTraceMask(longList.c_str(), nullptr);
    EXPECT_EQ(kswGetTraceMask(), 0x10000000u);
}

TEST_F(shTraceMaskTest, GameChannelsGetTheirTags)
{
    shAssignTraceMaskNames();
    EXPECT_STREQ(g_kswTraceCategoryStringTable[16], "[ UI ]    ");
    EXPECT_STREQ(g_kswTraceCategoryStringTable[19], "[ Shell ] ");
    EXPECT_STREQ(g_kswTraceCategoryStringTable[23], "[ ModelArc"); // tags are 10 characters
    EXPECT_STREQ(g_kswTraceCategoryStringTable[31], "[ Timing ]");
}
