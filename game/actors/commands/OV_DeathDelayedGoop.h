#pragma once
// The death of the creatures whose bodies burst in gore: the death animation plays, the body slides
// along the fatal hit's direction and turns towards the attacker, and it bursts at once (by chance,
// as the last of its group, or with no room to slide) or later: at the animation's end (after a
// growing tremor when asked), when it runs into something, or after a given delay. The command ends
// when the burst has done its work.
//
// The actor owns the record and keeps it as long as the command. The constructor pulls the four
// times into the animation (written back into the record) and keeps the record's shake flag.

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"
#include "support/SP_Color.h"

#include <cstdint>

class bkAnimationController;
class ovCharacterSurfacePropertiesAnimation;
class utSimpleHarmonicMotion;

class ovDeathDelayedGoopStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    const kswString* m_animationName = nullptr;
    ovSoundList::soundIDlist m_firstSound = ovSoundList::None;  // played by Start
    ovSoundList::soundIDlist m_secondSound = ovSoundList::None; // after the delay below
    float m_secondSoundDelay = 0.0f;
    bool m_alwaysPlayFirstSound = false; // also when the body bursts at once
    float m_slideSpeed = 0.0f;           // units per second
    float m_startSlideTime = 0.0f;       // animation seconds
    float m_stopSlideTime = 0.0f;
    float m_startTurnTime = 0.0f;
    float m_stopTurnTime = 0.0f;
    float m_spare = 0.0f;
    float m_immediateBurstChance = 25.0f; // percent
    bool m_shakeBeforeBurst = false;
    float m_shakeAmplitude = 0.0f;
    float m_shakeDamping = 0.0f;      // per second
    float m_shakePeriod = 0.0f;       // seconds
    float m_shakeDuration = 0.0f;     // seconds
    float m_shakePeriodChange = 0.0f; // seconds per second
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
};

class ovDeathDelayedGoop : public ovDeathBase
{
public:
    // The delay that means none: the body bursts at the animation's end.
    static constexpr float c_noDelay = 3.4028235e37f;

    // Fatal: "ovDeathDelayedGoop::ovDeathDelayedGoop no static data\n", "... no actorBase\n",
    // "... could not find a controller\n".
    explicit ovDeathDelayedGoop(ovDeathDelayedGoopStaticData* data);
    ~ovDeathDelayedGoop() override;

    // Start (no delay).
    bool Start() override { return Start(c_noDelay); }
    // Starts the death; false while active. With a finite delay the body bursts when it has run out
    // (or on a collision), not at the animation's end.
    virtual bool Start(float delay);
    void Stop() override { SnapStop(); }
    // Fatal for an unknown state: "[ovDeathDelayGoop::Update] - m_rotationState has entered an
    // unknown state." or "[ovDeathDelayGoop::Update] - m_state has entered an unknown state.".
    void Update(float dt) override;
    // Both states 0, the animation rewound and stopped, the tremor off, a burst ended at once.
    void SnapStop() override;
    bool IsActive() override { return m_state != State_Inactive; }
    bool IsMoving() override { return m_state == State_Sliding; }

    enum State : int32_t
    {
        State_Inactive = 0,
        State_AwaitSlide = 1,
        State_Sliding = 2,
        State_AwaitEnd = 3,
        State_Shaking = 4,
        State_Bursting = 5,
    };

    int32_t GetState() const { return m_state; }
    int32_t GetRotationState() const { return m_rotationState; }
    float GetBurstDelay() const { return m_burstDelay; }
    bool IsBurstDone() const { return m_burstDone; }
    ovAlienExplosionSequence* GetBurst() const { return m_burst; }
    const mlVector3D& GetShakeAxis() const { return m_shakeAxis; }
    const mlVector3D& GetLastShakeOffset() const { return m_lastShakeOffset; }
    bool IsSecondSoundPending() const { return m_secondSoundPending; }
    float GetSecondSoundTimer() const { return m_secondSoundTimer; }

private:
    // 0 for a burst at once, else the delay.
    float ModifyDelayTime(float delay);
    // The shake, then the burst when it is due.
    void DoExplosionUpdate(float dt);
    void UpdateTurn();
    // A burst at the animation's end (no delay) is due now.
    void BurstAtEnd();

    int32_t m_state = State_Inactive;
    int32_t m_rotationState = 0;
    ovDeathDelayedGoopStaticData* m_data;
    bkAnimationController* m_controller;
    ovAnimationTimeTrigger m_startSlide;
    ovAnimationTimeTrigger m_stopSlide;
    ovAnimationTimeTrigger m_startTurn;
    ovAnimationTimeTrigger m_stopTurn;
    float m_turnDuration = 0.0f;
    float m_startYaw = 0.0f;
    float m_yawChange = 0.0f;
    ovAlienExplosionSequence* m_burst = nullptr;
    float m_elapsed = 0.0f;
    float m_burstDelay = 0.0f;
    utSimpleHarmonicMotion* m_tremor;
    mlVector3D m_lastShakeOffset{0.0f, 0.0f, 0.0f};
    mlVector3D m_shakeAxis{0.0f, 0.0f, 1.0f};
    float m_shakeTimeLeft = 0.0f;
    bool m_burstDone = false;
    bool m_secondSoundPending = false;
    float m_secondSoundTimer = 0.0f;
};
