#pragma once
// The Zoror carries a bomb to the player. Its evasive move turns its back on the player with a short
// turn-away animation, runs to the target with random left and right side-steps every 1.5 to 3
// seconds while far, and once near leaps forwards at the next right cue of the run. Side-steps and
// the leap begin only at the run's cue times, and a side-step hands back to the run at the other
// foot's cue, so the poses join. The leap command is a stand-alone jump after whose landing the
// bomb should go off. Both keep the body on or above the collision scene's ground.

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/creatures/OV_ScriptRoutines.h"

#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationController;

struct ovZororMoveEvasiveStaticData
{
    const char* m_leftStepControllerName = nullptr;
    const char* m_rightStepControllerName = nullptr;
    float m_sideStepSidewaysSpeed = 0.0f; // distance per second
    float m_sideStepForwardSpeed = 0.0f;
    float m_leftCueTime = 0.0f;           // run time a left step begins at, and a right one hands back at
    float m_rightCueTime = 0.0f;          // run time a right step or the leap begins at
    const char* m_runControllerName = nullptr;
    float m_runSpeed = 0.0f;              // distance per second at scale 1
    float m_turnRate = 0.0f;              // radians per second while running
    float m_speedFactor = 1.0f;           // on run speed, turn rate and the run's playback speed
    int32_t m_footstepSound = 0;          // 0: none
    float m_footstepTime1 = 0.0f;
    float m_footstepTime2 = 0.0f;
    const char* m_turnAwayControllerName = nullptr;
    const char* m_leapControllerName = nullptr;
    float m_leapForwardSpeed = 0.0f;
    float m_leapTime = 0.0f;              // time in the leap animation at which the leap ends
    ovActorBase* m_actor = nullptr;       // health and ground helper
};

class ovZororMoveEvasive : public ovMoveBase
{
public:
    enum State : int32_t
    {
        State_Idle = 0,
        State_TurningAway = 1,
        State_Running = 2,
        State_LeftStep = 3,
        State_RightStep = 4,
        State_Leaping = 5,
        State_LeapFinished = 6,
    };

    static constexpr float c_nearDistanceSquared = 30.0f;
    static constexpr int c_startSound = 75;

    // Fatal when one of the five animations is missing.
    ovZororMoveEvasive(bkAnimationActor* actor, const ovZororMoveEvasiveStaticData* data);

    // The mode, the cue triggers, then the side-step and leap choices of the run.
    void Update(float dt) override;
    // Stops the five animations; idle, speed scale 0.
    void SnapStop() override;
    bool IsActive() override { return m_state != State_Idle; }
    bool IsMoving() override { return m_state != State_Idle; }
    // Always true. From idle it turns away from the player first; a near start clears the long-move
    // flag, so the run ends in a leap.
    bool Start(const mlVector3D& target, float speedScale, float turnScale) override;
    void Stop() override { SnapStop(); }
    float HowCloseAreWeToOurMovePositionSquared() override;

    // An ordinary run: no side-steps and no leap. Only construction clears it otherwise.
    void SetPlainRun(bool plainRun) { m_plainRun = plainRun; }

    State GetState() const { return m_state; }
    bool IsLongMove() const { return m_longMove; }
    int32_t GetSideBalance() const { return m_sideBalance; }
    float GetSideStepTimer() const { return m_sideStepTimer; }
    bool IsTurningAwayToTheLeft() const { return m_turnLeft; }
    float GetTurnAwayRate() const { return m_turnAwayRate; }

private:
    using Mode = void (ovZororMoveEvasive::*)(float);

    void NullMode(float) {}
    void StartMovingMode(float dt);
    void MovingMode(float dt);
    void LeftSideStepMode(float dt);
    void RightSideStepMode(float dt);
    void LeapMode(float dt);

    // Sound, turn-away animation, state 1.
    void BeginTurnAway();
    // The angle between the body's back and the way to the player, on the ground plane.
    float BackToPlayerAngle() const;
    void ChooseTurnAway();
    void SideStep(bool left);
    void EndSideStep(bkAnimationController* step, float resumeTime);
    void RestartRun(float time);
    float DrawSideStepTime() const;

    State m_state = State_Idle;
    Mode m_mode = &ovZororMoveEvasive::NullMode;
    const ovZororMoveEvasiveStaticData* m_data;
    bkAnimationController* m_run;
    bkAnimationController* m_leftStep;
    bkAnimationController* m_rightStep;
    bkAnimationController* m_turnAway;
    bkAnimationController* m_leap;
    ovAnimationTimeTrigger m_footstep1;
    ovAnimationTimeTrigger m_footstep2;
    ovAnimationTimeTrigger m_leftCue;
    ovAnimationTimeTrigger m_rightCue;
    ovAnimationTimeTrigger m_leapEnd;
    float m_speedScale = 1.0f;
    float m_turnScale = 1.0f;
    mlVector3D m_target{0.0f, 0.0f, 0.0f};
    float m_stepLength;
    float m_nearDistanceSquared = c_nearDistanceSquared;
    bool m_longMove = true;
    float m_sideStepTimer;
    bool m_lastSideLeft = true;
    int32_t m_sideBalance = 0;
    float m_leapTimeElapsed = 0.0f;
    float m_turnAwayRate = 0.0f;
    bool m_turnLeft = false;
    bool m_plainRun = false;
    uint32_t m_startSound = 0;
    ovScriptRoutines::ovHeightMapResultHelper m_ground;
};

struct ovZororLeapStaticData
{
    bkAnimationActor* m_actor = nullptr; // required
    const char* m_leapControllerName = nullptr;
    float m_playbackSpeed = 1.0f;
    float m_forwardSpeed = 0.0f;
    float m_risingSpeed = 0.0f;
    float m_leapTime = 0.0f;             // time in the leap animation at which it lands
};

class ovZororLeap : public ovJumpBase
{
public:
    // Fatal without an animation actor or without the leap animation.
    explicit ovZororLeap(const ovZororLeapStaticData* data);

    // One step of the arc while the leap plays; on landing the animation stops and the bomb is due.
    void Update(float dt) override;
    void SnapStop() override;
    bool IsActive() override;
    bool IsMoving() override { return IsActive(); }
    // Always true; a leap already playing goes on. Every leap starts its arc afresh.
    bool Start(float) override;
    void Stop() override { SnapStop(); }

    bool ShouldDetonateBomb() const { return m_bomb; }
    void Reset() { m_bomb = false; }

private:
    const ovZororLeapStaticData* m_data;
    bkAnimationController* m_leap = nullptr;
    ovAnimationTimeTrigger m_landing;
    float m_leapTimeElapsed = 0.0f;
    float m_fallTime = 0.0f;
    float m_fallHeight = 0.0f;
    bool m_bomb = false;
    ovScriptRoutines::ovHeightMapResultHelper m_ground;
};
