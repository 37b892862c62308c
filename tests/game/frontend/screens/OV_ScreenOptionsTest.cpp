// The options hubs and pages over tests/data/ui/options.tui (pre-game) and igoptions.tui (in-game, with
// the disc's pause screen; its hub moves in and out over half a second), and the option item that shows a text: the pre-game control page's row 0
// shows "a" of the texts "a", "jj" and "b" (string table options.stt).

#include "tests/game/support/OV_PreGameMenusFixture.h"

#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenOptions.h"
#include "game/ui/OV_ItemOption.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{

using Sounds_t = std::vector<ovSoundList::soundIDlist>;

// Exercises the options hubs and pages by changing rows, then leaving with Back or an accept. Back
// restores the values a page found on entry, while an accept marks the options as needing a save;
// the hub later combines that mark with the card in use to choose where it goes. Options and
// transient options outlive a test, so the fixture records the values it found and writes them
// back. Pages are entered through Page, which also discards the sounds played so far.
class OptionsFixture : public ovTest::PreGameMenusFixture
{
protected:
    void SetUp() override
    {
        PreGameMenusFixture::SetUp();
        // Relies on the three volumes having the enum values 0 to 2; a change to that order would
        // save and restore the wrong options.
        for (int i = 0; i < 3; ++i)
            m_volumes[i] = ovOptions::GetOptionFloat(static_cast<ovOptionNameFloat>(i));
        m_stereo = ovOptions::GetOptionBool(OptionStereo);
        m_vibration = ovOptions::GetOptionBool(OptionVibration);
        m_difficulty = ovOptions::GetOptionInt(OptionDifficulty);
        // Each test starts with nothing to save and no card in use, so a mark seen later was set
        // by the test or by the screens.
        ovTransientOptions::SetOptionsNeedSaving(false);
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
    }
    void TearDown() override
    {
        for (int i = 0; i < 3; ++i)
            ovOptions::SetOptionFloat(static_cast<ovOptionNameFloat>(i), m_volumes[i]);
        ovOptions::SetOptionBool(OptionStereo, m_stereo);
        ovOptions::SetOptionBool(OptionVibration, m_vibration);
        ovOptions::SetOptionInt(OptionDifficulty, m_difficulty);
        ovTransientOptions::SetOptionsNeedSaving(false);
        ovTransientOptions::SetMemoryCardPortSlot(-1, -1);
        PreGameMenusFixture::TearDown();
    }
    // The page shown afresh from the hub.
    void Page(const char* screen)
    {
        // Passing through the hub makes the page open anew even if it was current. Tests set their
        // options before this call, since Back returns to the values found on entry.
        Show("OptionsScreen");
        Show(screen);
        Sounds();
    }
    void Row(const char* screen, const char* menu, int row)
    {
        // Places the choice directly, then steps so that the menu has taken the row before the
        // next input.
        Menu(screen, menu).SetCurrentChoice(row);
        Step();
    }

    // The values found at set-up, written back at tear-down; the volumes are indexed by their enum
    // value.
    float m_volumes[3] = {};
    bool m_stereo = false;
    bool m_vibration = false;
    int32_t m_difficulty = 0;
};

class ovScreenOptionsTest : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        // Needs the base set-up first, and loads the pre-game layout with the string table that
        // supplies the option texts.
        Start("options", "options.stt");
    }
};

