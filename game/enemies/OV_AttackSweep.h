#pragma once
// Two attacks that fire a volley while sweeping the aim across the target: the gun spray fires a
// shot each time its looping attack animation passes one of its trigger times, the flame thrower
// blends in a held pose and fires at a fixed interval while the whole body swings with the sweep.
// Shot k of a volley of n is turned about the record's axis by angle x (k / (n - 1) - centre), so
// that the volley fans out evenly over the angle with the centre fraction on the target. A volley of
// one shot aims with fraction 0. The owning actor fills the record and keeps it as long as the
// command.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Scalar.h"

#include <cstdint>

class bkAnimationController;
class ovActorWeaponExplicitAim;
class ovAnimationTimeTrigger;

struct ovAttackGunSprayStaticData
{
    ovActorBase* m_actor = nullptr;
    const kswString* m_animName = nullptr;
    int32_t m_shotCount = 1;
    int32_t m_triggerCount = 0;
    const float* m_triggerTimes = nullptr; // animation seconds
    ovActorWeaponExplicitAim* m_weapon = nullptr;
    mlAxis m_sweepAxis = mlAxis_Z;
    float m_sweepAngle = 0.0f;  // radians over the whole volley
    float m_sweepCentre = 0.0f; // the volley's fraction aimed straight at the target
    float m_playbackSpeed = 1.0f; // times the actor's global speed scale
    ovSoundList::soundIDlist m_loopSound = ovSoundList::None;
    ovSoundList::soundIDlist m_endSound = ovSoundList::None; // only after a loop sound
};

class ovAttackGunSpray : public ovAttackBase
{
public:
    // Fatal: "ovAttackGunSpray::ovAttackGunSpray no static data\n", "... no actor\n", "... could not
    // find animation\n".
    explicit ovAttackGunSpray(const ovAttackGunSprayStaticData* staticData);
    // Deletes the triggers; a loop sound still held stops.
    ~ovAttackGunSpray() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    // The animation rewound and stopped, the loop sound stopped; idle.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAttackGunSpray::Mode_Null; }
    bool IsMoving() override { return false; }
    // Caches a fire request first; refused while the animation plays, while active or without a
    // request.
    bool Start() override;
    // Nothing: the volley runs to its end.
    void Stop() override {}

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    uint32_t GetLoopVoice() const { return m_loopVoice; }

private:
    using Mode = void (ovAttackGunSpray::*)(float);

    void Mode_Null(float) {}
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_ShootLoop(float);
    void Mode_End(float);

    const ovAttackGunSprayStaticData* m_staticData;
    Mode m_mode = &ovAttackGunSpray::Mode_Null;
    bkAnimationController* m_anim = nullptr;
    ovAnimationTimeTrigger** m_triggers = nullptr;
    int32_t m_triggerCount = 0;
    int32_t m_shotsLeft = 0;
    uint32_t m_loopVoice = 0;
};

struct ovAttackFlameThrowerStaticData
{
    ovActorBase* m_actor = nullptr;
    const kswString* m_animName = nullptr;
    int32_t m_shotCount = 1;
    float m_duration = 0.0f; // the volley's length; shots come every duration / shot count
    float m_weight = 1.0f;
    float m_weightInTime = 0.25f;
    ovActorWeaponExplicitAim* m_weapon = nullptr;
    mlAxis m_sweepAxis = mlAxis_Z;
    float m_sweepAngle = 0.0f;
    float m_sweepCentre = 0.0f;
    float m_playbackSpeed = 1.0f; // of the weight-in, times the actor's global speed scale
    ovSoundList::soundIDlist m_loopSound = ovSoundList::None;
    ovSoundList::soundIDlist m_endSound = ovSoundList::None;
};

class ovAttackFlameThrower : public ovAttackBase
{
public:
    // The body turns towards the target by at most this many radians a second while it fires.
    static constexpr float c_turnRate = 120.0f;

    // Fatal: "ovAttackFlameThrower::ovAttackFlameThrower no static data\n", "... no actor\n",
    // "... could not find animation\n".
    explicit ovAttackFlameThrower(const ovAttackFlameThrowerStaticData* staticData);
    ~ovAttackFlameThrower() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    // The pose rewound and stopped (its weight left), the loop sound stopped; idle.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAttackFlameThrower::Mode_Null; }
    bool IsMoving() override { return false; }
    // As the gun spray's; the first shot is due as soon as the pose is in and a request granted.
    bool Start() override;
    void Stop() override {}

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    float GetShotInterval() const { return m_shotInterval; }
    float GetWeightTimer() const { return m_weightTimer; }
    uint32_t GetLoopVoice() const { return m_loopVoice; }

private:
    using Mode = void (ovAttackFlameThrower::*)(float);

    float Speed();
    void Mode_Null(float) {}
    void Mode_StartWeightIn(float);
    void Mode_AwaitWeightInFinished(float);
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_ShootLoop(float);
    void Mode_End(float);

    const ovAttackFlameThrowerStaticData* m_staticData;
    Mode m_mode = &ovAttackFlameThrower::Mode_Null;
    bkAnimationController* m_anim = nullptr;
    int32_t m_shotsLeft = 0;
    float m_weightTimer = 0.0f;
    uint32_t m_loopVoice = 0;
    float m_shotTimer = 0.0f;
    float m_shotInterval = 0.0f;
};
