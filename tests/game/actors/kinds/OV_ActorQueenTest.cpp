// The Queen's body on her figure built in code: putting her into play with her helicopter, tentacles,
// boxes and weapons, the hits by box, her aim at the player, her cut-scene commands and the fatal
// report of a missing box.

#include "tests/game/support/OV_QueenBed.h"
#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/actors/kinds/OV_ActorQueenHelicopter.h"
#include "game/cutscene/system/OV_CutSceneInterface.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/materials/OV_DynamicLightingControl.h"

#include "animation/BK_AnimationIK.h"
#include "animation/BK_AnimationProcedural.h"
#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <limits>

namespace queenBodyTest
{

using Q = ovActorQueen;

// The fixture adds nothing to its bed: InPlay, Hit, PlayerAt, Step and Voices, and the model, body
// and creature, are inherited. A test takes her from InPlay, drives her directly and reads the
// result through her getters. The table tests call InPlay again for each row and count on getting
// her back with no mode or reaction left over from the row before.
class ovActorQueenTest : public ovTest::QueenBed
{
};

TEST_F(ovActorQueenTest, InPlaySheStandsInStageOneWithHerTentaclesOnTheirLocksAndHerWeapons)
{
    Q& body = InPlay();
    // Stages and modes are told apart by comparing member pointers, and a null mode means that
    // none is running.
    EXPECT_EQ(body.GetStage(), &Q::StageOne);
    EXPECT_EQ(body.GetMode(), nullptr);
    EXPECT_FLOAT_EQ(body.GetAttackTimer(), 3.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 450.0f);
    EXPECT_FLOAT_EQ(body.GetPosition().z, 130.0f);
    EXPECT_FLOAT_EQ(body.GetHelicopter()->GetPosition().z, 130.0f);
    EXPECT_EQ(body.GetHelicopter()->GetActor()->GetParent(), body.GetActor()->GetParent());
    // The order matters: tentacle i hangs from lock i, so this list has to follow the tentacles'
    // own indices.
    const char* const locks[3] = {"TENTACLEA_LOCK", "TENTACLEB_LOCK", "TENTACLEC_LOCK"};
    for (int i = 0; i < 3; ++i)
    {
        ovActorQueenTentacle* tentacle = body.GetTentacle(i);
        EXPECT_EQ(tentacle->GetActor()->GetParent(), body.GetActor()->FindNode(locks[i])) << i;
        // The phases are spread evenly at 0, 1/3 and 2/3. Without the cast the integer division
        // would expect 0 for all three.
        EXPECT_FLOAT_EQ(tentacle->GetPhase(), static_cast<float>(i) / 3.0f);
        EXPECT_EQ(tentacle->GetMode(), &ovActorQueenTentacle::IdleMode);
        EXPECT_NE(tentacle->GetWeapon(), nullptr);
    }
    // The clips at 0.6 but for the ones set apart; the rotations at 1.0 and still.
    EXPECT_FLOAT_EQ(body.GetClip(Q::Clip_Roar)->GetPlaybackSpeed(), 0.6f);
    EXPECT_FLOAT_EQ(body.GetClip(Q::Clip_Slap)->GetPlaybackSpeed(), 0.7f);
    EXPECT_FLOAT_EQ(body.GetClip(Q::Clip_CCWRotate)->GetPlaybackSpeed(), 1.0f);
    EXPECT_FALSE(body.GetClip(Q::Clip_CCWRotate)->IsPlaying());
    EXPECT_FLOAT_EQ(body.GetClip(Q::Clip_Twist)->GetPlaybackSpeed(), 0.0f);
    bkAnimationControllerProcedural* god = body.GetProcedural(Q::Procedural_God);
    ASSERT_NE(god, nullptr);
    EXPECT_TRUE(god->IsPlaying());
    EXPECT_FLOAT_EQ(god->GetPriority(), 0.75f);
    EXPECT_FLOAT_EQ(body.GetProcedural(Q::Procedural_Head)->GetPriority(), 0.7f);
    ASSERT_NE(body.GetRightArm(), nullptr);
    // The arm already has its target but a weight of zero, so the wrist magnet is bound from the
    // start without yet pulling on the arm.
    EXPECT_FLOAT_EQ(body.GetRightArm()->GetIKData().m_overrideWeight, 0.0f);
    EXPECT_EQ(body.GetRightArm()->GetIKData().m_overrideTarget, body.GetActor()->FindNode("TOPRWRISTMAGNET"));

    // The fists are enemy weapons without a creature; the other boxes are hers.
    for (int box = 0; box < Q::Box_Count; ++box)
    {
        plxCollisionNode* node = body.GetBox(static_cast<Q::Box>(box));
        ASSERT_NE(node, nullptr);
        const bool fist = box == Q::Box_LFist || box == Q::Box_RFist;
        EXPECT_EQ(node->GetTypeName(), kswString(fist ? "AlienWeaponEntity" : "BossEntity")) << box;
        // Code that reads a creature from a box's user data has to cope with null, because the two
        // fists carry none.
        EXPECT_EQ(node->GetUserData(), fist ? nullptr : &m_creature) << box;
        // One handler serves the whole set of boxes, fists included, so it has to tell them apart
        // by the node that was hit.
        EXPECT_EQ(node->GetCollisionHandler(), body.GetBossCollisionHandler()) << box;
    }
    ASSERT_NE(body.GetLeftMeleeWeapon(), nullptr);
    EXPECT_EQ(body.GetLeftMeleeWeapon()->GetOwnerCreature(), &m_creature);
    ASSERT_NE(body.GetHowlWeapon(), nullptr);
    // The lighting switcher has to be the actor's first child, not merely one of its children.
    EXPECT_EQ(body.GetActor()->GetFirstChild(), body.GetLightingSwitcher());

    // Out of play the weapons go back, and a second entry makes no second switcher or handler.
    ovActorBossCollisionHandler* handler = body.GetBossCollisionHandler();
    // Leaving play returns the weapons and takes the helicopter out with her, but the body object,
    // its handler and its switcher live on for the next Initialise.
    body.Uninitialise();
    EXPECT_EQ(body.GetHowlWeapon(), nullptr);
    EXPECT_EQ(body.GetTentacle(0)->GetWeapon(), nullptr);
    EXPECT_FALSE(body.GetHelicopter()->IsInitialised());
    body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
    EXPECT_EQ(body.GetBossCollisionHandler(), handler);
    EXPECT_EQ(body.GetActor()->GetFirstChild(), body.GetLightingSwitcher());
    EXPECT_NE(body.GetHowlWeapon(), nullptr);
}

// Placed where her level puts her, on the roof at (0, 0, 130), each tentacle stands at its lock, not
// the roof's height above it.
TEST_F(ovActorQueenTest, PlacedOnHerRoofEachTentacleStandsAtItsLock)
{
    // She is built by hand so that the test itself chooses the position given to Initialise. The
    // model is made before the body, as it is wherever these tests skip InPlay.
    m_model = std::make_unique<ovTest::QueenModel>();
    m_body = std::make_unique<Q>();
    m_body->Initialise(mlVector3D(0.0f, 0.0f, 130.0f), mlQuaternionIdentity, &m_creature);
    const char* const locks[3] = {"TENTACLEA_LOCK", "TENTACLEB_LOCK", "TENTACLEC_LOCK"};
    for (int i = 0; i < 3; ++i)
    {
        // Both points are taken in world space, since the tentacle is a child of the lock. Any
        // local offset left on it adds to the lock's own place and shows up here as the distance.
        const mlVector3D lock = spSceneUtil::GetWorldSpacePosition(m_body->GetActor()->FindNode(locks[i]));
        const mlVector3D tentacle = spSceneUtil::GetWorldSpacePosition(m_body->GetTentacle(i)->GetActor());
        EXPECT_NEAR((tentacle - lock).Magnitude(), 0.0f, 1e-4f) << i;
    }
}

TEST_F(ovActorQueenTest, TheFactoryMakesHerByName)
{
    m_model = std::make_unique<ovTest::QueenModel>();
    // The kinds have to be registered before the factory can know her name, and the assertion that
    // follows stops the test before it would use a null actor.
    ovRegisterActorKinds();
    ASSERT_TRUE(ovActorFactory::HasMaker(ovActorFactory::c_NameQueen));
    // The caller owns what the factory returns. She is never initialised here, so her maximum
    // health and her target count must already be right after construction.
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(ovActorFactory::c_NameQueen));
    EXPECT_FLOAT_EQ(made->GetMaxHealth(), 450.0f);
    EXPECT_EQ(made->GetTargetPositionCount(), 1);
}

