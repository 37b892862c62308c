#pragma once
// The deaths built on one death animation: the animation played once and held, an optional slide of
// the body along the fatal hit's direction between two animation times, sounds, and an optional gore
// burst that keeps the death going until it is done. The Ruvazuva death adds a sound at a set time
// and ends back at the first frame; the turning death also turns the body to face the attacker; the
// no-animation death lasts as long as its burst.
//
// The actor owns each record and keeps it as long as the command. The constructors pull the record's
// trigger times into the animation (at least 0, at most its length less one simulation step) and
// write them back into the record.

#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandBase.h"
#include "game/effects/OV_AlienExplosionSequence.h"
#include "game/sound/OV_SoundList.h"

#include "support/KSW_String.h"
#include "support/SP_Color.h"

class bkAnimationController;
class ovCharacterSurfacePropertiesAnimation;

class ovDeathSimpleAnimStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    const kswString* m_animationName = nullptr;
    ovSoundList::soundIDlist m_sound = ovSoundList::None; // played by Start
    float m_slideSpeed = 0.0f;                            // units per second
    float m_startSlideTime = 0.0f;                        // animation seconds
    float m_stopSlideTime = 0.0f;
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
};

class ovDeathSimpleAnim : public ovDeathBase
{
public:
    // Fatal: "ovDeathSimpleAnim::ovDeathSimpleAnim no static data\n", "... no actorBase\n",
    // "... could not find a controller\n".
    explicit ovDeathSimpleAnim(ovDeathSimpleAnimStaticData* data);

    // Plays the animation from its start (held at its end), the sound at the body, and begins the
    // burst. False, changing nothing, while active.
    bool Start() override;
    void Stop() override {}
    void Update(float dt) override { (this->*m_mode)(dt); }
    // Rewinds and stops the animation; a burst goes on by itself.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovDeathSimpleAnim::NullMode; }
    bool IsMoving() override { return m_mode == &ovDeathSimpleAnim::WaitForStopTranslation; }

    ovAlienExplosionSequence* GetBurst() const { return m_burst; }

private:
    using Mode = void (ovDeathSimpleAnim::*)(float);

    void NullMode(float) {}
    void WaitForStartTranslation(float dt);
    void WaitForStopTranslation(float dt);
    void WaitForEndOfAnimation(float dt);

    ovDeathSimpleAnimStaticData* m_data;
    bkAnimationController* m_controller;
    Mode m_mode = &ovDeathSimpleAnim::NullMode;
    ovAnimationTimeTrigger m_startSlide;
    ovAnimationTimeTrigger m_stopSlide;
    ovAlienExplosionSequence* m_burst = nullptr;
};

class ovDeathRuvazuvaStyleStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    kswString m_animationName;
    ovSoundList::soundIDlist m_startSound = ovSoundList::None;
    ovSoundList::soundIDlist m_timedSound = ovSoundList::None;
    float m_timedSoundTime = 0.0f; // at most the animation's end; no lower limit
    float m_slideSpeed = 0.0f;
    float m_startSlideTime = 0.0f;
    float m_stopSlideTime = 0.0f;
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
};

class ovDeathRuvazuvaStyle : public ovDeathBase
{
public:
    // Fatal as the simple death, with "ovDeathRuvazuvaStyle::ovDeathRuvazuvaStyle".
    explicit ovDeathRuvazuvaStyle(ovDeathRuvazuvaStyleStaticData* data);

    bool Start() override;
    void Stop() override {}
    void Update(float dt) override { (this->*m_mode)(dt); }
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovDeathRuvazuvaStyle::NullMode; }
    bool IsMoving() override { return m_mode == &ovDeathRuvazuvaStyle::WaitForStopTranslation; }

private:
    using Mode = void (ovDeathRuvazuvaStyle::*)(float);

    void NullMode(float) {}
    void WaitForStartTranslation(float dt);
    void WaitForStopTranslation(float dt);
    void WaitForEndOfAnimation(float dt);
    // The timed sound once its time is reached, at the body.
    void UpdateTimedSound();

    ovDeathRuvazuvaStyleStaticData* m_data;
    bkAnimationController* m_controller;
    Mode m_mode = &ovDeathRuvazuvaStyle::NullMode;
    ovAnimationTimeTrigger m_startSlide;
    ovAnimationTimeTrigger m_stopSlide;
    ovAnimationTimeTrigger m_timedSound;
    ovAlienExplosionSequence* m_burst = nullptr;
};

class ovDeathRotateToFaceReactionDirectionStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    const kswString* m_animationName = nullptr;
    ovSoundList::soundIDlist m_sound = ovSoundList::None;
    float m_slideSpeed = 0.0f;
    float m_startSlideTime = 0.0f;
    float m_stopSlideTime = 0.0f;
    float m_startTurnTime = 0.0f;
    float m_stopTurnTime = 0.0f;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None; // every builder sets it
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
};

class ovDeathRotateToFaceReactionDirection : public ovDeathBase
{
public:
    // Fatal as the simple death, with "ovDeathRotateToFaceReactionDirection::
    // ovDeathRotateToFaceReactionDirection".
    explicit ovDeathRotateToFaceReactionDirection(ovDeathRotateToFaceReactionDirectionStaticData* data);

    // As the simple death; besides, the body turns about Z the short way to face back along the
    // reaction direction between the turn times.
    bool Start() override;
    void Stop() override {}
    void Update(float dt) override;
    void SnapStop() override;
    bool IsActive() override { return m_slideMode != &ovDeathRotateToFaceReactionDirection::NullMode; }
    bool IsMoving() override
    {
        return m_slideMode == &ovDeathRotateToFaceReactionDirection::WaitForStopTranslation;
    }

    float GetTurnDuration() const { return m_turnDuration; }

private:
    using Mode = void (ovDeathRotateToFaceReactionDirection::*)(float);

    void NullMode(float) {}
    void WaitForStartTranslation(float dt);
    void WaitForStopTranslation(float dt);
    void WaitForEndOfAnimation(float dt);
    void WaitForStartRotation(float dt);
    void WaitForStopRotation(float dt);

    ovDeathRotateToFaceReactionDirectionStaticData* m_data;
    bkAnimationController* m_controller;
    Mode m_slideMode = &ovDeathRotateToFaceReactionDirection::NullMode;
    Mode m_turnMode = &ovDeathRotateToFaceReactionDirection::NullMode;
    ovAnimationTimeTrigger m_startSlide;
    ovAnimationTimeTrigger m_stopSlide;
    ovAnimationTimeTrigger m_startTurn;
    ovAnimationTimeTrigger m_stopTurn;
    float m_turnDuration = 0.0f;
    float m_startYaw = 0.0f;
    float m_yawChange = 0.0f;
    ovAlienExplosionSequence* m_burst = nullptr;
};

class ovDeathNoAnimStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    ovSoundList::soundIDlist m_sound = ovSoundList::None;
    ovAlienExplosionType m_explosionType = ovAlienExplosionType_None;
    ovSurfaceParticleTestManager::SurfaceParticleObject m_surfaceObject =
        ovSurfaceParticleTestManager::SurfaceParticleObject_Default;
    ovCharacterGibSetType m_gibSetType = ovCharacterGibSetType_Default;
    ovCharacterSurfacePropertiesAnimation* m_surfaceAnimation = nullptr;
    spColor m_color = ovAlienExplosionSequence::s_defaultBaseColor;
};

class ovDeathNoAnim : public ovDeathBase
{
public:
    // Checks nothing: the builder hands a complete record.
    explicit ovDeathNoAnim(const ovDeathNoAnimStaticData* data) : m_data(data) {}

    // The sound and the burst; active until the burst is done.
    bool Start() override;
    void Stop() override {}
    void Update(float dt) override { (this->*m_mode)(dt); }
    // Ends the burst at once.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovDeathNoAnim::NullMode; }
    bool IsMoving() override { return false; }

private:
    using Mode = void (ovDeathNoAnim::*)(float);

    void NullMode(float) {}
    void WaitForEndOfSequence(float dt);

    const ovDeathNoAnimStaticData* m_data;
    Mode m_mode = &ovDeathNoAnim::NullMode;
    ovAlienExplosionSequence* m_burst = nullptr;
};
