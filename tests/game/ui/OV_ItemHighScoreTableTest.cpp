// The high-score table of the test screen "texts" (OV_MenuScreens.h) over the game's ten default
// entries: the agents' icons are 16 x 16 (the first) and 20 x 24 (the second); texts at scale 0.6.
#include "game/ui/OV_ItemHighScoreTable.h"

#include "game/frontend/saves/OV_MetaGameHighScores.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_MenuItemFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr const char* c_firstIcon = "/userinterface/common/iconquin";
constexpr const char* c_secondIcon = "/userinterface/common/iconWyck";

class ovItemHighScoreTableTest : public ovTest::MenuItemFixture
{
protected:
    void TearDown() override
    {
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    static ovItemHighScoreTable& Table() { return Get<ovItemHighScoreTable>("texts", "scores"); }
    std::vector<std::string> DrawTable()
    {
        m_device.Take();
        Table().Render();
        return m_device.Take();
    }
};

TEST_F(ovItemHighScoreTableTest, RowsStandOneTextHeightApartUnderTheHeading)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    const float h = Table().GetTextControl().GetHeightInPixels();
    ASSERT_FLOAT_EQ(h, 16.0f * 0.6f / 0.63f);
    const auto log = DrawTable();
    // The heading "a" to "e" in lime, then per row its place ("a" to "j"), name, rating and percentage;
    // the text control hangs each glyph below its position.
    const auto glyphs = Glyphs(log);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_FLOAT_EQ(glyphs[0].left, 60.0f);
    EXPECT_NEAR(glyphs[0].top, 448.0f - (280.0f + 1.5f * h), 1e-3f);
    EXPECT_EQ(glyphs[0].colour, ovUISystem::PackColour(g_colourLime));
    // The places "a" to "j" at 60, one height apart.
    std::vector<float> placeTops;
    for (const auto& glyph : glyphs)
        if (glyph.left == 60.0f && glyph.colour == ovUISystem::PackColour(g_colourWhite))
            placeTops.push_back(glyph.top);
    ASSERT_EQ(placeTops.size(), 10u);
    EXPECT_FLOAT_EQ(placeTops[0], 448.0f - 280.0f);
    for (size_t i = 1; i < placeTops.size(); ++i)
        EXPECT_NEAR(placeTops[i] - placeTops[i - 1], h, 2e-3f) << i;

    // Icons by the entries' agents, alternating; the second agent's on row 1 with its bottom on the row.
    const auto first = Rects(log, c_firstIcon);
    const auto second = Rects(log, c_secondIcon);
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), 5u);
    EXPECT_FLOAT_EQ(second[0].x0, 230.0f);
    EXPECT_FLOAT_EQ(second[0].x1, 250.0f);
    EXPECT_NEAR(second[0].y0, 280.0f - h + 24.0f, 1e-3f);
    EXPECT_NEAR(second[0].y1, 280.0f - h, 1e-3f);
    EXPECT_FLOAT_EQ(first[0].y1, 280.0f);
    EXPECT_FLOAT_EQ(first[0].y0 - first[0].y1, 16.0f);
    // The entries as read: the score kept as decimal text.
    EXPECT_EQ(Table().GetEntry(1).m_name, kswString("WYCK"));
    EXPECT_EQ(Table().GetEntry(9).m_score, kswString("2"));
    EXPECT_EQ(Table().GetIcon(ovMetaGameCharacter_None), nullptr);
    EXPECT_EQ(Table().GetIcon(static_cast<ovMetaGameCharacter>(7)), nullptr);
}

TEST_F(ovItemHighScoreTableTest, TheTableSlidesAWholeDisplayWidthWithItsScreen)
{
    struct Case
    {
        bool forwards;
        bool out;
        float seconds;
        float offset;
    };
    const float D = 640.0f;
    const Case cases[] = {
        {true, false, 0.25f, D / 2.0f},
        {false, false, 0.25f, -D / 2.0f},
        // A backward move-out at fraction 0.25 (0.375 s of 0.5 gone).
        {false, true, 0.375f, 0.75f * D},
        {true, true, 0.375f, -0.75f * D},
    };
    qkScreen& screen = ovTest::MenuScreens::Screen("texts");
    for (const Case& c : cases)
    {
        screen.SetTransition(qkTransition_Inactive);
        ovTest::MenuScreens::UI().SetTransitionForwards(c.forwards);
        ovTest::MenuScreens::Show("texts", c.out ? 1.0f : 0.0f);
        EXPECT_FLOAT_EQ(Table().GetSlideOffset(), c.out ? 0.0f : c.forwards ? D : -D);
        if (c.out)
            screen.SetTransition(qkTransition_MoveOut);
        ovTest::MenuScreens::System().Update(c.seconds);
        EXPECT_FLOAT_EQ(Table().GetSlideOffset(), c.offset) << c.forwards << c.out;
        // Everything moves with it, the heading included.
        const auto log = DrawTable();
        EXPECT_FLOAT_EQ(Glyphs(log)[0].left, 60.0f + c.offset);
        EXPECT_FLOAT_EQ(Rects(log, c_secondIcon)[0].x0, 230.0f + c.offset);
    }
}

TEST_F(ovItemHighScoreTableTest, EntriesAreReadAgainAtEveryMoveIn)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    const auto before = DrawTable();
    ovTest::MenuScreens::Screen("texts").SetTransition(qkTransition_Inactive);
    ovTest::MenuScreens::Show("texts", 1.0f);
    EXPECT_EQ(DrawTable(), before);
    kswString name;
    ovMetaGameCharacter character = ovMetaGameCharacter_None;
    EXPECT_EQ(ovMetaGameHighScores::GetHighScore(0, name, character), 200000);
    EXPECT_EQ(name, kswString("QUIN"));
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovMetaGameHighScores::GetHighScore(10, name, character);
        },
        "entry 10 outside 0 to 9");
}

} // namespace
