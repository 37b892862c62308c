// Interest points: every kind of interest, the angles they give relative to a turned origin node, the
// creature interest's random target point and the lead on a moving player; the wrapper's forms.

#include "game/actors/animation/OV_ActorInterestPoint.h"

#include "tests/game/support/OV_PlayerBodyFolder.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/core/OV_CollisionManager.h"
#include "game/player/OV_PlayerCreature.h"

#include "render/scene/SP_SceneNode.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The maths library's fast trigonometry.
constexpr float c_tolerance = 2e-4f;

class ovActorInterestPointInfo2Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root.SetName("root");
        // The origin hangs under a root, so the interest measures from a node inside a tree as it
        // would in a scene.
        m_origin.SetParent(&m_root);
        m_interest.SetOriginNode(&m_origin);
    }

    spSceneNode m_root;
    spSceneNode m_origin;
    ovActorInterestPointInfo2 m_interest;
};

TEST_F(ovActorInterestPointInfo2Test, EachSetterGivesItsKindAndCopyingTakesTheOthersKindButNotAnEmptyOne)
{
    spSceneNode node;
    ovTest::RecordingCreature creature;
    using Setter = void (*)(ovActorInterestPointInfo2&, spSceneNode&, ovCreatureBase&);
    struct Case
    {
        const char* name;
        Setter set;
        ovActorInterestPointInfo2::InterestType kind;
    };
    // Static because the setters are plain function pointers: a lambda that captured these values
    // could not convert to one, while statics can be used without capture.
    static const mlQuaternion s_turn(mlAxis_Z, 0.5f);
    static constexpr mlEulerAngles s_angles(0.0f, 0.25f, -0.75f);
    const Case cases[] = {
        {"position", [](auto& p, auto&, auto&) { p.SetInterest(mlVector3D(1.0f, 2.0f, 3.0f)); },
         ovActorInterestPointInfo2::InterestType_WorldPosition},
        {"relative orientation", [](auto& p, auto&, auto&) { p.SetInterest(s_turn, false); },
         ovActorInterestPointInfo2::InterestType_RelativeOrientation},
        {"absolute orientation", [](auto& p, auto&, auto&) { p.SetInterest(s_turn, true); },
         ovActorInterestPointInfo2::InterestType_AbsoluteOrientation},
        {"relative angles", [](auto& p, auto&, auto&) { p.SetInterest(s_angles, false); },
         ovActorInterestPointInfo2::InterestType_RelativeAngles},
        {"absolute angles", [](auto& p, auto&, auto&) { p.SetInterest(s_angles, true); },
         ovActorInterestPointInfo2::InterestType_AbsoluteAngles},
        {"node", [](auto& p, auto& n, auto&) { p.SetInterest(static_cast<const spSceneNode*>(&n)); },
         ovActorInterestPointInfo2::InterestType_SceneNode},
        {"creature", [](auto& p, auto&, auto& c) { p.SetInterest(static_cast<const ovCreatureBase*>(&c)); },
         ovActorInterestPointInfo2::InterestType_Creature},
    };
    // Each setter is tried on a fresh point and then copied. No Update runs, so the copy is
    // compared on what the setter stored, not on computed results.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovActorInterestPointInfo2 source;
        c.set(source, node, creature);
        EXPECT_EQ(source.GetInterestType(), c.kind);

        ovActorInterestPointInfo2 copy;
        // Copying goes through the SetInterest overload that takes another point. It has to bring
        // over kind, position, both angle forms, node and creature together, or a later Update
        // would work from a mixture.
        copy.SetInterest(source);
        EXPECT_EQ(copy.GetInterestType(), c.kind);
        EXPECT_EQ(copy.GetInterestPositionAbsolute()->x, source.GetInterestPositionAbsolute()->x);
        EXPECT_EQ(copy.GetInterestAngleAbsolute()->z, source.GetInterestAngleAbsolute()->z);
        EXPECT_EQ(copy.GetInterestAngleRelative()->z, source.GetInterestAngleRelative()->z);
        EXPECT_EQ(copy.GetInterestNode(), source.GetInterestNode());
        EXPECT_EQ(copy.GetInterestCreature(), source.GetInterestCreature());

        // An empty point copied in changes nothing.
        copy.SetInterest(ovActorInterestPointInfo2());
        EXPECT_EQ(copy.GetInterestType(), c.kind);
        EXPECT_EQ(copy.GetInterestNode(), source.GetInterestNode());
        EXPECT_EQ(copy.GetInterestCreature(), source.GetInterestCreature());
    }
    EXPECT_NEAR(ovActorInterestPointInfo2().GetPredictionSpeed(), 10.0f, 0.0f);
}