TEST_F(ovActorQueenTest, FaceHitsHurtByBoxAndModeNeverBelowAHundredthAndOtherHitsDoNot)
{
    // A hit of 10 on the mouth costs half while she roars or breathes fire: 450 - 5 = 445. On the
    // mouth otherwise, on the stomach or on the jaw it costs 0.075 of itself: 450 - 0.75 = 449.25.
    // From a health of 3 the open mouth would give 3 - 5 = -2, which is held at 0.01.
    const struct
    {
        const char* name;
        Q::Box box;
        Q::Mode mode;
        float health;
        uint32_t flags;
        float after;
        bool tiny;  // the small face reaction with three groans
        bool big;   // one of the big face reactions
        bool flash; // the head flashes
    } cases[] = {
        {"mouth roaring", Q::Box_Mouth, &Q::RoarMode, 450.0f, 0x8, 445.0f, false, true, true},
        {"mouth breathing fire", Q::Box_Mouth, &Q::FlameMode, 450.0f, 0x8, 445.0f, false, false, true},
        {"mouth idle", Q::Box_Mouth, nullptr, 450.0f, 0x8, 449.25f, true, false, true},
        {"stomach roaring", Q::Box_Stomach, &Q::RoarMode, 450.0f, 0x8, 449.25f, true, false, true},
        {"left jaw", Q::Box_LJaw, nullptr, 450.0f, 0x8, 449.25f, true, false, true},
        {"mouth roaring near death", Q::Box_Mouth, &Q::RoarMode, 3.0f, 0x8, 0.01f, false, true, true},
        {"no weapon damage", Q::Box_Mouth, &Q::RoarMode, 450.0f, 0x1, 450.0f, false, false, false},
        {"fist", Q::Box_LFist, nullptr, 450.0f, 0x8, 450.0f, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Q& body = InPlay();
        // Setting the mode directly gives the hit the state it looks at, without playing the fight
        // up to that point.
        body.SetMode(c.mode);
        body.SetHealth(c.health);
        // The count of voices carries on from row to row, so the groans of one hit are the
        // difference from this mark.
        const int groans = Voices(ovSoundList::Queen_GroanShort);
        Hit(c.box, 10.0f, c.flags);
        EXPECT_FLOAT_EQ(body.GetHealth(), c.after);
        // The floor of 0.01 is above zero, so face hits alone cannot kill her.
        EXPECT_FALSE(body.IsDead());
        EXPECT_EQ(body.GetClip(Q::Clip_TinyFaceHit)->IsPlaying(), c.tiny);
        EXPECT_EQ(Voices(ovSoundList::Queen_GroanShort) - groans, c.tiny ? 3 : 0);
        // Either big reaction will do, as the test does not fix which is chosen. Where none is
        // expected, both clips must be still.
        EXPECT_EQ(body.GetClip(Q::Clip_BigFaceHit)->IsPlaying() ||
                      body.GetClip(Q::Clip_BigFaceHit2)->IsPlaying(),
                  c.big);
        EXPECT_EQ(body.GetSurfaceAnimation()->IsUpdating(), c.flash);
        // A second hit while the reaction plays only hurts.
        const float before = body.GetHealth();
        Hit(c.box, 10.0f, c.flags);
        EXPECT_EQ(Voices(ovSoundList::Queen_GroanShort) - groans, c.tiny ? 3 : 0);
        // Not strictly less: at the floor of 0.01, on a fist or without weapon damage, the second
        // hit leaves the health as it was.
        EXPECT_LE(body.GetHealth(), before);
        EXPECT_GE(body.GetHealth(), 0.01f);
    }
}

TEST_F(ovActorQueenTest, WristHitsNeverHurtTheFirstMakesHerFlinchAndBarkASecondOnlyFlashes)
{
    const struct
    {
        Q::Box box;
        // Each wrist has a flinch clip of its own, left or right, so the side of the box has to
        // reach the choice of clip.
        Q::Clip reaction;
    } cases[] = {{Q::Box_LWrist, Q::Clip_SmlHandHit}, {Q::Box_RWrist, Q::Clip_SmrHandHit}};
    for (const auto& c : cases)
    {
        Q& body = InPlay();
        const int barks = Voices(ovSoundList::Queen_Bark);
        Hit(c.box, 10.0f);
        EXPECT_FLOAT_EQ(body.GetHealth(), 450.0f);
        EXPECT_TRUE(body.GetClip(c.reaction)->IsPlaying());
        EXPECT_EQ(Voices(ovSoundList::Queen_Bark) - barks, 6);
        EXPECT_TRUE(body.GetSurfaceAnimation()->IsUpdating());
        // The clip is moved to a time that a restart would lose. If the second hit started the
        // flinch again, the time would no longer read 0.5.
        body.GetClip(c.reaction)->SetTime(0.5f);
        Hit(c.box, 10.0f);
        EXPECT_FLOAT_EQ(body.GetClip(c.reaction)->GetTime(), 0.5f);
        EXPECT_EQ(Voices(ovSoundList::Queen_Bark) - barks, 6);
        EXPECT_FLOAT_EQ(body.GetHealth(), 450.0f);
    }
}

TEST_F(ovActorQueenTest, HerOneTargetIsTheMouthBox)
{
    Q& body = InPlay();
    // The sevens are a marker: an index that is refused must return false and leave the caller's
    // vector untouched.
    mlVector3D target(7.0f, 7.0f, 7.0f);
    // With one target, index 1 is the first one out of range.
    EXPECT_FALSE(body.GetTargetPosition(1, target));
    EXPECT_FLOAT_EQ(target.x, 7.0f);
    ASSERT_TRUE(body.GetTargetPosition(0, target));
    const mlVector3D mouth = spSceneUtil::GetWorldSpacePosition(body.GetBox(Q::Box_Mouth));
    EXPECT_FLOAT_EQ(target.x, mouth.x);
    EXPECT_FLOAT_EQ(target.z, mouth.z);
    // The actor is the root of its tree here.
    EXPECT_FLOAT_EQ(target.x, ovTest::QueenModel::c_mouthX);
    EXPECT_FLOAT_EQ(target.z, ovTest::QueenModel::c_mouthZ);
}

TEST_F(ovActorQueenTest, APlayerTwentySixDegreesRoundOrMoreStartsATurnThatWay)
{
    // A bearing that is not a number must neither start a turn nor get into the look angle, where
    // it would spoil each later step built on the last.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        float degrees;
        bool turns;
        // Positive bearings turn her counter-clockwise and negative ones clockwise. The rows lie a
        // degree either side of 26, and 179 shows that a player almost behind her still gets the
        // turn of his own side.
        Q::Mode mode;
    } cases[] = {{25.0f, false, nullptr},        {27.0f, true, &Q::TurnCCWMode},  {-25.0f, false, nullptr},
                 {-27.0f, true, &Q::TurnCWMode}, {179.0f, true, &Q::TurnCCWMode}, {nan, false, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.degrees);
        Q& body = InPlay();
        PlayerAt(c.degrees);
        EXPECT_EQ(body.TurnToFacePlayer(0.0f, &Q::TurnCWMode, &Q::TurnCCWMode), c.turns);
        EXPECT_EQ(body.GetMode(), c.mode);
        body.LookAtPlayer(0.0f, Q::Clip_Twist);
        // One call moves the look a tenth of the way from zero, so 27 degrees gives 2.7. It does
        // so with a time step of zero: the tenth is per call, not per second.
        const float look = std::isnan(c.degrees) ? 0.0f : 0.1f * c.degrees * c_mlDegreesToRadians;
        EXPECT_NEAR(body.GetLookAngle(), look, 1e-5f);
    }
    // Without a player nothing turns.
    Q& body = InPlay();
    // The player is withdrawn after she is in play, so the bearing has to be looked up afresh and
    // its absence handled at each call.
    ovPlayerManager::GetInstance()->DeregisterPlayer(m_player);
    EXPECT_FALSE(body.TurnToFacePlayer(0.0f, &Q::TurnCWMode, &Q::TurnCCWMode));
}

