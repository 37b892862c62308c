// The Zudured's body and its kin, the CornFace and the DogPoop, on test models with the sound system
// started, the game's random sequence and their guns on recording weapon managers: their command
// order and sizes, the volley's shots from "ClipSize", the crouched start of action option 14, the
// one hit reaction a life, the attack choice by action option, the starts without readiness tests,
// the swap of the moves with the alertness and the actor factory's rows.

#include "game/enemies/OV_ActorZudured.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_FixedDamage.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"
#include "tests/game/support/OV_ZuduredModel.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_AttackSweep.h"
#include "game/sound/OV_PlaySoundDelayed.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace zuduredBodyTest
{

using W = ovWeaponSystem;
// One step at 30 a second. SetUp gives the game the same step time, so the default Step and the
// game agree.
constexpr float c_step = 1.0f / 30.0f;

// Picks the class that Make builds. The CornFace and the DogPoop derive from the Zudured, so one
// set of tests drives all three through the base type.
enum Kind
{
    Kind_Zudured,
    Kind_CornFace,
    Kind_DogPoop,
};

// Starts the engine parts a body needs by itself: scene nodes, animation, collision and difficulty
// data. InPlay then builds a body of the wanted kind, Step advances its clips and commands, and
// HitDownTo sends damage through the same collision call that a projectile's hit uses.
class ovActorZuduredTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Zudured_Harpoon", {"harpoon"}},
                   {"Zudured_Harpoon_Volley", {"volley"}},
                   {"Zudured_Harpoon_Volley_End", {"volleyend"}},
                   {"Zudured_Attack", {"attack"}},
                   {"Zudured_Die", {"die"}},
                   {"Corn_Hurt", {"cornhurt"}},
                   {"Corn_Attack", {"cornattack"}},
                   {"DogPoo_Hurt", {"poohurt"}},
                   {"DogPoo_Attack", {"pooattack"}}});
    }
    // The order matters: the managers are started first, then the weapons and models that live on
    // them. TearDown undoes it in reverse.
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The step time is global to the game, so the old value is kept here and put back in
        // TearDown for the tests that follow.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        // A single recording manager holds all three gun types, so any kind can be built in any
        // test.
        m_weapons.Start({W::WeaponType_ZuduredGun, W::WeaponType_CreamCornGun, W::WeaponType_DogPoopGun}, 3, 64);
        // All three models stand ready before any body is made, because a kind finds its animation
        // prototype by name when it is constructed.
        m_models.push_back(std::make_unique<ovTest::ZuduredModel>("AnimProto_Zudured", "AnimSourceSet_Zudured"));
        m_models.push_back(std::make_unique<ovTest::ZuduredModel>("AnimProto_Creamcorn", "AnimSourceSet_Creamcorn"));
        m_models.push_back(std::make_unique<ovTest::ZuduredModel>("AnimProto_Poopdog", "AnimSourceSet_Poopdog"));
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The body goes first, as it still uses the models, the weapons and the managers that are
        // taken down after it.
        m_body.reset();
        m_models.clear();
        m_weapons.Stop();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // Only constructs the body. A test that needs it to move, fight or be hit goes through InPlay,
    // which also initialises it.
    static std::unique_ptr<ovActorZudured> Make(Kind kind)
    {
        switch (kind)
        {
        case Kind_CornFace:
            return std::make_unique<ovActorCornFace>();
        case Kind_DogPoop:
            return std::make_unique<ovActorDogPoop>();
        default:
            return std::make_unique<ovActorZudured>();
        }
    }
    // Replaces the body held by the fixture. The reference returned is valid until the next InPlay
    // or reset of m_body.
    ovActorZudured& InPlay(Kind kind = Kind_Zudured)
    {
        // Without this the assignment below would construct the new body while the old one is
        // still alive, with two bodies at once on the shared weapons and collision scene.
        m_body.reset();
        m_body = Make(kind);
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    void Step(float dt = c_step)
    {
        // The clips move first, so the commands in Update see the animation time of this step and
        // not of the last one.
        ovTest::ZuduredModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    bkAnimationController* Controller(const char* name) const { return m_body->GetActor()->GetController(kswString(name)); }
    // The cast is unchecked; it holds because SetUp starts nothing but recording weapons.
    static ovTest::RecordingWeapon& Recording(ovActorWeapon* weapon)
    {
        return *static_cast<ovTest::RecordingWeapon*>(weapon->GetWeapon());
    }
    // A player weapon's hit that leaves the fraction of the body's maximum health.
    void HitDownTo(float fraction)
    {
        ovActorZudured& body = *m_body;
        // The damage is the gap between the present health and the wanted one: from full health,
        // 0.67 takes away 0.33 of the maximum. The fractions of successive hits must therefore
        // fall, as a higher one would make the damage negative.
        ovTest::FixedDamage damage(body.GetHealth() - fraction * body.GetMaxHealth(), nullptr);
        plxCollisionNode::ObjectCollisionData contact{body.GetCollisionNode(), mlVector3D(0.0f, 0.0f, 1.0f),
                                                      mlVector3D(1.0f, 0.0f, 0.0f), &damage, 0x8, nullptr};
        // Both the contact and the damage are locals, so they are valid only during this call.
        body.DoHandleObjectCollision(&contact);
    }

    float m_savedStep = 0.0f;
    ovTest::RecordingWeapons m_weapons;
    std::vector<std::unique_ptr<ovTest::ZuduredModel>> m_models;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorZudured"};
    // Declared last, so that it is destroyed before the creature, models and weapons above even if
    // TearDown has not cleared it.
    std::unique_ptr<ovActorZudured> m_body;
};

TEST_F(ovActorZuduredTest, ItsCommandsUpdateInOrderAndTheKinsBodiesAreLargerWithOneGun)
{
    struct Case
    {
        Kind kind;
        const char* prototype;
        float scale;
        W::WeaponType weapon;
        // True for the Zudured alone: it has a sweeping volley, a second gun for it and no
        // coming-in sound. The kin are the opposite in all of these.
        bool sweeping;
    } const cases[] = {
        {Kind_Zudured, "AnimProto_Zudured", 1.0f, W::WeaponType_ZuduredGun, true},
        {Kind_CornFace, "AnimProto_Creamcorn", 1.1f, W::WeaponType_CreamCornGun, false},
        {Kind_DogPoop, "AnimProto_Poopdog", 1.1f, W::WeaponType_DogPoopGun, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.prototype);
        // Set again for each kind, so that the draws of the one before do not carry over.
        SetNextRandom(0x8000);
        std::unique_ptr<ovActorZudured> body = Make(c.kind);
        // The kin's coming-in sound waits a drawn delay first; then one draw per move: the run's pace,
        // then the walk's.
        const bool comingIn = body->GetAlertSoundCommand() != nullptr;
        EXPECT_EQ(comingIn, !c.sweeping);
        // For the Zudured the first draw, 32768, is the run's pace at once, about 1.3, and 46635
        // gives the walk about 1.59. For the kin 32768 goes to the sound's delay, so 46635 gives
        // the run about 1.427 and 21442 the walk about 1.244.
        uint32_t first = 0x8000;
        if (comingIn)
            first = (first * 3141u + 13867u) & 0xFFFFu;
        const uint32_t second = (first * 3141u + 13867u) & 0xFFFFu;
        EXPECT_EQ(RandomState(), second);
        EXPECT_FLOAT_EQ(body->GetAlertMoveRecord()->m_animationSpeedFactor,
                        1.0f + 0.6f * static_cast<float>(first) / 65535.0f);
        EXPECT_FLOAT_EQ(body->GetPatrolMoveRecord()->m_animationSpeedFactor,
                        0.95f + 0.9f * static_cast<float>(second) / 65535.0f);

        EXPECT_EQ(body->GetActor()->GetPrototype()->GetName(), kswString(c.prototype));
        EXPECT_FLOAT_EQ(body->GetActor()->GetScale(), c.scale);
        // A newly constructed body lists both moves. Once in play only the one that fits its
        // alertness remains.
        std::vector<ovCommandBase*> order = {
            body->GetShot(),       body->GetVolley(),      body->GetHitReaction(), body->GetDeath(),
            body->GetAlertMove(),  body->GetPatrolMove(),  body->GetIdle(),        body->GetSquat(),
            body->GetStandup(),    body->GetStep(true),    body->GetStep(false),   body->GetTurn(),
            body->GetAlert(),      body->GetReload()};
        if (comingIn)
            order.insert(order.begin(), body->GetAlertSoundCommand());
        EXPECT_EQ(body->GetCommands(), order);
        // Exactly one of the two volley types exists: the gun spray for the Zudured, the looping
        // gun for the kin. A caller must expect null from the other.
        EXPECT_EQ(body->GetGunSpray() != nullptr, c.sweeping);
        EXPECT_EQ(body->GetLoopingGun() == nullptr, c.sweeping);
        // The kin fire the shot and the volley from one and the same gun, while the Zudured has a
        // separate gun for each.
        EXPECT_EQ(body->GetVolleyWeapon() != body->GetShotWeapon(), c.sweeping);
        EXPECT_EQ(body->GetShotWeapon()->GetStaticData()->m_weaponType, c.weapon);
        EXPECT_EQ(body->GetVolleyWeapon()->GetStaticData()->m_weaponType, c.weapon);
    }
}

TEST_F(ovActorZuduredTest, TheVolleyFiresTheCreaturesClipSizeOrSixShots)
{
    struct Case
    {
        Kind kind;
        int clipSize; // 0: none in the data
        int shots;
        float lastShotBefore; // seconds of the looping volley animation (0.5 s a pass)
    } const cases[] = {{Kind_Zudured, 0, 6, 1.0f}, {Kind_CornFace, 3, 3, 0.5f}, {Kind_DogPoop, 0, 6, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ovInitialCreatureData data;
        if (c.clipSize != 0)
            data.SetInteger(ovInitialCreatureData::DataElementClipSize, c.clipSize);
        // Data is set even when it holds no clip size, so the default of six is tested with data
        // that lacks the entry and not only with none at all.
        m_creature.SetCreatureData(&data);
        ovActorZudured& body = InPlay(c.kind);
        EXPECT_EQ(body.GetVolleyShotCount(), c.shots);
        body.GetTargetControl(0)->SetInterest(mlVector3D(8.0f, 0.0f, 1.0f));
        ASSERT_TRUE(body.IsAttackReady(1));
        body.StartAttack(1);
        ASSERT_TRUE(body.IsAttackActive(1));
        // The volley is running without the single shot, so the count below is the volley's alone.
        EXPECT_FALSE(body.IsAttackActive(0));
        int steps = 0;
        while (body.IsAttackActive(1) && steps < 200)
        {
            Step();
            ++steps;
        }
        // No earlier count is subtracted, because the body and its gun are new for each case.
        EXPECT_EQ(Recording(body.GetVolleyWeapon()).m_fired, c.shots);
        // The extra 0.1 s is three steps of slack after the last shot.
        EXPECT_LT(static_cast<float>(steps) * c_step, c.lastShotBefore + 0.1f);
        // The body goes before the creature lets go of the data, and both happen while the local
        // data still exists.
        m_body.reset();
        m_creature.SetCreatureData(nullptr);
    }
}

TEST_F(ovActorZuduredTest, ActionOptionFourteenStartsCrouchedWithTheNeutralPoseStopped)
{
    struct Case
    {
        int option; // -1: none in the data
        bool crouched;
    } const cases[] = {{14, true}, {-1, false}, {0, false}, {13, false}, {15, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option);
        ovInitialCreatureData data;
        if (c.option >= 0)
            data.SetInteger(ovInitialCreatureData::DataElementActionOption, c.option);
        m_creature.SetCreatureData(&data);
        InPlay();
        bkAnimationController* ambush = Controller("AMBUSH");
        EXPECT_EQ(ambush->IsPlaying(), c.crouched);
        // The crouch is the AMBUSH clip started and held still, so it counts as playing and paused
        // together.
        EXPECT_EQ(ambush->IsPaused(), c.crouched);
        EXPECT_EQ(Controller("PATROLNEUTRAL")->IsPlaying(), !c.crouched);
        // The pose is set without a command: the squat is not running, although the body is down.
        EXPECT_FALSE(m_body->IsSquatActive());
        m_body.reset();
        m_creature.SetCreatureData(nullptr);
    }
}

TEST_F(ovActorZuduredTest, AHitBelowTheThresholdReactsOnceALife)
{
    struct Case
    {
        Kind kind;
        float threshold;
        bool reacts;
        uint32_t sounds; // of the reaction
    } const cases[] = {
        {Kind_Zudured, 0.65f, true, 0u},
        {Kind_CornFace, 0.7f, true, 1u},
        {Kind_DogPoop, 0.7f, false, 0u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        ovActorZudured& body = InPlay(c.kind);
        ASSERT_GT(body.GetMaxHealth(), 0.0f);
        const float start = body.GetHitThreshold();
        // Above the threshold: nothing.
        HitDownTo(c.threshold + 0.02f);
        EXPECT_EQ(body.GetHitThreshold(), start);
        EXPECT_FALSE(body.IsHitActive());
        // The first hit below it reacts, with the kind's sound and no animation.
        const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
        HitDownTo(c.threshold - 0.02f);
        // After a reaction the threshold is replaced by a fixed value that the later hits, down to
        // 0.2, do not fall below. This is what limits it to one a life.
        EXPECT_EQ(body.GetHitThreshold(), c.reacts ? ovActorZudured::c_reactedThreshold : start);
        EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, c.sounds);
        EXPECT_FALSE(Controller("HIT")->IsPlaying());
        EXPECT_EQ(body.IsHitActive(), c.sounds != 0u);
        // Ends the CornFace's running reaction, so that an active one further down could only come
        // from a later hit.
        body.GetHitReaction()->SnapStop();
        // Later hits do not.
        const uint32_t later = ovOneShotSoundPlayer::s_uniqueID;
        HitDownTo(0.3f);
        HitDownTo(0.2f);
        EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID, later);
        EXPECT_FALSE(body.IsHitActive());
        // Back in play the threshold is restored.
        body.Uninitialise();
        body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        EXPECT_EQ(body.GetHitThreshold(), c.kind == Kind_Zudured ? 0.65f : c.kind == Kind_CornFace ? 0.7f : 0.0f);
    }
}

TEST_F(ovActorZuduredTest, OptionsZeroEightNineAndTenDrawTheShotOrTheVolleyOthersTheShot)
{
    ovActorZudured& body = InPlay();
    struct Case
    {
        int option;
        uint32_t next; // the state the draw would give
        int attack;
        bool draws;
    } const cases[] = {
        {0, 0x7FFF, 0, true}, {0, 0x8000, 1, true}, {8, 0xFFFF, 1, true}, {9, 0x0000, 0, true},
        {10, 0xC000, 1, true}, {1, 0xFFFF, 0, false}, {7, 0xFFFF, 0, false}, {11, 0xFFFF, 0, false},
        {14, 0xFFFF, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.option);
        SetNextRandom(c.next);
        const uint32_t before = RandomState();
        EXPECT_EQ(body.GetAttackNumber(c.option), c.attack);
        // One step of the generator never returns the value it started from, as 3140 * x + 13867
        // is always odd. An unchanged state therefore proves that no draw was made.
        EXPECT_EQ(RandomState(), c.draws ? c.next : before);
    }
}

TEST_F(ovActorZuduredTest, AttacksAndTheTurnStartWithoutAReadinessTestAndAimTheirOwnGun)
{
    ovActorZudured& body = InPlay();
    // The move keeps a command running, which is why none of the three is ready below. They are
    // then started all the same: the Ready calls only inform the caller, and asking first is the
    // caller's task.
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_FALSE(body.IsAttackReady(1));
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    // The single shot beside the move, aimed through the first gun only.
    body.GetShotWeapon()->CacheFireRequest();
    body.GetTargetControl(0)->SetInterest(mlVector3D(4.0f, 1.0f, 1.0f));
    body.StartAttack(0);
    EXPECT_TRUE(body.IsAttackActive(0));
    EXPECT_EQ(body.GetShotWeapon()->GetAimInterest().GetInterestPositionAbsolute()->x, 4.0f);
    // The volley's gun must not pick up the point given to the first gun's control.
    EXPECT_NE(body.GetVolleyWeapon()->GetAimInterest().GetInterestPositionAbsolute()->x, 4.0f);
    body.StartTurnOnSpot(true);
    EXPECT_TRUE(body.IsTurnOnSpotActive());
    EXPECT_TRUE(body.GetTurn()->IsTracking());
    // A running attack is not ready again.
    body.StopMove();
    EXPECT_FALSE(body.IsAttackReady(0));
}

TEST_F(ovActorZuduredTest, AlertnessSwapsTheWalkForTheRunInTheCommandList)
{
    ovActorZudured& body = InPlay();
    // Asks for the list again on each call, because the alertness changes it between the checks.
    auto listed = [&body](ovCommandBase* command) {
        const std::vector<ovCommandBase*>& commands = body.GetCommands();
        return std::find(commands.begin(), commands.end(), command) != commands.end();
    };
    EXPECT_FALSE(body.IsAlert());
    EXPECT_TRUE(listed(body.GetPatrolMove()));
    EXPECT_FALSE(listed(body.GetAlertMove()));
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    // The move begins with the next update, not within StartMove.
    Step();
    EXPECT_TRUE(body.GetPatrolMove()->IsActive());
    body.StopMove();
    EXPECT_FALSE(body.IsMoveActive());

    // Startled: the surprise plays and the body runs from then on.
    ASSERT_TRUE(body.IsAlertReady());
    body.StartAlert();
    EXPECT_TRUE(body.IsAlert());
    EXPECT_TRUE(body.IsAlertActive());
    EXPECT_TRUE(Controller("SURPRISE")->IsPlaying());
    EXPECT_TRUE(listed(body.GetAlertMove()));
    EXPECT_FALSE(listed(body.GetPatrolMove()));
    // Clears the surprise so that the move can start. The alertness stays, so the run is what
    // starts.
    body.StopAllCommands();
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(body.GetAlertMove()->IsActive());
    EXPECT_FALSE(body.GetPatrolMove()->IsActive());
}

TEST_F(ovActorZuduredTest, EachSideStepIsReadyOnlyWhenNothingElseRuns)
{
    ovActorZudured& body = InPlay();
    body.StartAmbush(false);
    EXPECT_TRUE(body.IsAmbushActive(false));
    EXPECT_TRUE(Controller("RSIDESTEP")->IsPlaying());
    EXPECT_FALSE(body.IsAmbushReady(true));
    // Unlike the attacks and the turn, a side step started while another command runs is refused.
    body.StartAmbush(true);
    EXPECT_FALSE(body.IsAmbushActive(true));
    // 20 steps are two thirds of a second, long enough for the slide to show.
    for (int i = 0; i < 20; ++i)
        Step();
    // The right step slides along -Y.
    EXPECT_LT(body.GetPosition().y, -0.1f);
}

TEST_F(ovActorZuduredTest, TheActorFactoryMakesEachKindByName)
{
    ovRegisterActorKinds();
    // The actor's name and its prototype's differ for the kin: the CornFace uses Creamcorn and the
    // DogPoop uses Poopdog. A mix-up of the two rows is caught by the prototype check.
    const struct
    {
        const char* name;
        const char* prototype;
    } rows[] = {{"ovActorZudured", "AnimProto_Zudured"},
                {"ovActorCornFace", "AnimProto_Creamcorn"},
                {"ovActorDogPoop", "AnimProto_Poopdog"}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ovActorFactory::HasMaker(kswString(row.name)));
        std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString(row.name)));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString(row.prototype));
    }
}

} // namespace zuduredBodyTest
