// The Shnoova's body on its test model with its blaster on a recording weapon manager: the records
// and command order, the flame thrower an attack number picks and the number a kind draws, the
// crouched start and the pop-up, the run's progress while alert, the sound-only idle, the waiting idle
// and the side leaps.

#include "game/enemies/OV_ActorShnoova.h"

#include "tests/game/actors/commands/OV_CommandTestBody.h"
#include "tests/game/support/OV_EnemyBodyBed.h"

#include "game/actors/OV_ActorFactory.h"
#include "game/actors/OV_ActorWeapon.h"
#include "game/actors/commands/OV_AmbushAlert.h"
#include "game/actors/commands/OV_DeathDelayedGoop.h"
#include "game/actors/commands/OV_HitReact.h"
#include "game/actors/commands/OV_IdleAnims.h"
#include "game/actors/commands/OV_MoveBiped.h"
#include "game/actors/commands/OV_OrientNoAnim.h"
#include "game/actors/commands/OV_SimpleAnim.h"
#include "game/actors/kinds/OV_ActorKinds.h"
#include "game/creatures/OV_InitialCreatureData.h"
#include "game/enemies/OV_AttackSweep.h"
#include "game/enemies/OV_WaitingIdle.h"
#include "game/sound/OV_OneShotSoundPlayer.h"
#include "game/sound/OV_PlaySoundDelayed.h"

#include <gtest/gtest.h>

#include <vector>

