// The text items of the test screen "texts" (OV_MenuScreens.h): the sliding and cursor texts, the typed
// block, the text list, the string list and dummy, and the credits roll. The screen moves in over half a
// second; lines are 16 pixels high at scale 0.63 and 20 at the list's 0.7875.
#include "game/ui/OV_ItemLists.h"
#include "game/ui/OV_ItemTextScrolling.h"
#include "game/ui/OV_ItemTextTransitioning.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_MenuItemFixture.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"

#include "support/KSW_Fatal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

// The screens, the UI and the draw log come from the base fixture. Tests bring "texts" up with
// Show, step it with Update and read back the recorded glyphs. Two kinds of time are at work: the
// seconds handed to Update drive transitions, typing and scrolling, while the cursor's blink
// follows the host clock, which Advance moves.
class ovItemTextsTest : public ovTest::MenuItemFixture
{
protected:
    void TearDown() override
    {
        // Some tests turn the transition direction backwards on the shared UI. It is set forwards
        // again before the base fixture's own teardown, so the slides of later tests keep their
        // expected sign.
        ovTest::MenuScreens::UI().SetTransitionForwards(true);
        MenuItemFixture::TearDown();
    }

    template <typename Item>
    static Item& Item_(const char* name)
    {
        return Get<Item>("texts", name);
    }
    // Moves the host clock by the seconds converted to CPU cycles, the fraction of a cycle cut
    // off. It does not update the screens, so a test that needs both has to do both.
    static void Advance(double seconds)
    {
        hostClock::Advance(static_cast<uint64_t>(seconds * static_cast<double>(ee::c_cpuCyclesPerSecond)));
    }
    std::vector<ovTest::DrawnGlyph> DrawGlyphs(qkItem& item)
    {
        // The first Take throws away what earlier drawing left in the log, so the glyphs returned
        // belong to this one call of Render.
        m_device.Take();
        item.Render();
        return Glyphs(m_device.Take());
    }
    // The item read from a text block of its data in a screen "s" of a system of its own.
    qkItem* ReadItem(qkSystem& system, const std::string& item)
    {
        Write("host/t.tui", "~UISystem\n{\n\tVersion = 1\n\t~Screen \"s\"\n\t{\n\t\tVersion = 2\n\t\t\"\"\t2\t2\n" +
                                item + "\t}\n}\n");
        hrTextFileInputStream in("t.tui");
        hrSerialiser s(&in);
        system.LoadFromSerialiser(s);
        return system.GetScreen("s") != nullptr ? system.GetScreen("s")->GetItem("t") : nullptr;
    }
    // A block for ReadItem in which just the justification word varies, so that a failed read can
    // be put down to that word.
    static std::string SlidingText(const char* justification)
    {
        return std::string("\t\t~OVItemTextTransitioning \"t\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible \"\n"
                           "\t\t\t0\t0\t10\t10\n\t\t\t\"") +
               justification + "\"\t1\t0\n\t\t\t\"k\"\t\"bankgothic\"\n\t\t}\n";
    }
};

