#pragma once
// An attack that fires a volley at set times of one play of its attack animation while a second,
// procedural controller turns part of the body towards the player: the turn is taken once, when the
// first fire request is granted, blended in at the start and out once the shots are spent. A
// trigger passed without a fire request still costs a shot. With more shots than fire times the
// volley ends when the attack animation has finished. The owning actor fills the record and keeps it
// as long as the command.

#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;
class bkAnimationControllerProcedural;
class ovActorWeapon;
class ovAnimationTimeTrigger;

struct ovTweenAndMultiAttackStaticData
{
    ovActorBase* m_actor = nullptr;
    const kswString* m_animName = nullptr;
    bkAnimationControllerProcedural* m_tweenController = nullptr; // carries the turn
    float m_tweenInTime = 0.0f;
    float m_tweenOutTime = 0.0f;
    float m_tweenWeight = 1.0f;
    int32_t m_shotCount = 0;
    int32_t m_triggerCount = 0;
    const float* m_triggerTimes = nullptr; // animation seconds
    ovActorWeapon* m_weapon = nullptr;
    ovSoundList::soundIDlist m_startSound = ovSoundList::None;
    ovSoundList::soundIDlist m_endSound = ovSoundList::None;
};

class ovTweenAndMultiAttack : public ovAttackBase
{
public:
    // Fatal, in this order: "ovTweenAndMultiAttack: no static data\n", "...: no actor\n", "...: could
    // not find attack controller\n", "...: tween controller not specified!\n".
    explicit ovTweenAndMultiAttack(const ovTweenAndMultiAttackStaticData* staticData);
    ~ovTweenAndMultiAttack() override;

    void Update(float elapsed) override { (this->*m_mode)(elapsed); }
    // Both controllers rewound and stopped; idle.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovTweenAndMultiAttack::Mode_Null; }
    bool IsMoving() override { return false; }
    // Refused while the attack animation plays, while active or while the weapon holds no request
    // (it asks for none here).
    bool Start() override;
    // Nothing: the volley runs to its end.
    void Stop() override {}

    int32_t GetShotsLeft() const { return m_shotsLeft; }
    float GetAngleToPlayer() const { return m_angleToPlayer; }
    bool IsTweenOutStarted() const { return m_tweenOutStarted; }

private:
    using Mode = void (ovTweenAndMultiAttack::*)(float);

    void Mode_Null(float) {}
    void Mode_AwaitWeaponReadyToFire(float);
    void Mode_ShootLoop(float);
    void Mode_End(float);

    const ovTweenAndMultiAttackStaticData* m_staticData;
    bkAnimationController* m_anim = nullptr;
    bkAnimationControllerProcedural* m_tweenController = nullptr;
    ovAnimationTimeTrigger** m_triggers = nullptr;
    int32_t m_triggerCount = 0;
    int32_t m_shotsLeft = 0;
    float m_angleToPlayer = 0.0f;
    bool m_endSoundDone = false;
    bool m_tweenOutStarted = false;
    Mode m_mode = &ovTweenAndMultiAttack::Mode_Null;
};