TEST_F(ovActorInterestPointInfo2Test, ClearingForgetsNodeAndCreature)
{
    spSceneNode node;
    m_interest.SetInterest(static_cast<const spSceneNode*>(&node));
    m_interest.ClearInterest();
    EXPECT_EQ(m_interest.GetInterestType(), ovActorInterestPointInfo2::InterestType_None);
    EXPECT_EQ(m_interest.GetInterestNode(), nullptr);
    // Kind 0 computes nothing.
    m_interest.GetInterestAngleRelative()->z = 7.0f;
    m_interest.Update();
    EXPECT_EQ(m_interest.GetInterestAngleRelative()->z, 7.0f);
}

TEST_F(ovActorInterestPointInfo2Test, RelativeAnglesAreWrappedIntoOneTurnAroundTheOriginsRotation)
{
    // With the origin turned by -1, relative is absolute plus 1, brought back into one turn. 2.0
    // gives 3.0, still below pi and kept; 2.5 gives 3.5, above pi, and becomes 3.5 - 6.2831855,
    // about -2.78.
    m_origin.SetOrientation(mlQuaternion(mlAxis_Z, -1.0f));
    struct Case
    {
        float absoluteZ;
        float relativeZ;
    } const cases[] = {{3.0f, -2.2831855f}, {0.5f, 1.5f}, {-3.0f, -2.0f}, {2.0f, 3.0f}, {2.5f, -2.7831855f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.absoluteZ);
        m_interest.SetInterest(mlEulerAngles(0.0f, 0.0f, c.absoluteZ), true);
        m_interest.Update();
        EXPECT_NEAR(m_interest.GetInterestAngleRelative()->z, c.relativeZ, c_tolerance);
        EXPECT_NEAR(m_interest.GetInterestAngleAbsolute()->z, c.absoluteZ, c_tolerance);
    }
}

TEST_F(ovActorInterestPointInfo2Test, RelativeKindsFixTheirAnglesAtSetTimeAndFollowTheOrigin)
{
    // The relative angles stay as set, and Update derives the absolute ones from the origin's
    // present rotation: 0.5 + 1.0 = 1.5. The pitch of 0.2 is the same in both forms because the
    // origin turns about Z alone.
    m_interest.SetInterest(mlEulerAngles(0.0f, 0.2f, 0.5f), false);
    m_origin.SetOrientation(mlQuaternion(mlAxis_Z, 1.0f));
    m_interest.Update();
    EXPECT_NEAR(m_interest.GetInterestAngleRelative()->z, 0.5f, c_tolerance);
    EXPECT_NEAR(m_interest.GetInterestAngleAbsolute()->z, 1.5f, c_tolerance);
    EXPECT_NEAR(m_interest.GetInterestAngleAbsolute()->y, 0.2f, c_tolerance);

    m_interest.SetInterest(mlQuaternion(mlAxis_Z, -0.25f), false);
    // Read before any Update: setting a relative orientation already converts the quaternion to
    // angles.
    EXPECT_NEAR(m_interest.GetInterestAngleRelative()->z, -0.25f, c_tolerance);
    m_origin.SetOrientation(mlQuaternion(mlAxis_Z, -3.0f));
    m_interest.Update();
    EXPECT_NEAR(m_interest.GetInterestAngleRelative()->z, -0.25f, c_tolerance);
    // -3.25 wraps to one turn above.
    EXPECT_NEAR(m_interest.GetInterestAngleAbsolute()->z, -3.25f + 6.2831855f, c_tolerance);
}

