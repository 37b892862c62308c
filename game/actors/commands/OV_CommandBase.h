#pragma once
// Actor commands: small state machines that each play one kind of action on an actor's body. The
// actor maps its start, stop, is-active and is-ready operations of a command type onto the command
// that plays that type, updates every command once per step and stops them all when taken out of
// play. Each family base adds the start and stop of its type; leaf commands keep their state as a
// pointer to one of their mode functions, the idle mode doing nothing.

#include "game/actors/OV_ActorBase.h"
#include "game/actors/animation/OV_ActorInterestPoint.h"

#include "support/ML_Vector.h"

class bkAnimationActor;

class ovCommandBase
{
public:
    ovCommandBase() = default;
    virtual ~ovCommandBase() = default;
    ovCommandBase(const ovCommandBase&) = delete;
    ovCommandBase& operator=(const ovCommandBase&) = delete;

    // Runs the current mode once.
    virtual void Update(float elapsed) = 0;
    // Ends at once: the controllers stop and the mode returns to idle.
    virtual void SnapStop() = 0;
    // True while the mode is not the idle mode.
    virtual bool IsActive() = 0;
    // True while the mode moves the body (its collision node then stays movable).
    virtual bool IsMoving() = 0;
};

class ovAlertBase : public ovCommandBase
{
public:
    // False when refused (already active, preconditions).
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

class ovAmbushBase : public ovCommandBase
{
public:
    explicit ovAmbushBase(bkAnimationActor* actor) : m_actor(actor) {}
    virtual bool Start(float speed) = 0;
    virtual void Stop() = 0;

protected:
    bkAnimationActor* m_actor;
};

class ovAttackBase : public ovCommandBase
{
public:
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

class ovDeathBase : public ovCommandBase
{
public:
    virtual bool Start() = 0;
    virtual void Stop() = 0;

    // Written by the actor just before it starts the death.
    void SetNormalisedReactionDirection(const mlVector3D& direction) { m_reactionDirection = direction; }
    const mlVector3D& GetNormalisedReactionDirection() const { return m_reactionDirection; }
    void SetDamagePoints(float points) { m_damagePoints = points; }
    float GetDamagePoints() const { return m_damagePoints; }

private:
    mlVector3D m_reactionDirection{0.0f, 0.0f, 1.0f};
    float m_damagePoints = 1.0f;
};

class ovHitReactBase : public ovCommandBase
{
public:
    virtual bool Start() = 0;
    virtual void Stop() = 0;
};

class ovIdleBase : public ovCommandBase
{
public:
    virtual bool Start(ActorIdleType type) = 0;
    virtual void Stop() = 0;
};

class ovJumpBase : public ovCommandBase
{
public:
    virtual bool Start(float speed) = 0;
    virtual void Stop() = 0;
};

class ovMoveBase : public ovCommandBase
{
public:
    explicit ovMoveBase(bkAnimationActor* actor) : m_actor(actor) {}
    virtual bool Start(const mlVector3D& destination, float speed, float) = 0;
    virtual void Stop() = 0;
    // Squared distance from the body to the destination.
    virtual float HowCloseAreWeToOurMovePositionSquared() = 0;

protected:
    bkAnimationActor* m_actor;
};

// Turning the body towards an interest point that callers aim through the orientation control.
class ovOrientBase : public ovCommandBase
{
public:
    // The interest is seen from the actor's node.
    explicit ovOrientBase(ovActorBase* actor);
    ~ovOrientBase() override;

    virtual bool Start(float speed) = 0;
    virtual void Stop() = 0;
    virtual ovActorInterestPointInfo2Wrapper* GetOrientationControl() { return m_orientationControl; }
    virtual void SetTracking(bool tracking) { m_tracking = tracking; }
    virtual ovActorBase* GetActorBase() { return m_actorBase; }
    virtual ovActorInterestPointInfo2* GetInterest() { return &m_interest; }
    virtual bool IsTracking() { return m_tracking; }
    virtual void DoMotionUpdate(float elapsed) = 0;
    virtual bool DoWeStillHaveMoreToMove() = 0;

private:
    ovActorBase* m_actorBase;
    ovActorInterestPointInfo2 m_interest;
    bool m_tracking = false;
    ovActorInterestPointInfo2Wrapper* m_orientationControl;
};

class ovSquatBase : public ovCommandBase
{
public:
    explicit ovSquatBase(bkAnimationActor* actor) : m_actor(actor) {}
    virtual bool Start(float speed) = 0;
    virtual void Stop() = 0;
    // Puts the body into the squatting pose at once.
    virtual void SnapToSquat() = 0;

protected:
    bkAnimationActor* m_actor;
};

class ovStandupBase : public ovCommandBase
{
public:
    explicit ovStandupBase(bkAnimationActor* actor) : m_actor(actor) {}
    virtual bool Start(float speed) = 0;
    virtual void Stop() = 0;

protected:
    bkAnimationActor* m_actor;
};
