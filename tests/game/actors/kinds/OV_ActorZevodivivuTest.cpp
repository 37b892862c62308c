// The Zevodivivu's body on its test model, with the sound system started, the game's random sequence
// and the grenade's type on a recording weapon manager: the choice of attack by range and line, the
// aim of its throws, the grenade shown through the throw cycle and dropped by a hit, the alternating
// ambushes and the squatting start.

#include "game/actors/kinds/OV_ActorZevodivivu.h"

#include "tests/game/sound/OV_SoundLayerFixture.h"
#include "tests/game/support/OV_RecordingCreature.h"
#include "tests/game/support/OV_TestWeapons.h"
#include "tests/game/support/OV_ZevodivivuModel.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/core/OV_DifficultyData.h"
#include "game/core/OV_Game.h"
#include "game/core/OV_MetaGameTransientData.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_AmbushRoll.h"
#include "game/player/OV_PlayerManager.h"

#include "physics/PL_CollisionManager.h"
#include "physics/PL_CollisionMaterial.h"
#include "physics/PL_CollisionScene.h"
#include "physics/PL_CollisionSceneDatabase.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace zevodivivuBodyTest
{

using W = ovWeaponSystem;
using Z = ovActorZevodivivu;
// The game's step time and the default of Step share this value, so a count of steps below
// converts directly to seconds: 30 steps are one second.
constexpr float c_step = 1.0f / 30.0f;

// Level faces that block every line while m_blocking is set.
class Wall : public plCollisionSceneDatabase
{
public:
    explicit Wall(plCollisionMaterial* material) : plCollisionSceneDatabase(material) {}
    // Both kinds of test are offered, so a line is blocked whether the scene is asked with a ray
    // or with a cylinder.
    bool HasRayTest() const override { return true; }
    bool HasCylinderTest() const override { return true; }
    void TestRay(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&) override { Test(result); }
    void TestCylinder(plSceneIntersectionResult& result, const mlVector3D&, const mlVector3D&, float) override
    {
        Test(result);
    }
    // Off by default, so every line is free unless a test sets it.
    bool m_blocking = false;

private:
    void Test(plSceneIntersectionResult& result) const
    {
        // The ends of the line are ignored: a blocking wall meets every line at the same time of
        // 0.5. When it does not block, the result is left as it came in, which reads as no hit.
        if (m_blocking)
            result.m_time = 0.5f;
    }
};

// Each source of chance or distance is held by the test: the wall decides whether a line is free,
// NextDraw the random value, PlacePlayer the range and Step the time. The body is reused from one
// InPlay to the next, so tests that loop over cases check a fresh start of the same object.
class ovActorZevodivivuTest : public ovSoundTest::LayerFixture
{
protected:
    void BeforeStart() override
    {
        WriteText({{"Zevodivivu_Throw", {"throw"}},
                   {"Zevodivivu_Bowl", {"bowl"}},
                   {"Zevodivivu_Die", {"die"}},
                   {"Zevodivivu_Alert", {"alert"}},
                   {"Zevodivivu_Hurt", {"hurt"}},
                   {"Zevodivivu_Fall", {"fall"}},
                   {"Alien_Shoe_Step", {"step"}}});
    }
    void SetUp() override
    {
        LayerFixture::SetUp();
        spSceneNodeFactory::Startup();
        RegisterSceneNodeTypes();
        bkAnimationManager::Startup();
        plCollisionManager::Startup(16, 64, 16, 8);
        plCollisionScene::Startup();
        plCollisionMaterial* material = plCollisionManager::CreateMaterial("wall");
        // The material is given its type before the wall is made with it, so the scene treats the
        // wall as scene geometry.
        material->m_type = plCollisionScene::c_sceneFace;
        // The pointer is kept so that a test can switch the blocking after the wall has been
        // handed to the scene.
        m_wall = new Wall(material);
        plCollisionScene::RegisterDatabase(m_wall);
        ovDifficultyData::Initialise();
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(c_step);
        // The sub-level is global like the step time. One test changes it, and TearDown puts the
        // old one back.
        m_savedSubLevel = ovMetaGameTransientData::GetSubLevel();
        m_random = std::make_unique<shRandom>();
        m_weapons.Start({W::WeaponType_ZevodivivuGrenade});
        m_model = std::make_unique<ovTest::ZevodivivuModel>();
        m_creature.PlaceAt(mlVector3D(0.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The body goes first because its grenade holds a weapon lent by m_weapons, which is
        // stopped two lines later.
        m_body.reset();
        m_model.reset();
        m_weapons.Stop();
        m_random.reset();
        // The manager may have m_player registered, which is a member of this fixture. Shutting it
        // down ends that before the player is destroyed.
        ovPlayerManager::Shutdown();
        ovMetaGameTransientData::SetSubLevel(m_savedSubLevel);
        ovGame::SetStepTime(m_savedStep);
        ovDifficultyData::Deinitialise();
        plCollisionScene::Shutdown();
        plCollisionManager::Shutdown();
        bkAnimationManager::Shutdown();
        spSceneNodeFactory::Shutdown();
        LayerFixture::TearDown();
    }

    // Puts the body into play at the origin, first taking it out if it is still in play, so it can
    // be called in a loop. A body already in m_body is used as it is, which lets the factory's
    // test supply its own.
    ovActorZevodivivu& InPlay()
    {
        if (!m_body)
            m_body = std::make_unique<ovActorZevodivivu>();
        if (m_body->IsInitialised())
            m_body->Uninitialise();
        m_body->Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
        return *m_body;
    }
    void PlacePlayer(const mlVector3D& at)
    {
        // The player is registered on the first call only; later calls just move it. A test that
        // never calls this runs without a player.
        if (!m_playerRegistered)
            ovPlayerManager::GetInstance()->RegisterPlayer(m_player);
        m_playerRegistered = true;
        m_player.PlaceAt(at);
    }
    void Step(float dt = c_step)
    {
        // The clips move first, so the body's Update decides by the reload time reached in this
        // step.
        ovTest::ZevodivivuModel::StepClips(*m_body->GetActor(), dt);
        m_body->Update(dt);
    }
    // The next draw of the random sequence is the value.
    void NextDraw(uint32_t value) { m_random->Seed(shRandomGenerator::StateBefore(value)); }
    bkAnimationController* Clip(const char* name) const { return m_body->GetActor()->GetController(kswString(name)); }
    // Reads bit 0x2 of the node's attributes, so it tells what is drawn and not what the body
    // believes about its hand.
    bool GrenadeShown() const { return (m_body->GetGrenadeNode()->GetAttributes() & 0x2u) != 0; }
    int Shots() const
    {
        // The cast holds because the weapons come from the recording manager. Without a weapon the
        // answer is -1, which keeps a missing weapon apart from one that has not fired.
        auto* weapon = static_cast<ovTest::RecordingWeapon*>(m_body->GetGrenade()->GetWeapon());
        return weapon != nullptr ? weapon->m_fired : -1;
    }

    float m_savedStep = 0.0f;
    ovMetaGameSubLevel m_savedSubLevel{};
    Wall* m_wall = nullptr;
    std::unique_ptr<shRandom> m_random;
    ovTest::RecordingWeapons m_weapons;
    std::unique_ptr<ovTest::ZevodivivuModel> m_model;
    ovTest::RecordingCreature m_creature{nullptr, "ovActorZevodivivu"};
    ovTest::RecordingCreature m_player;
    bool m_playerRegistered = false;
    std::unique_ptr<ovActorZevodivivu> m_body;
};

TEST_F(ovActorZevodivivuTest, TheFactoryBuildsItWithItsCommandsInOrderAndARunOfItsOwnPace)
{
    ovRegisterActorKinds();
    // The sequence is set before the body is made, because the pace is drawn while it is being
    // built.
    m_random->Seed(shRandomGenerator::StateBefore(32768u));
    // The factory hands over a plain pointer and m_body takes ownership of it. The InPlay below
    // then works on this very body.
    m_body.reset(static_cast<ovActorZevodivivu*>(ovActorFactory::NewOVActor(ovActorFactory::c_NameZevodivivu)));
    ovActorZevodivivu& body = *m_body;
    // The pace of the run: 1 + 0.6 u from one draw.
    EXPECT_FLOAT_EQ(body.GetRunRecord()->m_animationSpeedFactor, 1.0f + 0.6f * 32768.0f / 65535.0f);
    // The order of the list is part of the check: the throw stands first, the alert last and the
    // death at index 4. A command added or moved changes these lines.
    EXPECT_EQ(body.GetCommands().size(), 16u);
    EXPECT_EQ(body.GetCommands().front(), body.GetThrow());
    EXPECT_EQ(body.GetCommands().back(), body.GetAlert());
    EXPECT_EQ(body.GetDeathCommand(), body.GetCommands()[4]);
    // Out of alert it walks; alert it runs.
    InPlay();
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(body.GetPatrolWalk()->IsActive());
    // The body answers for whichever of its two moves is running, so callers need not know that
    // the walk is a separate command from the run.
    EXPECT_TRUE(body.IsMoveActive());
    body.StopMove();
    EXPECT_FALSE(body.IsMoveActive());
    body.StartAlert();
    EXPECT_TRUE(body.IsAlert());
    EXPECT_TRUE(body.IsAlertActive());
    // Ends only the command that plays the alert. The body stays alert, which is why the next move
    // is a run.
    body.GetAlert()->SnapStop();
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(body.GetRun()->IsActive());
    EXPECT_FALSE(body.GetPatrolWalk()->IsActive());
}

TEST_F(ovActorZevodivivuTest, TheAttackFollowsTheRangeTheLineAndOneDrawBetweenEightAndElevenAndAHalf)
{
    // Nearer than 8 it bowls even with a draw of 0, which at 8 would give a throw. From 8 the draw
    // decides, 0 for the throw and 40000 for the bowl, and at 11.5 even the highest draw throws.
    // The range ends before 35: 34.9 still throws and 35.0 does not. Options 16 and 17 end in the
    // AtOwnAim forms but stay bound to the range.
    const struct
    {
        float distance;
        bool blocked;
        int option;
        uint32_t draw;
        int expected;
    } cases[] = {
        {7.99f, false, 0, 0, Z::Attack_Bowl},
        {8.0f, false, 0, 0, Z::Attack_Throw},
        {8.0f, false, 0, 40000, Z::Attack_Bowl},
        {8.0f, false, 16, 0, Z::Attack_ThrowAtOwnAim},
        {8.0f, false, 17, 65535, Z::Attack_BowlAtOwnAim},
        {11.5f, false, 0, 65535, Z::Attack_Throw},
        {34.9f, false, 0, 0, Z::Attack_Throw},
        {35.0f, false, 0, 0, Z::Attack_None},
        {35.0f, false, 16, 0, Z::Attack_None},
        // A blocked line lobs, however close, up to the range.
        {3.0f, true, 0, 0, Z::Attack_Throw},
        {34.0f, true, 0, 0, Z::Attack_Throw},
        {34.0f, true, 16, 0, Z::Attack_ThrowAtOwnAim},
        {36.0f, true, 0, 0, Z::Attack_None},
    };
    ovActorZevodivivu& body = InPlay();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.distance << (c.blocked ? " blocked" : "") << " option " << c.option
                                        << " draw " << c.draw);
        // The body is at the origin, so the y coordinate alone is the distance.
        PlacePlayer(mlVector3D(0.0f, c.distance, 0.0f));
        m_wall->m_blocking = c.blocked;
        // Seeded again for every row, so a result does not depend on how many draws the rows
        // before it took.
        NextDraw(c.draw);
        EXPECT_EQ(body.GetAttackNumber(c.option), c.expected);
    }
    // Any other option aims at the player first, leading by 9.
    EXPECT_EQ(body.GetAimPoint().GetInterestCreature(), &m_player);
    // GetAttackNumber does more than answer: it leaves the aim point set on the player. Its lead
    // of 9 is not final, as StartAttack sets a speed of its own for each attack.
    EXPECT_FLOAT_EQ(body.GetAimPoint().GetPredictionSpeed(), 9.0f);
}

TEST_F(ovActorZevodivivuTest, WithoutAPlayerThereIsNoAttackAndAThrowIdlesInstead)
{
    ovActorZevodivivu& body = InPlay();
    // Alert, its idle set has an idle to play.
    body.SetAlert(true, false);
    EXPECT_EQ(body.GetAttackNumber(0), Z::Attack_None);
    // Even the option with its own aim gives no attack while no player is registered.
    EXPECT_EQ(body.GetAttackNumber(16), Z::Attack_None);
    // The throw is asked for directly, past the choice above. It must not begin the reload, and
    // the body idles so that it does not stand without anything to do.
    body.StartAttack(Z::Attack_Throw);
    EXPECT_FALSE(body.IsThrowPending());
    EXPECT_FALSE(Clip("RELOAD")->IsPlaying());
    EXPECT_TRUE(body.GetIdle()->IsActive());
    // Attack_None counts as active just because no attack is running, so it can be asked about
    // like any other number.
    EXPECT_TRUE(body.IsAttackActive(Z::Attack_None));
    EXPECT_FALSE(body.IsAttackActive(Z::Attack_Throw));
}

TEST_F(ovActorZevodivivuTest, ThrowsLeadThePlayerExceptInSubLevelTwentyOne)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    const struct
    {
        int subLevel;
        int attack;
        bool prediction;
        float speed;
    } cases[] = {{3, Z::Attack_Throw, true, 8.0f},
                 {3, Z::Attack_Bowl, true, 10.0f},
                 {21, Z::Attack_Throw, false, 8.0f},
                 {21, Z::Attack_Bowl, false, 10.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.subLevel << " attack " << c.attack);
        // Set before InPlay, so the sub-level holds for the start of the body as well as for the
        // attack.
        ovMetaGameTransientData::SetSubLevel(static_cast<ovMetaGameSubLevel>(c.subLevel));
        ovActorZevodivivu& body = InPlay();
        // The prediction is first set to the opposite of what is expected. A StartAttack that left
        // it alone would then fail in every row, those that expect it off included.
        body.GetAimPoint().EnablePrediction(!c.prediction);
        body.StartAttack(c.attack);
        EXPECT_EQ(body.GetAimPoint().GetInterestCreature(), &m_player);
        EXPECT_EQ(body.GetAimPoint().IsPredictionOn(), c.prediction);
        // The lead follows the attack, 8 for the throw and 10 for the bowl, and is set even in
        // sub-level 21, where the prediction is off.
        EXPECT_FLOAT_EQ(body.GetAimPoint().GetPredictionSpeed(), c.speed);
        // An attack begins with the reload. Until that has played, the throw is only pending, yet
        // the attack already counts as active.
        EXPECT_TRUE(body.IsThrowPending());
        EXPECT_TRUE(body.IsAttackActive(c.attack));
        EXPECT_TRUE(Clip("RELOAD")->IsPlaying());
    }
}

