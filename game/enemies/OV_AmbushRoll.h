#pragma once
// A roll out of cover (or back into it): the roll animation plays once and, between two of its times,
// slides the body along a fixed direction of its own frame. Asked to, the next roll first turns the
// body on the spot with a turn animation, so that a return roll runs back along the line of the last.
//
// The actor owns the record and keeps it as long as the command.

#include "game/actors/commands/OV_CommandBase.h"

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

class bkAnimationController;

class ovAmbushRollStaticData
{
public:
    const kswString* m_rollAnimName = nullptr;
    const kswString* m_turnAnimName = nullptr;
    float m_moveStartTime = 0.0f; // roll-animation seconds
    float m_moveStopTime = 0.0f;
    // In the body's frame; pointing forward of the side axis for a roll started turn-first.
    mlVector3D m_rollDirection{1.0f, 0.0f, 0.0f};
    float m_rollSpeed = 0.0f; // per second at playback speed 1
};

class ovAmbushRoll : public ovAmbushBase
{
public:
    // Finds both animations (either may be missing: the roll then refuses to start).
    ovAmbushRoll(bkAnimationActor* actor, const ovAmbushRollStaticData* data);

    void Update(float dt) override { (this->*m_mode)(dt); }
    // The roll animation stops where it is; a running turn animation is left alone.
    void SnapStop() override;
    bool IsActive() override { return m_mode != &ovAmbushRoll::NullMode; }
    bool IsMoving() override { return m_mode != &ovAmbushRoll::NullMode; }
    // The turn first when asked (the request is used up), else the roll from its first frame. False
    // without the animation it needs.
    bool Start(float speed) override;
    void Stop() override {}

    // The next Start turns first.
    void SetTurnFirst(bool turnFirst) { m_turnFirst = turnFirst; }
    bool IsTurnFirst() const { return m_turnFirst; }
    const mlVector3D& GetRollVelocity() const { return m_rollVelocity; }
    float GetTurnRate() const { return m_turnRate; }

private:
    using Mode = void (ovAmbushRoll::*)(float);

    // Turns by pi - 2|a| (a the heading of the roll) while the turn animation plays; a roll at or
    // behind the side axis (|a| >= pi/2) skips the turn and rolls at once.
    bool StartWithTurn(float speed);
    void NullMode(float) {}
    void AmbushAwaitTurnFinishedMode(float dt);
    void AmbushAwaitStartTranslationTime(float);
    void AmbushAwaitStopTranslationTime(float dt);
    void AmbushAwaitFinishedMode(float);

    Mode m_mode = &ovAmbushRoll::NullMode;
    const ovAmbushRollStaticData* m_staticData;
    bkAnimationController* m_rollAnim = nullptr;
    bkAnimationController* m_turnAnim = nullptr;
    mlVector3D m_rollVelocity{0.0f, 0.0f, 0.0f};
    float m_speed = 1.0f;
    bool m_turnFirst = false;
    float m_turnRate = 0.0f; // radians per second, signed
};
