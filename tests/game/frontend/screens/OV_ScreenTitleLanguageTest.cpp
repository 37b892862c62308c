// The title screen and the language screen in their menus; the title's flash drawn by the console device.

#include "tests/game/support/OV_FrontEndFixture.h"
#include "tests/game/support/OV_MenuPictureFixture.h"

#include "game/frontend/saves/OV_TransientOptions.h"
#include "game/frontend/screens/OV_ScreenTitle.h"
#include "game/ui/OV_ItemImage.h"
#include "game/ui/OV_ItemMenu.h"

#include "support/UT_RegionAndBroadcast.h"

#include "tests/files/HR_TestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{

using ovTest::FrontEndFixture;

// Checks the title and language screens in two ways. The first fixture shows a screen, sends
// input, steps the menus and reads the transition state, the sounds and the chosen language; its
// language tests share m_screen, which must name the screen that is up before Choose is called.
// The second fixture renders the same menus through the console device and reads pixels back,
// which shows that the title's flash really covers the display.
class ovScreenTitleLanguageTest : public FrontEndFixture
{
protected:
    qkTransition TitleState() { return System().GetScreen(kswString("TitleScreen"))->GetTransitionState(); }
    // Accepts the language menu's entry.
    void Choose(int entry)
    {
        auto& menu = *Get<ovScreenLanLanguage>(m_screen).GetMenu();
        menu.SetCurrentChoice(entry);
        System().ProcessInput(qkInput_Accept, 0);
        Step();
    }

    const char* m_screen = "EuropeLanguageScreen";
};

// The front end's screens over the console device, their pictures opaque white; each frame is read from
// the graphics model's display.
class ovScreenTitleLanguagePictureTest : public ovTest::MenuPictureFixture
{
protected:
    void SetUp() override
    {
        MenuPictureFixture::SetUp();
        // The menus are taken down and started again on this fixture's own data: the file has to
        // be written and the screen list installed before Startup loads "frontend" as text.
        ovUISystem::Shutdown(false);
        Write("host/frontend.tui", ovTest::ReadUIDataFile("frontend.tui"));
        ovUIScreenList::Install();
        ovUISystem::Startup("frontend", OVUISystemDataType_Text, "", true);
    }
    void TearDown() override
    {
        // The menus go first, while the device they draw with still exists.
        ovUISystem::Shutdown(true);
        MenuPictureFixture::TearDown();
    }

    static qkSystem& System() { return *ovUISystem::GetInstance()->GetSystem(); }

    // One frame of the menus over black, as the display shows it.
    std::unique_ptr<gsPicture> Frame()
    {
        // The display is read after ShowFrame and before EndFrame. Each call also lowers the
        // title's flash counter by one, so a test must call it exactly once per expected frame.
        m_device->BeginFrame();
        ovUISystem::GetInstance()->Render();
        ShowFrame();
        auto picture = Displayed();
        m_device->EndFrame();
        return picture;
    }
    // Compares the upper four bits of each colour channel, so 0xF8F8F8 counts as white and
    // 0xE0FFFFFF's blue-less kin 0xFFFFE0 does not.
    static bool White(uint32_t pixel) { return (pixel & 0xF0F0F0u) == 0xF0F0F0u; }
    // Ignores the top byte, but the three colour channels must be exactly zero.
    static bool Black(uint32_t pixel) { return (pixel & 0xFFFFFFu) == 0; }
};

TEST_F(ovScreenTitleLanguageTest, TheTitleIgnoresAPressWithinATenthOfASecondThenMovesOutWithTheSelectSound)
{
    Show("TitleScreen");
    Sounds();
    PressStart();
    EXPECT_EQ(TitleState(), qkTransition_Active);
    // 0.2 s is past the tenth of a second in which a press is dropped.
    Step(0.2f);
    PressStart();
    Step();
    // The record was emptied before the first press, so a single sound also shows that the ignored
    // press was silent.
    EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{ovSoundList::UI_Select});
    EXPECT_FALSE(ovUISystem::GetInstance()->IsActive());
}