namespace shnoovaBodyTest
{

using W = ovWeaponSystem;

// Returns a new model that the caller must own; SetUp hands it straight to m_model. The three
// shoot loops have the same length, so the flame throwers' differing durations do not come from
// the clips.
ovTest::EnemyTestModel* NewShnoovaModel(const char* kind)
{
    return new ovTest::EnemyTestModel(kind,
                                      {{"Fulcrum", nullptr, mlVector3D(0.0f, 0.0f, 1.0f)},
                                       {"FIRE", "Fulcrum", mlVector3D(0.5f, 0.0f, 0.2f)}},
                                      {{"SHOOTLOOPA", 1.0f},   {"SHOOTLOOPB", 1.0f},  {"SHOOTLOOPC", 1.0f},
                                       {"HIT", 0.5f},          {"DIE", 1.0f},         {"RUN", 1.0f},
                                       {"PATROLWALK", 1.0f},   {"TURN90LR", 1.0f},    {"BATTLEWAIT", 1.0f},
                                       {"PATROLWAITA", 1.0f},  {"PATROLWAITB", 1.0f}, {"PATROLWAITC", 1.0f},
                                       {"PATROLNEUTRAL", 1.0f}, {"BATTLETOPATROL", 0.5f}, {"POPUP", 1.0f},
                                       {"LSIDELEAP", 1.0f},    {"RSIDELEAP", 1.0f},   {"SURPRISE", 0.5f},
                                       {"RELOAD", 0.5f}});
}

// The base bed does the stepping, the hits and the creature. Unlike the SharkGuy's fixture there
// is no player here; the waiting idle's test, which needs one to turn to, makes its own.
class ovActorShnoovaTest : public ovTest::EnemyBodyBed<ovActorShnoova>
{
protected:
    ovActorShnoovaTest() : EnemyBodyBed("ovActorShnoova") {}
    void BeforeStart() override
    {
        WriteText({{"Schnoova_Idle", {"idle"}},
                   {"Schnoova_Hit", {"hit"}},
                   {"Schnoova_Die", {"die"}},
                   {"Alien_Spongey_Step", {"step"}}});
    }
    void SetUp() override
    {
        EnemyBodyBed::SetUp();
        // The weapons are started before any body is made, as the body's blaster is expected to
        // find its type there.
        m_weapons.Start({W::WeaponType_SchnoovaBlaster}, 3, 100, 2);
        m_model.reset(NewShnoovaModel("Shnoova"));
    }
};

TEST_F(ovActorShnoovaTest, ItBuildsItsRecordsAndCommandsInOrderAndDrawsOnePacePerMove)
{
    // Fixes the value that the next draw returns, so that the constructor's three random numbers
    // can be worked out below.
    SetNextRandom(0x4000);
    ovActorShnoova body;
    // The alert sound's delay is drawn first, then the run's pace, then the walk's.
    const uint32_t delay = 0x4000;
    // The generator's own step, kept to 16 bits. From 0x4000 it gives 30251 and then 5058, so the
    // run's pace is about 1.277 and the walk's about 1.019.
    const uint32_t first = (delay * 3141u + 13867u) & 0xFFFFu;
    const uint32_t second = (first * 3141u + 13867u) & 0xFFFFu;
    // The state after construction equals the third draw, so a draw added to or removed from the
    // constructor shows up here, even where the paces would still look plausible.
    EXPECT_EQ(RandomState(), second);
    EXPECT_FLOAT_EQ(body.GetAlertMoveRecord()->m_animationSpeedFactor, 1.0f + 0.6f * static_cast<float>(first) / 65535.0f);
    EXPECT_FLOAT_EQ(body.GetPatrolMoveRecord()->m_animationSpeedFactor,
                    0.95f + 0.9f * static_cast<float>(second) / 65535.0f);
    EXPECT_STREQ(body.GetAlertMoveRecord()->m_turnControllerName, "TURN90LR");
    EXPECT_STREQ(body.GetPatrolMoveRecord()->m_walkControllerName, "PATROLWALK");
    EXPECT_EQ(body.GetPatrolMoveRecord()->m_footstepTimes[1], 1.0f);

    // A body that is only constructed lists the run. The walk is missing here, yet it is listed
    // once the body is in play and not alert.
    const std::vector<ovCommandBase*> order = {
        body.GetAlertSoundCommand(), body.GetAttack(0), body.GetAttack(1),   body.GetAttack(2),
        body.GetHitReaction(),       body.GetDeath(),   body.GetAlertMove(), body.GetIdle(),
        body.GetWaitingIdle(),       body.GetSquat(),   body.GetStandup(),   body.GetLeap(true),
        body.GetLeap(false),         body.GetTurn(),    body.GetAlert(),     body.GetReload()};
    EXPECT_EQ(body.GetCommands(), order);
    // The third flame thrower takes a quarter longer than the others for the same five shots and
    // the same sweep.
    const float durations[] = {1.0f, 1.0f, 1.25f};
    for (int i = 0; i < 3; ++i)
    {
        const ovAttackFlameThrowerStaticData& flame = *body.GetAttackRecord(i);
        EXPECT_EQ(flame.m_shotCount, 5);
        EXPECT_EQ(flame.m_duration, durations[i]);
        // 0.349066 radians is 20 degrees.
        EXPECT_EQ(flame.m_sweepAngle, 0.349066f);
        EXPECT_EQ(flame.m_sweepCentre, 0.5f);
        // All three attacks hold the same blaster, so aiming that one weapon serves whichever of
        // them is started.
        EXPECT_EQ(flame.m_weapon, body.GetWeapon());
    }
    EXPECT_EQ(body.GetWeapon()->GetStaticData()->m_weaponType, W::WeaponType_SchnoovaBlaster);
    EXPECT_EQ(body.GetBodyRecord()->m_targetOffset.x, 0.4f);
    EXPECT_EQ(body.GetBodyRecord()->m_alertSound, ovSoundList::Schnoova_Idle);
}

TEST_F(ovActorShnoovaTest, AnyAttackNumberPastOneStartsTheThirdFlameThrowerAndKindsDrawTheirNumber)
{
    struct Case
    {
        int attack;
        int started;
    } const cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 2}, {-1, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.attack);
        // Put into play anew for each case, because an attack still running from the case before
        // would fail the readiness check.
        ovActorShnoova& body = InPlay();
        body.GetTargetControl(0)->SetInterest(mlVector3D(6.0f, 0.0f, 1.0f));
        ASSERT_TRUE(body.IsAttackReady(c.attack));
        body.StartAttack(c.attack);
        // Looks at all three so that a second attack started by mistake is caught as well.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(body.GetAttack(i)->IsActive(), i == c.started) << i;
        EXPECT_TRUE(body.IsAttackActive(c.attack));
        EXPECT_FALSE(body.IsAttackReady(c.attack));
        // The point set on target control 0 has to reach the weapon's own aim, not just the
        // control.
        EXPECT_EQ(body.GetWeapon()->GetAimInterest().GetInterestPositionAbsolute()->x, 6.0f);
    }

    ovActorShnoova& body = *m_body;
    // Kinds 0, 5, 9 and 10 draw one of three numbers; the others give 0 without a draw. The values
    // sit at the edges of the thirds: 0x5556 * 3 is 65538, just over 65536, so 1, and 0xAAAB * 3
    // is 131073, just over 131072, so 2.
    struct Draw
    {
        int kind;
        uint32_t next;
        int number;
        bool draws;
    } const draws[] = {{0, 0x0000, 0, true}, {5, 0x5556, 1, true}, {9, 0xFFFF, 2, true}, {10, 0xAAAB, 2, true},
                       {8, 0xFFFF, 0, false}, {1, 0xFFFF, 0, false}, {14, 0xFFFF, 0, false}};
    for (const Draw& d : draws)
    {
        SCOPED_TRACE(d.kind);
        SetNextRandom(d.next);
        const uint32_t before = RandomState();
        EXPECT_EQ(body.GetAttackNumber(d.kind), d.number);
        // Also checks that the kinds with a fixed number leave the random sequence alone, since an
        // extra draw would shift each later result.
        EXPECT_EQ(RandomState(), d.draws ? d.next : before);
    }
}

