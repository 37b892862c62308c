// The drum menu and the label of the test screen "texts" (OV_MenuScreens.h): the drum of "a" to "d"
// (10 to 40 pixels at 0.63, lines 16 high, 10 apart) at (200, 200) with 1.5 lines above and below, its
// help texts "e" to "h" in the status bar; the label "j" (100 pixels) centred at (320, 100) on the
// 512 x 256 controller texture. Brackets are 10 x 20, arrows 16 x 8, highlights 8 x 16.
#include "game/ui/OV_ItemMenuScrolling.h"
#include "game/ui/OV_ItemStatusBar.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_MenuItemFixture.h"

#include "files/HR_FileStream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

constexpr const char* c_drumLine = "/userinterface/statusbar/but_line_sml_vline";

class ovItemMenuScrollingTest : public ovTest::MenuItemFixture
{
protected:
    void TearDown() override
    {
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    static ovItemMenuScrolling& Drum() { return Get<ovItemMenuScrolling>("texts", "drum"); }
    static ovItemLabel& Label() { return Get<ovItemLabel>("texts", "label"); }
    static const char* HelpShown() { return Get<ovItemStatusBar>("texts", "StatusBar").GetTextShown(); }
    std::vector<std::string> DrawItem(qkItem& item)
    {
        m_device.Take();
        item.Render();
        return m_device.Take();
    }
    // A drum "t" of the choices "a" to the count's letter, read into a screen of its own and moved in.
    ovItemMenuScrolling* ReadDrum(qkSystem& system, int count, const char* above, const char* below)
    {
        std::string choices;
        for (int i = 0; i < count; ++i)
            choices += std::string("\t\t\t\"") + static_cast<char>('a' + i) + "\"\t\"\"\n";
        Write("host/t.tui", "~UISystem\n{\n\tVersion = 1\n\t~Screen \"s\"\n\t{\n\t\tVersion = 2\n\t\t\"t\"\t2\t2\n"
                            "\t\t~OVItemMenuScrolling \"t\"\n\t\t{\n\t\t\tVersion = 1:4:1\n\t\t\t\"active visible \"\n"
                            "\t\t\t\"@top\"\t\"@bottom\"\t\"\"\t\"\"\n\t\t\t200\t200\t-1\t0\n\t\t\t" +
                                std::to_string(count) + "\n" + choices + "\t\t\t" + above + "\t" + below +
                                "\n\t\t\t10\n\t\t}\n\t}\n}\n");
        hrTextFileInputStream in("t.tui");
        hrSerialiser s(&in);
        EXPECT_TRUE(system.LoadFromSerialiser(s));
        auto* drum = qkItemCast<ovItemMenuScrolling>(system.GetScreen("s")->GetItem("t"));
        if (drum != nullptr)
        {
            if (count > 0)
                drum->SetCurrentChoice(0);
            drum->SetTransition(qkTransition_MoveIn);
        }
        return drum;
    }
    std::vector<int> Slots(ovItemMenuScrolling& drum)
    {
        drum.MakeChoiceList();
        std::vector<int> slots;
        for (int i = 0; i < drum.GetSlotCount(); ++i)
            slots.push_back(drum.GetSlot(i));
        return slots;
    }
};

TEST_F(ovItemMenuScrollingTest, UpAndDownRollTheDrumRoundInAQuarterSecond)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    ASSERT_EQ(Drum().GetCurrentChoice(), 0);
    EXPECT_STREQ(HelpShown(), "e");
    Sounds();
    // Up at 0 of four rolls to 3 and answers the menu's first response at once.
    EXPECT_STREQ(Drum().ProcessInput(qkInput_Up, 0), "@top");
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Navigate});
    EXPECT_EQ(Drum().GetState(), ovItemMenuScrolling::State_Rolling);
    EXPECT_EQ(Drum().GetTarget(), 3);
    // Input other than accept and back waits for the roll.
    EXPECT_EQ(Drum().ProcessInput(qkInput_Down, 0), nullptr);
    EXPECT_EQ(Drum().GetTarget(), 3);
    Drum().Update(0.2f);
    EXPECT_EQ(Drum().GetCurrentChoice(), 0);
    Drum().Update(0.05f);
    EXPECT_EQ(Drum().GetState(), ovItemMenuScrolling::State_Waiting);
    EXPECT_EQ(Drum().GetCurrentChoice(), 3);
    EXPECT_STREQ(HelpShown(), "h");
    // Down at the last rolls to the first.
    EXPECT_STREQ(Drum().ProcessInput(qkInput_Down, 0), "@bottom");
    Drum().Update(0.25f);
    EXPECT_EQ(Drum().GetCurrentChoice(), 0);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Navigate});
}

