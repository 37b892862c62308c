#pragma once
// The Riduri's body: a biped with a laser at its FIRE node shot from three interchangeable poses, a
// run while alert and a patrol walk otherwise (each body keeps its own pace of each), idles, a
// waiting idle that turns and glances, a crouch and pop-up, a side leap out of an ambush to either
// side, a turn on the spot, a startled alert, a reload and a death in a burst of goop.

#include "game/enemies/OV_ActorPatrolAndAlertRules.h"

#include <cstdint>

class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAlertSimpleStaticData;
class ovAmbushSimple;
class ovAmbushSimpleStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathDelayedGoop;
class ovDeathDelayedGoopStaticData;
class ovIdleAnims;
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

class ovActorRiduri2 : public ovActorPatrolAndAlertRules
{
public:
    static constexpr int32_t c_shotCount = 3; // shooting poses
    static constexpr int32_t c_crouchedActionOption = 14;
    static constexpr float c_turnRate = 376.99112f;
    static constexpr float c_facingLimit = 0.3490658f; // 20 degrees

    // Builds the model, the laser, the target and the commands in their update order: the three
    // shootings, death, run, walk, idle, waiting idle, squat, stand-up, left and right leap, turn,
    // alert, reload. The run's pace is drawn, then the walk's; the hit flash is red.
    ovActorRiduri2();
    ~ovActorRiduri2() override;

    static ovActorBase* Make() { return new ovActorRiduri2; }

    // In play with the laser armed; the shots of every shooting from the creature's clip size;
    // crouched, its neutral pose stopped, for action option 14.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    void Uninitialise() override;

    // Option 8: 0; options 0, 9 and 10: 0 to 2 at random (one draw); others 0.
    int GetAttackNumber(int option) override;
    // The target into the laser's aim, then shooting 0, 1, or 2 for any other number; no readiness
    // test.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not moving, not teleporting, a fire request in hand and the shooting not running.
    bool IsAttackReady(int attack) override;

    // At once, without a readiness test.
    void StartWaitingIdle() override;
    // Snapped, or left to finish its turn or glance.
    void StopWaitingIdle(bool snap) override;
    bool IsWaitingIdleActive() override;
    bool IsWaitingIdleReady() override;

    // The left leap for true, the right one for false.
    void StartAmbush(bool left) override;
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    // Nothing else runs and the leap is not moving.
    bool IsAmbushReady(bool left) override;

    ovDeathBase* GetDeathCommand() override;

    ovAttackSimpleGun* GetShot(int index) const { return m_shots[index]; }
    const ovAttackSimpleGunStaticData* GetShotRecord(int index) const { return m_shotRecords[index]; }
    ovActorWeapon* GetWeapon() const { return m_weapon; }
    ovDeathDelayedGoop* GetDeath() const { return m_death; }
    const ovDeathDelayedGoopStaticData* GetDeathRecord() const { return m_deathRecord; }
    const ovMoveBipedStaticData* GetRunRecord() const { return m_runRecord; }
    const ovMoveBipedStaticData* GetWalkRecord() const { return m_walkRecord; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovWaitingIdle* GetWaitingIdle() const { return m_waitingIdle; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovAmbushSimple* GetLeap(bool left) const { return left ? m_leftLeap : m_rightLeap; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovSimpleAnim* GetReload() const { return m_reload; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }

private:
    ovAttackSimpleGun* PickShot(int attack) const;

    ovActorWeaponStaticData* m_weaponRecord = nullptr;
    ovActorWeapon* m_weapon = nullptr;
    ovActorTarget* m_target = nullptr;
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovAttackSimpleGunStaticData* m_shotRecords[c_shotCount] = {};
    ovDeathDelayedGoopStaticData* m_deathRecord = nullptr;
    ovMoveBipedStaticData* m_runRecord = nullptr;
    ovMoveBipedStaticData* m_walkRecord = nullptr;
    ovWaitingIdleStaticData* m_waitingIdleRecord = nullptr;
    ovSquatSimpleStaticData* m_squatRecord = nullptr;
    ovStandupSimpleStaticData* m_standupRecord = nullptr;
    ovAmbushSimpleStaticData* m_leftLeapRecord = nullptr;
    ovAmbushSimpleStaticData* m_rightLeapRecord = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovAlertSimpleStaticData* m_alertRecord = nullptr;
    ovSimpleAnimStaticData* m_reloadRecord = nullptr;
    ovAttackSimpleGun* m_shots[c_shotCount] = {};
    ovDeathDelayedGoop* m_death = nullptr;
    ovIdleAnims* m_idle = nullptr; // owns its record
    ovWaitingIdle* m_waitingIdle = nullptr;
    ovSquatSimple* m_squat = nullptr;
    ovStandupSimple* m_standup = nullptr;
    ovAmbushSimple* m_leftLeap = nullptr;
    ovAmbushSimple* m_rightLeap = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    ovSimpleAnim* m_reload = nullptr;
};
