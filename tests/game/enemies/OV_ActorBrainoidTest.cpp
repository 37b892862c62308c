// The Brainoid's body on its test model, with the sound system started and its guns' type on a
// recording weapon manager: its records, walking paces and command order, its shots and crouched
// start, the one burst straight along both muzzles, the moves of its alertness, the operations it
// leaves inert, and its mutter through its life's end.

#include "game/enemies/OV_ActorBrainoid.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_EnemyTestModel.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_MoveRuvazuva.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/sound/OV_LoopingSoundPlayer.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace brainoidBodyTest
{

using W = ovWeaponSystem;
// One step is a thirtieth of a second. SetUp gives this value to ovGame and Step passes it to the
// clips and the body, so code that reads the global step time and code that takes dt see the same
// time go by.
constexpr float c_step = 1.0f / 30.0f;

// Runs each test on one body. SetUp starts the engine parts, InPlay makes the body and hands it
// the recording creature, and Step moves time on; the tests then read the body's commands, the
// controllers, the sound slots and the recording guns. Nothing moves between calls of Step, so a
// check right after a Start call sees just what that call did.
class ovActorBrainoidTest : public ovSoundTest::LayerFixture
{
protected:
    // The burst's record names the Dezuzuz attack and attack-end sounds, so those entries are
    // needed here beside the Brainoid's own.
    void BeforeStart() override
    {
        WriteText({{"Brainoid_Mutter", {"mutter"}},
                   {"Brainoid_Step", {"step"}},
                   {"Brainoid_Hit", {"ouch"}},
                   {"Brainoid_Die", {"argh"}},
                   {"Dezuzuz_Attack", {"rattle"}},
                   {"Dezuzuz_AttackEnd", {"clack"}},
                   {"Dezuzuz_Alert", {"huh"}}});
    }
    // The random generator, the weapon manager and the model are made after the engine parts and
    // before a body is, because the body's constructor already draws its two paces from the
    // generator. The step time in force is saved first so that TearDown can put it back.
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
        m_weapons.Start({W::WeaponType_BrainoidGun}, 3, 100, 2);
        m_model.reset(ovTest::NewBrainoidModel());
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    // Undoes SetUp in reverse. The body goes first, while the model, the weapon manager and the
    // engine parts it was built on still stand. The resets are explicit because the members' own
    // destructors would run only after the shutdowns below.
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

    // Makes the body on the first call and reuses it on later ones, so a test that loops over
    // cases puts the same object back in play. The paces drawn in the constructor therefore stay
    // the same, while Initialise reads the creature's data afresh.
    ovActorBrainoid& InPlay()
    {
        if (!m_body)
            m_body = std::make_unique<ovActorBrainoid>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // Advances the clips before the body, so that the commands updated by the body see the clip
    // times of this step and not of the last one. A body must have been made by InPlay.
    void Step(float dt = c_step)
    {
        ovTest::EnemyTestModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    bkAnimationController* Clip(const char* name) const { return m_body->GetActor()->GetController(kswString(name)); }
    // Whether a looping slot plays the mutter under the handle.
    static bool MutterPlays(uint32_t handle)
    {
        // The first slot in use with this handle decides: the answer is true only if its sound is
        // the mutter. A handle found in no slot gives false, which is how the tests see that the
        // voice has ended.
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            if (slot.inUse && slot.node != nullptr && slot.node->GetUniqueID() == handle)
                return slot.node->GetSoundID() == ovSoundList::Brainoid_Mutter;
        }
        return false;
    }
    // Compares addresses, so it tells the two moves apart even though only one of them may be in
    // the list at a time once the body is in play.
    static bool Listed(const ovActorBrainoid& body, const ovCommandBase* command)
    {
        const std::vector<ovCommandBase*>& list = body.GetCommands();
        return std::find(list.begin(), list.end(), command) != list.end();
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<shRandom> m_random;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<ovTest::EnemyTestModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorBrainoid"};
    // Empty until InPlay is called; tests that only construct a body leave it so.
    std::unique_ptr<ovActorBrainoid> m_body;
};

// Works on a body that is constructed but not put in play, so all values checked here come from
// the constructor alone.
TEST_F(ovActorBrainoidTest, ItBuildsItsCommandsInOrderAndDrawsOnePacePerMove)
{
    const uint32_t before = m_random->GetGenerator().GetState();
    ovActorBrainoid body;
    // Both moves are in the list at this point. Once the body is in play only the one that fits
    // its alertness is listed, so this order holds for a fresh body only.
    const std::vector<ovCommandBase*> order = {
        body.GetAttack(), body.GetHitReaction(), body.GetDeathCommand(), body.GetAlertMove(),
        body.GetPatrolMove(), body.GetIdle(), body.GetSquat(), body.GetStandup(),
        body.GetStep(true), body.GetStep(false), body.GetTurn(), body.GetAlert()};
    EXPECT_EQ(body.GetCommands(), order);

    // Repeats the generator's step by hand. From a state of 0 the first draw would be 13867 and
    // the second 54210, giving an alert factor of 1.1 + 0.9 * 0.2116 = 1.290 and a patrol factor
    // of 1.45 + 0.9 * 0.8272 = 2.194. The factors range from 1.1 to 2.0 and from 1.45 to 2.35.
    const uint32_t first = (before * 3141u + 13867u) & 0xFFFFu;
    const uint32_t second = (first * 3141u + 13867u) & 0xFFFFu;
    EXPECT_FLOAT_EQ(body.GetAlertMoveRecord()->m_speedFactor, 1.1f + 0.9f * static_cast<float>(first) / 65535.0f);
    EXPECT_FLOAT_EQ(body.GetPatrolMoveRecord()->m_animationSpeedFactor,
                    1.45f + 0.9f * static_cast<float>(second) / 65535.0f);
    // The state matches the second draw exactly, so construction takes two numbers and no more. An
    // extra draw would shift the sequence for whatever draws next.
    EXPECT_EQ(m_random->GetGenerator().GetState(), second);

    const ovMoveMultiDirectionalStaticData& alert = *body.GetAlertMoveRecord();
    EXPECT_EQ(alert.m_moveControllerName, "WALK");
    EXPECT_EQ(alert.m_speed, 6.0f);
    // A quarter turn in radians.
    EXPECT_FLOAT_EQ(alert.m_turnRate, 1.5707963f);
    EXPECT_EQ(alert.m_playerDistance, 20.0f);
    EXPECT_EQ(alert.m_targetDistance, 20.0f);
    EXPECT_EQ(alert.m_footstepSound, ovSoundList::Brainoid_Step);
    EXPECT_EQ(alert.m_footstepCount, 8);
    const ovMoveBipedStaticData& patrol = *body.GetPatrolMoveRecord();
    EXPECT_STREQ(patrol.m_walkControllerName, "PATROL");
    EXPECT_EQ(patrol.m_turnControllerName, nullptr);
    EXPECT_EQ(patrol.m_walkSpeed, 2.0f);
    EXPECT_EQ(patrol.m_footstepCount, 4);
    // The last of the four footsteps, index 3.
    EXPECT_EQ(patrol.m_footstepTimes[3], 1.1f);

    const ovAttackBrainoidStaticData& burst = *body.GetAttackRecord();
    EXPECT_EQ(burst.m_secondAnimationName, "BOTHSHOOT");
    // Seven triggers a pass; with the three loops below this gives the 21 shots per gun counted in
    // the burst's test.
    EXPECT_EQ(burst.m_thirdTriggerCount, 7);
    EXPECT_EQ(burst.m_thirdReleaseTimes[0], 0.07f);
    EXPECT_EQ(burst.m_firstReleaseTimes[6], 0.9f);
    EXPECT_EQ(burst.m_firstWeapon, body.GetGun(true));
    EXPECT_EQ(burst.m_secondWeapon, body.GetGun(false));
    EXPECT_EQ(burst.m_loopCount, 3);
    EXPECT_EQ(burst.m_pauseTime, 0.5f);
    EXPECT_EQ(burst.m_loopSound, ovSoundList::Dezuzuz_Attack);
    EXPECT_EQ(burst.m_endSound, ovSoundList::Dezuzuz_AttackEnd);

    EXPECT_EQ(*body.GetGun(true)->GetStaticData()->m_muzzleName, kswString("FIRE_L"));
    EXPECT_STREQ(body.GetBodyRecord()->m_collisionTypeName, "AlienEntity");
    EXPECT_EQ(body.GetBodyRecord()->m_targetOffset.z, 0.5f);
    // No voice runs before the body is in play, and 0 is the handle that says so.
    EXPECT_EQ(body.GetMutterVoice(), 0u);
}

// Checks two values read from the creature's data. Without a clip size there is one shot,
// otherwise the clip size is the shot count. Option 14 alone starts the crouch clip; its neighbour
// 15, an explicit 0 and no option at all start the neutral one.
TEST_F(ovActorBrainoidTest, ItsShotsComeFromClipSizeAndOptionFourteenStartsItCrouched)
{
    struct Case
    {
        int clipSize; // 0: none in the data
        int option;   // -1: none in the data
        int shots;
        bool crouched;
    } const cases[] = {{0, -1, 1, false}, {6, 14, 6, true}, {2, 15, 2, false}, {0, 0, 1, false}};
    for (const Case& c : cases)
    {
        ovInitialCreatureData data;
        if (c.clipSize != 0)
            data.SetInteger(ovInitialCreatureData::DataElementClipSize, c.clipSize);
        // Option 0 is written as a real value, unlike clip size 0, because the last case has to
        // differ from having no option.
        if (c.option >= 0)
            data.SetInteger(ovInitialCreatureData::DataElementActionOption, c.option);
        m_creature.SetCreatureData(&data);
        // The same body serves every case, so the falling shot counts, 6 then 2 then 1, also show
        // that nothing is kept from the case before.
        ovActorBrainoid& body = InPlay();
        EXPECT_EQ(body.GetAttackRecord()->m_shotCount, c.shots) << c.option;
        EXPECT_EQ(Clip("AMBUSH")->IsPlaying(), c.crouched) << c.option;
        EXPECT_EQ(Clip("PATROLNEUTRAL")->IsPlaying(), !c.crouched) << c.option;
        EXPECT_TRUE(body.GetGun(true)->IsInitialised());
        EXPECT_TRUE(body.GetGun(false)->IsInitialised());
        EXPECT_TRUE(MutterPlays(body.GetMutterVoice()));
        body.Uninitialise();
        // The data is local to this pass, so the creature's pointer to it is cleared before it
        // goes out of scope.
        m_creature.SetCreatureData(nullptr);
    }
}

// The attack number carries no meaning for this body: each option tried maps to 0, starting number
// 3 starts the same burst, and asking about 7 or 0 gives the same answer.
TEST_F(ovActorBrainoidTest, EveryAttackIsTheOneBurstStraightAlongBothMuzzlesAndStopLetsItRun)
{
    ovActorBrainoid& body = InPlay();
    for (int option : {0, 5, 9, 14})
        EXPECT_EQ(body.GetAttackNumber(option), 0);
    ASSERT_TRUE(body.IsAttackReady(0));
    body.StartAttack(3);
    ASSERT_TRUE(body.IsAttackActive(0));
    EXPECT_TRUE(body.IsAttackActive(7));
    EXPECT_FALSE(body.IsAttackReady(0));
    for (bool left : {true, false})
    {
        // Both guns get the fixed straight-ahead value as their aim, compared exactly, so no
        // target position enters into it.
        const mlVector3D aim = *body.GetGun(left)->GetAimControl()->GetInterestPositionAbsolute();
        EXPECT_EQ(aim.x, ovActorWeapon::c_ShootStraight.x);
        EXPECT_EQ(aim.y, ovActorWeapon::c_ShootStraight.y);
        EXPECT_EQ(aim.z, ovActorWeapon::c_ShootStraight.z);
    }
    // The stop request leaves the burst running; it ends by itself after its last pass.
    body.StopAttack(0);
    EXPECT_TRUE(body.IsAttackActive(0));

    ovTest::RecordingWeaponManager& guns = *ovTest::RecordingWeapons::Manager(W::WeaponType_BrainoidGun);
    int steps = 0;
    // The limit of 400 steps, over 13 seconds, ends the loop if the burst never finishes.
    while (body.IsAttackActive(0) && steps < 400)
    {
        Step();
        ++steps;
    }
    // Three passes of a second with two half-second pauses.
    EXPECT_NEAR(static_cast<float>(steps) * c_step, 4.0f, 0.2f);
    // Three passes of seven releases make 21 for each gun. A release lost or doubled where one
    // pass gives way to the next would show here.
    EXPECT_EQ(guns.Weapon(0)->m_fired, 21);
    EXPECT_EQ(guns.Weapon(1)->m_fired, 21);
    EXPECT_FALSE(Clip("LSHOOT")->IsPlaying());
    EXPECT_FALSE(Clip("RSHOOT")->IsPlaying());

    // A move running (the walk starts at the next update): no attack is ready.
    body.StartMove(mlVector3D(5.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_FALSE(body.IsAttackReady(0));
}

// Follows the swap of the two moves in the command list. StartMove starts whichever move fits the
// alertness, and only that move is listed to be updated.
TEST_F(ovActorBrainoidTest, AlertItWalksMultiDirectionallyAndOnPatrolItWalksTheBipedGait)
{
    ovActorBrainoid& body = InPlay();
    EXPECT_FALSE(body.IsAlert());
    EXPECT_TRUE(Listed(body, body.GetPatrolMove()));
    EXPECT_FALSE(Listed(body, body.GetAlertMove()));
    body.StartMove(mlVector3D(6.0f, 0.0f, 0.0f));
    // The patrol walk is checked after an update, while the alert move further down is already
    // active when StartMove returns.
    Step();
    EXPECT_TRUE(body.GetPatrolMove()->IsActive());
    EXPECT_TRUE(body.IsMoveActive());
    body.StopAllCommands();

    ASSERT_TRUE(body.IsAlertReady());
    body.StartAlert();
    EXPECT_TRUE(body.IsAlertActive());
    // Alertness and the listed move change when the alert starts, not when its animation ends.
    EXPECT_TRUE(body.IsAlert());
    EXPECT_TRUE(Listed(body, body.GetAlertMove()));
    EXPECT_FALSE(Listed(body, body.GetPatrolMove()));
    // Busy with the alert animation: no move.
    body.StartMove(mlVector3D(6.0f, 0.0f, 0.0f));
    EXPECT_FALSE(body.IsMoveActive());
    body.StopAllCommands();
    body.StartMove(mlVector3D(6.0f, 0.0f, 0.0f));
    EXPECT_TRUE(body.GetAlertMove()->IsActive());
    EXPECT_FALSE(body.GetPatrolMove()->IsActive());
    EXPECT_FLOAT_EQ(body.HowCloseAreWeToOurMoveCommandPositionSquared(),
                    (mlVector3D(6.0f, 0.0f, 0.0f) - body.GetPosition()).MagnitudeSquared());
    // Ten steps are a third of a second. Only a rough distance is asked for, because the pace is
    // drawn at random.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_GT(body.GetPosition().x, 1.0f);

    // Calming down puts the patrol move back in the list without any update in between.
    body.SetAlert(false, false);
    EXPECT_TRUE(Listed(body, body.GetPatrolMove()));
    EXPECT_FALSE(Listed(body, body.GetAlertMove()));
}

TEST_F(ovActorBrainoidTest, ItsHitSpecificAndTurnOperationsFollowItsOwnRules)
{
    ovActorBrainoid& body = InPlay();
    // The specific operations are inert rather than the actor base's fatal errors.
    body.StartSpecific(2);
    body.StopSpecific(2);
    EXPECT_FALSE(body.IsSpecificActive(2));
    EXPECT_FALSE(body.IsSpecificReady(2));

    // A hit hurts without a reaction.
    body.TeleportIn(static_cast<ovTeleportInType>(0));
    // 10 points less the 4 of the damage leave the 6 checked below.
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

    // The turn starts whatever else runs.
    body.StartIdle(ActorIdle_Alert);
    ASSERT_TRUE(body.IsIdleActive());
    // Readiness and starting differ here: the running idle makes the turn not ready, yet the start
    // below goes through because it does not ask.
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    body.StartTurnOnSpot(true);
    EXPECT_TRUE(body.IsTurnOnSpotActive());

    // Each side-step when nothing else runs, sliding its way.
    body.StopAllCommands();
    ASSERT_TRUE(body.IsAmbushReady(true));
    body.StartAmbush(true);
    EXPECT_TRUE(body.IsAmbushActive(true));
    EXPECT_FALSE(body.IsAmbushReady(false));
    // Unlike the turn, this start is refused while the other side-step runs.
    body.StartAmbush(false);
    EXPECT_FALSE(body.IsAmbushActive(false));
    // Twelve steps are 0.4 seconds, and the side-step started with true slides towards +Y.
    for (int i = 0; i < 12; ++i)
        Step();
    EXPECT_GT(body.GetPosition().y, 0.5f);
}

// Health at zero makes the body dead but does not take it out of play, so the mutter is not tied
// to being alive. It ends by either of two ways, Uninitialise or StopAllCommands, and both clear
// the handle.
TEST_F(ovActorBrainoidTest, OutOfHealthItIsDeadWhileItsMutterGoesOnUntilItLeavesPlay)
{
    struct Case
    {
        bool uninitialise; // else StopAllCommands
    } const cases[] = {{true}, {false}};
    for (const Case& c : cases)
    {
        ovActorBrainoid& body = InPlay();
        const uint32_t mutter = body.GetMutterVoice();
        // In the second pass this also shows that a body put back in play gets a new mutter.
        ASSERT_NE(mutter, 0u);
        ASSERT_TRUE(MutterPlays(mutter));
        body.SetHealth(0.0f);
        Step();
        EXPECT_TRUE(body.IsDead());
        EXPECT_TRUE(body.IsInitialised());
        EXPECT_TRUE(MutterPlays(mutter));
        if (c.uninitialise)
            body.Uninitialise();
        else
            body.StopAllCommands();
        EXPECT_FALSE(MutterPlays(mutter));
        EXPECT_EQ(body.GetMutterVoice(), 0u);
        // Stopping again finds no voice to stop.
        body.StopAllCommands();
        // Takes the body out of play for the case that only stopped its commands; in the other
        // case it is a repeated call, which has to do no harm.
        body.Uninitialise();
    }
}

TEST_F(ovActorBrainoidTest, TheActorFactoryMakesItByName)
{
    // The makers have to be registered before the factory can be asked for a name.
    ovRegisterActorKinds();
    EXPECT_TRUE(ovActorFactory::HasMaker(kswString("ovActorBrainoid")));
    // The caller owns the new body. It is never put in play, so its prototype is already set by
    // construction.
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorBrainoid")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Brainoid"));
}

} // namespace brainoidBodyTest