TEST_F(ovScreenTitleLanguageTest, ThePressWhileTheTitleMovesInIsIgnored)
{
    // The screen takes a quarter second to move in.
    Get<ovScreenTitTitle>("TitleScreen").SetSpeeds(4.0f, 4.0f);
    ovUISystem::GetInstance()->GoToScreen(kswString("TitleScreen"));
    Step(0.15f);
    ASSERT_EQ(TitleState(), qkTransition_MoveIn);
    PressStart();
    Step(0.15f);
    EXPECT_NE(TitleState(), qkTransition_MoveOut);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(ovScreenTitleLanguageTest, TheTitleImageIsHiddenAtEachMoveInAndTheFlashIsWhiteOnItsLastThreeCounts)
{
    auto& title = Get<ovScreenTitTitle>("TitleScreen");
    Show("TitleScreen");
    ovItemImage* image = title.GetImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetFlags() & qkItem::c_flagVisible, 0);
    EXPECT_EQ(title.GetLongestSequence(), 18u);
    // Made visible by hand, so that finding it hidden after the last frame is the work of the
    // flash's end.
    image->SetFlags(image->GetFlags() | qkItem::c_flagVisible);
    title.SetFlashCounter(5);
    // Counts 4 and 3 draw no flash; 3, 2 and 1 do... the counter is lowered before each frame draws.
    const int expected[] = {0, 1, 1, 1, 0};
    // Five frames take the counter from 5 through 4, 3, 2, 1 and 0; white is expected at 3, 2 and
    // 1.
    for (int frame = 0; frame < 5; ++frame)
    {
        const auto log = Draw("TitleScreen");
        int white = 0;
        for (const ovTest::DrawnRect& rect : Rects(log, "null"))
            if (rect.colour == 0xFFFFFFFFu && rect.x1 == 640.0f && rect.y1 == 448.0f)
                ++white;
        EXPECT_EQ(white, expected[frame]) << "frame " << frame;
    }
    EXPECT_EQ(image->GetFlags() & qkItem::c_flagVisible, 0);
    // Back in again: hidden again.
    image->SetFlags(image->GetFlags() | qkItem::c_flagVisible);
    // Going to another screen and back makes the title move in a second time.
    Show("LegalScreen");
    Show("TitleScreen");
    EXPECT_EQ(title.GetImage()->GetFlags() & qkItem::c_flagVisible, 0);
}

TEST_F(ovScreenTitleLanguagePictureTest, TheWholeDisplayFlashesWhileTheCounterIsOneToThreeThenTheImageHides)
{
    ovUISystem::GetInstance()->GoToScreen(kswString("TitleScreen"));
    // An update of no time brings the screen up without using any of the flash.
    System().Update(0.0f);
    auto& title = *static_cast<ovScreenTitTitle*>(System().GetScreen(kswString("TitleScreen")));
    ovItemImage* image = title.GetImage();
    ASSERT_NE(image, nullptr);
    image->SetFlags(image->GetFlags() | qkItem::c_flagVisible);
    title.SetFlashCounter(5);
    // The counter is lowered before each frame draws: 4 shows the picture (100, 100)-(164, 164) on black,
    // 3 to 1 white over all of the display, 0 the picture once more (the image is hidden after it draws),
    // then nothing.
    const struct
    {
        uint32_t counter;
        bool flash;
        bool picture;
    } frames[] = {{4, false, true}, {3, true, true},  {2, true, true},
                  {1, true, true},  {0, false, true}, {0, false, false}};
    for (const auto& frame : frames)
    {
        const auto picture = Frame();
        // Keeps rows and frames in step; a slip would shift every later row, hence the assertion
        // that ends the test.
        ASSERT_EQ(title.GetFlashCounter(), frame.counter);
        const int w = picture->width;
        const int h = picture->height;
        // The centre and four points two or three pixels inside the corners. All lie outside the
        // picture, so without a flash they must be black.
        for (const auto& [x, y] : {std::pair{2, 2}, std::pair{w - 3, 2}, std::pair{w / 2, h / 2},
                                   std::pair{2, h - 3}, std::pair{w - 3, h - 3}})
            EXPECT_EQ(frame.flash ? White(picture->At(x, y)) : Black(picture->At(x, y)), true)
                << "counter " << frame.counter << " at " << x << ", " << y << ": " << std::hex
                << picture->At(x, y);
        // (132, 132) is the middle of the picture in 640 by 448 menu units, scaled to the
        // display's real size: at 640 by 224 it is read at (132, 66).
        const uint32_t inside = picture->At(132 * w / 640, 132 * h / 448);
        EXPECT_EQ(frame.picture ? White(inside) : Black(inside), true)
            << "counter " << frame.counter << ": " << std::hex << inside;
    }
}

