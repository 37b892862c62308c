// The Zazadi's fight on its figure built in code: the Zidoder's damage, the targets of each stage, the
// volleys of stage one and its circling, the batteries' rise and recharge, the second recharge, the
// teleport cycle of stage three, the battery patterns, the death event and the cut-scene hooks.

#include "tests/game/bosses/zazadi/OV_ZazadiBed.h"
#include "tests/game/cutscene/OV_CutSceneCommandFixture.h"

#include "game/cutscene/system/OV_CutSceneInterface.h"

#include <gtest/gtest.h>

#include <vector>

namespace zazadiStagesTest
{

using B = ovActorZazadiBattery;

// Plays the fight with a fixed time step and checks stages, sub-modes and batteries. A test either
// lets the fight reach a stage by itself or forces it with InStage. Lowering the health to 1 and
// stepping once is the usual way to end a stage: stage one and stage two go on to a recharge,
// stage three to the death. The sub-modes inside a stage are followed with SubModes, which records
// each new one as it starts.
class ovActorZazadiStagesTest : public ovTest::ZazadiBed
{
protected:
    void SetUp() override
    {
        // This override replaces the base version, which has to be called by hand or the bed would
        // not be set up.
        ZazadiBed::SetUp();
        StartFightPools();
    }
    Z& InStage(Z::Mode stage)
    {
        Z& body = InPlay();
        body.SetStage(stage);
        return body;
    }
    // The sub-modes started, in order, within the seconds.
    std::vector<Z::Mode> SubModes(Z& body, float seconds)
    {
        std::vector<Z::Mode> seen;
        // A sub-mode already running at the call is not recorded. The lists therefore begin with
        // the one after it.
        Z::Mode last = body.GetSubMode();
        for (float t = 0.0f; t < seconds; t += c_step)
        {
            Step();
            // Two equal sub-modes in a row are told apart by the step without a sub-mode between
            // them. That is why the null is stored in last but never put in the list.
            if (body.GetSubMode() != last && body.GetSubMode() != nullptr)
                seen.push_back(body.GetSubMode());
            last = body.GetSubMode();
        }
        return seen;
    }
};

TEST_F(ovActorZazadiStagesTest, OnlyTheZidoderHurtsItByThreeTenthsNeverBelowAHundredth)
{
    // Three tenths of 10 is 3, so 50 becomes 47. In the last row three tenths of 100 is 30, far
    // more than the health of 2, and the result is held at 0.01.
    const struct
    {
        const char* name;
        ovWeaponSystem::WeaponType type;
        float health;
        float points;
        uint32_t flags;
        float after;
    } cases[] = {
        {"a Zidoder hit of 10", W::WeaponType_QuinZidoder, 50.0f, 10.0f, 0x8, 47.0f},
        {"a bolt", W::WeaponType_QuinBolt, 50.0f, 10.0f, 0x8, 50.0f},
        {"no weapon contact", W::WeaponType_QuinZidoder, 50.0f, 10.0f, 0x1, 50.0f},
        {"past the health", W::WeaponType_QuinZidoder, 2.0f, 100.0f, 0x8, 0.01f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Z& body = InPlay();
        body.SetHealth(c.health);
        Hit(c.type, c.points, c.flags);
        EXPECT_NEAR(body.GetHealth(), c.after, 1e-4f);
        EXPECT_FALSE(body.IsDead());
    }
}

TEST_F(ovActorZazadiStagesTest, OneTargetInStageOneNineInEveryOtherStage)
{
    // The transitions, the frozen NullMode and the dead stage have nine targets too, so the count
    // depends only on whether this is stage one.
    const struct
    {
        Z::Mode stage;
        int count;
    } cases[] = {{&Z::StageOne, 1},       {&Z::OneToTwoMode, 9}, {&Z::NullMode, 9},
                 {&Z::StageTwo, 9},       {&Z::StageThree, 9},   {&Z::StageDead, 9}};
    for (const auto& c : cases)
    {
        Z& body = InStage(c.stage);
        EXPECT_EQ(body.GetTargetPositionCount(), c.count);
    }
}

TEST_F(ovActorZazadiStagesTest, StageOneFiresItsFirstVolleySevenSecondsInThenSequenceSequenceSimultaneous)
{
    Z& body = InPlay();
    // The two waits bracket the seven seconds: nothing by 6.9, and a volley by 7.1.
    EXPECT_FALSE(StepUntil([&] { return body.GetSubMode() != nullptr; }, 6.9f));
    EXPECT_TRUE(StepUntil([&] { return body.GetSubMode() != nullptr; }, 0.2f));
    EXPECT_EQ(body.GetSubMode(), &Z::QuickShootSequence);
    const std::vector<Z::Mode> seen = SubModes(body, 12.0f);
    ASSERT_GE(seen.size(), 3u);
    // The first sequence is already running and so is missing from the list. These entries are the
    // second, third and fourth volley, the last of which begins the round again.
    EXPECT_EQ(seen[0], &Z::QuickShootSequence);
    EXPECT_EQ(seen[1], &Z::QuickShootSimultaneous);
    EXPECT_EQ(seen[2], &Z::QuickShootSequence);
    // The bolts flew: four of each volley.
    EXPECT_FALSE(Flying<ovProjectileBase>(*W::GetWeaponManager(W::WeaponType_ZazadiBolt)->AsProjectileManager()).empty());
}

TEST_F(ovActorZazadiStagesTest, WithIdleAtWeightZeroTheCirclingStops)
{
    Z& body = InPlay();
    Step();
    const float phase = body.GetCirclePhase();
    // The phase moves with the weight of the idle clip. At zero it must stand still, and at one it
    // gains exactly one step of time.
    body.GetClip(Z::Clip_Idle)->SetWeight(0.0f);
    Step();
    EXPECT_FLOAT_EQ(body.GetCirclePhase(), phase);
    body.GetClip(Z::Clip_Idle)->SetWeight(1.0f);
    Step();
    EXPECT_NEAR(body.GetCirclePhase(), phase + c_step, 1e-5f);
}

TEST_F(ovActorZazadiStagesTest, TheCollapseRaisesBatteryIAfterPointThreeISecondsAndRechargesInOrder)
{
    Z& body = InPlay();
    body.SetHealth(1.0f);
    // This step only notices the low health and changes the stage; no battery has been touched
    // yet.
    Step();
    ASSERT_EQ(body.GetStage(), &Z::OneToTwoMode);
    // The stage's own updates start with the next step.
    EXPECT_EQ(body.GetBattery(0)->GetMode(), &B::HiddenMode);
    Step();
    EXPECT_EQ(body.GetBattery(0)->GetMode(), &B::RevealMode);
    EXPECT_EQ(body.GetBattery(1)->GetMode(), &B::HiddenMode);
    // Battery 1 is due at 0.3 seconds and battery 2 at 0.6, so battery 2 must still be hidden
    // here.
    EXPECT_TRUE(StepUntil([&] { return body.GetBattery(1)->GetMode() != &B::HiddenMode; }, 0.31f));
    EXPECT_EQ(body.GetBattery(2)->GetMode(), &B::HiddenMode);
    // The orders go in battery order as each closes; the ramp starts with the third.
    EXPECT_TRUE(StepUntil([&] { return body.GetStageCounter() == 3; }, 3.0f));
    EXPECT_GT(body.GetSubModeTimer(), 0.0f);
    // A counter of 3 means that batteries 0 to 2 have had their orders, so battery 3 must not be
    // recharging yet.
    EXPECT_EQ(body.GetBattery(2)->GetMode(), &B::RechargeZazadiMode);
    EXPECT_EQ(body.GetBattery(3)->GetMode() == &B::RechargeZazadiMode, false);
    const float health = body.GetHealth();
    Step();
    EXPECT_GT(body.GetHealth(), health);
    // Thirteen seconds after the collapse it stands recharged and grown in stage two.
    EXPECT_TRUE(StepUntil([&] { return body.GetStage() == &Z::StageTwo; }, 12.0f));
    EXPECT_FLOAT_EQ(body.GetHealth(), 80.0f);
    EXPECT_FLOAT_EQ(body.GetScale(), 2.2f);
}

TEST_F(ovActorZazadiStagesTest, ABatteryDestroyedBeforeItsOrderIsPassedOverAndTheRechargeStillComes)
{
    Z& body = InPlay();
    body.SetHealth(1.0f);
    Step();
    // Battery 1 is still hidden and will be destroyed before its turn. If the sequence waited for
    // it to close, stage two would never come. The 14 seconds leave one to spare over the usual
    // thirteen.
    body.GetBattery(1)->SetHealth(0.1f);
    EXPECT_TRUE(StepUntil([&] { return body.GetStage() == &Z::StageTwo; }, 14.0f));
    EXPECT_EQ(body.GetBattery(1)->GetMode(), &B::DeadMode);
}

TEST_F(ovActorZazadiStagesTest, TheSecondRechargeLastsSevenSecondsGrowingFromTwoPointTwoToThree)
{
    Z& body = InStage(&Z::StageTwo);
    body.SetHealth(1.0f);
    Step();
    ASSERT_EQ(body.GetStage(), &Z::TwoToThreeMode);
    EXPECT_EQ(body.GetMainBattery()->GetMode(), &ovActorZazadiMainBattery::RevealMode);
    EXPECT_FALSE(StepUntil([&] { return body.GetStage() != &Z::TwoToThreeMode; }, 6.9f));
    // Just before the end the scale is almost full. Even growth would give 2.2 + 0.8 * 6.9 / 7,
    // about 2.99, which the tolerance allows.
    EXPECT_NEAR(body.GetScale(), 3.0f, 0.02f);
    EXPECT_TRUE(StepUntil([&] { return body.GetStage() == &Z::StageThree; }, 0.2f));
    // The main battery has finished opening during the recharge, without an order from the test.
    EXPECT_EQ(body.GetMainBattery()->GetMode(), &ovActorZazadiMainBattery::OpenMode);
}

TEST_F(ovActorZazadiStagesTest, StageThreeTeleportsAtOnceReleasesTheLittleZazadisAndFiresFourShots)
{
    Z& body = InStage(&Z::StageThree);
    Step();
    ASSERT_EQ(body.GetSubMode(), &Z::Phase);
    // Ring points are numbered from 1 to 8, so 0 would mean that none had been picked.
    EXPECT_NE(body.GetNewRingPoint(), 0);
    const std::vector<Z::Mode> seen = SubModes(body, 25.0f);
    // Stops the test here if the list is too short, since the checks below index up to entry 5.
    ASSERT_GE(seen.size(), 6u);
    EXPECT_EQ(seen[0], &Z::SpawnLittleZazadis);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(seen[static_cast<size_t>(i)], &Z::ShootAreaEffect);
    // After the fourth shot the cycle begins again with a teleport, which has to pick a point
    // other than the one it starts from.
    EXPECT_EQ(seen[5], &Z::Phase);
    EXPECT_NE(body.GetNewRingPoint(), body.GetOldRingPoint());
    // The teleport ends on the ring of radius 20; the little Zazadis flew out and are fading again.
    EXPECT_TRUE(StepUntil([&] { return body.GetSubMode() == nullptr; }, 5.0f));
    EXPECT_NEAR(body.GetPosition().Magnitude(), 20.0f, 0.05f);
}

TEST_F(ovActorZazadiStagesTest, ATeleportNeverPicksTheRingPointItIsAt)
{
    Z& body = InStage(&Z::StageThree);
    for (int i = 0; i < 20; ++i)
    {
        // Each call starts a teleport anew and makes a pick without any step. One good pick would
        // prove little, so it is repeated.
        body.SetSubMode(&Z::Phase);
        EXPECT_NE(body.GetNewRingPoint(), body.GetOldRingPoint());
        EXPECT_GE(body.GetNewRingPoint(), 1);
        EXPECT_LE(body.GetNewRingPoint(), 8);
    }
}

TEST_F(ovActorZazadiStagesTest, AHitWhileShootingRestartsTheCycleButNotDuringTeleportOrRelease)
{
    // Counter 1 is the teleport, 2 the release, and 3 to 6 the four shots. The rows take both
    // protected values and the first and last shot.
    const struct
    {
        int counter;
        bool restarts;
    } cases[] = {{1, false}, {2, false}, {3, true}, {6, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.counter);
        Z& body = InStage(&Z::StageThree);
        // Forced to the counter between sub-modes.
        while (body.GetStageCounter() != c.counter)
        {
            Step();
            // Ending the sub-mode at once lets the next step start the following one, so the
            // counter climbs without waiting for the real durations.
            body.SetSubMode(nullptr);
        }
        // A hit of 1 takes off only 0.3, too little to end the stage, so a counter of 0 can come
        // only from the restart.
        Hit(W::WeaponType_QuinZidoder, 1.0f);
        EXPECT_EQ(body.GetStageCounter() == 0, c.restarts);
    }
}

TEST_F(ovActorZazadiStagesTest, TheBatteryPatternsGiveTheirDelaysOnlyToClosedBatteries)
{
    Z& body = InStage(&Z::StageTwo);
    for (int i = 0; i < Z::c_batteries; ++i)
        body.GetBattery(i)->SetMode(i == 7 ? &B::DeadMode : &B::ClosedMode);
    // A value of -1 marks the battery that gets no order. The first pattern gives even batteries 0
    // and odd ones 3, the second 0.5 * i, and the third 4 - 0.5 * i, so battery 6 waits 1 second.
    const float expected[3][Z::c_batteries] = {{0.0f, 3.0f, 0.0f, 3.0f, 0.0f, 3.0f, 0.0f, -1.0f},
                                               {0.0f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f, 3.0f, -1.0f},
                                               {4.0f, 3.5f, 3.0f, 2.5f, 2.0f, 1.5f, 1.0f, -1.0f}};
    for (int pattern = 0; pattern < 3; ++pattern)
    {
        SCOPED_TRACE(pattern);
        // The previous pattern left these batteries shooting, and only closed ones take an order.
        // Battery 7 is skipped so that it stays dead.
        for (int i = 0; i < Z::c_batteries; ++i)
            if (i != 7)
                body.GetBattery(i)->SetMode(&B::ClosedMode);
        // The pattern number moves on in the step that gives the orders, so the batteries are read
        // before the first of them can finish its shot.
        EXPECT_TRUE(StepUntil([&] { return body.GetBatteryPattern() == pattern + 1; }, 8.1f));
        for (int i = 0; i < Z::c_batteries; ++i)
        {
            if (expected[pattern][i] < 0.0f)
            {
                EXPECT_EQ(body.GetBattery(i)->GetMode(), &B::DeadMode);
                continue;
            }
            EXPECT_EQ(body.GetBattery(i)->GetMode(), &B::ShootMode);
            EXPECT_FLOAT_EQ(body.GetBattery(i)->m_shootDelay, expected[pattern][i]);
        }
    }
}

TEST_F(ovActorZazadiStagesTest, TheDeathEventComesOnceAndTheCutSceneHooksFreezeAndResume)
{
    // The recorder has to be listening before the death, or the event would be missed.
    ovEvent::WaitEvent("ZazadiDeathEvent", &m_events);
    Z& body = InStage(&Z::StageThree);
    ovCutSceneInterface commands;
    body.PrepareInterface(&commands);
    // "DoCutscene" freezes the fight; "EndCutscene" goes back to stage one with the health kept.
    body.SetHealth(40.0f);
    ASSERT_EQ(ovTest::RunCommand(commands, "DoCutscene"), 1);
    EXPECT_EQ(body.GetStage(), &Z::NullMode);
    // Thirty steps would carry a circling body away from this point, so an unchanged x shows that
    // the fight is frozen.
    const mlVector3D at = body.GetPosition();
    for (int i = 0; i < 30; ++i)
        Step();
    EXPECT_FLOAT_EQ(body.GetPosition().x, at.x);
    ASSERT_EQ(ovTest::RunCommand(commands, "EndCutscene"), 1);
    EXPECT_EQ(body.GetStage(), &Z::StageOne);
    EXPECT_FLOAT_EQ(body.GetHealth(), 40.0f);

    // The cut-scene has put the fight back in stage one, where a health of 1 would lead to a
    // recharge. Only from stage three does it lead to the death.
    body.SetStage(&Z::StageThree);
    body.SetHealth(1.0f);
    // The death needs far fewer steps. The rest check that the event is not sent again while the
    // stage goes on.
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(body.GetStage(), &Z::StageDead);
    EXPECT_EQ(m_events.Count("ZazadiDeathEvent"), 1);
    // After the death a cut-scene leaves the fight over, without a second event.
    ASSERT_EQ(ovTest::RunCommand(commands, "DoCutscene"), 1);
    ASSERT_EQ(ovTest::RunCommand(commands, "EndCutscene"), 1);
    // The same two commands led back to stage one earlier. After the death EndCutscene must not do
    // so, or the fight could be won twice.
    EXPECT_EQ(body.GetStage(), &Z::StageDead);
    for (int i = 0; i < 10; ++i)
        Step();
    EXPECT_EQ(m_events.Count("ZazadiDeathEvent"), 1);
}

} // namespace zazadiStagesTest
