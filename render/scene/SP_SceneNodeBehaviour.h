#pragma once
// Behaviour objects extend scene nodes without subclassing: an update behaviour runs in the node's
// update, a cull behaviour can override the cull decision, a render behaviour brackets the node's
// drawing. A behaviour whose owner is set belongs to that node and is deleted when the node's slot
// is cleared or replaced; a shared one keeps a null owner and is never deleted by a node.

#include "render/device/SP_SharedResource.h"
#include "render/scene/SP_TypeInformation.h"

#include <cstdint>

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

public:
    // The cull decision for the node.
    enum CullResult : int
    {
        CullResult_NoOpinion = 0, // keep the current result
        CullResult_Draw = 1,      // insert the node into its display list
        CullResult_Skip = 2,      // do not draw the node; still walk its children
        CullResult_Drop = 3,      // drop the node and its whole subtree
    };

    // Before the tests; a non-zero answer replaces the result, CullResult_Drop ends the node's walk.
    virtual CullResult PreCull() { return CullResult_NoOpinion; }
    // After the tests, with their result; answers as PreCull.
    virtual CullResult PostCull(CullResult) { return CullResult_NoOpinion; }
};

class spSceneNodeRenderBehaviour : public spSceneNodeBehaviour
{
    SP_DECLARE_TYPE(spSceneNodeRenderBehaviour)

public:
    virtual void PreRender() {}
    virtual void PostRender() {}
};

// Several render behaviours on one node, called first to last both before and after drawing.
class spSceneNodeRenderBehaviourGroup : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(spSceneNodeRenderBehaviourGroup)

public:
    static constexpr int c_maxMembers = 4;

    spSceneNodeRenderBehaviourGroup() = default;
    // Deletes the members owned by the group's owner; shared members are left alone.
    ~spSceneNodeRenderBehaviourGroup() override;

    spSceneNodeRenderBehaviourGroup(const spSceneNodeRenderBehaviourGroup&) = delete;
    spSceneNodeRenderBehaviourGroup& operator=(const spSceneNodeRenderBehaviourGroup&) = delete;

    void PreRender() override;
    void PostRender() override;

    // Sets the next member slot; a fifth member is fatal.
    void Append(spSceneNodeRenderBehaviour* behaviour);
    int GetCount() const { return m_count; }
    spSceneNodeRenderBehaviour* GetMember(int index) const { return m_members[index]; }

private:
    int32_t m_count = 0;
    spSceneNodeRenderBehaviour* m_members[c_maxMembers] = {};
};

// The base of the game's mesh materials.
class spMeshSurfaceRenderBehaviour : public spSceneNodeRenderBehaviour
{
    SP_DECLARE_TYPE(spMeshSurfaceRenderBehaviour)

public:
    ~spMeshSurfaceRenderBehaviour() override = default;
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

class spSceneNodeBehaviourUtility
{
public:
    // Installs the behaviour as the node's render behaviour, or, when the node has one already,
    // puts both into a group (the old one first, keeping its owner); the added one is owned by the
    // node.
    static void AddRenderBehaviour(spSceneNode* node, spSceneNodeRenderBehaviour* behaviour);
    // The node's render behaviour when its type name is the type's, else the first such member of
    // the node's group (one level only); null when there is none.
    static spSceneNodeRenderBehaviour* FindRenderBehaviourOfType(const spSceneNode* node,
                                                                 const spTypeInformation& type);
};