TEST_F(ovActorInterestPointInfo2Test, APositionIsSeenFromTheOriginPlusItsUnrotatedOffset)
{
    m_origin.SetPosition(mlVector3D(1.0f, 1.0f, 0.0f));
    m_origin.SetOrientation(mlQuaternion(mlAxis_Z, 1.5707964f));
    // The viewpoint is (1, 1, 0) + (0, 0, 2) = (1, 1, 2), so the target at (1, 5, 2) lies 4 away
    // along Y at equal height.
    m_interest.SetOffsetFromOrigin(mlVector3D(0.0f, 0.0f, 2.0f));
    m_interest.SetInterest(mlVector3D(1.0f, 5.0f, 2.0f));
    m_interest.Update();
    // The relative position is kept in world axes. Although the origin faces +Y, the distance
    // stays in y and is not turned into the origin's own x.
    EXPECT_NEAR(m_interest.GetInterestPositionRelative()->y, 4.0f, c_tolerance);
    EXPECT_NEAR(m_interest.GetInterestPositionRelative()->z, 0.0f, c_tolerance);
    // Straight along +Y: a quarter turn absolute, none relative to the origin facing +Y.
    EXPECT_NEAR(m_interest.GetInterestAngleAbsolute()->z, 1.5707964f, c_tolerance);
    EXPECT_NEAR(m_interest.GetInterestAngleRelative()->z, 0.0f, c_tolerance);

    // At the origin point itself the angles stay what they were.
    m_interest.SetInterest(mlVector3D(1.0f, 1.0f, 2.0f));
    m_interest.Update();
    EXPECT_NEAR(m_interest.GetInterestAngleAbsolute()->z, 1.5707964f, c_tolerance);
}

TEST_F(ovActorInterestPointInfo2Test, ANodeInterestIsMeasuredThroughItsParents)
{
    spSceneNode parent;
    spSceneNode child;
    parent.SetParent(&m_root);
    child.SetParent(&parent);
    // The parent's quarter turn takes the child's (2, 0, 0) to (0, 2, 0), and its position adds
    // (0, 3, 0), so the child stands at (0, 5, 0), straight along +Y from the origin. Using the
    // child's local position alone would give an angle of 0.
    parent.SetPosition(mlVector3D(0.0f, 3.0f, 0.0f));
    parent.SetOrientation(mlQuaternion(mlAxis_Z, 1.5707964f));
    child.SetPosition(mlVector3D(2.0f, 0.0f, 0.0f));
    m_interest.SetInterest(static_cast<const spSceneNode*>(&child));
    m_interest.Update();
    EXPECT_NEAR(m_interest.GetInterestPositionAbsolute()->x, 0.0f, 1e-3f);
    EXPECT_NEAR(m_interest.GetInterestPositionAbsolute()->y, 5.0f, 1e-3f);
    EXPECT_NEAR(m_interest.GetInterestAngleAbsolute()->z, 1.5707964f, c_tolerance);
}

