#pragma once
// The body the tall and the short Zivuvod brother share: a simple actor that builds its commands from
// records filled in code out of the brother's values (no data file) and routes the actor's start,
// stop, active and ready queries to them. Attacks are simple-gun shots from the first gun or gun
// sprays from the second, explicitly aimed gun; both guns sit on the "FIRE" node. Each brother adds
// his own ambush and attack-readiness rules.

#include "game/actors/OV_ActorSimple.h"
#include "game/bosses/zivuvod/OV_ActorZivuvodBase.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class ovActorTarget;
class ovActorWeapon;
class ovActorWeaponExplicitAim;
struct ovActorWeaponStaticData;
class ovAlertSimple;
class ovAlertSimpleStaticData;
class ovAmbushRoll;
class ovAmbushRollStaticData;
class ovAmbushSimple;
class ovAmbushSimpleStaticData;
class ovAttackBase;
class ovAttackGunSpray;
struct ovAttackGunSprayStaticData;
class ovAttackSimpleGun;
struct ovAttackSimpleGunStaticData;
class ovDeathRotateToFaceReactionDirection;
class ovDeathRotateToFaceReactionDirectionStaticData;
class ovHitReactSimpleAnim;
class ovHitReactSimpleAnimStaticData;
class ovIdleAnims;
class ovMoveZivuvod;
struct ovMoveZivuvodStaticData;
class ovOrientNoAnim;
struct ovOrientNoAnimStaticData;
class ovOrientSimpleAnim;
struct ovOrientSimpleAnimStaticData;
class ovSquatSimple;
class ovSquatSimpleStaticData;
class ovStandupSimple;
class ovStandupSimpleStaticData;

// One attack of a brother: a simple-gun shot or a gun spray.
struct ovZivuvodAttackValues
{
    bool m_spray;
    const kswString* m_animation;
    int32_t m_clip;
    // Simple gun: the clip time of each shot, and the weight-out time (0 ends at the last shot).
    float m_releaseTime;
    float m_weightOutTime;
    // Gun spray: radians across the volley.
    float m_sprayAngle;
};

// What tells the brothers apart.
struct ovZivuvodBrotherValues
{
    static constexpr int32_t c_mostAttacks = 4;

    const char* m_prototypeName;
    const char* m_sourceSetName;
    mlVector3D m_targetOffset;
    int32_t m_surfaceObject;
    int32_t m_gibSet;
    // The alert's and the entrance's shout.
    ovSoundList::soundIDlist m_attackSound;
    ovSoundList::soundIDlist m_hurtSound;
    ovSoundList::soundIDlist m_dieSound;
    int32_t m_attackCount;
    ovZivuvodAttackValues m_attacks[c_mostAttacks];
    float m_runSpeed;
    float m_skidFactor;
    ovSoundList::soundIDlist m_footstepSound;
    float m_runFootsteps[2];
    // Sideways speed of the left leap (the right one's is its negative) and its footsteps.
    float m_leapSide;
    float m_leapFootsteps[2];
    float m_tumbleSpeed;
};

class ovActorZivuvodBrother : public ovActorSimple, public ovActorZivuvodBase
{
public:
    static constexpr float c_trackingTurnRate = 376.991f;
    static constexpr float c_turnDeadZoneDegrees = 20.0f;
    static constexpr float c_turnBehindRate = 3.0f;
    static constexpr uint32_t c_weaponHitFlag = 0x8;

    // Builds the records, guns, target and commands in their update order: the attacks, hit, death,
    // run, idle, squat, stand-up, the leaps and tumbles (left, right each), the turn on the spot,
    // the player tracking and the alert. The values must outlive the body.
    explicit ovActorZivuvodBrother(const ovZivuvodBrotherValues& values);
    ~ovActorZivuvodBrother() override;

    // In play with both guns armed, alive, alert, the hit threshold back at 0.9.
    void Initialise(const mlVector3D& position, const mlQuaternion& orientation, ovCreatureBase* creature) override;
    void Uninitialise() override;
    // Once the health is gone and the death has played: dead and out of play, nothing else.
    // Otherwise the commands, then the collision node stationary unless a command moves the body.
    void Update(float elapsed) override;

