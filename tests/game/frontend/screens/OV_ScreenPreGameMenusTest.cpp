// The pre-game menus from the main menu to a chosen sub-level, over tests/data/ui/premenus.tui.

#include "tests/game/support/OV_PreGameMenusFixture.h"

#include "tests/files/HR_TestFolder.h"

#include "game/frontend/saves/OV_MetaGameHighScores.h"
#include "game/frontend/screens/OV_ScreenPreGame.h"
#include "game/ui/OV_Item3DScene.h"
#include "game/ui/OV_ItemImageTransitioning.h"
#include "game/ui/OV_UI3DLevelSelect.h"

#include "animation/BK_AnimationController.h"
#include "render/scene/SP_SceneNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

using ovTest::PreGameMenusFixture;

// The tests share one pattern: seed the static meta-game data, show a screen, drive its menu,
// step, then read back the current screen, the stored mode, agent or sub-level, and the direction
// of the transition. Menus and screens keep their state while another screen is up, so a test that
// loops over cases has to put the menu's choice and the seeded data back itself.
class ovScreenPreGameMenusTest : public PreGameMenusFixture
{
};

TEST_F(ovScreenPreGameMenusTest, TheMainMenuSetsTheModeAndLeadsOn)
{
    struct Case
    {
        int choice;
        int mode;
        const char* next;
    };
    for (const Case& c : {Case{0, 1, "CharacterScreen"}, Case{1, 0, "CharacterScreen"}, Case{2, 7, "OptionsScreen"},
                          Case{3, 7, "ClassifiedScreen"}, Case{4, 7, "PersonnelScreen"}})
    {
        // No choice stores 7, so finding it afterwards shows that choices 2 to 4 leave the mode
        // alone, while 0 stores 1 and 1 stores 0.
        ovMetaGameTransientData::SetMode(7);
        Show("MainMenuScreen");
        Select(Menu("MainMenuScreen", "MainMenu"), c.choice);
        Step();
        EXPECT_EQ(Current(), c.next) << c.choice;
        EXPECT_EQ(ovMetaGameTransientData::GetMode(), c.mode) << c.choice;
        EXPECT_TRUE(UI().GetTransitionForwards());
        // The whole list is compared, so a second sound, or a different one, fails as well.
        EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{ovSoundList::UI_Select});
        // The same menu serves the next round, which must not start from this round's choice.
        Menu("MainMenuScreen", "MainMenu").ResetCurrentChoice();
    }
    // Back does nothing.
    Show("MainMenuScreen");
    Input(qkInput_Back);
    EXPECT_EQ(Current(), "MainMenuScreen");
    // The press must not even be recorded as a cancel on the menu, which a later step could still
    // act on.
    EXPECT_FALSE(Menu("MainMenuScreen", "MainMenu").WasCancelPressed());
}

TEST_F(ovScreenPreGameMenusTest, BackFromTheAgentsResetsTheAgentAndReturnsByMode)
{
    struct Case
    {
        int mode;
        const char* back;
    };
    // The mode tells how the agents were reached: modes 0 and 1 go back to the main menu, mode 3
    // to the classified screen.
    for (const Case& c : {Case{0, "MainMenuScreen"}, Case{1, "MainMenuScreen"}, Case{3, "ClassifiedScreen"}})
    {
        ovMetaGameTransientData::SetMode(c.mode);
        // Starting from Wyck makes the later check for Quin prove a reset rather than an untouched
        // default; moving the highlight to 1 does the same for the menu's choice.
        ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Wyck);
        Show("CharacterScreen");
        Menu("CharacterScreen", "CharacterMenu").SetCurrentChoice(1);
        Step();
        Input(qkInput_Back);
        Step();
        EXPECT_EQ(Current(), c.back) << c.mode;
        EXPECT_EQ(ovMetaGameTransientData::GetCharacter(0), ovMetaGameCharacter_Quin) << c.mode;
        EXPECT_FALSE(UI().GetTransitionForwards());
        EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{ovSoundList::UI_Cancel});
        EXPECT_EQ(Menu("CharacterScreen", "CharacterMenu").GetCurrentChoice(), 0);
    }
}

