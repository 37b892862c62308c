// The base node's optimisation pass, coordinate baking and validation checks.

#include "render/scene/SP_SceneNode.h"

#include "render/device/SP_NameRegistry.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SceneValidationInfo.h"

#include "support/KSW_Fatal.h"
#include "support/ML_Transform.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace
{

// Tree volumes are grown by 1% over what their subtree holds (bits 0x3F8147AE).
const float c_treeVolumeSlack = std::bit_cast<float>(0x3F8147AEu);

mlTransform Inverse(const mlTransform& transform)
{
    mlTransform inverse = transform;
    inverse.Invert();
    return inverse;
}

} // namespace

// Re-expresses the node's contents in new coordinates without moving anything in the world.
// Contents and children take the transform, and the node's local transform takes its inverse
// first. With a node at x = 5, a child at x = 2 and a shift of +5, the node ends at 0 and the
// child at 7, the same world place as before.
void spSceneNode::TransformCoordinates(const mlTransform& transform)
{
    // Only sphere volumes have a place and size to change; other types stay as they are.
    if (m_nodeVolume.GetType() == spBoundingVolumeType_Sphere)
        m_nodeVolume.Transform(transform);
    if (m_treeVolume.GetType() == spBoundingVolumeType_Sphere)
        m_treeVolume.Transform(transform);

    mlTransform local;
    mlCombineTransform(local, Inverse(transform), GetLocalToParentTransformOrIdentity());
    SetLocalToParentTransform(local);

    for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
    {
        mlTransform moved;
        mlCombineTransform(moved, child->GetLocalToParentTransformOrIdentity(), transform);
        child->SetLocalToParentTransform(moved);
    }
}

// Called on a root, it moves the whole tree by the transform while each local transform becomes
// inverse, old local, transform. Under a scale of 2, a child offset of 3 becomes 6 and its scale
// stays 1. Called on a node with a parent, it leaves world positions alone, as the extra step
// below is for roots only.
void spSceneNode::TransformCoordinatesTree(const mlTransform& transform)
{
    if (m_parent == nullptr)
    {
        mlTransform local;
        mlCombineTransform(local, GetLocalToParentTransformOrIdentity(), transform);
        SetLocalToParentTransform(local);
    }
    TransformCoordinates(transform);
    // TransformCoordinates has already appended the transform to each child's local, so the
    // child's own call adds just the inverse in front.
    for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        child->TransformCoordinatesTree(transform);
}

// The order matters: a node bakes its own transform first, then its children run, and the tree
// volume comes last. Baking hands the transform down, so a child optimised earlier would be left
// with its parent's transform after freeing its own. Likewise the volume needs the children's
// finished volumes.
void spSceneNode::Optimise(spSceneOptimiserInfo& info)
{
    uint32_t options = info.m_options;
    if ((options & spSceneOptimiserInfo::RebuildBoundingVolumeTree) != 0)
    {
        m_treeVolume = spSharedBoundingVolumeInfinite;
        if ((options & spSceneOptimiserInfo::UpdateBoundingVolumeTree) == 0)
            KSW_FATAL("You must set 'UpdateBoundingVolumeTree' if you choose 'RebuildBoundingVolumeTree'\n");
    }

    if ((options & spSceneOptimiserInfo::c_optionStripNames) != 0 &&
        !spNameRegistry::IsRegisteredName(spNameRegistry::Category_SceneNode, GetName()) &&
        !HasAttribute(spSceneNodeAttribute_KeepName))
        SetName(nullptr);

    if ((options & spSceneOptimiserInfo::c_optionBakeTransform) != 0 &&
        !HasAttribute(spSceneNodeAttribute_KeepTransform))
    {
        // Held as a copy because TransformCoordinates overwrites the node's own transform before
        // it applies the argument to the children.
        mlTransform local = GetLocalToParentTransformOrIdentity();
        TransformCoordinates(local);
        FreeTransform();
    }
    if ((options & spSceneOptimiserInfo::c_optionBakeRotation) != 0)
    {
        // Cancelling the rotation leaves translation and scale in the local transform. Setting the
        // identity afterwards clears rounding remainders.
        mlTransform rotation(GetOrientation(), mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
        TransformCoordinates(rotation);
        SetOrientation(mlQuaternionIdentity);
    }
    if ((options & spSceneOptimiserInfo::c_optionBakeScale) != 0)
    {
        // With a scale of 2, a child at x = 3 moves to 6 and the node's own scale becomes 1.
        mlTransform scale(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 0.0f), GetScale());
        TransformCoordinates(scale);
        SetScale(1.0f);
    }

    if ((options & spSceneOptimiserInfo::c_optionRecurse) != 0)
    {
        // The prototype's tree is shared, so it is optimised again for each instance through which
        // the recursion reaches it.
        if (spSceneNode* root = spSceneNodeInstance::GetPrototypeRootOf(this))
            root->Optimise(info);
        for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
            child->Optimise(info);
    }

    if ((options & spSceneOptimiserInfo::UpdateBoundingVolumeTree) != 0)
    {
        spBoundingVolume tree;
        tree.Merge(m_nodeVolume);
        // Pre-order below this node, each with the transform from its space into this node's.
        struct Entry
        {
            spSceneNode* node;
            mlTransform toHere;
        };
        std::vector<Entry> stack;
        for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
            stack.push_back({child, child->GetLocalToParentTransformOrIdentity()});
        // Children are pushed in reverse so the first child comes off first.
        std::reverse(stack.begin(), stack.end());
        while (!stack.empty())
        {
            // Taken by value and popped first, since the pushes below may reallocate the stack.
            Entry entry = stack.back();
            stack.pop_back();
            spBoundingVolume volume = entry.node->m_nodeVolume;
            volume.Transform(entry.toHere);
            tree.Merge(volume);
            volume = entry.node->m_treeVolume;
            volume.Transform(entry.toHere);
            tree.Merge(volume);
            // Only the children just pushed are reversed; entries below them wait their turn. With
            // B waiting under A, whose children are A1 and A2, the stack goes from B, A1, A2 to B,
            // A2, A1, so A1 is next.
            size_t first = stack.size();
            for (spSceneNode* child = entry.node->m_firstChild; child != nullptr;
                 child = child->m_nextSibling)
            {
                Entry below{child, {}};
                // Child to parent first, then parent to this node.
                mlCombineTransform(below.toHere, child->GetLocalToParentTransformOrIdentity(), entry.toHere);
                stack.push_back(below);
            }
            std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
        }
        if (spSceneNode* root = spSceneNodeInstance::GetPrototypeRootOf(this))
        {
            spBoundingVolume volume = root->m_treeVolume;
            volume.Transform(root->GetLocalToParentTransformOrIdentity());
            tree.Merge(volume);
        }
        // The slack builds up per level: a leaf volume of radius 10 gives a tree volume of 10.1,
        // and a parent with the same centre and nothing else gets 10.201.
        tree.Scale(c_treeVolumeSlack);
        m_treeVolume = tree;
    }

    CollapseTransform();
}