TEST_F(ovActorZevodivivuTest, TheGrenadeShowsFromAQuarterSecondIntoTheReloadUntilTheThrowEnds)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    ovActorZevodivivu& body = InPlay();
    Step();
    EXPECT_FALSE(GrenadeShown());
    ASSERT_TRUE(body.IsAttackReady(Z::Attack_Throw));
    body.StartAttack(Z::Attack_Throw);
    // A running attack rules out another, and this holds from the reload on, before the throw
    // itself has started.
    EXPECT_FALSE(body.IsAttackReady(Z::Attack_Throw));
    bool throwStarted = false;
    int shownSteps = 0;
    // Ninety steps are three seconds, enough for the reload and the throw after it to finish.
    for (int i = 0; i < 90; ++i)
    {
        Step();
        // A time of -1 stands for a reload that is not playing, which keeps it apart from one that
        // is playing but still at zero.
        const float reload = Clip("RELOAD")->IsPlaying() ? Clip("RELOAD")->GetTime() : -1.0f;
        const bool throwing = body.GetThrow()->IsActive();
        throwStarted = throwStarted || throwing;
        // While the reload plays, its time alone decides. With steps of a thirtieth, seven give
        // 0.233 s and the hand is empty; eight give 0.267 s and the grenade is shown. After the
        // reload it is shown exactly as long as the throw runs.
        if (reload >= 0.0f)
            EXPECT_EQ(GrenadeShown(), reload > Z::c_grenadeShowTime) << "reload at " << reload;
        else
            EXPECT_EQ(GrenadeShown(), throwing) << "step " << i;
        shownSteps += GrenadeShown() ? 1 : 0;
        // To a caller the reload and the throw are one attack, without a gap between them.
        EXPECT_EQ(body.IsAttackActive(Z::Attack_Throw), reload >= 0.0f || throwing);
    }
    // Without a throw the comparisons above could all agree on false, so it is checked that one
    // was really seen.
    EXPECT_TRUE(throwStarted);
    EXPECT_GT(shownSteps, 0);
    EXPECT_FALSE(body.IsAttackActive(Z::Attack_Throw));
    EXPECT_FALSE(GrenadeShown());
    EXPECT_EQ(Shots(), 1);
}