// Checks the resting place of both lines first, then the second line's place in each direction and
// state of the slide. The box runs from x 100 to x 300.
TEST_F(ovItemTextsTest, SlidingTextsJustifyTheirLinesAndSlideAWholeWidth)
{
    auto& text = Item_<ovItemTextTransitioning>("sliding");
    ovTest::MenuScreens::Show("texts");
    // "jj" is exactly as wide as the box: centred it starts at x0; "a" stands on the middle.
    ovTest::MenuScreens::System().Update(0.5f);
    auto glyphs = DrawGlyphs(text);
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_FLOAT_EQ(glyphs[0].left, 100.0f);
    // "a" is 10 wide in a box of 200: 100 + (200 - 10) / 2 = 195.
    EXPECT_FLOAT_EQ(glyphs[2].left, 195.0f);
    // The second line one height below the first, from the box's top (100 below the display's top).
    EXPECT_FLOAT_EQ(glyphs[2].top - glyphs[0].top, 16.0f);
    // The recorded top lies one line height below the top of the box: 100 + 16 = 116. The cursor
    // and list tests add their line height for the same reason.
    EXPECT_FLOAT_EQ(glyphs[0].top, 116.0f);

    struct Case
    {
        int32_t justification;
        bool forwards;
        qkTransition state;
        float p;
        float x; // of the second line's "a" (10 wide)
    };
    // The slide is 640 * (1 - p) pixels. Forwards, a text comes in from the right and leaves to
    // the left; backwards, both signs turn round. At p 0.5 that is 320 and at p 0.75 it is 160,
    // added to the resting x of "a": 100 left, 195 centred, 290 right (300 - 10).
    const Case cases[] = {
        {2, true, qkTransition_MoveIn, 0.0f, 290.0f + 640.0f},
        {0, true, qkTransition_MoveIn, 0.5f, 100.0f + 320.0f},
        {0, false, qkTransition_MoveIn, 0.5f, 100.0f - 320.0f},
        {0, true, qkTransition_MoveOut, 0.75f, 100.0f - 160.0f},
        {0, false, qkTransition_MoveOut, 0.75f, 100.0f + 160.0f},
        {1, true, qkTransition_Active, 0.0f, 195.0f},
    };
    qkScreen& screen = ovTest::MenuScreens::Screen("texts");
    for (const Case& c : cases)
    {
        // Going through inactive gives each case a fresh move-in, whatever state the one before it
        // ended in. The direction is chosen before that move-in begins.
        screen.SetTransition(qkTransition_Inactive);
        ovTest::MenuScreens::UI().SetTransitionForwards(c.forwards);
        screen.SetTransition(qkTransition_MoveIn);
        if (c.state == qkTransition_MoveOut)
            screen.SetTransition(qkTransition_MoveOut);
        ovTest::MenuScreens::System().Update(0.0f);
        if (c.state == qkTransition_Active)
            ovTest::MenuScreens::System().Update(1.0f);
        // The fraction counts from 0 while moving in and from 1 down while moving out.
        const float seconds = c.state == qkTransition_MoveOut ? (1.0f - c.p) * 0.5f : c.p * 0.5f;
        // Worked through: the move-in at p 0.5 takes 0.25 s, and the move-out at p 0.75 takes (1 -
        // 0.75) * 0.5 = 0.125 s. The active case has already been run to its end above, so it gets
        // no more time here.
        ovTest::MenuScreens::System().Update(c.state == qkTransition_Active ? 0.0f : seconds);
        ASSERT_EQ(text.GetTransition(), c.state);
        ASSERT_FLOAT_EQ(screen.GetTransitionFraction(), c.state == qkTransition_Active ? 1.0f : c.p);
        // No update lies between this call and the drawing, so a new justification has to take
        // effect without one.
        text.SetJustification(c.justification);
        glyphs = DrawGlyphs(text);
        ASSERT_EQ(glyphs.size(), 3u);
        // The first line fills the whole box and stands at the same x under all three
        // justifications, so the short second line is the one that tells them apart.
        EXPECT_FLOAT_EQ(glyphs[2].left, c.x) << c.justification << " " << c.p;
    }
}

// During the move-in a new text leaves the item without lines, and so without glyphs, until the
// next update wraps it. Code that reads GetLines straight after setting a text has to allow for
// that.
TEST_F(ovItemTextsTest, ATextSetWhileMovingInWaitsForTheNextUpdate)
{
    auto& text = Item_<ovItemTextTransitioning>("sliding");
    ovTest::MenuScreens::Show("texts");
    text.SetTextString("b");
    EXPECT_TRUE(text.GetLines().empty());
    EXPECT_TRUE(DrawGlyphs(text).empty());
    ovTest::MenuScreens::System().Update(0.1f);
    ASSERT_EQ(text.GetLines().size(), 1u);
    EXPECT_EQ(text.GetLines()[0]->text, kswString("b"));
    // While active a new text is wrapped at once.
    ovTest::MenuScreens::System().Update(1.0f);
    text.SetTextStringUsingKey("LIST_Two");
    EXPECT_EQ(text.GetLines().size(), 3u);
}