TEST_F(ovScreenPreGameMenusTest, TheAgentScreenShowsTheModesHeadingFollowsTheHighlightAndChoosesByMode)
{
    struct Case
    {
        int mode;
        const char* heading;
        const char* next;
    };
    // The mode picks both the heading and the screen after the agent: 0 leads to the weapons, 1 to
    // the map of missions, 3 to the bosses.
    for (const Case& c : {Case{0, "CharacterHeadingTraining", "WeaponScreen"},
                          Case{1, "CharacterHeadingMission", "LevelScreen"},
                          Case{3, "CharacterHeadingBossMode", "BossScreen"}})
    {
        ovMetaGameTransientData::SetMode(c.mode);
        Show("CharacterScreen");
        // Exactly one of the four headings may be visible. In mode 3 the boss heading must give 1
        // and the other three 0; the survival heading is expected hidden in all three cases.
        // Comparing the masked flag with 1 relies on the visible flag being the lowest bit.
        for (const char* heading : {"CharacterHeadingMission", "CharacterHeadingTraining",
                                    "CharacterHeadingSurvivalMode", "CharacterHeadingBossMode"})
            EXPECT_EQ(Screen("CharacterScreen").GetItem(heading)->GetFlags() & qkItem::c_flagVisible,
                      std::string(heading) == c.heading ? 1 : 0)
                << heading;
        auto& agents = Get<ovItem3DSceneAjents>("CharacterScreen", "Ajents3DScene");
        Menu("CharacterScreen", "CharacterMenu").SetCurrentChoice(1);
        // The scene takes up the menu's highlight during a step, so this one has to come before
        // the agent is accepted.
        Step();
        EXPECT_EQ(agents.GetHighlightedCharacter(), ovMetaGameCharacter_Wyck);
        Input(qkInput_Accept);
        // The agent is stored by the accept itself, before the step after which the next screen is
        // current.
        EXPECT_EQ(ovMetaGameTransientData::GetCharacter(0), ovMetaGameCharacter_Wyck);
        EXPECT_TRUE(agents.IsSelected(1));
        Step();
        EXPECT_EQ(Current(), c.next) << c.mode;
        Menu("CharacterScreen", "CharacterMenu").ResetCurrentChoice();
    }
}

// Each way joins two neighbouring missions, and its animation is named after the upper one: Level4
// runs from choice 2 to choice 3. Moving up to choice n plays Level n+1 forwards, moving down to
// it plays Level n+2 backwards. A first highlight has no earlier mission to travel from, so the
// model is placed at once.
TEST_F(ovScreenPreGameMenusTest, TheFirstHighlightOnTheMapJumpsAndLaterOnesPlayTheWayBetween)
{
    auto& screen = ScreenAs<ovScreenPrGLevel>("LevelScreen");
    ovUI3DLevelSelect& model = *screen.GetLevelSelect();
    ovItemMenu& menu = Menu("LevelScreen", "LevelMenu");
    // The fifth mission first: the end of the fourth way, nothing playing as the current one.
    menu.SetCurrentChoice(4);
    Show("LevelScreen");
    Step();
    bkAnimationController& fourth = *model.GetController(ovUI3DLevelSelectAnim_Level5);
    // Nothing lies above the fifth mission, so its place is the end of the way leading up to it,
    // at the animation's full length.
    EXPECT_FLOAT_EQ(fourth.GetTime(), fourth.GetLength());
    EXPECT_EQ(model.GetCurrentAnimation(), -1);
    EXPECT_EQ(screen.GetPreviousChoice(), 4);
    // Down the map plays the lower way backwards, up the map the way from the previous one forwards.
    menu.SetCurrentChoice(2);
    Step();
    EXPECT_EQ(model.GetCurrentAnimation(), ovUI3DLevelSelectAnim_Level4);
    EXPECT_TRUE(model.GetController(ovUI3DLevelSelectAnim_Level4)->GetPlayReverse());
    menu.SetCurrentChoice(3);
    Step();
    EXPECT_EQ(model.GetCurrentAnimation(), ovUI3DLevelSelectAnim_Level4);
    EXPECT_FALSE(model.GetController(ovUI3DLevelSelectAnim_Level4)->GetPlayReverse());

    // Coming back, a first highlight of another mission jumps to the start of its way.
    Show("CharacterScreen");
    // Changed while another screen is up. Had the map kept 3 as its previous choice, it would play
    // a way down to 1 instead of jumping.
    menu.SetCurrentChoice(1);
    Show("LevelScreen");
    Step();
    bkAnimationController& second = *model.GetController(ovUI3DLevelSelectAnim_Level3);
    // Choice 1 is where the Level3 way begins, hence time zero.
    EXPECT_FLOAT_EQ(second.GetTime(), 0.0f);
    EXPECT_EQ(screen.GetPreviousChoice(), 1);
}

