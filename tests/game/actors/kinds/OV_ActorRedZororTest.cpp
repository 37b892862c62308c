// The red Zoror's body on its test model, with the sound system started, the game's random sequence
// and the bomb's type on a recording weapon manager: the leap that is its only attack, the bomb that
// fires once, the moves it ignores, its fatal errors, and its own creature's kamikaze driving it.

#include "game/actors/kinds/OV_ActorRedZoror.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_MetaGameFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_RedZororModel.h"
#include "tests/game/support/OV_TestWeapons.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_DeathSimpleAnim.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_ZororMoves.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Event.h"
#include "game/core/OV_Game.h"
#include "game/creatures/kinds/OV_CreatureRedZoror.h"
#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionScene.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace redZororBodyTest
{

using W = ovWeaponSystem;
// The fixture gives this step to the game as well as to Step, so code that reads the game's step
// time and code that is handed dt agree.
constexpr float c_step = 1.0f / 30.0f;

// The fixture starts the systems the body stands on and takes them down in reverse. Body builds
// the model and the body on first use, InPlay begins a new life on that same body, and Step
// carries it forward. Mark and SoundSince bracket an action to find the sound it made.
class ovActorRedZororTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Zoror_Die", {"die"}},
                   {"Zoror_Yell", {"yell"}},
                   {"Zoror_AnticYell", {"antic"}},
                   {"Footstep_Water", {"splash"}}});
    }
    void SetUp() override
    {
        // The base goes first, then the node factory before its types are registered and the
        // collision manager before the collision scene.
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        ovDifficultyData::Initialise();
        // The step time is global to the game, so the old value is kept and put back for whatever
        // test runs next.
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        m_random = std::make_unique<shRandom>();
        m_weapons.Start({W::WeaponType_OtassiExplosion});
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The body goes before the model whose nodes it uses, and both go before the weapons and
        // the managers are shut down.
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

    ovActorRedZoror& Body()
    {
        // The model has to exist first, because the body's constructor looks up its bomb node and
        // a missing one is fatal. A model that a test has already made is kept.
        if (!m_model)
            m_model = std::make_unique<ovTest::RedZororModel>();
        if (!m_body)
            m_body = std::make_unique<ovActorRedZoror>();
        return *m_body;
    }
    ovActorRedZoror& InPlay(const mlVector3D& at = mlVector3D(0.0f, 0.0f, 0.0f))
    {
        // The call to Body also creates the body when there is none, so m_body can be used on the
        // lines below. A life still running is ended before the next begins.
        if (Body().IsInitialised())
            m_body->Uninitialise();
        m_body->Initialise(at, mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    void Step(float dt = c_step)
    {
        // The clips move before the body updates, so the body sees this step's animation times and
        // not those of the step before.
        ovTest::RedZororModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // Shots the bomb weapon lent to the body has fired.
    int BombShots() const
    {
        auto* weapon = static_cast<ovTest::RecordingWeapon*>(m_body->GetBomb()->GetWeapon());
        // The result -1 means that no weapon is lent, which keeps it apart from 0, a weapon that
        // has not fired.
        return weapon != nullptr ? weapon->m_fired : -1;
    }
    ovSoundList::soundIDlist SoundSince(uint32_t mark) const
    {
        // The counter holds the next id to be given. With a mark of 5 and nothing played, the last
        // id is 4, below the mark, and the answer is None; after one sound it is 5. If several
        // were played, the newest is reported.
        const uint32_t last = ovOneShotSoundPlayer::s_uniqueID - 1;
        if (last < mark)
            return ovSoundList::None;
        const ovSoundNode* node = OneShotNode(last);
        return node != nullptr ? node->GetSoundID() : ovSoundList::None;
    }
    static uint32_t Mark() { return ovOneShotSoundPlayer::s_uniqueID; }
    // The two low attribute bits are read together: 0x3 is fully shown and 0 fully hidden.
    static uint32_t Shown(spSceneNode* node) { return node->GetAttributes() & 0x3u; }

    float m_savedStep = 0.0f;
    std::unique_ptr<shRandom> m_random;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<ovTest::RedZororModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorRedZoror"};
    std::unique_ptr<ovActorRedZoror> m_body;
};

TEST_F(ovActorRedZororTest, TheFactoryBuildsItArmedWithAHiddenGlowAndItsTargetOneUnitUp)
{
    ovRegisterActorKinds();
    m_model = std::make_unique<ovTest::RedZororModel>();
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(ovActorFactory::c_NameRedZoror));
    auto* body = static_cast<ovActorRedZoror*>(made.get());
    // The glow is hidden by construction alone, before Initialise is called.
    EXPECT_EQ(Shown(body->GetBombNode()->FindNode("EffectGroup_bombglow")), 0u);
    // The vectors are compared element by element, so the order of the commands is checked as well
    // as their presence.
    EXPECT_EQ(body->GetCommands(), (std::vector<ovCommandBase*>{body->GetEvasiveMove(), body->GetLeap(),
                                                                 body->GetDeath(), body->GetIdle()}));
    body->Initialise(mlVector3D(2.0f, 3.0f, 0.5f), mlQuaternionIdentity, &m_creature);
    EXPECT_EQ(Shown(body->GetBombNode()), 0x3u);
    EXPECT_TRUE(body->GetBomb()->IsInitialised());
    EXPECT_FALSE(body->IsDead());
    mlVector3D target;
    EXPECT_EQ(body->GetTargetPositionCount(), 1);
    EXPECT_TRUE(body->GetTargetPosition(0, target));
    EXPECT_FLOAT_EQ(target.x, 2.0f);
    EXPECT_FLOAT_EQ(target.y, 3.0f);
    // The target is one unit above the body's position: 0.5 + 1 = 1.5.
    EXPECT_FLOAT_EQ(target.z, 1.5f);
    // This body belongs to the test and not to the fixture, so TearDown will not take it out of
    // play.
    body->Uninitialise();
}

TEST_F(ovActorRedZororTest, TheLeapIsNeverReadyAndItsLandingFiresTheBombOnce)
{
    ovActorRedZoror& body = InPlay();
    EXPECT_FALSE(body.IsAttackReady(0));
    // A move is started first so that the attack can be seen to cut it short.
    body.StartMove(mlVector3D(20.0f, 0.0f, 0.0f));
    ASSERT_TRUE(body.IsMoveActive());
    EXPECT_FALSE(body.IsAttackReady(0));

    const uint32_t mark = Mark();
    body.StartAttack(0);
    EXPECT_EQ(SoundSince(mark), ovSoundList::Zoror_Yell);
    EXPECT_FALSE(body.IsMoveActive());
    EXPECT_TRUE(body.GetLeap()->IsActive());
    // The leap runs as a command of its own and the attack query does not report it. Whoever needs
    // to know has to ask GetLeap.
    EXPECT_FALSE(body.IsAttackActive(0));
    EXPECT_FALSE(body.IsAttackReady(0));
    EXPECT_EQ(body.GetTargetControl(0), nullptr);

    // The leap lands (at 0.62 s of its animation played at 0.7) and the bomb goes off in that step.
    int steps = 0;
    // The limit of 60 steps, two seconds, keeps a leap that never lands from hanging the test.
    while (!body.IsDeathActive() && steps < 60)
    {
        Step();
        ++steps;
    }
    ASSERT_TRUE(body.IsDeathActive());
    // At a speed of 0.7 the landing time of 0.62 comes after about 0.886 s, or 26.6 steps, so it
    // is seen on the 27th, at 0.9 s. Two steps of slack cover the rounding.
    EXPECT_NEAR(steps * c_step, 0.62f / 0.7f, 2.0f * c_step);
    EXPECT_EQ(BombShots(), 1);
    EXPECT_EQ(Shown(body.GetBombNode()), 0u);
    EXPECT_EQ(body.GetHealth(), 0.0f);

    // A second death only stops the commands and zeroes the health.
    body.SetHealth(3.0f);
    body.StartDeath();
    EXPECT_EQ(body.GetHealth(), 0.0f);
    EXPECT_EQ(BombShots(), 1);
    EXPECT_TRUE(body.IsDeathActive());

    // Nothing here calls Uninitialise: the body leaves play by itself when its death is over, and
    // the loop stops at that point.
    for (int i = 0; i < 60 && body.IsInitialised(); ++i)
        Step();
    EXPECT_FALSE(body.IsInitialised());
    EXPECT_TRUE(body.IsDead());
    EXPECT_FALSE(body.IsDeathActive());
    EXPECT_FALSE(body.GetBomb()->IsInitialised());

    // The next life: bomb shown, the leap no longer due.
    InPlay();
    EXPECT_EQ(Shown(body.GetBombNode()), 0x3u);
    // The flag raised by the last landing has to be cleared for the new life, or a body that has
    // not leapt would still be due to explode.
    EXPECT_FALSE(body.GetLeap()->ShouldDetonateBomb());
    EXPECT_FALSE(body.IsDead());
}

TEST_F(ovActorRedZororTest, ABombWithoutAFireRequestStaysSilentButTheDeathPlays)
{
    // The bomb weapon (and its count of shots) may be lent again: the refusal first.
    for (bool refuse : {true, false})
    {
        SCOPED_TRACE(refuse);
        ovActorRedZoror& body = InPlay();
        // The refusal is a static switch shared by the recording weapons, so it is turned off
        // again at the end of the pass.
        ovTest::RecordingWeapon::s_refuse = refuse;
        const uint32_t mark = Mark();
        body.StartDeath();
        // A refused shot counts 0 and not -1, which shows that the weapon was lent and only the
        // firing failed.
        EXPECT_EQ(BombShots(), refuse ? 0 : 1);
        // The death animation, its sound and the hiding of the bomb do not depend on whether the
        // shot was accepted.
        EXPECT_TRUE(body.GetDeath()->IsActive());
        EXPECT_EQ(SoundSince(mark), ovSoundList::Zoror_Die);
        EXPECT_EQ(Shown(body.GetBombNode()), 0u);
        ovTest::RecordingWeapon::s_refuse = false;
    }
}

TEST_F(ovActorRedZororTest, AMoveIsIgnoredWhileIdlingDyingOrDead)
{
    const struct
    {
        const char* state;
        // Each row brings the body into its state through a function, run on a fresh life just
        // before the move is asked for.
        std::function<void(ovActorRedZoror&)> enter;
        bool moves;
    } cases[] = {
        {"ready", [](ovActorRedZoror&) {}, true},
        {"idling", [](ovActorRedZoror& body) { body.GetIdle()->Start(ActorIdle_Alert); }, false},
        {"dying", [](ovActorRedZoror& body) { body.StartDeath(); }, false},
        {"dead", [](ovActorRedZoror& body) { body.SetDead(true); }, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.state);
        ovActorRedZoror& body = InPlay();
        c.enter(body);
        body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
        EXPECT_EQ(body.IsMoveActive(), c.moves);
        // The body's own answer and the command's must agree, so a refused move may not leave the
        // command running behind it.
        EXPECT_EQ(body.GetEvasiveMove()->IsActive(), c.moves);
    }
}

TEST_F(ovActorRedZororTest, AMissingBombNodeOrSoundPlayerIsFatalWithItsText)
{
    // The argument false makes the model without its bomb node.
    m_model = std::make_unique<ovTest::RedZororModel>(false);
    // The error is raised in the constructor, before any Initialise. The comma sends the fatal
    // text to the error stream before the body is built, and the extra parentheses keep that comma
    // from splitting the macro's arguments.
    EXPECT_DEATH((ovTest::FatalToStderr(), ovActorRedZoror()), "ovActorZoror: can't find bomb node!\n");
    // One model of the name at a time.
    m_model.reset();
    m_model = std::make_unique<ovTest::RedZororModel>();
    ovActorRedZoror& body = InPlay();
    // The player's instance is cleared in the child process, so the fixture's own sound player is
    // still there for TearDown.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            ovOneShotSoundPlayer::s_instance = nullptr;
            body.StartAttack(0);
        },
        "ovOneShotSoundPlayer not instantiated!\n");
}

