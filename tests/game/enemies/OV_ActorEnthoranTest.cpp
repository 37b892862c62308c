// The Enthoran's body on its test model, with the sound system started and its gun's type on a
// recording weapon manager: its records and command order, its shots per attack, its target point,
// the readiness and start of its attacks, its special state, and its life's end with its collision
// node kept.

#include "game/enemies/OV_ActorEnthoran.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_MoveEnthoran.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace enthoranBodyTest
{

using W = ovWeaponSystem;
// One game step in seconds. SetUp hands it to ovGame and Step passes it on by default, so the
// clips, the body and the game's clock agree; 60 steps make 2 s.
constexpr float c_step = 1.0f / 30.0f;

// Holds what a body needs around it but no body yet: a test makes one through InPlay, after SetUp
// has started the managers and built the model.
class ovActorEnthoranTest : public ovSoundTest::LayerFixture
{
protected:
    // Supplies entries for the two sounds that the body's records name, the flight sound and the
    // hit sound.
    void BeforeStart() override
    {
        WriteText({{"Enthoran_Fly", {"whirr"}}, {"Enthoran_Attack", {"zap"}}});
    }
    // The node factory is started before its types are registered, and the weapons and the model
    // come after the managers. TearDown undoes this in reverse.
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The step time belongs to ovGame and outlives the fixture, so the old value is kept here
        // and put back in TearDown for the tests that follow.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_random = std::make_unique<shRandom>();
        m_weapons.Start({W::WeaponType_EnthoranGun});
        m_model.reset(ovTest::NewEnthoranModel());
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    // The body goes first, while its model, its lent weapon and the managers still stand.
    void TearDown() override
    {
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        m_random.reset();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // Makes the body on the first call and puts the same object in play again on later ones, so a
    // reference from an earlier call stays good. The tests uninitialise the body before they call
    // this again. The scale is set after Initialise, so a test starts from 1.
    ovActorEnthoran& InPlay(const mlVector3D& at = mlVector3D(0.0f, 0.0f, 0.0f))
    {
        if (!m_body)
            m_body = std::make_unique<ovActorEnthoran>();
        m_body->Initialise(at, mlQuaternionIdentity, &m_creature);
        m_body->SetGlobalSpeedScale(1.0f);
        return *m_body;
    }
    // The clips advance before the body's update, so the update sees them at their new time.
    void Step(float dt = c_step)
    {
        ovTest::EnemyTestModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // Returns a copy of the point the weapon aims at now. The control must hold a position,
    // because the pointer is not checked.
    static mlVector3D Aim(ovActorWeapon& weapon) { return *weapon.GetAimControl()->GetInterestPositionAbsolute(); }

    float m_savedStep = 0.0f;
    std::unique_ptr<shRandom> m_random;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<ovTest::EnemyTestModel> m_model;
    // Declared ahead of the body and so destroyed after it; the body is given this object's
    // address in Initialise.
    ovTest::RecordingCreature m_creature{nullptr, "ovActorEnthoran"};
    std::unique_ptr<ovActorEnthoran> m_body;
};

TEST_F(ovActorEnthoranTest, ItsCommandsUpdateGunHitDeathMoveTurnAndItsRecordsHoldItsValues)
{
    ovActorEnthoran& body = InPlay();
    // The list is compared by address, so it checks the place of the body's own five commands and
    // not just their kinds.
    const std::vector<ovCommandBase*> order = {body.GetGun(), body.GetHitReaction(), body.GetDeathCommand(),
                                               body.GetMove(), body.GetTurn()};
    EXPECT_EQ(body.GetCommands(), order);

    const ovActorSimpleStaticData& record = *body.GetBodyRecord();
    EXPECT_STREQ(record.m_prototypeName, "AnimProto_Enthoran");
    EXPECT_STREQ(record.m_sourceSetName, "AnimSourceSet_Enthoran");
    EXPECT_STREQ(record.m_collisionTypeName, "AlienBackground");
    EXPECT_EQ(record.m_nonAlertPoseController, nullptr);
    EXPECT_EQ(record.m_blobShadowRadius, 0.25f);
    EXPECT_EQ(record.m_teleportSurfaceObject, 23);
    EXPECT_EQ(record.m_teleportGibSet, 10);

    const ovAttackSimpleGunStaticData& gun = *body.GetGunRecord();
    EXPECT_EQ(*gun.m_animationName, "SHOOT");
    EXPECT_EQ(gun.m_releaseTime, 0.01f);
    EXPECT_EQ(gun.m_weapon, body.GetWeapon());
    EXPECT_EQ(gun.m_weightTime, 0.0f);
    EXPECT_EQ(gun.m_weight, 1.0f);
    EXPECT_EQ(gun.m_chargeSound, ovSoundList::None);
    EXPECT_EQ(gun.m_chargeTime, 0.0f);
    EXPECT_EQ(gun.m_playbackSpeed, 1.0f);
    EXPECT_EQ(*body.GetHitRecord()->m_animationName, "HIT-DIE");
    EXPECT_EQ(body.GetHitRecord()->m_sound, ovSoundList::Enthoran_Attack);

    const ovMoveEnthoranStaticData& move = *body.GetMoveRecord();
    EXPECT_EQ(move.m_topSpeed, 21.0f);
    EXPECT_EQ(move.m_acceleration, 28.0f);
    EXPECT_EQ(move.m_nearDistance, 10.0f);
    EXPECT_EQ(move.m_soundTime, 0.01f);
    EXPECT_EQ(move.m_flightSound, ovSoundList::Enthoran_Fly);
    EXPECT_EQ(*move.m_flyAnimation, "FLY");
    EXPECT_EQ(body.GetTurnRecord()->m_turnRate, 6.2831855f);

    // In play: the gun lent at its muzzle, alive, the wings beating in a loop.
    EXPECT_TRUE(body.GetWeapon()->IsInitialised());
    EXPECT_EQ(body.GetWeapon()->GetMuzzle()->GetName(), kswString("FIRE"));
    EXPECT_FALSE(body.IsDead());
    EXPECT_TRUE(body.GetFlyController()->IsPlaying());
    EXPECT_EQ(body.GetFlyController()->GetPlaybackType(), bkAnimationPlaybackType::loop);

    mlVector3D target;
    // The node is moved directly, with no update after it, and the target follows at once: z is 4
    // + 0.25 = 4.25 while x stays 2.
    body.GetNode()->SetPosition(mlVector3D(2.0f, 3.0f, 4.0f));
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    // Index 5 lies beyond the count of 1 and still gets the point, so the index does not choose
    // between targets.
    EXPECT_TRUE(body.GetTargetPosition(5, target));
    EXPECT_FLOAT_EQ(target.z, 4.25f);
    EXPECT_EQ(target.x, 2.0f);
}

TEST_F(ovActorEnthoranTest, TheGunFiresTheCreaturesClipSizeOrOneShot)
{
    struct Case
    {
        int clipSize; // 0: none in the data
        int shots;
    } const cases[] = {{0, 1}, {4, 4}};
    // Both passes use one body object, so the second also shows that Initialise sets the shot
    // count anew: 1 without data, then 4.
    for (const Case& c : cases)
    {
        ovInitialCreatureData data;
        // For 0 the element is left out, not stored as 0, so the first case checks the fallback
        // for a missing clip size.
        if (c.clipSize != 0)
            data.SetInteger(ovInitialCreatureData::DataElementClipSize, c.clipSize);
        m_creature.SetCreatureData(&data);
        ovActorEnthoran& body = InPlay();
        EXPECT_EQ(body.GetGunRecord()->m_shotCount, c.shots);
        body.Uninitialise();
        // The data is a local of this pass, so the creature has to let go of its address before
        // the pass ends.
        m_creature.SetCreatureData(nullptr);
    }
}

TEST_F(ovActorEnthoranTest, EveryAttackButZeroIsReadyAndEachStartsTheOneGun)
{
    ovActorEnthoran& body = InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    ovActorWeapon& weapon = *body.GetWeapon();
    // The flag is static and shared by the recording weapons, so it must be put back below or
    // later attacks would be refused too. The checks in between are EXPECTs, which do not leave
    // the test early.
    ovTest::RecordingWeapon::s_refuse = true;
    // Without a fire request attack 0 waits; the others answer ready all the same.
    EXPECT_FALSE(body.IsAttackReady(0));
    for (int attack : {1, 2, 7})
        EXPECT_TRUE(body.IsAttackReady(attack)) << attack;
    ovTest::RecordingWeapon::s_refuse = false;
    ASSERT_TRUE(body.IsAttackReady(0));

    for (int attack : {0, 3})
    {
        // No step runs between the passes, so the gun of attack 0 is still active here and must be
        // stopped before attack 3 can start.
        body.StopAllCommands();
        // The interest differs by attack, x = 4 for attack 0 and x = 7 for attack 3, so an aim
        // left over from the first pass would be noticed.
        body.GetTargetControl(0)->SetInterest(mlVector3D(4.0f + static_cast<float>(attack), 0.0f, 1.0f));
        body.StartAttack(attack);
        EXPECT_TRUE(body.GetGun()->IsActive()) << attack;
        // Attack 5 was not started: with one gun for every number, the answer is simply whether
        // that gun runs.
        EXPECT_TRUE(body.IsAttackActive(5)) << attack;
        EXPECT_EQ(Aim(weapon).x, 4.0f + static_cast<float>(attack));
        // A running gun: attack 0 is not ready, the others still are.
        EXPECT_FALSE(body.IsAttackReady(0));
        EXPECT_TRUE(body.IsAttackReady(1));
    }
    ovTest::RecordingWeapon& lent = *ovTest::RecordingWeapons::Manager(W::WeaponType_EnthoranGun)->Lent();
    // The cap of 60 steps, 2 s, keeps a gun that does not finish from hanging the test.
    for (int i = 0; i < 60 && body.GetGun()->IsActive(); ++i)
        Step();
    // Two attacks were started, but the first was stopped before any step could release its shot,
    // so one shot is counted.
    EXPECT_EQ(lent.m_fired, 1);
}

// Its creature's alert mode starts the alert when the body is ready: the body only turns alert, with no
// command to wait for and no look to aim.
TEST_F(ovActorEnthoranTest, TheAlertMarksTheBodyAlertWithoutACommand)
{
    ovActorEnthoran& body = InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    body.StopAllCommands();
    ASSERT_TRUE(body.IsAlertReady());
    EXPECT_EQ(body.GetAlertControl(), nullptr);
    body.StartAlert();
    EXPECT_TRUE(body.IsAlert());
    EXPECT_FALSE(body.IsAlertActive());
    EXPECT_FALSE(body.IsAlertReady());
    // Stopping ends no command and does not take the alert back; the flag set by StartAlert stays.
    body.StopAlert();
    EXPECT_TRUE(body.IsAlert());
}

TEST_F(ovActorEnthoranTest, TheSpecialStateDodgesShotsUntilTheNextUpdate)
{
    ovActorEnthoran& body = InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    body.TeleportIn(static_cast<ovTeleportInType>(0));
    // The teleport has to put the node into the collision scene first, or the null entity checked
    // after StartSpecific would prove nothing.
    ASSERT_NE(body.GetCollisionNode()->GetEntity(), nullptr);
    EXPECT_TRUE(body.IsSpecificReady(0));
    body.StartSpecific(0);
    EXPECT_TRUE(body.IsSpecificActive(0));
    EXPECT_FALSE(body.IsSpecificReady(0));
    EXPECT_TRUE(body.GetCollisionNode()->IsDisabled());
    EXPECT_EQ(body.GetCollisionNode()->GetEntity(), nullptr);
    EXPECT_EQ(body.GetFlyController()->GetPlaybackSpeed(), 3.0f);
    // The move gives up the wing beat's speed for the length of the state, which leaves the 3.0
    // set above untouched.
    EXPECT_FALSE(body.GetMove()->GetAnimationSpeedControl());
    // An attack counts as running meanwhile, and attack 0 is not ready.
    EXPECT_TRUE(body.IsAttackActive(0));
    EXPECT_FALSE(body.IsAttackReady(0));

    // The wing beat is not ramped during the update that ends the state.
    Step();
    EXPECT_FALSE(body.IsSpecificActive(0));
    // The update that ends the state hands the speed back to the move but still leaves it at 3.0;
    // the ramp down shows after the next step.
    EXPECT_EQ(body.GetFlyController()->GetPlaybackSpeed(), 3.0f);
    EXPECT_TRUE(body.GetMove()->GetAnimationSpeedControl());
    EXPECT_FALSE(body.GetCollisionNode()->IsDisabled());
    EXPECT_NE(body.GetCollisionNode()->GetEntity(), nullptr);
    EXPECT_FALSE(body.IsAttackActive(0));
    Step();
    EXPECT_LT(body.GetFlyController()->GetPlaybackSpeed(), 3.0f);
}

TEST_F(ovActorEnthoranTest, MovesAndTurnsWaitForTheOtherCommandsAndTheFlightTakesTheSpeedScale)
{
    ovActorEnthoran& body = InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    // Set after InPlay, which puts the scale back to 1. The move then takes 21 * 0.5 = 10.5 as its
    // top speed.
    body.SetGlobalSpeedScale(0.5f);
    body.StartMove(mlVector3D(30.0f, 0.0f, 5.0f));
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_FLOAT_EQ(body.GetMove()->GetTopSpeed(), 10.5f);
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    // A start that is not ready is ignored; it neither replaces the running move nor reports an
    // error.
    body.StartTurnOnSpot(true);
    EXPECT_FALSE(body.IsTurnOnSpotActive());
    body.StopAllCommands();
    ASSERT_TRUE(body.IsAttackReady(0));
    body.StartAttack(0);
    ASSERT_TRUE(body.GetGun()->IsActive());
    // The same holds the other way round: a running gun keeps a move from starting.
    body.StartMove(mlVector3D(-30.0f, 0.0f, 5.0f));
    EXPECT_FALSE(body.IsMoveActive());
}

TEST_F(ovActorEnthoranTest, UninitialiseKeepsTheDeadFlagAndTheCollisionNodeOutlivesTheDeath)
{
    ovActorEnthoran& body = InPlay();
    body.Uninitialise();
    EXPECT_FALSE(body.IsDead());
    EXPECT_FALSE(body.GetWeapon()->IsInitialised());

    // The result is not needed, as the reference above names the same object, now in play again.
    InPlay(mlVector3D(0.0f, 0.0f, 3.0f));
    body.TeleportIn(static_cast<ovTeleportInType>(0));
    // Health 5 against 10 points of damage makes this one hit lethal, so the death starts and the
    // hit reaction does not.
    body.SetHealth(5.0f);
    ovTest::FixedDamage damage(10.0f, nullptr);
    plxCollisionNode::ObjectCollisionData contact{body.GetCollisionNode(),
                                                  mlVector3D(0.0f, 0.0f, 3.0f),
                                                  mlVector3D(1.0f, 0.0f, 0.0f),
                                                  &damage,
                                                  0x8,
                                                  nullptr};
    body.DoHandleObjectCollision(&contact);
    ASSERT_TRUE(body.IsDeathActive());
    EXPECT_FALSE(body.GetHitReaction()->IsActive());
    EXPECT_NE(body.GetCollisionNode()->GetEntity(), nullptr);
    int steps = 0;
    // The dead flag stays clear for as long as the death runs. The cap is 600 steps, or 20 s.
    while (body.IsDeathActive() && steps < 600)
    {
        EXPECT_FALSE(body.IsDead());
        Step();
        ++steps;
    }
    // Tells a death that ended from a loop that ran into its cap.
    ASSERT_FALSE(body.IsDeathActive());
    // The update after the death: dead and out of play.
    Step();
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_FALSE(body.GetWeapon()->IsInitialised());
}

TEST_F(ovActorEnthoranTest, TheActorFactoryMakesItByName)
{
    // The kinds are registered first, because the factory finds its maker by name.
    ovRegisterActorKinds();
    EXPECT_TRUE(ovActorFactory::HasMaker(kswString("ovActorEnthoran")));
    // The factory returns a plain pointer that the test takes over and deletes.
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorEnthoran")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Enthoran"));
    // The cast is unchecked and rests on the name asked for above.
    EXPECT_EQ(static_cast<ovActorSimple*>(made.get())->GetCommands().size(), 5u);
}

} // namespace enthoranBodyTest
