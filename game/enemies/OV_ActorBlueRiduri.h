#pragma once
// The BlueRiduri's body: a biped alien with a laser gun, fired in single shots from three poses or in
// a burst from a machine-gun pose that follows its target. Its ambushes come in pairs: out to one side
// with a leap or a tumble and, at the next request, back the other way (a tumble back turning first,
// so that it runs back along the line of the first). Otherwise it patrols, runs when alert, crouches
// and pops up, fidgets while it waits and bursts in goop when it dies.

#include "game/enemies/OV_ActorPatrolAndAlertRules.h"

#include <cstdint>

class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAlertSimple;
class ovAlertSimpleStaticData;
class ovAmbushBase;
class ovAmbushRoll;
class ovAmbushRollStaticData;
class ovAmbushSimple;
class ovAmbushSimpleStaticData;
class ovAttackLoopingGun;
struct ovAttackLoopingGunStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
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

class ovActorBlueRiduri : public ovActorPatrolAndAlertRules
{
public:
    static constexpr int32_t c_shotCount = 3; // single-shot poses
    static constexpr int32_t c_crouchedActionOption = 14;
    static constexpr float c_turnRate = 376.99112f;

    // Builds the model, the records and the commands in their update order: the three shots, the
    // burst, hit, death, the move of the alertness, idle, waiting idle, squat, stand-up, left and
    // right leap, left and right tumble, turn, alert, reload. The walking and running paces are drawn
    // here; the hit flash is blue.
    ovActorBlueRiduri();
    ~ovActorBlueRiduri() override;

    static ovActorBase* Make() { return new ovActorBlueRiduri; }

    // In play and alive with the gun armed; the shots of each single shot from the creature's
    // "ClipSize" (1 without); crouched for action option 14.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    void Uninitialise() override;

    // Option 8: 0; options 0, 9 and 10: 0 to 3 at random (one draw); others 0.
    int GetAttackNumber(int option) override;
    // The target into the gun's aim, then shot 0, 1 or 2, or the burst for any other number; no
    // readiness test.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting, not moving, a fire request in hand and the attack not running.
    bool IsAttackReady(int attack) override;
    // The burst follows its target.
    bool IsTrackingAttack(int attack) override;

    // At once, without a readiness test.
    void StartIdle(ActorIdleType type) override;

    void StartWaitingIdle() override;
    void StopWaitingIdle(bool snap) override;
    bool IsWaitingIdleActive() override;
    bool IsWaitingIdleReady() override;

    // When ready: the pending return when one is due (whatever side is named), else a coin picks the
    // tumble or the leap to the side and makes the other side's of the same kind pending.
    void StartAmbush(bool left) override;
    // Both of the side.
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    // Nothing else runs than the side's tumble or than its leap, and not both of them.
    bool IsAmbushReady(bool left) override;

    ovDeathBase* GetDeathCommand() override;

    ovAttackSimpleGun* GetShot(int index) const { return m_shots[index]; }
    const ovAttackSimpleGunStaticData* GetShotRecord(int index) const { return m_shotRecords[index]; }
    ovAttackLoopingGun* GetBurst() const { return m_burst; }
    const ovAttackLoopingGunStaticData* GetBurstRecord() const { return m_burstRecord; }
    ovActorWeapon* GetWeapon() const { return m_weapon; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovDeathDelayedGoop* GetDeath() const { return m_death; }
    const ovMoveBipedStaticData* GetAlertMoveRecord() const { return m_alertMoveRecord; }
    const ovMoveBipedStaticData* GetPatrolMoveRecord() const { return m_patrolMoveRecord; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovWaitingIdle* GetWaitingIdle() const { return m_waitingIdle; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovAmbushSimple* GetLeap(bool left) const { return left ? m_leftLeap : m_rightLeap; }
    ovAmbushRoll* GetTumble(bool left) const { return left ? m_leftTumble : m_rightTumble; }
    ovAmbushBase* GetPendingAmbush() const { return m_pendingAmbush; }
    bool IsAmbushReturnPending() const { return m_ambushReturnPending; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovSimpleAnim* GetReload() const { return m_reload; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }

private:
    ovAttackBase* PickAttack(int attack) const;

    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovActorWeaponStaticData* m_weaponRecord = nullptr;
    ovActorWeapon* m_weapon = nullptr;
    ovActorTarget* m_target = nullptr;
    ovAttackSimpleGunStaticData* m_shotRecords[c_shotCount] = {};
    ovAttackSimpleGun* m_shots[c_shotCount] = {};
    ovAttackLoopingGunStaticData* m_burstRecord = nullptr;
    ovAttackLoopingGun* m_burst = nullptr;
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
    ovAmbushRollStaticData* m_leftTumbleRecord = nullptr;
    ovAmbushRoll* m_leftTumble = nullptr;
    ovAmbushRollStaticData* m_rightTumbleRecord = nullptr;
    ovAmbushRoll* m_rightTumble = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    ovAlertSimpleStaticData* m_alertRecord = nullptr;
    ovSimpleAnimStaticData* m_reloadRecord = nullptr;
    ovSimpleAnim* m_reload = nullptr;
    ovAmbushBase* m_pendingAmbush = nullptr; // the return, run at the next request
    bool m_ambushReturnPending = false;
};
