// The globe's text panels over the recording device, the virtual clock and a seeded shRandom: the
// globe data file in both forms and its damage, the panels' delays, opening, typing and scrolling, what
// is drawn as a panel opens, and the equaliser and crosshair.
#include "tests/game/support/OV_GlobeBackdrop.h"

#include "render/device/SP_Immediate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace
{

// What a panel should hold after one typing step: the characters typed in its lowest visible line,
// the number of lines visible, and the body line that stands at the top.
struct Typed
{
    uint32_t typed;
    uint32_t visible;
    uint32_t first;
};

class ovUIGlobeTextTest : public ovTest::GlobeFixture
{
protected:
    // Shutdown is called without a check because some tests end with no instance left. The damage
    // setting is global, so it is put back to fatal for the tests that follow, even if one stopped
    // halfway.
    void TearDown() override
    {
        ovUIGlobeText::Shutdown();
        kswSetDamageIsFatal(true);
        GlobeFixture::TearDown();
    }
    // The path carries no extension: the loader picks the binary form, .bgd, or the text form,
    // .tgd. With binaryOnly set the text form is not tried.
    static ovUIGlobeText& Start(bool noResources = false, bool binaryOnly = false)
    {
        ovUIGlobeText::Startup("/userinterface/globedata/globedata", noResources, binaryOnly);
        return *ovUIGlobeText::GetInstance();
    }
    void WriteText(const std::string& text) { Write(std::string(c_dataFile) + ".tgd", text); }
    void WriteLocations(ovTest::GlobeLocations& locations) { WriteText(ovTest::GlobeDataText(locations)); }
    // Runs one update after the seconds pass.
    static void Step(ovUIGlobeText& text, float seconds)
    {
        // The clock moves before the update, so code that reads the clock and code that uses the
        // given seconds see the same time pass.
        Advance(seconds);
        text.Update(seconds);
    }
    // Glyphs drawn in the log: each a pair of corners in one primitive line.
    static int Glyphs(const std::vector<std::string>& log)
    {
        int count = 0;
        // Every glyph puts two corners in the line, each with one opening bracket, so half the
        // brackets is the number of glyphs. The cursor counts as a glyph too.
        for (const std::string& line : log)
            if (line.rfind("RenderPrimitive", 0) == 0)
                count += static_cast<int>(std::count(line.begin(), line.end(), '(')) / 2;
        return count;
    }
    static std::vector<std::string> Starting(const std::vector<std::string>& log, const char* prefix)
    {
        std::vector<std::string> lines;
        for (const std::string& line : log)
            if (line.rfind(prefix, 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // The log line of a rectangle from one immediate-mode corner to the other.
    static std::string RectLine(float x0, float y0, float x1, float y1, float v1 = 1.0f)
    {
        // The mapping holds the scales for x and y in its first two places and the offsets in the
        // last two. The result has to match the device's text to the character, so the numbers go
        // through %g just as they appear in the log. v1 is the last texture coordinate, 0.95 for
        // the frame's horizontal edges.
        float m[4];
        spImmediate::GetCoordinateMapping(m);
        const auto x = [&m](float v) { return static_cast<double>(m[2] + v * m[0]); };
        const auto y = [&m](float v) { return static_cast<double>(m[3] + v * m[1]); };
        char line[160];
        std::snprintf(line, sizeof(line), "RenderRect %g %g %g %g %08x %g %g %g %g", x(x0), y(y0), x(x1), y(y1),
                      c_ovUIGlobeText_VertColourFifteen, 0.0, 0.0, 1.0, static_cast<double>(v1));
        return line;
    }
    static bool Has(const std::vector<std::string>& log, const std::string& line)
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
};

TEST_F(ovUIGlobeTextTest, TheBinaryFormIsTriedFirstThenTheTextAndNeitherIsFatal)
{
    {
        ovUIGlobeText& text = Start();
        const ovUIGlobeTextLocationRecord& a = text.GetLocation(0);
        // Stops here if the panels are missing, before the checks below index them.
        ASSERT_EQ(a.m_blocks.size(), 5u);
        EXPECT_EQ(a.m_blocks[1].m_heading, "cd");
        EXPECT_EQ(a.m_blocks[1].m_body, "ab\ncd\n\nefg");
        // Three line breaks make four lines; the empty one between "cd" and "efg" counts as well.
        EXPECT_EQ(a.m_blocks[1].m_lineCount, 4u);
        EXPECT_FLOAT_EQ(a.m_blocks[1].m_bottom, 270.0f);
        EXPECT_FLOAT_EQ(a.m_crossHairX, 400.0f);
        EXPECT_FLOAT_EQ(a.m_equaliserY, 2.0f);
        EXPECT_EQ(text.GetLocation(1).m_blocks.size(), 2u);
        EXPECT_EQ(text.GetLocation(2).m_blocks.size(), 1u);
        EXPECT_EQ(text.GetLocation(3).m_blocks.size(), 0u);
        // No location is current until Show is called.
        EXPECT_EQ(text.GetCurrentLocation(), -1);
        // Measured: "abc" at the globe's scale, and two lines fit the frame 10 high.
        EXPECT_NEAR(a.m_blocks[0].m_widestLine, 60.0f * 0.225f / 0.63f, 1e-3f);
        // The measured width before this is 60 * 0.225 / 0.63, about 21.4. The lines that fit
        // depend on the frame's height, not on the body: this panel has one line of text and room
        // for four.
        EXPECT_EQ(a.m_blocks[0].m_maxLines, 4u);
        EXPECT_EQ(a.m_blocks[1].m_maxLines, 2u);
        ovUIGlobeText::Shutdown();
    }
    ovTest::GlobeLocations locations;
    ovTest::MakeGlobeLocations(locations);
    // The text file still gives location A five panels while the binary one gives it a single
    // panel, so finding one proves which file was read.
    locations[0].m_blocks.resize(1);
    Write(std::string(c_dataFile) + ".bgd", ovTest::GlobeDataBinary(locations));
    EXPECT_EQ(Start().GetLocation(0).m_blocks.size(), 1u);
    ovUIGlobeText::Shutdown();

    // The text file is still there, yet loading must fail because binaryOnly rules it out. Further
    // down both files are gone and the ordinary start fails too.
    std::filesystem::remove(m_top / (std::string(c_dataFile) + ".bgd"));
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Start(false, true);
        },
        "ovUIGlobeText::LoadText\\(\\) -- Error loading globe data file");
    std::filesystem::remove(m_top / (std::string(c_dataFile) + ".tgd"));
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Start();
        },
        "ovUIGlobeText::LoadText\\(\\) -- Error loading globe data file");
}

