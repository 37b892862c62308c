/*
 * Stands in for a live creature so that mode switching can be observed in order. The creature
 * holds its modes as members, makes itself their owner on construction, and hands out their
 * addresses through the GetMode overrides, some of which answer null while their flag is off. The
 * recording modes and the creature write to one shared event log, so calls and resets appear there
 * in the order they happened. Trace text goes into a separate list.
 */
#pragma once
// An AI creature of a test kind: it owns every generic mode and offers each optional one only when the
// test switches it on; the action modes it offers beyond the generic ones (shoot at the player, charge,
// squat attack, ...) are recording modes that log their calls and return after a set number of
// updates. The shooting modes and the squat and ambush attacks are the real ones, for tests to call
// directly. Its trace lines are kept, and a test may fix the node FindNextNode answers.

#include "tests/game/support/OV_EventLog.h"

#include "game/creatures/OV_CreatureAi2.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeShoot.h"
#include "game/creatures/modes/OV_AiModeSquatAmbush.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include <string>
#include <vector>

namespace ovTest
{

// An action mode that logs its call and returns after m_updatesToReturn updates (-1: never).
class RecordingMode : public ovAiModeActionOptionBase
{
public:
    RecordingMode(EventLog* log, std::string_view name) : m_log(log), m_name(name) {}
    void Call(ovAiMode* caller) override
    {
        // ReturnToCaller is given no mode, so the caller has to be handed to the base here, before
        // an Update can return.
        HaveBeenCalled(caller);
        m_log->push_back(m_name);
        m_updates = 0;
        ++m_calls;
    }
    // Restarts the wait but leaves m_calls alone, so the call count covers the mode's whole life.
    void Reset() override { m_updates = 0; }
    void Update(float dt) override
    {
        // A negative limit fails the first test, so the count never moves and the mode never
        // returns. With 3, the third Update after a Call returns; 0 and 1 both return on the
        // first. Returning does not clear the count, only Call and Reset do.
        if (m_updatesToReturn >= 0 && ++m_updates >= m_updatesToReturn)
            ReturnToCaller(dt);
    }
    void DoReturn(float) override {}
    bool IsFatalError() const override { return m_fatal; }

    int m_updatesToReturn = 1;
    bool m_fatal = false;
    int m_calls = 0;

private:
    // Not owned and used without a null check, so the log must exist for as long as the mode can
    // be called.
    EventLog* m_log;
    // A view, not a copy: the characters must outlive the mode. The creature passes string
    // literals, which do.
    std::string_view m_name;
    int m_updates = 0;
};

class ScriptedAiCreature : public ovCreatureAi2
{
public:
    explicit ScriptedAiCreature(const dkObject* placement, EventLog* log,
                                const char* actorName = "ScriptedBody")
        : ovCreatureAi2(placement), m_log(log), m_actorName(actorName), m_shoot(log, "ShootAtPlayer"),
          m_charge(log, "Charge"), m_squatAttack(log, "SquatAttack"), m_ambushAttack(log, "AmbushAttack"),
          m_jump(log, "JumpForwards"), m_preAlert(log, "PreAlert")
    {
        // Modes that are switched off get their owner too, so a test can set a flag at any later
        // time and the mode is ready for use.
        for (ovAiMode* mode : AllModes())
            mode->SetOwner(this);
    }

