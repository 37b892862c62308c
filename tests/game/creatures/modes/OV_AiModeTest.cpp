// The mode framework (call, return, reset, unknown states) and the trigger, alert, wait and step
// modes, driven through a test creature whose body answers from a script.

#include "game/creatures/modes/OV_AiMode.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "tests/game/support/OV_CommandNodeLevel.h"
#include "tests/game/support/OV_ScriptedAiCreature.h"
#include "tests/game/support/OV_ScriptedBody.h"

#include "game/creatures/OV_CreatureActivation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// Named, not anonymous: the test files of a unit share one translation unit.
namespace aiModeTest
{

using ovTest::EventLog;
using ovTest::ScriptedAiCreature;
using ovTest::ScriptedBody;

constexpr float c_step = 1.0f / 30.0f;

class ovAiModeTest : public ovTest::CommandNodeLevel
{
protected:
    void SetUp() override
    {
        ovTest::CommandNodeLevel::SetUp();
        StartLevel({{1, 0.0f, 0.0f, 1, 1, {}}});
        m_creature = std::make_unique<ScriptedAiCreature>(&Placement(1), &m_log);
        m_creature->Initialise(&m_body);
        m_log.clear();
    }
    void TearDown() override
    {
        m_creature.reset();
        ovTest::CommandNodeLevel::TearDown();
    }

    EventLog m_log;
    ScriptedBody m_body{&m_log};
    std::unique_ptr<ScriptedAiCreature> m_creature;
};

// A caller that calls the wait and notes when it is resumed.
class Caller : public ovAiModeNoParams
{
public:
    void Call(ovAiMode* caller) override { HaveBeenCalled(caller); }
    void Reset() override {}
    void Update(float) override { ++m_updates; }
    void DoReturn(float) override { ++m_resumed; }
    int m_updates = 0;
    int m_resumed = 0;
};

TEST_F(ovAiModeTest, ACalleesReturnResumesTheCallerInTheSameStep)
{
    ScriptedAiCreature& creature = *m_creature;
    Caller caller;
    caller.SetOwner(&creature);
    caller.Call(nullptr);
    creature.m_wait.Call(&caller, 2.0f * c_step);
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_wait);
    EXPECT_EQ(creature.m_wait.GetCaller(), &caller);
    creature.Update(c_step);
    EXPECT_EQ(caller.m_resumed, 0);
    creature.Update(c_step);
    // The wait's last update and the caller's resume ran in the one step.
    EXPECT_EQ(caller.m_resumed, 1);
    EXPECT_EQ(caller.m_updates, 0);
    EXPECT_EQ(creature.GetCurrentMode(), &caller);
    EXPECT_EQ(creature.m_wait.GetTimeLeft(), -1.0f) << "reset when it returned";
    creature.Update(c_step);
    EXPECT_EQ(caller.m_updates, 1);
}

TEST_F(ovAiModeTest, AReturnedModeIsResetAndStartsAgainAtStateZero)
{
    ScriptedAiCreature& creature = *m_creature;
    Caller caller;
    caller.SetOwner(&creature);
    for (int round = 0; round < 2; ++round)
    {
        m_log.clear();
        creature.m_squat.Call(&caller);
        creature.Update(c_step);
        EXPECT_EQ(m_log, EventLog({"StartSquat"}));
        m_body.m_squat.m_active = false;
        creature.Update(c_step);
        EXPECT_EQ(creature.GetCurrentMode(), &caller);
        EXPECT_EQ(caller.m_resumed, round + 1);
    }
    // Reset, it waits for a call: an update now is an unknown state.
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            creature.m_squat.Update(c_step);
        }, "\\[ovAiModeSquat::Update\\] - Entered an unknown state.");
}