TEST_F(ovItemTextsTest, TheCursorBlinksAfterTheLastLineOrAloneAtTheStart)
{
    auto& cursor = Item_<ovItemTextTransitioningWithCursor>("cursor");
    ovTest::MenuScreens::Show("texts", 1.0f);
    ovTest::MenuScreens::System().Update(0.0f);
    // The mark was set at the move-in: the cursor hidden for the first quarter second.
    EXPECT_EQ(DrawGlyphs(cursor).size(), 1u);
    // 0.3 s is past the hidden quarter second, and the drawing below shows the cursor with no
    // update in between.
    Advance(0.3);
    auto glyphs = DrawGlyphs(cursor);
    ASSERT_EQ(glyphs.size(), 2u);
    // The cursor follows the 10-pixel "a" that starts at 100, hence 110.
    EXPECT_FLOAT_EQ(glyphs[1].left, 110.0f);
    // An empty text: the cursor alone at the box's left edge.
    cursor.SetTextString("");
    glyphs = DrawGlyphs(cursor);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_FLOAT_EQ(glyphs[0].left, 100.0f);
    EXPECT_FLOAT_EQ(glyphs[0].top, 300.0f + 16.0f);
    Advance(0.3);
    cursor.Update(0.0f);
    // 0.6 s after the mark the cursor is hidden again, and as the text is empty nothing at all is
    // drawn.
    EXPECT_TRUE(DrawGlyphs(cursor).empty());
}

TEST_F(ovItemTextsTest, JustificationWordsReadByTheFirstTheyHoldAndOthersAreFatal)
{
    // The words are searched for inside the string, so extra letters round them do no harm. Where
    // two are present, the order of the checks decides and not the place in the string:
    // "rightleft" reads as left although "right" stands first in it.
    const std::pair<const char*, int32_t> words[] = {
        {"left", 0}, {"xxcentreyy", 1}, {"right", 2}, {"rightleft", 0}, {"centre-right", 1}};
    for (const auto& [word, justification] : words)
    {
        // A system for each word keeps the items apart, and it lives to the end of the pass, as
        // long as the item is used.
        qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
        auto* text = qkItemCast<ovItemTextTransitioning>(ReadItem(system, SlidingText(word)));
        ASSERT_NE(text, nullptr) << word;
        EXPECT_EQ(text->GetJustification(), justification) << word;
    }
    // The block runs in a child process, so the fatal error ends that process and not the test
    // run. The message is matched as a regular expression, which is why its brackets are escaped.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
            ReadItem(system, SlidingText("middle"));
        },
        "ovItemTextTransitioning::serialiseData\\(\\) -- Invalid justification string 'middle'");
    // The setter takes 7 without complaint. The error comes when the item is written, because no
    // word stands for that number, so the message carries the number instead.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            auto& text = Item_<ovItemTextTransitioning>("sliding");
            text.SetJustification(7);
            hrTest::WriteBinaryBytes([&](hrSerialiser& s) { text.Serialise(s); });
        },
        "ovItemTextTransitioning::serialiseData\\(\\) -- Invalid justification string '7'");
}

TEST_F(ovItemTextsTest, WritingTwiceGivesTheSameBoxAndTheDataReadsBack)
{
    auto& text = Item_<ovItemTextTransitioning>("sliding");
    // In memory y counts upwards from the bottom of the 448-pixel display, in the data downwards
    // from the top: 448 - 100 = 348 and 448 - 200 = 248.
    EXPECT_FLOAT_EQ(text.GetBox().y0, 348.0f);
    EXPECT_FLOAT_EQ(text.GetBox().y1, 248.0f);
    auto write = [&]
    {
        std::string out(2048, '\0');
        hrTextMemoryOutputStream stream(out.data(), static_cast<int>(out.size()));
        hrSerialiser s(&stream);
        text.Serialise(s);
        // Cut to the length written, or the zero bytes left in the buffer would be part of the
        // strings compared.
        out.resize(static_cast<size_t>(stream.Tell()));
        return out;
    };
    const std::string first = write();
    // Writing has to turn the box into the data's coordinates without leaving it turned; otherwise
    // the second output, and the box checked at the end, would differ from the first.
    EXPECT_EQ(write(), first);
    EXPECT_NE(first.find("100\t100\t300\t200"), std::string::npos) << first;
    EXPECT_FLOAT_EQ(text.GetBox().y0, 348.0f);
}

