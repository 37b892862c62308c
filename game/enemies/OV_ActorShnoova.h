#pragma once
// The Shnoova's body: a biped alien whose three attacks blend in a firing pose and sweep five bursts
// of flame across the player. It patrols, runs when alert, leaps sideways out of ambush, crouches and
// pops up, fidgets while it waits and bursts in goop when it dies. The walking and running paces are
// drawn once per body.

#include "game/enemies/OV_ActorPatrolAndAlertRules.h"

#include <cstdint>

class ovActorTarget;
class ovActorWeaponExplicitAim;
struct ovActorWeaponStaticData;
class ovAlertSimple;
class ovAlertSimpleStaticData;
class ovAmbushSimple;
class ovAmbushSimpleStaticData;
class ovAttackFlameThrower;
struct ovAttackFlameThrowerStaticData;
class ovDeathDelayedGoop;
class ovDeathDelayedGoopStaticData;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovIdleAnims;
class ovMoveBiped;
class ovMoveBipedStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovSimpleAnim;
class ovSimpleAnimStaticData;
class ovSquatSimple;
class ovSquatSimpleStaticData;
class ovStandupSimple;
class ovStandupSimpleStaticData;
class ovWaitingIdle;
class ovWaitingIdleStaticData;

class ovActorShnoova : public ovActorPatrolAndAlertRules
{
public:
    static constexpr int32_t c_attackCount = 3;
    static constexpr int32_t c_crouchedActionOption = 14;
    static constexpr float c_turnRate = 376.99112f;

    // Builds the model, the records and the commands in their update order: the three flame
    // throwers, hit, death, the move of the alertness, idle, waiting idle, squat, stand-up, left and
    // right leap, turn, alert, reload.
    ovActorShnoova();
    ~ovActorShnoova() override;

    static ovActorBase* Make() { return new ovActorShnoova; }

    // In play and alive with the gun armed; crouched for action option 14.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    void Uninitialise() override;

    // Option 8: 0; options 0, 5, 9 and 10: 0 to 2 at random (one draw); others 0.
    int GetAttackNumber(int option) override;
    // The target into the gun's aim, then flame thrower 0, 1, or 2 for any other number; no
    // readiness test.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting, not moving, a fire request in hand and the attack not running.
    bool IsAttackReady(int attack) override;


    // Started without a readiness test; a smooth stop unless snapped.
    void StartWaitingIdle() override;
    void StopWaitingIdle(bool snap) override;
    bool IsWaitingIdleActive() override;
    bool IsWaitingIdleReady() override;

    // The left (true) or right leap, when nothing else runs and it does not.
    void StartAmbush(bool left) override;
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    bool IsAmbushReady(bool left) override;

    ovDeathBase* GetDeathCommand() override;

    ovAttackFlameThrower* GetAttack(int index) const { return m_attacks[index]; }
    const ovAttackFlameThrowerStaticData* GetAttackRecord(int index) const { return m_attackRecords[index]; }
    ovActorWeaponExplicitAim* GetWeapon() const { return m_weapon; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovDeathDelayedGoop* GetDeath() const { return m_death; }
    const ovMoveBipedStaticData* GetAlertMoveRecord() const { return m_alertMoveRecord; }
    const ovMoveBipedStaticData* GetPatrolMoveRecord() const { return m_patrolMoveRecord; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovWaitingIdle* GetWaitingIdle() const { return m_waitingIdle; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovAmbushSimple* GetLeap(bool left) const { return left ? m_leftLeap : m_rightLeap; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovSimpleAnim* GetReload() const { return m_reload; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }

private:
    ovAttackFlameThrower* PickAttack(int attack) const;

    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovActorWeaponStaticData* m_weaponRecord = nullptr;
    ovActorWeaponExplicitAim* m_weapon = nullptr;
    ovActorTarget* m_target = nullptr;
    ovAttackFlameThrowerStaticData* m_attackRecords[c_attackCount] = {};
    ovAttackFlameThrower* m_attacks[c_attackCount] = {};
    ovHitReactSimpleAnimStaticData* m_hitRecord = nullptr;
    ovHitReactSimpleAnim* m_hit = nullptr;
    ovDeathDelayedGoopStaticData* m_deathRecord = nullptr;
    ovDeathDelayedGoop* m_death = nullptr;
    ovMoveBipedStaticData* m_alertMoveRecord = nullptr;
    ovMoveBipedStaticData* m_patrolMoveRecord = nullptr;
    ovIdleAnims* m_idle = nullptr; // owns its record
    ovWaitingIdleStaticData* m_waitingIdleRecord = nullptr;
    ovWaitingIdle* m_waitingIdle = nullptr;
    ovSquatSimpleStaticData* m_squatRecord = nullptr;
    ovSquatSimple* m_squat = nullptr;
    ovStandupSimpleStaticData* m_standupRecord = nullptr;
    ovStandupSimple* m_standup = nullptr;
    ovAmbushSimpleStaticData* m_leftLeapRecord = nullptr;
    ovAmbushSimple* m_leftLeap = nullptr;
    ovAmbushSimpleStaticData* m_rightLeapRecord = nullptr;
    ovAmbushSimple* m_rightLeap = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    ovAlertSimpleStaticData* m_alertRecord = nullptr;
    ovSimpleAnimStaticData* m_reloadRecord = nullptr;
    ovSimpleAnim* m_reload = nullptr;
};
