// The turn control inside the agent's body: the body's record of each step drives it.

#include "game/player/controls/OV_PlayerAnimationTurnControl.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"

#include "game/cutscene/system/OV_CutSceneSystem.h"
#include "game/player/controls/OV_AnimationController.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using Turn = ovPlayerAnimationTurnControl;

constexpr float c_step = 0.04f;
// Radians in one degree; multiply by it to turn degrees into radians.
constexpr float c_degrees = c_mlPi / 180.0f;

// Tests steer the body by direction, target and teleport, then read the result from the turn
// control, the scene node and the body's record of its last step.
class ovPlayerAnimationTurnControlTest : public ovTest::PlayerBodyFolder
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
        m_turn = static_cast<Turn*>(m_body->GetControl(ovPlayerAnimationHandler::c_turnControl));
        ASSERT_NE(m_turn, nullptr);
    }
    void TearDown() override
    {
        ovCutSceneSystem::SetCutSceneActive(false);
        if (m_body != nullptr)
            Pool().ReturnPlayerActorToPool(m_body);
        ovTest::PlayerBodyFolder::TearDown();
    }

    // One standing step aiming at the point degrees to the left, at the height of the gun.
    void AimAt(float degrees, float height = 1.5f, bool shoot = false)
    {
        // The target lies on a circle of radius 10 round the origin, so the angle is right only
        // for a body standing there; 90 degrees gives (0, 10).
        const float a = degrees * c_degrees;
        m_body->SetDirectionAndSpeed(mlVector3D(1.0f, 0.0f, 0.0f), 0.0f);
        m_body->SetTargetPos(mlVector3D(10.0f * std::cos(a), 10.0f * std::sin(a), height), nullptr);
        // Charging aims gradually, while a shot makes the control take yaw and pitch at once.
        if (shoot)
            m_body->Shoot();
        else
            m_body->Charge();
        m_body->Update(c_step);
        // The animation manager plays the actor's animations after the creatures' step.
        m_body->GetActor()->UpdateAnimation(c_step);
    }
    float NodeYaw() const
    {
        const mlQuaternion q = m_body->GetNode()->GetLocalToParentTransformOrIdentity().GetRotation();
        // The yaw about Z. For a pure Z rotation by t, w is cos(t/2) and z is sin(t/2), so this is
        // atan2(sin t, cos t) = t.
        return std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z));
    }
    float SlotTime(int slot) const
    {
        const bkAnimationController* controller = m_turn->GetSlot(slot)->GetController();
        // A slot may have no clip. The -1 is no valid clip time, so comparisons fail instead of
        // reading through null.
        return controller != nullptr ? controller->GetTime() : -1.0f;
    }

    ovPlayerAnimationHandler* m_body = nullptr;
    Turn* m_turn = nullptr;
};

TEST_F(ovPlayerAnimationTurnControlTest, AStandingBodyWalksRoundBeyondEightyDegreesAndAimsWithin)
{
    const struct
    {
        float degrees;
        bool walkTurn;
    } cases[] = {{81.0f, true}, {-81.0f, true}, {79.0f, false}, {-79.0f, false}, {0.0f, false}};
    for (const auto& c : cases)
    {
        // Puts the yaw back to 0, so each angle is measured from straight ahead and not from what
        // the case before left.
        m_body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
        AimAt(c.degrees);
        EXPECT_EQ(m_body->GetLastUpdateData().m_walkTurnRequest, c.walkTurn) << c.degrees;
        // The body keeps its yaw; the sweep aims the upper body 40 % of the way.
        EXPECT_NEAR(m_turn->GetBodyYaw(), 0.0f, 1e-5f) << c.degrees;
    }
    const float length = m_turn->GetSlot(Turn::Slot_MidArc)->GetLength();
    ASSERT_GT(length, 0.0f);
    m_body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity);
    // Read before aiming, because the sweep covers 40 % of what remains from wherever it stands.
    const float before = SlotTime(Turn::Slot_MidArc);
    AimAt(79.0f);
    // The arc runs from -90 degrees at time 0 to +90 at its end, with straight ahead in the
    // middle. 79 degrees is 169 / 180, about 0.94 of the length.
    const float target = (79.0f + 90.0f) / 180.0f * length;
    EXPECT_NEAR(SlotTime(Turn::Slot_MidArc), before + 0.4f * (target - before), 1e-4f);

    // A shot faces the target at once, node and all.
    AimAt(81.0f, 1.5f, true);
    EXPECT_NEAR(m_turn->GetBodyYaw(), 81.0f * c_degrees, 1e-4f);
    EXPECT_NEAR(NodeYaw(), 81.0f * c_degrees, 1e-4f);
    EXPECT_FALSE(m_body->GetLastUpdateData().m_walkTurnRequest);
}