TEST_F(ovItemTextsTest, TheTypedBlockTypesOnlyWhileActiveAndStartsAgainAtEachMoveIn)
{
    auto& typing = Item_<ovItemTextBlockTyping>("typing");
    // A quarter second is half of the move-in, so the item is not active yet and no character may
    // have been typed.
    ovTest::MenuScreens::Show("texts", 0.25f);
    EXPECT_EQ(typing.GetTextBlock().GetTypedChars(), 0u);
    EXPECT_TRUE(DrawGlyphs(typing).empty());
    // This update completes the move-in, and the 0.15 s after it are enough for one character.
    ovTest::MenuScreens::System().Update(0.25f);
    ovTest::MenuScreens::System().Update(0.15f);
    EXPECT_EQ(typing.GetTextBlock().GetTypedChars(), 1u);
    // "a" and the cursor, from the block's left edge.
    auto glyphs = DrawGlyphs(typing);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(glyphs[0].left, 100.0f);
    // A new text starts the typing over: its three lines are there at once, but no character of
    // them has been typed.
    typing.SetTextFromKey("LIST_Two");
    EXPECT_EQ(typing.GetTextBlock().GetLines().size(), 3u);
    EXPECT_EQ(typing.GetTextBlock().GetTypedChars(), 0u);

    ovTest::MenuScreens::Screen("texts").SetTransition(qkTransition_Inactive);
    EXPECT_FALSE(typing.GetTextBlock().HasBeenStarted());
    ovTest::MenuScreens::Show("texts", 0.25f);
    // Two lines again, not the three of "LIST_Two": the new move-in returns to the item's own text
    // and drops the one set by key.
    EXPECT_EQ(typing.GetTextBlock().GetLines().size(), 2u);
    EXPECT_EQ(typing.GetTextBlock().GetTypedChars(), 0u);
}

TEST_F(ovItemTextsTest, TheTextListStandsItsBlocksOneUnderTheOther)
{
    auto& list = Item_<ovItemTextList>("list");
    ASSERT_EQ(list.GetBlocks().size(), 2u);
    ovTest::MenuScreens::Show("texts", 1.0f);
    const auto glyphs = DrawGlyphs(list);
    ASSERT_EQ(glyphs.size(), 5u);
    // Lines 20 high: the first block's two from 100, the second's three from 140, all from x 100.
    std::vector<float> tops;
    for (const auto& glyph : glyphs)
    {
        tops.push_back(glyph.top);
        EXPECT_FLOAT_EQ(glyph.left, 100.0f);
    }
    const float h = 20.0f;
    // The second block starts where the two lines of the first end, 100 + 2 * 20 = 140. Each line
    // holds one glyph, so five glyphs give five tops.
    EXPECT_EQ(tops, (std::vector<float>{100.0f + h, 120.0f + h, 140.0f + h, 160.0f + h, 180.0f + h}));

    ovItemTextList empty;
    m_device.Take();
    empty.Render();
    // A list without blocks leaves the log wholly empty, so it sends no state changes to the
    // device either.
    EXPECT_TRUE(m_device.Take().empty());
}

TEST_F(ovItemTextsTest, StringListsRoundTripAndADummyTakesFocus)
{
    auto& strings = Item_<ovItemStringList>("strings");
    EXPECT_EQ(strings.GetStringList(), (std::vector<kswString>{"one", "two", "three"}));
    std::string out(1024, '\0');
    hrTextMemoryOutputStream stream(out.data(), static_cast<int>(out.size()));
    {
        hrSerialiser s(&stream);
        strings.Serialise(s);
    }
    out.resize(static_cast<size_t>(stream.Tell()));
    EXPECT_NE(out.find("\"one\"\n\t\"two\"\n\t\"three\"\n"), std::string::npos) << out;
    qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
    // Data that ends before the first string is valid and gives an empty list.
    auto* empty = qkItemCast<ovItemStringList>(ReadItem(
        system, "\t\t~OVItemStringList \"t\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible \"\n\t\t}\n"));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetStringList().empty());

    qkScreen& screen = ovTest::MenuScreens::Screen("texts");
    ovTest::MenuScreens::Show("texts", 1.0f);
    screen.SetFocusedItem("dummy");
    EXPECT_TRUE(Item_<ovItemDummy>("dummy").IsFocused());
    // Focus is kept in two places, the item's own flag and the screen's focused item, and both
    // have to agree.
    EXPECT_EQ(screen.GetFocusedItem(), screen.GetItem("dummy"));
}