TEST_F(ovItemMenuScrollingTest, AcceptMidRollJumpsToTheTargetAndReportsIt)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    Drum().ProcessInput(qkInput_Down, 0);
    Drum().Update(0.1f);
    Drum().ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(Drum().GetCurrentChoice(), 1);
    EXPECT_EQ(Drum().GetTarget(), -1);
    EXPECT_STREQ(HelpShown(), "f");
    EXPECT_TRUE(Drum().HasSelectionBeenMade());
    EXPECT_FALSE(Drum().HasSelectionBeenMade());
    // Back decides too, and only UndoCancel takes it back; an unavailable choice is still accepted.
    Drum().ProcessInput(qkInput_Back, 0);
    EXPECT_TRUE(Drum().WasCancelPressed());
    Drum().UndoSelection();
    EXPECT_TRUE(Drum().WasCancelPressed());
    Drum().UndoCancel();
    Drum().SetChoiceAvailable(1, false);
    Drum().ProcessInput(qkInput_Accept, 0);
    EXPECT_EQ(Drum().GetState(), ovItemMenuScrolling::State_Selected);
    Drum().UndoSelection();
    EXPECT_EQ(Drum().GetState(), ovItemMenuScrolling::State_Waiting);
    ovTest::MenuScreens::Screen("texts").SetTransition(qkTransition_Inactive);
    EXPECT_EQ(Drum().GetState(), ovItemMenuScrolling::State_NotInUse);
}

TEST_F(ovItemMenuScrollingTest, LinesAboveAndBelowSetTheSlotsAndTheWindow)
{
    struct Case
    {
        int choices;
        const char* above;
        const char* below;
        std::vector<int> slots;
        float top, bottom;
    };
    // h 16, gap 10, y 200.
    const Case cases[] = {
        {4, "1.5", "1.5", {1, 2, 3, 0, 1, 2, 3}, 200.0f + 16.0f + 26.0f + 10.0f + 8.0f, 200.0f - 26.0f - 10.0f - 8.0f},
        {4, "1", "1", {2, 3, 0, 1, 2}, 200.0f + 16.0f + 26.0f + 4.0f, 200.0f - 26.0f - 6.0f},
        {2, "3", "3", {0, 1, 0, 1, 0, 1, 0, 1, 0}, 200.0f + 16.0f + 78.0f + 4.0f, 200.0f - 78.0f - 6.0f},
        // Nothing below the current choice when lines below is not above 0.
        {4, "1", "0", {2, 3, 0, -1}, 246.0f, 194.0f},
        {4, "1", "-2", {2, 3, 0, -1}, 246.0f, 194.0f},
    };
    for (const Case& c : cases)
    {
        qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
        ovItemMenuScrolling* drum = ReadDrum(system, c.choices, c.above, c.below);
        ASSERT_NE(drum, nullptr);
        EXPECT_EQ(Slots(*drum), c.slots) << c.above << " " << c.below;
        EXPECT_FLOAT_EQ(drum->GetWindowTop(), c.top) << c.above;
        EXPECT_FLOAT_EQ(drum->GetWindowBottom(), c.bottom) << c.below;
        EXPECT_FLOAT_EQ(drum->GetCentreLine(), 208.0f);
        drum->Render();
        drum->SetTransition(qkTransition_Inactive);
    }
}

