// The biped body on a walker built here ("AnimProto_Walker": a box, a muzzle and the clips "WALK",
// "DIE", "IDLE", "SHOOT" and "SNIPE"), with the sound system started and two attacks on recording
// weapons: its walk and its arrival, its attacks, its damage from the player's weapons only, its
// interest, its idle wait, its footsteps and its build.

#include "game/actors/OV_ActorBiped.h"

#include "tests/animation/BK_AnimationTestHelpers.h"
#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/player/OV_PlayerManager.h"
#include "game/weapons/OV_WeaponBase.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationController.h"
#include "animation/BK_AnimationManager.h"
#include "animation/BK_AnimationSourceSet.h"
#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "physics/nodes/PL_CollisionNode.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace bipedBodyTest
{

using W = ovWeaponSystem;
// One step at c_speed covers 3 / 30 = 0.1 units, the distance that the movement tests below are
// built on.
constexpr float c_step = 1.0f / 30.0f;
constexpr float c_speed = 3.0f;

// The walker's model: a root over its box and its muzzle, and five clips.
class WalkerModel
{
public:
    // Without the box the model is complete except for the node the record names, which is how the
    // last test makes the build fail.
    explicit WalkerModel(bool withBox = true)
    {
        m_prototype = static_cast<bkAnimationPrototype*>(bkAnimationPrototypeMaker::CreateInstance());
        m_prototype->SetName("AnimProto_Walker");
        spSceneNode* root = bkTest::Node("root", m_prototype);
        if (withBox)
        {
            // A box one unit wide and two high with its base at the model's origin. Its name must
            // equal m_collisionBoxName in the walker's record, since the build looks it up by
            // name.
            auto* box = new plxCollisionNode("", mlVector3D(-0.5f, -0.5f, 0.0f), mlVector3D(0.5f, 0.5f, 2.0f));
            box->SetName("CollGeo_Body");
            box->SetParent(root, spSceneNode::c_last);
        }
        bkTest::Node("MUZZLE", root)->SetPosition(mlVector3D(0.5f, 0.0f, 1.5f));
        m_set = new bkAnimationSourceSet;
        m_set->SetName("AnimSourceSet_Walker");
        // The lengths matter to the step counts below: at 30 steps a second WALK and DIE last 30
        // steps, the other three 15. The names must match those in the record and in c_attacks.
        const struct
        {
            const char* name;
            float length;
        } clips[] = {{"WALK", 1.0f}, {"DIE", 1.0f}, {"IDLE", 0.5f}, {"SHOOT", 0.5f}, {"SNIPE", 0.5f}};
        for (const auto& clip : clips)
            m_set->AddAnimationSource(new bkTest::TestSource(clip.length, clip.name));
    }
    ~WalkerModel()
    {
        delete m_set;
        delete m_prototype;
    }
    // The destructor deletes two raw pointers, so a copy would delete them a second time.
    WalkerModel(const WalkerModel&) = delete;
    WalkerModel& operator=(const WalkerModel&) = delete;

    bkAnimationPrototype* m_prototype = nullptr;
    bkAnimationSourceSet* m_set = nullptr;
};

// Attack 0 shoots on the move at 0.2 s; attack 1 only standing, at every update.
const ovActorBipedAttackData c_attacks[2] = {
    {"SHOOT", W::WeaponType_RiduriLaser, 0, "MUZZLE", 0.2f, true},
    {"SNIPE", W::WeaponType_RiduriLaser, 1, "MUZZLE", -1.0f, false},
};

// A biped that carries its own record. Building is a separate step after construction, so the
// record can be filled first; the destructor undoes the build while m_record still exists, as
// members are destroyed after the destructor's body.
class Walker : public ovActorBiped
{
public:
    // Passing false leaves the body unbuilt, so that a test can make the build call itself.
    explicit Walker(bool build = true)
    {
        m_record.m_prototypeName = "AnimProto_Walker";
        m_record.m_sourceSetName = "AnimSourceSet_Walker";
        m_record.m_collisionBoxName = "CollGeo_Body";
        m_record.m_collisionTypeName = "AlienEntity";
        m_record.m_speed = c_speed;
        m_record.m_turnRate = 3.0f;
        m_record.m_walkAnimationName = "WALK";
        m_record.m_deathAnimationName = "DIE";
        m_record.m_idleAnimationName = "IDLE";
        m_record.m_shortestIdleWait = 2.0f;
        m_record.m_longestIdleWait = 6.0f;
        m_record.m_footstepSound = ovSoundList::Footstep_Water;
        // Both times lie inside the one second WALK clip, so each pass through the clip gives two
        // footsteps.
        m_record.m_firstFootfallTime = 0.21f;
        m_record.m_secondFootfallTime = 0.71f;
        // Must equal the length of c_attacks, which is passed as a bare pointer; valid attack
        // numbers are therefore 0 and 1.
        m_record.m_attackCount = 2;
        m_record.m_attacks = c_attacks;
        if (build)
            PostBaseClassConstructor(&m_record);
    }
    ~Walker() override { PreBaseClassDestructor(); }

    // The body goes on reading this record after the build: the footstep test changes it later and
    // expects the change to count. It has to live as long as the body does.
    ovActorBipedStaticData m_record;
};

// Starts the managers the biped relies on, then the weapons, then the model, and keeps one
// creature, one registered player and a weapon for each. Tests call InPlay first, because Step,
// Hit and Weapon use m_body without checking it.
class ovActorBipedTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Footstep_Water", {"splash"}}}); }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The step time is global, so it is saved here and put back in TearDown.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_weapons.Start({W::WeaponType_RiduriLaser}, 3, 100, 4);
        m_model = std::make_unique<WalkerModel>();
        // The damage tests count down from these 10 points.
        m_data.SetHealth(10.0f);
        m_creature.SetCreatureData(&m_data);
        ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        // Ownership is the one thing that differs between the two weapons, and it decides whether
        // a hit hurts the body.
        m_playerWeapon.SetOwnerCreature(&m_player);
        m_otherWeapon.SetOwnerCreature(&m_creature);
    }
    void TearDown() override
    {
        // The body goes first, since it is built on the model and borrows the weapons. The model
        // follows while the managers still run, and these are then shut down in the reverse of
        // their start order.
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        ovPlayerManager::Shutdown();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // Builds the body on the first call and puts it at the origin, unturned, on every call. A test
    // that needs a fresh body resets m_body beforehand.
    Walker& InPlay()
    {
        if (!m_body)
            m_body = std::make_unique<Walker>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // The playing clips advance before the body is updated, so the body sees this frame's clip
    // times when it checks triggers, footfalls and finished clips. In the other order each of
    // these would come a step late.
    void Step(float dt = c_step)
    {
        bkAnimationActor& actor = *m_body->GetActor();
        for (int i = 0; i < actor.GetControllerCount(); ++i)
            if (actor.GetController(i)->IsPlaying())
                actor.GetController(i)->Update(dt);
        m_body->Update(dt);
    }
    // A contact of a weapon on the body's box.
    void Hit(ovWeaponBase& weapon, float points, int type = 0x8)
    {
        // The damage lives on the stack, so the handler has to be done with it by the time it
        // returns. The weapon travels inside it, and the weapon's owner tells the body who is
        // hitting.
        ovTest::FixedDamage damage(points, &weapon);
        plxCollisionNode::ObjectCollisionData contact{};
        contact.m_node = m_body->GetCollisionNode();
        contact.m_otherUserData = &damage;
        contact.m_otherType = type;
        m_body->GetBipedCollisionHandler()->HandleObjectCollision(&contact);
    }
    // Returns null once the body has given its weapons back, so a test that looks at a weapon
    // afterwards must fetch the pointer beforehand.
    ovTest::RecordingWeapon* Weapon(int attack) const
    {
        return static_cast<ovTest::RecordingWeapon*>(m_body->GetAttack(attack)->m_weapon);
    }
    // Counts the player nodes now busy with this sound, not how often it was started. Sounds from
    // earlier in a test can still be included, so callers compare with a count taken before.
    static int Playing(ovSoundList::soundIDlist id)
    {
        int count = 0;
        for (int i = 0; i < ovOneShotSoundPlayer::c_nodeCount; ++i)
            count += ovOneShotSoundPlayer::Node(i).GetState() != 0 && ovOneShotSoundPlayer::Node(i).GetSoundID() == id;
        return count;
    }

    float m_savedStep = 0.0f;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<WalkerModel> m_model;
    ovInitialCreatureData m_data;
    ovTest::RecordingCreature m_creature{nullptr, "Walker"};
    ovTest::RecordingCreature m_player;
    ovWeaponBase m_playerWeapon;
    ovWeaponBase m_otherWeapon;
    std::unique_ptr<Walker> m_body;
};

TEST_F(ovActorBipedTest, InPlayItStandsWithThePlacementsHealthAndItsWeaponsLentUntilItLeaves)
{
    Walker& body = InPlay();
    EXPECT_FALSE(body.IsDead());
    EXPECT_FLOAT_EQ(body.GetHealth(), 10.0f);
    EXPECT_FLOAT_EQ(body.GetMaxHealth(), 10.0f);
    EXPECT_FLOAT_EQ(body.GetGlobalSpeedScale(), 1.0f);
    EXPECT_EQ(body.GetMode(), &ovActorBiped::StandingStillMode);
    ovTest::RecordingWeapon* weapon = Weapon(0);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(weapon->GetOwnerCreature(), &m_creature);
    mlVector3D target;
    EXPECT_TRUE(body.GetTargetPosition(5, target));
    EXPECT_FLOAT_EQ(target.z, 0.7f);

    // Out of play the weapons go back and are forgotten: an attack clip still playing fires nothing.
    body.AttackCommand(0, mlVector3D(5.0f, 0.0f, 0.0f));
    body.Uninitialise();
    EXPECT_TRUE(body.IsDead());
    EXPECT_EQ(body.GetAttack(0)->m_weapon, nullptr);
    EXPECT_EQ(weapon->GetOwnerCreature(), nullptr);
    // Ten steps are 0.33 s, past the 0.2 s trigger of attack 0, so a weapon still held would have
    // fired by now.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(weapon->m_fired, 0);
}

TEST_F(ovActorBipedTest, AMoveWithinOneStepStartsNoWalkAndStopsAWalkingBody)
{
    Walker& body = InPlay();
    const float step = c_speed * c_step;
    // 0.09 units is less than the 0.1 of one step, so the command counts as already arrived.
    body.MoveCommand(mlVector3D(0.9f * step, 0.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_FALSE(body.IsMoving());
    EXPECT_EQ(body.GetMode(), &ovActorBiped::StandingStillMode);

    body.MoveCommand(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_TRUE(body.IsMoving());
    EXPECT_EQ(body.GetMode(), &ovActorBiped::StartMovingMode);
    Step();
    EXPECT_TRUE(body.GetWalkAnimation()->IsPlaying());
    Step();
    // After two updates the body is one step along, at x = 0.1: the walk has to be started before
    // it carries the body.
    EXPECT_NEAR(body.GetPosition().x, step, 1e-5f);

    // The target is 0.05 ahead of where the body is now. The command just selects the stopping
    // mode; the next update stops the clip and clears the speed scale.
    body.MoveCommand(body.GetPosition() + mlVector3D(0.5f * step, 0.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_EQ(body.GetMode(), &ovActorBiped::StopMovingMode);
    Step();
    EXPECT_FALSE(body.IsMoving());
    EXPECT_FALSE(body.GetWalkAnimation()->IsPlaying());
    EXPECT_FLOAT_EQ(body.GetMoveSpeedScale(), 0.0f);
}

// The target's height of 7 is ignored, and the body keeps the 1.25 it was given.
TEST_F(ovActorBipedTest, AStepLongerThanTheWayLeftLandsExactlyOnTheTargetAtTheBodysHeight)
{
    Walker& body = InPlay();
    body.SetPosition(mlVector3D(0.0f, 0.0f, 1.25f));
    // The move command asks for more than one step; the update is given a long frame.
    body.MoveCommand(mlVector3D(0.3f, 0.2f, 7.0f), 1.0f, 1.0f);
    // The way left is about 0.36 units, while one second at speed 3 would cover 3. Without a limit
    // the body would overshoot and have to turn back.
    body.DoMovementUpdate(1.0f);
    const mlVector3D at = body.GetPosition();
    EXPECT_FLOAT_EQ(at.x, 0.3f);
    EXPECT_FLOAT_EQ(at.y, 0.2f);
    EXPECT_FLOAT_EQ(at.z, 1.25f);
}

TEST_F(ovActorBipedTest, AnAttackPlaysOnceFiresAtItsTriggerAndRefusesASecondStartWhilePlaying)
{
    Walker& body = InPlay();
    ASSERT_TRUE(body.IsAttackReady(0));
    body.AttackCommand(0, mlVector3D(5.0f, 1.0f, 1.5f));
    bkAnimationController* shoot = body.GetAttack(0)->m_attackAnimation;
    EXPECT_TRUE(shoot->IsPlaying());
    Step();
    Step();
    // Two steps in, the clip is at about 0.067 s, short of the trigger. A restart by the second
    // command would set this time back.
    const float time = shoot->GetTime();
    EXPECT_FALSE(body.IsAttackReady(0));
    body.AttackCommand(0, mlVector3D(-5.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(shoot->GetTime(), time) << "not restarted";
    EXPECT_EQ(Weapon(0)->m_fired, 0);
    // Seven steps in all bring the clip to about 0.233 s. That is past the trigger but before the
    // clip's end at 0.5 s, and the weapon must have fired exactly once.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(Weapon(0)->m_fired, 1) << "at 0.2 s";
    // The refused command must not touch the aim either, or the shot would have gone towards -5.
    EXPECT_FLOAT_EQ(body.GetAttack(0)->m_aimPoint.x, 5.0f);

    // The standing attack: not while moving, and each frame's pending request fires while it plays.
    body.MoveCommand(mlVector3D(10.0f, 0.0f, 0.0f), 1.0f, 1.0f);
    EXPECT_FALSE(body.IsAttackReady(1));
    // A move to the body's own position is a way to stop it. The step after it is needed, since
    // the attack becomes ready once the stopping mode has run.
    body.MoveCommand(body.GetPosition(), 1.0f, 1.0f);
    Step();
    EXPECT_TRUE(body.IsAttackReady(1));
    body.SetWeaponActive(1, false);
    EXPECT_FALSE(body.IsAttackReady(1));
}

TEST_F(ovActorBipedTest, WeaponFlagsOutsideTheAttacksReadFalseAndTakeNoWrite)
{
    Walker& body = InPlay();
    // The nearest numbers on either side of the two valid attacks. The checks after the loop make
    // sure that the refused writes did not spill into the flags of attacks 0 and 1.
    for (int attack : {-1, 2})
    {
        EXPECT_FALSE(body.GetWeaponActive(attack)) << attack;
        body.SetWeaponActive(attack, true);
        EXPECT_FALSE(body.GetWeaponActive(attack)) << attack;
        EXPECT_FALSE(body.IsAttackReady(attack)) << attack;
    }
    EXPECT_TRUE(body.GetWeaponActive(0));
    EXPECT_TRUE(body.GetWeaponActive(1));
}

// Health runs 10, 10, 6, 0, 0 over the four hits. The last one meets a dying body and must neither
// take health below zero nor leave the death mode, yet the creature is told of all four contacts.
TEST_F(ovActorBipedTest, OnlyThePlayersWeaponsHurtItAndAHitToExactlyZeroStartsTheDeath)
{
    Walker& body = InPlay();
    Hit(m_otherWeapon, 4.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 10.0f);
    EXPECT_EQ(m_creature.m_contacts, 1) << "the creature still sees it";
    // A second contact type, to show that damage is not tied to the default 0x8.
    Hit(m_playerWeapon, 4.0f, 0x10);
    EXPECT_FLOAT_EQ(body.GetHealth(), 6.0f);
    EXPECT_EQ(body.GetMode(), &ovActorBiped::TakeHitMode);
    Hit(m_playerWeapon, 6.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.0f);
    EXPECT_EQ(body.GetMode(), &ovActorBiped::DeathMode);
    Hit(m_playerWeapon, 6.0f);
    EXPECT_FLOAT_EQ(body.GetHealth(), 0.0f);
    EXPECT_EQ(body.GetMode(), &ovActorBiped::DeathMode);
    EXPECT_EQ(m_creature.m_contacts, 4);

    Step();
    EXPECT_TRUE(body.GetDeathAnimation()->IsPlaying());
    EXPECT_FALSE(body.IsDead());
    // The body counts as dead when the death clip has ended, not when its health reaches zero. The
    // clip takes 30 steps, and the limit of 40 keeps a clip that never ends from hanging the test.
    for (int i = 0; i < 40 && !body.IsDead(); ++i)
        Step();
    EXPECT_TRUE(body.IsDead());
    // The end of the clip also takes the body out of play, without a call to Uninitialise from
    // outside.
    EXPECT_FALSE(body.IsInitialised());
}

TEST_F(ovActorBipedTest, InterestKindsAndANullNodeThatFacesAtOnce)
{
    Walker& body = InPlay();
    ovActorBiped::ovActorBaseInterestPointInfo interest = body.GetInterest();
    body.SetActorInterest(static_cast<const spSceneNode*>(nullptr));
    EXPECT_EQ(body.GetInterest().m_kind, 0);
    interest.m_kind = 0;
    // With no interest there is nothing to turn to, so the body counts as facing it at once.
    EXPECT_TRUE(body.UpdateInterest(c_step, interest, 1.0f));
    EXPECT_FLOAT_EQ(body.GetActorInterestOffset(), 0.0f);

    // A point to the left: the offset, then a bounded turn until it faces it.
    body.SetActorInterest(mlVector3D(0.0f, 5.0f, 0.0f));
    // The unturned body faces along x, so a point on the positive y axis is a quarter turn to the
    // left, and left is positive.
    EXPECT_NEAR(body.GetActorInterestOffset(), 1.5707964f, 1e-5f);
    interest = body.GetInterest();
    // The turn is limited to rate times time, 3 * 0.1 = 0.3 radians, which leaves about 1.27 and
    // so is not yet facing.
    EXPECT_FALSE(body.UpdateInterest(0.1f, interest, 3.0f));
    EXPECT_NEAR(body.GetActorInterestOffset(), 1.5707964f - 0.3f, 0.02f);
    // Five more turns would do; the rest show that the body settles on the target and does not
    // swing past it.
    for (int i = 0; i < 10; ++i)
        body.UpdateInterest(0.1f, interest, 3.0f);
    EXPECT_TRUE(body.UpdateInterest(0.1f, interest, 3.0f));
    EXPECT_NEAR(body.GetActorInterestOffset(), 0.0f, 0.02f);

    // A kind the body does not know must never report that it is facing.
    interest.m_kind = 9;
    EXPECT_FALSE(body.UpdateInterest(0.1f, interest, 3.0f));
}

TEST_F(ovActorBipedTest, TheIdleWaitStaysWithinItsBoundsAndTheIdleClipPlaysAfterIt)
{
    Walker& body = InPlay();
    for (int wait = 0; wait < 5; ++wait)
    {
        Step();
        // The update that sets the wait may already have taken one step off it, hence the slack at
        // the lower bound.
        EXPECT_GE(body.GetIdleWait(), 2.0f - c_step - 1e-5f);
        EXPECT_LE(body.GetIdleWait(), 6.0f);
        // 200 steps are about 6.7 s, more than the longest wait of 6 s. The loop below allows 30
        // steps for an idle clip of 15.
        for (int i = 0; i < 200 && body.GetMode() != &ovActorBiped::StandingStillMode3; ++i)
            Step();
        ASSERT_EQ(body.GetMode(), &ovActorBiped::StandingStillMode3);
        EXPECT_TRUE(body.GetIdleAnimation()->IsPlaying());
        for (int i = 0; i < 30 && body.GetMode() != &ovActorBiped::StandingStillMode2; ++i)
            Step();
        ASSERT_EQ(body.GetMode(), &ovActorBiped::StandingStillMode2);
    }
}

TEST_F(ovActorBipedTest, FootstepsFollowTheFootfallTimesAndNegativeTimesPlayNone)
{
    for (bool negative : {false, true})
    {
        m_body.reset();
        Walker& body = InPlay();
        if (negative)
        {
            // Changed after the build and before the walk starts, so the body must read the times
            // as it walks.
            body.m_record.m_firstFootfallTime = -1.0f;
            body.m_record.m_secondFootfallTime = -1.0f;
        }
        const int before = Playing(ovSoundList::Footstep_Water);
        body.MoveCommand(mlVector3D(100.0f, 0.0f, 0.0f), 1.0f, 1.0f);
        // 60 steps are two seconds, or two passes of the walk clip, with footfalls at about 0.21,
        // 0.71, 1.21 and 1.71 s: four sounds. The target is 100 units away and the body covers
        // about 6, so it does not arrive and stop early.
        for (int i = 0; i < 60; ++i)
            Step();
        EXPECT_EQ(Playing(ovSoundList::Footstep_Water) - before, negative ? 0 : 4) << negative;
        body.Uninitialise();
    }
}

TEST_F(ovActorBipedTest, TheBuildRefusesASecondStepNoRecordAndAModelWithoutItsBox)
{
    // The constructor has already built the body, so the explicit call is the second one. The next
    // case passes false to skip that first build, as otherwise this same message would appear in
    // place of the one about the missing record.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Walker body;
            body.PostBaseClassConstructor(&body.m_record);
        },
        "This startup function should not be called twice");
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Walker body(false);
            body.PostBaseClassConstructor(nullptr);
        },
        "ovActorBiped::ovActorBiped no static data\n");
    // The old model is dropped before the new one is made. Assigning directly would create the
    // second prototype while the first still exists, and both carry the same name.
    m_model.reset();
    m_model = std::make_unique<WalkerModel>(false);
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            Walker body;
        },
        "Failed to find collision node for actor .*, collisionbox CollGeo_Body");
}

} // namespace bipedBodyTest
