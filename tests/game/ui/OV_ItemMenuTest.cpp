// The simple menu of the test screen "options": three choices ("i" 90 pixels with a toggle, "h" with a
// 200-pixel slider, "f" 60 pixels plain), centred (x -1) from y 300, responses "@top", "@bottom", "%main"
// and "$main". Inputs go to the shown, focused menu; sounds are read from the one-shot player.
#include "game/ui/OV_ItemMenu.h"

#include "tests/files/HR_SerialiserFixture.h"
#include "tests/game/support/OV_MenuItemFixture.h"

#include "game/ui/OV_ItemMenuStatic.h"
#include "game/ui/OV_ItemOption.h"

#include "files/HR_MemoryStream.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

namespace
{

using SoundList = std::vector<ovSoundList::soundIDlist>;

// Each test starts with the "options" screen shown and its menu waiting for input, and with no
// sounds left over from the showing. Tests that need another state, such as an unfocused menu or a
// different screen, set it up themselves.
class ovItemMenuTest : public ovTest::MenuItemFixture
{
protected:
    void SetUp() override
    {
        MenuItemFixture::SetUp();
        ovTest::MenuScreens::Show("options");
        // Reading the sounds also empties the list, so this drops whatever was recorded so far and
        // the first check in a test sees only its own sounds.
        Sounds();
    }
    void TearDown() override
    {
        // The damage setting is global and outlives the fixture. A failed ASSERT leaves a test
        // body early, so the setting is put back here as well, or the death tests that follow
        // would no longer die.
        kswSetDamageIsFatal(true);
        MenuItemFixture::TearDown();
    }

    static ovItemMenuSimple& Menu() { return Get<ovItemMenuSimple>("options", "menu"); }

    // Turns a null response into "-", because building a std::string from null is undefined. The
    // tables can then compare all answers as plain strings.
    static std::string Answer(const char* response) { return response != nullptr ? response : "-"; }

    // A UI data file of one plain screen holding the menu block written between the given lines.
    static std::string MenuFile(const std::string& count, const std::string& choices)
    {
        // The count is pasted in as text and is not checked against the choices, so a test can
        // write "-1" or a count with no choices after it. The choices must bring their own tabs
        // and end in a newline, since the menu's closing brace follows directly.
        return "~UISystem\n{\n\tVersion = 1\n\t~Screen \"s\"\n\t{\n\t\tVersion = 2\n\t\t\"m\"\t0\t0\n"
               "\t\t~OVItemMenuSimple \"m\"\n\t\t{\n\t\t\tVersion = 1:4:1\n\t\t\t\"active visible \"\n"
               "\t\t\t\"\"\t\"\"\t\"\"\t\"\"\n\t\t\t0\t0\t0\t0\n\t\t\t" +
               count + "\n" + choices + "\t\t}\n\t}\n}\n";
    }

