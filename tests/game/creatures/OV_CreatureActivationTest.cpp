// The activation of an AI creature: distance in height and on the ground, the one-step-in-seven
// spread, hits, the always flag, alerted and killed neighbours, events and a missing player.

#include "game/creatures/OV_CreatureActivation.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedAiCreature.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/OV_CreatureDB.h"

#include <gtest/gtest.h>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace activationTest
{

using ovTest::EventLog;
using ovTest::ScriptedAiCreature;
using ovTest::ScriptedBody;

constexpr float c_step = 1.0f / 30.0f;

class ovCreatureActivationTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
    }
    // Steps of the creature system until the frame count is a multiple of 7.
    static void ToFrameZero()
    {
        while (ovCreatureSystem::GetFrameCount() % 7 != 0)
            ovCreatureSystem::Update(c_step);
    }
    dkObject& NodePlacement(float proximity)
    {
        dkObject& placement = Placement(1);
        if (proximity > 0.0f)
            placement.AddData("ActivationProximity", proximity);
        return placement;
    }

    EventLog m_log;
};

// A creature that never uses sight, so that only the distance tests count.
class NoSight : public ScriptedAiCreature
{
public:
    using ScriptedAiCreature::ScriptedAiCreature;
    bool UseLOSActivation() const override { return false; }
};

TEST_F(ovCreatureActivationTest, ThePlayerWakesWithinRangeOnlyWithinTheHeightBand)
{
    const struct
    {
        mlVector3D player;
        bool wakes;
    } cases[] = {
        {{3.0f, 0.0f, 0.0f}, true},  {{3.0f, 0.0f, 0.7f}, true}, {{3.0f, 0.0f, -0.7f}, true},
        {{3.0f, 0.0f, 0.8f}, false}, {{3.0f, 0.0f, -0.8f}, false}, {{5.0f, 0.0f, 0.0f}, false},
        {{3.0f, 4.0f, 0.0f}, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.player.z);
        PlacePlayer(c.player);
        ScriptedBody body(&m_log);
        NoSight creature(&NodePlacement(4.0f), &m_log);
        creature.SetUID(0);
        creature.Initialise(&body);
        ToFrameZero();
        creature.Update(c_step);
        EXPECT_EQ(creature.GetActivation().HasBeenActivated(), c.wakes);
        EXPECT_EQ(creature.m_triggers, c.wakes ? 1 : 0);
    }
}

// The distance test runs on the step whose count matches the UID modulo 7; a hit wakes at once.
TEST_F(ovCreatureActivationTest, DistanceTestsRunOnTheirStepButAHitWakesAtOnce)
{
    PlacePlayer(mlVector3D(1.0f, 0.0f, 0.0f));
    for (int uid : {0, 3, 6, 10})
    {
        SCOPED_TRACE(uid);
        ScriptedBody body(&m_log);
        NoSight creature(&NodePlacement(4.0f), &m_log);
        creature.SetUID(uid);
        creature.Initialise(&body);
        ToFrameZero();
        int wokeAt = -1;
        for (int frame = 0; frame < 7 && wokeAt < 0; ++frame)
        {
            creature.Update(c_step);
            if (creature.GetActivation().HasBeenActivated())
                wokeAt = ovCreatureSystem::GetFrameCount() % 7;
            ovCreatureSystem::Update(c_step);
        }
        EXPECT_EQ(wokeAt, uid % 7);
    }

    PlacePlayer(mlVector3D(100.0f, 0.0f, 0.0f));
    ScriptedBody body(&m_log);
    NoSight creature(&NodePlacement(4.0f), &m_log);
    creature.SetUID(5);
    creature.Initialise(&body);
    ToFrameZero();
    body.m_hurt = true;
    creature.Update(c_step);
    EXPECT_TRUE(creature.GetActivation().HasBeenActivated());
    EXPECT_EQ(creature.m_triggers, 1);
}

TEST_F(ovCreatureActivationTest, AnAlwaysActivationStartsTheInitialAttack)
{
    dkObject& placement = Placement(1);
    AddBool(placement, "ActivationAlways", true);
    ScriptedBody body(&m_log);
    ScriptedAiCreature creature(&placement, &m_log);
    creature.Initialise(&body);
    EXPECT_TRUE(creature.GetActivation().HasBeenActivated());
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_attackMain);
    EXPECT_TRUE(body.m_alert);
    EXPECT_EQ(creature.m_triggers, 0) << "woken without a trigger";
}

