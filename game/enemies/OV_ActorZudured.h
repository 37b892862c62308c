#pragma once
// The Zudured's body: a biped gunner that patrols and runs, side-steps out of ambush, crouches and
// stands, turns on the spot, is startled, reloads, and attacks with a single harpoon shot (attack 0)
// or a volley of shots that sweeps down onto its target (attack 1). It reacts to a hit once a life,
// the first time a hit finds its health below 65 %, and dies bursting in goop. The CornFace and the
// DogPoop are bodies of the same pattern with their own model, sounds and gun: one gun, a looping
// burst instead of the sweeping volley, and a body 1.1 times its model's size; the DogPoop never
// reacts to hits.

#include "game/enemies/OV_ActorPatrolAndAlertRules.h"
#include "game/weapons/OV_WeaponSystem.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

#include <cstdint>

class ovActorTarget;
class ovActorWeapon;
class ovActorWeaponExplicitAim;
struct ovActorWeaponStaticData;
class ovAlertSimple;
class ovAlertSimpleStaticData;
class ovAmbushSimple;
class ovAmbushSimpleStaticData;
class ovAttackGunSpray;
struct ovAttackGunSprayStaticData;
class ovAttackLoopingGun;
struct ovAttackLoopingGunStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathDelayedGoop;
class ovDeathDelayedGoopStaticData;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovIdleAnims;
class ovMoveBiped;
class ovMoveBipedStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovSimpleAnim;
class ovSimpleAnimStaticData;
class ovSquatSimple;
class ovSquatSimpleStaticData;
class ovStandupSimple;
class ovStandupSimpleStaticData;

// What sets a body of the Zudured's pattern apart.
struct ovZuduredKind
{
    const char* m_actorName; // in trace lines
    const char* m_prototypeName;
    const char* m_sourceSetName;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject;
    ovSoundList::soundIDlist m_comingInSound; // after the teleport-in
    float m_scale;                            // on the model's own
    ovWeaponSystem::WeaponType m_weaponType;
    float m_facingLimit;       // radians; -1: none
    bool m_sweepingVolley;     // a second, explicitly aimed gun and the gun spray; else the looping gun
    ovSoundList::soundIDlist m_shotSound;
    const float* m_volleyTimes; // three
    const kswString* m_hitAnimation; // null: none
    ovSoundList::soundIDlist m_hitSound;
    ovSoundList::soundIDlist m_deathSound;
    spColor m_goopColour;
    ovSoundList::soundIDlist m_footstepSound;
    ovSoundList::soundIDlist m_idleSound;
    ovSoundList::soundIDlist m_leftStepSound;
    int32_t m_leftStepCount;
    const float* m_leftStepTimes;
    int32_t m_rightStepCount;
    const float* m_rightStepTimes;
    ovSoundList::soundIDlist m_alertSound;
    float m_hitThreshold; // the health fraction below which the first hit reacts
};

class ovActorZudured : public ovActorPatrolAndAlertRules
{
public:
    static const ovZuduredKind c_kind;
    static constexpr int32_t c_defaultVolleyShots = 6;
    // The placement's action option that starts the body crouched in ambush.
    static constexpr int32_t c_crouchedActionOption = 14;
    // What the threshold drops to after the one reaction: no health fraction reaches it.
    static constexpr float c_reactedThreshold = -0.5f;
    static constexpr float c_turnRate = 376.99112f;

    // Builds the model, the records and the commands in their update order: single shot, volley,
    // hit reaction, death, run, patrol walk, idle, squat, stand-up, left step, right step, turn,
    // alert, reload. The walking and running speeds are drawn here.
    ovActorZudured();
    ~ovActorZudured() override;

    static ovActorBase* Make() { return new ovActorZudured; }

    // In play and alive, the guns armed, the volley's shots from the creature's "ClipSize" (6
    // without), crouched for action option 14, the hit threshold restored.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    // Out of play, the guns given back.
    void Uninitialise() override;

    // The move of the current alertness: the run while alert, the patrol walk otherwise.

    // Options 0, 8, 9 and 10: the shot or the volley at random (one draw); others: the shot.
    int GetAttackNumber(int option) override;
    // The target goes into the aim of the attack's gun, then the attack starts; no readiness test. A
    // started attack writes a trace line.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting and no move running; the attack's gun caches its request, and the attack is
    // ready with one in hand while it does not run.
    bool IsAttackReady(int attack) override;

    // The left (true) or right step, when ready.
    void StartAmbush(bool left) override;
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    // Nothing but that step runs, and it does not move.
    bool IsAmbushReady(bool left) override;

