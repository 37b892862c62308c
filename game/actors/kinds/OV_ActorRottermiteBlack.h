#pragma once
// The black Rottermite's body: a runner with a forward leap, a drop from above that plays once per
// life, a turn on the spot, a flame breath (its gun attack, whatever the attack number) and a claw,
// a hit reaction that never interrupts a leap, and a death with a grey burst. It is drawn at 1.2
// times its size. A leap cuts a run short at once and plays at 1.25 times speed.

#include "game/actors/OV_ConcreteActorRules.h"

#include "support/ML_Vector.h"

class ovActorMeleeWeapon;
struct ovActorMeleeWeaponStaticData;
class ovActorTarget;
class ovActorWeapon;
struct ovActorWeaponStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathSimpleAnim;
class ovDeathSimpleAnimStaticData;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovJumpSimple;
class ovJumpSimpleStaticData;
class ovMoveBiped;
class ovMoveBipedStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovRottermiteDrop;
class ovRottermiteDropStaticData;

class ovActorRottermiteBlack : public ovConcreteActorRules
{
public:
    static constexpr float c_scale = 1.2f;
    static constexpr float c_jumpSpeed = 1.25f;
    static constexpr float c_runSpeed = 5.0f;
    static constexpr float c_leapForwardSpeed = 5.1859f;

    // Builds the records, the claw's box (a copy of the body's), both weapons, the target holder and
    // the commands.
    ovActorRottermiteBlack();
    ~ovActorRottermiteBlack() override;

    static ovActorBase* Make() { return new ovActorRottermiteBlack; }

    // In play with both weapons armed, alive, the drop available again and the body at 1.2 times its
    // size.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play; both weapons given back.
    void Uninitialise() override;

    // The drop, once per life, whatever the number.
    void StartSpecific(int specific) override;
    void StopSpecific(int specific) override;
    bool IsSpecificActive(int specific) override;
    bool IsSpecificReady(int specific) override;

    // When no command but the run is active, at the global speed scale.
    void StartMove(const mlVector3D& target) override;
    void StopMove() override;

    // The flame breath, whatever the number, aimed at target 0, without a readiness test.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;

    // The run snaps to a stop and the leap starts at 1.25 times the speed scale, whatever else runs.
    void StartJump() override;
    // No command but the run is active.
    bool IsJumpReady() override;

    // Only when no command but the turn is active.
    void StartTurnOnSpot(bool tracking) override;

    ovDeathBase* GetDeathCommand() override;
    // When ready: every command stopped, then the reaction.
    void StartHit() override;
    void StopHit() override;
    bool IsHitActive() override;
    // The reaction is idle and the body is not leaping.
    bool IsHitReady() override;

    // Where a leap at normal speed lands, in the body's own frame.
    mlVector3D GetJumpLocalDisplacement() const;

    bool IsDropReady() const { return m_dropReady; }
    ovMoveBiped* GetRun() const { return m_run; }
    ovJumpSimple* GetJump() const { return m_jump; }
    ovRottermiteDrop* GetDrop() const { return m_drop; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovAttackSimpleGun* GetGunAttack() const { return m_gun; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovActorWeapon* GetFlame() const { return m_flame; }
    ovActorMeleeWeapon* GetClaw() const { return m_melee; }

private:
    ovActorMeleeWeaponStaticData* m_meleeRecord;
    ovActorMeleeWeapon* m_melee;
    ovActorWeaponStaticData* m_flameRecord;
    ovActorWeapon* m_flame;
    ovActorTarget* m_target;
    ovActorSimpleStaticData* m_bodyRecord;
    ovHitReactSimpleAnimStaticData* m_hitRecord;
    ovDeathSimpleAnimStaticData* m_deathRecord;
    ovMoveBipedStaticData* m_runRecord;
    ovJumpSimpleStaticData* m_jumpRecord;
    ovRottermiteDropStaticData* m_dropRecord;
    ovOrientNoAnimStaticData* m_turnRecord;
    ovAttackSimpleGunStaticData* m_gunRecord;
    ovAttackSimpleGun* m_gun;
    ovHitReactSimpleAnim* m_hit;
    ovDeathSimpleAnim* m_death;
    ovMoveBiped* m_run;
    ovJumpSimple* m_jump;
    ovRottermiteDrop* m_drop;
    ovOrientNoAnim* m_turn;
    bool m_dropReady = false;
};
