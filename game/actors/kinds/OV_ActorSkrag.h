#pragma once
// The Skrag's body: a runner with a looping move sound, a turn on the spot, the Vivizore's leap as its
// only attack, a crouch and a stand-up for a start from hiding, a claw and a death without animation.
// A placement with action option 14 or 15 starts it crouched.

#include "game/actors/OV_ConcreteActorRules.h"

#include <cstdint>

class ovActorMeleeWeapon;
struct ovActorMeleeWeaponStaticData;
class ovActorTarget;
class ovAttackVivizoreLeap;
struct ovAttackVivizoreLeapStaticData;
class ovDeathNoAnim;
class ovDeathNoAnimStaticData;
class ovMoveBiped;
class ovMoveBipedStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovSquatSimple;
class ovSquatSimpleStaticData;
class ovStandupSimple;
class ovStandupSimpleStaticData;

class ovActorSkrag : public ovConcreteActorRules
{
public:
    static constexpr float c_walkSpeed = 2.0f;
    static constexpr float c_turnRate = 376.99112f;
    static constexpr float c_targetHeight = 0.4f;

    ovActorSkrag();
    ~ovActorSkrag() override;

    static ovActorBase* Make() { return new ovActorSkrag; }

    // In play; crouched for action option 14 or 15; the claw armed; alive; no move sound.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    // Out of play, the claw given back, the move sound stopped.
    void Uninitialise() override;
    int GetTargetPositionCount() override { return 1; }
    bool GetTargetPosition(int index, mlVector3D& out) override;
    // The move sound stopped, then every command.
    void StopAllCommands() override;

    // When ready: the move, and the looping move sound when none plays.
    void StartMove(const mlVector3D& target) override;
    // The move snaps to a stop and its sound ends.
    void StopMove() override;

    // The leap, whatever the number, with the power-up glow when one is free.
    void StartAttack(int attack) override;
    void StopAttack(int) override {}
    bool IsAttackActive(int attack) override;
    // The simple actor's test, not moving and not leaping.
    bool IsAttackReady(int attack) override;

    ovDeathBase* GetDeathCommand() override;

    uint32_t GetMoveSound() const { return m_moveSound; }
    ovMoveBiped* GetMove() const { return m_move; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovAttackVivizoreLeap* GetLeap() const { return m_leap; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovActorMeleeWeapon* GetClaw() const { return m_melee; }

protected:
    void StopKindRunning() override { StopMoveSound(); }
    // The move sound follows the body.
    void UpdateKind(float elapsed) override;

private:
    void StopMoveSound();

    ovActorMeleeWeaponStaticData* m_meleeRecord;
    ovActorMeleeWeapon* m_melee;
    ovActorTarget* m_target;
    ovActorSimpleStaticData* m_bodyRecord;
    ovMoveBipedStaticData* m_moveRecord;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovAttackVivizoreLeapStaticData* m_leapRecord;
    ovDeathNoAnimStaticData* m_deathRecord;
    ovSquatSimpleStaticData* m_squatRecord;
    ovStandupSimpleStaticData* m_standupRecord;
    ovMoveBiped* m_move;
    ovOrientNoAnim* m_turn;
    ovAttackVivizoreLeap* m_leap;
    ovDeathNoAnim* m_death;
    ovSquatSimple* m_squat;
    ovStandupSimple* m_standup;
    uint32_t m_moveSound = 0;
};