TEST_F(ovScreenOptionsTest, AVolumeStepsByATenthHeldToZeroAndOneAndEveryStepPlaysItsPreview)
{
    struct Case
    {
        int row;
        float from;
        qkInput input;
        float to;
        ovSoundList::soundIDlist preview;
    };
    // From 0.05 a step left would give -0.05 and is held at 0; from 0.95 a step right would give
    // 1.05 and is held at 1. The cases already at 1.0 change nothing but still have to play the
    // preview, which for row 2 is the dialogue sound.
    for (const Case& c : {Case{1, 0.05f, qkInput_Left, 0.0f, ovSoundList::UI_Navigate},
                          Case{3, 0.95f, qkInput_Right, 1.0f, ovSoundList::UI_Navigate},
                          Case{3, 1.0f, qkInput_Right, 1.0f, ovSoundList::UI_Navigate},
                          Case{2, 0.5f, qkInput_Left, 0.4f, ovSoundList::UI_DialogueTest},
                          Case{2, 1.0f, qkInput_Right, 1.0f, ovSoundList::UI_DialogueTest}})
    {
        // Row 0 is the stereo setting, so the volumes start at row 1: row 3 is float option 2, the
        // music volume.
        const auto option = static_cast<ovOptionNameFloat>(c.row - 1);
        ovOptions::SetOptionFloat(option, c.from);
        Page("AudioOptionsScreen");
        Row("AudioOptionsScreen", "AudioOptionsMenu", c.row);
        // Discards anything the move to the row played, leaving the preview alone for the
        // comparison.
        Sounds();
        Input(c.input);
        // A tenth has no exact binary form, so the result is compared within a tolerance.
        EXPECT_NEAR(ovOptions::GetOptionFloat(option), c.to, 1e-6f) << c.row << " " << c.from;
        // The slider holds a value of its own, which has to stay in step with the stored option.
        auto* slider = qkItemCast<ovItemOptionSlider>(Menu("AudioOptionsScreen", "AudioOptionsMenu").GetOptionItem(c.row));
        EXPECT_NEAR(slider->GetCurrentValue(), c.to, 1e-6f);
        EXPECT_EQ(Sounds(), Sounds_t{c.preview}) << c.row << " " << c.from;
    }
    // Up and down change nothing.
    ovOptions::SetOptionFloat(OptionMusicVolume, 0.5f);
    Page("AudioOptionsScreen");
    Row("AudioOptionsScreen", "AudioOptionsMenu", 3);
    Input(qkInput_Down);
    EXPECT_FLOAT_EQ(ovOptions::GetOptionFloat(OptionMusicVolume), 0.5f);
}

TEST_F(ovScreenOptionsTest, BackRestoresTheOldValuesAndAcceptingUnchangedMarksSaving)
{
    ovOptions::SetOptionFloat(OptionMusicVolume, 0.5f);
    ovOptions::SetOptionBool(OptionStereo, true);
    Page("AudioOptionsScreen");
    Row("AudioOptionsScreen", "AudioOptionsMenu", 3);
    // Two steps left take the music volume from 0.5 to 0.3, and the input on row 0 then turns
    // stereo off, so Back has two kinds of value to restore.
    Input(qkInput_Left);
    Input(qkInput_Left);
    Row("AudioOptionsScreen", "AudioOptionsMenu", 0);
    Input(qkInput_Right);
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionStereo));
    EXPECT_NEAR(ovOptions::GetOptionFloat(OptionMusicVolume), 0.3f, 1e-6f);
    Sounds();
    Input(qkInput_Back);
    Step();
    EXPECT_EQ(Sounds(), Sounds_t{ovSoundList::UI_Cancel});
    EXPECT_FLOAT_EQ(ovOptions::GetOptionFloat(OptionMusicVolume), 0.5f);
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionStereo));
    EXPECT_EQ(Current(), "OptionsScreen");
    EXPECT_FALSE(UI().GetTransitionForwards());
    // Values that were changed and then put back leave nothing to save.
    EXPECT_FALSE(ovTransientOptions::GetOptionsNeedSaving());

    struct Page_t
    {
        const char* screen;
        const char* menu;
    };
    for (const Page_t& p : {Page_t{"AudioOptionsScreen", "AudioOptionsMenu"}, Page_t{"GameOptionsScreen", "GameOptionsMenu"},
                            Page_t{"VideoCalibrationScreen", "VideoMenu"}, Page_t{"ControlConfigScreen", "ControlConfigMenu"}})
    {
        ovTransientOptions::SetOptionsNeedSaving(false);
        Page(p.screen);
        // No value is touched before this accept. It confirms the whole page even where row 0 is
        // itself an option, such as the difficulty on the game page, and marks saving regardless.
        Select(Menu(p.screen, p.menu), 0);
        Step();
        EXPECT_TRUE(ovTransientOptions::GetOptionsNeedSaving()) << p.screen;
        EXPECT_EQ(Current(), "OptionsScreen") << p.screen;
        EXPECT_EQ(Sounds(), Sounds_t{ovSoundList::UI_Select}) << p.screen;
    }
    EXPECT_FLOAT_EQ(ovOptions::GetOptionFloat(OptionMusicVolume), 0.5f);
}

