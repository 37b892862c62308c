// The tall and the short Zivuvod brother's bodies on their test models: each record's values, the hit
// reactions at falling health, attacks never ready during a run, the tall brother's ambush and its
// mirror, the gun spray's sweep, the clip sizes by attack number and the death.

#include "game/bosses/zivuvod/OV_ActorZivuvodShort.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodTall.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/bosses/OV_OrientSimpleAnim.h"
#include "game/bosses/zivuvod/OV_MoveZivuvod.h"
#include "game/enemies/OV_AmbushRoll.h"
#include "game/enemies/OV_AttackSweep.h"
#include "game/enemies/OV_BezierCurve.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_PlaySoundDelayed.h"

#include "render/scene/SP_SceneUtil.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zivuvodBodyTest
{

using W = ovWeaponSystem;
using Brother = ovActorZivuvodBrother;

// Both models are built from this one list, so any difference between the brothers in these tests
// comes from their records and not from their clips. The array behind a namespace-scope
// initializer_list lives as long as the list itself, so it may be passed again for each fixture.
const std::initializer_list<ovTest::EnemyTestModel::Clip> c_clips = {
    {"RUN", 1.0f},        {"TURN90LR", 0.5f},    {"SKIDSTOP", 0.8f},      {"SHOOTA", 0.5f},
    {"SHOOTB", 0.5f},     {"SHOOTLOOPA", 0.5f},  {"SHOOTLOOPB", 0.5f},    {"SHOOTLOOPC", 0.5f},
    {"DIE", 1.0f},        {"POPUP", 0.5f},       {"LSIDELEAP", 0.8f},     {"RSIDELEAP", 0.8f},
    {"TUMBLEL", 1.0f},    {"TUMBLER", 1.0f},     {"SURPRISE", 0.5f},      {"BATTLEWAIT", 1.0f},
    {"PATROLWAIT", 1.0f}, {"PATROLNEUTRAL", 1.0f}, {"BATTLETOPATROL", 0.5f}};

// The two nodes are those the records ask for by name: "Fulcrum" is the target node and "FIRE" the
// guns' muzzle. FIRE hangs from Fulcrum, so renaming either node here would break the record and
// sweep tests.
std::unique_ptr<ovTest::EnemyTestModel> Model(const char* kind)
{
    return std::make_unique<ovTest::EnemyTestModel>(
        kind,
        std::initializer_list<ovTest::EnemyTestModel::Node>{{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                                                            {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}},
        c_clips);
}

// The bed supplies the shared creature, the body pointer and one model, which serves the tall
// brother; the short one's model is added here. SetUp leaves the body unbuilt: a test puts one in
// play through InPlayAs or InPlayBrother, and a further call replaces it, so one body at a time
// uses the shared creature.
class ovActorZivuvodTallShortTest : public ovTest::EnemyBodyBed<Brother>
{
protected:
    ovActorZivuvodTallShortTest() : EnemyBodyBed("ovActorZivuvodTall") {}
    // These keys are the eight sound ids that the first test expects in the two brothers' records,
    // the two step sounds included. A record given another sound needs its entry here too.
    void BeforeStart() override
    {
        WriteText({{"Zivuvod_Tall_Hurt", {"tallhurt"}},
                   {"Zivuvod_Short_Hurt", {"shorthurt"}},
                   {"Zivuvod_Tall_Die", {"talldie"}},
                   {"Zivuvod_Short_Die", {"shortdie"}},
                   {"Zivuvod_Tall_Attack", {"tallattack"}},
                   {"Zivuvod_Short_Attack", {"shortattack"}},
                   {"Alien_Spongey_Step", {"spongey"}},
                   {"Alien_Shoe_Step", {"shoe"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        // The short gun is the one weapon type started, because the tall brother's record names it
        // as well.
        m_weapons.Start({W::WeaponType_ZivuvodShortGun}, 3, 100, 4);
        m_model = Model("ZivuvodTall");
        m_shortModel = Model("ZivuvodShort");
        m_player = std::make_unique<ovCommandTest::Player>(mlVector3D(10.0f, 0.0f, 0.0f));
    }
    // The body goes before the short model it may stand on, and both go before the bed takes its
    // own parts down. The tall model is the bed's member and is left to it.
    void TearDown() override
    {
        m_player.reset();
        m_body.reset();
        m_shortModel.reset();
        EnemyBodyBed::TearDown();
    }

    template <class Body>
    Body& InPlayAs()
    {
        // The old body is destroyed before the new one is constructed. A plain reset(new Body)
        // would build the new one while the old one still lived, with both tied to the same
        // creature.
        m_body.reset();
        // A pointer of the concrete type is kept because m_body knows the object only as a
        // Brother, and callers need the tall or the short class back.
        auto* body = new Body;
        m_body.reset(body);
        body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        body->TeleportIn(static_cast<ovTeleportInType>(0));
        return *body;
    }
    Brother& InPlayBrother(bool tall)
    {
        // The two arms of a conditional must agree in type, so both references are cast to the
        // common base.
        return tall ? static_cast<Brother&>(InPlayAs<ovActorZivuvodTall>())
                    : static_cast<Brother&>(InPlayAs<ovActorZivuvodShort>());
    }

    // Held by the fixture so that it outlasts every body built on it; see the order in TearDown.
    std::unique_ptr<ovTest::EnemyTestModel> m_shortModel;
    std::unique_ptr<ovCommandTest::Player> m_player;
};

// One row per brother is compared with the records of a body in play. Plain constants are compared
// exactly, also the floats, since nothing is computed on the way; a tolerance is used just for the
// roll velocity, whose length and slope are worked out here.
TEST_F(ovActorZivuvodTallShortTest, EachBrothersRecordsHoldHisValues)
{
    struct Attack
    {
        const char* anim;
        // Compared with the record's shot count, which SetClipSize can overwrite later; these are
        // the values before any such call.
        int clip;
        // Picks which record the attack must have, and so which of the fields below are looked at:
        // release and weightOut for a simple gun, sprayAngle for a spray.
        bool spray;
        float release;    // simple gun
        float weightOut;  // simple gun
        // In radians: 0.139626 is 8 degrees and 0.20944 is 12 degrees, the same angles the sweep
        // test measures from the muzzle.
        float sprayAngle; // gun spray
    };
    struct Case
    {
        bool tall;
        const char* prototype;
        mlVector3D offset;
        int surface;
        ovSoundList::soundIDlist attackSound, hurt, die, step;
        std::vector<Attack> attacks;
        // step1 and step2 are the run's two footstep times, leapStep2 the second trigger time of
        // the side leap. side is the leftward leap speed, negated for the right, and tumble is the
        // length of the roll velocity, whatever its direction.
        float speed, skid, step1, step2, side, leapStep2, tumble;
    } const cases[] = {
        {true,
         "AnimProto_ZivuvodTall",
         mlVector3D(0.5f, 0.0f, 0.5f),
         17,
         ovSoundList::Zivuvod_Tall_Attack,
         ovSoundList::Zivuvod_Tall_Hurt,
         ovSoundList::Zivuvod_Tall_Die,
         ovSoundList::Alien_Spongey_Step,
         {{"SHOOTA", 1, false, 0.05f, 0.0f, 0.0f},
          {"SHOOTB", 2, false, 0.05f, 0.2f, 0.0f},
          {"SHOOTA", 5, true, 0.0f, 0.0f, 0.139626f}},
         7.5f,
         0.4f,
         0.26f,
         0.61f,
         8.0f,
         0.53f,
         10.0f},
        {false,
         "AnimProto_ZivuvodShort",
         mlVector3D(0.3f, 0.0f, 0.3f),
         23,
         ovSoundList::Zivuvod_Short_Attack,
         ovSoundList::Zivuvod_Short_Hurt,
         ovSoundList::Zivuvod_Short_Die,
         ovSoundList::Alien_Shoe_Step,
         {{"SHOOTLOOPC", 2, false, 0.01f, 0.0f, 0.0f},
          {"SHOOTLOOPB", 2, false, 0.01f, 0.2f, 0.0f},
          {"SHOOTLOOPB", 3, true, 0.0f, 0.0f, 0.20944f},
          {"SHOOTLOOPA", 3, true, 0.0f, 0.0f, 0.20944f}},
         5.5f,
         0.5f,
         0.46f,
         0.96f,
         12.0f,
         0.54f,
         7.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prototype);
        Brother& body = InPlayBrother(c.tall);
        // FromActor has to give the same address as the compiler's own upcast, which matters if
        // the base does not lie at the start of the object.
        EXPECT_EQ(ovActorZivuvodBase::FromActor(&body), static_cast<ovActorZivuvodBase*>(&body));
        const ovActorSimpleStaticData& record = *body.GetBodyRecord();
        EXPECT_STREQ(record.m_prototypeName, c.prototype);
        EXPECT_STREQ(record.m_collisionNodeName, "CollGeo_Body");
        EXPECT_EQ(*record.m_targetNodeName, kswString("Fulcrum"));
        EXPECT_EQ(*record.m_nonAlertPoseController, kswString("PATROLNEUTRAL"));
        EXPECT_EQ(record.m_targetOffset.x, c.offset.x);
        EXPECT_EQ(record.m_targetOffset.z, c.offset.z);
        EXPECT_EQ(static_cast<int>(record.m_teleportSurfaceObject), c.surface);
        EXPECT_EQ(static_cast<int>(record.m_teleportGibSet), 9);
        // There is no separate alert sound in the table: a brother is alerted with his own attack
        // sound.
        EXPECT_EQ(record.m_alertSound, c.attackSound);
        EXPECT_EQ(record.m_blobShadowRadius, 1.0f);

        // This has to stop the test on a mismatch, because the loop runs to the body's count and
        // indexes the row's vector with it; a body with more attacks than the row would read past
        // the end.
        ASSERT_EQ(body.GetAttackCount(), static_cast<int>(c.attacks.size()));
        for (int n = 0; n < body.GetAttackCount(); ++n)
        {
            SCOPED_TRACE(n);
            const Attack& a = c.attacks[n];
            if (a.spray)
            {
                const ovAttackGunSprayStaticData* spray = body.GetSprayRecord(n);
                ASSERT_NE(spray, nullptr);
                // An attack number that has a spray record gives null for the gun record. Other
                // code can therefore tell the kinds apart by asking for the spray record first, as
                // the clip size test does.
                EXPECT_EQ(body.GetGunRecord(n), nullptr);
                EXPECT_EQ(*spray->m_animName, kswString(a.anim));
                EXPECT_EQ(spray->m_shotCount, a.clip);
                EXPECT_EQ(spray->m_triggerCount, 1);
                EXPECT_EQ(spray->m_triggerTimes[0], 0.01f);
                // A body carries two weapons: GetGun(true) serves the sprays and GetGun(false) the
                // simple gun attacks.
                EXPECT_EQ(spray->m_weapon, body.GetGun(true));
                EXPECT_EQ(spray->m_sweepAxis, mlAxis_Z);
                EXPECT_EQ(spray->m_sweepAngle, a.sprayAngle);
                // Half way through the shots the sweep crosses the line to the target, which is
                // the 0.5 taken off in the sweep test's formula.
                EXPECT_EQ(spray->m_sweepCentre, 0.5f);
                EXPECT_EQ(spray->m_playbackSpeed, 1.3f);
                EXPECT_EQ(spray->m_loopSound, ovSoundList::None);
            }
            else
            {
                const ovAttackSimpleGunStaticData* gun = body.GetGunRecord(n);
                ASSERT_NE(gun, nullptr);
                EXPECT_EQ(*gun->m_animationName, kswString(a.anim));
                EXPECT_EQ(gun->m_shotCount, a.clip);
                EXPECT_EQ(gun->m_releaseTime, a.release);
                EXPECT_EQ(gun->m_weapon, body.GetGun(false));
                // Just the second simple attack of either brother has a time here, 0.2; the first
                // has 0.
                EXPECT_EQ(gun->m_weightTime, a.weightOut);
                EXPECT_EQ(gun->m_weight, 1.0f);
                EXPECT_EQ(gun->m_chargeSound, ovSoundList::None);
                EXPECT_EQ(gun->m_chargeTime, 0.3f);
                EXPECT_EQ(gun->m_playbackSpeed, 1.0f);
            }
        }
        // One past the last attack number answers null, so a caller can find the end without the
        // count.
        EXPECT_EQ(body.GetAttack(body.GetAttackCount()), nullptr);
        EXPECT_EQ(body.GetGun(false)->GetStaticData()->m_weaponType, W::WeaponType_ZivuvodShortGun);
        EXPECT_EQ(*body.GetGun(true)->GetStaticData()->m_muzzleName, kswString("FIRE"));

        // With no animation the hit reaction is a sound alone, which is why the hit test finds it
        // active for as long as that sound lasts.
        EXPECT_EQ(body.GetHitRecord()->m_animationName, nullptr);
        EXPECT_EQ(body.GetHitRecord()->m_sound, c.hurt);
        EXPECT_EQ(body.GetHitRecord()->m_playbackSpeed, 2.0f);
        const ovDeathRotateToFaceReactionDirectionStaticData& death = *body.GetDeathRecord();
        EXPECT_EQ(*death.m_animationName, kswString("DIE"));
        EXPECT_EQ(death.m_sound, c.die);
        EXPECT_EQ(death.m_slideSpeed, 5.0f);
        EXPECT_EQ(death.m_stopSlideTime, 0.35f);
        EXPECT_EQ(death.m_stopTurnTime, 0.2f);
        EXPECT_EQ(static_cast<int>(death.m_surfaceObject), c.surface);
        EXPECT_EQ(static_cast<int>(death.m_gibSetType), 9);
        // Compared by address: the death record must point at the body's own surface animation and
        // not at an equal copy.
        EXPECT_EQ(death.m_surfaceAnimation, body.GetSurfacePropertiesAnimation());

        const ovMoveZivuvodStaticData& move = *body.GetMoveRecord();
        EXPECT_EQ(move.m_speed, c.speed);
        EXPECT_EQ(move.m_skidFactor, c.skid);
        EXPECT_EQ(move.m_footstepSound, c.step);
        // Comparing whole vectors also proves that there are exactly two footsteps and that they
        // stand in rising order.
        EXPECT_EQ(move.m_footstepTimes, (std::vector<float>{c.step1, c.step2}));
        EXPECT_EQ(move.m_runAnimation, kswString("RUN"));
        EXPECT_EQ(move.m_skidAnimation, kswString("SKIDSTOP"));
        EXPECT_EQ(move.m_secondAnimation, kswString("TURN90LR"));
        EXPECT_NE(body.GetMoveCommand()->GetRunController(), nullptr);

        for (bool left : {true, false})
        {
            const ovAmbushSimpleStaticData& leap = *body.GetLeapRecord(left);
            // Left is the positive sideways direction: the tall brother leaps at 8 to the left and
            // at -8 to the right.
            EXPECT_EQ(leap.m_sidewaysSpeed, left ? c.side : -c.side);
            EXPECT_EQ(leap.m_startTranslationTime, 0.24f);
            EXPECT_EQ(leap.m_stopTranslationTime, 0.4f);
            EXPECT_EQ(leap.m_startSound, 0);
            // The leap makes no sound at its start; its triggers play the brother's step sound,
            // stored as a plain integer and so cast for the comparison.
            EXPECT_EQ(leap.m_triggerSound, static_cast<int32_t>(c.step));
            EXPECT_EQ(leap.m_triggerTimes[1], c.leapStep2);
            const mlVector3D roll = body.GetTumble(left)->GetRollVelocity();
            EXPECT_NEAR(roll.Magnitude(), c.tumble, 1e-5f);
            // The roll goes twice as far sideways as along X. With no Z part, the tall brother's
            // length of 10 means 4.472 along X and 8.944 along Y in size, as 10 divided by the
            // root of 5 is 4.472. The sign of the ratio tells left from right.
            EXPECT_NEAR(roll.y / roll.x, left ? 2.0f : -2.0f, 1e-5f);
            EXPECT_EQ(body.GetTumbleRecord(left)->m_moveStopTime, 0.6f);
        }
        const ovOrientSimpleAnimStaticData& turn = *body.GetTurnRecord();
        EXPECT_EQ(turn.m_animationName, kswString("TURN90LR"));
        EXPECT_EQ(turn.m_deadZoneDegrees, 20.0f);
        EXPECT_EQ(turn.m_baseRate, 1.0f);
        EXPECT_EQ(turn.m_behindRate, 3.0f);
        EXPECT_EQ(turn.m_sound, ovSoundList::None);
        EXPECT_EQ(body.GetTrackingRecord()->m_turnRate, 376.991f);
        // The commands in their update order.
        std::vector<ovCommandBase*> order{body.GetAlertSoundCommand()};
        // The attacks sit between the alert sound and the thirteen commands that follow, so the
        // tall brother, with three attacks, has 17 commands and the short one, with four, has 18.
        for (int n = 0; n < body.GetAttackCount(); ++n)
            order.push_back(body.GetAttack(n));
        // The element type is spelled out because the getters return pointers to different command
        // classes, from which a bare braced list could not deduce one type.
        for (ovCommandBase* command : std::initializer_list<ovCommandBase*>{
                 body.GetHitReaction(), body.GetDeath(), body.GetMoveCommand(), body.GetIdle(), body.GetSquat(),
                 body.GetStandup(), body.GetLeap(true), body.GetLeap(false), body.GetTumble(true),
                 body.GetTumble(false), body.GetTurn(), body.GetTracking(), body.GetAlert()})
            order.push_back(command);
        // Pointers are compared, so an added, missing or reordered command fails here, even where
        // two commands share a class, as the leaps and the tumbles do.
        EXPECT_EQ(body.GetCommands(), order);
    }
}

TEST_F(ovActorZivuvodTallShortTest, TheMakersAreRegisteredAndTheTallBrotherStandsAtOnePointOneFive)
{
    // The factory is asked by name below, so the kinds are registered first.
    ovRegisterActorKinds();
    std::unique_ptr<ovActorBase> tall(ovActorFactory::NewOVActor(ovActorFactory::c_NameZivuvodTall));
    std::unique_ptr<ovActorBase> shorter(ovActorFactory::NewOVActor(ovActorFactory::c_NameZivuvodShort));
    ASSERT_NE(tall, nullptr);
    ASSERT_NE(shorter, nullptr);
    EXPECT_EQ(tall->GetTypeInfo(), OV_TYPEID(ovActorZivuvodTall));
    EXPECT_EQ(shorter->GetTypeInfo(), OV_TYPEID(ovActorZivuvodShort));
    EXPECT_NE(ovActorZivuvodBase::FromActor(shorter.get()), nullptr);
    // Null in gives null out, so callers may pass an actor pointer without testing it.
    EXPECT_EQ(ovActorZivuvodBase::FromActor(nullptr), nullptr);
    // The factory's two actors are deleted here, without having been initialised, before the
    // fixture puts its own body in play.
    tall.reset();
    shorter.reset();

    ovActorZivuvodTall& body = InPlayAs<ovActorZivuvodTall>();
    EXPECT_FLOAT_EQ(body.GetActor()->GetScale(), 1.15f);
    // The same object goes out of play and in again. Its scale must come back as 1.15; a scale
    // multiplied on at every Initialise would now be 1.3225.
    body.Uninitialise();
    body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
    EXPECT_FLOAT_EQ(body.GetActor()->GetScale(), 1.15f);
    EXPECT_TRUE(body.IsAlert());
    EXPECT_FALSE(body.IsDead());
    // A share of full health: the first hit reaction comes once health falls below it.
    EXPECT_EQ(body.GetHitThreshold(), 0.9f);
    EXPECT_TRUE(body.GetGun(false)->IsInitialised());
    EXPECT_TRUE(body.GetGun(true)->IsInitialised());
    // This call destroys the tall body, so the reference above must not be used after it.
    EXPECT_EQ(InPlayAs<ovActorZivuvodShort>().GetActor()->GetScale(), 1.0f);
}

TEST_F(ovActorZivuvodTallShortTest, HitReactionsComeAtNinetySixtyFiveFortyAndFifteenPercent)
{
    for (bool tall : {true, false})
    {
        SCOPED_TRACE(tall);
        Brother& body = InPlayBrother(tall);
        ASSERT_GT(body.GetMaxHealth(), 0.0f);
        struct Case
        {
            // The share of full health left after the hit, not the damage done. The rows run on
            // one body in falling order, so each depends on the threshold the row before it left.
            float leaves;
            bool reacts;
            float threshold;
        } const cases[] = {{0.95f, false, 0.9f}, {0.89f, true, 0.65f}, {0.66f, false, 0.65f},
                           {0.649f, true, 0.4f}, {0.39f, true, 0.15f}, {0.14f, true, -0.1f},
                           {0.05f, false, -0.1f}};
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.leaves);
            // The counter goes up by one for each one-shot started, so the difference counts the
            // hurt sounds of this hit alone. Being unsigned, the difference also holds across a
            // wrap.
            const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
            HitDownTo(c.leaves);
            EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, c.reacts ? 1u : 0u);
            EXPECT_NEAR(body.GetHitThreshold(), c.threshold, 1e-5f);
            // The reaction lasts as long as its sound, which the test's sound system does not play out.
            EXPECT_EQ(body.IsHitActive(), c.reacts);
            // Without this the reaction to 0.89 would still be active at 0.66, where none is
            // expected.
            body.GetHitReaction()->SnapStop();
        }
    }
}

TEST_F(ovActorZivuvodTallShortTest, NoAttackIsReadyDuringARunAndTheClipSizeGoesByTheAttackNumber)
{
    ovBezierCurve curve;
    // The curve is declared outside the loop because a run keeps the pointer it is given. It has
    // to be long enough for the run to outlast the ten steps below, or the attacks would become
    // ready again within them.
    curve.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(5.0f, 0.0f, 0.0f), mlVector3D(10.0f, 0.0f, 0.0f),
                     mlVector3D(15.0f, 0.0f, 0.0f));
    struct Case
    {
        bool tall;
        // A number with no attack of its own goes to the last record. For the tall brother 3, -1
        // and 9 all write record 2; for the short one 3 is a real attack, and -1 and 9 fall to it.
        std::vector<std::pair<int, int>> numberToRecord; // SetClipSize's attack number, the record written
    } const cases[] = {
        {true, {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {-1, 2}, {9, 2}}},
        {false, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {-1, 3}, {9, 3}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tall);
        Brother& body = InPlayBrother(c.tall);
        // Checked before the run so that the refusals below can be put down to the run itself.
        for (int n = 0; n < body.GetAttackCount(); ++n)
            EXPECT_TRUE(body.IsAttackReady(n)) << n;
        body.StartZivuvodMove(&curve, 1.0f);
        EXPECT_TRUE(body.IsMoveActive());
        for (int i = 0; i < 10; ++i)
        {
            Step();
            for (int n = 0; n < body.GetAttackCount(); ++n)
                EXPECT_FALSE(body.IsAttackReady(n)) << n;
        }
        body.StopMove();
        // Readiness returns as soon as the run is stopped, with no step in between.
        EXPECT_TRUE(body.IsAttackReady(0));

        // The size rises before each call, so every write is a new value: the tall brother's
        // record 2 is given 13, 14, 15 and 16 in turn. A call that wrote elsewhere would leave the
        // older size and fail.
        int size = 10;
        for (const auto& [number, written] : c.numberToRecord)
        {
            SCOPED_TRACE(number);
            body.SetClipSize(++size, number);
            // The written record is a spray or a simple gun depending on the number, and a null
            // spray record means the latter.
            const int got = body.GetSprayRecord(written) != nullptr ? body.GetSprayRecord(written)->m_shotCount
                                                                     : body.GetGunRecord(written)->m_shotCount;
            EXPECT_EQ(got, size);
        }
    }
}

// The first start draws between tumble and leap and stores the opposite move as the way back; the
// second start plays that stored move without regard to the draw or to the side asked for.
// IsAmbushPhase is true between the two and false once the way back has begun.
TEST_F(ovActorZivuvodTallShortTest, TheTallBrothersSecondAmbushToOneSideIsTheMirrorOfTheFirst)
{
    struct Case
    {
        bool left;
        uint32_t draw; // below 32768: a tumble
        bool tumble;
    } const cases[] = {{true, 1000u, true}, {true, 40000u, false}, {false, 1000u, true}, {false, 40000u, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.left * 2 + c.tumble);
        // A new body for each case starts with no stored way back, so the first StartAmbush is
        // sure to draw.
        ovActorZivuvodTall& body = InPlayAs<ovActorZivuvodTall>();
        // out is the move the draw should choose, back the same kind of move to the other side.
        // Both are cast to the shared base, since tumble and leap are different classes.
        ovAmbushBase* out = c.tumble ? static_cast<ovAmbushBase*>(body.GetTumble(c.left))
                                     : static_cast<ovAmbushBase*>(body.GetLeap(c.left));
        ovAmbushBase* back = c.tumble ? static_cast<ovAmbushBase*>(body.GetTumble(!c.left))
                                      : static_cast<ovAmbushBase*>(body.GetLeap(!c.left));
        // The draw has to be set before StartAmbush, which uses it to choose the kind: 1000 gives
        // a tumble, 40000 a leap.
        SetNextRandom(c.draw);
        EXPECT_TRUE(body.IsAmbushReady(c.left));
        body.StartAmbush(c.left);
        EXPECT_TRUE(out->IsActive());
        EXPECT_TRUE(body.IsAmbushActive(c.left));
        EXPECT_TRUE(body.AnyAmbushActive());
        EXPECT_TRUE(body.IsAmbushPhase());
        // The way back is already settled when the first move starts, not when the second is asked
        // for.
        EXPECT_EQ(body.GetBackMove(), back);
        if (c.tumble)
        {
            // A tumble back is told to turn before it rolls; the flag is set here and cleared when
            // that tumble starts.
            EXPECT_TRUE(body.GetTumble(!c.left)->IsTurnFirst());
        }
        // While it runs no second ambush is ready.
        EXPECT_FALSE(body.IsAmbushReady(c.left));
        // StepWhile gives the number of steps taken, so staying under the cap of 120 shows that
        // the move ended by itself.
        EXPECT_LT(StepWhile([out] { return out->IsActive(); }, 120), 120);
        // The same side again: the mirror, whatever the next draw.
        SetNextRandom(c.tumble ? 40000u : 1000u);
        // The argument is the same side as before, yet the move to the other side must start.
        // After a left tumble the draw is now 40000, which would mean a leap, and still the right
        // tumble is expected.
        body.StartAmbush(c.left);
        EXPECT_TRUE(back->IsActive());
        EXPECT_FALSE(out->IsActive());
        EXPECT_FALSE(body.IsAmbushPhase());
        if (c.tumble)
        {
            // The turn came first and is used up.
            EXPECT_FALSE(body.GetTumble(!c.left)->IsTurnFirst());
        }
        // The way back is still running here. Both kinds are snapped off as well, because which of
        // them is active depends on the case, and the next case deletes this body.
        body.StopZivuvodAmbush();
        body.GetTumble(!c.left)->SnapStop();
        body.GetLeap(!c.left)->SnapStop();
    }

    // The short brother leaps to the side asked for.
    ovActorZivuvodShort& shorter = InPlayAs<ovActorZivuvodShort>();
    shorter.StartAmbush(false);
    EXPECT_TRUE(shorter.GetLeap(false)->IsActive());
    EXPECT_FALSE(shorter.GetTumble(false)->IsActive());
}

// A spray of n shots covers its angle evenly, centred on the target. The tall brother's five shots
// over 8 degrees lie at -4, -2, 0, 2 and 4 degrees, and the short one's three over 12 degrees at
// -6, 0 and 6.
TEST_F(ovActorZivuvodTallShortTest, TheGunSpraysShotsSweepAcrossTheTargetFromOneSideToTheOther)
{
    constexpr float c_degree = 0.017453292f;
    struct Case
    {
        bool tall;
        // These are the numbers that have spray records: 2 for the tall brother, 2 and 3 for the
        // short one.
        int attack;
        int shots;
        float sweepDegrees;
    } const cases[] = {{true, 2, 5, 8.0f}, {false, 2, 3, 12.0f}, {false, 3, 3, 12.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.tall * 10 + c.attack);
        Brother& body = InPlayBrother(c.tall);
        ovActorWeapon* gun = body.GetGun(true);
        const mlVector3D target(10.0f, 0.0f, 1.0f);
        // The target is set before the attack starts, and the angles below are measured from the
        // line to this same point.
        body.GetTargetControl(0)->SetInterest(target);
        ASSERT_TRUE(body.IsAttackReady(c.attack));
        body.StartAttack(c.attack);
        ASSERT_TRUE(body.IsAttackActive(c.attack));
        EXPECT_TRUE(body.AnyAttackActive());
        std::vector<float> headings;
        // A shot is noticed by this count changing between steps. Two shots in one step would give
        // one heading, and the size check after the loop would then fail.
        int fired = Fired(W::WeaponType_ZivuvodShortGun);
        for (int step = 0; step < 300 && body.IsAttackActive(c.attack); ++step)
        {
            Step();
            if (Fired(W::WeaponType_ZivuvodShortGun) == fired)
                continue;
            fired = Fired(W::WeaponType_ZivuvodShortGun);
            // The muzzle's own X axis turned into the world is taken as the direction of fire. It
            // is read in the step of the shot, as the sweep has moved on by the next.
            const mlVector3D f =
                spSceneUtil::GetWorldSpaceOrientation(gun->GetMuzzle()).TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
            headings.push_back(std::atan2(f.y, f.x));
        }
        // The comparison below indexes headings by shot number, so a wrong count must end the test
        // here.
        ASSERT_EQ(static_cast<int>(headings.size()), c.shots);
        // Shot k of n turned by the spray angle times ((k - 1) / (n - 1) - 0.5) from the line to the target.
        const mlVector3D muzzle = spSceneUtil::GetWorldSpacePosition(gun->GetMuzzle());
        const float line = std::atan2(target.y - muzzle.y, target.x - muzzle.x);
        for (int k = 1; k <= c.shots; ++k)
        {
            // The division needs at least two shots; a row with one shot would divide zero by
            // zero.
            const float expected = c.sweepDegrees * (static_cast<float>(k - 1) / static_cast<float>(c.shots - 1) - 0.5f);
            EXPECT_NEAR((headings[k - 1] - line) / c_degree, expected, 0.05f) << k;
        }
    }
}

TEST_F(ovActorZivuvodTallShortTest, AtHealthZeroTheDeathPlaysThenTheBodyIsDeadAndOutOfPlay)
{
    for (bool tall : {true, false})
    {
        SCOPED_TRACE(tall);
        Brother& body = InPlayBrother(tall);
        // Tracking is tried while the brother is alive; it starts and ends with the call itself,
        // without a step.
        body.TrackPlayer(true);
        EXPECT_TRUE(body.GetTracking()->IsActive());
        EXPECT_TRUE(body.GetTracking()->IsTracking());
        body.TrackPlayer(false);
        EXPECT_FALSE(body.GetTracking()->IsActive());

        HitDownTo(0.0f);
        EXPECT_TRUE(body.GetDeath()->IsActive());
        // Health zero starts the death but does not yet make the body dead; that waits until the
        // death command has ended.
        EXPECT_FALSE(body.IsDead());
        const int steps = StepWhile([&body] { return body.GetDeath()->IsActive(); }, 300);
        EXPECT_LT(steps, 300);
        // On the step that ends the death command the body is still in play. The next update sees
        // the finished death, marks the body dead and takes it out of play, and its gun with it.
        EXPECT_TRUE(body.IsInitialised());
        Step();
        EXPECT_TRUE(body.IsDead());
        EXPECT_FALSE(body.IsInitialised());
        EXPECT_FALSE(body.GetGun(false)->IsInitialised());
        // Later steps change nothing.
        Step();
        EXPECT_TRUE(body.IsDead());
        EXPECT_FALSE(body.IsInitialised());
    }
}

} // namespace zivuvodBodyTest
