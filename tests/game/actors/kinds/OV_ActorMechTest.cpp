// The Mech's body on its test model: the build and its refusals, putting it into play, its target
// points, shudder, doors and pods, cut-scene control, the leg gait, the charge and the braces, the
// turret and the two weapon stages.

#include "game/actors/kinds/OV_ActorMech.h"

#include "tests/game/support/OV_MechBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/materials/OV_DynamicLightingControl.h"

#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace mechBodyTest
{

constexpr float c_pi = 3.14159274f;

// The protected walk state, for tests that start the gait in a given state.
struct MechAccess : ovActorMech
{
    // Writes the two fields that UpdateWalk reads and skips MoveCommand, so a test can call the
    // gait directly on a body with all feet down.
    static void SetWalk(ovActorMech& mech, bool moving, const mlVector3D& target)
    {
        mech.*(&MechAccess::m_moving) = moving;
        mech.*(&MechAccess::m_moveTarget) = target;
    }
};

class ovActorMechTest : public ovTest::MechBed
{
protected:
    // The gait's own step, as WalkMode runs it, with checks between its parts; false once at rest.
    bool GaitStep(ovActorMech& body)
    {
        // A body at rest gives false before anything is updated, which is what ends the caller's
        // loop.
        if (!body.IsMoving())
            return false;
        // Remembers which legs were up before the update. A leg that was down then and is up
        // afterwards has just lifted, and the checks below are for that moment.
        bool stepping[ovActorMech::c_legCount];
        for (int leg = 0; leg < ovActorMech::c_legCount; ++leg)
            stepping[leg] = body.GetLeg(leg).m_stepState != 0;
        // Taken before UpdateWalk can move the body, because the landing check below measures from
        // this position.
        const mlVector3D at = body.GetPosition();
        body.UpdateWalk(c_step);
        int up = 0;
        for (int leg = 0; leg < ovActorMech::c_legCount; ++leg)
        {
            const ovActorMech::Leg& l = body.GetLeg(leg);
            up += l.m_stepState != 0;
            if (stepping[leg] || l.m_stepState == 0)
                continue;
            ++m_lifts;
            // A lift waits for its neighbours' steps to pass half way (less a sixth of a second).
            static constexpr int c_neighbours[4][2] = {{1, 2}, {0, 3}, {3, 0}, {2, 1}};
            // Legs 0 and 3 are not neighbours, nor are 1 and 2, so the rule lets these pairs be in
            // the air together.
            for (int n : c_neighbours[leg])
            {
                const ovActorMech::Leg& other = body.GetLeg(n);
                if (other.m_stepState != 0)
                {
                    // The sixth comes off the length before halving. For a step clip of 1 s the
                    // neighbour must have reached (1 - 1/6) / 2, about 0.417 s, which is a twelfth
                    // of a second short of half way.
                    EXPECT_GE(2.0f * other.m_step->GetTime(), other.m_step->GetLength() - 1.0f / 6.0f);
                }
            }
            if (l.m_settled)
            {
                // The last step: the foot goes onto the target.
                const mlVector3D landing = l.m_footOffset + l.m_footVelocity * 15.0f;
                const mlVector3D wanted = m_target - at;
                EXPECT_NEAR(landing.x, wanted.x, 1e-4f);
                EXPECT_NEAR(landing.y, wanted.y, 1e-4f);
                ++m_lastSteps;
            }
        }
        EXPECT_LE(up, 2) << "never a third foot up";
        // The feet and the support follow UpdateWalk, so they work with the steps it has just
        // begun.
        body.UpdateFeet(c_step);
        body.UpdateSupport();
        // GaitStep does not go through Step, so the clips are advanced here. Without this the step
        // times would stand still and no neighbour would reach half way.
        ovTest::MechModel::StepClips(*body.GetActor(), c_step);
        return true;
    }
    // The w of a unit quaternion is the cosine of half the angle. The absolute value treats q and
    // -q as the one rotation they are, and the cap at 1 keeps a rounding error from turning acos
    // into NaN. The result lies from 0 to pi and has no sign.
    static float Angle(const mlQuaternion& q) { return 2.0f * std::acos(std::fmin(std::fabs(q.w), 1.0f)); }

    // A test sets the target before its first GaitStep and zeroes both counts for each new walk,
    // as GaitStep only adds to them.
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    int m_lifts = 0;
    int m_lastSteps = 0;
};

TEST_F(ovActorMechTest, TheFactoryBuildsItAndPlayPutsThePartsWholeWithTheFirstWeaponStage)
{
    ovRegisterActorKinds();
    // InPlay uses a body that is already there, so what goes into play is the factory's and not
    // one of the bed's own making.
    m_body.reset(static_cast<ovActorMech*>(ovActorFactory::NewOVActor(ovActorFactory::c_NameMech)));
    ovActorMech& body = InPlay();
    EXPECT_EQ(body.GetMode(), static_cast<ovActorBiped::Mode>(&ovActorMech::WalkMode));
    EXPECT_FLOAT_EQ(body.GetMaxHealth(), c_maxHealth);
    EXPECT_FLOAT_EQ(body.GetPartHealth(0), 1000.0f);
    EXPECT_FLOAT_EQ(body.GetPartHealth(1), 700.0f);
    EXPECT_FLOAT_EQ(body.GetPartHealth(2), 300.0f);
    Step();
    // Checked after a Step because the total is summed from the parts during the update.
    EXPECT_FLOAT_EQ(body.GetHealth(), 2005.0f);
    EXPECT_NE(body.GetSwivelVoice(), 0u);
    // The second stage swaps attacks 0 and 1 for 2 and 3. Attacks 4 and 5 are on in both stages.
    const bool stageOne[6] = {true, true, false, false, true, true};
    for (int attack = 0; attack < 6; ++attack)
        EXPECT_EQ(body.GetWeaponActive(attack), stageOne[attack]) << attack;
    body.ActivateLevel2Weapons();
    const bool stageTwo[6] = {false, false, true, true, true, true};
    for (int attack = 0; attack < 6; ++attack)
        EXPECT_EQ(body.GetWeaponActive(attack), stageTwo[attack]) << attack;
    // Each foot rests where its ankle stands.
    EXPECT_FLOAT_EQ(body.GetLeg(0).m_footRest.x, 2.0f);
    EXPECT_FLOAT_EQ(body.GetLeg(0).m_footRest.y, -2.0f);
    EXPECT_FLOAT_EQ(body.GetLeg(3).m_footRest.y, 2.0f);
    EXPECT_NE(body.GetFlashPartition(ovActorMech::Flash_RForeArm), 0);
    EXPECT_NE(body.GetFlashPartition(ovActorMech::Flash_LLauncher), 0);

    // Back into play, its lighting switcher is the one made the first time, alone in the tree.
    const ovDynamicLightingDomainSwitcher* switcher = body.GetLightingSwitcher();
    ASSERT_NE(switcher, nullptr);
    // Leaving play must release the swivel voice, while the switcher stays on the body for its
    // next time in play.
    body.Uninitialise();
    EXPECT_EQ(body.GetSwivelVoice(), 0u);
    InPlay();
    EXPECT_EQ(body.GetLightingSwitcher(), switcher);
    // Counts over the whole tree below the actor, so a second switcher hung anywhere in it by the
    // second InPlay would be found.
    int switchers = 0;
    for (spSceneNode* node = body.GetActor(); node != nullptr;
         node = spSceneUtil::GetNextInTreeTraversal(body.GetActor(), node))
        switchers += node->GetTypeInformation() == ovDynamicLightingDomainSwitcher::GetStaticTypeInformation();
    EXPECT_EQ(switchers, 1);
}

TEST_F(ovActorMechTest, AModelLackingANodeBoxOrClipOfTheBodyStopsTheBuildNamingIt)
{
    for (const char* missing : {"ROTCXN", "CollGeo_Legs", "RUpperArm_Broken_geo", "BRACE", "LHINDANKLE", "MiddleHinge"})
    {
        // The old model goes before the new one is built, so two models are not alive at the same
        // time.
        m_model.reset();
        m_model = std::make_unique<ovTest::MechModel>(true, missing);
        // The statement runs in a child process, so the fatal error ends that process and not the
        // test. The message is matched against what the child writes to stderr, which is why
        // FatalToStderr is called inside the statement. The square brackets are escaped because
        // the text is a regular expression.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovActorMech body;
            },
            std::string("\\[ovActorMech::ovActorMech\\] ") + missing + " missing from AnimProto_Mech")
            << missing;
    }
}