TEST_F(ovScreenOptionsTest, TheHubGoesThroughSavingOnlyWithACardAndKeepsTheFlagForTheSavingScreen)
{
    struct Case
    {
        bool card;
        bool needsSaving;
        const char* next;
        bool forwards;
    };
    // Both conditions are needed for the saving screen, which is entered forwards. With either one
    // missing the hub goes backwards to the main menu.
    for (const Case& c : {Case{true, true, "OptionsSavingScreen", true}, Case{false, true, "MainMenuScreen", false},
                          Case{true, false, "MainMenuScreen", false}})
    {
        ovTransientOptions::SetMemoryCardPortSlot(c.card ? 0 : -1, c.card ? 0 : -1);
        ovTransientOptions::SetOptionsNeedSaving(c.needsSaving);
        Show("MainMenuScreen");
        Show("OptionsScreen");
        Input(qkInput_Back);
        Step();
        EXPECT_EQ(Current(), c.next) << c.card << c.needsSaving;
        EXPECT_EQ(UI().GetTransitionForwards(), c.forwards);
        // The hub only reads the mark. In the case without a card it stays set even though no
        // saving screen follows.
        EXPECT_EQ(ovTransientOptions::GetOptionsNeedSaving(), c.needsSaving);
    }
    // In the order of the hub's choices, so choice 2, for example, opens the audio page.
    const char* pages[] = {"MemCardScreen", "GameOptionsScreen", "AudioOptionsScreen", "VideoCalibrationScreen",
                           "ControlConfigScreen", "HighScoreScreen"};
    for (int choice = 0; choice < 6; ++choice)
    {
        Show("MainMenuScreen");
        Show("OptionsScreen");
        Select(Menu("OptionsScreen", "OptionsMenu"), choice);
        Step();
        EXPECT_EQ(Current(), pages[choice]);
        EXPECT_TRUE(UI().GetTransitionForwards());
        // Puts the hub's choice back so that the next round does not start from this one.
        Menu("OptionsScreen", "OptionsMenu").ResetCurrentChoice();
    }
}

TEST_F(ovScreenOptionsTest, TheDifficultyFlipsOnLeftOrRightAndBackPutsBothSettingsBack)
{
    ovOptions::SetOptionInt(OptionDifficulty, 0);
    ovOptions::SetOptionBool(OptionVibration, true);
    Page("GameOptionsScreen");
    auto* difficulty = qkItemCast<ovItemOptionToggle>(Menu("GameOptionsScreen", "GameOptionsMenu").GetOptionItem(0));
    // There are just two values and stepping past either end wraps round, so from 0 the inputs
    // left, left, right give 1, 0, 1.
    for (const auto& [input, expected] : {std::pair{qkInput_Left, 1}, std::pair{qkInput_Left, 0},
                                          std::pair{qkInput_Right, 1}})
    {
        Input(input);
        EXPECT_EQ(ovOptions::GetOptionInt(OptionDifficulty), expected);
        EXPECT_EQ(difficulty->GetCurrentOption(), static_cast<uint32_t>(expected));
        EXPECT_EQ(Sounds(), Sounds_t{ovSoundList::UI_Navigate});
    }
    Row("GameOptionsScreen", "GameOptionsMenu", 1);
    Input(qkInput_Right);
    EXPECT_FALSE(ovOptions::GetOptionBool(OptionVibration));
    // The difficulty stands at 1 and vibration is off at this point, so both checks below see a
    // real restoration.
    Input(qkInput_Back);
    Step();
    EXPECT_EQ(ovOptions::GetOptionInt(OptionDifficulty), 0);
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionVibration));
    EXPECT_EQ(Current(), "OptionsScreen");
}

TEST_F(ovScreenOptionsTest, TheVideoPagePutsTheOffsetsBackOnBack)
{
    ovOptions::SetOptionInt(OptionScreenOffsetX, 4);
    Page("VideoCalibrationScreen");
    Input(qkInput_Right);
    // One press moves the offset by 2, from 4 to 6.
    EXPECT_EQ(ovOptions::GetOptionInt(OptionScreenOffsetX), 6);
    Input(qkInput_Back);
    Step();
    EXPECT_EQ(ovOptions::GetOptionInt(OptionScreenOffsetX), 4);
    EXPECT_EQ(Current(), "OptionsScreen");
    // The fixture does not record the screen offsets, so this test has to reset the one it
    // changed.
    ovOptions::SetOptionInt(OptionScreenOffsetX, 0);
}

class ovScreenControlConfigTest : public ovScreenOptionsTest
{
protected:
    static std::string Label(const char* name)
    {
        return Screen("ControlConfigScreen").GetItem(name)->GetText()->c_str();
    }
};