TEST_F(ovAiModeTest, AModeUpdatedBeforeAnyCallStopsWithItsMessage)
{
    ScriptedAiCreature& c = *m_creature;
    const struct
    {
        ovAiMode* mode;
        const char* message;
    } cases[] = {
        {&c.m_trigger, "ovTriggerCallback::Update - Entered an unknown state."},
        {&c.m_triggerNoReset, "\\[ovTriggerCallbackNoActorReset::Update\\] - Entered an unknown state."},
        {&c.m_alertMode, "ovAiModeAlert::Update - Entered an unknown state."},
        {&c.m_idle, "\\[ovAiModeIdle::Update\\] - Entered an unknown state."},
        {&c.m_squatStart, "\\[ovAiModeActivationSquatStart::Update\\] - Entered an unknown state."},
        {&c.m_reload, "\\[ovAiModeReload::Update\\] - Entered an unknown state."},
        {&c.m_squat, "\\[ovAiModeSquat::Update\\] - Entered an unknown state."},
        {&c.m_standup, "\\[ovAiModeStandup::Update\\] - Entered an unknown state."},
        {&c.m_ambushJump, "\\[ovAiModeAmbushJump::Update\\] - Entered an unknown state."},
        {&c.m_patrolMain, "ovAiModePatrolMain::Update - Entered an unknown state."},
        {&c.m_follow, "ovAiModeCommandNodeFollowMode::Update - Entered an unknown state."},
        {&c.m_goto, "ovAiModeGotoNextNode::Update - Entered an unknown state."},
        {&c.m_wasteTime, "ovAiModeWasteTime::Update - Entered an unknown state."},
    };
    // The patrol mode was called by Initialise: put it back into its idle state first.
    c.m_patrolMain.Reset();
    for (const auto& k : cases)
        EXPECT_DEATH(
            {
                ovTest::FatalToStderr();
                k.mode->Update(c_step);
            },
            k.message) << k.message;
    EXPECT_DEATH(
        {
            ovTest::FatalToStderr();
            c.m_patrolMain.DoReturn(c_step);
        }, "No sub mode should ever return controll to here.");
}

// Neither pre-alert nor alert: every command stopped and the initial attack started in the step.
TEST_F(ovAiModeTest, ATriggerWithoutAlertsStartsTheAttackInTheSameStep)
{
    ScriptedAiCreature& creature = *m_creature;
    creature.Trigger();
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_trigger);
    EXPECT_TRUE(creature.GetActivation().HasBeenActivated());
    creature.Update(c_step);
    EXPECT_EQ(m_log, EventLog({"ResetAllModes", "StopAllCommands"}));
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_attackMain);
    EXPECT_EQ(creature.m_trigger.GetState(), 4) << "handed over, not idle";
    // A second trigger does nothing.
    creature.Trigger();
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_attackMain);
}

// With both alerts, and a command still running: pre-alert, stop, wait, alert, attack.
TEST_F(ovAiModeTest, ATriggerRunsPreAlertWaitsForCommandsThenAlerts)
{
    ScriptedAiCreature& creature = *m_creature;
    creature.m_hasPreAlert = true;
    creature.m_hasAlert = true;
    m_body.m_anyActive = true;
    creature.Trigger();
    creature.Update(c_step);
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_preAlert);
    // The pre-alert returns after its update; the trigger goes on to stop the commands and waits.
    creature.Update(c_step);
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_trigger);
    EXPECT_EQ(creature.m_trigger.GetState(), 2);
    // A running trigger mode ignores a second call.
    creature.m_trigger.Call(nullptr);
    EXPECT_EQ(creature.m_trigger.GetState(), 2);
    creature.Update(c_step);
    EXPECT_EQ(creature.m_trigger.GetState(), 2);
    m_body.m_anyActive = false;
    creature.Update(c_step);
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_alertMode);
    m_body.m_alertCommand.m_ready = false;
    creature.Update(c_step);
    m_body.m_alertCommand.m_ready = true;
    creature.Update(c_step);
    m_body.m_alertCommand.m_active = false;
    creature.Update(c_step);
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_attackMain);
    EXPECT_EQ(m_log, EventLog({"PreAlert", "ResetAllModes", "StopAllCommands", "alert control Start", "StartAlert"}));
}

TEST_F(ovAiModeTest, TheTriggerWithoutActorResetGoesStraightToTheAttack)
{
    ScriptedAiCreature& creature = *m_creature;
    creature.m_triggerNoReset.Call(nullptr);
    creature.m_triggerNoReset.Call(nullptr); // ignored while running
    creature.Update(c_step);
    EXPECT_EQ(creature.GetCurrentMode(), &creature.m_attackMain);
    EXPECT_TRUE(m_log.empty());
}