TEST_F(ovUIGlobeTextTest, ACountNegativeOrPastThePanelsIsDamageThatEmptiesOnlyItsLocation)
{
    struct Case
    {
        const char* count;
        size_t keep; // bytes of the file kept, 0 for all
        size_t c;    // panels location C holds afterwards
    };
    const std::string text = ovTest::GlobeDataText();
    // The first count is -1 when read as a signed 32-bit number, and the second is one more than
    // the two panels of B. The last case leaves the count at 2 and cuts the file 20 bytes after
    // the start of "LocationC", so A and B are whole and C is lost.
    const Case cases[] = {{"4294967295", 0, 1}, {"3", 0, 1}, {"2", text.find("LocationC") + 20, 0}};
    for (const Case& c : cases)
    {
        std::string damaged = text;
        // Starts looking at "LocationB", so the digits of location A before it are not touched.
        const size_t at = damaged.find('2', damaged.find("LocationB"));
        damaged.replace(at, 1, c.count);
        if (c.keep != 0)
            damaged.resize(c.keep);
        WriteText(damaged);
        // Only the two bad counts are expected to be fatal, with the file and the location named
        // in the message.
        if (c.keep == 0)
        {
            EXPECT_DEATH(
                {
                    hrTest::FatalToStderr();
                    Start();
                },
                "Damaged globe data file .*globedata.tgd \\(LocationB\\)")
                << c.count;
        }
        // With damage no longer fatal the load must go on: B is emptied, while A before it and C
        // after it are still read.
        kswSetDamageIsFatal(false);
        ovUIGlobeText& globe = Start();
        EXPECT_EQ(globe.GetLocation(0).m_blocks.size(), 5u) << c.count;
        EXPECT_EQ(globe.GetLocation(1).m_blocks.size(), c.keep == 0 ? 0u : 2u) << c.count;
        EXPECT_EQ(globe.GetLocation(2).m_blocks.size(), c.c) << c.count;
        // A location without panels must still be safe to show, update and draw; the loop over its
        // panels simply has nothing to do.
        globe.Show(ovUIGlobeTextLocation_B);
        globe.Update(1.0f);
        globe.Render();
        ovUIGlobeText::Shutdown();
        // Back to fatal before the next case, whose death test depends on it.
        kswSetDamageIsFatal(true);
    }
}

