#pragma once
// The Dezuzuz's body: a two-gunned creature that walks slowly on patrol and scuttles fast once alert,
// side-steps out of ambush to either side, squats and stands up, turns on the spot, turns towards what
// startled it, and fires its left gun (attack 0), its right gun (attack 1) or both (any other number)
// in looping bursts at the point where target 0 stood when the burst began. A player shot may knock
// its hat off, once per life. Its model is a quarter larger than modelled.

#include "game/actors/OV_ConcreteActorRules.h"

#include <cstdint>

class bkAnimationController;
class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAlertSimple;
class ovAlertSimpleStaticData;
class ovAmbushSimple;
class ovAmbushSimpleStaticData;
class ovAttackLoopingGun;
struct ovAttackLoopingGunStaticData;
class ovDeathSimpleAnim;
class ovDeathSimpleAnimStaticData;
class ovMoveBase;
class ovMoveBiped;
class ovMoveBipedStaticData;
class ovMoveMultiDirectional;
struct ovMoveMultiDirectionalStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovSquatSimple;
class ovSquatSimpleStaticData;
class ovStandupSimple;
class ovStandupSimpleStaticData;

class ovActorDezuzuz : public ovConcreteActorRules
{
public:
    static constexpr float c_scale = 1.25f;
    static constexpr float c_facingLimit = 0.31415927f; // 18 degrees
    static constexpr float c_turnRate = 376.99112f;
    static constexpr int c_squattedActionOption = 14;

    // Builds the model, both guns, two target controls and the commands (left gun, right gun, both
    // guns, death, scuttle, walk, squat, stand-up, left and right side-steps, turn, alert, listed in
    // that order); each move draws its speed factor from the game's random sequence, the scuttle
    // first. Finds the eyes clip "EYESOUT" and the hat "HatCXN" (either may be missing).
    ovActorDezuzuz();
    ~ovActorDezuzuz() override;

    static ovActorBase* Make() { return new ovActorDezuzuz; }

    // In play: the three bursts fire the creature's "ClipSize" (1 without) shots; the right gun, then
    // the left armed; action option 14 starts it squatted (the non-alert pose stopped); the hat on
    // (none for a model without one), the eyes still.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play; the right gun, then the left given back.
    void Uninitialise() override;

    // When ready: the surprise, then alert.
    void StartAlert() override;

    // No special actions.
    void StartSpecific(int) override {}
    void StopSpecific(int) override {}
    bool IsSpecificActive(int) override { return false; }
    bool IsSpecificReady(int) override { return false; }

    // The move of the alertness at the time of the call: the scuttle while alert, else the walk.
    void StartMove(const mlVector3D& target) override;
    void StopMove() override;
    bool IsMoveActive() override;
    bool IsMoveReady() override;
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;

    // Both guns take target 0 and hold its present point; then gun n starts (0 left, 1 right, any
    // other both).
    void StartAttack(int attack) override;
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;
    // 10: the right gun; 9: the left; any other request one draw of 0, 1 or 2.
    int GetAttackNumber(int request) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting and no move running; the attack's guns cache their requests; ready with them in
    // hand while the attack does not run.
    bool IsAttackReady(int attack) override;

    // The left (true) or right side-step, when ready.
    void StartAmbush(bool left) override;
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    // Nothing but that step runs, and it does not move.
    bool IsAmbushReady(bool left) override;

    // A player shot may knock the hat off (one draw in five while it is on), then wounds. Then, in
    // every case, the simple actor's handling.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    ovDeathBase* GetDeathCommand() override;

    bool IsHatOff() const { return m_hatOff; }
    spSceneNode* GetHat() const { return m_hat; }
    bkAnimationController* GetEyes() const { return m_eyes; }
    ovActorWeapon* GetGun(bool left) const { return left ? m_leftGun : m_rightGun; }
    // 0 left, 1 right, any other both.
    ovAttackLoopingGun* GetBurst(int attack) const;
    ovDeathSimpleAnim* GetDeath() const { return m_death; }
    ovMoveMultiDirectional* GetScuttle() const { return m_scuttle; }
    ovMoveBiped* GetWalk() const { return m_walk; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovAmbushSimple* GetStep(bool left) const { return left ? m_leftStep : m_rightStep; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovAlertSimple* GetAlert() const { return m_alertCommand; }
    const ovAttackLoopingGunStaticData* GetBurstRecord(int attack) const;
    const ovMoveMultiDirectionalStaticData* GetScuttleRecord() const { return m_scuttleRecord; }
    const ovMoveBipedStaticData* GetWalkRecord() const { return m_walkRecord; }

private:
    ovMoveBase* CurrentMove();
    void KnockHatOff();

    ovActorWeaponStaticData* m_rightGunRecord;
    ovActorWeapon* m_rightGun;
    ovActorWeaponStaticData* m_leftGunRecord;
    ovActorWeapon* m_leftGun;
    bool m_hatOff = false;
    bkAnimationController* m_eyes = nullptr;
    spSceneNode* m_hat = nullptr;
    ovActorTarget* m_target;
    ovActorSimpleStaticData* m_bodyRecord;
    ovAttackLoopingGunStaticData* m_leftBurstRecord;
    ovAttackLoopingGunStaticData* m_rightBurstRecord;
    ovAttackLoopingGunStaticData* m_bothBurstRecord;
    ovDeathSimpleAnimStaticData* m_deathRecord;
    ovMoveMultiDirectionalStaticData* m_scuttleRecord;
    ovMoveBipedStaticData* m_walkRecord;
    ovSquatSimpleStaticData* m_squatRecord;
    ovStandupSimpleStaticData* m_standupRecord;
    ovAmbushSimpleStaticData* m_leftStepRecord;
    ovAmbushSimpleStaticData* m_rightStepRecord;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovAlertSimpleStaticData* m_alertRecord;
    ovAttackLoopingGun* m_leftBurst;
    ovAttackLoopingGun* m_rightBurst;
    ovAttackLoopingGun* m_bothBurst;
    ovDeathSimpleAnim* m_death;
    ovMoveMultiDirectional* m_scuttle;
    ovMoveBiped* m_walk;
    ovSquatSimple* m_squat;
    ovStandupSimple* m_standup;
    ovAmbushSimple* m_leftStep;
    ovAmbushSimple* m_rightStep;
    ovOrientNoAnim* m_turn;
    ovAlertSimple* m_alertCommand;
};
