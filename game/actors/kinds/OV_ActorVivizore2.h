#pragma once
// The Vivizore's body: a small creature that scuttles with a looping walking sound, squats and stands
// up from the ground, turns on the spot and attacks by leaping at its target (every attack number),
// glowing green as each leap begins. Its claw strikes with a copy of its body's collision node. A
// placement with action option 14 or 15 starts it squatted.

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

class ovActorVivizore2 : public ovConcreteActorRules
{
public:
    static constexpr float c_walkSpeed = 2.0f;
    static constexpr float c_turnRate = 376.99112f;
    static constexpr float c_targetHeight = 0.4f;

    // Builds the model, the target, the claw's box (a copy of the body's named "CollGeo_MeleeWeapon"),
    // the claw and the commands (walk, turn, leap, squat, stand-up, death, listed in that order).
    ovActorVivizore2();
    ~ovActorVivizore2() override;

    static ovActorBase* Make() { return new ovActorVivizore2; }

    // In play; squatted for action option 14 or 15 (the non-alert pose stopped); the claw armed;
    // alive; no walking sound.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play, the claw given back, the walking sound stopped.
    void Uninitialise() override;
    // One point, 0.4 above the body, whatever the index.
    int GetTargetPositionCount() override { return 1; }
    bool GetTargetPosition(int index, mlVector3D& out) override;
    // The walking sound stopped, then every command.
    void StopAllCommands() override;

    // When ready: the walk, and the looping walking sound when none plays.
    void StartMove(const mlVector3D& target) override;
    // The walk snaps to a stop and its sound ends.
    void StopMove() override;

    // The leap (restarted if it runs), whatever the number, with a power-up glow when one is free.
    void StartAttack(int attack) override;
    // Nothing: a leap runs to its end.
    void StopAttack(int) override {}
    bool IsAttackActive(int attack) override;
    // The simple actor's test, not walking and not leaping.
    bool IsAttackReady(int attack) override;

    ovDeathBase* GetDeathCommand() override;

    uint32_t GetWalkingSound() const { return m_walkingSound; }
    ovMoveBiped* GetWalk() const { return m_walk; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovAttackVivizoreLeap* GetLeap() const { return m_leap; }
    ovDeathNoAnim* GetDeath() const { return m_death; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovActorMeleeWeapon* GetClaw() const { return m_claw; }

protected:
    void StopKindRunning() override { StopWalkingSound(); }
    // The walking sound follows the body, and stops once the walk has ended by itself.
    void UpdateKind(float elapsed) override;

private:
    void StopWalkingSound();

    ovActorMeleeWeaponStaticData* m_clawRecord;
    ovActorMeleeWeapon* m_claw;
    ovActorTarget* m_target;
    ovActorSimpleStaticData* m_bodyRecord;
    ovMoveBipedStaticData* m_walkRecord;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovAttackVivizoreLeapStaticData* m_leapRecord;
    ovDeathNoAnimStaticData* m_deathRecord;
    ovSquatSimpleStaticData* m_squatRecord;
    ovStandupSimpleStaticData* m_standupRecord;
    ovMoveBiped* m_walk;
    ovOrientNoAnim* m_turn;
    ovAttackVivizoreLeap* m_leap;
    ovDeathNoAnim* m_death;
    ovSquatSimple* m_squat;
    ovStandupSimple* m_standup;
    uint32_t m_walkingSound = 0;
};
