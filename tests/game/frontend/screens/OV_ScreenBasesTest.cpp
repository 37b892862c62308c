// The screen bases: version chains, the splash screen's timing and the picture-offset calibration.

#include "tests/game/support/OV_FrontEndFixture.h"

#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/screens/OV_Screen.h"
#include "game/frontend/screens/OV_ScreenInGame.h"
#include "game/frontend/screens/OV_ScreenTitle.h"
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_ItemMenu.h"

#include "files/HR_FileStream.h"
#include "files/HR_MemoryStream.h"
#include "support/KSW_Fatal.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using ovTest::FrontEndFixture;

// These tests pin down what the screen base classes promise: the version string each class builds
// on its base's, when a splash gives way to the next screen, how calibration changes the picture
// offsets, and how items are fetched and focused. The fixture adds nothing of its own. Some tests
// make a bare screen on the stack, others take a loaded one by name and change it in place. Time
// is fed in by Step, so the sums of the steps decide which side of a limit a press falls on.
class ovScreenBasesTest : public FrontEndFixture
{
};

// A calibration screen of its own type.
class CalibrationScreen : public ovScreenVideoCalibration
{
public:
    // GetType hands out a reference, so the string is static and outlives any one screen of the
    // type.
    static inline const kswString s_type = "OVScreenTestCalibration";
    const kswString& GetType() const override { return s_type; }
};

template <typename Screen>
std::string Version()
{
    // The screen is only default-constructed, with neither system nor data, so the version chain
    // must not depend on either. The result is copied into a std::string before the locals end.
    Screen screen;
    kswString s;
    return screen.GetVersion(s).c_str();
}

template <typename Screen>
bool Check(const char* version)
{
    Screen screen;
    kswString s(version);
    return screen.serialiseCheck(s);
}

TEST_F(ovScreenBasesTest, EachClassAddsVersionOneToItsBasesChain)
{
    // Each level of inheritance adds one number at the end: "2:1" for ovScreen, "2:1:1" for the
    // menu, "2:1:1:1" for the pause screen one level further down. Putting a class in between
    // lengthens the string of everything derived from it.
    EXPECT_EQ(Version<ovScreen>(), "2:1");
    EXPECT_EQ(Version<ovScreenMenu>(), "2:1:1");
    EXPECT_EQ(Version<ovScreenSplash>(), "2:1:1");
    EXPECT_EQ(Version<CalibrationScreen>(), "2:1:1");
    EXPECT_EQ(Version<ovScreenTitTitle>(), "2:1:1");
    EXPECT_EQ(Version<ovScreenLanLanguage>(), "2:1:1:1");
    EXPECT_EQ(Version<ovScreenInGPause>(), "2:1:1:1");
    EXPECT_EQ(Version<ovScreenInGQuitConfirm>(), "2:1:1:1");
    EXPECT_EQ(Version<ovScreenInGControllerMissing>(), "2:1:1");
}

TEST_F(ovScreenBasesTest, TheChecksPassTheRestOnAndFailOnAMismatchBelowThem)
{
    EXPECT_TRUE(Check<ovScreen>("2:1"));
    // The last number belongs to the class itself and those before it to its bases, so "2:2" fails
    // at ovScreen's own part and "3:1" at the part beneath it.
    EXPECT_FALSE(Check<ovScreen>("2:2"));
    EXPECT_FALSE(Check<ovScreen>("3:1"));
    EXPECT_TRUE(Check<ovScreenMenu>("2:1:1"));
    EXPECT_FALSE(Check<ovScreenMenu>("2:2:1"));
    EXPECT_FALSE(Check<ovScreenMenu>("1:1:1"));
    EXPECT_TRUE(Check<ovScreenSplash>("2:1:1"));
    EXPECT_FALSE(Check<ovScreenSplash>("2:1:2"));
    EXPECT_FALSE(Check<ovScreenSplash>("9:1:1"));
    // A number below the expected one fails just as a higher one does, so the check is for
    // equality and not for a minimum.
    EXPECT_FALSE(Check<CalibrationScreen>("2:0:1"));
    EXPECT_FALSE(Check<ovScreenTitTitle>("3:1:1"));
    // Here the last number is right and the third is wrong: the failure comes from a base's check
    // and has to reach the caller.
    EXPECT_FALSE(Check<ovScreenLanLanguage>("2:1:2:1"));
    EXPECT_FALSE(Check<ovScreenInGPause>("2:7:1:1"));
    EXPECT_FALSE(Check<ovScreenInGControllerMissing>("5:1:1"));
    EXPECT_TRUE(Check<ovScreenInGQuitConfirm>("2:1:1:1"));
}