TEST_F(ovScreenPreGameMenusTest, AMissionStartsAtItsFirstSubLevelOrOffersToContinueInside)
{
    struct Case
    {
        int lastAvailable;
        int choice;
        int subLevel;
        bool restartScreen;
    };
    // The missions used here start at sub-levels 7, 10 and 23. Continuing is offered when the last
    // available sub-level lies in the chosen mission beyond its first: 11 in the second mission
    // gives 11 and the restart screen, 10 is the first itself and starts directly, and 11 with the
    // first mission chosen is past that mission, so it starts at 7.
    for (const Case& c : {Case{11, 1, 11, true}, Case{10, 1, 10, false}, Case{11, 0, 7, false},
                          Case{7, 0, 7, false}, Case{27, 4, 27, true}, Case{23, 4, 23, false}})
    {
        ovMetaGamePersistentData::SetLastAvailableSubLevel(c.lastAvailable);
        Show("LevelScreen");
        Select(Menu("LevelScreen", "LevelMenu"), c.choice);
        Step();
        EXPECT_EQ(ovMetaGameTransientData::GetSubLevel(), c.subLevel) << c.lastAvailable << " " << c.choice;
        EXPECT_TRUE(UI().GetTransitionForwards());
        if (c.restartScreen)
            EXPECT_EQ(Current(), "LevelRestartOrContinueScreen") << c.lastAvailable;
        else
            EXPECT_FALSE(Running()) << c.lastAvailable << " " << c.choice;
        EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{ovSoundList::UI_Select});
        Menu("LevelScreen", "LevelMenu").ResetCurrentChoice();
    }
    Show("LevelScreen");
    Input(qkInput_Back);
    Step();
    EXPECT_EQ(Current(), "CharacterScreen");
}

TEST_F(ovScreenPreGameMenusTest, EachAgentTrainsOnlyWithItsOwnWeapons)
{
    for (const ovMetaGameCharacter agent : {ovMetaGameCharacter_Quin, ovMetaGameCharacter_Wyck})
    {
        ovMetaGameTransientData::SetCharacter(0, agent);
        // Passing through the agents makes the weapon screen move in again with the new agent; in
        // the second round it would otherwise still be the current one.
        Show("CharacterScreen");
        Show("WeaponScreen");
        ovItemMenu& menu = Menu("WeaponScreen", "WeaponMenu");
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(menu.IsChoiceAvailable(i), (i == 1 || i == 3) == (agent == ovMetaGameCharacter_Wyck))
                << agent << " " << i;
    }
    ovMetaGameTransientData::SetCharacter(0, ovMetaGameCharacter_Wyck);
    Show("CharacterScreen");
    Show("WeaponScreen");
    Select(Menu("WeaponScreen", "WeaponMenu"), 3);
    Step();
    EXPECT_EQ(ovMetaGameTransientData::GetSubLevel(), 4);
    EXPECT_FALSE(Running());
}

TEST_F(ovScreenPreGameMenusTest, AHighlightedWeaponShowsItsModelAndIconsFacingPiAndTurnsAQuarterPiASecond)
{
    Show("WeaponScreen");
    auto& screen = ScreenAs<ovScreenPrGWeapon>("WeaponScreen");
    EXPECT_EQ(screen.GetHighlightedWeapon(), 0);
    Menu("WeaponScreen", "WeaponMenu").SetCurrentChoice(2);
    // A step of no time lets the screen take up the new highlight without turning the model, so
    // the starting angle can be read.
    Step(0.0f);
    EXPECT_EQ(screen.GetHighlightedWeapon(), 2);
    // Facing π, kept as -π once normalised.
    EXPECT_FLOAT_EQ(std::fabs(screen.GetAngle(2)), c_mlPi);
    EXPECT_EQ(Get<ovItemImageTransitioningSet>("WeaponScreen", "ProjectileIconsItem").GetShownImage(), 4u);
    EXPECT_EQ(Get<ovItemImageTransitioningSet>("WeaponScreen", "StanceIconsItem").GetShownImage(), 2u);
    EXPECT_EQ(Get<ovItemImageTransitioningSet>("WeaponScreen", "PowerIconsItem").GetShownImage(), 3u);
    EXPECT_EQ(Get<ovItemImageTransitioningSet>("WeaponScreen", "HandIconsItem").GetShownImage(), 1u);
    EXPECT_EQ(Screen("WeaponScreen").GetItem("WeaponDescriptionBolt")->GetFlags() & qkItem::c_flagVisible, 0);
    EXPECT_EQ(Screen("WeaponScreen").GetItem("WeaponDescriptionAreaEffect")->GetFlags() & qkItem::c_flagVisible, 1);
    Step(1.0f);
    // π + π/4 normalised into -π..π.
    EXPECT_NEAR(screen.GetAngle(2), -0.75f * c_mlPi, 1e-5f);
    const mlQuaternion turn = Get<ovItem3DSceneModel>("WeaponScreen", "WeaponModelAreaEffect").GetModel()->GetOrientation();
    // A turn about z keeps the sine of half its angle in z, here half of 0.75π. The sign is
    // dropped because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::fabs(turn.z), std::sin(0.375f * c_mlPi), 1e-4f);
    // Leaving and coming back starts the model at π again.
    Show("CharacterScreen");
    Show("WeaponScreen");
    // Read without a step in between, so it is moving in that puts the angle back, not the next
    // update.
    EXPECT_FLOAT_EQ(std::fabs(screen.GetAngle(2)), c_mlPi);
}