TEST_F(ovActorZevodivivuTest, AHitWithTheGrenadeInHandDropsItAndOneBeforeOnlyEndsTheThrow)
{
    PlacePlayer(mlVector3D(10.0f, 0.0f, 0.0f));
    // The grenade weapon (and its count of shots) may be lent again: the case without a shot first.
    for (bool inHand : {false, true})
    {
        SCOPED_TRACE(inHand);
        ovActorZevodivivu& body = InPlay();
        ASSERT_TRUE(body.IsAttackReady(Z::Attack_Throw));
        body.StartAttack(Z::Attack_Throw);
        // 0.3 s into the reload the grenade is in hand; 0.1 s it is not yet.
        for (int i = 0; i < (inHand ? 9 : 3); ++i)
            Step();
        ASSERT_EQ(body.IsGrenadeInHand(), inHand);
        // The hit comes in the middle of the reload in both cases. Either way the pending throw is
        // given up; what differs is whether there is a grenade to drop.
        body.StartHit();
        EXPECT_FALSE(body.IsThrowPending());
        EXPECT_EQ(body.GetGrenadeDrop()->IsActive(), inHand);
        // With the grenade in hand the drop takes over and the reload stops at once. Without it
        // the clip may play out, but no throw follows.
        EXPECT_EQ(Clip("RELOAD")->IsPlaying(), !inHand);
        // One second, well past the moment of the drop and long enough to show that no late throw
        // comes.
        for (int i = 0; i < 30; ++i)
            Step();
        // Dropped: fired at 0.07 s into the hit; otherwise the reload ends and nothing is thrown.
        EXPECT_EQ(Shots(), inHand ? 1 : 0);
        EXPECT_FALSE(body.GetThrow()->IsActive());
        EXPECT_FALSE(GrenadeShown());
    }
}