TEST_F(ovItemMenuScrollingTest, TheDrumDrawsInsideItsWindowAndFadesTowardsItsEdges)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    spDeviceViewport whole;
    whole.width = 640;
    whole.height = 448;
    m_device.SetViewport(whole);
    const auto log = DrawItem(Drum());
    // The window from 260 down to 156: rows 188 to 292 of the display; the viewport set back after.
    auto viewport = std::find(log.begin(), log.end(), "SetViewport 0 188 640 104");
    ASSERT_NE(viewport, log.end());
    EXPECT_NE(std::find(viewport + 1, log.end(), "SetViewport 0 0 640 448"), log.end());
    EXPECT_EQ(Drum().GetWindowViewport().depthMax, 1.0f);
    // Seven bars 95 wide from x 200, 26 apart, the current one's middle at 208 and white, its neighbours
    // faded from the centre line.
    const auto lines = Rects(log, c_drumLine);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ((std::vector<float>{lines[3].x0, lines[3].y0, lines[3].x1, lines[3].y1}),
              (std::vector<float>{200.0f, 218.0f, 295.0f, 198.0f}));
    EXPECT_FLOAT_EQ(lines[0].y0, 218.0f + 78.0f);
    EXPECT_EQ(lines[3].colour, ovUISystem::PackColour(g_colourWhite));
    spColor faded = g_colourWhite;
    // The line above: its y 226 is 18 above the centre line of a 52 tall upper half.
    Drum().ColourInterpolate(g_colourDarkBlue, g_colourPaleBlue, (260.0f - 226.0f) / (260.0f - 208.0f), faded);
    EXPECT_EQ(lines[2].colour, ovUISystem::PackColour(faded));
    // The texts centred on the bars: "a" (10) at 242.
    const auto glyphs = Glyphs(log);
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_FLOAT_EQ(glyphs[3].left, 242.0f);
    // Arrows over the window's edges, the lower one flipped; marks 20 beside the bars.
    const auto arrows = Rects(log, "/userinterface/menus/up_dn_arrow");
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ((std::vector<float>{arrows[0].x0, arrows[0].y0, arrows[0].x1, arrows[0].y1, arrows[1].v0}),
              (std::vector<float>{239.5f, 267.0f, 255.5f, 260.0f, 1.0f}));
    const auto marks = Rects(log, "/userinterface/menus/smlhilite");
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ((std::vector<float>{marks[0].x0, marks[0].y0, marks[0].x1, marks[0].y1}),
              (std::vector<float>{172.0f, 214.0f, 180.0f, 198.0f}));
    EXPECT_FLOAT_EQ(marks[1].x0, 200.0f + 95.0f + 28.0f);
}

TEST_F(ovItemMenuScrollingTest, ARollMovesTheBarsAndTheSlideFollowsTheScreen)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    Drum().ProcessInput(qkInput_Down, 0);
    Drum().Update(0.125f);
    // Half-way to the next choice the drum stands 13 higher.
    auto lines = Rects(DrawItem(Drum()), c_drumLine);
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_FLOAT_EQ(lines[3].y0, 218.0f + 13.0f);
    Drum().Update(0.125f);
    Drum().ProcessInput(qkInput_Up, 0);
    Drum().Update(0.125f);
    lines = Rects(DrawItem(Drum()), c_drumLine);
    EXPECT_FLOAT_EQ(lines[3].y0, 218.0f - 13.0f);

    ovTest::MenuScreens::Screen("texts").SetTransition(qkTransition_Inactive);
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    ovTest::MenuScreens::Show("texts", 0.125f);
    EXPECT_FLOAT_EQ(Drum().GetSlide(), -0.75f);
    lines = Rects(DrawItem(Drum()), c_drumLine);
    EXPECT_FLOAT_EQ(lines[3].x0, 200.0f - 480.0f);
}

TEST_F(ovItemMenuScrollingTest, WithoutChoicesTheFrameIsDrawnAndNoInputTaken)
{
    qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
    ovItemMenuScrolling* drum = ReadDrum(system, 0, "1.5", "1.5");
    ASSERT_NE(drum, nullptr);
    Sounds();
    for (qkInput input : {qkInput_Up, qkInput_Down, qkInput_Accept, qkInput_Back, qkInput_Left})
        EXPECT_EQ(drum->ProcessInput(input, 0), nullptr);
    EXPECT_EQ(drum->GetState(), ovItemMenuScrolling::State_Waiting);
    EXPECT_EQ(Sounds(), SoundList{});
    const auto log = DrawItem(*drum);
    EXPECT_TRUE(Rects(log, c_drumLine).empty());
    EXPECT_EQ(Rects(log, "/userinterface/menus/up_dn_arrow").size(), 2u);
    drum->SetTransition(qkTransition_Inactive);
}

TEST_F(ovItemMenuScrollingTest, MoreThan32LinesAboveOrBelowAreDamage)
{
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
            ReadDrum(system, 4, "1", "1000");
        },
        "ovItemMenuScrolling \"t\": 1000 lines above or below is damaged data");
    kswSetDamageIsFatal(false);
    qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
    ovItemMenuScrolling* drum = ReadDrum(system, 4, "1e30", "1");
    ASSERT_NE(drum, nullptr);
    EXPECT_EQ(drum->GetSlotCount(), 4);
    drum->SetTransition(qkTransition_Inactive);
    kswSetDamageIsFatal(true);
}

