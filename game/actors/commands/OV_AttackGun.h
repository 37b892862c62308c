#pragma once
// The gun attacks: an attack animation on the actor whose release time fires the actor's weapon, for
// a number of shots, with optional fades of the animation's weight before the first shot and after
// the last. The simple gun waits for its weapon's fire request and a charge-up before each shot; the
// double gun fires two weapons in one volley once both have a request.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;
class ovActorWeapon;
class ovAnimationTimeTrigger;

struct ovAttackSimpleGunStaticData
{
    ovActorBase* m_actor;
    const kswString* m_animationName;
    int32_t m_shotCount;
    // Animation time of each shot.
    float m_releaseTime;
    ovActorWeapon* m_weapon;
    // Above 0: the weight fades in before the first shot and out after the last.
    float m_weightTime;
    float m_weight;
    // Played when a shot's animation starts; none for 0.
    ovSoundList::soundIDlist m_chargeSound;
    // Between the weapon's request and the shot's animation.
    float m_chargeTime;
    // Times the actor's global speed scale.
    float m_playbackSpeed;
};

class ovAttackSimpleGun : public ovAttackBase
{
public:
    // Fatal without a record, an actor, the animation or a trigger.
    explicit ovAttackSimpleGun(const ovAttackSimpleGunStaticData* staticData);
    ~ovAttackSimpleGun() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    // The animation back to time 0 and stopped (its weight kept); idle.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAttackSimpleGun::Mode_Null; }
    bool IsMoving() override { return false; }
    // Refused (false) without the animation, while it plays, while active or while the weapon has
    // no fire request.
    bool Start() override;
    // Nothing: an attack ends early through SnapStop.
    void Stop() override {}

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    float GetFadeTime() const { return m_fadeTime; }
    float GetChargeTimer() const { return m_chargeTimer; }

private:
    using Mode = void (ovAttackSimpleGun::*)(float);

    float Speed();
    void Mode_Null(float) {}
    void Mode_StartWeightIn(float);
    void Mode_AwaitWeightInFinished(float);
    void Mode_ShootLoop(float);
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_ChargingUp(float);
    void Mode_AwaitReleaseTrigger(float);
    void Mode_AwaitAnimationFinished(float);
    void Mode_StartWeightOut(float);
    void Mode_AwaitWeightOutFinished(float);
    void Mode_End(float);

    const ovAttackSimpleGunStaticData* m_staticData;
    bkAnimationController* m_animation = nullptr;
    ovAnimationTimeTrigger* m_releaseTrigger = nullptr;
    int32_t m_shotsLeft = 0;
    float m_fadeTime = 0.0f;
    float m_chargeTimer = 0.0f;
    Mode m_mode = &ovAttackSimpleGun::Mode_Null;
};

struct ovAttackDoubleGunStaticData
{
    ovActorBase* m_actor;
    kswString m_animationName;
    float m_releaseTime;
    ovActorWeapon* m_firstWeapon;
    ovActorWeapon* m_secondWeapon;
    // 0 or less: no fades.
    float m_weightTime;
    int32_t m_shotCount;
    // Played when a volley begins to wait for its weapons; none for 0.
    ovSoundList::soundIDlist m_volleySound;
};

class ovAttackDoubleGun : public ovAttackBase
{
public:
    explicit ovAttackDoubleGun(const ovAttackDoubleGunStaticData* staticData);
    ~ovAttackDoubleGun() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAttackDoubleGun::Mode_Null; }
    bool IsMoving() override { return false; }
    // As the simple gun's; both weapons need a fire request.
    bool Start() override;
    void Stop() override {}

    int32_t GetShotsLeft() const { return m_shotsLeft; }

private:
    using Mode = void (ovAttackDoubleGun::*)(float);

    void Mode_Null(float) {}
    void Mode_StartWeightIn(float);
    void Mode_AwaitWeightInFinished(float);
    void Mode_ShootLoop(float);
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_AwaitReleaseTrigger(float);
    void Mode_AwaitAnimationFinished(float);
    void Mode_StartWeightOut(float);
    void Mode_AwaitWeightOutFinished(float);
    void Mode_End(float);

    const ovAttackDoubleGunStaticData* m_staticData;
    bkAnimationController* m_animation = nullptr;
    ovAnimationTimeTrigger* m_releaseTrigger = nullptr;
    int32_t m_shotsLeft = 0;
    float m_fadeTime = 0.0f;
    Mode m_mode = &ovAttackDoubleGun::Mode_Null;
};