// Checks this node alone against itself and its ancestors; it does not descend, so a whole tree
// needs a call on each node.
void spSceneNode::Validate(spSceneValidationInfo& info)
{
    if ((info.m_flags & spSceneValidation_Transforms) != 0 && m_localTransform != nullptr)
        spValidationUtility::ValidateTransform(*m_localTransform, "local-to-parent transform");
    if ((info.m_flags & spSceneValidation_BoundingVolumes) == 0)
        return;

    // A node that is not visible may have a node volume outside its own tree volume, but the
    // ancestor checks below still apply to it.
    if (HasAttribute(spSceneNodeAttribute_Visible) && !m_treeVolume.Contains(m_nodeVolume))
        spValidationManager::ThrowError(
            "node's bounding volume exceeds node's tree volume\n  tree bound:     %s\n  node bound:     %s\n",
            GetBoundingVolumeDescription(m_treeVolume).c_str(),
            GetBoundingVolumeDescription(m_nodeVolume).c_str());

    kswString self;
    for (const spSceneNode* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent)
    {
        mlTransform toAncestor;
        spSceneUtil::BuildTransform(toAncestor, this, ancestor);
        // Built once, at the first ancestor, and reused for the rest; a root never needs it.
        if (self.empty())
            self = spSceneUtil::GetSceneNodeDescription(this);
        // A copy is transformed, so the stored volume stays in the node's own space.
        spBoundingVolume node = m_nodeVolume;
        node.Transform(toAncestor);
        if (!ancestor->m_treeVolume.Contains(node))
            spValidationManager::ThrowError(
                "descendent's node bounding volume exceeds ancestor's tree volume\n  ancestor:       %s\n    "
                "tree bound:     %s\n  descendent:     %s\n    node bound:     %s (in ancestor's "
                "coordinates)\n",
                spSceneUtil::GetSceneNodeDescription(ancestor).c_str(),
                GetBoundingVolumeDescription(ancestor->m_treeVolume).c_str(), self.c_str(),
                GetBoundingVolumeDescription(node).c_str());
        // The tree volume is tested apart from the node volume, because either can reach outside
        // the ancestor's bound while the other fits.
        spBoundingVolume tree = m_treeVolume;
        tree.Transform(toAncestor);
        if (!ancestor->m_treeVolume.Contains(tree))
            spValidationManager::ThrowError(
                "descendent's tree bounding volume exceeds ancestor's tree volume\n  ancestor:       %s\n    "
                "tree bound:     %s\n  descendent:     %s\n    tree bound:     %s (in ancestor's "
                "coordinates)\n",
                spSceneUtil::GetSceneNodeDescription(ancestor).c_str(),
                GetBoundingVolumeDescription(ancestor->m_treeVolume).c_str(), self.c_str(),
                GetBoundingVolumeDescription(tree).c_str());
    }
}
