#pragma once
// The Enthoran's body: a flier that swoops along planned curves, turns on the spot, fires its gun and
// dies with its own death, keeping its collision node through it. Its special state (a dodge) lets
// shots pass through it and beats the wings fast until its next update. The player aims 0.25 above
// its origin.

#include "game/actors/OV_ConcreteActorRules.h"

#include "support/KSW_String.h"

class bkAnimationController;
class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathEnthoran;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovMoveEnthoran;
struct ovMoveEnthoranStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;

class ovActorEnthoran : public ovConcreteActorRules
{
public:
    static const kswString c_animName_FLY;
    static const kswString c_animName_HIT_DIE;
    static constexpr float c_targetHeight = 0.25f;
    static constexpr float c_turnRate = 6.2831855f;
    static constexpr float c_specialWingBeat = 3.0f;

    // Builds the model, the records and the commands in their update order: gun, hit, death, move,
    // turn.
    ovActorEnthoran();
    ~ovActorEnthoran() override;

    static ovActorBase* Make() { return new ovActorEnthoran; }

    // In play with the gun armed; the gun fires the creature's "ClipSize" (1 without) per attack;
    // alive; the wings beat in a loop.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play with the gun given back; the dead flag is left as it is.
    void Uninitialise() override;
    // Out of health once the death has ended: dead and out of play. Otherwise the commands, the end
    // of the special state once its countdown passes 0, and the collision node still while nothing
    // moves.
    void Update(float dt) override;

    int GetTargetPositionCount() override { return 1; }
    // 0.25 above the body's origin, whatever the index.
    bool GetTargetPosition(int index, mlVector3D& out) override;

    // When nothing but the move runs: the flight to the point at the speed scale.
    void StartMove(const mlVector3D& target) override;
    // The target goes into the gun's aim, then the gun starts, whatever the attack.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    // The gun runs or the special state is on.
    bool IsAttackActive(int attack) override;
    // The simple actor's test; then every attack but 0 is ready; attack 0 caches the gun's fire
    // request and is ready with it in hand while neither the gun nor the special state runs.
    bool IsAttackReady(int attack) override;
    // Only when nothing but the turn runs.
    void StartTurnOnSpot(bool track) override;

    // No alert command (its creature's alert mode still asks for one): the start only marks the body
    // alert when ready, and there is no alert look to aim.
    void StartAlert() override;
    void StopAlert() override {}
    bool IsAlertActive() override { return false; }
    ovAlertBase* GetAlertControl() override { return nullptr; }

    // The dodge: no wing-beat control, collision off, the wings at 3.0.
    void StartSpecific(int specific) override;
    void StopSpecific(int specific) override;
    bool IsSpecificActive(int) override { return m_special; }
    bool IsSpecificReady(int) override { return !m_special; }

    bool DisableCollisionNodeOnDeath() override { return false; }
    ovDeathBase* GetDeathCommand() override;

    ovAttackSimpleGun* GetGun() const { return m_gun; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovMoveEnthoran* GetMove() const { return m_move; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovActorWeapon* GetWeapon() const { return m_weapon; }
    ovActorTarget* GetTarget() const { return m_target; }
    bkAnimationController* GetFlyController() const { return m_fly; }
    const ovAttackSimpleGunStaticData* GetGunRecord() const { return m_gunRecord; }
    const ovMoveEnthoranStaticData* GetMoveRecord() const { return m_moveRecord; }
    const ovHitReactSimpleAnimStaticData* GetHitRecord() const { return m_hitRecord; }
    const ovOrientNoAnimStaticData* GetTurnRecord() const { return m_turnRecord; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }
    float GetSpecialCountdown() const { return m_specialCountdown; }

private:
    ovActorSimpleStaticData* m_bodyRecord;
    ovActorWeaponStaticData* m_weaponRecord;
    ovActorWeapon* m_weapon;
    ovActorTarget* m_target;
    ovAttackSimpleGunStaticData* m_gunRecord;
    ovAttackSimpleGun* m_gun;
    ovHitReactSimpleAnimStaticData* m_hitRecord;
    ovHitReactSimpleAnim* m_hit;
    // Owns its record.
    ovDeathEnthoran* m_death;
    ovMoveEnthoranStaticData* m_moveRecord;
    ovMoveEnthoran* m_move;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovOrientNoAnim* m_turn;
    bkAnimationController* m_fly;
    bool m_special = false;
    float m_specialCountdown = 0.0f;
};
