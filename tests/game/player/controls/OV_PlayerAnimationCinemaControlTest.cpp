// The cinema control alone on the agent's model, given the pose clips the demo agent lacks.

#include "game/player/controls/OV_PlayerAnimationCinemaControl.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"

#include <gtest/gtest.h>

#include <string>

namespace cinemaControlTest
{

using Control = ovPlayerAnimationControl;
using Cinema = ovPlayerAnimationCinemaControl;
// Twenty-five steps make one second, so a clip of 0.5 s takes 12.5 steps. That is why the step
// counts below are compared with a tolerance.
constexpr float c_step = 0.04f;

class ovPlayerAnimationCinemaControlTest : public ovTest::PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        // The body is lent by the pool and goes back to it in TearDown.
        m_body = Pool().GetPlayerActorFromPool();
        ASSERT_NE(m_body, nullptr);
        m_actor = m_body->GetActor();
        // The clips are added before any test builds its control, so the control finds them on the
        // actor.
        m_clips.Add(*m_actor, "CIntoHeroLoop", 0.5f);
        m_clips.Add(*m_actor, "CHeroLoop", 1.0f);
        m_clips.Add(*m_actor, "COutOfHeroPose", 0.5f);
        m_clips.Add(*m_actor, "CLookLeft", 0.4f);
        m_clips.Add(*m_actor, "CChaseHim", 1.0f);
        m_clips.Add(*m_actor, "CCordenedOff", 1.0f);
        // Poses run only while a cut-scene is active. The flag is shared by the whole program, so
        // TearDown clears it.
        ovCutSceneSystem::SetCutSceneActive(true);
    }
    void TearDown() override
    {
        ovCutSceneSystem::SetCutSceneActive(false);
        // A failed ASSERT in SetUp still leads to TearDown, and the body can then be null.
        if (m_body != nullptr)
            Pool().ReturnPlayerActorToPool(m_body);
        ovTest::PlayerBodyFolder::TearDown();
    }

    // One step of the control with the request (pose 0: none), then the actor's animations.
    Control::UpdateData Step(Cinema& cinema, int32_t pose = 0, float time = 0.0f)
    {
        // The record starts as a moving, aiming body with gun 1, so whatever the control overrides
        // shows up in the returned copy. It is made anew each time, so a pose request lasts for
        // one step only.
        Control::UpdateData data;
        data.m_dt = c_step;
        data.m_gun = 1;
        data.m_movementState = Control::MovementState_Forwards;
        data.m_aiming = true;
        data.m_hasTarget = true;
        data.m_cinemaPose = pose;
        data.m_poseTime = time;
        // The control decides first and the actor's animations move after it, so a clip started in
        // this step has already advanced by c_step when Step returns.
        cinema.PreUpdate(data);
        cinema.Update(data);
        m_actor->UpdateAnimation(c_step);
        return data;
    }
    Control::InitData Init(ovMetaGameCharacter character = ovMetaGameCharacter_Quin) const
    {
        Control::InitData init;
        init.m_actor = m_actor;
        init.m_character = character;
        return init;
    }
    // Looks the clip up by name on the shared actor, so it sees the same controller that the
    // cinema control plays.
    bkAnimationController* Clip(const char* name) const { return m_actor->GetController(kswString(name)); }

    ovTest::TestClips m_clips;
    ovPlayerAnimationHandler* m_body = nullptr;
    bkAnimationActor* m_actor = nullptr;
};

TEST_F(ovPlayerAnimationCinemaControlTest, HeroRunsIntoTheLoopForItsTimeThenOutAndFades)
{
    Cinema cinema(Init());
    Control::UpdateData data = Step(cinema, 1, 2.0f);
    ASSERT_TRUE(cinema.IsActive());
    // The controls after it see a standing, unaimed body with the pistol.
    EXPECT_EQ(data.m_gun, Control::c_pistolGun);
    EXPECT_EQ(data.m_movementState, Control::MovementState_Standing);
    EXPECT_FALSE(data.m_aiming);
    EXPECT_FALSE(data.m_hasTarget);
    EXPECT_TRUE(data.m_cinemaActive);
    EXPECT_FALSE(data.m_talking);
    EXPECT_TRUE(Clip("CIntoHeroLoop")->IsPlaying());

    // The request step above has already spent one step in the first phase, so that count starts
    // at 1.
    int counts[3] = {1, 0, 0};
    int steps = 0;
    // The limit makes a pose that never ends fail the test instead of hanging it.
    while (cinema.IsActive() && steps < 200)
    {
        Step(cinema);
        ++steps;
        // The step that ends the pose belongs to no phase, so it is not counted.
        if (cinema.IsActive())
            ++counts[cinema.GetPhase()];
        EXPECT_EQ(Clip("CHeroLoop")->IsPlaying(), cinema.IsActive() && cinema.GetPhase() == Cinema::Phase_Loop);
    }
    ASSERT_FALSE(cinema.IsActive());
    // 0.5 s in, 2.0 s of loop, 0.5 s out, to a step.
    EXPECT_NEAR(counts[Cinema::Phase_Into], 0.5f / c_step, 1.0f);
    EXPECT_NEAR(counts[Cinema::Phase_Loop], 2.0f / c_step, 1.0f);
    EXPECT_NEAR(counts[Cinema::Phase_Out], 0.5f / c_step, 1.5f);
    // The out pose eases away over half a second, and the record is the body's own again.
    bkAnimationController* out = Clip("COutOfHeroPose");
    int fade = 0;
    // The pose is over by now, but its last clip keeps playing while it fades, so the fade is
    // measured by when the clip stops.
    while (out->IsPlaying() && fade < 100)
    {
        data = Step(cinema);
        ++fade;
    }
    EXPECT_NEAR(fade, 0.5f / c_step, 1.0f);
    EXPECT_FALSE(data.m_cinemaActive);
    // These are the values that Step put in, left alone now that no pose is active.
    EXPECT_EQ(data.m_gun, 1);
    EXPECT_TRUE(data.m_aiming);
}