TEST_F(ovScreenTitleLanguageTest, EachRegionsEntriesSetTheirLanguages)
{
    struct Case
    {
        int32_t region;
        const char* screen;
        int entry;
        ovLanguageName language;
    };
    // The region decides what an entry means: entry 0 is UK English in Europe and USA English in
    // North America, and Spanish is entry 4 in one and entry 2 in the other.
    const Case cases[] = {
        {utRegion_Europe, "EuropeLanguageScreen", 0, ovLanguageName_EnglishUK},
        {utRegion_Europe, "EuropeLanguageScreen", 3, ovLanguageName_Italian},
        {utRegion_Europe, "EuropeLanguageScreen", 4, ovLanguageName_Spanish},
        {utRegion_NorthAmerica, "USALanguageScreen", 0, ovLanguageName_EnglishUSA},
        {utRegion_NorthAmerica, "USALanguageScreen", 1, ovLanguageName_French},
        {utRegion_NorthAmerica, "USALanguageScreen", 2, ovLanguageName_Spanish},
    };
    for (const Case& c : cases)
    {
        SetRegion(c.region);
        m_screen = c.screen;
        // German is not expected by any row, so a language left unset cannot pass for a chosen
        // one.
        ovTransientOptions::SetLanguage(ovLanguageName_German);
        Show(c.screen);
        Sounds();
        Choose(c.entry);
        EXPECT_EQ(ovTransientOptions::GetLanguage(), c.language) << c.screen << " " << c.entry;
        // Accepting an entry plays UI_Invalid on this screen, and that one sound alone.
        EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{ovSoundList::UI_Invalid});
        EXPECT_FALSE(ovUISystem::GetInstance()->IsActive());
    }
}

TEST_F(ovScreenTitleLanguageTest, CancelKeepsTheLanguageScreen)
{
    SetRegion(utRegion_Europe);
    Show("EuropeLanguageScreen");
    System().ProcessInput(qkInput_Back, 0);
    Step();
    // The menu's cancel mark is taken back as well; left set, it would still count as pressed on
    // later steps.
    EXPECT_FALSE(Get<ovScreenLanLanguage>("EuropeLanguageScreen").GetMenu()->WasCancelPressed());
    EXPECT_EQ(System().GetCurrentScreen()->GetName(), "EuropeLanguageScreen");
    EXPECT_TRUE(ovUISystem::GetInstance()->IsActive());
}

TEST_F(ovScreenTitleLanguageTest, JapanAndAnInvalidRegionStopTheLanguageScreen)
{
    SetRegion(utRegion_Japan);
    // The block runs in a child process, so the menus here are untouched and the second region can
    // be tried in the same test. The fatal message is sent to stderr because that is where
    // EXPECT_DEATH looks for it.
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Show("EuropeLanguageScreen");
        },
        "ovScreenLanLanguage::ExecTransition_MoveIn\\(\\) -- Japanese not supported yet");
    SetRegion(utRegion_None);
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Show("EuropeLanguageScreen");
        },
        "ovScreenLanLanguage::ExecTransition_MoveIn\\(\\) -- Invalid region");
}

TEST_F(ovScreenTitleLanguageTest, AChoiceOutsideTheRegionsEntriesIsFatal)
{
    SetRegion(utRegion_NorthAmerica);
    // The European menu's fifth entry on a USA console.
    m_screen = "EuropeLanguageScreen";
    // Stands outside the death check on purpose: moving in accepts this region, and it is the
    // choice that must fail. The region, not the screen shown, picks the table, and entry 4 is not
    // in the USA one.
    Show("EuropeLanguageScreen");
    EXPECT_DEATH(
        {
            hrTest::FatalToStderr();
            Choose(4);
        },
        "ovScreenLanLanguage::ApplyUSALanguage\\(\\) -- Invalid menu choice");
}

} // namespace