// An alerted neighbour within range wakes a sleeper, but not one without a proximity value.
TEST_F(ovCreatureActivationTest, AlertedNeighboursWakeOnlyCreaturesWithAProximity)
{
    PlacePlayer(mlVector3D(100.0f, 0.0f, 0.0f));
    ovTest::RecordingCreature neighbour(nullptr, "");
    ASSERT_EQ(ovCreatureSystem::SpawnCreature(&neighbour, 0), &neighbour);
    ScriptedBody neighbourBody(&m_log);
    neighbour.Initialise(&neighbourBody);
    neighbour.PlaceAt(mlVector3D(2.0f, 0.0f, 0.0f));
    for (float proximity : {4.0f, 0.0f})
    {
        SCOPED_TRACE(proximity);
        for (bool alert : {false, true})
        {
            neighbourBody.m_alert = alert;
            ScriptedBody body(&m_log);
            NoSight creature(&NodePlacement(proximity), &m_log);
            creature.SetUID(0);
            creature.Initialise(&body);
            ToFrameZero();
            creature.Update(c_step);
            EXPECT_EQ(creature.GetActivation().HasBeenActivated(), alert && proximity > 0.0f) << alert;
        }
    }
    neighbour.SetStatus(ovCreatureBase::StatusDead, false);
}

// A kill by the player wakes a witness in range and view once, however many players are told.
TEST_F(ovCreatureActivationTest, AKillInViewWakesAWitnessOnceAndOnlyWithAProximity)
{
    ovTest::RecordingCreature killed;
    const struct
    {
        float proximity;
        mlVector3D at;
        bool wakes;
    } cases[] = {
        {4.0f, {2.0f, 0.0f, 0.0f}, true},    // ahead: the creature faces along +x
        {4.0f, {-2.0f, 0.0f, 0.0f}, false},  // behind
        {4.0f, {2.0f, 0.0f, 0.8f}, false},   // above the band
        {4.0f, {5.0f, 0.0f, 0.0f}, false},   // out of range
        {0.0f, {2.0f, 0.0f, 0.0f}, false},   // no proximity value
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.at.x);
        killed.PlaceAt(c.at);
        ScriptedBody body(&m_log);
        ScriptedAiCreature creature(&NodePlacement(c.proximity), &m_log);
        creature.Initialise(&body);
        ovEvent::TriggerEvent(ovCreatureDB::c_eventName_CKBP.c_str(), &killed);
        ovEvent::TriggerEvent(ovCreatureDB::c_eventName_CKBP.c_str(), &killed);
        EXPECT_EQ(creature.GetActivation().HasBeenActivated(), c.wakes);
        EXPECT_EQ(creature.m_triggers, c.wakes ? 1 : 0);
        // Its own death and a null creature are ignored.
        ovEvent::TriggerEvent(ovCreatureDB::c_eventName_CKBP.c_str(), &creature);
        ovEvent::TriggerEvent(ovCreatureDB::c_eventName_CKBP.c_str(), nullptr);
        EXPECT_EQ(creature.m_triggers, c.wakes ? 1 : 0);
    }
}

// Taken out of play, a creature stops listening; brought back, it listens again.
TEST_F(ovCreatureActivationTest, UninitialiseWithdrawsTheEventWaits)
{
    dkObject& placement = NodePlacement(4.0f);
    placement.AddData("ActivationEvent", kswString("Ring"));
    ScriptedBody body(&m_log);
    ScriptedAiCreature creature(&placement, &m_log);
    const int freeWaits = ovEvent::FreeWaitCount();
    creature.Initialise(&body);
    EXPECT_EQ(ovEvent::FreeWaitCount(), freeWaits - 2);
    creature.Reset();
    EXPECT_EQ(ovEvent::FreeWaitCount(), freeWaits);
    ovEvent::TriggerEvent("Ring", nullptr);
    EXPECT_FALSE(creature.GetActivation().HasBeenActivated());
    creature.Initialise(&body);
    ovEvent::TriggerEvent("Ring", nullptr);
    EXPECT_TRUE(creature.GetActivation().HasBeenActivated());
    EXPECT_EQ(creature.m_triggers, 1);
}

// Mend: with no player no distance or sight test runs, and nothing fails.
TEST_F(ovCreatureActivationTest, WithoutAPlayerNothingIsTested)
{
    ScriptedBody body(&m_log);
    ScriptedAiCreature creature(&NodePlacement(4.0f), &m_log);
    creature.SetUID(0);
    creature.Initialise(&body);
    EXPECT_TRUE(creature.GetActivation().IsSightEnabled());
    for (int frame = 0; frame < 7; ++frame)
    {
        creature.Update(c_step);
        ovCreatureSystem::Update(c_step);
    }
    EXPECT_FALSE(creature.GetActivation().HasBeenActivated());
}

} // namespace activationTest
