// The black Rottermite's body on its test model, with the sound system started: the drop once per
// life, the leap that cuts a run, the hit that never interrupts a leap, the flame's readiness, the
// size and the end of its life.

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_BlackRottermiteModel.h"
#include "tests/game/support/OV_RecordingCreature.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/actors/kinds/OV_ActorRottermiteBlack.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace blackRottermiteBodyTest
{

// One value serves both as the game's global step time and as the default of Step(), so that code
// reading either sees the same frame length.
constexpr float c_step = 1.0f / 30.0f;

// Starts the scene, animation, collision and difficulty systems itself on top of the sound layer,
// and holds one model and one body that InPlay() creates on demand. Tests get their body from
// InPlay() first; Step() and Clip() rely on it being there.
class ovActorRottermiteBlackTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Rottermite_Hurt", {"hurt"}},
                   {"Rottermite_Die", {"die"}},
                   {"Rottermite_Leap", {"leap"}},
                   {"Rottermite_FlameBreath", {"breath"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The step time is global state, so the old value is kept and put back in TearDown for the
        // tests that run afterwards.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_random = std::make_unique<shRandom>();
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The body goes before the model it was built from, and both go before the managers are
        // shut down. Leaving them to the fixture's destructor would release them only after those
        // shutdowns. The systems are then closed in the reverse of the order in which SetUp
        // started them.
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

    // Creates the model and body on the first call and keeps them, but initialises the body on
    // every call. A second call in the same test therefore begins a new life of the same object,
    // which is what the drop test depends on. The reference stays valid until TearDown.
    ovActorRottermiteBlack& InPlay()
    {
        if (!m_model)
            m_model = std::make_unique<ovTest::BlackRottermiteModel>();
        if (!m_body)
            m_body = std::make_unique<ovActorRottermiteBlack>();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    // The clips advance before the body updates, so the body sees clip times that already belong
    // to this step. With the order reversed it would notice the end of a clip one step late.
    void Step(float dt = c_step)
    {
        ovTest::BlackRottermiteModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // Dereferences without a null check: the body must exist and the name must be one of the
    // model's clips.
    bkAnimationController& Clip(const char* name)
    {
        return *m_body->GetActor()->GetController(kswString(name));
    }

    float m_savedStep = 0.0f;
    std::unique_ptr<shRandom> m_random;
    std::unique_ptr<ovTest::BlackRottermiteModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorRottermiteBlack"};
    std::unique_ptr<ovActorRottermiteBlack> m_body;
};

TEST_F(ovActorRottermiteBlackTest, TheDropPlaysOncePerInitialiseAndLaterStartsDoNothing)
{
    // The second life runs on the same body object and shows that initialising makes the drop
    // available again.
    for (int life = 0; life < 2; ++life)
    {
        SCOPED_TRACE(life);
        ovActorRottermiteBlack& body = InPlay();
        EXPECT_TRUE(body.IsSpecificReady(0));
        body.StartSpecific(0);
        EXPECT_TRUE(body.IsSpecificActive(0));
        EXPECT_TRUE(Clip("DROP").IsPlaying());
        // While the drop runs, readiness is refused for number 3 as well, not just for the number
        // that started it.
        EXPECT_FALSE(body.IsSpecificReady(3));
        // Ends the drop without playing it out. From here on it counts as used for this life, so
        // the starts in the loop below must leave no number active.
        body.GetDrop()->SnapStop();
        for (int specific : {0, 1, 3})
        {
            body.StartSpecific(specific);
            EXPECT_FALSE(body.IsSpecificActive(specific)) << specific;
        }
        EXPECT_FALSE(Clip("DROP").IsPlaying());
        body.Uninitialise();
    }
}

TEST_F(ovActorRottermiteBlackTest, AHitDuringALeapStartsNoReactionOtherwiseItStopsEverythingElse)
{
    ovActorRottermiteBlack& body = InPlay();
    body.StartJump();
    ASSERT_TRUE(body.IsJumpActive());
    EXPECT_FALSE(body.IsHitReady());
    // StartHit checks for the leap itself, so a caller that skips IsHitReady() still cannot break
    // the leap off.
    body.StartHit();
    EXPECT_FALSE(body.IsHitActive());
    EXPECT_TRUE(body.IsJumpActive());
    // The leap is ended by hand so that the second half begins with nothing running that could
    // refuse the hit.
    body.GetJump()->SnapStop();
    // Running, a hit stops the run and plays the reaction; a second hit waits for it.
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_TRUE(body.IsHitReady());
    body.StartHit();
    EXPECT_TRUE(body.IsHitActive());
    EXPECT_TRUE(Clip("HIT").IsPlaying());
    EXPECT_FALSE(body.IsMoveActive());
    EXPECT_FALSE(body.IsHitReady());
}

TEST_F(ovActorRottermiteBlackTest, ALeapCutsARunAtOnceWhateverElseRunsAndPlaysAtOneAndAQuarterSpeed)
{
    ovActorRottermiteBlack& body = InPlay();
    // A scale other than 1 keeps the leap's own factor visible in the expected speed further down:
    // 2 x 1.25 = 2.5.
    body.SetGlobalSpeedScale(2.0f);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    body.StartSpecific(0);
    ASSERT_TRUE(body.IsSpecificActive(0));
    EXPECT_FALSE(body.IsJumpReady()) << "the drop runs";
    // StartJump does not consult IsJumpReady(), which has just said no. It stops the run, leaves
    // the drop going and leaps anyway, so callers that care must ask for readiness first.
    body.StartJump();
    EXPECT_FALSE(body.IsMoveActive());
    EXPECT_TRUE(body.IsJumpActive());
    EXPECT_TRUE(body.IsSpecificActive(0));
    EXPECT_FLOAT_EQ(Clip("LEAP").GetPlaybackSpeed(), 2.5f);
    // A leap at normal speed lands its forward speed times the clip's length ahead.
    const mlVector3D landing = body.GetJumpLocalDisplacement();
    EXPECT_NEAR(landing.x, 5.1859f * ovTest::BlackRottermiteModel::c_leapLength, 1e-5f);
    EXPECT_EQ(landing.y, 0.0f);
}

TEST_F(ovActorRottermiteBlackTest, ARunLeavesMoveAndLeapReadyButNotTheTurn)
{
    ovActorRottermiteBlack& body = InPlay();
    EXPECT_TRUE(body.IsTurnOnSpotReady());
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_TRUE(body.IsMoveReady());
    EXPECT_TRUE(body.IsJumpReady());
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    // Unlike the leap, the turn tests its readiness on starting, so a call made during a run is
    // simply dropped.
    body.StartTurnOnSpot(false);
    EXPECT_FALSE(body.IsTurnOnSpotActive()) << "refused while running";
    body.StopMove();
    EXPECT_FALSE(body.IsMoveActive());
    body.StartTurnOnSpot(true);
    EXPECT_TRUE(body.IsTurnOnSpotActive());
    // The blocking works in both directions: a turn in progress also makes the move unavailable.
    EXPECT_FALSE(body.IsMoveReady());
}

TEST_F(ovActorRottermiteBlackTest, OnlyAttackZeroAsksTheFlameAndEveryNumberStartsTheBreath)
{
    ovActorRottermiteBlack& body = InPlay();
    // The flame has no weapon here, so it never holds a fire request.
    EXPECT_TRUE(body.IsAttackReady(1));
    EXPECT_TRUE(body.IsAttackReady(3));
    // The failure counter reveals whether the flame was consulted at all. It still stands at 0
    // after attacks 1 and 3 were called ready, and rises to 1 only through the query for attack 0.
    EXPECT_EQ(body.GetFlame()->GetFireRequestFailures(), 0) << "not asked";
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_EQ(body.GetFlame()->GetFireRequestFailures(), 1);
    // The start asks nothing either: without a fire request the breath refuses to begin.
    body.StartAttack(2);
    EXPECT_FALSE(body.IsAttackActive(0));
    EXPECT_EQ(body.GetFlame()->GetFireRequestFailures(), 1);
}

TEST_F(ovActorRottermiteBlackTest, ItIsDrawnAtOnePointTwoAndLeavesPlayWhenItsHealthAndDeathAreDone)
{
    ovActorRottermiteBlack& body = InPlay();
    EXPECT_FLOAT_EQ(body.GetActor()->GetScale(), 1.2f);
    EXPECT_FALSE(body.IsDead());
    EXPECT_NE(body.GetClaw()->m_node, nullptr);
    ASSERT_NE(body.GetActor()->FindNode("CollGeo_MeleeWeapon"), nullptr) << "the claw's copy of the body box";
    // The death plays first; the body leaves play once it is over.
    body.StartDeath();
    ASSERT_TRUE(body.IsDeathActive());
    // The health is emptied after the death has begun. The following step must keep the body in
    // play, since zero health alone does not remove it while the death is still playing.
    body.SetHealth(0.0f);
    Step();
    EXPECT_TRUE(body.IsInitialised());
    // At most 60 steps, or two seconds at this step time. If the body stayed in play, the loop
    // would still end and the last check would fail instead of the test hanging.
    for (int i = 0; i < 60 && body.IsInitialised(); ++i)
        Step();
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsInitialised());
}

TEST_F(ovActorRottermiteBlackTest, TheActorFactoryBuildsItByName)
{
    // The model is created directly, not through InPlay(), because here the factory is to build
    // the body. The body made is a local and is gone before TearDown releases the model.
    m_model = std::make_unique<ovTest::BlackRottermiteModel>();
    ovRegisterActorKinds();
    ASSERT_TRUE(ovActorFactory::HasMaker(ovActorFactory::c_NameRottermiteBlack));
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(ovActorFactory::c_NameRottermiteBlack));
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made->GetActor()->GetController(kswString("LEAP")), nullptr);
}

} // namespace blackRottermiteBodyTest