TEST_F(ovScreenPreGameMenusTest, BossChoicesSetTheLastSubLevelOfEachMissionAndBossMode)
{
    // The last sub-level of each mission, in menu order.
    const int subLevels[] = {9, 13, 18, 22, 27};
    for (int choice = 0; choice < 5; ++choice)
    {
        // Starts from another mode in each round, so that the 3 read below must come from this
        // round's choice.
        ovMetaGameTransientData::SetMode(1);
        Show("BossScreen");
        Select(Menu("BossScreen", "BossMenu"), choice);
        EXPECT_EQ(ovMetaGameTransientData::GetSubLevel(), subLevels[choice]);
        EXPECT_EQ(ovMetaGameTransientData::GetMode(), 3);
        Step();
        EXPECT_FALSE(Running());
        Menu("BossScreen", "BossMenu").ResetCurrentChoice();
    }
    Show("BossScreen");
    Input(qkInput_Back);
    Step();
    EXPECT_EQ(Current(), "CharacterScreen");
    EXPECT_FALSE(UI().GetTransitionForwards());
}

TEST_F(ovScreenPreGameMenusTest, TheCreditsLeaveForTheMainMenuWhenTheirRollMovesOut)
{
    Show("PersonnelScreen");
    qkItem& credits = *Screen("PersonnelScreen").GetItem("Credits");
    // No input is given: the roll's own move-out has to end the screen. The loop also stops if the
    // screen changes first, and one more step then lets the screen react to the move-out.
    while (credits.GetTransition() != qkTransition_MoveOut && Current() == "PersonnelScreen")
    {
        EXPECT_EQ(Current(), "PersonnelScreen");
        Step(0.1f);
    }
    Step();
    EXPECT_EQ(Current(), "MainMenuScreen");
    EXPECT_FALSE(UI().GetTransitionForwards());
}

TEST_F(ovScreenPreGameMenusTest, HighScoresAnswerBackWithTheOptionsAndHertzLeadsToTheTitleOrTheTest)
{
    // Moving in, the table's ten rows are traced, the best first.
    const hostSettings settings = hostSettings::Current();
    hrTest::TraceToStdout();
    testing::internal::CaptureStdout();
    Show("HighScoreScreen");
    const std::string out = testing::internal::GetCapturedStdout();
    hostSettings::Set(settings);
    size_t at = 0;
    for (int row = 1; row <= ovMetaGameHighScores::c_entryCount; ++row)
    {
        // Each search starts at the previous match, so the rows must appear in rising order. The
        // space and quote after the number keep row 1 from matching row 10.
        at = out.find("ovMetaGameHighScores -- shown: row " + std::to_string(row) + " \"", at);
        ASSERT_NE(at, std::string::npos) << row << out;
    }
    EXPECT_EQ(out.find("row 11"), std::string::npos) << out;
    // Set forwards first, so that the backwards direction seen below is the work of the Back
    // press.
    UI().SetTransitionForwards(true);
    EXPECT_STREQ(Screen("HighScoreScreen").ProcessInput(qkInput_Back, 0), "$OptionsScreen");
    EXPECT_FALSE(UI().GetTransitionForwards());
    for (int choice = 0; choice < 3; ++choice)
    {
        Show("HertzScreen");
        Select(Menu("HertzScreen", "HertzMenu"), choice);
        Step();
        EXPECT_EQ(Current(), choice == 2 ? "HertzTestScreen" : "ORVTitleScreen");
        Menu("HertzScreen", "HertzMenu").ResetCurrentChoice();
    }
}

} // namespace
