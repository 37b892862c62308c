// The idle and dodge controls in the agent's body, and the dodge alone on a model of chosen clips.

#include "game/player/controls/OV_PlayerAnimationIdleControl.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"
#include "tests/game/support/OV_TestClips.h"

#include "game/player/controls/OV_AnimationController.h"
#include "game/player/controls/OV_PlayerAnimationTurnControl.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace idleControlTest
{

using Control = ovPlayerAnimationControl;
using Idle = ovPlayerAnimationIdleControl;
using Dodge = ovPlayerAnimationDodgeControl;
constexpr float c_step = 0.04f;

class ovPlayerAnimationIdleControlTest : public ovTest::PlayerBodyFolder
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
        m_idle = static_cast<Idle*>(m_body->GetControl(ovPlayerAnimationHandler::c_idleControl));
        m_dodge = static_cast<Dodge*>(m_body->GetControl(ovPlayerAnimationHandler::c_dodgeControl));
        ASSERT_NE(m_idle, nullptr);
        ASSERT_NE(m_dodge, nullptr);
    }
    void TearDown() override
    {
        if (m_body != nullptr)
            Pool().ReturnPlayerActorToPool(m_body);
        ovTest::PlayerBodyFolder::TearDown();
    }

    // One step at the velocity in the body's frame (it faces +x), aiming or not; the actor's
    // animations then play the step as the animation manager would.
    void StepAt(const mlVector3D& velocity, bool aiming = false)
    {
        m_body->TeleportPlayer(m_body->GetPosition(), mlQuaternionIdentity);
        const float speed = velocity.Magnitude();
        m_body->SetDirectionAndSpeed(speed > 0.0f ? velocity * (1.0f / speed) : mlVector3D(1.0f, 0.0f, 0.0f), speed);
        if (aiming)
            m_body->Charge();
        m_body->Update(c_step);
        m_body->GetActor()->UpdateAnimation(c_step);
    }
    void Step()
    {
        m_body->Update(c_step);
        m_body->GetActor()->UpdateAnimation(c_step);
    }

    ovPlayerAnimationHandler* m_body = nullptr;
    Idle* m_idle = nullptr;
    Dodge* m_dodge = nullptr;
};

TEST_F(ovPlayerAnimationIdleControlTest, EachStateChoosesItsIdle)
{
    const struct
    {
        mlVector3D velocity;
        bool aiming;
        int32_t state;
        int32_t idle;
    } cases[] = {
        {{0.0f, 0.0f, 0.0f}, false, Control::MovementState_Standing, Idle::Slot_Breath},
        {{2.0f, 0.0f, 0.0f}, false, Control::MovementState_Forwards, -1},
        {{0.0f, 0.0f, 0.0f}, true, Control::MovementState_Standing, Idle::Slot_TakeAim},
        {{2.0f, 0.0f, 0.0f}, true, Control::MovementState_Forwards, Idle::Slot_TakeAim},
        {{-2.0f, 0.0f, 0.0f}, true, Control::MovementState_Backwards, Idle::Slot_TakeAim},
        {{0.0f, -2.0f, 0.0f}, true, Control::MovementState_StrafeRight, Idle::Slot_TakeAim},
        // Strafing left and running fast keep no idle, even aiming.
        {{0.0f, 2.0f, 0.0f}, true, Control::MovementState_StrafeLeft, -1},
        {{5.0f, 0.0f, 0.0f}, true, Control::MovementState_Run, -1},
    };
    for (const auto& c : cases)
    {
        StepAt(c.velocity, c.aiming);
        EXPECT_EQ(m_body->GetLastUpdateData().m_movementState, c.state) << c.state << " " << c.aiming;
        EXPECT_EQ(m_idle->GetCurrentAnimation(), c.idle) << c.state << " " << c.aiming;
    }
}

