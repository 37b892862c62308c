#pragma once
// The Drepp's body: a flier that takes off, flies to its points and lands near the ground, shoots its
// bazooka standing (attack 0) or from the air (attack 1), side-steps out of ambush to the left or the
// right, turns on the spot and dies with its own death. The player aims 1.8 above its origin.

#include "game/actors/OV_ConcreteActorRules.h"

#include "support/KSW_String.h"

class bkAnimationController;
class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAmbushSimple;
class ovAmbushSimpleStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathDrepp;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovMoveTakeOffLand;
struct ovMoveTakeOffLandStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovStopAndAttack;
struct ovStopAndAttackStaticData;

class ovActorDrepp : public ovConcreteActorRules
{
public:
    static const kswString c_animName_FLY;
    static const kswString c_animName_LAUNCH;
    static const kswString c_animName_LAND;
    static const kswString c_animName_SHOOT2;
    static constexpr float c_targetHeight = 1.8f;
    static constexpr float c_nodeScale = 1.3f;
    static constexpr float c_landingHeight = 2.0f;
    static constexpr float c_turnRate = 376.99112f;
    static constexpr float c_sideStepSpeed = 2.0f;

    // Builds the model, the records and the commands in their update order: move, hover attack,
    // ground attack, turn, left step, right step, hit, death. The speed variation is drawn here.
    ovActorDrepp();
    ~ovActorDrepp() override;

    static ovActorBase* Make() { return new ovActorDrepp; }

    // In play; both attacks take the creature's "ClipSize" (1 without) as their shots; the bazooka
    // armed; alive.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play, the bazooka given back, dead, the flight sound ended.
    void Uninitialise() override;
    // Out of health once the death has ended: dead and out of play; otherwise the commands.
    void Update(float dt) override;

    int GetTargetPositionCount() override { return 1; }
    // 1.8 above the body's origin, whatever the index.
    bool GetTargetPosition(int index, mlVector3D& out) override;

    // Option 0: 1 (hover attack) when the body is more than the landing height above the ground,
    // or, where no ground answers, while it flies; else 0. Every other option: 0 (ground attack).
    int GetAttackNumber(int option) override;
    // The target goes into the bazooka's aim first; then attack 0 (ground) or 1 (hover) starts when
    // nothing but the hit reaction runs.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // The simple actor's test; then the bazooka caches its fire request, and attack 0 or 1 is ready
    // with a request in hand while it does not run. Other attacks: false.
    bool IsAttackReady(int attack) override;

    // The left (true) or right step, without a readiness test.
    void StartAmbush(bool left) override;
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    // Nothing but that step runs, and it does not.
    bool IsAmbushReady(bool left) override;

    ovDeathBase* GetDeathCommand() override;

    ovMoveTakeOffLand* GetMove() const { return m_move; }
    ovStopAndAttack* GetHoverAttack() const { return m_hoverAttack; }
    ovAttackSimpleGun* GetGroundAttack() const { return m_groundAttack; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovAmbushSimple* GetStep(bool left) const { return left ? m_leftStep : m_rightStep; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovActorWeapon* GetWeapon() const { return m_weapon; }
    ovActorTarget* GetTarget() const { return m_target; }
    const ovMoveTakeOffLandStaticData* GetFlightRecord() const { return m_flightRecord; }
    const ovStopAndAttackStaticData* GetHoverAttackRecord() const { return m_hoverAttackRecord; }
    const ovAttackSimpleGunStaticData* GetGroundAttackRecord() const { return m_groundAttackRecord; }

private:
    ovActorSimpleStaticData* m_bodyRecord;
    ovMoveTakeOffLandStaticData* m_flightRecord;
    ovActorWeaponStaticData* m_weaponRecord;
    ovStopAndAttackStaticData* m_hoverAttackRecord;
    ovAttackSimpleGunStaticData* m_groundAttackRecord;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovAmbushSimpleStaticData* m_leftStepRecord;
    ovAmbushSimpleStaticData* m_rightStepRecord;
    ovHitReactSimpleAnimStaticData* m_hitRecord;
    ovMoveTakeOffLand* m_move;
    ovActorWeapon* m_weapon;
    ovStopAndAttack* m_hoverAttack;
    ovAttackSimpleGun* m_groundAttack;
    ovActorTarget* m_target;
    ovOrientNoAnim* m_turn;
    ovAmbushSimple* m_leftStep;
    ovAmbushSimple* m_rightStep;
    ovHitReactSimpleAnim* m_hit;
    // Owns its record.
    ovDeathDrepp* m_death;
    bkAnimationController* m_fly;
};