    void SetAlert(bool alert, bool flag) override { ovActorSimple::SetAlert(alert, flag); }
    // When ready: the surprise, and alert.
    void StartAlert() override;
    ovAlertBase* GetAlertControl() override;
    void StopAlert() override;
    bool IsAlertActive() override;

    // The body only runs along curves (StartZivuvodMove).
    void StartMove(const mlVector3D&) override {}
    void StopMove() override;
    bool IsMoveActive() override;
    bool IsMoveReady() override;
    float HowCloseAreWeToOurMoveCommandPositionSquared() override;

    // Target 0 into the attack's gun, then the attack; numbers outside the brother's do nothing.
    void StartAttack(int attack) override;
    ovActorInterestPointInfo2Wrapper* GetTargetControl(int attack) override;
    int GetAttackNumber(int) override { return 0; }
    void StopAttack(int attack) override;
    bool IsAttackActive(int attack) override;
    // Never during a run; else the attack's gun holds a fire request and the attack is not running.
    bool IsAttackReady(int attack) override;

    void StartSquat() override;
    void StopSquat() override;
    bool IsSquatActive() override;
    bool IsSquatReady() override;
    void StartStandup() override;
    void StopStandup() override;
    bool IsStandupActive() override;
    bool IsStandupReady() override;

    // That side's leap and tumble.
    void StopAmbush(bool left) override;
    bool IsAmbushActive(bool left) override;
    // No other command active, and neither of that side's leap and tumble moving the body.
    bool IsAmbushReady(bool left) override;

    // Tracking or not, at the global speed scale.
    void StartTurnOnSpot(bool tracking) override;
    void StopTurnOnSpot() override;
    ovActorInterestPointInfo2Wrapper* GetTurnOnSpotControl() override;
    bool IsTurnOnSpotActive() override;
    bool IsTurnOnSpotReady() override;

    void StartIdle(ActorIdleType type) override;
    void StopIdle() override;
    bool IsIdleActive() override;
    // No command active at all.
    bool IsIdleReady() override;

    // A weapon's contact hurts the body, then the simple actor's handling.
    void DoHandleObjectCollision(plxCollisionNode::ObjectCollisionData* data) override;
    ovDeathBase* GetDeathCommand() override;
    // Alive, not reacting, and the health fraction below the hit threshold.
    bool IsHitReady() override;
    // When ready: the reaction, and the threshold a quarter lower.
    void StartHit() override;
    void StopHit() override;
    bool IsHitActive() override;

    ovMoveZivuvod* GetMoveCommand() override { return m_move; }
    // Attacks 0 to count - 2 by number; any other number the last attack.
    void SetClipSize(int32_t size, int32_t attack) override;
    void TrackPlayer(bool on) override;
    void StartZivuvodAmbush(bool left, bool tumble) override;
    bool AnyAmbushActive() override;
    bool AnyAttackActive() override;
    void StopZivuvodAmbush() override;
    void StartZivuvodMove(ovBezierCurve* curve, float speedScale) override;

