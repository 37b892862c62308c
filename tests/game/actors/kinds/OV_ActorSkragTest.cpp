// The Skrag's body on the test model of the Skrag, with the sound system started: its looping move
// sound, its leap, its crouched start, the readiness of its commands and the end of its life.

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_SkragModel.h"

#include "game/actors/commands/OV_AttackVivizoreLeap.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorSkrag.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace skragBodyTest
{

// One thirtieth of a second. SetUp gives it to ovGame and Step uses it by default, so code that
// reads the game's step and code that is handed dt work with the same length.
constexpr float c_step = 1.0f / 30.0f;

// The fixture starts the services a body needs, builds the model and the body on the first InPlay
// and then moves time by hand through Step. Nothing runs between steps, so a check straight after
// a call sees what the call itself did, and a check after Step sees what Update made of it.
class ovActorSkragTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override { WriteText({{"Skrag_Move", {"scuttle"}}, {"Skrag_Scream", {"scream"}}}); }
    void SetUp() override
    {
        // The sound layer comes first, then the node, animation and collision services. TearDown
        // ends them in exactly the reverse order, so a service added here needs its shutdown at
        // the mirrored place there.
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The step time is global to the game. It is kept here and put back in TearDown, or the
        // tests that follow would run with this one's step.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_random = std::make_unique<shRandom>();
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The body goes before the model it was built from, and both go before the managers they
        // were made with are shut down.
        m_body.reset();
        m_model.reset();
        m_random.reset();
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // Puts the body into play at the origin. Model and body are made once and kept, so withClaw
    // counts only on the first call of a test. A later call initialises the same body again, and
    // the caller takes it out of play with Uninitialise before that.
    ovActorSkrag& InPlay(bool withClaw = true)
    {
        if (!m_model)
            m_model = std::make_unique<ovTest::SkragModel>(withClaw);
        if (!m_body)
            m_body = std::make_unique<ovActorSkrag>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    void Step(float dt = c_step)
    {
        // The clips advance before the body, so Update works with the clip times of this step and
        // not with those of the one before.
        ovTest::SkragModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // Looping slots in use playing the move sound.
    static int MoveSoundsPlaying()
    {
        int count = 0;
        for (int i = 0; i < ovLoopingSoundPlayer::c_slotCount; ++i)
        {
            const ovLoopingSoundPlayer::loopingSoundParams& slot = ovLoopingSoundPlayer::Slot(i);
            // The slot's inUse is tested first, and the && then keeps the node of a free slot from
            // being read.
            count += slot.inUse && slot.node->GetSoundID() == ovSoundList::Skrag_Move ? 1 : 0;
        }
        return count;
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<shRandom> m_random;
    std::unique_ptr<ovTest::SkragModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorSkrag"};
    // Declared last, so the body is destroyed before the creature and the model even where
    // TearDown has not reset it.
    std::unique_ptr<ovActorSkrag> m_body;
};

TEST_F(ovActorSkragTest, TheMoveSoundStartsOncePerRunFollowsTheBodyAndStopsWithTheMove)
{
    ovActorSkrag& body = InPlay();
    // Zero is the number of no sound. The tests use it both before the first move and after each
    // stop.
    EXPECT_EQ(body.GetMoveSound(), 0u);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    const uint32_t sound = body.GetMoveSound();
    EXPECT_NE(sound, 0u);
    EXPECT_EQ(MoveSoundsPlaying(), 1);
    // A start while the move is running only changes the target: the number stays the same and no
    // second slot is taken.
    body.StartMove(mlVector3D(10.0f, 5.0f, 0.0f));
    EXPECT_EQ(body.GetMoveSound(), sound);
    EXPECT_EQ(MoveSoundsPlaying(), 1);
    // Ten steps are a third of a second of running, in which Update must keep the sound without
    // starting it anew.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_GT(body.GetPosition().x, 0.1f) << "the body runs";
    EXPECT_EQ(body.GetMoveSound(), sound);
    body.StopMove();
    // The number and the slots are checked separately, because clearing the number alone would
    // leave a loop playing that nobody could stop.
    EXPECT_EQ(body.GetMoveSound(), 0u);
    EXPECT_EQ(MoveSoundsPlaying(), 0);
    EXPECT_FALSE(body.IsMoveActive());
    // A new run, a new sound; stopping every command stops it too, and so does leaving play.
    body.StartMove(mlVector3D(-10.0f, 0.0f, 0.0f));
    EXPECT_EQ(MoveSoundsPlaying(), 1);
    body.StopAllCommands();
    EXPECT_EQ(MoveSoundsPlaying(), 0);
    body.StartMove(mlVector3D(-10.0f, 0.0f, 0.0f));
    // The move is still running here. Uninitialise has to end its sound without a StopMove before
    // it.
    body.Uninitialise();
    EXPECT_EQ(MoveSoundsPlaying(), 0);
    EXPECT_EQ(body.GetMoveSound(), 0u);
}

TEST_F(ovActorSkragTest, WithoutAFreeGlowTheLeapStillStartsAndTheLeapRulesTheReadiness)
{
    // This fixture makes no pool of glows, so the leap below has to start without one.
    ovActorSkrag& body = InPlay();
    EXPECT_TRUE(body.IsAttackReady(0));
    EXPECT_TRUE(body.IsMoveReady());
    EXPECT_TRUE(body.IsTurnOnSpotReady());
    EXPECT_TRUE(body.IsSquatReady());
    EXPECT_TRUE(body.IsStandupReady());
    // The attack is started as number 3 and asked for as 0 and 2. The number is not used to tell
    // attacks apart, since the body has just the one leap.
    body.StartAttack(3);
    EXPECT_TRUE(body.IsAttackActive(0));
    EXPECT_TRUE(body.IsAttackActive(2)) << "one leap for every number";
    EXPECT_TRUE(body.GetLeap()->IsActive());
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_FALSE(body.IsMoveReady());
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    EXPECT_FALSE(body.IsSquatReady());
    EXPECT_FALSE(body.IsStandupReady());
    // Stopping the attack does nothing: the leap runs on.
    body.StopAttack(0);
    EXPECT_TRUE(body.IsAttackActive(0));
    // As StopAttack leaves the leap running, the test ends it on the command itself. Otherwise the
    // leap would still rule the readiness checked below.
    body.GetLeap()->SnapStop();
    // A running move rules out the attack but not another move.
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_TRUE(body.IsMoveReady());
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    body.StopMove();
    EXPECT_TRUE(body.IsAttackReady(0));
}

TEST_F(ovActorSkragTest, ActionOptionsFourteenAndFifteenStartItCrouched)
{
    ovInitialCreatureData data;
    // Options 0 and 5 stand for the ordinary start, 14 and 15 for the crouched one.
    const struct
    {
        int option;
        bool crouched;
    } cases[] = {{0, false}, {5, false}, {14, true}, {15, true}};
    for (const auto& c : cases)
    {
        data.SetInteger(ovInitialCreatureData::DataElementActionOption, c.option);
        // The creature must carry the option before InPlay, because the starting pose is settled
        // while the body is initialised.
        m_creature.SetCreatureData(&data);
        ovActorSkrag& body = InPlay();
        bkAnimationController* spawn = body.GetActor()->GetController(kswString("SPAWN"));
        ASSERT_NE(spawn, nullptr);
        // Playing and paused together mean that the clip is held in a pose. For option 14 both are
        // true and the result matches crouched; for option 0 the two are not both true.
        EXPECT_EQ(spawn->IsPlaying() && spawn->IsPaused(), c.crouched) << c.option;
        // The crouch is only a held pose. The squat command is not running, which leaves the body
        // ready to stand up.
        EXPECT_FALSE(body.GetSquat()->IsActive());
        EXPECT_TRUE(body.IsStandupReady());
        body.Uninitialise();
        // The same model serves all four cases, so the clip is set back by hand. Without this,
        // option 15 could pass on the paused clip that option 14 left behind.
        spawn->SetPlaying(false);
        spawn->SetPaused(false);
    }
    // The data is local to this test while the creature belongs to the fixture, so the pointer is
    // taken back before the data goes.
    m_creature.SetCreatureData(nullptr);
}

TEST_F(ovActorSkragTest, ItAimsAtItsMiddleAndLeavesPlayWhenItsHealthIsGone)
{
    ovActorSkrag& body = InPlay();
    EXPECT_EQ(body.GetTargetPositionCount(), 1);
    mlVector3D target;
    EXPECT_TRUE(body.GetTargetPosition(0, target));
    // The body stands at the origin, so the target's z is the height of the aim above its
    // position.
    EXPECT_NEAR(target.z, 0.4f, 1e-6f);
    EXPECT_NE(body.GetDeathCommand(), nullptr);
    EXPECT_NE(body.GetTargetControl(0), nullptr);
    EXPECT_NE(body.GetTurnOnSpotControl(), nullptr);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    ASSERT_EQ(MoveSoundsPlaying(), 1);
    // Setting the health starts nothing by itself here. The Update in the next step has to notice
    // it, take the body out of play and end the sound of the move still running.
    body.SetHealth(0.0f);
    Step();
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_EQ(MoveSoundsPlaying(), 0);
}

TEST_F(ovActorSkragTest, AModelWithoutAClawNodeLendsTheClawACopyOfTheBodysBox)
{
    ovActorSkrag& body = InPlay(false);
    // The model was built without the claw's node, so finding one shows that the body added it.
    // The next check shows that it is a node of its own and not the body's box under a second
    // name.
    ASSERT_NE(body.GetActor()->FindNode("CollGeo_MeleeWeapon"), nullptr);
    EXPECT_NE(body.GetActor()->FindNode("CollGeo_MeleeWeapon"), body.GetActor()->FindNode("CollGeo_Body"));
}

} // namespace skragBodyTest
