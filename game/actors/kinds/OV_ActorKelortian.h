#pragma once
// The Kelortian's body: a hovering saucer that throws bombs from its FIRE node (attack 0), glows while
// its creature powers a bomb up, hums with a looping hover sound whose pitch follows its health and
// movement, drifts on a saucer move, turns on the spot, idles by waiting, reacts to hits only below
// two health thresholds and, dying, is thrown along its flight (or, at rest, to alternate sides).

#include "game/actors/OV_ConcreteActorRules.h"

#include <cstdint>

class bkAnimationController;
class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathKelortian;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovIdleDummy;
class ovKelortianPowerupSequence;
class ovMoveSaucer;
struct ovMoveSaucerStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;

class ovActorKelortian : public ovConcreteActorRules
{
public:
    OV_TYPE_RECORD(ovActorKelortian)
    const ovTypeInfo* GetTypeInfo() const override { return &c_typeInfo; }

    static constexpr float c_targetHeight = 0.5f;
    static constexpr float c_firstHitThreshold = 0.8f;
    static constexpr float c_hitThresholdDrop = 0.5f;
    static constexpr float c_turnRate = 376.99112f;

    // Builds the model, the bomb gun, the target, the commands (bomb throw, hit, death, move, turn,
    // idle, listed in that order), the power-up glow and the hit-flash colour.
    ovActorKelortian();
    ~ovActorKelortian() override;

    static ovActorBase* Make() { return new ovActorKelortian; }

    // In play: the bomb gun armed, the hover clip looping, the hover sound started, the move speed
    // factor 1 and the first hit threshold.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play: the gun given back, the hover clip and the hover sound stopped.
    void Uninitialise() override;

    // One point, 0.5 above the body.
    int GetTargetPositionCount() override { return 1; }
    bool GetTargetPosition(int index, mlVector3D& out) override;
    // The hover clip plays at the speed scale.
    void SetGlobalSpeedScale(float scale) override;

    // No alert command: the start only marks the body alert when ready.
    void StartAlert() override;
    void StopAlert() override {}
    bool IsAlertActive() override { return false; }
    ovAlertBase* GetAlertControl() override { return nullptr; }

    // No special actions.
    void StartSpecific(int) override {}
    void StopSpecific(int) override {}
    bool IsSpecificActive(int) override { return false; }
    bool IsSpecificReady(int) override { return false; }

    // When ready: the saucer's move at the move speed factor times the speed scale.
    void StartMove(const mlVector3D& target) override;
    // At once.
    void StopMove() override;
    // The saucer moves or the death plays.
    bool IsMoveActive() override;
    // Whenever the death does not play.
    bool IsMoveReady() override;

    // The aim takes target 0; attack 0 throws a bomb, any other number nothing more.
    void StartAttack(int attack) override;
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;
    int GetAttackNumber(int) override { return 0; }
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting; the gun caches its request; ready with it in hand while the attack and the
    // death do not run.
    bool IsAttackReady(int attack) override;

    ovDeathBase* GetDeathCommand() override;
    // Thrown along the flight with the hit's point; the glow put out.
    void StartDeath(plxCollisionNode::ObjectCollisionData* data) override;

    // When ready: the reaction, and the threshold lowered by 0.5.
    void StartHit() override;
    void StopHit() override;
    bool IsHitActive() override;
    // Alive, not reacting, and below the threshold of the maximum health.
    bool IsHitReady() override;

    // The saucer move's velocity (the bomb leaves with it).
    mlVector3D GetVelocity() const;
    // The hover sound's pitch now: 0.2 x health, times 0.9 at rest, within [0.4, 1].
    float HoverPitch();

    // The move speed is multiplied by this; its creature's charge writes it, Initialise sets 1.
    float m_moveSpeedFactor = 1.0f;

    // The power-up glow.
    ovKelortianPowerupSequence* GetPowerupSequence() const { return m_powerupSequence; }
    float GetHitThreshold() const { return m_hitThreshold; }
    uint32_t GetHoverSound() const { return m_hoverSound; }
    ovActorWeapon* GetGun() const { return m_gun; }
    ovAttackSimpleGun* GetBombThrow() const { return m_bombThrow; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovDeathKelortian* GetDeath() const { return m_death; }
    ovMoveSaucer* GetMove() const { return m_move; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovIdleDummy* GetIdle() const { return m_idle; }

protected:
    void StopKindRunning() override { StopHoverSound(); }
    // The glow steps; the hover sound takes its pitch and follows the body.
    void UpdateKind(float elapsed) override;

    ovKelortianPowerupSequence* m_powerupSequence = nullptr;

private:
    void StopHoverSound();

    ovActorWeaponStaticData* m_gunRecord;
    ovActorWeapon* m_gun;
    ovActorTarget* m_target;
    ovActorSimpleStaticData* m_bodyRecord;
    ovAttackSimpleGunStaticData* m_bombThrowRecord;
    ovHitReactSimpleAnimStaticData* m_hitRecord;
    ovMoveSaucerStaticData* m_moveRecord;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovAttackSimpleGun* m_bombThrow;
    ovHitReactSimpleAnim* m_hit;
    ovDeathKelortian* m_death; // owns its record
    ovMoveSaucer* m_move;
    ovOrientNoAnim* m_turn;
    ovIdleDummy* m_idle; // owns its record
    bkAnimationController* m_hover = nullptr;
    uint32_t m_hoverSound = 0;
    float m_hitThreshold = c_firstHitThreshold;
};