    int32_t GetAttackCount() const { return m_values.m_attackCount; }
    // Null outside the brother's attacks.
    ovAttackBase* GetAttack(int attack) const;
    // The attack's record of its kind; null for the other kind.
    ovAttackSimpleGunStaticData* GetGunRecord(int attack) const;
    ovAttackGunSprayStaticData* GetSprayRecord(int attack) const;
    // The attack's gun: the explicit-aim one for a spray.
    ovActorWeapon* GetAttackGun(int attack) const;
    ovActorWeapon* GetGun(bool second) const;
    ovActorTarget* GetTarget() const { return m_target; }
    ovHitReactSimpleAnim* GetHitReaction() const { return m_hit; }
    const ovHitReactSimpleAnimStaticData* GetHitRecord() const { return m_hitRecord; }
    ovDeathRotateToFaceReactionDirection* GetDeath() const { return m_death; }
    const ovDeathRotateToFaceReactionDirectionStaticData* GetDeathRecord() const { return m_deathRecord; }
    const ovMoveZivuvodStaticData* GetMoveRecord() const { return m_moveRecord; }
    ovIdleAnims* GetIdle() const { return m_idle; }
    ovSquatSimple* GetSquat() const { return m_squat; }
    ovStandupSimple* GetStandup() const { return m_standup; }
    ovAmbushSimple* GetLeap(bool left) const { return left ? m_leftLeap : m_rightLeap; }
    const ovAmbushSimpleStaticData* GetLeapRecord(bool left) const { return left ? m_leftLeapRecord : m_rightLeapRecord; }
    ovAmbushRoll* GetTumble(bool left) const { return left ? m_leftTumble : m_rightTumble; }
    const ovAmbushRollStaticData* GetTumbleRecord(bool left) const
    {
        return left ? m_leftTumbleRecord : m_rightTumbleRecord;
    }
    ovOrientSimpleAnim* GetTurn() const { return m_turn; }
    const ovOrientSimpleAnimStaticData* GetTurnRecord() const { return m_turnRecord; }
    ovOrientNoAnim* GetTracking() const { return m_tracking; }
    const ovOrientNoAnimStaticData* GetTrackingRecord() const { return m_trackingRecord; }
    ovAlertSimple* GetAlert() const { return m_alert; }
    const ovAlertSimpleStaticData* GetAlertRecord() const { return m_alertRecord; }
    const ovActorSimpleStaticData* GetBodyRecord() const { return m_bodyRecord; }

protected:
    // Whether any command outside the two is active.
    bool AnyCommandActiveOtherThanBoth(ovCommandBase* first, ovCommandBase* second);

private:
    const ovZivuvodBrotherValues& m_values;
    ovActorWeaponStaticData* m_firstGunRecord = nullptr;
    ovActorWeapon* m_firstGun = nullptr;
    ovActorWeaponStaticData* m_secondGunRecord = nullptr;
    ovActorWeaponExplicitAim* m_secondGun = nullptr;
    ovActorTarget* m_target = nullptr;
    ovActorSimpleStaticData* m_bodyRecord = nullptr;
    ovAttackSimpleGunStaticData* m_gunRecords[ovZivuvodBrotherValues::c_mostAttacks] = {};
    ovAttackGunSprayStaticData* m_sprayRecords[ovZivuvodBrotherValues::c_mostAttacks] = {};
    ovHitReactSimpleAnimStaticData* m_hitRecord = nullptr;
    ovDeathRotateToFaceReactionDirectionStaticData* m_deathRecord = nullptr;
    ovMoveZivuvodStaticData* m_moveRecord = nullptr;
    ovSquatSimpleStaticData* m_squatRecord = nullptr;
    ovStandupSimpleStaticData* m_standupRecord = nullptr;
    ovAmbushSimpleStaticData* m_leftLeapRecord = nullptr;
    ovAmbushSimpleStaticData* m_rightLeapRecord = nullptr;
    ovAmbushRollStaticData* m_leftTumbleRecord = nullptr;
    ovAmbushRollStaticData* m_rightTumbleRecord = nullptr;
    ovOrientSimpleAnimStaticData* m_turnRecord = nullptr;
    ovOrientNoAnimStaticData* m_trackingRecord = nullptr;
    ovAlertSimpleStaticData* m_alertRecord = nullptr;
    ovAttackBase* m_attacks[ovZivuvodBrotherValues::c_mostAttacks] = {};
    ovHitReactSimpleAnim* m_hit = nullptr;
    ovDeathRotateToFaceReactionDirection* m_death = nullptr;
    ovMoveZivuvod* m_move = nullptr;
    ovIdleAnims* m_idle = nullptr; // owns its record
    ovSquatSimple* m_squat = nullptr;
    ovStandupSimple* m_standup = nullptr;
    ovAmbushSimple* m_leftLeap = nullptr;
    ovAmbushSimple* m_rightLeap = nullptr;
    ovAmbushRoll* m_leftTumble = nullptr;
    ovAmbushRoll* m_rightTumble = nullptr;
    ovOrientSimpleAnim* m_turn = nullptr;
    ovOrientNoAnim* m_tracking = nullptr;
    ovAlertSimple* m_alert = nullptr;
};
