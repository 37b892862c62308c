/*
 * Advances a speed by its acceleration once per game step and applies the resulting small move or
 * turn to a scene node or a procedural controller. The base class holds the binding and the
 * derived classes hold the motion, and the two are cleared separately: Uninitialise drops the
 * target, Reset the motion. A free function creates the procedural animation source for a named
 * node.
 */
#include "game/actors/commands/OV_SceneNodeOperation.h"

#include "game/core/OV_Game.h"

#include "animation/BK_AnimationActor.h"
#include "animation/BK_AnimationProcedural.h"

#include "render/scene/SP_SceneNode.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Quaternion.h"

namespace
{
[[noreturn]] void FatalAlreadyInitialised()
{
    KSW_FATAL("[ovSceneNodeOperationBase::Initialise] is already initialised.  You must uninitialise this "
              "class before re-initialising it.\n");
}
} // namespace

void ovSceneNodeOperationBase::Initialise(spSceneNode* node, bool worldFrame)
{
    // Both overloads make this check, so an operation has at most one target, and Uninitialise has
    // to come between two bindings.
    if (IsBound())
        FatalAlreadyInitialised();
    m_node = node;
    m_worldFrame = worldFrame;
}

void ovSceneNodeOperationBase::Initialise(bkAnimationControllerProcedural* controller)
{
    if (IsBound())
        FatalAlreadyInitialised();
    m_controller = controller;
}

void ovSceneNodeOperationBase::Uninitialise()
{
    m_controller = nullptr;
    m_node = nullptr;
    // Binding a controller does not touch this flag, so it is cleared here to keep a node's
    // setting from outliving its binding.
    m_worldFrame = false;
}

void ovSceneNodeOperation_Translation::DoUpdate()
{
    float dt = ovGame::GetStepTime();
    // The speed changes before the move is computed, so the first step already moves: from rest
    // with acceleration 10 and a step of 0.1, velocity becomes 1 and the move 0.1.
    m_velocity = m_velocity + m_acceleration * dt;
    mlVector3D d = m_velocity * dt;
    if (m_node != nullptr)
        m_node->Translate(
            m_worldFrame ? spSceneNode::TranslationType_World : spSceneNode::TranslationType_Local, d);
    else if (m_controller != nullptr)
        m_controller->Add(d);
}

void ovSceneNodeOperation_Translation::Reset()
{
    ovSceneNodeOperationBase::Reset();
    m_velocity = mlVector3D(0.0f, 0.0f, 0.0f);
    m_acceleration = mlVector3D(0.0f, 0.0f, 0.0f);
}

void ovSceneNodeOperation_RotationArbitraryAxis::DoUpdate()
{
    float dt = ovGame::GetStepTime();
    m_angularSpeed += m_angularAcceleration * dt;
    // The angle for this step is speed times time: 2 radians per second over 0.05 seconds turns
    // the target by 0.1 radians.
    mlQuaternion q(m_axis, m_angularSpeed * dt);
    if (m_node != nullptr)
    {
        m_node->Rotate(m_worldFrame ? spSceneNode::RotationType_WorldAtNode : spSceneNode::RotationType_Local,
                       q);
        // Accumulated error must never skew the node.
        mlQuaternion rotation = m_node->GetOrientation();
        rotation.Normalise();
        m_node->SetOrientation(rotation);
    }
    else if (m_controller != nullptr)
    {
        m_controller->Add(q);
    }
}

void ovSceneNodeOperation_RotationArbitraryAxis::Reset()
{
    ovSceneNodeOperationBase::Reset();
    // The axis is cleared with the speeds, so it has to be set again after a Reset and before the
    // next DoUpdate.
    m_axis = mlVector3D(0.0f, 0.0f, 0.0f);
    m_angularSpeed = 0.0f;
    m_angularAcceleration = 0.0f;
}

bkAnimationProcedural* CreateAndRegisterProceduralAnimation(bkAnimationActor* actor, const kswString& name)
{
    // One name serves for both the node and the controller, so a node gets at most one procedural
    // animation through this function. Both checks come before the allocation.
    if (actor->FindNode(name.c_str()) == nullptr)
        KSW_FATAL("[CreateAndRegisterProceduralAnimation] - There is no node named \"%s\" in actor \"%s\"",
                  name.c_str(), actor->GetName());
    if (actor->GetController(name) != nullptr)
        KSW_FATAL(
            "[CreateAndRegisterProceduralAnimation] - There already exists an animation with name \"%s\" "
            "in actor \"%s\"",
            name.c_str(), actor->GetName());
    bkAnimationProcedural* source = new bkAnimationProcedural(name);
    actor->RegisterAnimation(source);
    return source;
}