TEST_F(ovUIGlobeTextTest, ABodySplitsIntoOneLineMoreThanItsNewLines)
{
    struct Case
    {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {""}}, {"abc", {"abc"}}, {"a\nb", {"a", "b"}}, {"a\n\nb", {"a", "", "b"}}, {"a\n", {"a", ""}}};
    for (const Case& c : cases)
    {
        std::vector<kswString> lines;
        // The returned count and the size of the list must agree. An empty body still gives one
        // empty line, and a line break at the end adds an empty line after it.
        EXPECT_EQ(ovUIGlobeText::BreakStringIntoLines(c.text, lines), c.lines.size()) << c.text;
        ASSERT_EQ(lines.size(), c.lines.size());
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(std::string(lines[i].c_str()), c.lines[i]) << c.text;
    }
}

TEST_F(ovUIGlobeTextTest, ShownPanelsWaitTheirDelaysAndOpenIn0Point175Seconds)
{
    // Location D with six panels: the sixth has no entry in the delay table.
    ovTest::GlobeLocations locations;
    // Location D has no panels in the usual data, so it can be filled freely with six equal ones.
    ovTest::MakeGlobeLocations(locations);
    locations[3].m_blocks.assign(6, ovTest::GlobePanel(50.0f, "a", 10.0f, 40.0f, 30.0f, 20.0f, "a"));
    WriteLocations(locations);
    ovUIGlobeText& text = Start();
    struct Case
    {
        ovUIGlobeTextLocation location;
        std::vector<float> delays;
    };
    const Case cases[] = {{ovUIGlobeTextLocation_A, {0.0f, 2.25f, 1.25f, 1.25f, 2.25f}},
                          {ovUIGlobeTextLocation_B, {0.0f, 0.25f}},
                          {ovUIGlobeTextLocation_D, {0.0f, 0.25f, -1.0f, -1.0f, -1.0f, 0.0f}}};
    for (const Case& c : cases)
    {
        text.Show(c.location);
        EXPECT_EQ(text.GetCurrentLocation(), c.location);
        const auto& blocks = text.GetLocation(c.location).m_blocks;
        ASSERT_EQ(blocks.size(), c.delays.size());
        for (size_t i = 0; i < blocks.size(); ++i)
        {
            // The delays belong to the location and the panel's index, not to the data file: the
            // six panels of D are equal and still get different ones.
            EXPECT_FLOAT_EQ(blocks[i].m_delay, c.delays[i]) << c.location << " " << i;
            EXPECT_TRUE(blocks[i].m_opening);
            EXPECT_EQ(blocks[i].m_open, 0.0f);
            EXPECT_EQ(blocks[i].m_visibleLines, 1u);
        }
    }
    // Delays of 0 and -1 open on the first update; 0.25 waits it out first.
    text.Update(0.1f);
    // One update of 0.1 s opens a panel by 0.1 / 0.175, about 0.57. The second panel spends the
    // same time waiting and has 0.25 - 0.1 = 0.15 s left.
    const auto& d = text.GetLocation(3).m_blocks;
    for (size_t i : {0u, 2u, 5u})
        EXPECT_NEAR(d[i].m_open, 0.1f / 0.175f, 1e-5f) << i;
    EXPECT_EQ(d[1].m_open, 0.0f);
    EXPECT_NEAR(d[1].m_delay, 0.15f, 1e-6f);
    text.Update(0.1f);
    // 0.2 s is more than the 0.175 needed, so the value is held at exactly 1 and the opening flag
    // is cleared. The second panel still has about 0.05 s to wait.
    EXPECT_EQ(d[0].m_open, 1.0f);
    EXPECT_FALSE(d[0].m_opening);
    EXPECT_EQ(d[1].m_open, 0.0f);
    text.Update(0.1f);
    // The update that ends the wait opens the panel by its whole 0.1 s, although 0.05 s of it was
    // still delay; the remainder is not subtracted.
    EXPECT_NEAR(d[1].m_open, 0.1f / 0.175f, 1e-5f);

    // Nothing moves while no location is shown.
    ovUIGlobeText::Shutdown();
    // A new instance has no current location, so even a full second must leave its first panel,
    // which has no delay when shown, closed.
    ovUIGlobeText& idle = Start();
    idle.Update(1.0f);
    EXPECT_EQ(idle.GetLocation(0).m_blocks[0].m_open, 0.0f);
}