    // Reads the file into a menu system of the UI system's factories; whether the stream stayed good.
    bool Read(qkSystem& system, const std::string& text)
    {
        // The file is written under "host/" but opened by its bare name. Every call overwrites the
        // same file.
        Write("host/m.tui", text);
        // The serialiser keeps working through this stream, so the stream is declared first and
        // destroyed last.
        hrTextFileInputStream stream("m.tui");
        hrSerialiser ser(&stream);
        return system.LoadFromSerialiser(ser);
    }
};

TEST_F(ovItemMenuTest, EdgeResponsesAndMovesStopAtBothEnds)
{
    // An edge response comes only when the menu already stands at that end. From choice 1, Down
    // moves to 2 with one sound and answers "-"; a further Down from 2 stays there silently and
    // answers "@bottom". Left and Right answer from the choices tried without moving.
    const struct
    {
        int from;
        qkInput input;
        const char* answer;
        int to;
        // A number of sounds rather than a flag: the check builds a list of that many UI_Navigate
        // entries, so 0 means an empty list.
        int navigateSounds;
    } c_cases[] = {
        {0, qkInput_Up, "@top", 0, 0},      {2, qkInput_Down, "@bottom", 2, 0}, {1, qkInput_Down, "-", 2, 1},
        {1, qkInput_Up, "-", 0, 1},         {0, qkInput_Down, "-", 1, 1},       {0, qkInput_Left, "%main", 0, 0},
        {2, qkInput_Right, "$main", 2, 0},  {1, qkInput_Left, "%main", 1, 0},   {1, qkInput_Right, "$main", 1, 0},
    };
    for (const auto& c : c_cases)
    {
        // Makes each row independent of where the last one ended. Setting the choice directly is
        // silent, otherwise the sound counts below would be off.
        Menu().SetCurrentChoice(c.from);
        EXPECT_EQ(Answer(Menu().ProcessInput(c.input, 0)), c.answer) << c.from << " " << c.input;
        EXPECT_EQ(Menu().GetCurrentChoice(), c.to) << c.from << " " << c.input;
        EXPECT_EQ(Sounds(), SoundList(static_cast<size_t>(c.navigateSounds), ovSoundList::UI_Navigate))
            << c.from << " " << c.input;
    }
}

TEST_F(ovItemMenuTest, AcceptAndBackAreRecordedForTheScreen)
{
    ovItemMenuSimple& menu = Menu();
    ASSERT_EQ(menu.GetState(), ovItemMenuSimple::State_Waiting);
    menu.SetChoiceAvailable(1, false);
    menu.SetCurrentChoice(1);
    // An unavailable choice is refused with a sound, and the menu stays in its waiting state,
    // which is why the accept of choice 0 below still works.
    EXPECT_EQ(Answer(menu.ProcessInput(qkInput_Accept, 0)), "-");
    EXPECT_EQ(Sounds(), SoundList{ovSoundList::UI_Invalid});
    EXPECT_FALSE(menu.HasSelectionBeenMade());

    menu.SetCurrentChoice(0);
    menu.ProcessInput(qkInput_Accept, 0);
    // Asked twice on purpose: here the question does not clear the selection, whereas
    // ovItemMenuStatic reports a selection once. It lasts until UndoSelection.
    EXPECT_TRUE(menu.HasSelectionBeenMade());
    EXPECT_TRUE(menu.HasSelectionBeenMade());
    // A selection made takes no input: no move, no sound.
    menu.ProcessInput(qkInput_Accept, 0);
    menu.ProcessInput(qkInput_Down, 0);
    EXPECT_EQ(menu.GetCurrentChoice(), 0);
    EXPECT_EQ(Sounds(), SoundList{});
    // Each undo acts on its own state only, so undoing a cancel leaves a selection standing.
    menu.UndoCancel();
    EXPECT_EQ(menu.GetState(), ovItemMenuSimple::State_Selected);
    menu.UndoSelection();
    EXPECT_EQ(menu.GetState(), ovItemMenuSimple::State_Waiting);

    // Back is recorded without a sound in this menu; the static menu plays UI_Cancel.
    menu.ProcessInput(qkInput_Back, 0);
    EXPECT_TRUE(menu.WasCancelPressed());
    EXPECT_EQ(Sounds(), SoundList{});
    menu.UndoCancel();
    EXPECT_EQ(menu.GetState(), ovItemMenuSimple::State_Waiting);
}

TEST_F(ovItemMenuTest, AnUnfocusedMenuMovesNothingButAnswers)
{
    ovItemMenuSimple& menu = Menu();
    menu.SetFocused(false);
    // The middle choice has no edge above or below it, so a null answer to Up and Down here shows
    // that the move itself was held back.
    menu.SetCurrentChoice(1);
    for (qkInput input : {qkInput_Up, qkInput_Down, qkInput_Accept, qkInput_Back})
        EXPECT_EQ(Answer(menu.ProcessInput(input, 0)), "-") << input;
    EXPECT_EQ(menu.GetCurrentChoice(), 1);
    EXPECT_EQ(menu.GetState(), ovItemMenuSimple::State_Waiting);
    EXPECT_EQ(Sounds(), SoundList{});
    // At an edge the response is still given without focus, so whoever passes on input must not
    // take a non-null answer as a sign of focus.
    menu.SetCurrentChoice(0);
    EXPECT_EQ(Answer(menu.ProcessInput(qkInput_Up, 0)), "@top");
    EXPECT_EQ(Answer(menu.ProcessInput(qkInput_Right, 0)), "$main");
}

TEST_F(ovItemMenuTest, AResetWaitsForTheMenuToBecomeInactive)
{
    ovItemMenuSimple& menu = Menu();
    menu.SetCurrentChoice(2);
    // While the menu is shown the reset is only noted, and the choice stays at 2. The change to
    // inactive carries it out.
    menu.ResetCurrentChoice();
    EXPECT_EQ(menu.GetCurrentChoice(), 2);
    ovTest::MenuScreens::Screen("options").SetTransition(qkTransition_Inactive);
    EXPECT_EQ(menu.GetCurrentChoice(), 0);
    EXPECT_EQ(menu.GetState(), ovItemMenuSimple::State_Inactive);
    // Once the menu is inactive there is nothing to wait for, and the reset takes effect at once.
    menu.SetCurrentChoice(1);
    menu.ResetCurrentChoice();
    EXPECT_EQ(menu.GetCurrentChoice(), 0);
}

TEST_F(ovItemMenuTest, LinesWithOptionsShareTheCommonWidth)
{
    ovItemMenuSimple& menu = Menu();
    // The label "i" gives 90, the slider 200, and 50 more are added, making 340. Both lines with
    // an option take this width, while the plain third line keeps its own 60.
    EXPECT_NEAR(menu.GetCommonWidth(), 90.0f + 200.0f + 50.0f, 1e-3f);
    const float widths[3] = {340.0f, 340.0f, 60.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(menu.GetChoiceWidth(i), widths[i], 1e-3f) << i;
    // The toggle is given the slider's 200 pixels too, so that both options fill the same column.
    for (int i = 0; i < 2; ++i)
        EXPECT_NEAR(menu.GetOptionItem(i)->GetMaxWidthAll(), 200.0f, 1e-3f) << i;

    // The static menu holds no option: every line keeps its own label's width (scale 1.3).
    ovTest::MenuScreens::Show("main");
    auto& plain = Get<ovItemMenuStatic>("main", "icons");
    plain.CalculateOptionLengths();
    const float own[3] = {120.0f, 80.0f, 100.0f};
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(plain.GetChoiceWidth(i), own[i], 1e-3f) << i;
}

TEST_F(ovItemMenuTest, CentredLinesAndTheirOptionsInTheLineColours)
{
    // With choice 2 unavailable, the two passes cover an available and an unavailable current
    // line.
    Menu().SetChoiceAvailable(2, false);
    for (const int current : {0, 2})
    {
        Menu().SetCurrentChoice(current);
        const std::vector<std::string> log = Draw("options");
        const auto glyphs = Glyphs(log);
        // One glyph per line and one for the toggle's setting.
        ASSERT_EQ(glyphs.size(), 4u);
        // Lines are centred on 320: 320 - 340 / 2 = 150 for the two wide ones and 320 - 60 / 2 =
        // 290 for the last. The wide lines therefore end at 150 + 340 = 490, where the options
        // must end too.
        const float lefts[3] = {150.0f, 150.0f, 290.0f};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_NEAR(glyphs[i].left, lefts[i], 1e-3f) << i;
            // Red needs a line to be both current and unavailable. In the first pass choice 2 is
            // unavailable but not current, so it is still white.
            const spColor& colour = i != current ? g_colourWhite : current == 2 ? g_colourRed : g_colourTrueBlue;
            EXPECT_EQ(glyphs[i].colour, ovUISystem::PackColour(colour)) << current << " " << i;
        }
        // Lines 16 pixels apart.
        EXPECT_NEAR(glyphs[1].top - glyphs[0].top, 16.0f, 1e-3f);
        // Each option ends at its line's end, on its line.
        EXPECT_NEAR(Menu().GetOptionItem(0)->GetCornerX(), 490.0f, 1e-3f);
        EXPECT_NEAR(Menu().GetOptionItem(1)->GetCornerX(), 490.0f, 1e-3f);
        // One line below 300 is 300 - 16 = 284: an item's y falls from line to line, while the
        // glyph tops compared above rise by 16.
        EXPECT_FLOAT_EQ(Menu().GetOptionItem(1)->GetCornerY(), 284.0f);
        const auto fill = Rects(log, "/userinterface/slider/bluslider_spine_cross");
        ASSERT_EQ(fill.size(), 3u);
        EXPECT_NEAR(fill[2].x1, 490.0f, 1e-3f);
    }
    // Nothing but while active.
    ovTest::MenuScreens::Screen("options").SetTransition(qkTransition_MoveOut);
    EXPECT_TRUE(Glyphs(Draw("options")).empty());
}

TEST_F(ovItemMenuTest, FlashIsHalfAfterAMoveInOrARestartAndAStillUpdate)
{
    // Shown: moved in and updated by 0 seconds.
    ovItemMenuSimple& menu = Menu();
    EXPECT_NEAR(menu.GetFlashValue(), 0.5f, 1e-6f);
    // A quarter period later the pulse is at its top.
    menu.Update(0.22439948f);
    EXPECT_NEAR(menu.GetFlashValue(), 1.0f, 1e-3f);
    menu.RestartFlashSequence();
    // The restart sets the value itself to 0. The next update computes it afresh from the pulse's
    // start, which gives 0.5 even when no time has passed.
    EXPECT_FLOAT_EQ(menu.GetFlashValue(), 0.0f);
    menu.Update(0.0f);
    EXPECT_NEAR(menu.GetFlashValue(), 0.5f, 1e-6f);
    // The alpha starts at a value neither input has, to show that interpolation leaves it alone.
    // Halfway between 0.2 and 0.4 the green is 0.3.
    spColor out(0.0f, 0.0f, 0.0f, 0.25f);
    menu.ColourInterpolate(spColor(0.0f, 0.2f, 1.0f, 1.0f), spColor(1.0f, 0.4f, 0.0f, 1.0f), 0.5f, out);
    EXPECT_FLOAT_EQ(out.r, 0.5f);
    EXPECT_FLOAT_EQ(out.g, 0.3f);
    EXPECT_FLOAT_EQ(out.b, 0.5f);
    EXPECT_FLOAT_EQ(out.a, 0.25f);
}

TEST_F(ovItemMenuTest, IndicesOutsideTheChoicesAreFatalOrAnswerNull)
{
    // Choice 2 exists but has no option, and it answers null just as the indices outside the range
    // do. Null alone does not tell the two cases apart.
    EXPECT_EQ(Menu().GetOptionItem(2), nullptr);
    EXPECT_EQ(Menu().GetOptionItem(3), nullptr);
    EXPECT_EQ(Menu().GetOptionItem(-1), nullptr);
    // The statement runs in a child process, so neither the redirected fatal output nor any change
    // to the menu reaches the rest of the test.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Menu().SetCurrentChoice(3);
        },
        "OVItemMenuSimple::SetCurrentChoice - choice 3 outside the 3 of \"menu\"");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Menu().SetChoiceAvailable(-1, false);
        },
        "OVItemMenuSimple::SetChoiceAvailable - choice -1 outside the 3 of \"menu\"");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Menu().SetChoiceString(3, "x");
        },
        "OVItemMenuSimple::SetChoiceString - choice 3 outside the 3 of \"menu\"");
    Menu().SetChoiceString(2, "jj");
    EXPECT_EQ(Menu().GetChoiceText(2), kswString("jj"));
}