TEST_F(ovActorShnoovaTest, ActionOptionFourteenStartsCrouchedAndItRisesWithThePopUp)
{
    ovInitialCreatureData data;
    data.SetInteger(ovInitialCreatureData::DataElementActionOption, 14);
    // Must precede InPlay, as the crouched start is chosen while the body enters play.
    m_creature.SetCreatureData(&data);
    ovActorShnoova& body = InPlay();
    // One clip serves both for the crouched start and for the rise, so the neutral pose must not
    // play along with it.
    EXPECT_TRUE(Clip("POPUP")->IsPlaying());
    EXPECT_FALSE(Clip("PATROLNEUTRAL")->IsPlaying());
    ASSERT_TRUE(body.IsStandupReady());
    body.StartStandup();
    EXPECT_TRUE(body.IsStandupActive());
    EXPECT_TRUE(Clip("POPUP")->IsPlaying());
    EXPECT_FALSE(body.IsSquatReady());
    // StepWhile returns the steps it took. More than 10 shows that the rise takes time and does
    // not end at once; the limit of 120 ends a rise that never finishes.
    EXPECT_GT(StepWhile([&body] { return body.IsStandupActive(); }, 120), 10);
    EXPECT_FALSE(body.IsStandupActive());
    m_creature.SetCreatureData(nullptr);
}

TEST_F(ovActorShnoovaTest, WhileAlertItRunsAndReportsTheRunsProgress)
{
    ovActorShnoova& body = InPlay();
    ASSERT_FALSE(body.IsAlert());
    EXPECT_TRUE(Listed(body.GetPatrolMove()));
    body.StartAlert();
    EXPECT_TRUE(body.IsAlert());
    EXPECT_TRUE(Listed(body.GetAlertMove()));
    EXPECT_FALSE(Listed(body.GetPatrolMove()));
    // Ends the surprise that StartAlert began, so that it cannot hold up the move. The alertness
    // itself survives the stop, as the run starting below shows.
    body.StopAllCommands();
    body.StartMove(mlVector3D(8.0f, 0.0f, 0.0f));
    // The run starts at the next update.
    Step();
    EXPECT_TRUE(body.GetAlertMove()->IsActive());
    EXPECT_FALSE(body.GetPatrolMove()->IsActive());
    // With the step above this makes 15 steps, half a second at 30 a second.
    for (int i = 0; i < 14; ++i)
        Step();
    const mlVector3D at = body.GetPosition();
    EXPECT_GT(at.x, 1.0f);
    EXPECT_FLOAT_EQ(body.HowCloseAreWeToOurMoveCommandPositionSquared(),
                    body.GetAlertMove()->HowCloseAreWeToOurMovePositionSquared());
    // The target lies on the x axis, so only x counts: at x = 2 the result would be 36. It is a
    // squared distance and must not be compared with a plain one.
    EXPECT_NEAR(body.HowCloseAreWeToOurMoveCommandPositionSquared(), (8.0f - at.x) * (8.0f - at.x), 0.2f);
    // A body on the move is not ready to attack.
    EXPECT_FALSE(body.IsAttackReady(0));
}

