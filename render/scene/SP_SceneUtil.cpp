#include "render/scene/SP_SceneUtil.h"

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Transform.h"

spSceneNode* spSceneUtil::GetNextInTreeTraversal(spSceneNode* root, spSceneNode* node)
{
    if (node->GetFirstChild() != nullptr)
        return node->GetFirstChild();
    for (spSceneNode* at = node; at != nullptr && at != root; at = at->GetParent())
        if (at->GetNextSibling() != nullptr)
            return at->GetNextSibling();
    return nullptr;
}

spSceneNode* spSceneUtil::GetSceneNodeRoot(spSceneNode* node)
{
    while (node->GetParent() != nullptr)
        node = node->GetParent();
    return node;
}

void spSceneUtil::BuildTransform(mlTransform& out, const spSceneNode* from, const spSceneNode* to)
{
    mlTransform ta;
    mlTransform tb;
    const spSceneNode* a = from;
    const spSceneNode* b = to;
    // A null walker stands above every root: depth -1.
    auto depth = [](const spSceneNode* node) { return node != nullptr ? node->GetDepth() : -1; };
    while (a != nullptr && depth(a) > depth(b))
    {
        ta.TransformSelf(a->GetLocalToParentTransformOrIdentity());
        a = a->GetParent();
    }
    while (b != nullptr && depth(b) > depth(a))
    {
        tb.TransformSelf(b->GetLocalToParentTransformOrIdentity());
        b = b->GetParent();
    }
    while (a != b && a != nullptr && b != nullptr)
    {
        ta.TransformSelf(a->GetLocalToParentTransformOrIdentity());
        a = a->GetParent();
        tb.TransformSelf(b->GetLocalToParentTransformOrIdentity());
        b = b->GetParent();
    }
    mlCombineTransformInverse(out, ta, tb);
}

void spSceneUtil::BuildLocalToWorldTransform(mlTransform& out, const spSceneNode* node)
{
    BuildTransform(out, node, node->GetScene());
}