    // Health left and below the threshold of the maximum, no reaction running.
    bool IsHitReady() override;
    // When ready: the reaction, and no other this life.
    void StartHit() override;
    void StopHit() override;
    bool IsHitActive() override;
    ovDeathBase* GetDeathCommand() override;

    ovAttackSimpleGun* GetShot() const { return m_shot; }
    // The Zudured's volley; null for its kin.
    ovAttackGunSpray* GetGunSpray() const { return m_gunSpray; }
    // The kin's burst; null for the Zudured.
    ovAttackLoopingGun* GetLoopingGun() const { return m_loopingGun; }
    ovAttackBase* GetVolley() const { return m_volley; }
    ovActorWeapon* GetShotWeapon() const { return m_shotWeapon; }
    ovActorWeapon* GetVolleyWeapon() const { return m_volleyWeapon; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovDeathDelayedGoop* GetDeath() const { return m_death; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovAmbushSimple* GetStep(bool left) const { return left ? m_leftStep : m_rightStep; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovSimpleAnim* GetReload() const { return m_reload; }
    float GetHitThreshold() const { return m_hitThreshold; }
    const ovZuduredKind& GetKind() const { return m_kind; }
    int32_t GetVolleyShotCount() const;
    const ovMoveBipedStaticData* GetAlertMoveRecord() const { return m_alertMoveRecord; }
    const ovMoveBipedStaticData* GetPatrolMoveRecord() const { return m_patrolMoveRecord; }

protected:
    // A body of the kind.
    explicit ovActorZudured(const ovZuduredKind& kind);

private:
    void Build();

    const ovZuduredKind& m_kind;
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovActorWeaponStaticData* m_shotWeaponRecord = nullptr;
    ovActorWeaponStaticData* m_volleyWeaponRecord = nullptr;
    ovActorWeapon* m_shotWeapon = nullptr;
    // The shot's gun for the kin; the explicitly aimed second gun for the Zudured.
    ovActorWeapon* m_volleyWeapon = nullptr;
    ovActorTarget* m_target = nullptr;
    ovAttackSimpleGunStaticData* m_shotRecord = nullptr;
    ovAttackSimpleGun* m_shot = nullptr;
    ovAttackGunSprayStaticData* m_gunSprayRecord = nullptr;
    ovAttackGunSpray* m_gunSpray = nullptr;
    ovAttackLoopingGunStaticData* m_loopingGunRecord = nullptr;
    ovAttackLoopingGun* m_loopingGun = nullptr;
    ovAttackBase* m_volley = nullptr;
    ovHitReactSimpleAnimStaticData* m_hitRecord = nullptr;
    ovHitReactSimpleAnim* m_hit = nullptr;
    ovDeathDelayedGoopStaticData* m_deathRecord = nullptr;
    ovDeathDelayedGoop* m_death = nullptr;
    ovMoveBipedStaticData* m_alertMoveRecord = nullptr;
    ovMoveBipedStaticData* m_patrolMoveRecord = nullptr;
    ovIdleAnims* m_idle = nullptr; // owns its record
    ovSquatSimpleStaticData* m_squatRecord = nullptr;
    ovSquatSimple* m_squat = nullptr;
    ovStandupSimpleStaticData* m_standupRecord = nullptr;
    ovStandupSimple* m_standup = nullptr;
    ovAmbushSimpleStaticData* m_leftStepRecord = nullptr;
    ovAmbushSimple* m_leftStep = nullptr;
    ovAmbushSimpleStaticData* m_rightStepRecord = nullptr;
    ovAmbushSimple* m_rightStep = nullptr;
    ovOrientNoAnimStaticData* m_turnRecord = nullptr;
    ovOrientNoAnim* m_turn = nullptr;
    ovAlertSimpleStaticData* m_alertRecord = nullptr;
    ovSimpleAnimStaticData* m_reloadRecord = nullptr;
    ovSimpleAnim* m_reload = nullptr;
    float m_hitThreshold = 0.0f;
};

// The CornFace: its first hit below 70 % health makes it cry out (no animation).
class ovActorCornFace : public ovActorZudured
{
public:
    static const ovZuduredKind c_kind;
    ovActorCornFace() : ovActorZudured(c_kind) {}
    static ovActorBase* Make() { return new ovActorCornFace; }
};

// The DogPoop: hits never start its reaction.
class ovActorDogPoop : public ovActorZudured
{
public:
    static const ovZuduredKind c_kind;
    ovActorDogPoop() : ovActorZudured(c_kind) {}
    static ovActorBase* Make() { return new ovActorDogPoop; }

    bool IsHitReady() override { return ovActorSimple::IsHitReady(); }
    void StartHit() override { ovActorSimple::StartHit(); }
    void StopHit() override { ovActorSimple::StopHit(); }
    bool IsHitActive() override { return ovActorSimple::IsHitActive(); }
};
