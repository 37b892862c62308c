#pragma once
// The attack of a body that must break off a looping animation to shoot: for each shot of an attack
// it charges the weapon, waits for its fire request, stops the looping animation, plays the attack
// animation and fires at its release time, aimed a set distance in front of the player; after the
// last shot the looping animation plays again.

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;
class ovActorWeapon;

struct ovStopAndAttackStaticData
{
    ovActorBase* m_actor = nullptr;
    kswString m_pauseAnimation;  // stopped while shooting, played again at the end
    kswString m_attackAnimation; // played once per shot
    int32_t m_shotsPerAttack = 1;
    float m_releaseTime = 0.0f; // time in the attack animation of the shot
    ovActorWeapon* m_weapon = nullptr;
    float m_chargeUpTime = 0.0f;                                // before every shot
    ovSoundList::soundIDlist m_attackSound = ovSoundList::None; // as each shot's animation starts
    // The aim point's distance from the player, back towards the owner's facing; 0 or less: the aim
    // the weapon already has.
    float m_aimOffset = 0.0f;
};

class ovStopAndAttack : public ovAttackBase
{
public:
    // Fatal: "ovStopAndAttack: static data is NULL!\n", "ovStopAndAttack: no actor!\n",
    // "ovStopAndAttack: cannot find controller to stop!\n", "ovStopAndAttack: cannot find attack
    // controller!\n", "ovStopAndAttack: cannot get release trigger!\n".
    explicit ovStopAndAttack(const ovStopAndAttackStaticData* staticData);
    ~ovStopAndAttack() override;

    void Update(float dt) override { (this->*m_mode)(dt); }
    // Idle at once; the looping animation is not restored.
    void SnapStop() override { m_mode = &ovStopAndAttack::Mode_Null; }
    bool IsActive() override { return m_mode != &ovStopAndAttack::Mode_Null; }
    bool IsMoving() override { return false; }
    // The attack's shots and the first charge; refused (false, idle) while the weapon holds no fire
    // request.
    bool Start() override;
    // Nothing: an attack ends after its last shot or through SnapStop.
    void Stop() override {}

    int32_t GetShotsRemaining() const { return m_shotsRemaining; }
    float GetChargeRemaining() const { return m_chargeRemaining; }
    bool IsCharging() const { return m_mode == &ovStopAndAttack::Mode_WeaponChargeUp; }

private:
    using Mode = void (ovStopAndAttack::*)(float);

    void Mode_Null(float) {}
    void Mode_WeaponChargeUp(float dt);
    void Mode_WeaponWaitReady(float);
    void Mode_WeaponShooting(float);
    void Mode_WeaponWaitAnimFinish(float);

    const ovStopAndAttackStaticData* m_staticData;
    bkAnimationController* m_pause = nullptr;
    bkAnimationController* m_attack = nullptr;
    ovAnimationTimeTrigger* m_releaseTrigger = nullptr;
    Mode m_mode = &ovStopAndAttack::Mode_Null;
    int32_t m_shotsRemaining = 0;
    float m_chargeRemaining = 0.0f;
};
