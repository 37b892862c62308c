// The Kelortian's body on its test model with its bomb gun on a recording weapon manager and the sound
// system started: the deaths thrown along the flight or to alternate sides at rest, the hover sound's
// pitch and place, the attack numbers, the two hit thresholds and the hover clip's speed.

#include "game/actors/kinds/OV_ActorKelortian.h"

#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathCreatures.h"
#include "game/actors/commands/OV_MoveFlying.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/enemyweapons/OV_KelortianPowerupSequence.h"
#include "game/sound/OV_LoopingSoundPlayer.h"
#include "game/sound/OV_SoundNode.h"

#include "support/ML_Scalar.h"

#include <gtest/gtest.h>

namespace kelortianBodyTest
{

using W = ovWeaponSystem;

// Compares component by component with a small tolerance. A failure is reported at these lines,
// not at the caller's, so look at the trace or the values to find the case.
void ExpectNear(const mlVector3D& a, const mlVector3D& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

class ovActorKelortianTest : public ovTest::EnemyBodyBed<ovActorKelortian>
{
protected:
    ovActorKelortianTest() : EnemyBodyBed("ovActorKelortian") {}
    void BeforeStart() override
    {
        WriteText(
            {{"Kelortian_Hover", {"hover"}}, {"Kelortian_Die", {"die"}}, {"Kelortian_Explode", {"boom"}}});
    }
    void SetUp() override
    {
        // The base sets up first; the weapon manager and the model must then be in place before a
        // test calls InPlay, which puts the body on that model.
        EnemyBodyBed::SetUp();
        m_weapons.Start({W::WeaponType_KelortianBomb}, 2, 1, 2);
        m_model.reset(ovTest::NewKelortianModel());
    }
    // The looping node that carries the id, or null.
    static const ovSoundNode* LoopingNode(uint32_t id)
    {
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            // The slot's inUse flag is tested before its node is touched, so the node of a free
            // slot is never read.
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            if (slot.inUse && slot.node->GetUniqueID() == id)
                return slot.node;
        }
        return nullptr;
    }
    // A player shot at the point that empties the body's health.
    void KillWithShotAt(ovActorKelortian& body, const mlVector3D& at)
    {
        // One more than the remaining health, so a single hit always kills: 5 left means 6 dealt.
        // The shot goes through the body's own collision handling, and the contact point is handed
        // on to the death.
        ovTest::FixedDamage damage(body.GetHealth() + 1.0f, nullptr);
        plxCollisionNode::ObjectCollisionData contact{
            body.GetCollisionNode(), at, mlVector3D(1.0f, 0.0f, 0.0f), &damage, 0x8, nullptr};
        body.DoHandleObjectCollision(&contact);
    }
    // The direction the thrown part leaves in, in the body's own frame.
    static mlVector3D ThrownInOwnFrame(ovActorKelortian& body)
    {
        // The velocity is copied and brought to unit length, then turned back by the body's
        // orientation alone; the transform has no offset and a scale of 1. For a body turned a
        // quarter left, a throw along world (-1, 0, 0) comes out as (0, 1, 0), its left side.
        mlVector3D thrown = body.GetDeath()->GetParts().m_throw.m_velocity;
        thrown.NormaliseSafe();
        return mlTransform(body.GetOrientation(), mlVector3DZero, 1.0f).TransformVectorInverse(thrown);
    }
};

TEST_F(ovActorKelortianTest, BodiesDyingAtRestFallToAlternateSidesOfTheirOwnFramesAndAMovingOneAlongItsFlight)
{
    // Two bodies at rest, turned a quarter left, killed one after the other.
    float sides[2] = {};
    // The side alternates from one body to the next, so it takes two deaths in a row to see it.
    for (float& side : sides)
    {
        ovActorKelortian& body = InPlay();
        // The turn separates the body's frame from the world's: a fall chosen along world y would
        // show up as x here and fail the check.
        body.GetActor()->SetOrientation(mlQuaternion(mlAxis_Z, 0.5f * c_mlPi));
        KillWithShotAt(body, body.GetPosition() + mlVector3D(0.0f, 0.0f, 2.0f));
        ASSERT_TRUE(body.GetDeath()->IsActive());
        EXPECT_FALSE(body.GetPowerupSequence()->IsActive());
        const mlVector3D local = ThrownInOwnFrame(body);
        EXPECT_NEAR(local.x, 0.0f, 1e-3f) << "across the body, not ahead";
        side = local.y;
        // The spin's axis lies across the fatal hit's offset (straight up) and the fall.
        const mlVector3D axis = body.GetDeath()->GetParts().m_spin.m_axis;
        // With local.y positive, the fall is the body's left, world (-1, 0, 0). Crossing the
        // offset (0, 0, 2) with it gives (0, -2, 0), and half of that is the unit axis (0, -1, 0).
        const mlVector3D fall =
            body.GetOrientation().TransformVector(mlVector3D(0.0f, local.y > 0.0f ? 1.0f : -1.0f, 0.0f));
        const mlVector3D expected = mlVectorCross(mlVector3D(0.0f, 0.0f, 2.0f), fall);
        EXPECT_NEAR(axis.x, expected.x * 0.5f, 1e-3f);
        EXPECT_NEAR(axis.y, expected.y * 0.5f, 1e-3f);
    }
    // Which side comes first is left open; only a clear sideways throw and opposite signs are
    // required.
    EXPECT_GT(std::fabs(sides[0]), 0.5f);
    EXPECT_LT(sides[0] * sides[1], 0.0f) << "the second falls to the other side";

    // A body dying in flight is thrown mostly along its velocity.
    ovActorKelortian& flyer = InPlay();
    flyer.SetGlobalSpeedScale(1.0f);
    flyer.StartMove(mlVector3D(30.0f, 0.0f, 0.0f));
    // Some steps are needed to gather speed, because a body that hardly moves would not show a
    // throw along its flight.
    for (int i = 0; i < 10; ++i)
        Step();
    ASSERT_GT(flyer.GetVelocity().x, 1.0f);
    // This contact carries no damage and goes straight to StartDeath, so the death begins without
    // the health being emptied.
    plxCollisionNode::ObjectCollisionData contact{
        flyer.GetCollisionNode(), flyer.GetPosition(), mlVector3D(1.0f, 0.0f, 0.0f), nullptr, 0x8, nullptr};
    flyer.StartDeath(&contact);
    const mlVector3D thrown = flyer.GetDeath()->GetParts().m_throw.m_velocity;
    // A sideways part is allowed as long as the forward part is more than twice as large.
    EXPECT_GT(thrown.x, 2.0f * std::fabs(thrown.y));
}

TEST_F(ovActorKelortianTest, TheHoverPitchFollowsHealthAndMovementAndTheSoundFollowsTheBody)
{
    ovActorKelortian& body = InPlay();
    body.SetGlobalSpeedScale(1.0f);
    // The id is kept because GetHoverSound gives 0 once the body is out of play, and the test
    // still has to look for the old sound then.
    const uint32_t hover = body.GetHoverSound();
    const ovSoundNode* node = LoopingNode(hover);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetSoundID(), ovSoundList::Kelortian_Hover);
    // Movement matters only at the middle health: at 5 the pitch is 0.9 when still and 1.0 when
    // moving. At 10 it is 1.0 and at 1 it is 0.4 either way.
    struct Case
    {
        float health;
        bool moving;
        float pitch;
    } const cases[] = {{5.0f, true, 1.0f},   {5.0f, false, 0.9f}, {10.0f, true, 1.0f},
                       {10.0f, false, 1.0f}, {1.0f, true, 0.4f},  {1.0f, false, 0.4f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.health << (c.moving ? " moving" : " still"));
        body.SetHealth(c.health);
        if (c.moving)
            body.StartMove(body.GetPosition() + mlVector3D(20.0f, 5.0f, 0.0f));
        else
            body.StopMove();
        // Pitch and place are brought up to date by the step, so they are read only after it.
        Step();
        ASSERT_EQ(body.IsMoveActive(), c.moving);
        EXPECT_FLOAT_EQ(Voice(*node).GetPitchBend(), c.pitch);
        ExpectNear(node->GetPosition(), body.GetPosition());
    }
    EXPECT_GT(body.GetPosition().x, 0.01f) << "the sound followed a body that moved";
    body.Uninitialise();
    // Uninitialise must give the looping slot back; the node pointer taken earlier is no longer to
    // be used.
    EXPECT_EQ(LoopingNode(hover), nullptr);
    EXPECT_EQ(body.GetHoverSound(), 0u);
}

