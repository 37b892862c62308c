// The Drepp's body on the test model of the Drepp, with the sound system started, the game's random
// sequence and the bazooka's type on a recording weapon manager: its records and command order, its
// shots per attack, its target point, the choice between the ground and the hover attack, the
// readiness of its attacks and steps, its hits and the end of its life.

#include "game/enemies/OV_ActorDrepp.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_DreppModel.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_FlatGround.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_MoveTakeOffLand.h"
#include "game/enemies/OV_StopAndAttack.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace dreppBodyTest
{

using W = ovWeaponSystem;
// One step is a thirtieth of a second, used both as ovGame's step time and as the default dt of
// Step, so that the two agree.
constexpr float c_step = 1.0f / 30.0f;

// Holds one body on a recording bazooka for each test. InPlay creates the body and places it,
// Ground adds a floor for tests that need a height, and Step is the only thing that lets time
// pass. Results are read from the commands, the controllers, the looping sound slots and the
// counters of the recording weapon.
class ovActorDreppTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Drepp_Fly", {"whirr"}},
                   {"Drepp_Hit", {"ouch"}},
                   {"Drepp_Die", {"argh"}},
                   {"Drepp_Attack", {"zap"}}});
    }
    // The generator has to exist before a body does, since the constructor draws the flight pace
    // from it. The weapon manager has to be there before the body comes into play, when the
    // bazooka is lent.
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_random = std::make_unique<shRandom>();
        m_weapons.Start({W::WeaponType_DreppBazooka});
        m_model = std::make_unique<ovTest::DreppModel>();
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    // Releases in the reverse order of SetUp, beginning with the body, which may still hold a lent
    // weapon and a flight sound when the test ends. The old step time is put back so that later
    // tests are not affected.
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

    // Creates the body once and reuses it, so a reference from an earlier call stays valid after a
    // later one. Each call places the body again and takes in the creature's current data.
    ovActorDrepp& InPlay(const mlVector3D& at = mlVector3D(0.0f, 0.0f, 0.0f))
    {
        if (!m_body)
            m_body = std::make_unique<ovActorDrepp>();
        m_body->Initialise(at, mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // Flat ground at height 0 from here on.
    static void Ground()
    {
        // Nothing here removes the floor again, so it stays for the rest of the test.
        auto* ground = new ovTest::FlatGround(plCollisionManager::CreateMaterial("ground"));
        plCollisionScene::RegisterDatabase(ground);
    }
    // Clips move before the body is updated, so its commands act on the clip times of the present
    // step. InPlay must have been called.
    void Step(float dt = c_step)
    {
        ovTest::DreppModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // Whether a looping slot plays the flight sound under the handle.
    static bool FlightSoundPlays(uint32_t handle)
    {
        // Stops at the slot with the handle and compares its sound. A handle in no slot means that
        // the flight sound has ended.
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            if (slot.inUse && slot.node != nullptr && slot.node->GetUniqueID() == handle)
                return slot.node->GetSoundID() == ovSoundList::Drepp_Fly;
        }
        return false;
    }
    // Returns a copy of the weapon's aim point, so a later change of the target does not alter a
    // value already read.
    static mlVector3D Aim(ovActorWeapon& weapon)
    {
        return *weapon.GetAimControl()->GetInterestPositionAbsolute();
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<shRandom> m_random;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<ovTest::DreppModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorDrepp"};
    std::unique_ptr<ovActorDrepp> m_body;
};

// Checks the constructor's records and command list, then what coming into play adds: the lent
// bazooka and a body that is not dead.
TEST_F(ovActorDreppTest, ItsCommandsUpdateInOrderAndItsRecordsHoldTheDreppsValues)
{
    const uint32_t before = m_random->GetGenerator().GetState();
    ovActorDrepp& body = InPlay();
    // Unlike the Brainoid's, this list is checked with the body in play and has a single move for
    // all its travel.
    const std::vector<ovCommandBase*> order = {
        body.GetMove(),     body.GetHoverAttack(), body.GetGroundAttack(), body.GetTurn(),
        body.GetStep(true), body.GetStep(false),   body.GetHitReaction(),  body.GetDeathCommand()};
    EXPECT_EQ(body.GetCommands(), order);
    EXPECT_FLOAT_EQ(body.GetNode()->GetLocalToParentTransformOrIdentity().GetScale(), 1.3f);

    // The pace: 1 + (r - 0.5), one draw per body.
    const uint32_t draw = (before * 3141u + 13867u) & 0xFFFFu;
    // The pace lies between 0.5 and 1.5. From a generator state of 0 the draw is 13867, r is
    // 0.2116 and the pace 0.7116.
    const ovMoveTakeOffLandStaticData& flight = *body.GetFlightRecord();
    EXPECT_FLOAT_EQ(flight.m_speedVariation, 1.0f + (static_cast<float>(draw) / 65535.0f - 0.5f));
    // The state is read after both construction and Initialise, so putting the body in play draws
    // nothing further.
    EXPECT_EQ(m_random->GetGenerator().GetState(), draw);
    ovActorDrepp second;
    // The two paces cannot tie by chance. A state s repeats only if 3140 * s + 13867 is a multiple
    // of 65536, and that sum is odd for every s.
    EXPECT_NE(second.GetFlightRecord()->m_speedVariation, flight.m_speedVariation);
    EXPECT_EQ(m_random->GetGenerator().GetState(), (draw * 3141u + 13867u) & 0xFFFFu);

    EXPECT_EQ(*flight.m_flyAnimation, "FLY");
    EXPECT_EQ(*flight.m_launchAnimation, "LAUNCH");
    EXPECT_EQ(*flight.m_landAnimation, "LAND");
    EXPECT_EQ(flight.m_takeOffTime, 1.17f);
    EXPECT_EQ(flight.m_landingTime, 1.43f);
    EXPECT_EQ(flight.m_landingHeight, 2.0f);
    EXPECT_EQ(flight.m_topSpeed, 3.0f);
    EXPECT_EQ(flight.m_acceleration, 2.0f);
    EXPECT_FALSE(flight.m_flyWeightBlending);
    // The flight record points back to its own body, so it must not be shared between bodies.
    EXPECT_EQ(flight.m_actor, &body);
    EXPECT_EQ(flight.m_landSoundTime, 0.72f);
    EXPECT_EQ(flight.m_flightSound, ovSoundList::Drepp_Fly);

    const ovStopAndAttackStaticData& hover = *body.GetHoverAttackRecord();
    EXPECT_EQ(hover.m_pauseAnimation, "FLY");
    EXPECT_EQ(hover.m_attackAnimation, "SHOOT2");
    EXPECT_EQ(hover.m_releaseTime, 0.27f);
    // The ground attack's record below holds the same weapon. There is one bazooka, and both
    // attacks aim and fire it.
    EXPECT_EQ(hover.m_weapon, body.GetWeapon());
    EXPECT_EQ(hover.m_chargeUpTime, 1.2f);
    EXPECT_EQ(hover.m_attackSound, ovSoundList::Drepp_Attack);
    EXPECT_EQ(hover.m_aimOffset, 2.0f);

    const ovAttackSimpleGunStaticData& ground = *body.GetGroundAttackRecord();
    EXPECT_EQ(*ground.m_animationName, "SHOOT");
    EXPECT_EQ(ground.m_releaseTime, 0.66f);
    EXPECT_EQ(ground.m_weapon, body.GetWeapon());
    EXPECT_EQ(ground.m_weightTime, 0.0f);
    EXPECT_EQ(ground.m_weight, 1.0f);
    EXPECT_EQ(ground.m_chargeSound, ovSoundList::Drepp_Attack);
    EXPECT_EQ(ground.m_chargeTime, 0.5f);
    EXPECT_EQ(ground.m_playbackSpeed, 1.0f);

    // The bazooka is lent from its type's manager at the muzzle.
    EXPECT_TRUE(body.GetWeapon()->IsInitialised());
    EXPECT_EQ(body.GetWeapon()->GetMuzzle()->GetName(), kswString("FIRE"));
    EXPECT_FALSE(body.IsDead());
}

// One clip size feeds both records: 3 gives three shots to either attack, and no clip size gives
// one.
TEST_F(ovActorDreppTest, BothAttacksFireTheCreaturesClipSizeOrOneShot)
{
    struct Case
    {
        int clipSize; // 0: none in the data
        int shots;
    } const cases[] = {{0, 1}, {3, 3}};
    for (const Case& c : cases)
    {
        ovInitialCreatureData data;
        if (c.clipSize != 0)
            data.SetInteger(ovInitialCreatureData::DataElementClipSize, c.clipSize);
        m_creature.SetCreatureData(&data);
        // The second case reuses the body of the first, so its 3 has to replace the default of 1
        // on the way back into play.
        ovActorDrepp& body = InPlay();
        EXPECT_EQ(body.GetHoverAttackRecord()->m_shotsPerAttack, c.shots);
        EXPECT_EQ(body.GetGroundAttackRecord()->m_shotCount, c.shots);
        body.Uninitialise();
        // Leaving play counts as dead even though no health was lost, and it gives the bazooka
        // back.
        EXPECT_TRUE(body.IsDead());
        EXPECT_FALSE(body.GetWeapon()->IsInitialised());
        // Clears the creature's pointer before this pass's data goes out of scope.
        m_creature.SetCreatureData(nullptr);
    }
}

// The target point is the origin raised by 1.8, whatever the height: z 0 gives 1.8 and z 6 gives
// 7.8.
TEST_F(ovActorDreppTest, ThePlayerAimsOnePointEightAboveTheOriginAlsoWhenLanded)
{
    ovActorDrepp& body = InPlay(mlVector3D(2.0f, 3.0f, 0.0f));
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    for (const mlVector3D& at : {mlVector3D(2.0f, 3.0f, 0.0f), mlVector3D(-1.0f, 0.5f, 6.0f)})
    {
        // The node is moved without a step, so the target point has to be worked out from its
        // present position.
        body.GetNode()->SetPosition(at);
        // There is one target position, yet index 3 succeeds with the same point as index 0.
        for (int index : {0, 3})
        {
            mlVector3D target;
            EXPECT_TRUE(body.GetTargetPosition(index, target));
            EXPECT_EQ(target.x, at.x);
            EXPECT_EQ(target.y, at.y);
            EXPECT_FLOAT_EQ(target.z, at.z + 1.8f);
        }
    }
}

// Only option 0 can give the hover attack. Over ground it needs a height above 2, so 2.0 gives 0
// even with FLY playing, and 2.01 gives 1 without it. With no ground to measure from, the playing
// FLY clip decides and height does not count: z 1 flying gives 1, z 9 not flying gives 0.
TEST_F(ovActorDreppTest, OptionZeroChoosesTheHoverAttackHighUpOrFlyingWhereNoGroundAnswers)
{
    ovActorDrepp& body = InPlay(mlVector3D(0.0f, 0.0f, 1.0f));
    bkAnimationController* fly = body.GetActor()->GetController(kswString("FLY"));
    struct Case
    {
        bool ground;
        float z;
        bool flying;
        int option;
        int attack;
    } const cases[] = {
        {false, 1.0f, false, 0, 0}, {false, 1.0f, true, 0, 1},  {false, 9.0f, false, 0, 0},
        {false, 9.0f, true, 9, 0},  {false, 9.0f, true, 10, 0}, {true, 9.0f, false, 0, 1},
        {true, 2.0f, true, 0, 0},   {true, 2.01f, false, 0, 1}, {true, 9.0f, true, 9, 0},
        {true, 9.0f, true, 10, 0},  {true, 9.0f, true, 3, 0},
    };
    bool grounded = false;
    for (const Case& c : cases)
    {
        // The floor is added once, at the first case that wants it. Cases without ground must
        // therefore stay ahead of the others in the table.
        if (c.ground && !grounded)
        {
            Ground();
            grounded = true;
        }
        body.GetNode()->SetPosition(mlVector3D(0.0f, 0.0f, c.z));
        // Sets the clip's state directly, so flying can be tried apart from height and without a
        // move running.
        fly->SetPlaying(c.flying);
        EXPECT_EQ(body.GetAttackNumber(c.option), c.attack)
            << c.ground << " " << c.z << " " << c.flying << " " << c.option;
    }
}

// StartAttack first hands the body's target to the bazooka's aim and only then tries to start, so
// the aim changes even when the attack is refused.
TEST_F(ovActorDreppTest, StartAttackCopiesTheTargetEvenWhenItCannotStart)
{
    ovActorDrepp& body = InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    ovActorWeapon& weapon = *body.GetWeapon();
    body.GetTargetControl(0)->SetInterest(mlVector3D(4.0f, 0.0f, 1.0f));
    body.StartMove(mlVector3D(10.0f, 0.0f, 5.0f));
    ASSERT_TRUE(body.IsMoveActive());
    // Ready does not promise a start: the running move leaves the attack ready but keeps it from
    // starting below.
    EXPECT_TRUE(body.IsAttackReady(0));
    body.StartAttack(0);
    EXPECT_FALSE(body.IsAttackActive(0));
    // The 4 set on the target control has reached the weapon although no attack runs.
    EXPECT_EQ(Aim(weapon).x, 4.0f);

    // Beside the hit reaction it starts: 0 on the ground, 1 from the air.
    struct Case
    {
        int attack;
        float aimX;
    } const cases[] = {{0, 6.0f}, {1, 7.0f}};
    for (const Case& c : cases)
    {
        body.StopAllCommands();
        // The reaction is started through its command, because a collision does not start one on
        // this body.
        body.GetHitReaction()->Start();
        ASSERT_TRUE(body.GetHitReaction()->IsActive());
        // A different x for each case, so an aim left over from the case before would be noticed.
        body.GetTargetControl(0)->SetInterest(mlVector3D(c.aimX, 0.0f, 1.0f));
        ASSERT_TRUE(body.IsAttackReady(c.attack));
        body.StartAttack(c.attack);
        EXPECT_TRUE(body.IsAttackActive(c.attack));
        EXPECT_FALSE(body.IsAttackActive(1 - c.attack));
        EXPECT_EQ(Aim(weapon).x, c.aimX);
        // A running attack is not ready again; the other one is.
        EXPECT_FALSE(body.IsAttackReady(c.attack));
        EXPECT_TRUE(body.IsAttackReady(1 - c.attack));
    }
    // Numbers beyond the two attacks are answered with false.
    EXPECT_FALSE(body.IsAttackReady(2));
    EXPECT_FALSE(body.IsAttackActive(2));
}

// Follows one hover attack to its end. Without creature data it fires a single shot, and the FLY
// clip has to be playing again afterwards.
TEST_F(ovActorDreppTest, TheHoverAttackChargesShootsAndFliesOn)
{
    ovActorDrepp& body = InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    body.GetActor()->GetController(kswString("FLY"))->SetPlaying(true);
    ASSERT_TRUE(body.IsAttackReady(1));
    body.StartAttack(1);
    // Taken from the manager that lent it, to reach the counters of the very weapon that the
    // attack fires.
    ovTest::RecordingWeapon& weapon = *ovTest::RecordingWeapons::Manager(W::WeaponType_DreppBazooka)->Lent();
    int steps = 0;
    // The limit of 300 steps is ten seconds, so an attack that never ends fails the checks below
    // and does not hang the test.
    while (body.IsAttackActive(1) && steps < 300)
    {
        Step();
        ++steps;
    }
    EXPECT_EQ(weapon.m_fired, 1);
    // The charge is repeated during the wait: 1.2 seconds at 30 steps a second is about 36 steps,
    // and more than 30 leaves room for the first and last of them.
    EXPECT_GT(weapon.m_charges, 30);
    // 1.2 s of charge, the 0.5 s shot.
    EXPECT_NEAR(static_cast<float>(steps) * c_step, 1.7f, 4.0f * c_step);
    EXPECT_TRUE(body.GetActor()->GetController(kswString("FLY"))->IsPlaying());
}

// A running side-step blocks the other side-step, itself, the move and the turn.
TEST_F(ovActorDreppTest, EachSideStepIsReadyOnlyWhenNothingElseRuns)
{
    ovActorDrepp& body = InPlay();
    EXPECT_TRUE(body.IsAmbushReady(true));
    EXPECT_TRUE(body.IsAmbushReady(false));
    body.StartAmbush(true);
    EXPECT_TRUE(body.IsAmbushActive(true));
    EXPECT_FALSE(body.IsAmbushActive(false));
    EXPECT_TRUE(body.GetActor()->GetController(kswString("LSIDESTEP"))->IsPlaying());
    EXPECT_FALSE(body.IsAmbushReady(true));
    EXPECT_FALSE(body.IsAmbushReady(false));
    EXPECT_FALSE(body.IsMoveReady());
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    // The left step slides along +Y.
    for (int i = 0; i < 20; ++i)
        Step();
    EXPECT_GT(body.GetPosition().y, 0.1f);
    // The left step has to be ended by hand, since the right one would not be ready while it runs.
    body.StopAllCommands();
    body.StartAmbush(false);
    EXPECT_TRUE(body.IsAmbushActive(false));
    EXPECT_TRUE(body.GetActor()->GetController(kswString("RSIDESTEP"))->IsPlaying());
}

// Two hits through the same contact, the first survived and the second lethal. The death then runs
// as a command, and leaving play is the work of a later update.
TEST_F(ovActorDreppTest, AHitHurtsWithoutAReactionAndTheBodyLeavesPlayWhenItsDeathEnds)
{
    ovActorDrepp& body = InPlay();
    body.SetHealth(10.0f);
    ovTest::FixedDamage damage(4.0f, nullptr);
    plxCollisionNode::ObjectCollisionData contact{body.GetCollisionNode(),
                                                  mlVector3D(0.0f, 0.0f, 1.0f),
                                                  mlVector3D(1.0f, 0.0f, 0.0f),
                                                  &damage,
                                                  0x8,
                                                  nullptr};
    body.DoHandleObjectCollision(&contact);
    EXPECT_EQ(body.GetHealth(), 6.0f);
    EXPECT_FALSE(body.GetHitReaction()->IsActive());
    EXPECT_FALSE(body.IsDeathActive());

    // The lethal hit starts the death; the body stays in play until it ends.
    damage.m_points = 10.0f;
    // The contact holds the address of the damage, so the raised points count without building a
    // new one: 10 against the 6 that are left.
    body.DoHandleObjectCollision(&contact);
    ASSERT_TRUE(body.IsDeathActive());
    for (int i = 0; i < 5; ++i)
        Step();
    // Dying and leaving play are separate: during the death the body is still initialised.
    EXPECT_TRUE(body.IsInitialised());
    EXPECT_TRUE(body.IsDeathActive());
    // Ends the death at once, without waiting for its clip. The body is taken out by the next
    // step, when its update finds the death over.
    body.GetDeathCommand()->SnapStop();
    Step();
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_FALSE(body.GetWeapon()->IsInitialised());
}

// Out of play alive, as at the end of a level: the move stops without a dead owner, the body then
// ends its flight sound itself.
TEST_F(ovActorDreppTest, ABodyTakenOutOfPlayAliveEndsItsFlightSound)
{
    ovActorDrepp& body = InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    body.StartMove(mlVector3D(10.0f, 0.0f, 5.0f));
    Step();
    // The handle is kept here because the move's own copy is cleared by Uninitialise, and the slot
    // still has to be searched for the old voice.
    const uint32_t sound = body.GetMove()->GetFlightSound();
    ASSERT_NE(sound, 0u);
    ASSERT_TRUE(FlightSoundPlays(sound));
    body.Uninitialise();
    EXPECT_EQ(body.GetMove()->GetFlightSound(), 0u);
    // Both ends are checked: the move has forgotten the handle, and no looping slot plays under it
    // any more.
    EXPECT_FALSE(FlightSoundPlays(sound));
    // Back in play it flies with a new one.
    InPlay(mlVector3D(0.0f, 0.0f, 5.0f));
    // The earlier reference is still good, because InPlay puts the same object back in play.
    body.StartMove(mlVector3D(10.0f, 0.0f, 5.0f));
    EXPECT_TRUE(FlightSoundPlays(body.GetMove()->GetFlightSound()));
}

// Makes a body by its registered name, without InPlay, so only construction is covered.
TEST_F(ovActorDreppTest, TheActorFactoryMakesItByName)
{
    ovRegisterActorKinds();
    EXPECT_TRUE(ovActorFactory::HasMaker(kswString("ovActorDrepp")));
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorDrepp")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Drepp"));
    // The cast relies on the maker's body being an ovActorSimple. Eight is the length of the
    // command list checked above, already complete before the body comes into play.
    EXPECT_EQ(static_cast<ovActorSimple*>(made.get())->GetCommands().size(), 8u);
}

} // namespace dreppBodyTest
