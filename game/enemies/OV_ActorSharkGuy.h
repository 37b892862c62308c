#pragma once
// The SharkGuy's body: a large biped alien (1.4 times its model) with an area-effect gun. Attacks 2
// to 6 are volleys at points laid out around the player, walking up to or sweeping across it; attack
// 0 is a single shot and attack 1 a volley that sweeps onto its target from a second, explicitly
// aimed gun. It side-steps out of ambush, crouches and pops up, and growls each time its health falls
// past another tenth. Its hit reaction is its specific action 0.

#include "game/enemies/OV_ActorPatrolAndAlertRules.h"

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
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathRotateToFaceReactionDirection;
class ovDeathRotateToFaceReactionDirectionStaticData;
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

class ovActorSharkGuy : public ovActorPatrolAndAlertRules
{
public:
    static constexpr int32_t c_attackCount = 7;
    static constexpr int32_t c_firstPointAttack = 2;
    static constexpr int32_t c_defaultVolleyShots = 6;
    static constexpr int32_t c_crouchedActionOption = 14;
    static constexpr float c_scale = 1.4f;
    static constexpr float c_turnRate = 376.99112f;
    static constexpr float c_firstHurtThreshold = 0.91f;
    static constexpr float c_hurtThresholdStep = 0.1f;

    // Builds the model (scaled), the records and the commands in their update order: the five
    // point attacks, the single shot, the volley, hit, death, the move of the alertness, idle,
    // squat, stand-up, left and right step, turn, alert, reload. The paces are drawn here.
    ovActorSharkGuy();
    ~ovActorSharkGuy() override;

    static ovActorBase* Make() { return new ovActorSharkGuy; }

    // In play and alive with both guns armed, the volley's shots from the creature's "ClipSize" (6
    // without), crouched for action option 14, the growl threshold back at 0.91.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation,
                    ovCreatureBase* creature) override;
    void Uninitialise() override;

    // 2 to 6 at random (one draw), whatever the option.
    int GetAttackNumber(int option) override;
    // Attack n of 0 to 6; other numbers start nothing and are never ready nor active.
    void StartAttack(int attack) override;
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Not teleporting, not moving, the attack's gun holding a fire request and the attack not
    // running.
    bool IsAttackReady(int attack) override;
    // The aim of the attack's gun: the second gun for attack 1, the first otherwise.
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;

    bool IsHitReady() override { return true; }
    // A growl each time the health fraction falls below the threshold, which then drops a tenth; no
    // animation.
    void StartHit() override;

    // Specific action 0 is the hit reaction, ready when nothing runs.
    void StartSpecific(int specific) override;
    void StopSpecific(int specific) override;
    bool IsSpecificActive(int specific) override;
    bool IsSpecificReady(int specific) override;

    bool IsTurnOnSpotReady() override { return true; }


    // The left (true) or right step, when nothing else runs and it does not.
    void StartAmbush(bool left) override;
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    bool IsAmbushReady(bool left) override;

    ovDeathBase* GetDeathCommand() override;

    // Null outside 0 to 6.
    ovAttackBase* GetAttack(int attack) const;
    ovAttackGunSpray* GetGunSpray() const { return m_gunSpray; }
    const ovAttackGunSprayStaticData* GetGunSprayRecord() const { return m_gunSprayRecord; }
    ovActorWeapon* GetGun(bool second) const;
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    ovDeathRotateToFaceReactionDirection* GetDeath() const { return m_death; }
    const ovMoveBipedStaticData* GetAlertMoveRecord() const { return m_alertMoveRecord; }
    const ovMoveBipedStaticData* GetPatrolMoveRecord() const { return m_patrolMoveRecord; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovAmbushSimple* GetStep(bool left) const { return left ? m_leftStep : m_rightStep; }
    ovOrientNoAnim* GetTurn() const { return m_turn; }
    ovSimpleAnim* GetReload() const { return m_reload; }
    float GetHurtSoundThreshold() const { return m_hurtSoundThreshold; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }

private:
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovActorWeaponStaticData* m_firstGunRecord = nullptr;
    ovActorWeaponStaticData* m_secondGunRecord = nullptr;
    ovActorWeapon* m_firstGun = nullptr;
    ovActorWeaponExplicitAim* m_secondGun = nullptr;
    ovActorTarget* m_target = nullptr;
    ovAttackBase* m_attacks[c_attackCount] = {};
    ovAttackSimpleGunStaticData* m_shotRecord = nullptr;
    ovAttackSimpleGun* m_shot = nullptr;
    ovAttackGunSprayStaticData* m_gunSprayRecord = nullptr;
    ovAttackGunSpray* m_gunSpray = nullptr;
    ovHitReactSimpleAnimStaticData* m_hitRecord = nullptr;
    ovHitReactSimpleAnim* m_hit = nullptr;
    ovDeathRotateToFaceReactionDirectionStaticData* m_deathRecord = nullptr;
    ovDeathRotateToFaceReactionDirection* m_death = nullptr;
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
    float m_hurtSoundThreshold = c_firstHurtThreshold;
};