TEST_F(ovActorKelortianTest, OnlyAttackZeroThrowsButEveryNumberAims)
{
    ovActorKelortian& body = InPlay();
    const mlVector3D aim(6.0f, 2.0f, 0.0f);
    body.GetTargetControl(0)->SetInterest(aim);
    // There is a single target control, and other indices lead to it as well.
    EXPECT_EQ(body.GetTargetControl(3), body.GetTargetControl(0));
    EXPECT_EQ(body.GetAttackNumber(9), 0);
    // Number 1 counts as ready and its start aims the gun, but no throw begins. The twenty steps
    // further down make sure that no bomb follows late.
    ASSERT_TRUE(body.IsAttackReady(1));
    body.StartAttack(1);
    ExpectNear(*body.GetGun()->GetAimControl()->GetInterestPositionAbsolute(), aim);
    EXPECT_FALSE(body.IsAttackActive(1));
    EXPECT_FALSE(body.GetBombThrow()->IsActive());
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_EQ(Fired(W::WeaponType_KelortianBomb), 0);

    ASSERT_TRUE(body.IsAttackReady(0));
    body.StartAttack(0);
    EXPECT_TRUE(body.IsAttackActive(0));
    // A running throw blocks the next one, and the bomb is counted only after the throw has ended.
    EXPECT_FALSE(body.IsAttackReady(0));
    StepWhile([&] { return body.IsAttackActive(0); }, 60);
    EXPECT_EQ(Fired(W::WeaponType_KelortianBomb), 1);
}

