#pragma once
// The Mulkoran's body: a walker that swings a club (its melee weapon does the damage), steers around
// other creatures, idles with its club, grunts once per life when badly hurt and bursts in goop when
// it dies. Its collision box is three quarters of its modelled size.

#include "game/actors/OV_ConcreteActorRules.h"

class ovActorMeleeWeapon;
struct ovActorMeleeWeaponStaticData;
class ovAttackMulkoran;
struct ovAttackMulkoranStaticData;
class ovCustomMoveLogic;
class ovDeathDelayedGoop;
class ovDeathDelayedGoopStaticData;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovIdleAnims;
class ovMoveBipedStaticData;
class ovMoveBipedWithCreatureAvoidance;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;

class ovActorMulkoran : public ovConcreteActorRules
{
public:
    static constexpr float c_collisionScale = 0.75f;
    static constexpr float c_targetHeight = 1.7f;
    static constexpr float c_hitThreshold = 0.7f;
    static constexpr float c_spentHitThreshold = -0.5f;

    // Builds the model (its collision box shrunk), the club and the commands in their update order:
    // walk, death, idle, swing, turn, hit.
    ovActorMulkoran();
    ~ovActorMulkoran() override;

    static ovActorBase* Make() { return new ovActorMulkoran; }

    // In play with the club armed, alive, the hit reaction available again.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    void Uninitialise() override;

    // One point, 1.7 above the body.
    int GetTargetPositionCount() override { return 1; }
    bool GetTargetPosition(int index, mlVector3D& out) override;

    // When ready, at normal speed whatever the global speed scale.
    void StartMove(const mlVector3D& target) override;
    // At once.
    void StopMove() override;

    // The swing, whatever the number, without a readiness test (a running swing restarts).
    void StartAttack(int attack) override;
    // None: the club needs no target.
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;
    // 0 or 1 at random (one draw).
    int GetAttackNumber(int option) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting and not swinging.
    bool IsAttackReady(int attack) override;

    ovDeathBase* GetDeathCommand() override;
    // When ready: the grunt, and no more reactions until the next Initialise.
    void StartHit() override;
    void StopHit() override;
    bool IsHitActive() override;
    // Alive, not grunting and below the threshold of its maximum health.
    bool IsHitReady() override;

    float GetHitThreshold() const { return m_hitThreshold; }
    ovActorMeleeWeapon* GetClub() const { return m_club; }
    ovMoveBipedWithCreatureAvoidance* GetWalk() const { return m_move; }
    ovDeathDelayedGoop* GetDeath() const { return m_death; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovAttackMulkoran* GetSwing() const { return m_swing; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }

private:
    ovActorMeleeWeaponStaticData* m_clubRecord = nullptr;
    ovActorMeleeWeapon* m_club = nullptr;
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovMoveBipedStaticData* m_moveRecord = nullptr;
    ovDeathDelayedGoopStaticData* m_deathRecord = nullptr;
    ovAttackMulkoranStaticData* m_swingRecord = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovHitReactSimpleAnimStaticData* m_hitRecord = nullptr;
    ovCustomMoveLogic* m_customMoveLogic = nullptr;
    ovMoveBipedWithCreatureAvoidance* m_move = nullptr;
    ovDeathDelayedGoop* m_death = nullptr;
    ovIdleAnims* m_idle = nullptr; // owns its record
    ovAttackMulkoran* m_swing = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    ovHitReactSimpleAnim* m_hit = nullptr;
    float m_hitThreshold = c_hitThreshold;
};
