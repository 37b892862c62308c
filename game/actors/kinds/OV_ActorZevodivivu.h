#pragma once
// The Zevodivivu's body: a grenadier. Each attack plays a reload that brings a grenade into its hand
// (shown from a quarter-second in), then lobs it (attacks 0 and 3) or bowls it along the ground (1 and
// 4) at the player, or with 3 and 4 at the grenade's own aim; attack 2 is no attack but an idle. It
// walks on patrol and runs when alert, springs from ambush with side-leaps or rolls that alternate
// with a move to the other side, squats, stands up, turns on the spot, shows its surprise, drops a
// grenade in hand when hit and dies with a delayed goop burst.

#include "game/actors/OV_ConcreteActorRules.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"

#include <cstdint>

class bkAnimationController;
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
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathDelayedGoop;
class ovDeathDelayedGoopStaticData;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovIdleAnims;
class ovIdleAnimsStaticData;
class ovMoveBiped;
class ovMoveBipedStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovSquatSimple;
class ovSquatSimpleStaticData;
class ovStandupSimple;
class ovStandupSimpleStaticData;

class ovActorZevodivivu : public ovConcreteActorRules
{
public:
    // The attack numbers.
    enum Attack : int32_t
    {
        Attack_Throw = 0,
        Attack_Bowl = 1,
        Attack_None = 2,
        Attack_ThrowAtOwnAim = 3,
        Attack_BowlAtOwnAim = 4,
    };
    // The grenade shows this far into the reload.
    static constexpr float c_grenadeShowTime = 0.25f;
    // A grenade in hand falls while the hit animation is before this time.
    static constexpr float c_grenadeDropTime = 0.07f;
    // Attack ranges.
    static constexpr float c_bowlRange = 8.0f;
    static constexpr float c_randomRange = 11.5f;
    static constexpr float c_attackRange = 35.0f;
    // Throws aim without prediction in this sub-level.
    static constexpr int c_noPredictionSubLevel = 21;

    // Builds the records, weapon, target and commands. Fatal where a command or the grenade lacks its
    // animation or node.
    ovActorZevodivivu();
    ~ovActorZevodivivu() override;

    static ovActorBase* Make() { return new ovActorZevodivivu; }

    // In play: grenade armed, nothing pending, the tail swaying; placed with action option 14 it
    // starts squatting.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    void Uninitialise() override;
    // Dead and out of play once the death is over; otherwise the commands, the throw cycle and the
    // stationary rule.
    void Update(float elapsed) override;

    // Alert runs, not alert walks.
    void SetAlert(bool alert, bool flag) override;
    // When ready: the surprise, then alert.
    void StartAlert() override;

    void StartSpecific(int) override {}
    void StopSpecific(int) override {}
    bool IsSpecificActive(int) override { return false; }
    bool IsSpecificReady(int) override { return false; }

    // The run when alert, else the patrol walk.
    void StartMove(const mlVector3D& target) override;
    void StopMove() override;
    bool IsMoveActive() override;
    bool IsMoveReady() override;
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;

    // The reload, then the throw or bowl; attack 2 idles.
    void StartAttack(int attack) override;
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;
    // Throw or bowl by the distance to the player and a clear line (2: none). 2 without a player.
    int GetAttackNumber(int actionOption) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    bool IsAttackReady(int attack) override;

    // Left when true: a side-leap or a roll, then the move to the other side on the next ambush.
    void StartAmbush(bool left) override;
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    bool IsAmbushReady(bool left) override;

    ovDeathBase* GetDeathCommand() override;
    // Clears the pending throw and the ambush's second leg; a grenade in hand is dropped.
    void StartHit() override;
    void StopHit() override;
    bool IsHitActive() override;
    bool IsHitReady() override;

    // The throw cycle, each living step.
    void UpdateCustomAttack(float elapsed);