TEST_F(ovScreenBasesTest, TheDataMakesEachScreenOfItsTypeString)
{
    EXPECT_EQ(System().GetScreen(kswString("LegalScreen"))->GetType(), ovScreenSplash::s_type);
    EXPECT_EQ(System().GetScreen(kswString("TitleScreen"))->GetType(), ovScreenTitTitle::s_type);
    EXPECT_EQ(System().GetScreen(kswString("PauseScreen"))->GetType(), ovScreenInGPause::s_type);
    const auto& legal = Get<ovScreenSplash>("LegalScreen");
    // The timing tests below build on these values: a skip time of 0.5 s, and a display time of
    // -1, with which the splash does not end by itself.
    EXPECT_FLOAT_EQ(legal.GetSkipTime(), 0.5f);
    EXPECT_FLOAT_EQ(legal.GetDisplayTime(), -1.0f);
    EXPECT_EQ(legal.GetNextScreen(), "TitleScreen");
    EXPECT_TRUE(legal.IsSkippable());
    EXPECT_FALSE(Get<ovScreenSplash>("EndScreen").IsSkippable());
}

TEST_F(ovScreenBasesTest, ASplashWrittenReadsBackAlike)
{
    auto& legal = Get<ovScreenSplash>("LegalScreen");
    // All four values differ from those loaded for this screen, so the test cannot pass on the
    // data's own settings.
    legal.Setup(1.25f, 3.5f, kswString("Next"), false);
    // The stream writes into the string's own memory, so the string has its full size beforehand.
    // Tell then cuts it to the length written; otherwise the file would end in a run of zero
    // bytes.
    std::string bytes(4096, '\0');
    {
        hrTextMemoryOutputStream out(bytes.data(), static_cast<int>(bytes.size()));
        hrSerialiser ser(&out);
        legal.Serialise(ser);
        bytes.resize(static_cast<size_t>(out.Tell()));
    }
    Write("host/splash.tui", bytes);
    ovScreenSplash read;
    // This splash is not made by the system's loading, so it is given its system and name by hand
    // before it reads its contents.
    read.Initialise(&System(), &legal.GetName());
    hrTextFileInputStream in("splash.tui");
    hrSerialiser ser(&in);
    read.Serialise(ser);
    EXPECT_TRUE(ser.Good());
    EXPECT_FLOAT_EQ(read.GetSkipTime(), 1.25f);
    EXPECT_FLOAT_EQ(read.GetDisplayTime(), 3.5f);
    EXPECT_EQ(read.GetNextScreen(), "Next");
    EXPECT_FALSE(read.IsSkippable());
    EXPECT_EQ(read.GetItemCount(), 1);
}

TEST_F(ovScreenBasesTest, ASplashIsSkippedOnlyAfterItsSkipTimeAndATenthOfASecond)
{
    Show("LegalScreen");
    // Before the skip time of 0.5 s a press is ignored.
    Step(0.3f);
    PressStart();
    EXPECT_EQ(System().GetCurrentScreen()->GetName(), "LegalScreen");
    // Without a press it stays whatever the time (display time -1).
    Step(30.0f);
    // The early press is not remembered either: 30.3 s have passed, far beyond 0.5 + 0.1 s, and
    // the splash still waits for a new one.
    EXPECT_EQ(System().GetCurrentScreen()->GetName(), "LegalScreen");
    PressStart();
    Step();
    EXPECT_EQ(System().GetCurrentScreen()->GetName(), "TitleScreen");
}

TEST_F(ovScreenBasesTest, ASplashOfSkipTimeZeroStillWaitsATenthOfASecond)
{
    auto& legal = Get<ovScreenSplash>("LegalScreen");
    legal.Setup(0.0f, -1.0f, kswString("TitleScreen"), true);
    Show("LegalScreen");
    // 0.05 s is under the tenth of a second, so the press is dropped; the next step brings the
    // total to 0.15 s and the same press works.
    Step(0.05f);
    PressStart();
    EXPECT_EQ(System().GetCurrentScreen()->GetName(), "LegalScreen");
    Step(0.1f);
    PressStart();
    Step();
    EXPECT_EQ(System().GetCurrentScreen()->GetName(), "TitleScreen");
}