TEST_F(ovUIGlobeTextTest, BodiesTypeACharacterAStepThenScrollAndStartAgain)
{
    ovUIGlobeText& text = Start();
    text.Show(ovUIGlobeTextLocation_A);
    // One update longer than 0.175 s opens the first panel completely. Typing does not begin in
    // that same update, so the count is still 0.
    text.Update(0.2f);
    const ovUIGlobeTextBlock& one = text.GetLocation(0).m_blocks[0];
    ASSERT_FALSE(one.m_opening);
    EXPECT_EQ(one.m_typedChars, 0u);
    // No typing step while less than 0.01 s has passed.
    text.Update(0.0f);
    EXPECT_EQ(one.m_typedChars, 0u);

    // "abc" in a frame of four lines: each line typed out, then the next position, then it stays full.
    const Typed oneLine[] = {{1, 1, 0}, {2, 1, 0}, {3, 1, 0}, {1, 2, 0}, {2, 2, 0}, {3, 2, 0}, {1, 3, 0},
                             {2, 3, 0}, {3, 3, 0}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0}, {1, 4, 0}, {2, 4, 0}};
    // Each step adds one character. Three letters in each of four positions take 12 steps; the
    // last two entries show the lowest position being typed again with the number of lines held at
    // 4 and no scrolling.
    for (const Typed& t : oneLine)
    {
        Step(text, 0.02f);
        EXPECT_EQ(one.m_typedChars, t.typed) << t.typed << " " << t.visible;
        EXPECT_EQ(one.m_visibleLines, t.visible);
        EXPECT_EQ(one.m_firstLine, t.first);
    }

    // "ab", "cd", "" and "efg" in a frame of two lines: scrolls and comes round to the first line again.
    text.Show(ovUIGlobeTextLocation_A);
    // Show has put the panels back to their start, which gives this one its delay of 2.25 s again.
    // Clearing it lets the next update open the panel at once.
    ovUIGlobeTextBlock& four = text.GetLocation(0).m_blocks[1];
    four.m_delay = 0.0f;
    text.Update(0.2f);
    // The line being typed is first + visible - 1, counted round the four lines. With first 1 that
    // is the empty line, which still takes one step; with first 2 it is "efg", with first 3 it is
    // "ab" again. From there first goes back to 0, and "cd" follows.
    const Typed lines[] = {{1, 1, 0}, {2, 1, 0}, {1, 2, 0}, {2, 2, 0}, {1, 2, 1}, {1, 2, 2}, {2, 2, 2},
                           {3, 2, 2}, {1, 2, 3}, {2, 2, 3}, {1, 2, 0}, {2, 2, 0}, {1, 2, 1}};
    for (const Typed& t : lines)
    {
        Step(text, 0.02f);
        EXPECT_EQ(four.m_typedChars, t.typed) << t.typed << " " << t.visible << " " << t.first;
        EXPECT_EQ(four.m_visibleLines, t.visible);
        EXPECT_EQ(four.m_firstLine, t.first);
    }
}

