#pragma once
// The Dezev, boss creature of sub-level 22: an AI creature whose fight is an endless rotation of three
// attacks. Each attack orbits the boss round the player to a spot in front of them, turns it to face
// the player and runs one special attack of the body. The opening (face the player, then wait for the
// decloak) and the spoke attack are ready for a caller; nothing in the fight enters them.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovCreatureDezev;

// The state and return state every Dezev mode keeps: Reset puts both at the idle state; a callee's
// return resumes at the return state within the same step.
template <class Base, int32_t Idle>
class ovAiModeDezevStates : public Base
{
public:
    void Reset() override
    {
        m_state = Idle;
        m_returnState = Idle;
    }
    void DoReturn(float dt) override
    {
        m_state = m_returnState;
        this->Update(dt);
    }
    int32_t GetState() const { return m_state; }
    void SetState(int32_t state) { m_state = state; }

protected:
    int32_t m_state = Idle;
    int32_t m_returnState = Idle;
};

// Moves the boss round the player to the bearing (0: straight ahead of the player) at the radius.
class ovAiModeOrbitPlayer : public ovAiModeDezevStates<ovAiMode, 2>
{
public:
    // Arrival: within 5 degrees of the bearing and 0.5 of the radius.
    static constexpr float c_arrivalAngle = 0.0872665f;
    static constexpr float c_radiusBand = 0.5f;
    // The most the move target leads the boss's bearing.
    static constexpr float c_maxStep = 0.1745329f;

    void Call(ovAiMode* caller, float bearing, float radius);
    // Without a player or a body it waits in its state. Fatal in an unknown state.
    void Update(float dt) override;

    float GetBearing() const { return m_bearing; }
    float GetRadius() const { return m_radius; }

private:
    float m_radius = 0.0f;
    float m_bearing = 0.0f;
};

// The attack rotation: each return chooses the next of attack one, laser parallel and sideways pattern.
class ovAiModeDezevInitialAttack : public ovAiModeDezevStates<ovAiModeNoParams, 2>
{
public:
    static constexpr float c_openingTime = 5.0f;

    void Call(ovAiMode* caller) override;
    void Update(float dt) override;
    void SetDezev(ovCreatureDezev* dezev) { m_dezev = dezev; }
    // The rotation counter, one for every Dezev: 0 attack one, 1 laser parallel, 2 sideways pattern.
    static int32_t GetRotation() { return s_rotation; }

private:
    static int32_t s_rotation;

    float m_timer = 0.0f;
    ovCreatureDezev* m_dezev = nullptr;
};

// Two tentacle guns fire mirrored shots while the angle steps from start to end.
class ovAiModeDezevSpokeAttack : public ovAiModeDezevStates<ovAiMode, 2>
{
public:
    // Of every seven frames with both guns ready, the first four fire.
    static constexpr int32_t c_cycle = 7;
    static constexpr int32_t c_firing = 4;

    void Call(ovAiMode* caller, float start, float end, float step);
    void Update(float dt) override;

    float GetAngle() const { return m_angle; }

private:
    float m_start = 0.0f;
    float m_end = 0.0f;
    float m_step = 0.0f;
    float m_angle = 0.0f;
    int32_t m_shots = 0;
};

// The attack modes' shared part: called into state 0, back to its caller from its last state.
class ovAiModeDezevAttackBase : public ovAiModeDezevStates<ovAiModeNoParams, 5>
{
public:
    void Call(ovAiMode* caller) override;
    void SetDezev(ovCreatureDezev* dezev) { m_dezev = dezev; }

protected:
    // Orbit to the spot, face the player, run the special command until it ends; the start and end of
    // the attack and of its command traced with the step.
    void UpdateRotationAttack(float dt, float radius, int special, const char* unknownState, const char* name);

    int32_t m_spare = 0;
    ovCreatureDezev* m_dezev = nullptr;
};

// Faces the player, then returns once the body has decloaked.
class ovAiModeDezevAttackDecloak : public ovAiModeDezevAttackBase
{
public:
    void Update(float dt) override;
};

class ovAiModeDezevAttackOne : public ovAiModeDezevAttackBase
{
public:
    static constexpr float c_radius = 15.0f;
    static constexpr int c_special = 4;
    void Update(float dt) override;
};

class ovAiModeDezevAttackLaserParallel : public ovAiModeDezevAttackBase
{
public:
    static constexpr float c_radius = 10.0f;
    static constexpr int c_special = 0;
    void Update(float dt) override;
};

class ovAiModeDezevAttackSidewaysPattern : public ovAiModeDezevAttackBase
{
public:
    static constexpr float c_radius = 15.0f;
    static constexpr int c_special = 3;
    void Update(float dt) override;
};

class ovCreatureDezev : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureDezev)
public:
    static const kswString s_actorName;

    explicit ovCreatureDezev(const dkObject* placement);

    // The modes reset, the start of play, then the boss health bar shows this creature.
    void Initialise(ovActorBase* actor) override;
    // While a cut-scene plays the modes wait and only the body moves on.
    void Update(float dt) override;
    const kswString& GetActorName() const override { return s_actorName; }
    // The placement's health (50 without one), not the body's.
    float GetMaxHealth() const override;

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_initialAttack; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrol; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

    ovAiModeOrbitPlayer& GetOrbit() { return m_orbit; }
    ovAiModeDezevInitialAttack& GetInitialAttack() { return m_initialAttack; }
    ovAiModeDezevSpokeAttack& GetSpokeAttack() { return m_spokeAttack; }
    ovAiModeDezevAttackDecloak& GetDecloak() { return m_decloak; }
    ovAiModeDezevAttackOne& GetAttackOne() { return m_attackOne; }
    ovAiModeDezevAttackLaserParallel& GetLaserParallel() { return m_laserParallel; }
    ovAiModeDezevAttackSidewaysPattern& GetSidewaysPattern() { return m_sidewaysPattern; }

private:
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrol;
    ovAiModeWait m_wait;
    ovAiModeOrbitPlayer m_orbit;
    ovAiModeDezevInitialAttack m_initialAttack;
    ovAiModeDezevSpokeAttack m_spokeAttack;
    ovAiModeDezevAttackDecloak m_decloak;
    ovAiModeDezevAttackOne m_attackOne;
    ovAiModeDezevAttackLaserParallel m_laserParallel;
    ovAiModeDezevAttackSidewaysPattern m_sidewaysPattern;
};
