// The texts and the heading of the test screen "items": the text "bb" centred, the flashing text "c" on
// for 0.5 s and off for 0.25 s, and the heading "K", "I", "G" (100, 80 and 60 pixels at its scale 0.5,
// " ] " 20) of which two sections lead. The screen moves in over half a second.
#include "game/ui/OV_ItemText.h"

#include "tests/game/support/OV_MenuItemFixture.h"

#include "files/HR_FileStream.h"

#include <gtest/gtest.h>

namespace
{

class ovItemTextTest : public ovTest::MenuItemFixture
{
protected:
    void TearDown() override
    {
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    static void Advance(double seconds)
    {
        hostClock::Advance(static_cast<uint64_t>(seconds * static_cast<double>(ee::c_cpuCyclesPerSecond)));
    }
    std::vector<std::string> DrawItem(qkItem& item)
    {
        m_device.Take();
        item.Render();
        return m_device.Take();
    }
    // The left edges of the heading's three texts as drawn (each separator is three glyphs).
    std::vector<float> SectionsAt(qkItem& heading)
    {
        const auto glyphs = Glyphs(DrawItem(heading));
        std::vector<float> lefts;
        for (size_t i = 0; i < glyphs.size(); i += 4)
            lefts.push_back(glyphs[i].left);
        return lefts;
    }
    // A heading of the counts and keys read from text, on the screen "items".
    std::unique_ptr<ovItemHeading> Heading(const char* counts, const char* keys = c_keys)
    {
        Write("host/heading.tui", std::string("~OVItemHeading\n{\n\tVersion = 1:1\n\t\"visible \"\n\t") +
                                      counts + "\n\t" + keys + "\n}\n");
        auto heading = std::make_unique<ovItemHeading>();
        heading->Initialise(&ovTest::MenuScreens::Screen("items"), &m_headingName);
        hrTextFileInputStream stream("heading.tui");
        hrSerialiser ser(&stream);
        heading->Serialise(ser);
        EXPECT_TRUE(ser.Good());
        return heading;
    }

    static ovItemHeading& TheHeading() { return Get<ovItemHeading>("items", "heading"); }
    static ovItemTextFlashing& Press() { return Get<ovItemTextFlashing>("items", "press"); }

    static constexpr const char* c_keys = "\"HEAD_One\"\t\"HEAD_Two\"\t\"HEAD_Three\"";
    const kswString m_headingName = "h";
};

TEST_F(ovItemTextTest, ATextMovesInActiveAndDrawsAdditivelyWithItsOwnCallbackPutBack)
{
    ovTest::MenuScreens::Show("items");
    auto& title = Get<ovItemText>("items", "title");
    EXPECT_EQ(title.GetTransition(), qkTransition_Active);
    ASSERT_NE(title.GetFont(), nullptr);
    EXPECT_EQ(title.GetStyle().m_type, spxText2DStyle::TextStyleType_Wrapped);
    title.SetFocused(true);
    const auto log = DrawItem(title);
    // Two glyphs "bb", no focused prefix; the glyphs added.
    EXPECT_EQ(Glyphs(log).size(), 2u);
    EXPECT_NE(std::find(log.begin(), log.end(), "SetRenderState 8 4"), log.end());
    EXPECT_EQ(title.GetRenderer().GetGlyphRenderCallback(), nullptr);
    // A new key and its text, aligned again.
    title.SetTextFromKeyAndRejustify("MAIN_Options");
    EXPECT_EQ(*title.GetText(), kswString("e"));
    EXPECT_EQ(*title.GetTextLabel(), kswString("MAIN_Options"));
}

TEST_F(ovItemTextTest, AFlashingTextFollowsTheClockThroughItsCycles)
{
    ovTest::MenuScreens::Show("items");
    ASSERT_FLOAT_EQ(Press().GetOnTime(), 0.5f);
    ASSERT_FLOAT_EQ(Press().GetOffTime(), 0.25f);
    EXPECT_TRUE(Press().IsVisibleNow());
    // Seconds since the last step, and whether the text shows then; the cycle restarts at 0.75.
    const struct
    {
        double after;
        bool visible;
    } steps[] = {{0.2, true},  {0.29, true}, {0.02, false}, {0.2, false},
                 {0.05, true}, {0.45, true}, {0.1, false}};
    for (const auto& step : steps)
    {
        Advance(step.after);
        ovTest::MenuScreens::System().Update(0.0f);
        EXPECT_EQ(Press().IsVisibleNow(), step.visible) << step.after;
        EXPECT_EQ(Glyphs(DrawItem(Press())).size(), step.visible ? 1u : 0u) << step.after;
    }
    // With both times 0 every update restarts the cycle, visible.
    Press().SetTimes(0.0f, 0.0f);
    for (int i = 0; i < 3; ++i)
    {
        Advance(0.3);
        ovTest::MenuScreens::System().Update(0.0f);
        EXPECT_TRUE(Press().IsVisibleNow());
    }
    // Hidden from inactive on.
    ovTest::MenuScreens::Screen("items").SetTransition(qkTransition_Inactive);
    EXPECT_FALSE(Press().IsVisibleNow());
}

TEST_F(ovItemTextTest, HeadingSectionsStandApartBySeparators)
{
    ovTest::MenuScreens::Show("items", 1.0f);
    const float widths[] = {100.0f, 80.0f, 60.0f};
    const float xs[] = {70.0f, 190.0f, 290.0f};
    ASSERT_EQ(TheHeading().GetSectionCount(), 3u);
    for (uint32_t i = 0; i < 3; ++i)
    {
        EXPECT_FLOAT_EQ(TheHeading().GetSection(i).m_width, widths[i]) << i;
        EXPECT_FLOAT_EQ(TheHeading().GetSection(i).m_x, xs[i]) << i;
    }
    const auto log = DrawItem(TheHeading());
    const auto glyphs = Glyphs(log);
    ASSERT_EQ(glyphs.size(), 3u + 6u);
    // The separators' ']' after each of the first two sections.
    EXPECT_FLOAT_EQ(glyphs[2].left, 175.0f);
    EXPECT_FLOAT_EQ(glyphs[6].left, 275.0f);
    // Section 0 lime, the rest white (the faded effect keeps the left half of the display as it is).
    EXPECT_EQ(glyphs[0].colour, ovUISystem::PackColour(g_colourLime));
    EXPECT_EQ(glyphs[4].colour, ovUISystem::PackColour(g_colourWhite));
}

TEST_F(ovItemTextTest, LeadingSectionsSlideOffWhileMovingInForwards)
{
    ovTest::MenuScreens::Show("items");
    EXPECT_EQ(SectionsAt(TheHeading()), (std::vector<float>{-220.0f, -100.0f, 70.0f}));
    ovTest::MenuScreens::System().Update(0.375f);
    EXPECT_EQ(SectionsAt(TheHeading()), (std::vector<float>{-75.0f, 45.0f, 180.0f}));
    ovTest::MenuScreens::System().Update(0.5f);
    EXPECT_EQ(SectionsAt(TheHeading()), (std::vector<float>{70.0f, 190.0f, 290.0f}));

    // Moving in backwards, nothing until active.
    ovTest::MenuScreens::Screen("items").SetTransition(qkTransition_Inactive);
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    ovTest::MenuScreens::Screen("items").SetTransition(qkTransition_MoveIn);
    EXPECT_TRUE(Glyphs(DrawItem(TheHeading())).empty());
    // A forced reveal stands at rest during the move.
    ovTest::MenuScreens::UI().SetTransitionForwards(true);
    TheHeading().ForceRevealDuringTransition();
    EXPECT_EQ(SectionsAt(TheHeading()), (std::vector<float>{70.0f, 190.0f, 290.0f}));
}

TEST_F(ovItemTextTest, HeadingCountsFromTheData)
{
    ovTest::MenuScreens::Show("items");
    // Leading count 0 never slides; a leading count past the sections is held to them; no sections
    // draw nothing.
    const struct
    {
        const char* counts;
        uint32_t sections;
        uint32_t leading;
        const char* keys;
        std::vector<float> at;
    } cases[] = {{"3\t0", 3, 0, c_keys, {70.0f, 190.0f, 290.0f}},
                 {"3\t7", 3, 3, c_keys, {-300.0f, -180.0f, -80.0f}},
                 {"0\t2", 0, 0, "", {}}};
    for (const auto& c : cases)
    {
        auto heading = Heading(c.counts, c.keys);
        EXPECT_EQ(heading->GetSectionCount(), c.sections) << c.counts;
        EXPECT_EQ(heading->GetLeadingCount(), c.leading) << c.counts;
        heading->SetTransition(qkTransition_MoveIn);
        EXPECT_EQ(SectionsAt(*heading), c.at) << c.counts;
        heading->SetTransition(qkTransition_Inactive);
    }
}

TEST_F(ovItemTextTest, TooManySectionsAreDamage)
{
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Heading("33\t0");
        },
        "ovItemHeading \"h\": 33 sections is damaged data");
    kswSetDamageIsFatal(false);
    Write("host/heading.tui", "~OVItemHeading\n{\n\tVersion = 1:1\n\t\"visible \"\n\t4000000000\t1\n}\n");
    ovItemHeading heading;
    hrTextFileInputStream stream("heading.tui");
    hrSerialiser ser(&stream);
    heading.Serialise(ser);
    EXPECT_FALSE(ser.Good());
    EXPECT_EQ(heading.GetSectionCount(), 0u);
    kswSetDamageIsFatal(true);
}

} // namespace
