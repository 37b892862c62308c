#pragma once
// The Rottermite's body: a small biped that howls fire from its FIRE node (its one gun attack,
// whatever the attack number), flinches when hit but never in mid-leap, runs, leaps forwards, turns
// on the spot and drops from above once per life. Its death leaves a short-lived damage sphere; one
// killed in mid-leap finishes the leap and then dies from the start with its collision removed.
// Special action 1 is only a flag of its creature's that keeps the body from counting as still.

#include "game/actors/OV_ConcreteActorRules.h"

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

class ovActorRottermite : public ovConcreteActorRules
{
public:
    static constexpr float c_scale = 1.2f;
    static constexpr float c_facingLimit = 0.10471976f; // 6 degrees
    static constexpr float c_leapForwardSpeed = 5.1859002f;
    static constexpr float c_damageRadius = 0.75f;
    static constexpr float c_damageLifetime = 3.0f;

    // Builds the model, the howl, the target and the commands: howl, hit, death, run, leap and turn
    // listed in that order; the drop is kept out of the list.
    ovActorRottermite();
    ~ovActorRottermite() override;

    static ovActorBase* Make() { return new ovActorRottermite; }

    // In play with the howl armed, alive, the drop available, special action 1 clear and the body at
    // 1.2 times its size.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    void Uninitialise() override;
    // The usual update, and a death that began in mid-leap restarted once the leap ends.
    void Update(float elapsed) override;

    // 0: the drop while it is available; any other start sets special action 1.
    void StartSpecific(int specific) override;
    void StopSpecific(int specific) override;
    bool IsSpecificActive(int specific) override;
    // 0: the drop's availability; any other number is ready.
    bool IsSpecificReady(int specific) override;

    // When no command but the run is active, at the global speed scale.
    void StartMove(const mlVector3D& target) override;

    // The howl whatever the number, aimed at target 0, without a readiness test.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Attack 0 asks the howl for a fire request; other numbers only that the body is not teleporting.
    bool IsAttackReady(int attack) override;

    // When ready: the run snaps to a stop and the leap starts.
    void StartJump() override;
    // No command but the run is active.
    bool IsJumpReady() override;

    ovDeathBase* GetDeathCommand() override;
    // The damage sphere at the body, then the usual death.
    void StartDeath(plxCollisionNode::ObjectCollisionData* data) override;
    // When ready: every command stopped, then the reaction.
    void StartHit() override;
    void StopHit() override;
    bool IsHitActive() override;
    // The reaction is idle and the body is not leaping.
    bool IsHitReady() override;

    bool IsDropAvailable() const { return m_dropAvailable; }
    bool IsSpecialActionOneActive() const { return m_specialOneActive; }
    bool WasLeaping() const { return m_wasLeaping; }
    ovActorWeapon* GetHowlWeapon() const { return m_weapon; }
    ovAttackSimpleGun* GetHowl() const { return m_howl; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovDeathSimpleAnim* GetDeath() const { return m_death; }
    ovMoveBiped* GetRun() const { return m_run; }
    ovJumpSimple* GetLeap() const { return m_leap; }
    ovRottermiteDrop* GetDrop() const { return m_drop; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }

private:
    ovActorWeaponStaticData* m_weaponRecord = nullptr;
    ovActorWeapon* m_weapon = nullptr;
    ovActorTarget* m_target = nullptr;
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovAttackSimpleGunStaticData* m_howlRecord = nullptr;
    ovHitReactSimpleAnimStaticData* m_hitRecord = nullptr;
    ovDeathSimpleAnimStaticData* m_deathRecord = nullptr;
    ovMoveBipedStaticData* m_runRecord = nullptr;
    ovJumpSimpleStaticData* m_leapRecord = nullptr;
    ovRottermiteDropStaticData* m_dropRecord = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovAttackSimpleGun* m_howl = nullptr;
    ovHitReactSimpleAnim* m_hit = nullptr;
    ovDeathSimpleAnim* m_death = nullptr;
    ovMoveBiped* m_run = nullptr;
    ovMoveBiped* m_currentMove = nullptr; // the run, not owned
    ovJumpSimple* m_leap = nullptr;
    ovRottermiteDrop* m_drop = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    bool m_wasLeaping = false;
    bool m_dropAvailable = false;
    bool m_specialOneActive = false;
};