TEST_F(ovItemMenuTest, WithoutAOneShotPlayerAMoveIsFatal)
{
    // The player is shut down inside the death statement, so only the child process loses it and
    // the fixture can still tear down normally.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            ovOneShotSoundPlayer::Shutdown();
            Menu().ProcessInput(qkInput_Down, 0);
        },
        "ovOneShotSoundPlayer not instantiated!");
}

TEST_F(ovItemMenuTest, TextAndBinaryScreensReadAlikeAndWriteTheBinaryCopy)
{
    ovItemMenuSimple& menu = Menu();
    ASSERT_EQ(menu.GetChoiceCount(), 3);
    // Label and help text as they stand after loading. The data files hold keys: "KEY_Music" and
    // "HELP_Music" come out as "h" and "b".
    const char* texts[3][2] = {{"i", "a"}, {"h", "b"}, {"f", "c"}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(menu.GetChoiceText(i), kswString(texts[i][0])) << i;
        EXPECT_EQ(menu.GetHelpText(i), kswString(texts[i][1])) << i;
    }
    EXPECT_EQ(menu.GetOptionItem(0)->GetName(), kswString("sound"));
    EXPECT_EQ(menu.GetOptionItem(1)->GetName(), kswString("music"));
    // The option items are the menu's alone.
    EXPECT_EQ(ovTest::MenuScreens::Screen("options").GetItemCount(), 1);

    qkSystem& fromText = ovTest::MenuScreens::System();
    // With ORV_WRITE_GOLDEN set (a folder), the binary copy of the text is written there.
    if (const char* folder = std::getenv("ORV_WRITE_GOLDEN"))
        std::ofstream(std::string(folder) + "/menus.bui", std::ios::binary)
            << hrTest::WriteBinaryBytes([&](hrSerialiser& s) { fromText.Serialise(s); });
    const std::string binary = ovTest::ReadUIDataFile("menus.bui");
    // Two checks close the circle: the text screens written as binary must equal the stored file
    // byte for byte, and that file read and written again must give the same bytes.
    EXPECT_EQ(hrTest::WriteBinaryBytes([&](hrSerialiser& s) { fromText.Serialise(s); }), binary);
    qkSystem fromBinary(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
    ASSERT_TRUE(hrTest::ReadBinaryBytes(binary, [&](hrSerialiser& s) { EXPECT_TRUE(fromBinary.LoadFromSerialiser(s)); }));
    EXPECT_EQ(hrTest::WriteBinaryBytes([&](hrSerialiser& s) { fromBinary.Serialise(s); }), binary);
    auto& staticMenu = *static_cast<ovItemMenuStatic*>(fromBinary.GetScreen("main")->GetItem("icons"));
    EXPECT_EQ(staticMenu.GetIconName(3), kswString("/userinterface/icons/extras"));
    // Strings are stored behind a 32-bit length, so the search includes it. The length 3 before
    // "1:1" keeps that search from being satisfied by part of "1:1:1", which is stored behind a 5.
    for (const char* word : {"1:4:1", "1:1:1", "1:1"})
        EXPECT_NE(binary.find(hrTest::Int32(static_cast<int32_t>(std::strlen(word))) + word), std::string::npos)
            << word;
}

TEST_F(ovItemMenuTest, AnOptionBlockTheFactoryCannotMakeIsSkippedWhole)
{
    qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
    // The unknown block has a version and two strings of its own. If only its header were skipped,
    // "KEY_Back" would be taken for the second choice's label.
    const std::string choices = "\t\t\t\"KEY_Sound\"\t\"HELP_Sound\"\n"
                                "\t\t\t~OVItemOptionDial \"t\"\n\t\t\t{\n\t\t\t\tVersion = 1:1:1\n"
                                "\t\t\t\t\"KEY_Back\"\t\"HELP_Back\"\n\t\t\t}\n"
                                "\t\t\t\"KEY_Music\"\t\"HELP_Music\"\n";
    ASSERT_TRUE(Read(system, MenuFile("2", choices)));
    auto& menu = *static_cast<ovItemMenuSimple*>(system.GetScreen("s")->GetItem("m"));
    ASSERT_EQ(menu.GetChoiceCount(), 2);
    // The choice keeps its place without an option, and the "h" and "b" below show that reading
    // went on right after the block's closing brace.
    EXPECT_EQ(menu.GetOptionItem(0), nullptr);
    EXPECT_EQ(menu.GetChoiceText(1), kswString("h"));
    EXPECT_EQ(menu.GetHelpText(1), kswString("b"));
}

TEST_F(ovItemMenuTest, ChoiceCountsOutsideTheirRangeAreDamage)
{
    for (const char* count : {"-1", "256"})
    {
        // A new system for each count. The load that dies does so in the child process, so the
        // load below is the first one this system sees.
        qkSystem system(ovTest::MenuScreens::UI().GetItemFactory(), ovTest::MenuScreens::UI().GetScreenFactory());
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                Read(system, MenuFile(count, ""));
            },
            std::string("OVItemMenuSimple \"m\": ") + count + " choices is damaged data");
        kswSetDamageIsFatal(false);
        // When damage is not fatal the load still reports failure, but the screen and its menu
        // exist, with no choices in them.
        EXPECT_FALSE(Read(system, MenuFile(count, ""))) << count;
        auto* menu = static_cast<ovItemMenuSimple*>(system.GetScreen("s")->GetItem("m"));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->GetChoiceCount(), 0);
        // The next count's death test needs damage to be fatal again.
        kswSetDamageIsFatal(true);
    }
}

} // namespace
