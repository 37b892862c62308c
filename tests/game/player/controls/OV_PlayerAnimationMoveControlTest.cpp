// The move control inside the agent's body: the body's record of each step drives it.

#include "game/player/controls/OV_PlayerAnimationMoveControl.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"

#include "game/player/controls/OV_AnimationController.h"
#include "game/sound/OV_OneShotSoundPlayer.h"

#include "animation/BK_AnimationController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

using AnimationControl = ovPlayerAnimationControl;
using Move = ovPlayerAnimationMoveControl;

constexpr float c_animationStep = 0.04f;
// In radians, the unit in which GetLegTwist is compared with it.
const float c_limit = Move::c_maxLegTwistDegrees * c_mlPi / 180.0f;

class ovPlayerAnimationMoveControlTest : public ovTest::PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        StartSounds();
        m_body = Pool().GetPlayerActorFromPool();
        ASSERT_NE(m_body, nullptr);
        m_body->Initialise();
        m_body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        // The body keeps the control; the test just borrows the pointer and must not use it once
        // the body is back in the pool.
        m_move = static_cast<Move*>(m_body->GetControl(ovPlayerAnimationHandler::c_moveControl));
        ASSERT_NE(m_move, nullptr);
    }
    void TearDown() override
    {
        if (m_body != nullptr)
            Pool().ReturnPlayerActorToPool(m_body);
        ovTest::PlayerBodyFolder::TearDown();
    }

    // One body step at the velocity (in the body's frame: it faces +x, the turn control's yaw set back
    // before each step), aiming or not.
    void StepAt(const mlVector3D& velocity, bool aiming = false)
    {
        // Teleporting to the place where it already stands changes the rotation alone, so the
        // distance walked is kept.
        m_body->TeleportPlayer(m_body->GetPosition(), mlQuaternionIdentity);
        const float speed = velocity.Magnitude();
        // A velocity of 0 has no direction and would divide by 0, so standing still faces ahead
        // along +x.
        m_body->SetDirectionAndSpeed(speed > 0.0f ? velocity * (1.0f / speed) : mlVector3D(1.0f, 0.0f, 0.0f), speed);
        if (aiming)
            m_body->Charge();
        // The actor's animations aren't played here: the phase, cycle count and footsteps these
        // tests read come from the controls' update.
        m_body->Update(c_animationStep);
    }
    // An index of -1 means that no cycle is chosen. It gives the empty name, as does a slot
    // without a clip, so the standing case can be compared like the others.
    std::string CurrentName() const
    {
        const int32_t index = m_move->GetCurrentAnimation();
        const ovAnimationController* slot = index >= 0 ? m_move->GetSlot(index) : nullptr;
        return slot != nullptr && slot->GetController() != nullptr ? slot->GetController()->GetName().c_str() : "";
    }
    // Counts the concrete footsteps with an id from the mark up to the next one to be given out.
    // It sees just the sounds that a player node still holds, so the mark should be recent.
    static int Footsteps(uint32_t mark)
    {
        int count = 0;
        for (uint32_t id = mark; id < ovOneShotSoundPlayer::s_uniqueID; ++id)
            for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
                if (ovOneShotSoundPlayer::Node(i).GetUniqueID() == id &&
                    ovOneShotSoundPlayer::Node(i).GetSoundID() == ovSoundList::Footstep_Concrete)
                    ++count;
        return count;
    }

    ovPlayerAnimationHandler* m_body = nullptr;
    Move* m_move = nullptr;
};

TEST_F(ovPlayerAnimationMoveControlTest, StrafingLeftSkipsTwoCyclesThenWalksSidewaysBackwards)
{
    EXPECT_TRUE(m_move->IsPistolSet());
    StepAt(mlVector3D(0.0f, 2.14f, 0.0f), true);
    EXPECT_EQ(m_move->GetCurrentAnimation(), Move::Slot_SideSkipL);
    EXPECT_EQ(CurrentName(), "PSideSkipL");
    EXPECT_EQ(m_body->GetLastUpdateData().m_movementState, AnimationControl::MovementState_StrafeLeft);
    int steps = 1;
    // The cap ends the loop after 8 seconds of steps if the cycles never complete; the ASSERT
    // below then reports it.
    while (m_move->GetCycleCount() < 2 && steps < 200)
    {
        StepAt(mlVector3D(0.0f, 2.14f, 0.0f), true);
        ++steps;
        if (m_move->GetCycleCount() < 2)
        {
            EXPECT_EQ(m_move->GetCurrentAnimation(), Move::Slot_SideSkipL) << steps;
        }
    }
    // The step that completes the second cycle walks sideways.
    ASSERT_EQ(m_move->GetCycleCount(), 2);
    EXPECT_EQ(m_move->GetCurrentAnimation(), Move::Slot_SideWalkF);
    EXPECT_EQ(CurrentName(), "PSideWalkF");
    StepAt(mlVector3D(0.0f, 2.14f, 0.0f), true);
    EXPECT_EQ(m_move->GetCurrentAnimation(), Move::Slot_SideWalkF);
    // The cycle count is kept, the phase runs backwards, the later controls see state 3.
    EXPECT_GE(m_move->GetCycleCount(), 2);
    // The body still moves left, but the cycle is the rightward side walk run in reverse, and the
    // state passed on matches that cycle.
    EXPECT_EQ(m_body->GetLastUpdateData().m_movementState, AnimationControl::MovementState_StrafeRight);
    // The rate eases towards its new value instead of jumping, so its sign is checked a few steps
    // later.
    for (int i = 0; i < 3; ++i)
        StepAt(mlVector3D(0.0f, 2.14f, 0.0f), true);
    EXPECT_LT(m_move->GetPhaseRate(), 0.0f);
}