TEST_F(ovActorInterestPointInfo2Test, ACreatureIsAimedAtARandomTargetPointEachUpdate)
{
    shRandom random;
    ovTest::RecordingCreature creature;
    creature.SetTargetPoints({mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f)});
    m_interest.SetInterest(static_cast<const ovCreatureBase*>(&creature));
    // The interest is not handed this generator, yet its seed decides which point is picked. The
    // seed has to be set right before the first Update: the two draws that follow give the first
    // and then the third point.
    random.Seed(0);
    m_interest.Update();
    EXPECT_EQ(m_interest.GetInterestPositionAbsolute()->x, 1.0f);
    m_interest.Update();
    EXPECT_EQ(m_interest.GetInterestPositionAbsolute()->x, 3.0f);
    // Prediction leads only the player: another creature is aimed at its point.
    m_interest.EnablePrediction(true);
    creature.SetTargetPoints({mlVector3D(4.0f, 0.0f, 0.0f)});
    m_interest.Update();
    EXPECT_EQ(m_interest.GetInterestPositionAbsolute()->x, 4.0f);

    // Without target points the position stays, and no number is drawn.
    creature.SetTargetPoints({});
    // The generator's state is compared because a wasted draw would leave this position right but
    // shift the picks of everything that draws after it.
    const uint32_t state = random.GetGenerator().GetState();
    m_interest.Update();
    EXPECT_EQ(m_interest.GetInterestPositionAbsolute()->x, 4.0f);
    EXPECT_EQ(random.GetGenerator().GetState(), state);
}

TEST(ovActorInterestPointInfo2PredictionTest, TheFlightTimeSolvesTheShotsMotionOverTheDistance)
{
    // The time t solves speed * t + acceleration * t * t = distance, with no half on the
    // acceleration term. The first row is 10t + 10t² = 100, so t = (sqrt(41) - 1) / 2 = 2.7015621.
    // A negative speed without acceleration has no forward solution and gives 0, meaning no lead.
    struct Case
    {
        float distance, speed, acceleration, time;
    } const cases[] = {
        {100.0f, 10.0f, 10.0f, 2.7015621f}, // the defaults
        {100.0f, 10.0f, 0.0f, 10.0f},       // no acceleration: d / v
        {100.0f, 0.0f, 2.0f, 7.0710678f},   // from rest: sqrt(d / a)
        {100.0f, 0.0f, 0.0f, 0.0f},         // neither: no lead
        {100.0f, -5.0f, 0.0f, 0.0f},
        {0.0f, 10.0f, 10.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << " " << c.speed << " " << c.acceleration);
        EXPECT_NEAR(ovActorInterestPointInfo2::PredictionTime(c.distance, c.speed, c.acceleration), c.time, 1e-5f);
    }
}

TEST_F(ovActorInterestPointInfo2Test, TheWrapperForwardsEverySetterAndReadsTheRemainingTurnWithoutUpdating)
{
    // The wrapper works on the interest it is given by pointer, so each forwarded call can be
    // checked on m_interest directly.
    ovActorInterestPointInfo2Wrapper wrapper(&m_interest);
    ovTest::RecordingCreature creature;
    wrapper.SetInterest(mlQuaternion(mlAxis_Z, 0.5f), true);
    EXPECT_EQ(m_interest.GetInterestType(), ovActorInterestPointInfo2::InterestType_AbsoluteOrientation);
    wrapper.SetInterest(mlEulerAngles(0.1f, 0.2f, 0.3f), false);
    EXPECT_EQ(m_interest.GetInterestType(), ovActorInterestPointInfo2::InterestType_RelativeAngles);
    // Relative angles are in place as soon as they are set, so the three axis reads give them
    // without an Update in between.
    EXPECT_NEAR(wrapper.HowCloseToTargetOrientation_AxisX(), 0.1f, c_tolerance);
    EXPECT_NEAR(wrapper.HowCloseToTargetOrientation_AxisY(), 0.2f, c_tolerance);
    EXPECT_NEAR(wrapper.HowCloseToTargetOrientation_AxisZ(), 0.3f, c_tolerance);
    // The same address, not equal values: callers get the interest's own angles and will see later
    // updates through the pointer.
    EXPECT_EQ(wrapper.HowCloseAreWeToOurTargetOrientation(), m_interest.GetInterestAngleRelative());
    wrapper.SetInterest(static_cast<const ovCreatureBase*>(&creature));
    EXPECT_EQ(m_interest.GetInterestCreature(), &creature);
    wrapper.SetInterest(static_cast<const spSceneNode*>(&m_root));
    EXPECT_EQ(m_interest.GetInterestNode(), &m_root);

    // The axis reads do not update; the position read does.
    wrapper.SetInterest(mlVector3D(0.0f, -4.0f, 0.0f));
    // Still the 0.3 set further up: neither the creature, the node nor the position set since has
    // been worked out. This read has to come before the position read below, which updates.
    EXPECT_NEAR(wrapper.HowCloseToTargetOrientation_AxisZ(), 0.3f, c_tolerance);
    EXPECT_EQ(wrapper.GetInterestPositionAbsolute()->y, -4.0f);
    // The position read has updated the interest, and from the origin at zero (0, -4, 0) lies a
    // quarter turn to the negative side.
    EXPECT_NEAR(wrapper.HowCloseToTargetOrientation_AxisZ(), -1.5707964f, c_tolerance);

    ovActorInterestPointInfo2 other;
    other.SetInterest(mlEulerAngles(0.0f, 0.0f, 1.0f), true);
    wrapper.SetInterest(other);
    EXPECT_EQ(m_interest.GetInterestType(), ovActorInterestPointInfo2::InterestType_AbsoluteAngles);
}