TEST_F(ovPlayerAnimationIdleControlTest, AimingWhileWalkingRaisesTheWeaponFromItsStart)
{
    for (int i = 0; i < 20; ++i)
        StepAt(mlVector3D(2.0f, 0.0f, 0.0f));
    ovAnimationController* takeAim = m_idle->GetSlot(Idle::Slot_TakeAim);
    ASSERT_NE(takeAim->GetController(), nullptr);
    takeAim->GetController()->SetTime(takeAim->GetLength());
    m_body->SetDirectionAndSpeed(mlVector3D(1.0f, 0.0f, 0.0f), 2.0f);
    m_body->Charge();
    m_body->Update(c_step);
    EXPECT_EQ(m_idle->GetCurrentAnimation(), Idle::Slot_TakeAim);
    EXPECT_EQ(takeAim->GetController()->GetTime(), 0.0f);
    EXPECT_TRUE(takeAim->IsTweening());
    // The breathing layer rides on the raised weapon at the weight it had before the step.
    m_body->GetActor()->UpdateAnimation(c_step);
    const float raised = takeAim->GetWeight();
    StepAt(mlVector3D(2.0f, 0.0f, 0.0f), true);
    const ovAnimationController* ready = m_idle->GetSlot(Idle::Slot_ReadyBreathe);
    ASSERT_NE(ready->GetController(), nullptr);
    EXPECT_TRUE(ready->GetController()->IsPlaying());
    EXPECT_FLOAT_EQ(ready->GetWeight(), raised);
    EXPECT_GT(takeAim->GetWeight(), raised);
    EXPECT_GT(takeAim->GetController()->GetTime(), 0.0f);
}

TEST_F(ovPlayerAnimationIdleControlTest, ARollTakesOverTheStepAndEndsBeforeTheCreaturesTimer)
{
    const struct
    {
        mlVector3D direction;
        int32_t state;
        // The shared cross-fade time while the roll runs.
        float transition;
        // Steps from the fade-out's start until the roll's animation stops, at most.
        int fadeSteps;
    } cases[] = {
        {{1.0f, 0.0f, 0.0f}, Control::MovementState_DodgeForwards, Dodge::c_endTransition, 14},
        {{-1.0f, 0.0f, 0.0f}, Control::MovementState_DodgeBackwards, 0.0f, 1},
    };
    for (const auto& c : cases)
    {
        m_body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        m_body->SetDirectionAndSpeed(mlVector3D(1.0f, 0.0f, 0.0f), 0.0f);
        m_body->Dodge(c.direction);
        m_body->Charge();
        Step();
        ASSERT_TRUE(m_dodge->IsActive()) << c.state;
        const Control::UpdateData& data = m_body->GetLastUpdateData();
        EXPECT_EQ(data.m_movementState, c.state);
        EXPECT_TRUE(data.m_dodging);
        EXPECT_FALSE(data.m_aiming);
        // The roll is the first to choose the step's cross-fade.
        EXPECT_FLOAT_EQ(Control::GetTransitionTime(), Dodge::c_startTransition);
        const ovAnimationController* roll = m_dodge->GetSlot(m_dodge->GetDodgeSlot());
        ASSERT_NE(roll->GetController(), nullptr);
        const float length = roll->GetLength();

        // Each step moves the body along the roll by 5.5 over the animation's length.
        const mlVector3D before = m_body->GetPosition();
        Step();
        EXPECT_NEAR((m_body->GetPosition() - before).Magnitude(), c_step * Dodge::c_rollMoveDistance / length, 1e-4f);
        EXPECT_FLOAT_EQ(Control::GetTransitionTime(), c.transition) << c.state;

        int steps = 2;
        while (!m_dodge->IsEnding() && m_dodge->IsActive() && steps < 100)
        {
            Step();
            ++steps;
        }
        // The fade-out begins: a backwards roll is cut at once and over in the same step.
        EXPECT_EQ(m_dodge->IsEnding(), c.fadeSteps > 1) << c.state;
        int fade = 0;
        while (roll->GetController()->IsPlaying() && fade < 100)
        {
            Step();
            ++fade;
            // While ending the others get their own state back.
            EXPECT_EQ(m_body->GetLastUpdateData().m_movementState, Control::MovementState_Standing);
        }
        EXPECT_LE(fade, c.fadeSteps) << c.state;
        EXPECT_GE(fade, c.fadeSteps > 1 ? 5 : 0) << c.state;
        steps += fade;
        while (m_body->IsDodging() && steps < 100)
        {
            Step();
            ++steps;
        }
        EXPECT_FALSE(m_body->IsDodging());
        EXPECT_FALSE(m_dodge->IsActive());
        // Within the creature's own second.
        EXPECT_LT(static_cast<float>(steps) * c_step, 1.0f) << c.state;
    }
}