TEST_F(ovItemMenuScrollingTest, ALabelFramesItsTextWithThreePieces)
{
    ovTest::MenuScreens::Show("texts", 1.0f);
    struct Piece
    {
        int index;
        float x, width;
    };
    // Caps 14 and 16 wide, all 16 high; the middle 40 wider than the 100-pixel text.
    for (const Piece& p : {Piece{0, 236.0f, 14.0f}, Piece{1, 250.0f, 140.0f}, Piece{2, 390.0f, 16.0f}})
    {
        EXPECT_FLOAT_EQ(Label().GetPiece(p.index).m_position.x, p.x) << p.index;
        EXPECT_FLOAT_EQ(Label().GetPiece(p.index).m_size.x, p.width) << p.index;
        EXPECT_FLOAT_EQ(Label().GetPiece(p.index).m_size.y, 16.0f);
    }
    EXPECT_FLOAT_EQ(Label().GetTextPosition().x, 270.0f);
    const auto log = DrawItem(Label());
    const auto pieces = Rects(log, "/userinterface/common/controller");
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ((std::vector<float>{pieces[1].x0, pieces[1].y0, pieces[1].x1, pieces[1].y1, pieces[1].u0, pieces[1].u1}),
              (std::vector<float>{250.0f, 92.0f, 390.0f, 108.0f, 0.046875f, 0.34375f}));
    const auto glyphs = Glyphs(log);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_FLOAT_EQ(glyphs[0].left, 270.0f);
    EXPECT_FLOAT_EQ(glyphs[0].right, 370.0f);
    // A new text refits the middle round the anchor.
    Label().SetText(kswString("e"));
    EXPECT_FLOAT_EQ(Label().GetPiece(1).m_size.x, 90.0f);
    EXPECT_FLOAT_EQ(Label().GetPiece(1).m_position.x, 275.0f);
    EXPECT_FLOAT_EQ(Label().GetTextPosition().x, 295.0f);

    // Moving in backwards it starts a display width to the left.
    ovTest::MenuScreens::Screen("texts").SetTransition(qkTransition_Inactive);
    ovTest::MenuScreens::UI().SetTransitionForwards(false);
    ovTest::MenuScreens::Show("texts", 0.0f);
    EXPECT_FLOAT_EQ(Label().GetSlide(), -640.0f);
    ovTest::MenuScreens::System().Update(0.25f);
    EXPECT_FLOAT_EQ(Label().GetSlide(), -320.0f);
    ovTest::MenuScreens::System().Update(0.5f);
    EXPECT_FLOAT_EQ(Label().GetSlide(), 0.0f);
}

TEST_F(ovItemMenuScrollingTest, LabelJustificationWordsMatchExactly)
{
    auto read = [this](const char* word)
    {
        qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
        Write("host/l.tui", std::string("~UISystem\n{\n\tVersion = 1\n\t~Screen \"s\"\n\t{\n\t\tVersion = 2\n"
                                        "\t\t\"\"\t2\t2\n\t\t~OVItemLabel \"l\"\n\t\t{\n\t\t\tVersion = 1:1\n"
                                        "\t\t\t\"visible \"\n\t\t\t\"LBL_Text\"\n\t\t\t100\t100\t") +
                                word + "\n\t\t\t1\n\t\t}\n\t}\n}\n");
        hrTextFileInputStream in("l.tui");
        hrSerialiser s(&in);
        system.LoadFromSerialiser(s);
        auto* label = qkItemCast<ovItemLabel>(system.GetScreen("s")->GetItem("l"));
        label->SetTransition(qkTransition_MoveIn);
        const float left = label->GetPiece(0).m_position.x;
        label->SetTransition(qkTransition_Inactive);
        return left;
    };
    // The left cap at the anchor, before the middle, before the right cap.
    EXPECT_FLOAT_EQ(read("Left"), 100.0f);
    EXPECT_FLOAT_EQ(read("Right"), 100.0f - 16.0f - (40.0f + 100.0f / 0.63f) - 14.0f);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            read("left");
        },
        "ovItemLabel::serialiseData\\(\\) -- 'left': Justification type invalid");
}

} // namespace