TEST_F(ovScreenControlConfigTest, TheLabelsNameConfigurationZerosActionsAndLeftOrRightOnlyDrawsThemAgain)
{
    Page("ControlConfigScreen");
    EXPECT_EQ(Label("LabelTriangle"), "bomb");
    EXPECT_EQ(Label("LabelCircle"), "switch");
    EXPECT_EQ(Label("LabelCross"), "fire");
    // Kept as found, because the test asks only that this label stays the same after a redraw.
    const std::string move = Label("LabelLeftAnalogue");
    // Spoils the label on purpose: "fire" coming back proves that the input drew the labels again,
    // where an untouched label would prove nothing.
    Screen("ControlConfigScreen").GetItem("LabelCross")->SetText("x");
    for (const qkInput input : {qkInput_Left, qkInput_Right})
    {
        Input(input);
        EXPECT_EQ(Sounds(), Sounds_t{ovSoundList::UI_Navigate});
        EXPECT_EQ(Label("LabelCross"), "fire");
        EXPECT_EQ(Label("LabelLeftAnalogue"), move);
    }
    EXPECT_FALSE(ovTransientOptions::GetOptionsNeedSaving());
    Input(qkInput_Back);
    Step();
    EXPECT_EQ(Current(), "OptionsScreen");
    // Neither left and right nor Back marks saving on this page; that takes an accept.
    EXPECT_FALSE(ovTransientOptions::GetOptionsNeedSaving());
}

// The option text item: its first text, centred half the common option width left of its anchor.
class ovItemOptionTextTest : public ovScreenOptionsTest
{
};

