#pragma once
// What an enemy does while it waits for the player: it turns on the spot to face the player (the turn
// animation timed to the angle), settles into its relaxed pose and, after each quiet spell, plays one
// of its fidgets at random. A smooth stop plays the relax animation backwards into the alert stance.
//
// The actor owns the record and keeps it as long as the command.

#include "game/actors/commands/OV_CommandBase.h"

#include "support/KSW_String.h"

class bkAnimationController;

class ovWaitingIdleStaticData
{
public:
    static constexpr int c_fidgetCount = 3;

    const kswString* m_turnAnimName = nullptr; // none: no turn
    const kswString* m_relaxAnimName = nullptr;
    const kswString* m_fidgetAnimNames[c_fidgetCount] = {}; // each optional
    ovActorBase* m_actor = nullptr;
    float m_turnSpeed = 1.0f;    // times the actor's global speed scale
    float m_maxTurnSpeed = 3.0f; // reached for a turn of pi
    float m_fidgetDelay = 2.0f;  // seconds of quiet before each fidget
};

class ovWaitingIdle : public ovCommandBase
{
public:
    // The player within this angle of the facing needs no turn.
    static constexpr float c_facingTolerance = 0.0137078f;
    static constexpr float c_relaxTweenTime = 0.15f;
    static constexpr float c_fidgetFadeTime = 0.1f;

    // Finds the animations on the actor's model. Fatal: "ovWaitingIdle::ovWaitingIdle no static
    // data\n", "ovWaitingIdle::ovWaitingIdle no actorBase\n".
    explicit ovWaitingIdle(const ovWaitingIdleStaticData* data);

    // Nothing advances while the actor's health is 0 or less.
    void Update(float dt) override;
    // The turn and the relax animation stop (the relax one at speed 1, unpaused); fidgets play out.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovWaitingIdle::Mode_Null; }
    bool IsMoving() override { return false; }
    // Turns towards the player, or relaxes at once when facing it. Always true.
    virtual bool Start();
    // Resting or between fidgets: the fidgets fade and the relax animation plays backwards before
    // the command ends; otherwise a snap stop.
    void SmoothStop();

    bool IsTurning() const { return m_mode == &ovWaitingIdle::Mode_Turning; }
    bool IsRelaxing() const { return m_mode == &ovWaitingIdle::Mode_Relax; }
    bool IsResting() const { return m_mode == &ovWaitingIdle::Mode_Idle || m_mode == &ovWaitingIdle::Mode_IdleDelay; }
    bool IsStoppingSmoothly() const { return m_mode == &ovWaitingIdle::Mode_Alert; }
    float GetTurnSpeed() const { return m_turnSpeed; }
    float GetTurnRate() const { return m_turnRate; }

private:
    using Mode = void (ovWaitingIdle::*)(float);

    void StartTurn(float angle);
    void StartRelax();
    // The player's position; the body's own without a player.
    mlVector3D PlayerPosition() const;

    void Mode_Null(float) {}
    void Mode_Turning(float dt);
    void Mode_Relax(float dt);
    void Mode_Idle(float);
    void Mode_IdleDelay(float dt);
    void Mode_Alert(float dt);

    Mode m_mode = &ovWaitingIdle::Mode_Null;
    const ovWaitingIdleStaticData* m_staticData;
    bkAnimationController* m_turnAnim = nullptr;
    bkAnimationController* m_relaxAnim = nullptr;
    bkAnimationController* m_fidgetAnims[ovWaitingIdleStaticData::c_fidgetCount] = {};
    float m_turnSpeed = 0.0f;
    float m_turnRate = 0.0f; // radians per second
    float m_delayTimer = 0.0f;
};
