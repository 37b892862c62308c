#pragma once
// Motions driven by code once per simulation step: a translation with velocity and acceleration, or
// a rotation about an axis with angular speed and acceleration. An operation is bound either to a
// procedural animation controller (the motion is added to it) or directly to a scene node (moved in
// its own frame or in the world frame). Operations are plain members of the command that uses them;
// the user binds one, calls Reset, then sets the motion fields.

#include "support/KSW_String.h"
#include "support/ML_Vector.h"

#include <cstdint>

class bkAnimationActor;
class bkAnimationControllerProcedural;
class bkAnimationProcedural;
class spSceneNode;

class ovSceneNodeOperationBase
{
public:
    ovSceneNodeOperationBase() = default;
    virtual ~ovSceneNodeOperationBase() = default;

    // Binds the operation to the node (not owned), moved in the world frame or its own. Fatal when
    // already bound, even to the same target.
    virtual void Initialise(spSceneNode* node, bool worldFrame);
    // Binds the operation to the controller (not owned). Fatal when already bound.
    virtual void Initialise(bkAnimationControllerProcedural* controller);
    // Unbinds; the motion is kept.
    virtual void Uninitialise();
    // Advances the motion by one step of the game's step time and applies it to the target; an
    // unbound operation advances its motion only. Nothing here.
    virtual void DoUpdate() {}
    // Restarts the step count.
    virtual void DoNormalise() { m_stepCount = 0; }
    // The motion back to rest and the step count to 0; the binding is kept.
    virtual void Reset() { m_stepCount = 0; }

    bool IsBound() const { return m_controller != nullptr || m_node != nullptr; }
    bkAnimationControllerProcedural* GetController() const { return m_controller; }
    spSceneNode* GetNode() const { return m_node; }
    bool IsWorldFrame() const { return m_worldFrame; }
    // Steps since the last normalisation, counted by the user.
    int32_t GetStepCount() const { return m_stepCount; }
    void CountStep() { ++m_stepCount; }

protected:
    bkAnimationControllerProcedural* m_controller = nullptr;
    spSceneNode* m_node = nullptr;
    bool m_worldFrame = false;
    int32_t m_stepCount = 0;
};

class ovSceneNodeOperation_Translation : public ovSceneNodeOperationBase
{
public:
    // velocity += acceleration × dt, then the target moves by velocity × dt.
    void DoUpdate() override;
    void Reset() override;

    mlVector3D m_velocity{0.0f, 0.0f, 0.0f};     // units per second
    mlVector3D m_acceleration{0.0f, 0.0f, 0.0f}; // units per second squared
};

class ovSceneNodeOperation_RotationArbitraryAxis : public ovSceneNodeOperationBase
{
public:
    // speed += acceleration × dt, then the target turns by speed × dt about the axis (not
    // normalised). A node target keeps a unit rotation.
    void DoUpdate() override;
    void Reset() override;

    mlVector3D m_axis{0.0f, 0.0f, 0.0f};
    float m_angularSpeed = 0.0f;        // radians per second
    float m_angularAcceleration = 0.0f; // radians per second squared
};

// A new procedural source for the actor's node of that name, registered with the actor (which gives
// it a procedural controller of the name). The caller owns the source. Fatal when the actor has no
// node of that name, or already a controller of that name.
bkAnimationProcedural* CreateAndRegisterProceduralAnimation(bkAnimationActor* actor, const kswString& name);
