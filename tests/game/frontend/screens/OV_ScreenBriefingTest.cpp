// The briefing and its confirmation over tests/data/ui/brfscreens.tui: the briefing moves in over half a
// second and out at once; its flash cards hold one chapter of a second and no cards.

#include "tests/files/HR_TestFolder.h"
#include "tests/game/support/OV_PreGameMenusFixture.h"

#include "game/frontend/saves/OV_Options.h"
#include "game/frontend/screens/OV_ScreenBriefing.h"
#include "game/sound/OV_MusicManager.h"
#include "game/ui/OV_Item3DSceneViewer.h"
#include "game/ui/OV_ItemFlashCards.h"
#include "game/ui/OV_UI3DFloatingScene.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{

// The briefing is driven in small steps through its phases: moving in, active but waiting for its
// flash cards, playing, and then either skipped with start or played out to the confirmation. The
// helpers look screens and items up by name at each call, so no test holds on to one across a
// Start. Enter brings the screen to its active state and StepUntil waits for a condition within a
// limit, which keeps a phase that never ends from hanging the run. The music option and the
// sub-level are shared state that the tests change.
class ovScreenBriefingTest : public ovTest::PreGameMenusFixture
{
protected:
    void SetUp() override
    {
        PreGameMenusFixture::SetUp();
        Start("brfscreens");
        PlugPad();
        // A level must be set before the screen is shown, since moving in is fatal for one without
        // a briefing, as the last test checks.
        ovMetaGameTransientData::SetSubLevel(7);
        // Kept for TearDown, because the music test overwrites the option.
        m_music = ovOptions::GetOptionFloat(OptionMusicVolume);
    }
    void TearDown() override
    {
        ovOptions::SetOptionFloat(OptionMusicVolume, m_music);
        PreGameMenusFixture::TearDown();
    }

    static ovScreenBrfBriefing& Briefing() { return ScreenAs<ovScreenBrfBriefing>("BriefingScreen"); }
    static bool Visible(const char* item)
    {
        // The flag is the item's own, so it can be read while the screen moves in and after the
        // menus have ended.
        return (Screen("BriefingScreen").GetItem(item)->GetFlags() & qkItem::c_flagVisible) != 0;
    }
    static ovItem3DSceneViewer& Logo() { return Get<ovItem3DSceneViewer>("BriefingScreen", "SpinningORVLogoScene"); }
    static ovItemFlashCards& Cards() { return Get<ovItemFlashCards>("BriefingScreen", "FlashCardsItem"); }
    // Moved in over its half second and active.
    void Enter()
    {
        // The direction belongs to the UI system and outlasts a screen, so it is set again for
        // tests that enter more than once.
        UI().SetTransitionForwards(true);
        Show("BriefingScreen");
        // Six steps make 0.6 s, just over the half second needed. The loop ends at the first
        // active update, so that little active time has gone by when the test begins. A failed
        // assertion here leaves only this helper; the calling test goes on.
        for (int i = 0; i < 6 && Briefing().GetTransitionState() != qkTransition_Active; ++i)
            Step(0.1f);
        ASSERT_EQ(Briefing().GetTransitionState(), qkTransition_Active);
    }
    // Steps of 0.1 s until the condition holds, at most the seconds.
    template <typename Condition>
    bool StepUntil(Condition condition, float seconds = 10.0f)
    {
        // The condition is tested before each step, so one that already holds costs no time, and
        // once more after the last step.
        for (float t = 0.0f; t < seconds; t += 0.1f)
        {
            if (condition())
                return true;
            Step(0.1f);
        }
        return condition();
    }

    float m_music = 1.0f;
};

TEST_F(ovScreenBriefingTest, TheMarkersAppearAfterOneAndAHalfSecondsOfActiveTime)
{
    Show("BriefingScreen");
    // Moving in does not count.
    Step(0.2f);
    Step(0.2f);
    EXPECT_NE(Briefing().GetTransitionState(), qkTransition_Active);
    EXPECT_FALSE(Visible("PrimaryObjectiveMarker"));
    EXPECT_TRUE(Visible("BackgroundMapLeftHalf"));
    // The update that ends the move-in counts its 0.2 s.
    Step(0.2f);
    ASSERT_EQ(Briefing().GetTransitionState(), qkTransition_Active);
    // 0.2 s from the move-in and twelve steps of 0.1 s make 1.4 s, still short of 1.5 s. The step
    // of 0.11 s after the loop brings 1.51 s, past the limit even with rounding in the sum.
    for (int i = 0; i < 12; ++i)
    {
        Step(0.1f);
        EXPECT_FALSE(Visible("PrimaryObjectiveMarker")) << i;
        EXPECT_FALSE(Visible("SecondaryObjectiveMarker")) << i;
    }
    // Still waiting for the cards, or not: the markers come at their time.
    Step(0.11f);
    EXPECT_TRUE(Visible("PrimaryObjectiveMarker"));
    EXPECT_TRUE(Visible("SecondaryObjectiveMarker"));
}