TEST_F(ovActorMechTest, TargetPointsAreTheArmsAndLaunchersAndAnIndexOutsideGivesTheFirst)
{
    ovActorMech& body = InPlay(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    const mlVector3D first = body.GetTargetPoint(0);
    // The body stands at x = 10, so the first point is 1 ahead of it, 1.5 to the side and 4 up.
    // The second mirrors it in y.
    EXPECT_FLOAT_EQ(first.x, 11.0f);
    EXPECT_FLOAT_EQ(first.y, -1.5f);
    EXPECT_FLOAT_EQ(first.z, 4.0f);
    EXPECT_FLOAT_EQ(body.GetTargetPoint(1).y, 1.5f);
    // The two indices next to the valid range of 0 to 3, one at each end.
    for (int index : {4, -1})
    {
        EXPECT_FLOAT_EQ(body.GetTargetPoint(index).x, first.x) << index;
        EXPECT_FLOAT_EQ(body.GetTargetPoint(index).y, first.y) << index;
    }
}

TEST_F(ovActorMechTest, AShudderOfTwoLastsOneSecondItsWeightFallingOverTheLastHalf)
{
    ovActorMech& body = InPlay();
    const int before = Sounds(ovSoundList::Mech_Damage2);
    body.ShudderCommand(2.0f);
    EXPECT_FLOAT_EQ(body.GetShudderTime(), 1.0f);
    EXPECT_TRUE(body.m_shuddering);
    EXPECT_EQ(Sounds(ovSoundList::Mech_Damage2), before + 1);
    EXPECT_FALSE(body.IsMoveCommandReady());
    bkAnimationController* shudder = body.GetShudderAnimation();
    for (int i = 1; i <= 30; ++i)
    {
        Step();
        // The time left after i updates. With i = 20 it is 1/3 s, and the weight must be (1/3) /
        // 0.5, about 0.667.
        const float left = 1.0f - static_cast<float>(i) * c_step;
        // The margins of 0.01 keep rounding from choosing the branch. At i = 15 the falling branch
        // is used and gives 1 as well. At i = 30 nothing is checked, since rounding decides
        // whether the shudder is just over.
        if (left > 0.51f)
        {
            EXPECT_FLOAT_EQ(shudder->GetWeight(), 1.0f) << i;
        }
        else if (left > 0.01f)
        {
            EXPECT_NEAR(shudder->GetWeight(), left / 0.5f, 1e-4f) << i;
        }
    }
    // One update past the full second, so the shudder has certainly ended and its time must have
    // stopped at 0.
    Step();
    EXPECT_FALSE(body.m_shuddering);
    EXPECT_FALSE(shudder->IsPlaying());
    EXPECT_FLOAT_EQ(body.GetShudderTime(), 0.0f);
}

TEST_F(ovActorMechTest, OpeningTheDoorsSpinsThePodsUpAndClosingSpinsThemDownAnglesWithinOneTurn)
{
    ovActorMech& body = InPlay();
    body.OpenVivizoreDoor();
    EXPECT_TRUE(body.GetDoorAnimation(0)->IsPlaying());
    EXPECT_FALSE(body.GetDoorAnimation(1)->GetPlayReverse());
    float last = 0.0f;
    // 90 updates are 3 s, long enough for the pods to come within 0.01 of full speed. The speed
    // may hold between updates but must not drop.
    for (int i = 0; i < 90; ++i)
    {
        Step();
        for (int side = 0; side < 2; ++side)
        {
            // The angle is kept above -pi and up to pi, and has to be wrapped as the pod goes on
            // turning.
            EXPECT_GT(body.GetLauncherAngle(side), -c_pi);
            EXPECT_LE(body.GetLauncherAngle(side), c_pi);
        }
        EXPECT_GE(body.GetLauncherSpeed(0), last);
        last = body.GetLauncherSpeed(0);
    }
    // 12.566371 is 4 pi.
    EXPECT_NEAR(body.GetLauncherSpeed(1), 12.566371f, 0.01f);
    const mlQuaternion pod = body.GetLauncherController(0)->GetRotation();
    // The stored angle and the rotation given to the pod must agree. Angle has no sign, so the
    // stored one loses its sign too.
    EXPECT_NEAR(Angle(pod), std::fabs(body.GetLauncherAngle(0)), 1e-3f);

    body.CloseVivizoreDoor();
    // Closing plays the same door clip backwards.
    EXPECT_TRUE(body.GetDoorAnimation(0)->GetPlayReverse());
    for (int i = 0; i < 90; ++i)
    {
        Step();
        EXPECT_LE(body.GetLauncherSpeed(0), last);
        last = body.GetLauncherSpeed(0);
        EXPECT_LE(body.GetLauncherAngle(1), c_pi);
    }
    EXPECT_NEAR(body.GetLauncherSpeed(0), 0.0f, 0.01f);
}

TEST_F(ovActorMechTest, UnderCutSceneControlTheBodysOwnUpdatesStandStill)
{
    ovActorMech& body = InPlay();
    Step();
    // Turret, knees, doors and shudder are all set going before the cut-scene takes over, so an
    // update that still ran would show in one of the values below.
    body.SetTurretInterest(mlQuaternion(mlAxis_Z, 1.0f));
    body.SetWobbleKnees(0.5f, 1.0f);
    body.OpenVivizoreDoor();
    body.ShudderCommand(1.0f);
    body.StartCutSceneControl();
    EXPECT_TRUE(body.m_cutSceneControl);
    // The arm loses its 100 points at once, but the total waits for the sum that cut-scene control
    // holds back. It appears as 1905 on the first update afterwards.
    Hit(body.GetPartBox(ovActorMech::PartBox_LArm), 100.0f);
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_FLOAT_EQ(body.GetHealth(), 2005.0f) << "the part health is not summed";
    EXPECT_FLOAT_EQ(body.GetTurretYaw(), 0.0f);
    EXPECT_FLOAT_EQ(body.GetLauncherSpeed(0), 0.0f);
    // A command of 1 gives a time of 1 s, as the command of 2 does in the shudder test. None of it
    // may run out here.
    EXPECT_FLOAT_EQ(body.GetShudderTime(), 1.0f);
    EXPECT_FLOAT_EQ(body.GetLeg(0).m_knee->GetTranslation().x, 0.0f);

    body.StopCutScene();
    EXPECT_FALSE(body.m_cutSceneControl);
    // A single update is enough to show that each of the held motions carries on from where it
    // stood.
    Step();
    EXPECT_FLOAT_EQ(body.GetHealth(), 1905.0f);
    EXPECT_GT(body.GetTurretYaw(), 0.0f);
    EXPECT_GT(body.GetLauncherSpeed(0), 0.0f);
    EXPECT_LT(body.GetShudderTime(), 1.0f);
    EXPECT_NE(body.GetLeg(0).m_knee->GetTranslation().x, 0.0f);
}

TEST_F(ovActorMechTest, ATargetWithinOneOfASettledBodyEndsTheMoveAtTheFirstGaitStep)
{
    ovActorMech& body = InPlay();
    // The squared distance is 0.36 + 0.49 = 0.85, just inside 1. With no foot in the air, the gait
    // has nothing to finish.
    MechAccess::SetWalk(body, true, mlVector3D(0.6f, 0.7f, 0.0f));
    body.UpdateWalk(c_step);
    EXPECT_FALSE(body.IsMoving());
    for (int leg = 0; leg < 4; ++leg)
        EXPECT_EQ(body.GetLeg(leg).m_stepState, 0);
}

TEST_F(ovActorMechTest, AWalkLiftsOneLegAtATimeAndItsLastStepsPutEveryFootOnTheTarget)
{
    // Ahead, back, and to either side, so that no leg is the leading one in all four walks.
    const mlVector3D targets[] = {{12.0f, 0.0f, 0.0f}, {-9.0f, 2.0f, 0.0f}, {1.0f, -7.5f, 0.0f}, {3.0f, 8.0f, 0.0f}};
    for (const mlVector3D& target : targets)
    {
        m_body.reset();
        ovActorMech& body = InPlay();
        m_target = target;
        m_lifts = 0;
        m_lastSteps = 0;
        body.MoveCommand(target, 1.0f, 1.0f);
        int steps = 0;
        // GaitStep stands first in the condition, so it runs on every pass. The cap of 2000 stops
        // a walk that would not settle.
        while (GaitStep(body) && steps < 2000)
            ++steps;
        EXPECT_LT(steps, 2000) << target.x;
        EXPECT_FALSE(body.IsMoving());
        EXPECT_GE(m_lifts, 4);
        // Exactly one settling step for each leg: a fifth would mean that a settled foot was
        // lifted again.
        EXPECT_EQ(m_lastSteps, 4) << "each foot's last step settles it";
        for (int leg = 0; leg < 4; ++leg)
        {
            EXPECT_TRUE(body.GetLeg(leg).m_settled);
            EXPECT_EQ(body.GetLeg(leg).m_stepState, 0);
        }
        // The body need not reach the target itself. It may stop within a distance of 1, the same
        // limit that ends a move at once in the test above.
        EXPECT_LE((target - body.GetPosition()).MagnitudeSquared(), 1.0f);
    }
}

TEST_F(ovActorMechTest, ChargePoseKneesAndTheReadinessOfChargeBraceAndMove)
{
    ovActorMech& body = InPlay();
    // A pose of 0 leaves the last pose.
    body.GetBodyController()->SetTranslation(mlVector3D(1.0f, 2.0f, 3.0f));
    body.ApplyChargePose(0.0f);
    EXPECT_FLOAT_EQ(body.GetBodyController()->GetTranslation().y, 2.0f);
    body.ApplyChargePose(1.0f);
    EXPECT_NEAR(body.GetBodyController()->GetTranslation().x, 0.45f, 1e-5f);
    EXPECT_NEAR(body.GetBodyController()->GetTranslation().z, -0.465f, 1e-5f);

    // Knees: no wobble with a period of 0.
    body.SetWobbleKnees(0.5f, 0.0f);
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FLOAT_EQ(body.GetLeg(1).m_knee->GetTranslation().y, 0.0f);
    body.SetWobbleKnees(0.5f, 1.0f);
    for (int i = 0; i < 7; ++i)
        Step();
    // Seven updates are 7/30 s of a 1 s period, an angle of 84 degrees, so w is about 0.497. The
    // five updates with a period of 0 do not count towards the phase.
    const float w = 0.5f * std::sin(2.0f * c_pi * 7.0f * c_step);
    EXPECT_NEAR(body.GetLeg(1).m_knee->GetTranslation().y, w, 1e-4f);
    // The same wobble reaches the legs on different axes and with different signs: leg 1 takes it
    // on y, leg 2 takes it negated on x.
    EXPECT_NEAR(body.GetLeg(2).m_knee->GetTranslation().x, -w, 1e-4f);
    body.SetWobbleKnees(0.0f, 0.0f);

    EXPECT_TRUE(body.IsChargeCommandReady());
    EXPECT_TRUE(body.IsBraceCommandReady());
    EXPECT_TRUE(body.IsUpbraceCommandReady());
    // The brace shuts out the charge, the move and the up-brace from the command itself, before an
    // update has run.
    body.BraceCommand();
    EXPECT_FALSE(body.IsChargeCommandReady());
    EXPECT_FALSE(body.IsMoveCommandReady());
    EXPECT_FALSE(body.IsUpbraceCommandReady());
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_TRUE(body.m_braced);
    body.UnbraceCommand();
    // m_braced drops with the command. The brace as a whole counts as over once m_braceActive is
    // clear, and by then bracing and moving are ready again.
    EXPECT_FALSE(body.m_braced);
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_FALSE(body.m_braceActive);
    EXPECT_TRUE(body.IsBraceCommandReady());
    EXPECT_TRUE(body.IsMoveCommandReady());

    body.ChargeCommand(mlVector3D(20.0f, 0.0f, 0.0f), 0.0f);
    EXPECT_TRUE(body.m_charging);
    // During the wind-up the turret is given a position to look at. That interest is gone once
    // ChargingMode has begun.
    EXPECT_EQ(body.GetTurretInterest().m_kind, ovActorBiped::ovActorBaseInterestPointInfo::Kind_Position);
    EXPECT_FALSE(body.IsChargeCommandReady());
    EXPECT_FALSE(body.IsMoveCommandReady());
    // After 19 updates the wind-up is over, and by the one after that the body has moved forward.
    for (int i = 0; i < 19; ++i)
        Step();
    EXPECT_EQ(body.GetMode(), static_cast<ovActorBiped::Mode>(&ovActorMech::ChargingMode));
    EXPECT_EQ(body.GetTurretInterest().m_kind, 0);
    Step();
    EXPECT_GT(body.GetPosition().x, 0.0f);
    // A move ends the charge at once.
    body.MoveCommand(mlVector3D(0.0f, 0.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_FALSE(body.m_charging);
    EXPECT_EQ(body.GetMode(), static_cast<ovActorBiped::Mode>(&ovActorMech::WalkMode));

    // A charge at a target within one step is over at once.
    m_body.reset();
    ovActorMech& still = InPlay();
    still.ChargeCommand(mlVector3D(0.1f, 0.0f, 0.0f), 0.0f);
    Step();
    EXPECT_FALSE(still.m_charging);
    EXPECT_TRUE(still.IsMoveCommandReady());
}

TEST_F(ovActorMechTest, TheTurretTurnsTheShortWayKeepsItsYawWithoutInterestAndRaisesTheArmsWhenClose)
{
    ovActorMech& body = InPlay();
    body.SetTurretInterest(mlQuaternion(mlAxis_Z, 3.0f));
    // The yaw closes a tenth of the remaining gap at each update, so after 200 updates nothing
    // measurable is left.
    for (int i = 0; i < 200; ++i)
        Step();
    EXPECT_NEAR(body.GetTurretYaw(), 3.0f, 1e-3f);
    EXPECT_NEAR(Angle(body.GetTurretController()->GetRotation()), 3.0f, 1e-3f);
    // Just across pi: onwards through pi, not back round through 0.
    body.SetTurretInterest(mlQuaternion(mlAxis_Z, -3.0f));
    Step();
    // From 3 to -3 the short way is 2 pi - 6, about 0.283, and a tenth of it brings the turret to
    // about 3.028. The stored yaw is then about -3.255, a whole turn lower, so do not rely on it
    // staying between -pi and pi.
    const float unwrapped = body.GetTurretYaw() + 2.0f * c_pi;
    EXPECT_NEAR(unwrapped, 3.0f + 0.1f * (2.0f * c_pi - 6.0f), 1e-3f);
    EXPECT_NEAR(Angle(body.GetTurretController()->GetRotation()), unwrapped, 1e-3f);
    // No interest: the turret stays where it is.
    body.SetTurretInterest(static_cast<const spSceneNode*>(nullptr));
    const float yaw = body.GetTurretYaw();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_FLOAT_EQ(body.GetTurretYaw(), yaw);

    // The arms rise by 16 degrees within a squared distance of 10 and not at all from 400.
    const struct
    {
        // The angle falls evenly with the squared distance, not with the distance. 205 is midway
        // between 10 and 400, (400 - 205) / 390 = 0.5, and gives half of the 16 degrees, which are
        // 0.27925268 radians.
        float distanceSquared;
        float angle;
    } cases[] = {{5.0f, 0.27925268f}, {205.0f, 0.27925268f * 0.5f}, {400.0f, 0.0f}};
    for (const auto& c : cases)
    {
        spSceneNode target;
        target.SetParent(m_root.get());
        target.SetPosition(mlVector3D(std::sqrt(c.distanceSquared), 0.0f, 4.0f));
        body.SetTurretInterest(&target);
        // The distance is ready as soon as the interest is set, and it is the squared one.
        EXPECT_NEAR(body.GetTurretTargetDistance(), c.distanceSquared, 1e-3f);
        Step();
        EXPECT_NEAR(Angle(body.GetLeftArmRotation()), c.angle, 1e-3f) << c.distanceSquared;
        EXPECT_NEAR(Angle(body.GetRightArmRotation()), c.angle, 1e-3f) << c.distanceSquared;
        // The target is a local node. The body lets go of it and it leaves the tree before it is
        // destroyed at the end of the pass. The cast picks the overload that takes a node.
        body.SetTurretInterest(static_cast<const spSceneNode*>(nullptr));
        target.SetParent(nullptr);
    }
}

TEST_F(ovActorMechTest, AYawChangeMoreThanAFifthOfARadianPastTheSmoothedSpeedJerks)
{
    ovActorMech& body = InPlay();
    const int before = Sounds(ovSoundList::Mech_Jerk);
    // The speed moves half way to each new value. From 0, a change of 0.15 is within 0.2 and gives
    // 0.075. Then 0.25 is 0.175 away and gives 0.1625. Last, 0.6 is 0.4375 away and jerks.
    body.TurretTurnSpeed(0.15f);
    EXPECT_EQ(Sounds(ovSoundList::Mech_Jerk), before);
    EXPECT_FLOAT_EQ(body.GetTurnSpeed(), 0.075f);
    body.TurretTurnSpeed(0.25f);
    EXPECT_EQ(Sounds(ovSoundList::Mech_Jerk), before) << "0.175 from the speed: no jerk";
    EXPECT_FLOAT_EQ(body.GetTurnSpeed(), 0.1625f);
    body.TurretTurnSpeed(0.6f);
    EXPECT_EQ(Sounds(ovSoundList::Mech_Jerk), before + 1);
}

TEST_F(ovActorMechTest, FireWeaponStartsTheAttackWhichFiresEveryUpdateWhileItPlays)
{
    ovActorMech& body = InPlay();
    body.FireWeapon(0, mlVector3D(20.0f, 0.0f, 4.0f));
    EXPECT_TRUE(body.GetAttack(0)->m_attackAnimation->IsPlaying());
    Step();
    ASSERT_NE(Weapon(0), nullptr);
    EXPECT_GE(Weapon(0)->m_fired, 1);
    // Stage two's blaster shares the clip but stays off until the stage.
    EXPECT_FALSE(body.IsAttackReady(2));
    body.FireWeapon(2, mlVector3D(20.0f, 0.0f, 4.0f));
    Step();
    ASSERT_NE(Weapon(2), nullptr);
    EXPECT_EQ(Weapon(2)->m_fired, 0);
}

} // namespace mechBodyTest
