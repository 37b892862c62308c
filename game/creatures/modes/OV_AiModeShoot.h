#pragma once
// The shooting modes: the actor attack, which turns the creature on the spot and fires its actor's
// attacks, and the action modes built on it, which aim at the player, straight along the node's
// facing, along the right-angled direction nearest the player, or in a fan of five shots across the
// player's bearing.

#include "game/creatures/modes/OV_AiMode.h"

#include <cstdint>

// Turns on the spot and fires the actor's attack the given number of times, a wait of 1 s between
// two; with tracking both interest controls follow the player and each shot waits until the
// remaining yaw is under the tolerance, without it each shot goes when the turn has ended.
class ovAiModeActorAttack : public ovAiMode
{
public:
    static constexpr float c_radiansPerDegree = 0.0174533f;
    static constexpr float c_toleranceInDegrees = 1.0f;
    static constexpr float c_waitBetweenAttacks = 1.0f;

    ovAiModeActorAttack() { Reset(); }
    // Starts the attacks (a count of 0 or below returns on the first update); the attack number is
    // the actor's for the node's action option.
    virtual void Call(ovAiMode* caller, int32_t attackCount, bool tracking);
    void Reset() override;
    // Runs the update chosen by the call; unknown states are fatal.
    void Update(float dt) override { (this->*m_update)(dt); }
    void DoReturn(float dt) override
    {
        m_state = m_resumeState;
        Update(dt);
    }

    int32_t GetState() const { return m_state; }
    int32_t GetAttackNumber() const { return m_attackNumber; }
    int32_t GetAttacksLeft() const { return m_attacksLeft; }
    bool IsTracking() const { return m_update == &ovAiModeActorAttack::Update_WithTracking; }

private:
    void Update_WithTracking(float dt);
    void Update_WithoutTracking(float dt);
    // The state machine of both; the turn is over when the test says so.
    void Step(float dt, bool tracking);

    void (ovAiModeActorAttack::*m_update)(float) = &ovAiModeActorAttack::Update_WithoutTracking;
    int32_t m_state;
    int32_t m_resumeState;
    int32_t m_attackNumber;
    int32_t m_attacksLeft;
};

// The shape of the three aiming modes: state 0 aims and calls the actor attack for one shot, state 1
// reloads by chance or waits 1 s, state 2 returns.
class ovAiModeAimedShot : public ovAiModeActionOptionBase
{
public:
    static constexpr float c_waitAfterShot = 1.0f;
    // One draw in this many leads to a reload.
    static constexpr uint32_t c_reloadChance = 5;

    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = m_resumeState = 3; }
    void Update(float dt) override;
    void DoReturn(float dt) override
    {
        m_state = m_resumeState;
        Update(dt);
    }
    int32_t GetState() const { return m_state; }

    // Aims both interest controls at the player's first target point and calls the owner's actor
    // attack for one shot without tracking; false (nothing done) without a player.
    static bool ShootAtPlayer(ovAiMode& caller);
    // One draw of the game's sequence: one in five calls the owner's reload mode, when it has one.
    // Whether it was called.
    static bool ReloadByChance(ovAiMode& caller);

protected:
    explicit ovAiModeAimedShot(const char* unknownState) : m_unknownState(unknownState) { Reset(); }
    // Aims the interest controls and calls the actor attack; false to stay in state 0.
    virtual bool Aim() = 0;

private:
    const char* m_unknownState;
    int32_t m_state;
    int32_t m_resumeState;
};

// Action option 0.
class ovAiModeShootAtPlayer : public ovAiModeAimedShot
{
public:
    ovAiModeShootAtPlayer() : ovAiModeAimedShot("[ovAiModeShootAtPlayer::Update] - Entered an unknown state.")
    {
    }

protected:
    bool Aim() override { return ShootAtPlayer(*this); }
};

// Action option 16: along the node's facing.
class ovAiModeShootStraight : public ovAiModeAimedShot
{
public:
    static constexpr float c_aimDistance = 50.0f;
    ovAiModeShootStraight() : ovAiModeAimedShot("[ovAiModeShootStraight::Update] - Entered an unknown state.")
    {
    }

protected:
    bool Aim() override;
};

// Action option 17: along the one of the node's four right-angled directions that points nearest
// the player; of two equally near the earlier (facing, +90, +180, +270) wins.
class ovAiModeShootGridWise : public ovAiModeAimedShot
{
public:
    static constexpr float c_aimDistance = 50.0f;
    // Two directions whose yaws to the player differ by less than this are equally near: the
    // quarter turns and the yaws come from the fast angle functions, which are up to this far off.
    static constexpr float c_equalYaw = 1.0e-2f;
    ovAiModeShootGridWise() : ovAiModeAimedShot("[ovAiModeShootGridWise::Update] - Entered an unknown state.")
    {
    }

protected:
    bool Aim() override;
};

// Action option 13: five shots at the player's bearing -pi/8, -pi/16, 0, +pi/16 and +pi/8, then a
// return one step later.
class ovAiModeSuppressingFire : public ovAiModeActionOptionBase
{
public:
    static constexpr int32_t c_angleCount = 5;
    static constexpr float c_halfSpread = 0.3926991f;
    static constexpr float c_aimDistance = 100.0f;

    ovAiModeSuppressingFire() { Reset(); }
    // Fixes the fan around the player's bearing now; waits in state 0 without a player.
    void Call(ovAiMode* caller) override;
    void Reset() override
    {
        m_state = m_resumeState = 4;
        m_attackNumber = -1;
    }
    void Update(float dt) override;
    void DoReturn(float dt) override
    {
        m_state = m_resumeState;
        Update(dt);
    }

    int32_t GetState() const { return m_state; }
    int32_t GetAngleCount() const { return m_angleCount; }
    float GetAngle(int32_t index) const { return m_angles[index]; }

private:
    int32_t m_state;
    int32_t m_resumeState;
    int32_t m_attackNumber;
    int32_t m_angleCount = 0;
    // Held here, not allocated per call.
    float m_angles[c_angleCount] = {};
    int32_t m_nextAngleIndex = 0;
};
