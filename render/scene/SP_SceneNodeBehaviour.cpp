/*
 * Lets one render slot serve several behaviours by wrapping them in a group once a second one is
 * added. The group passes the calls before and after drawing on to its members in append order,
 * and its destructor compares owner pointers to decide which members die with it. The type search
 * tries the slot first, then the group's members.
 */
#include "render/scene/SP_SceneNodeBehaviour.h"

#include "render/scene/SP_SceneNode.h"

#include "support/KSW_Fatal.h"

spSceneNodeRenderBehaviourGroup::~spSceneNodeRenderBehaviourGroup()
{
    for (spSceneNodeRenderBehaviour*& member : m_members)
    {
        // Unfilled slots are null. A shared member has a null owner, so it never matches a group
        // that a node owns.
        if (member != nullptr && member->GetOwner() == GetOwner())
        {
            delete member;
            member = nullptr;
        }
    }
}

void spSceneNodeRenderBehaviourGroup::PreRender()
{
    for (int i = 0; i < m_count; ++i)
        m_members[i]->PreRender();
}

void spSceneNodeRenderBehaviourGroup::PostRender()
{
    for (int i = 0; i < m_count; ++i)
        m_members[i]->PostRender();
}

void spSceneNodeRenderBehaviourGroup::Append(spSceneNodeRenderBehaviour* behaviour)
{
    if (m_count >= c_maxMembers)
        KSW_FATAL("spSceneNodeRenderBehaviourGroup::Append() -- a group holds at most %d behaviours\n",
                  c_maxMembers);
    // With m_count at 3 this fills slot 3 and leaves 4, so the next call stops at the check above.
    m_members[m_count++] = behaviour;
}

void spSceneNodeBehaviourUtility::AddRenderBehaviour(spSceneNode* node, spSceneNodeRenderBehaviour* behaviour)
{
    spSceneNodeRenderBehaviour* current = node->GetRenderBehaviour();
    if (current == nullptr)
    {
        node->SetRenderBehaviour(behaviour, spSceneNodeBehaviourUsage_Owned);
        return;
    }
    spSceneNodeRenderBehaviourGroup* group;
    if (current->GetTypeInformation() == spSceneNodeRenderBehaviourGroup::GetStaticTypeInformation())
    {
        group = static_cast<spSceneNodeRenderBehaviourGroup*>(current);
    }
    else
    {
        group = new spSceneNodeRenderBehaviourGroup;
        spSceneNode* owner = current->GetOwner();
        // Detached, the old behaviour survives the group taking its slot.
        current->Attach(nullptr);
        node->SetRenderBehaviour(group, spSceneNodeBehaviourUsage_Owned);
        // Gives back the owner saved before detaching, null for a shared behaviour, because the
        // group's destructor relies on it.
        current->Attach(owner);
        group->Append(current);
    }
    group->Append(behaviour);
    behaviour->Attach(node);
}

spSceneNodeRenderBehaviour*
spSceneNodeBehaviourUtility::FindRenderBehaviourOfType(const spSceneNode* node, const spTypeInformation& type)
{
    spSceneNodeRenderBehaviour* current = node->GetRenderBehaviour();
    if (current == nullptr)
        return nullptr;
    // Tested before unwrapping, so a search for the group type itself returns the group.
    if (current->GetTypeInformation() == type)
        return current;
    if (!(current->GetTypeInformation() == spSceneNodeRenderBehaviourGroup::GetStaticTypeInformation()))
        return nullptr;
    auto* group = static_cast<spSceneNodeRenderBehaviourGroup*>(current);
    for (int i = 0; i < group->GetCount(); ++i)
        if (group->GetMember(i)->GetTypeInformation() == type)
            return group->GetMember(i);
    return nullptr;
}