TEST_F(ovPlayerAnimationIdleControlTest, ARollMovesFivePointFiveOverItsLength)
{
    ovTest::TestClips clips;
    const struct
    {
        // Below 0: no clip at all.
        float length;
        bool rolls;
        float speed;
    } cases[] = {{1.1f, true, 5.0f}, {0.5f, true, 11.0f}, {0.0f, true, 0.0f}, {-1.0f, false, 0.0f}};
    for (const auto& c : cases)
    {
        bkAnimationActor actor;
        actor.m_suspended = false;
        if (c.length >= 0.0f)
            clips.Add(actor, "PEvasionForward", c.length);
        Control::InitData init;
        init.m_actor = &actor;
        Dodge dodge(init);
        Control::UpdateData data;
        data.m_dt = c_step;
        data.m_gun = Control::c_pistolGun;
        data.m_movementState = Control::MovementState_DodgeForwards;
        // Not normalised: half the distance.
        data.m_dodgeDirection = mlVector3D(0.0f, 0.5f, 0.0f);
        actor.SetPosition(mlVector3D(0.0f, 0.0f, 0.0f));
        dodge.PreUpdate(data);
        dodge.Update(data);
        EXPECT_EQ(data.m_dodging, c.rolls) << c.length;
        EXPECT_NEAR(actor.GetLocalToParentTransformOrIdentity().GetTranslation().y, 0.5f * c.speed * c_step, 1e-5f)
            << c.length;
    }
}

// The turn control freezes through a backwards roll only.
TEST_F(ovPlayerAnimationIdleControlTest, ABackwardsRollFreezesTheTurn)
{
    auto* turn = static_cast<ovPlayerAnimationTurnControl*>(m_body->GetControl(ovPlayerAnimationHandler::c_turnControl));
    const float side = 60.0f * c_mlPi / 180.0f;
    const struct
    {
        mlVector3D direction;
        bool frozen;
    } cases[] = {{{-1.0f, 0.2f, 0.0f}, true}, {{std::cos(side), std::sin(side), 0.0f}, false}};
    for (const auto& c : cases)
    {
        for (int i = 0; i < 40 && (m_dodge->IsActive() || m_body->IsDodging()); ++i)
            Step();
        m_body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        m_body->SetDirectionAndSpeed(mlVector3D(1.0f, 0.0f, 0.0f), 0.0f);
        m_body->Dodge(c.direction);
        Step();
        const float midArc = turn->GetSlot(ovPlayerAnimationTurnControl::Slot_MidArc)->GetController()->GetTime();
        // A target far aside while rolling.
        m_body->SetTargetPos(mlVector3D(0.0f, 10.0f, 1.5f), nullptr);
        m_body->Charge();
        m_body->Update(c_step);
        if (c.frozen)
        {
            EXPECT_EQ(turn->GetBodyYaw(), 0.0f);
            EXPECT_EQ(turn->GetSlot(ovPlayerAnimationTurnControl::Slot_MidArc)->GetController()->GetTime(), midArc);
        }
        else
        {
            // A forward roll turns the body a third of the way towards the roll.
            EXPECT_GT(turn->GetBodyYaw(), 0.1f);
            EXPECT_LT(turn->GetBodyYaw(), side);
        }
        m_body->GetActor()->UpdateAnimation(c_step);
    }
}

} // namespace idleControlTest
