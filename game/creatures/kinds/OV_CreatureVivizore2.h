#pragma once
// The Vivizore: a small ground enemy that hunts in packs. Out of reach it runs with one of the two
// shared flocks that orbit the player; when its flock lets it go it charges, faces the player at close
// range, leaps at it and rejoins the flock. A boss can spawn Vivizores crouched: they stand up and go
// straight into the charge.

#include "game/creatures/kinds/OV_CreatureAiKind.h"
#include "game/creatures/modes/OV_AiModeNodeFollow.h"
#include "game/creatures/modes/OV_AiModeTrigger.h"

#include "support/KSW_String.h"

#include <cstdint>

class ovCreatureBase;
class ovVivizoreBoid;
class ovVivizoreBoidGroup;

// The boss-spawned start: stand up, then the charge of action option 5.
class ovAiModeVivizoreSpawnedByBoss : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_WaitToStand = 0,
        State_Standing = 1,
        State_Reset = 2,
    };

    void Call(ovAiMode* caller) override;
    void Reset() override { m_state = State_Reset; }
    // Fatal after a Reset without a Call.
    void Update(float dt) override;
    void DoReturn(float) override {}

    int32_t GetState() const { return m_state; }

private:
    int32_t m_state = State_Reset;
};

// The flock charge: run with the flock, charge when released, face, leap, rejoin. It never returns
// by itself. Every one owns a boid; the first made creates the two shared flocks, the last destroyed
// takes them down.
class ovAiModeVivizoreChargeUsingBoids : public ovAiModeActionOptionBase
{
public:
    enum State : int32_t
    {
        State_Run = 0,
        State_Face = 1,
        State_Attack = 2,
        State_Rejoin = 4,
        State_Reset = 6,
    };
    // Closer than 3 units (flat, squared) is near.
    static constexpr float c_nearSquared = 9.0f;
    static constexpr float c_rejoinTime = 5.0f;

    ovAiModeVivizoreChargeUsingBoids();
    ~ovAiModeVivizoreChargeUsingBoids() override;
    ovAiModeVivizoreChargeUsingBoids(const ovAiModeVivizoreChargeUsingBoids&) = delete;
    ovAiModeVivizoreChargeUsingBoids& operator=(const ovAiModeVivizoreChargeUsingBoids&) = delete;

    // Runs from where the creature stands and faces, its boid active in the smaller flock (flock 0
    // on a tie).
    void Call(ovAiMode* caller) override;
    // The boid inactive and out of both flocks.
    void Reset() override;
    // Fatal after a Reset without a Call.
    void Update(float dt) override;
    void DoReturn(float dt) override;

    int32_t GetState() const { return m_state; }
    int32_t GetResumeState() const { return m_resumeState; }
    float GetRejoinTimer() const { return m_rejoinTimer; }
    ovVivizoreBoid* GetBoid() const { return m_boid; }
    ovCreatureBase* GetPlayer() const { return m_player; }

    // Flock 0 or 1; null while no charge mode exists.
    static ovVivizoreBoidGroup* GetFlock(int index);
    static int32_t GetReferenceCount() { return s_referenceCount; }

    static ovVivizoreBoidGroup** s_boidGroup;
    static int32_t s_referenceCount;

private:
    int32_t m_state = State_Reset;
    int32_t m_resumeState = State_Reset;
    ovCreatureBase* m_player = nullptr;
    ovVivizoreBoid* m_boid;
    float m_rejoinTimer = 0.0f;
};

class ovCreatureVivizore2 : public ovCreatureAiKind
{
    OV_CREATURE_TYPE(ovCreatureVivizore2)
public:
    static const kswString s_actorName;

    explicit ovCreatureVivizore2(const dkObject* placement);

    // Every mode reset, then both trigger callbacks, then the AI creature's start of play.
    void Initialise(ovActorBase* actor) override;
    // Attack main, follow, go-to-next-node, patrol main, squat start, charge, wait, boss spawn.
    void ResetAllModes() override;
    const kswString& GetActorName() const override { return s_actorName; }

    ovAiModeNoParams* GetModeCommandNodeFollow() override { return &m_follow; }
    ovAiModeNoParams* GetModeGotoNextNode() override { return &m_gotoNextNode; }
    ovAiModeNoParams* GetModeInitialAttack() override { return &m_attackMain; }
    ovAiModeNoParams* GetModeInitialPatrol() override { return &m_patrolMain; }
    ovAiModeNoParams* GetModeTriggerCallback() override { return &m_triggerCallback; }
    ovAiModeNoParams* GetModeTriggerCallbackNoActorReset() override { return &m_triggerCallbackNoActorReset; }
    ovAiModeActionOptionBase* GetModeActivationSquatStart() override { return &m_squatStart; }
    ovAiModeActionOptionBase* GetModeCharge() override { return &m_charge; }
    ovAiModeActionOptionBase* GetModeSpawnedByBoss() override { return &m_spawnedByBoss; }
    ovAiModeWait* GetModeWait() override { return &m_wait; }

    ovAiModeVivizoreChargeUsingBoids& GetFlockCharge() { return m_charge; }
    ovAiModeVivizoreSpawnedByBoss& GetSpawnedByBoss() { return m_spawnedByBoss; }

private:
    ovAiModeAttackMain m_attackMain;
    ovAiModeCommandNodeFollowMode m_follow;
    ovAiModeGotoNextNode m_gotoNextNode;
    ovAiModePatrolMain m_patrolMain;
    ovTriggerCallback m_triggerCallback;
    ovTriggerCallbackNoActorReset m_triggerCallbackNoActorReset;
    ovAiModeActivationSquatStart m_squatStart;
    ovAiModeVivizoreChargeUsingBoids m_charge;
    ovAiModeVivizoreSpawnedByBoss m_spawnedByBoss;
    ovAiModeWait m_wait;
};
