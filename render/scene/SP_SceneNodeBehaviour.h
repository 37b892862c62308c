#pragma once
// Behaviour objects extend scene nodes without subclassing: an update behaviour runs in the node's
// update, a cull behaviour can override the cull decision, a render behaviour brackets the node's
// drawing. A behaviour whose owner is set belongs to that node and is deleted when the node's slot
// is cleared or replaced; a shared one keeps a null owner and is never deleted by a node.

#include "render/device/SP_SharedResource.h"
#include "render/scene/SP_TypeInformation.h"

class spSceneNode;

enum spSceneNodeBehaviourUsage : int
{
    spSceneNodeBehaviourUsage_Owned = 0,
    spSceneNodeBehaviourUsage_Shared = 1,
};

class spSceneNodeBehaviour : public spHeapObject
{
    SP_DECLARE_ROOT_TYPE(spSceneNodeBehaviour)

public:
    ~spSceneNodeBehaviour() override = default;
    // A copy for another node; null: not clonable.
    virtual spSceneNodeBehaviour* Clone() const { return nullptr; }
    // Stores the node as owner (null: shared).
    virtual void Attach(spSceneNode* node) { m_owner = node; }

    spSceneNode* GetOwner() const { return m_owner; }

private:
    spSceneNode* m_owner = nullptr;
};

class spSceneNodeCullBehaviour : public spSceneNodeBehaviour
{
    SP_DECLARE_TYPE(spSceneNodeCullBehaviour)
};

class spSceneNodeRenderBehaviour : public spSceneNodeBehaviour
{
    SP_DECLARE_TYPE(spSceneNodeRenderBehaviour)

public:
    virtual void PreRender() {}
    virtual void PostRender() {}
};

class spSceneNodeUpdateBehaviour : public spSceneNodeBehaviour
{
    SP_DECLARE_TYPE(spSceneNodeUpdateBehaviour)

public:
    // Unowned; given a node, installs itself into the node's update slot as owned.
    explicit spSceneNodeUpdateBehaviour(spSceneNode* node = nullptr);
    virtual void Update() = 0;
};

class spSceneNodeBehaviourHelper
{
public:
    // Installs the behaviour into the node's slot. The behaviour already there is only re-attached
    // (owned for usage 0, shared otherwise); another one there is deleted when it is owned; a new
    // behaviour with usage 0 is attached to the node.
    template <class Behaviour>
    static void SetSceneNodeBehaviour(spSceneNode* node, Behaviour*& slot, Behaviour* behaviour,
                                      spSceneNodeBehaviourUsage usage)
    {
        if (behaviour != nullptr && behaviour == slot)
        {
            behaviour->Attach(usage == spSceneNodeBehaviourUsage_Owned ? node : nullptr);
            return;
        }
        if (slot != nullptr && slot->GetOwner() != nullptr)
        {
            Behaviour* old = slot;
            slot = nullptr;
            delete old;
        }
        slot = behaviour;
        if (behaviour != nullptr && usage == spSceneNodeBehaviourUsage_Owned)
            behaviour->Attach(node);
    }

    // Null for null, the behaviour itself when it is shared, otherwise its clone.
    template <class Behaviour>
    static Behaviour* CloneOrShareBehaviour(Behaviour* behaviour)
    {
        if (behaviour == nullptr || behaviour->GetOwner() == nullptr)
            return behaviour;
        return static_cast<Behaviour*>(behaviour->Clone());
    }
};