TEST_F(ovActorQueenTest, TheLookTwistsTowardsThePlayerATenthAtATimeFromWithinItsLimits)
{
    Q& body = InPlay();
    PlayerAt(90.0f);
    bkAnimationController* twist = body.GetClip(Q::Clip_Twist);
    float expected = 0.0f;
    const float limit = 20.0f * c_mlDegreesToRadians;
    for (int i = 0; i < 40; ++i)
    {
        body.LookAtPlayer(c_step, Q::Clip_Twist);
        // The previous look is clamped to 20 degrees before the tenth is added, not after. Towards
        // 90 degrees it runs 9, 17.1, 24.39, then 20 + 7 = 27, and stays at 27.
        const float clamped = std::fmin(expected, limit);
        expected = clamped + 0.1f * (0.5f * c_mlPi - clamped);
    }
    EXPECT_NEAR(body.GetLookAngle(), expected, 1e-4f);
    // Past the limit the twist holds at its end.
    EXPECT_GT(body.GetLookAngle(), limit);
    // The angle of 27 degrees is past the clip's range, so the clip's time is held at its length.
    EXPECT_FLOAT_EQ(twist->GetTime(), twist->GetLength());
    PlayerAt(-5.0f);
    body.SetYaw(0.0f);
    // The distance left shrinks by a tenth per call, so 200 calls bring it far below the
    // tolerance.
    for (int i = 0; i < 200; ++i)
        body.LookAtPlayer(c_step, Q::Clip_Twist);
    EXPECT_NEAR(body.GetLookAngle(), -5.0f * c_mlDegreesToRadians, 1e-4f);
    // The clip covers -20 to 20 degrees, 40 in all. A look of -5 is 15 above the bottom, so its
    // time is 15/40 of the length.
    EXPECT_NEAR(twist->GetTime(), 15.0f / 40.0f * twist->GetLength(), 1e-4f);
    PlayerAt(90.0f);
    // This brings the look back to its resting 27 degrees, the starting point for the check of the
    // wrapped yaw.
    for (int i = 0; i < 40; ++i)
        body.LookAtPlayer(c_step, Q::Clip_Twist);
    // A whole turn more of the player's bearing is the same place.
    body.SetYaw(2.0f * c_mlTwoPi);
    body.LookAtPlayer(c_step, Q::Clip_Twist);
    // With her yaw at 4 pi the bearing has to be wrapped before use: 90 - 720 = -630 degrees would
    // swing the look the other way, while the wrapped 90 gives 27 again.
    EXPECT_NEAR(body.GetLookAngle(), limit + 0.1f * (0.5f * c_mlPi - limit), 1e-4f);
}