TEST_F(ovPlayerAnimationMoveControlTest, EachStateChoosesItsCycle)
{
    // The order matters, as all cases run on one body. An aim outlasts its step by about twelve
    // more, so an unaimed case placed after an aimed one would still count as aiming.
    const struct
    {
        mlVector3D velocity;
        bool aiming;
        int32_t slot;
        const char* name;
    } cases[] = {
        {{2.0f, 0.0f, 0.0f}, false, Move::Slot_Walk, "PWalk"},
        {{5.0f, 0.0f, 0.0f}, false, Move::Slot_Run, "PRun"},
        {{-2.0f, 0.0f, 0.0f}, false, Move::Slot_Walk, "PWalk"},
        {{0.0f, 0.0f, 0.0f}, false, -1, ""},
        // The aim lasts half a second from here. The pistol set has no 45-degree walk: aiming forward
        // walks.
        {{2.0f, 0.0f, 0.0f}, true, Move::Slot_Walk, "PWalk"},
        {{5.0f, 0.0f, 0.0f}, true, Move::Slot_Run45, "PRun45"},
        {{0.0f, -2.0f, 0.0f}, true, Move::Slot_SideWalkF, "PSideWalkF"},
    };
    for (const auto& c : cases)
    {
        StepAt(c.velocity, c.aiming);
        EXPECT_EQ(m_move->GetCurrentAnimation(), c.slot) << c.name;
        EXPECT_EQ(CurrentName(), c.name);
    }
    // The rifle set walks at 45 degrees while aiming.
    m_body->SetGun(1, true);
    StepAt(mlVector3D(2.0f, 0.0f, 0.0f), true);
    EXPECT_FALSE(m_move->IsPistolSet());
    EXPECT_EQ(m_move->GetCurrentAnimation(), Move::Slot_Walk45);
    EXPECT_EQ(CurrentName(), "Walk45");
}

TEST_F(ovPlayerAnimationMoveControlTest, BackwardsThePhaseFallsAndWraps)
{
    float before = m_move->GetPhase();
    bool wrapped = false;
    for (int i = 0; i < 60; ++i)
    {
        StepAt(mlVector3D(-2.0f, 0.0f, 0.0f));
        const float phase = m_move->GetPhase();
        EXPECT_GE(phase, 0.0f);
        EXPECT_LT(phase, 1.0f);
        // The rate has eased below 0 after three steps.
        if (i > 2 && phase > before)
        {
            // With the phase falling, a rise can only be the wrap at 0: from 0.02, for instance, a
            // fall of 0.05 leads to 0.97.
            wrapped = true;
        }
        else if (i > 2)
        {
            EXPECT_LT(phase, before) << i;
        }
        before = phase;
    }
    EXPECT_TRUE(wrapped);
    EXPECT_LT(m_move->GetPhaseRate(), 0.0f);
}