    bool IsGrenadeInHand() const { return m_grenadeInHand; }
    bool IsThrowPending() const { return m_throwPending; }
    int32_t GetPendingAttack() const { return m_pendingAttack; }
    bool IsAmbushSecondLegPending() const { return m_ambushSecondLeg; }
    ovAmbushBase* GetSecondAmbush() const { return m_secondAmbush; }
    ovActorInterestPointInfo2& GetAimPoint() { return m_aimPoint; }
    ovActorWeapon* GetGrenade() const { return m_grenade; }
    ovActorTarget* GetTarget() const { return m_target; }
    spSceneNode* GetGrenadeNode() const { return m_grenadeNode; }
    ovAttackSimpleGun* GetThrow() const { return m_throw; }
    ovAttackSimpleGun* GetBowl() const { return m_bowl; }
    ovAttackSimpleGun* GetGrenadeDrop() const { return m_drop; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovMoveBiped* GetRun() const { return m_run; }
    ovMoveBiped* GetPatrolWalk() const { return m_patrolWalk; }
    ovMoveBipedStaticData* GetRunRecord() const { return m_runRecord; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovAmbushSimple* GetSideLeap(bool left) const { return left ? m_leftLeap : m_rightLeap; }
    ovAmbushRoll* GetRoll(bool left) const { return left ? m_leftRoll : m_rightRoll; }
    ovAlertSimple* GetAlert() const { return m_alert; }

private:
    ovMoveBiped* CurrentMove();
    // The reload controller is playing.
    bool IsReloading() const;
    void StopReloadAnimation();

    ovActorInterestPointInfo2 m_aimPoint;
    ovActorWeaponStaticData* m_grenadeRecord;
    ovActorWeapon* m_grenade;
    ovActorTarget* m_target;
    ovActorSimpleStaticData* m_bodyRecord;
    ovHitReactSimpleAnimStaticData* m_hitRecord;
    ovDeathDelayedGoopStaticData* m_deathRecord;
    ovMoveBipedStaticData* m_runRecord;
    ovMoveBipedStaticData* m_patrolWalkRecord;
    ovIdleAnimsStaticData* m_idleRecord;
    ovSquatSimpleStaticData* m_squatRecord;
    ovStandupSimpleStaticData* m_standupRecord;
    ovAmbushSimpleStaticData* m_leftLeapRecord;
    ovAmbushSimpleStaticData* m_rightLeapRecord;
    ovAmbushRollStaticData* m_leftRollRecord;
    ovAmbushRollStaticData* m_rightRollRecord;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovAlertSimpleStaticData* m_alertRecord;
    ovAttackSimpleGunStaticData* m_throwRecord;
    ovAttackSimpleGunStaticData* m_bowlRecord;
    ovAttackSimpleGunStaticData* m_dropRecord;
    ovAttackSimpleGun* m_throw;
    ovAttackSimpleGun* m_bowl;
    ovAttackSimpleGun* m_drop;
    ovHitReactSimpleAnim* m_hit;
    ovDeathDelayedGoop* m_death;
    ovMoveBiped* m_run;
    ovMoveBiped* m_patrolWalk;
    ovIdleAnims* m_idle;
    ovSquatSimple* m_squat;
    ovStandupSimple* m_standup;
    ovAmbushSimple* m_leftLeap;
    ovAmbushSimple* m_rightLeap;
    ovAmbushRoll* m_leftRoll;
    ovAmbushRoll* m_rightRoll;
    ovOrientNoAnim* m_turn;
    ovAlertSimple* m_alert;
    bkAnimationController* m_reload = nullptr;
    bkAnimationController* m_hitAnimation = nullptr;
    bool m_grenadeInHand = false;
    bool m_throwPending = false;
    spSceneNode* m_grenadeNode = nullptr;
    int32_t m_pendingAttack = 0;
    bkAnimationController* m_tail = nullptr;
    bool m_ambushSecondLeg = false;
    ovAmbushBase* m_secondAmbush = nullptr;
};
