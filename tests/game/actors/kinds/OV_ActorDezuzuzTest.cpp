// The Dezuzuz's body on a test model (the pivot "Fulcrum" with both muzzles and the hat "HatCXN", the
// eyes clip "EYESOUT") with its guns on a recording weapon manager and the sound system started: the
// attack numbers it draws, the moves' drawn factors, the readiness while moving, the bursts behind
// each number and their fixed aim, the hat that comes off, the squatted start and the turn.

#include "game/actors/kinds/OV_ActorDezuzuz.h"

#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackLooping.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_MoveRuvazuva.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/creatures/OV_InitialCreatureData.h"

#include <gtest/gtest.h>

namespace dezuzuzBodyTest
{

using W = ovWeaponSystem;

// The node attribute bit that the hat test reads to tell whether the hat is shown.
constexpr uint32_t c_visibleFlag = 0x2;

class ovActorDezuzuzTest : public ovTest::EnemyBodyBed<ovActorDezuzuz>
{
protected:
    ovActorDezuzuzTest() : EnemyBodyBed("ovActorDezuzuz") {}
    void BeforeStart() override
    {
        WriteText({{"Dezuzuz_Die", {"die"}},
                   {"Dezuzuz_Walk", {"step"}},
                   {"Dezuzuz_Attack", {"rattle"}},
                   {"Dezuzuz_AttackEnd", {"clunk"}},
                   {"Dezuzuz_AttackBoth", {"rattle2"}},
                   {"Dezuzuz_AttackEndBoth", {"clunk2"}},
                   {"Dezuzuz_Alert", {"huh"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_weapons.Start({W::WeaponType_DezuzuzGunfire}, 1, 1, 2);
        Model(true);
    }
    // The model, with or without its hat and eyes.
    void Model(bool hatAndEyes)
    {
        // The old body goes before the old model, so that no body outlives the model it stands on.
        // References a test took from InPlay earlier are dead after this.
        m_body.reset();
        m_model.reset();
        // A parent must be listed before its children, because MakeModel looks each parent up
        // among the nodes it has already added. A null parent puts the node directly under the
        // root.
        std::vector<ovTest::EnemyTestModel::Node> nodes = {
            {"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
            {"LFIRE", "Fulcrum", mlVector3D(0.4f, 0.3f, 0.0f)},
            {"RFIRE", "Fulcrum", mlVector3D(0.4f, -0.3f, 0.0f)}};
        std::vector<ovTest::EnemyTestModel::Clip> clips = {
            {"LSHOOTLOOP", 0.8f}, {"RSHOOTLOOP", 0.8f}, {"BOTHSHOOTLOOP", 0.8f}, {"DIE", 1.0f},
            {"SCUTTLE", 0.6f},    {"PATROL", 1.2f},     {"PATROLNEUTRAL", 1.0f}, {"AMBUSH", 0.8f},
            {"LSIDESTEP", 0.7f},  {"RSIDESTEP", 0.7f},  {"SURPRISE", 0.5f}};
        // The hat node and the eyes clip come and go together, so a model built with false gives
        // the body neither.
        if (hatAndEyes)
        {
            nodes.push_back({"HatCXN", "Fulcrum", mlVector3D(0.0f, 0.0f, 0.5f)});
            clips.push_back({"EYESOUT", 0.3f});
        }
        m_model.reset(MakeModel(nodes, clips));
    }
    // Builds the model empty and then hangs the given nodes and clips on its prototype and
    // animation set. The caller owns the result.
    static ovTest::EnemyTestModel* MakeModel(const std::vector<ovTest::EnemyTestModel::Node>& nodes,
                                             const std::vector<ovTest::EnemyTestModel::Clip>& clips)
    {
        auto* model = new ovTest::EnemyTestModel("Dezuzuz", {}, {});
        spSceneNode* root = model->m_prototype->FindNode("root");
        for (const ovTest::EnemyTestModel::Node& node : nodes)
        {
            spSceneNode* parent = node.m_parent != nullptr ? root->FindNode(node.m_parent) : root;
            bkTest::Node(node.m_name, parent)->SetPosition(node.m_at);
        }
        for (const ovTest::EnemyTestModel::Clip& clip : clips)
            model->m_set->AddAnimationSource(new bkTest::TestSource(clip.m_length, clip.m_name));
        return model;
    }
    // The draw the random sequence gives next, read by drawing it.
    uint32_t NextDraw() { return static_cast<uint32_t>(m_body->GetAttackNumber(5)); }
};

TEST_F(ovActorDezuzuzTest, RequestsTenAndNineNameAGunWithoutADrawAndOthersDrawOneOfThree)
{
    ovActorDezuzuz& body = InPlay();
    // A drawn number is next * 3 / 65536 rounded down, and the cases sit on both sides of each
    // border: 21845 * 3 = 65535 gives 0 and 21846 * 3 = 65538 gives 1; 43690 still gives 1 and
    // 43691 gives 2. Request 10 expects 1 where its 20000 would have drawn 0.
    struct Case
    {
        int request;
        uint32_t next;
        int number;
        bool draws;
    } const cases[] = {{10, 20000, 1, false}, {9, 20000, 0, false}, {0, 0, 0, true},
                       {3, 21845, 0, true},   {7, 21846, 1, true},  {12, 43690, 1, true},
                       {11, 43691, 2, true},  {-1, 65535, 2, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.request);
        // Set only now that the body is in play, since coming into play takes draws of its own.
        SetNextRandom(c.next);
        EXPECT_EQ(body.GetAttackNumber(c.request), c.number);
        // Without a draw the same value is still to come.
        if (!c.draws)
        {
            EXPECT_EQ(NextDraw(), c.next * 3u / 65536u);
        }
    }
}

TEST_F(ovActorDezuzuzTest, FromStateZeroTheScuttleDrawsFirstThenTheWalk)
{
    // This has to come before InPlay, because both factors are drawn while the body is put in
    // play. The scuttle takes 13867 and the walk the value that follows it in the sequence, so
    // swapping the two draws would change both factors.
    SetNextRandom(13867);
    ovActorDezuzuz& body = InPlay();
    EXPECT_FLOAT_EQ(body.GetScuttleRecord()->m_speedFactor, 0.8904372f);
    EXPECT_FLOAT_EQ(body.GetWalkRecord()->m_animationSpeedFactor, 2.1944724f);
}

TEST_F(ovActorDezuzuzTest, NoAttackIsReadyWhileEitherMoveRunsAndTheAlertSwapsTheMove)
{
    ovActorDezuzuz& body = InPlay();
    body.SetGlobalSpeedScale(1.0f);
    for (bool alert : {false, true})
    {
        SCOPED_TRACE(alert ? "alert: scuttling" : "on patrol: walking");
        body.SetAlert(alert, false);
        // At rest every number is ready, which shows that the refusals further down come from the
        // move and not from the alert state.
        for (int attack : {0, 1, 2})
            EXPECT_TRUE(body.IsAttackReady(attack)) << attack;
        body.StartMove(mlVector3D(10.0f, 3.0f, 0.0f));
        Step();
        ASSERT_TRUE(body.IsMoveActive());
        // The alert state picks the move: scuttle when alert, walk when not, and the other one
        // stays idle.
        EXPECT_EQ(body.GetScuttle()->IsActive(), alert);
        EXPECT_EQ(body.GetWalk()->IsActive(), !alert);
        for (int attack : {0, 1, 2, 7})
            EXPECT_FALSE(body.IsAttackReady(attack)) << attack;
        body.StopMove();
        // The walk is ended at once, because the next pass begins by expecting every attack to be
        // ready again.
        body.GetWalk()->SnapStop();
    }
    // The surprise makes it alert.
    body.SetAlert(false, false);
    // The loop left the body alert, so the flag was cleared just above; otherwise IsAlert would
    // hold below without StartAlert having done anything.
    ASSERT_TRUE(body.IsAlertReady());
    body.StartAlert();
    EXPECT_TRUE(body.IsAlert());
    EXPECT_TRUE(body.IsAlertActive());
    EXPECT_TRUE(Clip("SURPRISE")->IsPlaying());
}

TEST_F(ovActorDezuzuzTest, NumbersZeroAndOneAreTheHandsAndEveryOtherTheBothGunsBurst)
{
    ovActorDezuzuz& body = InPlay();
    struct Case
    {
        int attack;
        const char* clip;
        // Shots fired over one whole burst. The burst with both guns counts two, a single hand
        // one.
        int shots;
    } const cases[] = {
        {0, "LSHOOTLOOP", 1}, {1, "RSHOOTLOOP", 1}, {2, "BOTHSHOOTLOOP", 2}, {7, "BOTHSHOOTLOOP", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attack);
        ASSERT_TRUE(body.IsAttackReady(c.attack));
        // The weapon manager's count runs on through all the cases, so each case compares against
        // its own start.
        const int before = Fired(W::WeaponType_DezuzuzGunfire);
        body.StartAttack(c.attack);
        Step();
        EXPECT_TRUE(Clip(c.clip)->IsPlaying());
        // Activity belongs to the burst and not to the number: while 2 runs, 7 reports active too,
        // because both lead to the same burst, whereas 0 and 1 stay apart.
        for (int other : {0, 1, 2, 7})
            EXPECT_EQ(body.IsAttackActive(other), body.GetBurst(other) == body.GetBurst(c.attack)) << other;
        // A stop asks the burst to stop, which lets it run to its end.
        body.StopAttack(c.attack == 7 ? 5 : c.attack);
        // Case 7 was stopped through number 5, which works because every number but 0 and 1 leads
        // to the same burst. Right after the stop the burst must still be running.
        EXPECT_TRUE(body.IsAttackActive(c.attack));
        StepWhile([&] { return body.IsAttackActive(c.attack); }, 200);
        EXPECT_FALSE(body.IsAttackActive(c.attack));
        EXPECT_EQ(Fired(W::WeaponType_DezuzuzGunfire) - before, c.shots);
    }
}

TEST_F(ovActorDezuzuzTest, EveryBurstAimsBothGunsWhereTargetZeroStoodWhenItBegan)
{
    ovActorDezuzuz& body = InPlay();
    spSceneNode mark;
    mark.SetPosition(mlVector3D(7.0f, 2.0f, 1.0f));
    // Target zero follows a scene node, so its position changes whenever the node moves. That is
    // what lets the test tell a copied aim from a live one.
    body.GetTargetControl(0)->SetInterest(&mark);
    body.GetTargetControl(1)->SetInterest(mlVector3D(-9.0f, -9.0f, 0.0f));
    // Index 1 has a control of its own, set far off at (-9, -9, 0) so that a gun aimed by it would
    // show. Index 4 falls back to control zero.
    EXPECT_NE(body.GetTargetControl(1), body.GetTargetControl(0));
    EXPECT_EQ(body.GetTargetControl(4), body.GetTargetControl(0));
    ASSERT_TRUE(body.IsAttackReady(1));
    body.StartAttack(1);
    mark.SetPosition(mlVector3D(-3.0f, 5.0f, 0.0f));
    // Attack 1 is the right hand's burst, yet both guns must hold the aim. The node has moved to
    // (-3, 5, 0) by now, so finding (7, 2, 1) proves that the position was taken at the start.
    for (bool left : {true, false})
    {
        const mlVector3D aimed = *body.GetGun(left)->GetAimControl()->GetInterestPositionAbsolute();
        EXPECT_NEAR(aimed.x, 7.0f, 1e-5f) << left;
        EXPECT_NEAR(aimed.y, 2.0f, 1e-5f) << left;
        EXPECT_NEAR(aimed.z, 1.0f, 1e-5f) << left;
    }
}

TEST_F(ovActorDezuzuzTest, TheHatComesOffAtTheFirstHitThatDrawsZeroOfFiveAndNothingIsDrawnAfter)
{
    ovActorDezuzuz& body = InPlay();
    spSceneNode* hat = body.GetHat();
    ASSERT_NE(hat, nullptr);
    EXPECT_TRUE(hat->HasAttribute(c_visibleFlag));
    EXPECT_FALSE(body.GetEyes()->IsPlaying());
    // The hit draws next * 5 / 65536 rounded down, and only 0 takes the hat: 13108 * 5 = 65540
    // gives 1, while 13107 * 5 = 65535 gives 0. One body goes through the cases in order, so the
    // last one starts with the hat already gone.
    struct Case
    {
        uint32_t next;
        bool off;
    } const cases[] = {{40000, false}, {13108, false}, {13107, true}, {0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.next);
        const bool wasOff = body.IsHatOff();
        SetNextRandom(c.next);
        // Each hit takes a further twentieth of full health, measured from what is left, so every
        // case lands a real wound.
        HitDownTo(body.GetHealth() / body.GetMaxHealth() - 0.05f);
        EXPECT_EQ(body.IsHatOff(), c.off);
        EXPECT_EQ(hat->HasAttribute(c_visibleFlag), !c.off);
        EXPECT_EQ(body.GetEyes()->IsPlaying(), c.off);
        // True for the last case only. The value is set again and a second hit landed; if that hit
        // drew, NextDraw would read a later value of the sequence.
        if (wasOff)
        {
            SetNextRandom(c.next);
            HitDownTo(body.GetHealth() / body.GetMaxHealth() - 0.05f);
            EXPECT_EQ(NextDraw(), c.next * 3u / 65536u) << "a hat already off draws nothing";
        }
    }
    EXPECT_EQ(body.GetEyes()->GetPlaybackType(), bkAnimationPlaybackType::onceAndHold);
    EXPECT_LT(body.GetHealth(), body.GetMaxHealth()) << "the hits wound as well";

    // Back in play the hat is on again.
    body.Uninitialise();
    // The same body on the same model is started again, so the hat node and the eyes clip must be
    // put back by Initialise itself.
    body.Initialise(mlVector3D(0.0f, 0.0f, 0.0f), mlQuaternionIdentity, &m_creature);
    EXPECT_FALSE(body.IsHatOff());
    EXPECT_TRUE(hat->HasAttribute(c_visibleFlag));
    EXPECT_FALSE(body.GetEyes()->IsPlaying());

    // A model without a hat has none to lose: no draw.
    Model(false);
    // Model has destroyed the earlier body and its nodes, so from here on only this new body may
    // be used.
    ovActorDezuzuz& bare = InPlay();
    EXPECT_TRUE(bare.IsHatOff());
    SetNextRandom(40000);
    HitDownTo(0.9f);
    // 40000 * 3 / 65536 is 1, so the value set before the hit is still waiting and the hit drew
    // nothing.
    EXPECT_EQ(NextDraw(), 1u);
}

TEST_F(ovActorDezuzuzTest, OptionFourteenStartsItSquattedAndFifteenStanding)
{
    ovInitialCreatureData data;
    const struct
    {
        int option;
        bool squatted;
    } cases[] = {{0, false}, {14, true}, {15, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        // The option must be in the creature's data before InPlay, because the body takes its
        // starting pose as it comes into play.
        data.SetInteger(ovInitialCreatureData::DataElementActionOption, c.option);
        m_creature.SetCreatureData(&data);
        ovActorDezuzuz& body = InPlay();
        bkAnimationController* ambush = Clip("AMBUSH");
        // Squatting is the ambush clip started and held paused, so both states are needed to
        // recognise it.
        EXPECT_EQ(ambush->IsPlaying() && ambush->IsPaused(), c.squatted);
        if (c.squatted)
        {
            EXPECT_FALSE(Clip("PATROLNEUTRAL")->IsPlaying());
        }
        body.Uninitialise();
    }
    // The data is local to this test while the creature belongs to the fixture, so the pointer
    // must not stay behind.
    m_creature.SetCreatureData(nullptr);
}

TEST_F(ovActorDezuzuzTest, TheTurnStartsWhateverRunsAndTheSideStepsGoTheirWays)
{
    ovActorDezuzuz& body = InPlay();
    body.SetGlobalSpeedScale(1.0f);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    ASSERT_TRUE(body.IsMoveActive());
    // Readiness is only advice here: the turn is refused as not ready during a move, yet
    // StartTurnOnSpot starts it all the same. A caller that cares has to ask first.
    EXPECT_FALSE(body.IsTurnOnSpotReady());
    body.StartTurnOnSpot(true);
    EXPECT_TRUE(body.IsTurnOnSpotActive());
    EXPECT_TRUE(body.GetTurn()->IsTracking());
    EXPECT_FALSE(body.IsAmbushReady(true));
    body.StopMove();
    body.StopTurnOnSpot();
    // The move and the turn must both be over before the side steps, which are not ready while
    // they run.
    body.GetTurn()->SnapStop();

    for (bool left : {true, false})
    {
        SCOPED_TRACE(left ? "left" : "right");
        // Read anew in each pass, since the step before has shifted the body. A left step must
        // raise y and a right step must not.
        const mlVector3D start = body.GetPosition();
        ASSERT_TRUE(body.IsAmbushReady(left));
        body.StartAmbush(left);
        EXPECT_TRUE(body.IsAmbushActive(left));
        EXPECT_FALSE(body.IsAmbushActive(!left));
        EXPECT_TRUE(Clip(left ? "LSIDESTEP" : "RSIDESTEP")->IsPlaying());
        StepWhile([&] { return body.IsAmbushActive(left); }, 100);
        EXPECT_EQ(body.GetPosition().y > start.y, left) << "the step slides to its side";
    }
}

TEST_F(ovActorDezuzuzTest, TheActorFactoryMakesIt)
{
    // The kinds must be registered before the factory can find one by its name.
    ovRegisterActorKinds();
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorDezuzuz")));
    ASSERT_NE(made, nullptr);
    // The prototype and the scale are already set on a body that was made but never initialised.
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Dezuzuz"));
    EXPECT_FLOAT_EQ(made->GetActor()->GetScale(), 1.25f);
}

} // namespace dezuzuzBodyTest