// The lead on the player's body, moving along +X 100 away from the origin.
class ovActorInterestPointInfo2PlayerTest : public ovTest::PlayerBodyFolder
{
protected:
    void SetUp() override
    {
        ovTest::PlayerBodyFolder::SetUp();
        // Started after the base's set-up and shut down before the base's tear-down, so its
        // lifetime lies inside the fixture's.
        ovCollisionManager::Startup();
    }
    void TearDown() override
    {
        ovCollisionManager::Shutdown();
        ovTest::PlayerBodyFolder::TearDown();
    }
};

TEST_F(ovActorInterestPointInfo2PlayerTest, AMovingPlayerIsLedByTheFlightTime)
{
    ovMetaGameTransientData::SetPlayerHealth(0, 100.0f);
    // Declared before the nodes and the interest, so it is destroyed after them: the interest
    // keeps a plain pointer to the player and must not outlive it.
    auto player = std::make_unique<ovPlayerCreature>(nullptr);
    player->Initialise(nullptr);
    ASSERT_NE(player->GetAnimationHandler(), nullptr);
    player->SetPosition(mlVector3D(100.0f, 0.0f, 0.0f));
    player->GetAnimationHandler()->SetVelocity(mlVector3D(1.0f, 0.0f, 0.0f));
    const mlVector3D position = player->GetPosition();

    spSceneNode root;
    spSceneNode origin;
    origin.SetParent(&root);
    // Placed 100 behind the position read back from the player, so the distance matches the first
    // row of the flight-time table and the default speed and acceleration give 2.7015621 s.
    origin.SetPosition(mlVector3D(position.x - 100.0f, position.y, position.z));
    ovActorInterestPointInfo2 interest;
    interest.SetOriginNode(&origin);
    interest.SetInterest(static_cast<const ovCreatureBase*>(player.get()));
    mlVector3D aim;
    ASSERT_TRUE(player->GetTargetPosition(0, aim));

    // The first update runs without prediction and must give the bare target point, the base from
    // which the lead is measured.
    interest.Update();
    EXPECT_NEAR(interest.GetInterestPositionAbsolute()->x, aim.x, 1e-4f);
    interest.EnablePrediction(true);
    interest.Update();
    // The lead is velocity times flight time: 1 * 2.7015621 along X. Y must not move, as the
    // player has no velocity there.
    EXPECT_NEAR(interest.GetInterestPositionAbsolute()->x - aim.x, 2.7015621f, 1e-4f);
    EXPECT_NEAR(interest.GetInterestPositionAbsolute()->y, aim.y, 1e-4f);

    player->SetStatus(ovCreatureBase::StatusDead, false);
}

} // namespace
