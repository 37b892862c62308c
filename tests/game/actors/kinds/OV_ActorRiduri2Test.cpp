// The Riduri's body on its test model with its laser on a recording weapon manager: the paces drawn
// after the alert sound's delay, the command order, the attack a kind draws and the shooting an
// attack number picks, the move of the alertness, the reload that blocks the idles and moves but not
// the attacks, the crouched placement and the clip size of its shootings.

#include "game/actors/kinds/OV_ActorRiduri2.h"

#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_AttackGun.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/effects/OV_CharacterSurfacePropertiesAnimation.h"
#include "game/enemies/OV_WaitingIdle.h"
#include "game/sound/OV_PlaySoundDelayed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace riduri2BodyTest
{

using W = ovWeaponSystem;

// Puts the laser's weapon manager and a small model in place before a body exists. A test can
// therefore take its body from InPlay() or, like the first test, construct one by hand and look at
// what the constructor alone has done.
class ovActorRiduri2Test : public ovTest::EnemyBodyBed<ovActorRiduri2>
{
protected:
    ovActorRiduri2Test() : EnemyBodyBed("ovActorRiduri2") {}
    void BeforeStart() override
    {
        // Riduri_Fall has an entry beside the death cry because the death record names it as its
        // second sound.
        WriteText({{"Riduri_Die", {"die"}},
                   {"Riduri_Idle", {"idle"}},
                   {"Riduri_Attack", {"attack"}},
                   {"Riduri_Walk", {"step"}},
                   {"Riduri_Fall", {"fall"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        m_weapons.Start({W::WeaponType_RiduriLaser}, 3, 100, 2);
        // Nodes and clips are looked up by name, so whatever the tests ask for through Clip() must
        // be listed here under exactly that name. FIRE hangs from Fulcrum, which is why Fulcrum
        // stands first.
        m_model = std::make_unique<ovTest::EnemyTestModel>(
            "Riduri",
            std::initializer_list<ovTest::EnemyTestModel::Node>{{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                                                                {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}},
            std::initializer_list<ovTest::EnemyTestModel::Clip>{
                {"SHOOTLOOPA", 0.5f}, {"SHOOTLOOPB", 0.5f}, {"SHOOTLOOPC", 0.5f}, {"DIE", 1.0f}, {"RUN", 1.0f},
                {"TURN90LR", 1.0f}, {"PATROLWALK", 1.0f}, {"BATTLEWAIT", 1.0f}, {"PATROLWAITA", 1.0f},
                {"PATROLWAITB", 1.0f}, {"PATROLWAITC", 1.0f}, {"PATROLNEUTRAL", 1.0f}, {"BATTLETOPATROL", 0.5f},
                {"POPUP", 1.0f}, {"LSIDELEAP", 0.7f}, {"RSIDELEAP", 0.7f}, {"SURPRISE", 0.5f}, {"RELOAD", 0.5f}});
    }
};

TEST_F(ovActorRiduri2Test, FromStateZeroItDrawsTheAlertDelayThenTheRunThenTheWalkAndListsBothMoves)
{
    // The shared state 0: its next state is 13867.
    SetNextRandom(13867);
    // Constructed directly instead of through InPlay(), so the random state read below reflects
    // the constructor's draws alone. The seed has to be set before this line, because the draws
    // happen during construction.
    ovActorRiduri2 body;
    // The alert sound's delay takes 13867; the run 54210, the walk 24949.
    ASSERT_NE(body.GetAlertSoundCommand(), nullptr);
    // The expected factors follow from the drawn numbers: 1 + 0.6 x 54210 / 65535 = 1.4963149 for
    // the run, and 0.95 + 0.9 x 24949 / 65535 = 1.2926276 for the walk. Swapping the two draws
    // would change both values.
    EXPECT_FLOAT_EQ(body.GetRunRecord()->m_animationSpeedFactor, 1.4963149f);
    EXPECT_FLOAT_EQ(body.GetWalkRecord()->m_animationSpeedFactor, 1.2926276f);
    // The state equals the last number drawn, so a further draw anywhere in the constructor would
    // move it past 24949 and shift the numbers of whatever draws next.
    EXPECT_EQ(RandomState(), 24949u) << "three draws, no more";

    // The whole list is compared, so both the position of a command and the absence of extra ones
    // count. At this point both moves are still listed, because no alertness has been set yet.
    const std::vector<ovCommandBase*> order = {
        body.GetAlertSoundCommand(), body.GetShot(0),      body.GetShot(1),      body.GetShot(2),
        body.GetDeath(),             body.GetAlertMove(),  body.GetPatrolMove(), body.GetIdle(),
        body.GetWaitingIdle(),       body.GetSquat(),      body.GetStandup(),    body.GetLeap(true),
        body.GetLeap(false),         body.GetTurn(),       body.GetAlert(),      body.GetReload()};
    EXPECT_EQ(body.GetCommands(), order);
    EXPECT_EQ(body.GetShotRecord(0)->m_weightTime, 0.0f);
    EXPECT_EQ(body.GetShotRecord(1)->m_weightTime, 0.15f);
    EXPECT_EQ(body.GetShotRecord(2)->m_weightTime, 0.2f);
    // The limit is in radians and amounts to 20 degrees.
    EXPECT_EQ(body.GetWeapon()->GetStaticData()->m_facingLimit, 0.3490658f);
    EXPECT_EQ(body.GetDeathRecord()->m_secondSound, ovSoundList::Riduri_Fall);
    const spColor flash = body.GetSurfacePropertiesAnimation()->GetPartition(0).m_flashColor;
    EXPECT_EQ(flash.r, 1.8f);
    EXPECT_EQ(flash.g, 0.2f);
    EXPECT_EQ(flash.b, 0.2f);

    // The first SetAlert keeps only the move of the alertness.
    body.SetAlert(true, false);
    const std::vector<ovCommandBase*>& listed = body.GetCommands();
    // A count of exactly one also catches a SetAlert that adds the run a second time instead of
    // only dropping the walk.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), body.GetAlertMove()), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), body.GetPatrolMove()), 0);
}

TEST_F(ovActorRiduri2Test, KindsEightAndOthersGiveZeroAndTheAttackKindsDrawOneOfTheThreeShootings)
{
    ovActorRiduri2& body = InPlay();
    for (int kind : {8, 3, 1, 14})
        EXPECT_EQ(body.GetAttackNumber(kind), 0) << kind;
    std::vector<int> seen(3, 0);
    // The step of 4095 gives 17 values from 0 to 65520. The first 6 map to shooting 0, the next 5
    // to shooting 1 and the last 6 to shooting 2. For example 24570 x 3 = 73710, which shifted
    // right by 16 gives 1. Even 65520 gives 2, so the result stays inside the three slots of the
    // tally.
    for (uint32_t next = 0; next < 0x10000; next += 0x0FFF)
        for (int kind : {0, 9, 10})
        {
            // Set again before each call, because every attack kind consumes a draw and the next
            // one would otherwise start from a different number.
            SetNextRandom(next);
            const int number = body.GetAttackNumber(kind);
            EXPECT_EQ(number, static_cast<int>((next * 3u) >> 16));
            ++seen[number];
        }
    for (int n = 0; n < 3; ++n)
        EXPECT_GT(seen[n], 0) << n;
}

TEST_F(ovActorRiduri2Test, AttackNumbersPastOnePlayTheThirdShootingAimedThroughTargetZero)
{
    ovActorRiduri2& body = InPlay();
    // Number 5 has no target of its own; it shares the pointer of target 0, so aiming one aims the
    // other.
    EXPECT_EQ(body.GetTargetControl(5), body.GetTargetControl(0));
    ASSERT_TRUE(body.IsAttackReady(5));
    body.StartAttack(5);
    EXPECT_TRUE(body.GetShot(2)->IsActive());
    EXPECT_FALSE(body.GetShot(0)->IsActive());
    // Numbers 2 and 5 both stand for the third shooting, and -1 also reports an attack while that
    // shooting runs.
    EXPECT_TRUE(body.IsAttackActive(2));
    EXPECT_TRUE(body.IsAttackActive(-1));
    // Number 7 falls on the same third shooting, so it is refused for as long as number 5's
    // shooting is active.
    EXPECT_FALSE(body.IsAttackReady(7)) << "the third shooting runs";
    // Read after the start, so the single shot expected below has to be fired by the steps that
    // follow and not by StartAttack itself.
    const int before = Fired(W::WeaponType_RiduriLaser);
    StepWhile([&body] { return body.IsAttackActive(5); }, 300);
    EXPECT_EQ(Fired(W::WeaponType_RiduriLaser) - before, 1);
}

TEST_F(ovActorRiduri2Test, AlertItRunsCalmItWalksAndTheDistanceIsTheWalks)
{
    ovActorRiduri2& body = InPlay();
    // The alertness is set before the move starts, since it decides which of the two move commands
    // StartMove uses.
    body.SetAlert(true, false);
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    EXPECT_TRUE(body.GetAlertMove()->IsActive());
    EXPECT_TRUE(Clip("RUN")->IsPlaying());
    EXPECT_FALSE(body.IsAttackReady(0)) << "moving";
    body.StopMove();
    // The run is given time to wind down until no command is left, so that the walk below starts
    // from rest and the check that the run is inactive means something.
    StepWhile([&body] { return body.IsAnyCommandActive(); }, 100);

    body.SetAlert(false, false);
    body.StartMove(mlVector3D(0.0f, 6.0f, 0.0f));
    Step();
    EXPECT_TRUE(body.GetPatrolMove()->IsActive());
    EXPECT_FALSE(body.GetAlertMove()->IsActive());
    EXPECT_TRUE(Clip("PATROLWALK")->IsPlaying());
    EXPECT_TRUE(body.IsMoveActive());
    // The body passes on the distance of the move that is listed, here the walk. The check after
    // it rules out that the two sides agree merely because both are zero.
    EXPECT_EQ(body.HowCloseAreWeToOurMoveCommandPositionSquared(),
              body.GetPatrolMove()->HowCloseAreWeToOurMovePositionSquared());
    EXPECT_GT(body.HowCloseAreWeToOurMoveCommandPositionSquared(), 0.0f);
}

TEST_F(ovActorRiduri2Test, DuringTheReloadNoIdleWaitingIdleOrMoveIsReadyButTheAttackIs)
{
    ovActorRiduri2& body = InPlay();
    // These first checks show that idle and waiting idle are available at rest, so the refusals
    // further down can be put down to the reload.
    EXPECT_TRUE(body.IsIdleReady());
    EXPECT_TRUE(body.IsWaitingIdleReady());
    ASSERT_TRUE(body.IsReloadReady());
    body.StartReload();
    ASSERT_TRUE(body.IsReloadActive());
    EXPECT_FALSE(body.IsIdleReady());
    EXPECT_FALSE(body.IsWaitingIdleReady());
    EXPECT_FALSE(body.IsMoveReady());
    EXPECT_FALSE(body.IsReloadReady());
    // The start methods for idle and move test their readiness themselves: calling them during the
    // reload is allowed and has no effect.
    body.StartIdle(ActorIdle_Alert);
    EXPECT_FALSE(body.IsIdleActive());
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    EXPECT_FALSE(body.IsMoveActive());
    // Attack readiness does not look at the reload, unlike the idles and the move.
    EXPECT_TRUE(body.IsAttackReady(0));
    body.StopReload();
    EXPECT_FALSE(body.IsReloadActive());
    // The waiting idle starts without asking.
    body.StartMove(mlVector3D(10.0f, 0.0f, 0.0f));
    Step();
    body.StartWaitingIdle();
    EXPECT_TRUE(body.IsWaitingIdleActive());
    body.StopWaitingIdle(true);
    EXPECT_FALSE(body.IsWaitingIdleActive());
}

TEST_F(ovActorRiduri2Test, ActionOptionFourteenCrouchesWithTheNeutralPoseStoppedOthersStand)
{
    // 14 is the crouching option; 0 and 15 show that neither a missing choice nor the neighbouring
    // number crouches.
    for (int option : {14, 0, 15})
    {
        SCOPED_TRACE(option);
        ovInitialCreatureData data;
        data.SetInteger(ovInitialCreatureData::DataElementActionOption, option);
        data.SetInteger(ovInitialCreatureData::DataElementClipSize, 4);
        // The creature must carry its data before InPlay(), because the pose and the shot counts
        // are settled when the body is initialised.
        m_creature.SetCreatureData(&data);
        ovActorRiduri2& body = InPlay();
        const bool crouched = option == 14;
        EXPECT_EQ(Clip("POPUP")->IsPlaying(), crouched);
        EXPECT_EQ(Clip("PATROLNEUTRAL")->IsPlaying(), !crouched);
        // The expected count goes through the difficulty, so it need not be the 4 stored in the
        // data. All three shootings get the same value.
        const int clip = ovDifficultyData::GetClipSize(&m_creature, 4);
        for (int shot = 0; shot < ovActorRiduri2::c_shotCount; ++shot)
            EXPECT_EQ(body.GetShotRecord(shot)->m_shotCount, clip) << shot;
        // Crouched, the stand-up pops it up.
        if (crouched)
        {
            ASSERT_TRUE(body.IsStandupReady());
            body.StartStandup();
            EXPECT_TRUE(body.IsStandupActive());
        }
        body.Uninitialise();
        // The data is a local of this pass, so the creature is cleared before it goes out of
        // scope.
        m_creature.SetCreatureData(nullptr);
    }
}

TEST_F(ovActorRiduri2Test, ALeapOutOfAnAmbushGoesToTheSideNamedAndTheFactoryMakesIt)
{
    for (bool left : {true, false})
    {
        ovActorRiduri2& body = InPlay();
        ASSERT_TRUE(body.IsAmbushReady(left));
        body.StartAmbush(left);
        EXPECT_TRUE(Clip(left ? "LSIDELEAP" : "RSIDELEAP")->IsPlaying());
        EXPECT_FALSE(body.IsAmbushActive(!left));
        StepWhile([&body, left] { return body.IsAmbushActive(left); }, 100);
        // Left is positive y and right is negative y. Flipping the sign for the right leap lets
        // one bound check both directions, so a leap to the wrong side fails as well.
        EXPECT_GT(left ? body.GetPosition().y : -body.GetPosition().y, 1.0f);
    }
    // The factory finds makers by name, so the kinds have to be registered before it is asked for
    // one. The caller owns the actor it returns.
    ovRegisterActorKinds();
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorRiduri2")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Riduri"));
}

} // namespace riduri2BodyTest
