#pragma once
// A creature's body driven by a script: the test sets whether each command is ready and active, the
// health, death and hurt answers, the speed scale and the distance left to the move's target; the
// body writes every command it is given into the shared log. A started command becomes active. A
// body of a kind with a class of its own is scripted through ScriptedBodyOn<that class>.

#include "tests/game/support/OV_RecordingBody.h"

#include "game/actors/commands/OV_CommandBase.h"

#include <vector>

namespace ovTest
{

template <class Base>
class ScriptedBodyOn : public RecordingBodyOn<Base>
{
public:
    using RecordingBodyOn<Base>::m_log;

    // Whether a command can start now and whether it still runs.
    struct Command
    {
        bool m_ready = true;
        bool m_active = false;
    };

    // The alert command handed out by GetAlertControl.
    class Alert : public ovAlertBase
    {
    public:
        explicit Alert(EventLog* log) : m_log(log) {}
        void Update(float) override {}
        void SnapStop() override {}
        bool IsActive() override { return false; }
        bool IsMoving() override { return false; }
        bool Start() override
        {
            m_log->push_back("alert control Start");
            return true;
        }
        void Stop() override {}

    private:
        EventLog* m_log;
    };

    // An interest control whose remaining yaw is the script's.
    class Control : public ovActorInterestPointInfo2Wrapper
    {
    public:
        Control(ovActorInterestPointInfo2* interest, const float* yaw)
            : ovActorInterestPointInfo2Wrapper(interest), m_yaw(yaw)
        {
        }
        float HowCloseToTargetOrientation_AxisZ() override { return *m_yaw; }

    private:
        const float* m_yaw;
    };

    explicit ScriptedBodyOn(EventLog* log) : RecordingBodyOn<Base>(log), m_alertControl(log) {}

    void Update(float) override { ++m_updates; }
    float GetHealth() const override { return m_health; }
    bool IsDead() const override { return m_dead; }
    bool WasHurtLastFrame() const override { return m_hurt; }
    float GetGlobalSpeedScale() override { return m_speedScale; }

    void StopAllCommands() override { m_log->push_back("StopAllCommands"); }
    bool IsAnyCommandActive() override { return m_anyActive; }

    void SetAlert(bool alert, bool) override
    {
        m_alert = alert;
        m_log->push_back("SetAlert");
    }
    bool IsAlert() override { return m_alert; }
    void StartAlert() override { Start(m_alertCommand, "StartAlert"); }
    ovAlertBase* GetAlertControl() override { return &m_alertControl; }
    bool IsAlertActive() override { return m_alertCommand.m_active; }
    bool IsAlertReady() override { return m_alertCommand.m_ready; }

    void StartMove(const mlVector3D& target) override
    {
        m_moveTarget = target;
        Start(m_move, "StartMove");
    }
    void StopMove() override
    {
        m_move.m_active = false;
        m_log->push_back("StopMove");
    }
    bool IsMoveActive() override { return m_move.m_active; }
    bool IsMoveReady() override { return m_move.m_ready; }
    float HowCloseAreWeToOurMoveCommandPositionSquared() override { return m_moveLeftSquared; }

    void StartSquat() override { Start(m_squat, "StartSquat"); }
    bool IsSquatActive() override { return m_squat.m_active; }
    bool IsSquatReady() override { return m_squat.m_ready; }
    void StartStandup() override { Start(m_standup, "StartStandup"); }
    bool IsStandupActive() override { return m_standup.m_active; }
    bool IsStandupReady() override { return m_standup.m_ready; }
    void StartReload() override { Start(m_reload, "StartReload"); }
    bool IsReloadActive() override { return m_reload.m_active; }
    bool IsReloadReady() override { return m_reload.m_ready; }
    // The ambush answers only for the direction it was last asked about; the log names the direction.
    void StartAmbush(bool direction) override
    {
        m_ambushDirection = direction;
        Start(m_ambush, direction ? "StartAmbush true" : "StartAmbush false");
    }
    bool IsAmbushActive(bool direction) override
    {
        return direction == m_ambushDirection && m_ambush.m_active;
    }
    bool IsAmbushReady(bool direction) override
    {
        m_ambushDirection = direction;
        return m_ambush.m_ready;
    }
    void StartIdle(ActorIdleType type) override
    {
        m_idleType = type;
        Start(m_idle, "StartIdle");
    }
    void StopIdle() override
    {
        m_idle.m_active = false;
        m_log->push_back("StopIdle");
    }
    bool IsIdleActive() override { return m_idle.m_active; }
    bool IsIdleReady() override { return m_idle.m_ready; }
    // One attack command serves every attack number; the numbers started are kept in order.
    void StartAttack(int attack) override
    {
        m_attacksStarted.push_back(attack);
        Start(m_attack, "StartAttack");
    }
    bool IsAttackActive(int) override { return m_attack.m_active; }
    bool IsAttackReady(int) override { return m_attack.m_ready; }
    bool IsTrackingAttack(int) override { return m_trackingAttack; }
    // The action option's attack number.
    int GetAttackNumber(int) override { return m_attackNumber; }
    // The log names the tracking flag.
    void StartTurnOnSpot(bool tracking) override
    {
        Start(m_turnOnSpot, tracking ? "StartTurnOnSpot true" : "StartTurnOnSpot false");
    }
    void StopTurnOnSpot() override
    {
        m_turnOnSpot.m_active = false;
        m_log->push_back("StopTurnOnSpot");
    }
    bool IsTurnOnSpotActive() override { return m_turnOnSpot.m_active; }
    // The log names the specific action's number.
    void StartSpecific(int specific) override
    {
        m_specific.m_active = true;
        m_log->push_back(specific == 1 ? "StartSpecific 1" : "StartSpecific");
    }
    void StopSpecific(int specific) override
    {
        m_specific.m_active = false;
        m_log->push_back(specific == 1 ? "StopSpecific 1" : "StopSpecific");
    }
    bool IsSpecificActive(int) override { return m_specific.m_active; }
    bool IsTurnOnSpotReady() override { return m_turnOnSpot.m_ready; }
    // The turn control and target control 0 (every index).
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override { return &m_turnControl; }
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int) override { return &m_targetControl; }

    float m_health = 10.0f;
    bool m_dead = false;
    bool m_hurt = false;
    bool m_alert = false;
    bool m_anyActive = false;
    float m_speedScale = 1.0f;
    float m_moveLeftSquared = 100.0f;
    mlVector3D m_moveTarget{0.0f, 0.0f, 0.0f};
    bool m_ambushDirection = true;
    ActorIdleType m_idleType = ActorIdle_Alert;
    bool m_trackingAttack = false;
    int m_attackNumber = 0;
    std::vector<int> m_attacksStarted;
    int m_updates = 0;
    Command m_alertCommand;
    Command m_move;
    Command m_squat;
    Command m_standup;
    Command m_reload;
    Command m_ambush;
    Command m_idle;
    Command m_attack;
    Command m_turnOnSpot;
    Command m_specific;
    Alert m_alertControl;
    // The yaw the turn control reports left to turn.
    float m_remainingYaw = 0.0f;
    ovActorInterestPointInfo2 m_turnInterest;
    ovActorInterestPointInfo2 m_targetInterest;
    Control m_turnControl{&m_turnInterest, &m_remainingYaw};
    Control m_targetControl{&m_targetInterest, &m_remainingYaw};

private:
    void Start(Command& command, std::string_view what)
    {
        command.m_active = true;
        m_log->push_back(what);
    }
};

using ScriptedBody = ScriptedBodyOn<ovActorBase>;

} // namespace ovTest