TEST_F(ovScreenBriefingTest, TheLogoShowsFromItsStartOnceTheCardsAreReady)
{
    Enter();
    EXPECT_TRUE(Briefing().IsWaitingToActivate());
    // Being active is not enough to show the logo: its scene stays hidden until the cards are
    // ready, though its loop already runs.
    EXPECT_FALSE(Logo().GetFloatingScene()->IsVisible());
    // The viewer's move-in: its loop playing round, its actor turned 160 degrees about z.
    ASSERT_EQ(Logo().GetLoopControllers().size(), 1u);
    EXPECT_TRUE(Logo().GetLoopControllers()[0]->IsPlaying());
    EXPECT_EQ(Logo().GetLoopControllers()[0]->GetPlaybackType(), bkAnimationPlaybackType::loop);
    // The z part of a turn about z is the sine of half the angle: sin 80 degrees, about 0.985.
    EXPECT_NEAR(Logo().GetActor()->GetOrientation().z, std::sin(ovItem3DSceneViewer::c_startTurn / 2.0f), 1e-4f);
    ASSERT_TRUE(StepUntil([] { return !Briefing().IsWaitingToActivate(); }));
    // Shown from the start of its loop, facing ahead.
    EXPECT_NEAR(Logo().GetActor()->GetOrientation().w, 1.0f, 1e-5f);
    EXPECT_TRUE(Cards().ReadyToActivate());
    EXPECT_TRUE(Logo().GetFloatingScene()->IsVisible());
    EXPECT_FALSE(Logo().IsUserCameraControlAllowed());
}

TEST_F(ovScreenBriefingTest, LoudMusicIsHeldAtAQuarterWhileTheBriefingRunsAndQuietMusicIsKept)
{
    // One volume above the limit, one on it and one below: 0.8 is lowered to 0.25, the other two
    // stay as they are.
    for (const float volume : {0.8f, 0.25f, 0.1f})
    {
        ovOptions::SetOptionFloat(OptionMusicVolume, volume);
        Enter();
        EXPECT_FLOAT_EQ(ovMusicManager::GetMusicVolume(), std::min(volume, 0.25f)) << volume;
        ASSERT_TRUE(StepUntil([] { return !Briefing().IsWaitingToActivate(); }));
        Press(host::PadStart);
        // The volume comes back only once the briefing has ended, and the next round's Enter also
        // starts from there.
        ASSERT_TRUE(StepUntil([] { return !Running(); }));
        EXPECT_FLOAT_EQ(ovMusicManager::GetMusicVolume(), volume) << volume;
    }
}

TEST_F(ovScreenBriefingTest, StartSkipsTheBriefingWithoutTheConfirmation)
{
    Enter();
    ASSERT_TRUE(StepUntil([] { return !Briefing().IsWaitingToActivate(); }));
    Sounds();
    Press(host::PadStart);
    EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{ovSoundList::UI_Select});
    EXPECT_TRUE(Briefing().IsMovingOut());
    EXPECT_FALSE(Briefing().GetGoToConfirmation());
    EXPECT_FALSE(Logo().GetFloatingScene()->IsVisible());
    // Skipping puts the cards at the end of their book instead of leaving them in a chapter.
    EXPECT_EQ(Cards().GetCurrentChapter(), ovItemFlashCards::c_bookEnd);
    ASSERT_TRUE(StepUntil([] { return !Running(); }));
    // The briefing is still the current screen when the menus stop, so the confirmation was not
    // entered on the way.
    EXPECT_EQ(Current(), "BriefingScreen");
    EXPECT_FALSE(Visible("PrimaryObjectiveMarker"));
    EXPECT_FALSE(Visible("BackgroundMapLeftHalf"));
}

TEST_F(ovScreenBriefingTest, ABriefingWatchedToItsEndAsksAndItsReplayOrBackPlaysItAgainWithTheMapHidden)
{
    for (const bool back : {false, true})
    {
        Enter();
        ASSERT_TRUE(StepUntil([] { return Current() == "BriefingConfirmScreen"; }, 20.0f));
        Sounds();
        ovItemMenu& menu = Menu("BriefingConfirmScreen", "BriefingConfirmMenu");
        if (back)
            Input(qkInput_Back);
        else
            Select(menu, 1);
        EXPECT_EQ(Sounds(), std::vector<ovSoundList::soundIDlist>{back ? ovSoundList::UI_Cancel
                                                                       : ovSoundList::UI_Select});
        // One step of 0.1 s is enough to return to the briefing but not to finish its half second
        // of moving in, the time in which the map must stay hidden.
        Step(0.1f);
        EXPECT_EQ(Current(), "BriefingScreen") << back;
        EXPECT_EQ(Briefing().GetTransitionState(), qkTransition_MoveIn);
        EXPECT_FALSE(Visible("BackgroundMapLeftHalf")) << back;
        EXPECT_FALSE(Visible("BackgroundMapRightHalf")) << back;
        EXPECT_EQ(menu.GetCurrentChoice(), 0);
        ASSERT_TRUE(StepUntil([] { return Briefing().GetTransitionState() == qkTransition_Active; }));
        EXPECT_TRUE(Visible("BackgroundMapLeftHalf"));
    }
    // The first entry ends the briefing.
    ASSERT_TRUE(StepUntil([] { return Current() == "BriefingConfirmScreen"; }, 20.0f));
    // The second round left the replay playing, so the confirmation was reached again without
    // another Enter.
    Select(Menu("BriefingConfirmScreen", "BriefingConfirmMenu"), 0);
    Step();
    EXPECT_FALSE(Running());
}

TEST_F(ovScreenBriefingTest, OnlyTheFiveMainLevelsHaveABriefing)
{
    // The level is set in the parent process and only Show runs in the child that dies, so the
    // second level can be tried after the first.
    for (const int subLevel : {1, 28})
    {
        ovMetaGameTransientData::SetSubLevel(subLevel);
        EXPECT_DEATH(
            {
                hrTest::FatalToStderr();
                Show("BriefingScreen");
            },
            "ovScreenBrfBriefing::ExecTransition_MoveIn\\(\\) -- level [0-9]+ has no briefing");
    }
}

} // namespace
