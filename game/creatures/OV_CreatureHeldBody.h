#pragma once
// The base of the boss creatures, which keep their body beside the base's pointer: while they have one
// their place, orientation, node, matrix and health are the body's, else the place they kept when the
// body left. The body leaves play once, whether or not Initialise attached it to the base as well.

#include "game/actors/OV_ActorBase.h"
#include "game/creatures/OV_CreatureBase.h"

#include "render/scene/SP_SceneNode.h"
#include "support/ML_Quaternion.h"
#include "support/ML_Transform.h"
#include "support/ML_Vector.h"

template <typename TActor>
class ovCreatureHeldBody : public ovCreatureBase
{
public:
    using ovCreatureBase::ovCreatureBase;

    mlVector3D GetPosition() const override { return m_actor != nullptr ? m_actor->GetPosition() : m_position; }
    mlQuaternion GetOrientation() const override
    {
        return m_actor != nullptr ? m_actor->GetOrientation() : m_orientation;
    }
    // The body's node transform as a matrix (identity without a node or transform).
    const mlMatrix3x4& GetMatrix() const override
    {
        const spSceneNode* node = GetNode();
        if (node == nullptr)
            return ovCreatureBase::GetMatrix();
        const mlTransform& transform = node->GetLocalToParentTransformOrIdentity();
        transform.UpdateMatrixIfNecessary();
        return transform.m_matrix;
    }
    spSceneNode* GetNode() const override { return m_actor != nullptr ? m_actor->GetNode() : nullptr; }
    spSceneNode* GetCollisionNode() const override { return nullptr; }
    ovActorBase* GetActor() const override { return m_actor; }
    // Keeps the body's place, takes it out of play, hides the boss bar and returns it.
    ovActorBase* ReleaseActor() override
    {
        TActor* actor = m_actor;
        if (actor == nullptr)
            return ovCreatureBase::ReleaseActor();
        m_position = actor->GetPosition();
        m_orientation = actor->GetOrientation();
        m_actor = nullptr;
        return ReleaseHeldActor(actor);
    }
    float GetMaxHealth() const override
    {
        return m_actor != nullptr ? m_actor->GetMaxHealth() : ovCreatureBase::GetMaxHealth();
    }
    float GetCurrentHealth() const override
    {
        return m_actor != nullptr ? m_actor->GetHealth() : ovCreatureBase::GetCurrentHealth();
    }

protected:
    void DoUninitialise() override
    {
        TActor* actor = m_actor;
        m_actor = nullptr;
        UninitialiseHeldActor(actor);
    }

    TActor* m_actor = nullptr;
    mlVector3D m_position{0.0f, 0.0f, 0.0f};
    mlQuaternion m_orientation = mlQuaternionIdentity;
};