    const kswString& GetActorName() const override { return m_actorName; }
    void TraceMessage(const kswString& text) override
    {
        // Kept before the base sees it, so the text is recorded whatever the base does with it.
        m_traces.push_back(text.c_str());
        ovCreatureAi2::TraceMessage(text);
    }
    ovCommandNode* FindNextNode() override
    {
        // Null means "not fixed" and falls back to the base's own search, so m_fixedNext cannot be
        // used to force an answer of no node.
        return m_fixedNext != nullptr ? m_fixedNext : ovCreatureAi2::FindNextNode();
    }
    void Trigger() override
    {
        ++m_triggers;
        ovCreatureAi2::Trigger();
    }
    // Replaces the base's reset instead of extending it: only the log entry is made, and no mode's
    // Reset is called from here.
    void ResetAllModes() override { m_log->push_back("ResetAllModes"); }

    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_goto; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_trigger; }
    ovAiModeNoParams* GetModeTriggerCallbackNoActorReset() override { return &m_triggerNoReset; }
    // The flag is read at each request, so switching it affects the next request but does not stop
    // a mode that was already handed out.
    ovAiModeNoParams* GetModeAlert() override { return m_hasAlert ? &m_alertMode : nullptr; }
    ovAiModeNoParams* GetModePreAlert() override { return m_hasPreAlert ? &m_preAlert : nullptr; }
    ovAiModeNoParams* GetModeWasteTime() override { return m_hasWasteTime ? &m_wasteTime : nullptr; }
    // Answers with the recording mode; the real m_shootAtPlayer is reached only through the member
    // itself. The squat and ambush attacks below are split the same way.
    ovAiModeActionOptionBase* GetModeShootAtPlayer() override { return m_hasShoot ? &m_shoot : nullptr; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_charge; }
    ovAiModeActionOptionBase* GetModeDie() override { return &m_die; }
    ovAiModeActionOptionBase* GetModeIdle() override { return &m_idle; }
    ovAiModeActionOptionBase* GetModeSquatAttack() override { return &m_squatAttack; }
    ovAiModeActionOptionBase* GetModeAmbushAttack() override { return &m_ambushAttack; }
    ovAiModeActionOptionBase* GetModeJumpForwards() override { return &m_jump; }
    ovAiModeActionOptionBase* GetModeActivationSquatStart() override { return &m_squatStart; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }
    ovAiModeSquat* GetModeSquat() override { return &m_squat; }
    ovAiModeStandup* GetModeStandup() override { return &m_standup; }
    ovAiModeReload* GetModeReload() override { return m_hasReload ? &m_reload : nullptr; }
    ovAiModeActorAttack* GetModeActorAttack() override { return &m_actorAttack; }
    ovAiModeAmbushJump* GetModeAmbushJump() override { return &m_ambushJump; }

    // Lists the mode members whatever their flags say. A new mode member must be added here as
    // well, or the constructor leaves it without an owner. The pointers are not owned and are
    // valid only while the creature lives.
    std::vector<ovAiMode*> AllModes()
    {
        return {&m_patrolMain,
                &m_attackMain,
                &m_follow,
                &m_goto,
                &m_wasteTime,
                &m_trigger,
                &m_triggerNoReset,
                &m_alertMode,
                &m_die,
                &m_wait,
                &m_idle,
                &m_squatStart,
                &m_reload,
                &m_squat,
                &m_standup,
                &m_ambushJump,
                &m_shoot,
                &m_charge,
                &m_squatAttack,
                &m_ambushAttack,
                &m_jump,
                &m_preAlert,
                &m_actorAttack,
                &m_shootAtPlayer,
                &m_shootStraight,
                &m_shootGridWise,
                &m_suppressingFire,
                &m_squatAttackMode,
                &m_ambushAttackMode};
    }

    EventLog* m_log;
    kswString m_actorName;
    std::vector<std::string> m_traces;
    ovCommandNode* m_fixedNext = nullptr;
    int m_triggers = 0;
    // Alert and pre-alert start switched off, the other optional modes switched on.
    bool m_hasAlert = false;
    bool m_hasPreAlert = false;
    bool m_hasWasteTime = true;
    bool m_hasShoot = true;
    bool m_hasReload = true;

    ovAiModePatrolMain m_patrolMain;
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_goto;
    ovAiModeWasteTime m_wasteTime;
    ovTriggerCallback m_trigger;
    ovTriggerCallbackNoActorReset m_triggerNoReset;
    ovAiModeAlert m_alertMode;
    ovAiModeDie m_die;
    ovAiModeWait m_wait;
    ovAiModeIdle m_idle;
    ovAiModeActivationSquatStart m_squatStart;
    ovAiModeReload m_reload;
    ovAiModeSquat m_squat;
    ovAiModeStandup m_standup;
    ovAiModeAmbushJump m_ambushJump;
    RecordingMode m_shoot;
    RecordingMode m_charge;
    RecordingMode m_squatAttack;
    RecordingMode m_ambushAttack;
    RecordingMode m_jump;
    RecordingMode m_preAlert;
    ovAiModeActorAttack m_actorAttack;
    // From here down no getter override hands these modes out, though they do have the creature as
    // owner.
    ovAiModeShootAtPlayer m_shootAtPlayer;
    ovAiModeShootStraight m_shootStraight;
    ovAiModeShootGridWise m_shootGridWise;
    ovAiModeSuppressingFire m_suppressingFire;
    ovAiModeSquatAttack m_squatAttackMode;
    ovAiModeAmbushAttack m_ambushAttackMode;
};

} // namespace ovTest