TEST_F(ovActorShnoovaTest, ASoundOnlyIdlePlaysItsSoundWithoutAnAnimation)
{
    ovActorShnoova& body = InPlay();
    ASSERT_TRUE(body.IsIdleReady());
    const uint32_t before = ovOneShotSoundPlayer::s_uniqueID;
    // The fourth relaxed idle is the sound.
    ASSERT_TRUE(body.GetIdle()->StartN(3, ActorIdle_Relaxed));
    Step();
    EXPECT_EQ(ovOneShotSoundPlayer::s_uniqueID - before, 1u);
    for (const char* name : {"BATTLEWAIT", "PATROLWAITA", "PATROLWAITB", "PATROLWAITC"})
        EXPECT_FALSE(Clip(name)->IsPlaying()) << name;
    // The idle counts as running although no clip plays, so its end cannot be judged by an
    // animation.
    EXPECT_TRUE(body.IsIdleActive());
}

TEST_F(ovActorShnoovaTest, TheWaitingIdleStartsWhenNothingRunsAndStopsSmoothlyUnlessSnapped)
{
    // The player stands at the body's side, along +y, so the waiting idle has to turn before it
    // can rest.
    ovCommandTest::Player player(mlVector3D(0.0f, 6.0f, 0.0f));
    ovActorShnoova& body = InPlay();
    ASSERT_TRUE(body.IsWaitingIdleReady());
    body.StartWaitingIdle();
    EXPECT_TRUE(body.IsWaitingIdleActive());
    EXPECT_TRUE(body.GetWaitingIdle()->IsTurning());
    EXPECT_TRUE(Clip("TURN90LR")->IsPlaying());
    EXPECT_FALSE(body.IsWaitingIdleReady());
    EXPECT_FALSE(body.IsIdleReady());
    // Relaxed, a smooth stop plays the relax back first.
    StepWhile([&body] { return !body.GetWaitingIdle()->IsResting(); }, 200);
    body.StopWaitingIdle(false);
    EXPECT_TRUE(body.IsWaitingIdleActive());
    EXPECT_TRUE(Clip("BATTLETOPATROL")->GetPlayReverse());
    EXPECT_GT(StepWhile([&body] { return body.IsWaitingIdleActive(); }, 100), 10);
    // Started again to try the other stop: with true the idle ends within the call, without
    // another step.
    body.StartWaitingIdle();
    body.StopWaitingIdle(true);
    EXPECT_FALSE(body.IsWaitingIdleActive());
}

TEST_F(ovActorShnoovaTest, EachLeapIsReadyOnlyWhenNothingElseRunsAndSlidesItsWay)
{
    struct Case
    {
        bool left;
        float sign;
    } const cases[] = {{true, 1.0f}, {false, -1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.left);
        // Each side starts from a body newly put into play, so that the first leap's distance does
        // not count towards the second.
        ovActorShnoova& body = InPlay();
        ASSERT_TRUE(body.IsAmbushReady(c.left));
        body.StartAmbush(c.left);
        EXPECT_TRUE(body.IsAmbushActive(c.left));
        EXPECT_FALSE(body.IsAmbushReady(c.left));
        EXPECT_FALSE(body.IsAmbushReady(!c.left));
        // Starting the other leap during a running one must be ignored, not queued or swapped in.
        body.StartAmbush(!c.left);
        EXPECT_FALSE(body.IsAmbushActive(!c.left));
        StepWhile([&body, &c] { return body.IsAmbushActive(c.left); }, 100);
        // 9 per second within 1/6 s to 0.4 s (at most 2.1).
        EXPECT_GT(c.sign * body.GetPosition().y, 1.0f);
        // 9 * (0.4 - 1/6) is 2.1, so 2.2 leaves a small margin above the full slide, while the
        // lower limit only demands a clear movement the right way.
        EXPECT_LT(c.sign * body.GetPosition().y, 2.2f);
    }
}

TEST_F(ovActorShnoovaTest, TheActorFactoryMakesItByName)
{
    ovRegisterActorKinds();
    EXPECT_TRUE(ovActorFactory::HasMaker(kswString("ovActorShnoova")));
    // NewOVActor returns a bare pointer, and the unique_ptr takes over deleting it.
    std::unique_ptr<ovActorBase> made(ovActorFactory::NewOVActor(kswString("ovActorShnoova")));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetActor()->GetPrototype()->GetName(), kswString("AnimProto_Shnoova"));
}

} // namespace shnoovaBodyTest