TEST_F(ovActorQueenTest, DoCutsceneWithAnArgumentIsRefusedAndWithoutOneStopsTheFightUntilEndCutscene)
{
    Q& body = InPlay();
    ovCutSceneInterface commands;
    body.PrepareInterface(&commands);
    // The entries are read by index below, so a wrong count has to stop the test here.
    ASSERT_EQ(commands.GetCount(), 2);
    EXPECT_EQ(commands.GetEntry(0)->GetName(), kswString("DoCutscene"));
    EXPECT_EQ(commands.GetEntry(1)->GetName(), kswString("EndCutscene"));
    EXPECT_TRUE(commands.GetPausable(0));
    EXPECT_TRUE(commands.GetPausable(1));

    // RunCommand gives 0 for a refused command and 1 for one that was carried out. After the
    // refusal the attack timer must still run down with the step.
    EXPECT_EQ(ovTest::RunCommand(commands, "DoCutscene Float(1)"), 0);
    EXPECT_FALSE(body.IsInCutScene());
    Step();
    EXPECT_FLOAT_EQ(body.GetAttackTimer(), 3.0f - c_step);

    ASSERT_EQ(ovTest::RunCommand(commands, "DoCutscene"), 1);
    EXPECT_TRUE(body.IsInCutScene());
    EXPECT_FALSE(body.GetProcedural(Q::Procedural_God)->IsPlaying());
    // The rotor's angle is taken before the step, to show that the cut scene holds the fight but
    // not the helicopter's update.
    const float rotor = body.GetHelicopter()->GetRotorAngle();
    Step();
    // The fight waits; the helicopter flies on.
    EXPECT_FLOAT_EQ(body.GetAttackTimer(), 3.0f - c_step);
    EXPECT_GT(body.GetHelicopter()->GetRotorAngle(), rotor);

    ASSERT_EQ(ovTest::RunCommand(commands, "EndCutscene"), 1);
    EXPECT_FALSE(body.IsInCutScene());
    EXPECT_TRUE(body.GetProcedural(Q::Procedural_God)->IsPlaying());
    Step();
    // Three steps have passed but two are counted. The one inside the cut scene is not made up
    // afterwards.
    EXPECT_FLOAT_EQ(body.GetAttackTimer(), 3.0f - 2.0f * c_step);
}

TEST_F(ovActorQueenTest, AMissingBoxIsFatalNamingIt)
{
    // Two different boxes show that the message names the one that is missing and not a fixed one.
    for (const char* box : {"CollGeo_RWrist", "CollGeo_Mouth"})
    {
        SCOPED_TRACE(box);
        // The death test runs its block in a child process, so the fatal error leaves this one
        // running. Fatal text has to be sent to the error stream first, because that is where the
        // pattern is matched, and the model without the box must exist before the body looks for
        // it.
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                ovTest::QueenModel model(box);
                Q body;
                body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
            },
            std::string("Failed to find collision node for actor .*, collisionbox ") + box);
    }
}

} // namespace queenBodyTest
