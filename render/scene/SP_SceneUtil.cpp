/*
 * Follows the tree's parent, child and sibling links to step through nodes, relate their spaces
 * and describe them. A relation between two nodes comes from climbing to their nearest common
 * ancestor: the source's transforms are applied on the way up, and the target's are inverted to
 * come back down. Position and rotation have their own versions of this climb, which build no full
 * transform. The tree itself is not changed.
 */
#include "render/scene/SP_SceneUtil.h"

#include "render/scene/SP_SceneNode.h"

#include "support/ML_Transform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

spSceneNode* spSceneUtil::GetNextInTreeTraversal(spSceneNode* root, spSceneNode* node)
{
    if (node->GetFirstChild() != nullptr)
        return node->GetFirstChild();
    // Stops at root before looking at its sibling, so the walk stays in the subtree. With R
    // holding A and B, and A holding A1, the order is R, A, A1, B: from A1 the climb reaches A,
    // whose sibling is B.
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

// First the deeper walker climbs to the other's depth, then both climb in step until they meet.
// From depth 3 to depth 1, the first walker climbs two levels alone. In separate trees both
// walkers run out together, with each root's transform applied.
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
    // Goes up through ta and back down through the inverse of tb. With plain shifts of 5 and 2
    // along one axis, the result is a shift of 3.
    mlCombineTransformInverse(out, ta, tb);
}

void spSceneUtil::BuildLocalToWorldTransform(mlTransform& out, const spSceneNode* node)
{
    BuildTransform(out, node, node->GetScene());
}

mlVector3D spSceneUtil::GetWorldSpacePosition(const spSceneNode* node)
{
    mlVector3D p(0.0f, 0.0f, 0.0f);
    // Carries the local origin up one parent at a time: a child at (1,0,0) under an unrotated,
    // unscaled parent at (0,2,0) gives (1,2,0).
    for (const spSceneNode* at = node; at->GetParent() != nullptr; at = at->GetParent())
        p = at->GetLocalToParentTransformOrIdentity().TransformPoint(p);
    return p;
}

mlQuaternion spSceneUtil::GetWorldSpaceOrientation(const spSceneNode* node)
{
    mlQuaternion q = mlQuaternionIdentity;
    for (const spSceneNode* at = node; at->GetParent() != nullptr; at = at->GetParent())
        q = at->GetLocalToParentTransformOrIdentity().m_rotation * q;
    return q;
}

namespace
{

// Gives one of the two nodes itself when it is the other's ancestor, and null when they share no
// tree; climbing to null then takes in the root as well.
const spSceneNode* CommonAncestor(const spSceneNode* a, const spSceneNode* b)
{
    while (a != b && a != nullptr && b != nullptr)
    {
        if (a->GetDepth() > b->GetDepth())
            a = a->GetParent();
        else if (b->GetDepth() > a->GetDepth())
            b = b->GetParent();
        else
        {
            a = a->GetParent();
            b = b->GetParent();
        }
    }
    return a == b ? a : nullptr;
}

void TransformInverseFromAncestor(mlVector3D& p, const spSceneNode* ancestor, const spSceneNode* node)
{
    if (node == ancestor || node == nullptr)
        return;
    // The recursion comes first, so the inverses are applied from the ancestor downwards; the
    // other order would undo the transforms in the wrong spaces.
    TransformInverseFromAncestor(p, ancestor, node->GetParent());
    p = node->GetLocalToParentTransformOrIdentity().TransformPointInverse(p);
}

} // namespace

void spSceneUtil::BuildTranslation(mlVector3D& out, const spSceneNode* from, const spSceneNode* to)
{
    const spSceneNode* common = CommonAncestor(from, to);
    mlVector3D p(0.0f, 0.0f, 0.0f);
    for (const spSceneNode* at = from; at != common; at = at->GetParent())
        p = at->GetLocalToParentTransformOrIdentity().TransformPoint(p);
    // Down from the common ancestor, top first.
    TransformInverseFromAncestor(p, common, to);
    out = p;
}

void spSceneUtil::BuildQuaternion(mlQuaternion& out, const spSceneNode* from, const spSceneNode* to)
{
    mlQuaternion qa = mlQuaternionIdentity;
    mlQuaternion qb = mlQuaternionIdentity;
    const spSceneNode* a = from;
    const spSceneNode* b = to;
    while (a != b && a != nullptr && b != nullptr)
    {
        // Both choices are made before either walker moves, since moving one would change the
        // depth comparison for the other.
        bool moveA = a->GetDepth() >= b->GetDepth();
        bool moveB = b->GetDepth() >= a->GetDepth();
        if (moveA)
        {
            qa = a->GetLocalToParentTransformOrIdentity().m_rotation * qa;
            a = a->GetParent();
        }
        if (moveB)
        {
            qb = b->GetLocalToParentTransformOrIdentity().m_rotation * qb;
            b = b->GetParent();
        }
    }
    // Negating w alone gives the negated conjugate, which for a unit quaternion is the same
    // rotation as the inverse. For equal nodes the result is (0,0,0,-1), still no rotation, so the
    // sign of w carries no meaning.
    qb.w = -qb.w;
    out = qb * qa;
}

kswString spSceneUtil::GetSceneNodeDescription(const spSceneNode* node)
{
    kswString text = spInternal_GetSceneNodeTypeString(node);
    if (node->GetName()[0] != '\0')
    {
        text += "(\"";
        text += node->GetName();
        text += "\")";
    }
    char address[32];
    // Prints only the low 32 bits of the address, so on a 64-bit platform two nodes can show the
    // same number.
    std::snprintf(address, sizeof(address), " 0x%08x",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(node)));
    text += address;
    return text;
}

void spSceneUtil::TraceSceneNode(const spSceneNode*) {}

kswString GetSceneNodePathString(const spSceneNode* node)
{
    if (node == nullptr)
        return kswString();
    kswString text = GetSceneNodePathString(node->GetParent());
    text += spInternal_GetSceneNodeTypeString(node);
    if (node->GetName()[0] != '\0')
    {
        text += "(\"";
        text += node->GetName();
        text += "\")";
    }
    text += " / ";
    return text;
}

const char* GetSpaces(int n)
{
    static char s_spaces[1001];
    // Filled on the first call; the last byte stays zero from static initialisation and ends the
    // string.
    if (s_spaces[0] == '\0')
        std::memset(s_spaces, ' ', 1000);
    if (n < 0)
        n = 0;
    if (n > 1000)
        n = 1000;
    // Points at the tail of the shared buffer: n = 4 gives offset 996, four blanks before the end.
    // The caller must not free it.
    return s_spaces + (1000 - n);
}