TEST_F(ovItemTextsTest, ScrollingTextFilesReadIntoStyledLines)
{
    struct Case
    {
        std::string bytes;
        std::vector<std::pair<uint32_t, std::string>> lines; // empty: damaged
    };
    // The first character of a line is its style, 0 to 2, and the rest is its text. Lines end in
    // "\r\n" or "\n", and an ending after the last line adds no further line. A blank line still
    // needs its digit, so "1" is good while an empty line between two others is damage, as are an
    // empty file and the style 3.
    const Case cases[] = {
        {"0Hi\r\n2Ho", {{0, "Hi"}, {2, "Ho"}}},
        {"1", {{1, ""}}},
        {"0a\r\n1\r\n2b\r\n", {{0, "a"}, {1, ""}, {2, "b"}}},
        {"0a\n1b", {{0, "a"}, {1, "b"}}},
        {"", {}},
        {"3a", {}},
        {"0a\r\n\r\n1b", {}},
    };
    for (const Case& c : cases)
    {
        std::vector<ovItemTextScrollingLine> lines;
        const char* why = nullptr;
        EXPECT_EQ(ovItemTextScrolling::ParseLines(c.bytes.data(), c.bytes.size(), lines, why), !c.lines.empty())
            << c.bytes;
        std::vector<std::pair<uint32_t, std::string>> got;
        for (const auto& line : lines)
            got.emplace_back(line.m_style, line.m_text);
        // For damaged bytes this also checks that no lines are handed out: "0a\r\n\r\n1b" starts
        // with a good line, yet the list has to come back empty.
        EXPECT_EQ(got, c.lines) << c.bytes;
    }
}

TEST_F(ovItemTextsTest, TheCreditsRollAtOneDisplayHeightPerScreenTimeAndMoveOutAfterTheLastLine)
{
    auto& credits = Item_<ovItemTextScrolling>("credits");
    ovTest::MenuScreens::Show("texts", 0.25f);
    ASSERT_EQ(credits.GetLines().size(), 3u);
    // Style heights at 0.7, 0.8, 1.0 of the font's 16 pixels at 0.63; the first line starts below the
    // screen and nothing moves before the item is active.
    const float h0 = 0.7f * 16.0f / 0.63f;
    EXPECT_FLOAT_EQ(credits.GetStyle(0).m_lineHeight, h0);
    // One line height below the screen's bottom edge: 0.7 * 16 / 0.63 is about 17.78, so the
    // scroll starts at about -17.78.
    EXPECT_FLOAT_EQ(credits.GetScrollY(), -h0);
    ovTest::MenuScreens::System().Update(0.3f);
    ovTest::MenuScreens::System().Update(0.0f);
    ASSERT_EQ(credits.GetTransition(), qkTransition_Active);
    // 448 in 10 s: 44.8 pixels a second.
    const float y = credits.GetScrollY();
    // The item is updated directly, so just the roll advances and the screen's transition is left
    // alone.
    credits.Update(1.0f);
    EXPECT_NEAR(credits.GetScrollY(), y + 44.8f, 1e-3f);
    // "ab" (30 pixels at 0.63, 33.33 at 0.7) centred on 320; the empty line, then "cd" below it.
    auto glyphs = DrawGlyphs(credits);
    ASSERT_EQ(glyphs.size(), 4u);
    // Half of 33.33 is 16.67, and 320 - 16.67 = 303.33 is rounded up to the whole pixel 304.
    EXPECT_FLOAT_EQ(glyphs[0].left, std::ceil(320.0f - 0.7f * 30.0f / 0.63f / 2.0f));
    EXPECT_FLOAT_EQ(glyphs[0].top, 448.0f - std::ceil(credits.GetScrollY()));
    // The line heights 17.78 and 20.32 round up to 18 and 21, so "cd" stands 39 pixels below "ab".
    // The empty line has no glyphs but takes up its height.
    EXPECT_FLOAT_EQ(glyphs[2].top - glyphs[0].top, std::ceil(h0) + std::ceil(0.8f * 16.0f / 0.63f));
    EXPECT_EQ(glyphs[0].colour, 0xFFFFFFFFu);
    // One long update never runs past the last line: the item moves out.
    credits.Update(100.0f);
    // 100 s would scroll 4480 pixels, far past the text. The first line stops at 3, the number of
    // lines and one past the last index, which leaves nothing to draw.
    EXPECT_EQ(credits.GetFirstLine(), 3u);
    EXPECT_EQ(credits.GetTransition(), qkTransition_MoveOut);
    EXPECT_TRUE(DrawGlyphs(credits).empty());
}

