#pragma once
// Attacks whose animation runs over and over while a list of time triggers fires the weapons
// several times a pass, with a looping sound for the length of the firing. The looping gun loops
// one animation until its first weapon has fired its shots; the hover droid cross-fades from its
// hover animation into a looping attack and back; the Brainoid plays one animation a set number of
// times with pauses between, firing two weapons together. Each asks its weapons for fire requests
// itself in Start. A running loop sound stops with the attack, also when it is destroyed.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;
class ovActorWeapon;
class ovAnimationTimeTrigger;

struct ovAttackLoopingGunStaticData
{
    ovActorBase* m_actor = nullptr;
    const kswString* m_animationName = nullptr;
    int32_t m_shotCount = 0;            // shots of the first weapon that end the attack
    int32_t m_firstTriggerCount = 0;
    const float* m_firstReleaseTimes = nullptr;
    int32_t m_secondTriggerCount = 0;   // 0: no second list
    const float* m_secondReleaseTimes = nullptr;
    ovActorWeapon* m_firstWeapon = nullptr;  // required
    ovActorWeapon* m_secondWeapon = nullptr; // may be null
    ovSoundList::soundIDlist m_loopSound = ovSoundList::None;
    ovSoundList::soundIDlist m_endSound = ovSoundList::None;
};

class ovAttackLoopingGun : public ovAttackBase
{
public:
    // Fatal without a record, an actor or the animation.
    explicit ovAttackLoopingGun(const ovAttackLoopingGunStaticData* staticData);
    ~ovAttackLoopingGun() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    // The animation back to time 0 and stopped, the loop sound stopped; idle.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAttackLoopingGun::Mode_Null; }
    bool IsMoving() override { return false; }
    // Asks the weapons for requests; refused without the animation, while it plays, while active or
    // while a weapon has no request.
    bool Start() override;
    void Stop() override {}

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    uint32_t GetLoopSound() const { return m_loopSound; }

private:
    using Mode = void (ovAttackLoopingGun::*)(float);

    bool WeaponsReady();
    void Mode_Null(float) {}
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_ShootLoop(float);
    void Mode_End(float);

    const ovAttackLoopingGunStaticData* m_staticData;
    bkAnimationController* m_animation = nullptr;
    ovAnimationTimeTrigger** m_firstTriggers = nullptr;
    ovAnimationTimeTrigger** m_secondTriggers = nullptr;
    int32_t m_firstCount = 0;
    int32_t m_secondCount = 0;
    Mode m_mode = &ovAttackLoopingGun::Mode_Null;
    int32_t m_shotsLeft = 0;
    uint32_t m_loopSound = 0;
};

struct ovAttackHoverDroidStaticData
{
    ovActorBase* m_actor = nullptr;
    const kswString* m_attackAnimationName = nullptr; // looped while attacking
    const kswString* m_hoverAnimationName = nullptr;  // faded out of and back into
    float m_fadeTime = 0.0f;
    int32_t m_shotCount = 0;
    float m_releaseTime = 0.0f;   // time in the attack animation of each shot
    float m_playbackSpeed = 1.0f; // times the actor's global speed scale
    ovActorWeapon* m_weapon = nullptr;
    ovSoundList::soundIDlist m_shotSound = ovSoundList::None;
};

class ovAttackHoverDroid : public ovAttackBase
{
public:
    // Fatal without a record, an actor, the attack or the hover animation.
    explicit ovAttackHoverDroid(const ovAttackHoverDroidStaticData* staticData);
    ~ovAttackHoverDroid() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    // The attack animation back to time 0 and stopped, the hover animation at full weight; idle.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAttackHoverDroid::Mode_Null; }
    bool IsMoving() override { return false; }
    bool Start() override;
    void Stop() override {}

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    float GetFadeTimer() const { return m_fadeTimer; }
    bool IsFadingOut() const { return m_mode == &ovAttackHoverDroid::Mode_AwaitWeightAtEndFinished; }

private:
    using Mode = void (ovAttackHoverDroid::*)(float);

    float Speed();
    void Shoot();
    void Mode_Null(float) {}
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_AwaitWeightAtStartFinished(float);
    void Mode_ShootLoop(float);
    void Mode_AwaitWeightAtEndFinished(float);

    const ovAttackHoverDroidStaticData* m_staticData;
    Mode m_mode = &ovAttackHoverDroid::Mode_Null;
    bkAnimationController* m_attack = nullptr;
    ovAnimationTimeTrigger* m_releaseTrigger = nullptr;
    int32_t m_shotsLeft = 0;
    bkAnimationController* m_hover = nullptr;
    uint32_t m_loopSound = 0;
    float m_fadeTimer = 0.0f;
};

struct ovAttackBrainoidStaticData
{
    ovActorBase* m_actor = nullptr;
    // All three must exist; the second is the one played.
    kswString m_firstAnimationName;
    kswString m_secondAnimationName;
    kswString m_thirdAnimationName;
    float m_playbackSpeed = 1.0f;
    int32_t m_shotCount = 0; // counted down per shot of the first weapon; does not end the attack
    int32_t m_firstTriggerCount = 0; // on the first animation
    const float* m_firstReleaseTimes = nullptr;
    int32_t m_secondTriggerCount = 0; // on the third animation
    const float* m_secondReleaseTimes = nullptr;
    int32_t m_thirdTriggerCount = 0; // on the second animation: the ones that fire
    const float* m_thirdReleaseTimes = nullptr;
    ovActorWeapon* m_firstWeapon = nullptr;
    ovActorWeapon* m_secondWeapon = nullptr;
    int32_t m_loopCount = 0; // passes per attack; 0 or less repeats until SnapStop
    float m_pauseTime = 0.0f;
    ovSoundList::soundIDlist m_loopSound = ovSoundList::None;
    ovSoundList::soundIDlist m_endSound = ovSoundList::None;
};

class ovAttackBrainoid : public ovAttackBase
{
public:
    // Fatal without a record, an actor or one of the three animations (named in the message).
    explicit ovAttackBrainoid(const ovAttackBrainoidStaticData* staticData);
    ~ovAttackBrainoid() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAttackBrainoid::Mode_Null; }
    bool IsMoving() override { return false; }
    // Refused while active or while either weapon has no request.
    bool Start() override;
    void Stop() override {}

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    int32_t GetPassesDone() const { return m_passesDone; }
    uint32_t GetLoopSound() const { return m_loopSound; }
    bool IsPausing() const { return m_mode == &ovAttackBrainoid::Mode_Pause; }

private:
    using Mode = void (ovAttackBrainoid::*)(float);

    float Speed();
    void PrepareShootMode();
    void Mode_Null(float) {}
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_ShootLoopForward(float);
    void Mode_Pause(float);
    void Mode_End(float);

    const ovAttackBrainoidStaticData* m_staticData;
    bkAnimationController* m_controllers[3] = {nullptr, nullptr, nullptr};
    ovAnimationTimeTrigger** m_triggers[3] = {nullptr, nullptr, nullptr};
    int32_t m_triggerCounts[3] = {0, 0, 0};
    Mode m_mode = &ovAttackBrainoid::Mode_Null;
    int32_t m_shotsLeft = 0;
    uint32_t m_loopSound = 0;
    bkAnimationController* m_current = nullptr;
    int32_t m_currentCount = 0;
    ovAnimationTimeTrigger** m_currentTriggers = nullptr;
    int32_t m_passesDone = 0;
    float m_pauseTimer = 0.0f;
};