TEST_F(ovPlayerAnimationTurnControlTest, MovingTurnsTheNodeAThirdOfTheWayEachStep)
{
    const float heading = 1.0f;
    float yaw = 0.0f;
    for (int i = 0; i < 5; ++i)
    {
        m_body->SetDirectionAndSpeed(mlVector3D(std::cos(heading), std::sin(heading), 0.0f), 2.0f);
        m_body->Update(c_step);
        // Each step closes 33 % of the remaining gap: from 0 towards 1 the yaw goes 0.33, 0.551,
        // 0.699 and so on, without reaching the heading.
        yaw += 0.33f * (heading - yaw);
        EXPECT_NEAR(m_turn->GetBodyYaw(), yaw, 1e-4f) << i;
        EXPECT_NEAR(NodeYaw(), yaw, 1e-4f) << i;
    }
    // A teleport sets the yaw outright.
    m_body->TeleportPlayer(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternion(mlAxis_Z, -0.5f));
    EXPECT_EQ(m_turn->GetBodyYaw(), m_body->GetFacingYaw());
    EXPECT_NEAR(m_turn->GetBodyYaw(), -0.5f, 0.02f);
}

TEST_F(ovPlayerAnimationTurnControlTest, AimingHighMovesTheSweepToTheHighArc)
{
    // The idle control's aim animation carries the sweep's weight.
    bkAnimationController* takeAim = m_body->GetActor()->GetController(kswString("PTakeAim"));
    ASSERT_NE(takeAim, nullptr);
    takeAim->SetPlaying(true);
    takeAim->SetWeight(1.0f);
    // 45 degrees up: a shot takes the pitch at once.
    AimAt(0.0f, 11.5f, true);
    EXPECT_NEAR(m_turn->GetPitch(), 45.0f * c_degrees, 1e-4f);
    EXPECT_NEAR(SlotTime(Turn::Slot_AimUpdown), 0.0f, 1e-4f);
    const ovAnimationController* high = m_turn->GetSlot(Turn::Slot_HighArc);
    // The high arc's clip may be absent, and then its own checks are skipped; the middle arc must
    // give up its weight either way.
    if (high->GetController() != nullptr)
    {
        EXPECT_TRUE(high->GetController()->IsPlaying());
        EXPECT_NEAR(high->GetWeight(), 1.0f, 1e-4f);
    }
    EXPECT_NEAR(m_turn->GetSlot(Turn::Slot_MidArc)->GetWeight(), 0.0f, 1e-4f);
    // Level: nothing moves to the arcs.
    takeAim->SetWeight(1.0f);
    AimAt(0.0f, 1.5f, true);
    EXPECT_NEAR(m_turn->GetSlot(Turn::Slot_MidArc)->GetWeight(), 1.0f, 1e-4f);
}

TEST_F(ovPlayerAnimationTurnControlTest, InACutSceneTheBodyTurnsByQuartersThenAims)
{
    const bkAnimationController* quarter = m_turn->GetSlot(Turn::Slot_90Turn)->GetController();
    ASSERT_NE(quarter, nullptr);
    ovCutSceneSystem::SetCutSceneActive(true);
    AimAt(100.0f);
    EXPECT_TRUE(quarter->IsPlaying());
    // Keeps aiming until the quarter turn's clip has run out, for at most 40 steps, 1.6 s; the
    // check after the loop tells which of the two ended it.
    for (int i = 0; i < 40 && quarter->IsPlaying(); ++i)
        AimAt(100.0f);
    EXPECT_FALSE(quarter->IsPlaying());
    // One more step after the clip's end, before the quarter is looked for in the body's yaw.
    AimAt(100.0f);
    EXPECT_NEAR(m_turn->GetBodyYaw(), 90.0f * c_degrees, 1e-3f);
    // The last 10 degrees are the sweep's, not another quarter.
    for (int i = 0; i < 5; ++i)
        AimAt(100.0f);
    EXPECT_FALSE(quarter->IsPlaying());
    EXPECT_NEAR(m_turn->GetBodyYaw(), 90.0f * c_degrees, 1e-3f);
    const float length = m_turn->GetSlot(Turn::Slot_MidArc)->GetLength();
    // The remaining 10 degrees put the sweep's goal at (10 + 90) / 180, about 0.56 of the arc,
    // just past the middle.
    EXPECT_GT(SlotTime(Turn::Slot_MidArc), 0.5f * length);
}

} // namespace