TEST_F(ovScreenBasesTest, ASplashNotSkippableIgnoresThePadAndShutdownQuokkaEndsTheMenus)
{
    Show("EndScreen");
    Step(1.0f);
    PressStart();
    // An update of zero seconds gives the press a chance to act without adding to the 1 s already
    // shown.
    EXPECT_FALSE(ovUISystem::GetInstance()->Update(0.0f));
    EXPECT_EQ(System().GetCurrentScreen()->GetName(), "EndScreen");
    // After the display time of 2 s the screen moves out and no screen is left.
    Step(1.5f);
    // The total of 2.5 s has started the move out; one more step lets it finish.
    Step();
    EXPECT_FALSE(ovUISystem::GetInstance()->IsActive());
}

TEST_F(ovScreenBasesTest, CalibrationMovesTheOffsetsByTwoClampedAtTwentyWithTheSoundAlwaysPlayed)
{
    // From 18 a step of two lands exactly on 20, while from -19 it would reach -21 and is cut to
    // -20. The values are set before the screen moves in, because RestorePreviousOffsets must
    // bring them back at the end.
    ovOptions::SetOptionInt(OptionScreenOffsetX, 18);
    ovOptions::SetOptionInt(OptionScreenOffsetY, -19);
    CalibrationScreen screen;
    screen.ExecTransition_MoveIn();
    Sounds();
    struct Case
    {
        qkInput input;
        int32_t x;
        int32_t y;
    };
    const Case cases[] = {
        {qkInput_Right, 20, -19}, {qkInput_Right, 20, -19}, {qkInput_Up, 20, -20},
        {qkInput_Up, 20, -20},    {qkInput_Left, 18, -20},  {qkInput_Down, 18, -18},
    };
    for (const Case& c : cases)
    {
        screen.ProcessInput(c.input, 0);
        EXPECT_EQ(ovOptions::GetOptionInt(OptionScreenOffsetX), c.x);
        EXPECT_EQ(ovOptions::GetOptionInt(OptionScreenOffsetY), c.y);
        // Exactly one sound is expected for each press, also for the second Right and the second
        // Up, which change nothing.
        EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{ovSoundList::UI_Navigate});
    }
    screen.ProcessInput(qkInput_Accept, 0);
    EXPECT_TRUE(Sounds().empty());
    screen.RestorePreviousOffsets();
    EXPECT_EQ(ovOptions::GetOptionInt(OptionScreenOffsetX), 18);
    EXPECT_EQ(ovOptions::GetOptionInt(OptionScreenOffsetY), -19);
    // The options outlive the test, so the offsets are zeroed for whatever runs next.
    ovOptions::SetOptionInt(OptionScreenOffsetX, 0);
    ovOptions::SetOptionInt(OptionScreenOffsetY, 0);
}

TEST_F(ovScreenBasesTest, AMissingItemOrOneOfAnotherKindStopsNamingScreenItemTypeAndFile)
{
    const auto& title = Get<ovScreenTitTitle>("TitleScreen");
    // The statement runs in a child process, so the fatal output is redirected inside it, to the
    // stream the pattern is matched against. The pattern is a regular expression, hence the
    // escaped brackets.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            title.FetchItem<ovItemImage>("NoSuchImage");
        },
        "OVScreenTitTitle::FetchItem\\(\\) -- screen \"TitleScreen\" has no OVItemImage \"NoSuchImage\" "
        "\\(frontend.tui\\)");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            title.FetchItem<ovItemMenu>("QuellatorImage");
        },
        "has no OVItemMenu \"QuellatorImage\": it is OVItemImage \\(frontend.tui\\)");
}

TEST_F(ovScreenBasesTest, SetFocusedItemMovesTheFocusAndRefusesNull)
{
    auto& quit = Get<ovScreenInGQuitConfirm>("QuitConfirmScreen");
    qkItem* heading = quit.GetItem("QuitConfirmHeading");
    qkItem* menu = quit.GetItem("QuitConfirmMenu");
    // The menu gets the focus first, so that moving on to the heading has something to take it
    // from; otherwise the check that the menu lost it would prove little.
    quit.SetFocusedItem(menu);
    quit.SetFocusedItem(heading);
    EXPECT_EQ(quit.GetFocusedItem(), heading);
    EXPECT_TRUE(heading->IsFocused());
    EXPECT_FALSE(menu->IsFocused());
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            quit.SetFocusedItem(static_cast<qkItem*>(nullptr));
        },
        "null item");
}

} // namespace