TEST_F(ovActorKelortianTest, WhileTheDeathPlaysTheBodyCountsAsMovingAndTakesNoMove)
{
    ovActorKelortian& body = InPlay();
    EXPECT_TRUE(body.IsMoveReady());
    EXPECT_FALSE(body.IsMoveActive());
    KillWithShotAt(body, body.GetPosition());
    ASSERT_TRUE(body.GetDeath()->IsActive());
    // The death alone makes IsMoveActive true, so the refused move has to be checked on the move
    // command itself below.
    EXPECT_TRUE(body.IsMoveActive());
    EXPECT_FALSE(body.IsMoveReady());
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(body.GetMove()->IsActive());
    EXPECT_FALSE(body.IsAttackReady(0));
}

TEST_F(ovActorKelortianTest, HitsCountOnlyBelowEightyThenThirtyPercentThoughTheReactionPlaysNothing)
{
    ovActorKelortian& body = InPlay();
    // The threshold starts at 0.8 and drops by 0.5 whenever a hit leaves the health below it: 0.7
    // brings it to 0.3, 0.5 changes nothing, and 0.2 brings it to -0.2, which no health fraction
    // can fall below.
    struct Case
    {
        float leaves;
        float threshold;
    } const cases[] = {{0.9f, 0.8f}, {0.7f, 0.3f}, {0.5f, 0.3f}, {0.2f, -0.2f}, {0.1f, -0.2f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.leaves);
        HitDownTo(c.leaves);
        EXPECT_NEAR(body.GetHitThreshold(), c.threshold, 1e-6f);
        EXPECT_FALSE(body.IsHitActive());
    }
    EXPECT_FALSE(body.IsHitReady());
    body.Uninitialise();
    InPlay();
    // Coming back into play resets the threshold, so a reused body reacts like a new one.
    EXPECT_FLOAT_EQ(m_body->GetHitThreshold(), 0.8f);
}

TEST_F(ovActorKelortianTest, TheHoverClipLoopsAtTheSpeedScaleAndTheMoveAtTheChargesFactor)
{
    ovActorKelortian& body = InPlay();
    bkAnimationController* hover = Clip("HOVER");
    EXPECT_TRUE(hover->IsPlaying());
    EXPECT_EQ(hover->GetPlaybackType(), bkAnimationPlaybackType::loop);
    body.SetGlobalSpeedScale(1.5f);
    // The scale reaches a clip that is already playing, without a restart.
    EXPECT_FLOAT_EQ(hover->GetPlaybackSpeed(), 1.5f);
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    mlVector3D target;
    // Only one target position exists, yet index 4 is answered too: the point half a unit above
    // the body's position.
    ASSERT_TRUE(body.GetTargetPosition(4, target));
    ExpectNear(target, body.GetPosition() + mlVector3D(0.0f, 0.0f, 0.5f));

    // The charge's factor doubles the saucer's top speed.
    body.SetGlobalSpeedScale(1.0f);
    body.m_moveSpeedFactor = 2.0f;
    body.StartMove(mlVector3D(200.0f, 0.0f, 0.0f));
    // The goal lies 200 units away, so the body is still flying at full speed after these steps.
    // It settles near 20 with the factor at 2, which makes the plain top speed 10.
    for (int i = 0; i < 90; ++i)
        Step();
    EXPECT_NEAR(body.GetVelocity().Magnitude(), 20.0f, 0.5f);
    body.Uninitialise();
    EXPECT_FALSE(hover->IsPlaying());
    InPlay();
    // The factor is a public field that a caller changes, so coming into play must set it back to
    // 1 or the next flight would keep the charge's speed.
    EXPECT_EQ(m_body->m_moveSpeedFactor, 1.0f);
}

TEST_F(ovActorKelortianTest, TheActorFactoryMakesIt)
{
    // Registration has to come first here as well, since the factory is asked by name.
    ovRegisterActorKinds();
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorKelortian")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetTypeInfo(), OV_TYPEID(ovActorKelortian));
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Kelortian"));
}

} // namespace kelortianBodyTest