// The creature's own kamikaze, tuned to 5.5 units, stops 5 units from the player and leaps after its
// 0.3-second pause without asking whether the attack is ready (it never is).
TEST_F(ovActorRedZororTest, ItsCreaturesKamikazeStopsAtFiveAndAHalfAndLeapsWithoutAsking)
{
    // The fixture does not start the events, so this test starts them before the player and the
    // creature and shuts them down last.
    ovEvent::Startup();
    ovTest::RecordingCreature player;
    player.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    ovPlayerManager::GetInstance()->RegisterPlayer(player);
    Body();
    auto creature = std::make_unique<ovCreatureRedZoror>(nullptr);
    creature->Initialise(m_body.get());
    // The player stands at the origin, so the body is 5 units away, inside the 5.5 at which the
    // kamikaze stops. The first update can therefore go straight to the wind-up.
    m_body->GetActor()->SetPosition(mlVector3D(5.0f, 0.0f, 0.0f));
    ovAiModeZororKamikaze& kamikaze = creature->GetKamikaze();
    kamikaze.Call(nullptr);
    // Steps that add up exactly: the pause is over after the third wind-up step.
    const float dt = 0.125f;
    kamikaze.Update(dt);
    EXPECT_EQ(kamikaze.GetState(), ovAiModeZororKamikaze::State_WindUp);
    for (int i = 0; i < 2; ++i)
        kamikaze.Update(dt);
    EXPECT_EQ(kamikaze.GetState(), ovAiModeZororKamikaze::State_WindUp);
    EXPECT_FALSE(m_body->GetLeap()->IsActive());
    kamikaze.Update(dt);
    EXPECT_EQ(kamikaze.GetState(), ovAiModeZororKamikaze::State_Attack);
    // Reaching the attack state and leaping are separate updates: this one starts the leap and
    // finishes the mode.
    kamikaze.Update(dt);
    EXPECT_EQ(kamikaze.GetState(), ovAiModeZororKamikaze::State_Done);
    EXPECT_TRUE(m_body->GetLeap()->IsActive());
    EXPECT_FALSE(m_body->IsAttackReady(0));
    // The creature is destroyed while the player manager, the events and the body it drives still
    // exist.
    creature.reset();
    ovPlayerManager::Shutdown();
    ovEvent::Shutdown();
}

} // namespace redZororBodyTest