TEST_F(ovActorZevodivivuTest, AmbushesOnOneSideAlternateAndAHitForgetsTheSecondLeg)
{
    // The highest draw gives the side-leap and the lowest the roll, so each kind of ambush is
    // tested on its own.
    const struct
    {
        const char* name;
        uint32_t draw;
        bool roll;
    } cases[] = {{"side-leap", 65535u, false}, {"roll", 0u, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ovActorZevodivivu& body = InPlay();
        NextDraw(c.draw);
        ASSERT_TRUE(body.IsAmbushReady(true));
        body.StartAmbush(true);
        // Both legs are held as the common base, so that the same steps serve the leap and the
        // roll. The left one is the first leg, the right one the second.
        ovAmbushBase* first = c.roll ? static_cast<ovAmbushBase*>(body.GetRoll(true)) : body.GetSideLeap(true);
        ovAmbushBase* second = c.roll ? static_cast<ovAmbushBase*>(body.GetRoll(false)) : body.GetSideLeap(false);
        EXPECT_TRUE(first->IsActive());
        EXPECT_TRUE(body.IsAmbushActive(true));
        EXPECT_TRUE(body.IsAmbushSecondLegPending());
        // The second leg is settled as soon as the first begins: the same kind of move on the
        // other side.
        EXPECT_EQ(body.GetSecondAmbush(), second);
        // Only a roll is prepared to turn first. For the side-leap the right roll must stay as it
        // was.
        EXPECT_EQ(body.GetRoll(false)->IsTurnFirst(), c.roll);
        for (int i = 0; i < 60 && first->IsActive(); ++i)
            Step();
        ASSERT_FALSE(first->IsActive());

        // The next left ambush is the other side's move, a roll beginning with the turn.
        body.StartAmbush(true);
        // The left side was asked for again, yet the right move runs, because the pending leg goes
        // before the side in the call. No draw is set for it.
        EXPECT_TRUE(second->IsActive());
        EXPECT_FALSE(first->IsActive());
        EXPECT_FALSE(body.IsAmbushSecondLegPending());
        EXPECT_EQ(Clip("TURN90LR")->IsPlaying(), c.roll);
        // The wish to turn is used up by this start, so a later right roll does not begin with a
        // turn unless it is asked for again.
        EXPECT_FALSE(body.GetRoll(false)->IsTurnFirst());
        // The limit is wider than for the first leg, because the roll now has its turn to play as
        // well.
        for (int i = 0; i < 90 && second->IsActive(); ++i)
            Step();
        ASSERT_FALSE(second->IsActive());

        // A hit between the legs: the next ambush draws afresh.
        NextDraw(c.draw);
        body.StartAmbush(true);
        ASSERT_TRUE(body.IsAmbushSecondLegPending());
        for (int i = 0; i < 90 && first->IsActive(); ++i)
            Step();
        // The first leg has ended and the second is still owed. The hit forgets it, although no
        // ambush is running at that moment.
        body.StartHit();
        EXPECT_FALSE(body.IsAmbushSecondLegPending());
        // The same value is drawn again, so a fresh choice must give the first move once more. A
        // second leg that had been kept would show as the other side's move instead.
        NextDraw(c.draw);
        body.StartAmbush(true);
        EXPECT_TRUE(first->IsActive());
        EXPECT_FALSE(second->IsActive());
    }
}

TEST_F(ovActorZevodivivuTest, PlacedWithActionOptionFourteenItStartsSquattingWithoutItsNeutralPose)
{
    ovInitialCreatureData data;
    for (int option : {0, 14})
    {
        SCOPED_TRACE(option);
        data.SetInteger(ovInitialCreatureData::DataElementActionOption, option);
        // The option must be with the creature before InPlay, as the starting pose is chosen
        // there.
        m_creature.SetCreatureData(&data);
        InPlay();
        // The neutral pose is left out for option 14, so that it does not play along with the
        // squat.
        EXPECT_EQ(Clip("PATROLNEUTRAL")->IsPlaying(), option != 14);
        // The squat is the POPUP clip held still, both playing and paused. For option 0 the two
        // must not be true together.
        EXPECT_EQ(Clip("POPUP")->IsPlaying() && Clip("POPUP")->IsPaused(), option == 14);
        // The tail is independent of the pose and loops in both starts.
        EXPECT_TRUE(Clip("TAIL")->IsPlaying());
        EXPECT_EQ(Clip("TAIL")->GetPlaybackType(), bkAnimationPlaybackType::loop);
    }
    // The creature lives on after this test's local data, so it must not keep the pointer.
    m_creature.SetCreatureData(nullptr);
}

} // namespace zevodivivuBodyTest