TEST_F(ovUIGlobeTextTest, AnOpeningPanelWipesItsHeadingAndTypesItsBodyOnlyOnceOpen)
{
    ovUIGlobeText& text = Start();
    m_device.Take();
    // Before anything is shown the text must draw nothing at all.
    text.Render();
    EXPECT_TRUE(m_device.Take().empty());

    text.Show(ovUIGlobeTextLocation_A);
    text.Render();
    auto log = m_device.Take();
    // Waiting: no text, and every frame collapsed onto its top edge.
    EXPECT_EQ(Glyphs(log), 0);
    EXPECT_TRUE(Starting(log, "SetViewport").empty());
    for (const ovUIGlobeTextBlock& block : text.GetLocation(0).m_blocks)
    {
        // At 0 open the bottom edge lies on the top one: both edges are measured from m_top, 4
        // below and 4 above, and the side piece has no height beyond its corner.
        EXPECT_TRUE(Has(log, RectLine(block.m_left, block.m_top + 4.0f, block.m_right, block.m_top, 0.95f)));
        EXPECT_TRUE(Has(log, RectLine(block.m_left, block.m_top - 4.0f, block.m_right, block.m_top, 0.95f)));
        EXPECT_TRUE(Has(log, RectLine(block.m_right + 4.0f, block.m_top - 6.0f, block.m_right, block.m_top)));
    }

    // Half open: the heading "ab" through a wipe as wide as half the widest line, the frame half unrolled.
    text.Update(0.0875f);
    // 0.0875 s is half of 0.175 s, and the first panel has no delay to wait for.
    const ovUIGlobeTextBlock& block = text.GetLocation(0).m_blocks[0];
    ASSERT_NEAR(block.m_open, 0.5f, 1e-5f);
    // Kept to check that the wipe, which narrows the viewport, gives the same one back.
    spDeviceViewport before;
    m_device.GetViewport(before);
    text.Render();
    log = m_device.Take();
    EXPECT_EQ(Glyphs(log), 2);
    const auto viewports = Starting(log, "SetViewport");
    ASSERT_EQ(viewports.size(), 2u);
    char wipe[64];
    // The width is rounded to whole pixels by adding 0.5 and cutting off: 21.43 * 0.5 + 0.5 is
    // about 11.2, so the wipe is 11 wide.
    std::snprintf(wipe, sizeof(wipe), "SetViewport 100 0 %d 448",
                  static_cast<int>(0.5f + block.m_widestLine * block.m_open));
    EXPECT_EQ(viewports[0], wipe);
    EXPECT_EQ(viewports[1], "SetViewport " + std::to_string(before.x) + " " + std::to_string(before.y) + " " +
                                std::to_string(before.width) + " " + std::to_string(before.height));
    EXPECT_TRUE(Has(log, RectLine(100.0f, 390.0f - 4.0f, 300.0f, 390.0f, 0.95f)));

    // Open: the heading unclipped and the body's cursor; then "ab_" after two typing steps.
    text.Update(0.1f);
    // 0.0875 + 0.1 s is past the opening time. An open panel sets no viewport, and the one glyph
    // beside the two of the heading is the cursor in front of an empty body.
    text.Render();
    log = m_device.Take();
    EXPECT_TRUE(Starting(log, "SetViewport").empty());
    EXPECT_EQ(Glyphs(log), 2 + 1);
    Step(text, 0.02f);
    Step(text, 0.02f);
    text.Render();
    EXPECT_EQ(Glyphs(m_device.Take()), 2 + 3);
}