TEST_F(ovPlayerAnimationCinemaControlTest, ALookHoldsItsTimeThenPlaysBack)
{
    Cinema cinema(Init());
    // The clip lasts 0.4 s and the requested time is 1.0 s, so it reaches its end early and waits
    // there for 0.6 s.
    Step(cinema, 10, 1.0f);
    bkAnimationController* look = Clip("CLookLeft");
    ASSERT_TRUE(look->IsPlaying());
    int steps = 1;
    while (!look->GetPlayReverse() && steps < 100)
    {
        Step(cinema);
        ++steps;
    }
    // Held at its end until the time is up.
    EXPECT_NEAR(steps, 1.0f / c_step, 1.0f);
    // The control has turned the clip round in this step, and the actor's update has already
    // played it back by one step: 0.4 - 0.04 = 0.36.
    EXPECT_FLOAT_EQ(look->GetTime(), look->GetLength() - c_step);
    while (cinema.IsActive() && steps < 200)
    {
        Step(cinema);
        ++steps;
    }
    // Back at its start after playing the 0.4 s backwards; then it fades.
    EXPECT_NEAR(steps, 1.4f / c_step, 2.0f);
    EXPECT_LT(look->GetTime(), 2.0f * c_step);
    EXPECT_TRUE(cinema.GetSlot(10)->IsTweening());
}

TEST_F(ovPlayerAnimationCinemaControlTest, PosesRunOnlyInCutScenesAndARequestRestarts)
{
    Cinema cinema(Init());
    ovCutSceneSystem::SetCutSceneActive(false);
    // A request made outside a cut-scene is dropped, not kept for later: the pose below starts
    // only because it is asked for again.
    Step(cinema, 1, 2.0f);
    EXPECT_FALSE(cinema.IsActive());
    EXPECT_FALSE(Clip("CIntoHeroLoop")->IsPlaying());

    ovCutSceneSystem::SetCutSceneActive(true);
    Step(cinema, 1, 2.0f);
    // Twenty steps are 0.8 s, which is past the 0.5 s clip that leads in and well within the 2 s
    // of loop.
    for (int i = 0; i < 20; ++i)
        Step(cinema);
    ASSERT_EQ(cinema.GetPhase(), Cinema::Phase_Loop);
    // The same pose again starts from its beginning.
    Step(cinema, 1, 2.0f);
    EXPECT_EQ(cinema.GetPhase(), Cinema::Phase_Into);
    EXPECT_TRUE(Clip("CIntoHeroLoop")->IsPlaying());
    // The restart takes the slot back at full, so the first clip is not left fading from the
    // earlier run.
    EXPECT_FALSE(cinema.GetSlot(0)->IsTweening());

    // The cut-scene ends: the pose fades on the next step.
    ovCutSceneSystem::SetCutSceneActive(false);
    // No request is made here; the control notices by itself that the cut-scene is over, and the
    // returned record is no longer marked as a pose.
    const Control::UpdateData data = Step(cinema);
    EXPECT_FALSE(cinema.IsActive());
    EXPECT_FALSE(data.m_cinemaActive);
    EXPECT_TRUE(cinema.GetSlot(0)->IsTweening());
}

// The same pose number leads to different clips for different characters: 18 is one line for Quin
// and another for Wyck, and 21 gives each their same line again.
TEST_F(ovPlayerAnimationCinemaControlTest, TheAgentsListDecidesTheLine)
{
    const struct
    {
        ovMetaGameCharacter character;
        int32_t pose;
        const char* clip;
    } cases[] = {
        {ovMetaGameCharacter_Quin, 18, "CChaseHim"},
        {ovMetaGameCharacter_Wyck, 18, "CCordenedOff"},
        {ovMetaGameCharacter_Wyck, 21, "CCordenedOff"},
        {ovMetaGameCharacter_Quin, 21, "CChaseHim"},
    };
    for (const auto& c : cases)
    {
        Cinema cinema(Init(c.character));
        Step(cinema, c.pose);
        EXPECT_TRUE(Clip(c.clip)->IsPlaying()) << c.clip << " " << c.pose;
        // Whichever clip is chosen, it is placed in the same slot.
        EXPECT_EQ(cinema.GetSlot(23)->GetController(), Clip(c.clip));
        // All cases share one actor. A clip left playing would let a later case that expects it
        // pass without the control having started it.
        for (const char* clip : {"CChaseHim", "CCordenedOff"})
            Clip(clip)->SetPlaying(false);
    }
}

} // namespace cinemaControlTest
