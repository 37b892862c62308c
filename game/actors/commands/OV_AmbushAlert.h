#pragma once
// The two one-animation reactions of a creature that first notices the player. The ambush plays its
// animation (springing out of cover) and slides the body sideways over a stretch of it, with a start
// sound and sounds at set times; the alert plays a surprise animation and turns the body on the spot
// towards its interest point between two times of it, keeping its pitch and roll.
//
// The actor owns each record and keeps it as long as the command.

#include "game/actors/animation/OV_ActorInterestPoint.h"
#include "game/actors/animation/OV_AnimationTimeTrigger.h"
#include "game/actors/commands/OV_CommandBase.h"

#include "support/KSW_String.h"

#include <cstdint>

class bkAnimationController;

class ovAmbushSimpleStaticData
{
public:
    const kswString* m_controllerName = nullptr;
    float m_startTranslationTime = 0.0f; // animation seconds
    float m_stopTranslationTime = 0.0f;
    float m_sidewaysSpeed = 0.0f;        // per second at playback speed 1, along the body's +Y
    int32_t m_startSound = 0;            // 0: none
    int32_t m_triggerSound = 0;          // 0: none
    int32_t m_triggerCount = 0;
    const float* m_triggerTimes = nullptr; // animation seconds
};

class ovAmbushSimple : public ovAmbushBase
{
public:
    // A missing controller is accepted: the ambush then makes no triggers. Without its owner the
    // command refuses to start.
    ovAmbushSimple(bkAnimationActor* actor, const ovAmbushSimpleStaticData* data);
    ~ovAmbushSimple() override;

    // From the first frame, held at the end, at the speed; the start sound at the body. A running
    // ambush restarts. False (nothing done) without an animation actor or controller.
    bool Start(float speed) override;
    // An ambush runs to its end unless snapped.
    void Stop() override {}
    void Update(float dt) override;
    // The animation stops where it is.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAmbushSimple::NullMode; }
    bool IsMoving() override { return m_mode != &ovAmbushSimple::NullMode; }

    float GetPlaybackSpeed() const { return m_playbackSpeed; }
    bkAnimationController* GetController() const { return m_controller; }

private:
    using Mode = void (ovAmbushSimple::*)(float);

    void NullMode(float) {}
    void AmbushAwaitStartTranslationTime(float);
    void AmbushAwaitStopTranslationTime(float dt);
    void AmbushAwaitFinishedMode(float);
    mlVector3D SoundPosition() const;

    Mode m_mode = &ovAmbushSimple::NullMode;
    const ovAmbushSimpleStaticData* m_data;
    bkAnimationController* m_controller = nullptr;
    ovAnimationTimeTrigger** m_triggers = nullptr;
    float m_playbackSpeed = 1.0f;
};

class ovAlertSimpleStaticData
{
public:
    ovActorBase* m_actor = nullptr;
    const kswString* m_controllerName = nullptr;
    int32_t m_sound = 0; // 0: none
    float m_startRotationTime = 0.0f; // animation seconds; at least 0
    float m_stopRotationTime = 0.0f;  // at most one step before the animation's end
};

class ovAlertSimple : public ovAlertBase
{
public:
    // Clamps the record's times (written back). Fatal: "ovAlertSimple::ovAlertSimple no static
    // data\n", "... no actorBase\n", "... could not find a controller\n".
    explicit ovAlertSimple(ovAlertSimpleStaticData* data);
    ~ovAlertSimple() override;

    // From the first frame at 1.5 times the owner's speed scale, the sound at the owner. False while
    // active.
    bool Start() override;
    void Stop() override {}
    void Update(float dt) override { (this->*m_mode)(dt); }
    // Rewound and stopped.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAlertSimple::NullMode; }
    bool IsMoving() override { return m_mode == &ovAlertSimple::WaitForStopRotation; }

    // Through it the creature sets what startled the body.
    ovActorInterestPointInfo2Wrapper* GetAlertControl() const { return m_alertControl; }
    float GetRotationDuration() const { return m_rotationDuration; }
    float GetRelativeTurn() const { return m_relativeTurn; }

private:
    using Mode = void (ovAlertSimple::*)(float);

    void NullMode(float) {}
    void WaitForStartRotation(float);
    void WaitForStopRotation(float);
    void WaitForEndOfAnimation(float);

    ovAlertSimpleStaticData* m_data;
    bkAnimationController* m_controller = nullptr;
    Mode m_mode = &ovAlertSimple::NullMode;
    ovAnimationTimeTrigger m_startRotation;
    ovAnimationTimeTrigger m_stopRotation;
    ovActorInterestPointInfo2 m_interest;
    ovActorInterestPointInfo2Wrapper* m_alertControl = nullptr;
    float m_rotationDuration = 0.0f;
    float m_startHeading = 0.0f;
    float m_relativeTurn = 0.0f;
};