TEST_F(ovUIGlobeTextTest, TheEqualiserStaysWithinFourAndTheCrosshairPicksOneOfThree)
{
    ovUIGlobeText& text = Start();
    text.Show(ovUIGlobeTextLocation_B);
    // A fixed seed makes the run repeatable, which matters because the checks below want every
    // image and a full bar to turn up.
    m_random->Seed(99);
    bool raised = false;
    bool images[3] = {};
    // Each step is longer than the 0.05 s a bar needs to change, so 400 frames give the levels and
    // the crosshair plenty of chances.
    for (int frame = 0; frame < 400; ++frame)
    {
        Step(text, 0.06f);
        for (int bar = 0; bar < 5; ++bar)
        {
            EXPECT_LE(text.GetEqualiserLevel(bar), 4u);
            raised = raised || text.GetEqualiserLevel(bar) == 4;
        }
        // Stops the test before the value is used as an index into three flags.
        ASSERT_LT(text.GetCrossHairImage(), 3u);
        images[text.GetCrossHairImage()] = true;
    }
    EXPECT_TRUE(raised);
    EXPECT_TRUE(images[0] && images[1] && images[2]);
    // Without 0.05 s passing the bars stand still.
    uint32_t levels[5];
    // Remembers the levels, so that an update with no time passing can be shown to change none of
    // them.
    for (int bar = 0; bar < 5; ++bar)
        levels[bar] = text.GetEqualiserLevel(bar);
    text.Update(0.0f);
    for (int bar = 0; bar < 5; ++bar)
        EXPECT_EQ(text.GetEqualiserLevel(bar), levels[bar]);

    // Each bar is drawn as its level of stacked dots above its base.
    text.Render();
    const auto log = m_device.Take();
    for (int bar = 0; bar < 5; ++bar)
    {
        const mlVector2D base = c_ovUIGlobeText_PosEqualiserBar[bar];
        // Tries all four places of a bar, so dots that should be absent are checked as well as
        // those drawn. Dot k reaches from 4k to 4k + 4 above the base and is 8 wide: at level 2
        // the places 0 and 1 are found and 2 and 3 are not.
        for (uint32_t k = 0; k < 4; ++k)
            EXPECT_EQ(Has(log, RectLine(base.x, base.y + 4.0f * static_cast<float>(k + 1), base.x + 8.0f,
                                        base.y + 4.0f * static_cast<float>(k))),
                      k < levels[bar])
                << bar << " " << k;
    }
}

TEST_F(ovUIGlobeTextTest, TheTypingBufferHoldsTheLongestBodyLine)
{
    ovTest::GlobeLocations locations;
    ovTest::MakeGlobeLocations(locations);
    // Much longer than the short first line, and placed second, so a buffer sized from the first
    // line alone would be too small.
    const std::string longLine(150, 'a');
    locations[2].m_blocks[0].m_body = ("b\n" + longLine).c_str();
    WriteLocations(locations);
    ovUIGlobeText& text = Start();
    // 150 letters and the cursor make 151 characters, and one more place ends the string.
    EXPECT_GE(text.GetLineBufferSize(), 152u);
    text.Show(ovUIGlobeTextLocation_C);
    text.Update(0.2f);
    // One step types "b" and 150 more type the long line, which leaves the panel at the moment the
    // buffer is fullest.
    for (int step = 0; step < 1 + 150; ++step)
        Step(text, 0.02f);
    const ovUIGlobeTextBlock& block = text.GetLocation(2).m_blocks[0];
    ASSERT_EQ(block.m_visibleLines, 2u);
    ASSERT_EQ(block.m_typedChars, 150u);
    m_device.Take();
    text.Render();
    // Two glyphs of heading, the one of "b", and 150 letters with the cursor.
    EXPECT_EQ(Glyphs(m_device.Take()), 2 + 1 + 151);
}

TEST_F(ovUIGlobeTextTest, AMissingInstanceOrALocationOutsideTheFourIsFatal)
{
    // Has to come before Start, as it depends on there being no instance.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovUIGlobeText::GetInstance();
        },
        "ovUIGlobeText::GetInstance\\(\\) -- No instance exists");
    ovUIGlobeText& text = Start();
    // The locations run from A to D, 0 to 3, so 4 is the first value outside.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            text.Show(static_cast<ovUIGlobeTextLocation>(4));
        },
        "ovUIGlobeText::Show\\(\\) -- Invalid location 4");
}

} // namespace