TEST_F(ovItemOptionTextTest, TheFirstTextShowsCentredHalfTheOptionWidthLeftOfTheAnchorAndTheWidestIsMeasured)
{
    Page("ControlConfigScreen");
    ovItemMenu& menu = Menu("ControlConfigScreen", "ControlConfigMenu");
    // The cast gives null if row 0 is not a text option, so the pointer is checked before use.
    auto* text = qkItemCast<ovItemOptionText>(menu.GetOptionItem(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetTextCount(), 3u);
    EXPECT_EQ(*text->GetText(0), kswString("a"));
    // "jj" is the widest: 'j' is 100 pixels at the simple menu's scale.
    EXPECT_FLOAT_EQ(text->GetMaxWidth(), 200.0f);
    EXPECT_EQ(text->GetCurrentIndex(), 0);
    // Empties the device's record, so that the next Take holds only what this Render drew.
    m_device.Take();
    text->Render();
    // Each glyph a pair of corners "(x y z colour)" on a primitive line.
    std::vector<std::pair<float, float>> glyphs;
    for (const std::string& line : m_device.Take())
    {
        // A search from position 0 that must also match there is a test for the line's prefix;
        // other device calls are skipped.
        if (line.rfind("RenderPrimitive", 0) != 0)
            continue;
        // Each pass consumes two bracketed corners, the first giving a glyph's left edge and the
        // second its right.
        for (size_t at = line.find('('); at != std::string::npos;)
        {
            // The height, depth and colour are read only to get past them; the second corner
            // overwrites those of the first.
            float left = 0.0f, right = 0.0f, y = 0.0f, z = 0.0f;
            unsigned colour = 0;
            std::sscanf(line.c_str() + at, "(%f %f %f %x)", &left, &y, &z, &colour);
            at = line.find('(', at + 1);
            // A corner without a partner does not make a glyph and is dropped.
            if (at == std::string::npos)
                break;
            std::sscanf(line.c_str() + at, "(%f %f %f %x)", &right, &y, &z, &colour);
            glyphs.emplace_back(left, right);
            at = line.find('(', at + 1);
        }
    }
    // Only the current text, "a", is drawn; the other two count for the width alone.
    ASSERT_EQ(glyphs.size(), 1u);
    // 'a' is 10 pixels wide; its centre half the common width left of the anchor.
    EXPECT_NEAR(glyphs[0].second - glyphs[0].first, 10.0f, 0.6f);
    const float centre = (glyphs[0].first + glyphs[0].second) / 2.0f;
    // With a common width of 200 the centre lies 100 left of the anchor. Placement by the text's
    // own width of 10 would put it only 5 away.
    EXPECT_NEAR(centre, text->GetCornerX() - text->GetMaxWidthAll() / 2.0f, 0.6f);
    // The common width covers the options together, so it cannot be less than the 200 measured for
    // this one.
    EXPECT_GE(text->GetMaxWidthAll(), 200.0f);
}

class ovScreenInGameOptionsTest : public OptionsFixture
{
protected:
    void SetUp() override
    {
        OptionsFixture::SetUp();
        Start("igoptions", "options.stt");
        // Start is pressed on the pad itself in these tests instead of being passed to
        // ProcessInput, so a pad must be connected.
        PlugPad();
    }
};

TEST_F(ovScreenInGameOptionsTest, StartClosesAllThePauseMenusEvenWhileMovingIn)
{
    for (const char* from : {"OptionsScreen", "ControlConfigScreen"})
    {
        Show("PauseScreen");
        // Both menus are moved off their first choice so that the zeros checked below can only
        // come from a reset.
        Menu("PauseScreen", "PauseMenu").SetCurrentChoice(2);
        Menu("OptionsScreen", "OptionsMenu").SetCurrentChoice(2);
        UI().GoToScreen(kswString(from));
        // A step of no time switches to the screen without advancing the hub's half-second move
        // in, so Start arrives in the middle of it.
        Step(0.0f);
        if (std::string(from) == "OptionsScreen")
        {
            ASSERT_EQ(Screen(from).GetTransitionState(), qkTransition_MoveIn);
        }
        Press(host::PadStart);
        // The screen must already have left the active state, or not have reached it, by the time
        // the press has been handled.
        EXPECT_NE(Screen(from).GetTransitionState(), qkTransition_Active) << from;
        // The hub takes half a second to move out.
        Step(0.6f);
        EXPECT_FALSE(Running()) << from;
        EXPECT_EQ(Menu("PauseScreen", "PauseMenu").GetCurrentChoice(), 0) << from;
        EXPECT_EQ(Menu("OptionsScreen", "OptionsMenu").GetCurrentChoice(), 0) << from;
        // Start closed the menus, so the pause screen is brought back for the next round.
        UI().GoToScreen(kswString("PauseScreen"));
        Step();
    }
}

TEST_F(ovScreenInGameOptionsTest, TheInGameHubGoesBackToThePauseOrThroughSavingAndNeverSetsTheDirection)
{
    ovTransientOptions::SetMemoryCardPortSlot(1, 0);
    for (const bool needsSaving : {false, true})
    {
        ovTransientOptions::SetOptionsNeedSaving(needsSaving);
        // Set beforehand to the value that the pre-game hub would replace with false on its way
        // back, so a hub that wrote the direction would be noticed.
        UI().SetTransitionForwards(true);
        Show("PauseScreen");
        Show("OptionsScreen");
        // Waits out the half-second move in before sending Back; the second wait does the same for
        // the move out.
        Step(0.6f);
        Input(qkInput_Back);
        Step(0.6f);
        EXPECT_EQ(Current(), needsSaving ? "OptionsSavingScreen" : "PauseScreen");
        EXPECT_TRUE(UI().GetTransitionForwards());
        EXPECT_EQ(ovTransientOptions::GetOptionsNeedSaving(), needsSaving);
    }
}

TEST_F(ovScreenInGameOptionsTest, BackFromTheControlPageRestoresVibrationAfterSeveralTogglesAndAcceptMarksSaving)
{
    ovOptions::SetOptionBool(OptionVibration, true);
    Show("OptionsScreen");
    Show("ControlConfigScreen");
    auto* toggle = qkItemCast<ovItemOptionToggle>(Menu("ControlConfigScreen", "ControlConfigMenu").GetOptionItem(0));
    EXPECT_EQ(toggle->GetCurrentOption(), 1u);
    // An odd number of toggles leaves vibration off, so the value seen after Back is the one found
    // on entry and not the last one set.
    for (const bool expected : {false, true, false})
    {
        Input(qkInput_Right);
        EXPECT_EQ(ovOptions::GetOptionBool(OptionVibration), expected);
        EXPECT_EQ(toggle->GetCurrentOption(), expected ? 1u : 0u);
    }
    Input(qkInput_Back);
    Step();
    EXPECT_TRUE(ovOptions::GetOptionBool(OptionVibration));
    EXPECT_EQ(Current(), "OptionsScreen");
    EXPECT_FALSE(ovTransientOptions::GetOptionsNeedSaving());
    Show("ControlConfigScreen");
    // Row 0 is the vibration toggle here, so the accept is made on choice 1. Nothing was changed
    // during this visit, and saving is marked all the same.
    Select(Menu("ControlConfigScreen", "ControlConfigMenu"), 1);
    Step();
    EXPECT_TRUE(ovTransientOptions::GetOptionsNeedSaving());
    EXPECT_EQ(Current(), "OptionsScreen");
}

} // namespace
