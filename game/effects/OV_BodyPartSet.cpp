/*
 * Collects the mesh nodes of a tree in depth-first order and later refreshes their transforms by
 * repeating the same walk. Entries are matched by their position in that walk, so Add and
 * UpdateTransforms must visit nodes in exactly the same order.
 */
#include "game/effects/OV_BodyPartSet.h"

#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNode.h"

bool ovIsBodyPart(const spSceneNode& node)
{
    return node.HasAttribute(spSceneNodeAttribute_Mesh);
}

bool ovBodyPartSet::Append(spSceneNode& node, const mlTransform& transform)
{
    if (m_count >= c_maxEntries)
        return false;
    m_entries[m_count].m_node = &node;
    m_entries[m_count].m_transform = transform;
    ++m_count;
    return true;
}

void ovBodyPartSet::Add(spSceneNode& node, const mlTransform& transform)
{
    mlTransform t;
    mlCombineTransform(t, node.GetLocalToParentTransformOrIdentity(), transform);
    // A failed append means the set is full, so the subtree below can be skipped.
    if (ovIsBodyPart(node) && !Append(node, t))
        return;
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        mlTransform tc;
        mlCombineTransform(tc, child->GetLocalToParentTransformOrIdentity(), t);
        if (ovIsBodyPart(*child) && !Append(*child, tc))
            continue;
        // Each call handles two levels itself and recurses only for grandchildren.
        for (spSceneNode* grandchild = child->GetFirstChild(); grandchild != nullptr;
             grandchild = grandchild->GetNextSibling())
            Add(*grandchild, tc);
    }
}

void ovBodyPartSet::Refresh(spSceneNode& node, const mlTransform& transform, int index)
{
    // The index also counts meshes that found no room, hence the bound. If a mesh is inserted into
    // the tree, later indices shift and those entries keep their old transforms.
    if (index < m_count && m_entries[index].m_node == &node)
        m_entries[index].m_transform = transform;
}

int ovBodyPartSet::UpdateTransforms(spSceneNode& node, const mlTransform& transform, int index)
{
    mlTransform t;
    mlCombineTransform(t, node.GetLocalToParentTransformOrIdentity(), transform);
    if (ovIsBodyPart(node))
        Refresh(node, t, index++);
    for (spSceneNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        mlTransform tc;
        mlCombineTransform(tc, child->GetLocalToParentTransformOrIdentity(), t);
        if (ovIsBodyPart(*child))
            Refresh(*child, tc, index++);
        for (spSceneNode* grandchild = child->GetFirstChild(); grandchild != nullptr;
             grandchild = grandchild->GetNextSibling())
            index = UpdateTransforms(*grandchild, tc, index);
    }
    return index;
}