TEST_F(ovItemTextsTest, BackPlaysCancelAndEndsTheRoll)
{
    auto& credits = Item_<ovItemTextScrolling>("credits");
    ovTest::MenuScreens::Show("texts", 1.0f);
    // Empties the sound list, so that sounds from bringing the screen up are not counted below.
    Sounds();
    for (qkInput input : {qkInput_Up, qkInput_Down, qkInput_Left, qkInput_Right, qkInput_Accept})
        EXPECT_EQ(credits.ProcessInput(input, 0), nullptr);
    EXPECT_EQ(credits.GetTransition(), qkTransition_Active);
    EXPECT_EQ(Sounds(), SoundList{});
    // Back returns null just as the ignored inputs do; its effect shows in the sound and in the
    // move-out.
    EXPECT_EQ(credits.ProcessInput(qkInput_Back, 0), nullptr);
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Cancel});
    EXPECT_EQ(credits.GetTransition(), qkTransition_MoveOut);
}

TEST_F(ovItemTextsTest, ABrokenRollIsFatalNamingItOrMovesOutAtOnce)
{
    // A null second entry means the file is never written, which makes it the missing one. The
    // last file has a good first line and then a style out of range.
    const std::pair<const char*, const char*> files[] = {
        {"missing.txt", nullptr}, {"empty.txt", ""}, {"style.txt", "0a\r\n9b"}};
    for (const auto& [name, bytes] : files)
    {
        if (bytes != nullptr)
            Write(std::string("host/") + name, bytes);
        const std::string item = std::string("\t\t~OVItemTextScrolling \"t\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible "
                                             "\"\n\t\t\t\"") +
                                 name + "\"\t10\n\t\t}\n";
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(),
                                ovTest::MenuScreens::UI().GetScreenFactory());
                ReadItem(system, item)->SetTransition(qkTransition_MoveIn);
            },
            std::string("ovItemTextScrolling \"t\": the text \"") + name);
        // With damage not fatal the same item survives its move-in, and its first update sends it
        // out again, so a broken text cannot hold the screen.
        kswSetDamageIsFatal(false);
        qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
        qkItem* scrolling = ReadItem(system, item);
        scrolling->SetTransition(qkTransition_MoveIn);
        scrolling->Update(0.1f);
        EXPECT_EQ(scrolling->GetTransition(), qkTransition_MoveOut) << name;
        scrolling->SetTransition(qkTransition_Inactive);
        // The setting is global. The next pass and the check after the loop expect a fatal error,
        // so it has to be on again by then.
        kswSetDamageIsFatal(true);
    }
    // A screen time of 0 is damage too.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
            ReadItem(system, "\t\t~OVItemTextScrolling \"t\"\n\t\t{\n\t\t\tVersion = 1:1\n\t\t\t\"visible \"\n"
                             "\t\t\t\"credits.txt\"\t0\n\t\t}\n")
                ->SetTransition(qkTransition_MoveIn);
        },
        "needs a screen time above 0");
}

} // namespace