TEST_F(ovAiModeTest, TheWaitIsStretchedByTheSpeedScale)
{
    ScriptedAiCreature& creature = *m_creature;
    Caller caller;
    caller.SetOwner(&creature);
    const struct
    {
        float scale;
        float seconds;
        int steps; // of 0.5 seconds until it returns
    } cases[] = {
        {0.5f, 1.0f, 4},
        {2.0f, 1.0f, 1},
        {1.0f, 0.0f, 1},
        {0.0f, 1.0f, 2},  // mends: no division by 0 or by a value that is no number
        {-1.0f, 1.0f, 2},
        {std::numeric_limits<float>::quiet_NaN(), 1.0f, 2},
        {std::numeric_limits<float>::infinity(), 1.0f, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scale);
        m_body.m_speedScale = c.scale;
        creature.m_wait.Call(&caller, c.seconds);
        int steps = 0;
        while (creature.GetCurrentMode() == &creature.m_wait && steps < 10)
        {
            creature.Update(0.5f);
            ++steps;
        }
        EXPECT_EQ(steps, c.steps);
    }
}

// Each step mode: waits for ready, starts its command(s), returns when the command has finished.
TEST_F(ovAiModeTest, StepModesStartTheirCommandAndReturnWhenItEnds)
{
    ScriptedAiCreature& c = *m_creature;
    ScriptedBody& b = m_body;
    Caller caller;
    caller.SetOwner(&c);
    const struct
    {
        const char* name;
        std::function<void()> call;
        ScriptedBody::Command* command;
        EventLog started;
    } cases[] = {
        {"idle", [&] { c.m_idle.Call(&caller); }, &b.m_idle, {"StartIdle"}},
        {"squat start", [&] { c.m_squatStart.Call(&caller); }, &b.m_standup, {"SetAlert", "StartStandup"}},
        {"reload", [&] { c.m_reload.Call(&caller); }, &b.m_reload, {"StartReload"}},
        {"squat", [&] { c.m_squat.Call(&caller); }, &b.m_squat, {"StartSquat"}},
        {"stand up", [&] { c.m_standup.Call(&caller); }, &b.m_standup, {"StartStandup"}},
        {"ambush true", [&] { c.m_ambushJump.Call(&caller, true); }, &b.m_ambush, {"StartAmbush true"}},
        {"ambush false", [&] { c.m_ambushJump.Call(&caller, false); }, &b.m_ambush, {"StartAmbush false"}},
    };
    int resumed = 0;
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        m_log.clear();
        k.call();
        ovAiMode* mode = c.GetCurrentMode();
        k.command->m_ready = false;
        c.Update(c_step);
        EXPECT_TRUE(m_log.empty());
        k.command->m_ready = true;
        c.Update(c_step);
        EXPECT_EQ(m_log, k.started);
        c.Update(c_step);
        EXPECT_EQ(c.GetCurrentMode(), mode) << "runs while the command is active";
        k.command->m_active = false;
        c.Update(c_step);
        EXPECT_EQ(c.GetCurrentMode(), &caller);
        EXPECT_EQ(caller.m_resumed, ++resumed);
    }
    EXPECT_EQ(b.m_idleType, ActorIdle_Both);
    EXPECT_FALSE(b.m_ambushDirection) << "waited on the direction it jumped";
}

// The die mode takes the creature out of play without kill credit and never becomes current.
TEST_F(ovAiModeTest, TheDieModeEndsTheCreatureWithoutCredit)
{
    ScriptedAiCreature& creature = *m_creature;
    ovMetaGameStatistics& statistics =
        ovMetaGameTransientData::GetStatisticsInstance(ovMetaGameStatisticsType_SubLevel, 0);
    const uint32_t killed = statistics.GetEnemiesKilled();
    ovAiMode* before = creature.GetCurrentMode();
    creature.m_die.Call(before);
    EXPECT_EQ(creature.GetStatus(), ovCreatureBase::StatusInactive);
    EXPECT_EQ(statistics.GetEnemiesKilled(), killed);
    EXPECT_NE(creature.GetCurrentMode(), &creature.m_die);
}

} // namespace aiModeTest