TEST_F(ovPlayerAnimationMoveControlTest, AShotAsTheAimBeginsSnapsWithoutCrossFade)
{
    // Walking comes first so that the run has another cycle to fade from.
    StepAt(mlVector3D(2.0f, 0.0f, 0.0f));
    StepAt(mlVector3D(2.0f, 0.0f, 0.0f));
    // Without a snap the new cycle fades in.
    StepAt(mlVector3D(5.0f, 0.0f, 0.0f));
    ASSERT_EQ(m_move->GetCurrentAnimation(), Move::Slot_Run);
    EXPECT_LT(m_move->GetSlot(Move::Slot_Run)->GetWeight(), 1.0f);
    EXPECT_TRUE(m_move->GetSlot(Move::Slot_Run)->IsTweening());
    for (int i = 0; i < 12; ++i)
        StepAt(mlVector3D(5.0f, 0.0f, 0.0f));
    // Shooting on the step the aim begins.
    m_body->Shoot();
    // Update is called directly, so the body keeps the run set by the last StepAt. No Charge is
    // needed: the shot itself begins the aim.
    m_body->Update(c_animationStep);
    ASSERT_EQ(m_move->GetCurrentAnimation(), Move::Slot_Run45);
    EXPECT_EQ(m_move->GetSlot(Move::Slot_Run45)->GetWeight(), 1.0f);
    EXPECT_FALSE(m_move->GetSlot(Move::Slot_Run45)->IsTweening());
    // The old cycle must stop in the same step, or two run cycles would play together with the new
    // one already at full weight.
    EXPECT_FALSE(m_move->GetSlot(Move::Slot_Run)->GetController()->IsPlaying());
}

TEST_F(ovPlayerAnimationMoveControlTest, TheLegTwistClosesThirtyPercentAndStaysWithinThirtyDegrees)
{
    // 26.57 degrees to the left of ahead: within the limit.
    const float target = std::atan2(1.0f, 2.0f);
    float twist = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        StepAt(mlVector3D(2.0f, 1.0f, 0.0f));
        // The same easing worked out by hand: with a target of 0.464 and a fraction of 0.3 the
        // twist goes 0.139, 0.236, 0.305, 0.352.
        twist += Move::c_legTwistFraction * (target - twist);
        EXPECT_NEAR(m_move->GetLegTwist(), twist, 1e-5f) << i;
    }
    // Far beyond the limit either way: never past it.
    for (const mlVector3D& velocity : {mlVector3D(2.0f, 1.9f, 0.0f), mlVector3D(2.0f, -1.9f, 0.0f)})
        for (int i = 0; i < 30; ++i)
        {
            // Both velocities point about 43.5 degrees aside. Checking each step also covers the
            // swing from one limit to the other.
            StepAt(velocity);
            EXPECT_LE(std::fabs(m_move->GetLegTwist()), c_limit + 1e-5f);
        }
    // The rightward velocity ran last, hence the negative limit. Thirty steps at 30 percent leave
    // about 0.00002 of the gap, well inside the tolerance.
    EXPECT_NEAR(m_move->GetLegTwist(), -c_limit, 1e-3f);
}

TEST_F(ovPlayerAnimationMoveControlTest, EachToeStepsOncePerCycle)
{
    StepAt(mlVector3D(2.0f, 0.0f, 0.0f));
    // About five cycles of walking: two footsteps in each, never more.
    const uint32_t mark = ovOneShotSoundPlayer::s_uniqueID;
    // Holds the starting count during the loop, then the number of cycles walked.
    int cycles = m_move->GetCycleCount();
    for (int i = 0; i < 500 && m_move->GetCycleCount() - cycles < 5; ++i)
        StepAt(mlVector3D(2.0f, 0.0f, 0.0f));
    cycles = m_move->GetCycleCount() - cycles;
    ASSERT_EQ(cycles, 5);
    const int steps = Footsteps(mark);
    // Five cycles should give ten footsteps. Counting starts and stops in mid-cycle, so 8 to 12
    // are accepted.
    EXPECT_GE(steps, 2 * cycles - 2);
    EXPECT_LE(steps, 2 * cycles + 2);
    // One step long enough to wrap the cycle clears both toes: both can step again.
    const uint32_t wrapMark = ovOneShotSoundPlayer::s_uniqueID;
    const int before = m_move->GetCycleCount();
    m_body->SetDirectionAndSpeed(mlVector3D(1.0f, 0.0f, 0.0f), 2.0f);
    // At the current rate and a speed of 2 this time covers 1.1 cycles, so the phase wraps
    // wherever it stood.
    m_body->Update(1.1f / m_move->GetPhaseRate() / 2.0f);
    EXPECT_EQ(m_move->GetCycleCount(), before + 1);
    EXPECT_LE(Footsteps(wrapMark), 2);
}

TEST_F(ovPlayerAnimationMoveControlTest, ASpeedThatIsNotFiniteLeavesThePhase)
{
    StepAt(mlVector3D(2.0f, 0.0f, 0.0f));
    const float phase = m_move->GetPhase();
    // Set directly, because StepAt would normalise an infinite velocity into NaN and test
    // something else.
    m_body->SetDirectionAndSpeed(mlVector3D(1.0f, 0.0f, 0.0f), std::numeric_limits<float>::infinity());
    m_body->Update(c_animationStep);
    // The match is exact since the step must not touch the phase. A phase turned into NaN would
    // fail too, as NaN equals nothing.
    EXPECT_EQ(m_move->GetPhase(), phase);
}

} // namespace
