/*
 * Implements a tree linked by parent, first child and next sibling, in which deleting a node
 * deletes its subtree. SetParent moves a node: it unlinks it, relinks it through AddChild and
 * renumbers the depths below it. The local transform is optional and a null pointer stands for
 * identity, so setters create it on demand and getters fall back to neutral values. Clone makes a
 * node through the factory and CloneData fills it; CloneTree repeats this for the children.
 */
#include "render/scene/SP_SceneNode.h"

#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Transform.h"

#include <cstring>

uint32_t spSceneNode::s_defaultCloneOptions = 2;

// Compares exactly, without tolerance. A rotation with w = -1 turns nothing either but does not
// count as identity, so such a transform is kept.
bool spIsIdentityTransform(const mlTransform& transform)
{
    const mlVector3D& t = transform.m_translation;
    const mlQuaternion& q = transform.m_rotation;
    return t.x == 0.0f && t.y == 0.0f && t.z == 0.0f && transform.m_scale == 1.0f && q.w == 1.0f &&
           q.x == 0.0f && q.y == 0.0f && q.z == 0.0f;
}

mlTransform* CreateSceneNodeTransform()
{
    return new mlTransform;
}

void DeleteSceneNodeTransform(mlTransform* transform)
{
    delete transform;
}

kswString spInternal_GetSceneNodeTypeString(const spSceneNode* node)
{
    return kswString(node->GetTypeInformation().m_name);
}

// Overwrites the slot without freeing what it held, so the caller must keep the old pointer. Null
// and "" both give a null slot; "abc" takes 4 bytes, with its terminator.
void spSimpleString::Create(char*& slot, const char* string)
{
    if (string == nullptr || string[0] == '\0')
    {
        slot = nullptr;
        return;
    }
    size_t length = std::strlen(string);
    slot = new char[length + 1];
    std::memcpy(slot, string, length + 1);
}

// The node receives the pointer while a derived behaviour is still being constructed, so it must
// not call Update before the constructor has returned.
spSceneNodeUpdateBehaviour::spSceneNodeUpdateBehaviour(spSceneNode* node)
{
    if (node != nullptr)
        node->SetUpdateBehaviour(this, spSceneNodeBehaviourUsage_Owned);
}

spSceneNode::spSceneNode() = default;

spSceneNode::~spSceneNode()
{
    // Unlinking comes first: it is what advances the child loop of a parent that is itself being
    // deleted.
    SetParent(nullptr, c_first);
    delete[] m_name;
    m_name = nullptr;
    FreeTransform();
    spSceneNodeBehaviourHelper::SetSceneNodeBehaviour<spSceneNodeCullBehaviour>(
        this, m_cullBehaviour, nullptr, spSceneNodeBehaviourUsage_Owned);
    spSceneNodeBehaviourHelper::SetSceneNodeBehaviour<spSceneNodeUpdateBehaviour>(
        this, m_updateBehaviour, nullptr, spSceneNodeBehaviourUsage_Owned);
    spSceneNodeBehaviourHelper::SetSceneNodeBehaviour<spSceneNodeRenderBehaviour>(
        this, m_renderBehaviour, nullptr, spSceneNodeBehaviourUsage_Owned);
    m_nodeVolume = spSharedBoundingVolumeZero;
    m_treeVolume = spSharedBoundingVolumeInfinite;
    // Each child's destructor unlinks it, so the whole subtree goes, depth first.
    while (m_firstChild != nullptr)
        delete m_firstChild;
}

// Per-frame and statistics.

void spSceneNode::Update()
{
    if (m_updateBehaviour != nullptr)
        m_updateBehaviour->Update();
    // The next sibling is read after the child's Update, so an Update must not delete its own
    // node; one that detaches itself has no next sibling and ends the walk early.
    for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        child->Update();
}

void spSceneNode::Render() {}

// The node adds nothing itself. The first five counters are summed over the children, the sixth is
// a maximum: with *f at 4, children reporting 3 and 5 leave it at 5. Totals are added to what the
// caller passes in, so it must initialise them.
void spSceneNode::GenerateStats(int* a, int* b, int* c, int* d, int* e, int* f)
{
    for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
    {
        int counters[6] = {};
        child->GenerateStats(&counters[0], &counters[1], &counters[2], &counters[3], &counters[4],
                             &counters[5]);
        *a += counters[0];
        *b += counters[1];
        *c += counters[2];
        *d += counters[3];
        *e += counters[4];
        if (counters[5] > *f)
            *f = counters[5];
    }
}

// Tree.

void spSceneNode::SetParent(spSceneNode* parent, int position)
{
    // The new parent must not be this node or one of its descendants, as that would close a loop
    // in the tree.
    spSceneNode* old = m_parent;
    if (old != nullptr)
    {
        // link addresses the pointer that leads to this node, either the parent's m_firstChild or
        // a sibling's m_nextSibling, so removing the first child needs no special case.
        spSceneNode** link = &old->m_firstChild;
        while (*link != nullptr && *link != this)
            link = &(*link)->m_nextSibling;
        if (*link == this)
            *link = m_nextSibling;
    }
    // AddChild sets this again, but with a null parent nothing else would clear the old sibling.
    m_nextSibling = nullptr;
    m_parent = parent;
    if (parent != nullptr)
        parent->AddChild(this, position);
    // Moving within the same parent changes only the order, so the walk over the subtree is saved.
    if (parent != old)
        SetDepth(parent != nullptr ? parent->m_depth + 1 : 0);
}

// Only links the child into the list; its parent pointer and depth are SetParent's work. With
// children A, B, C, position 2 steps once to B and gives A, B, new, C; position 10 stops at C and
// appends.
void spSceneNode::AddChild(spSceneNode* child, int position)
{
    if (position == c_first || m_firstChild == nullptr)
    {
        child->m_nextSibling = m_firstChild;
        m_firstChild = child;
        return;
    }
    if (position < 0)
        position = 1;
    // After child number position - 1; the last child when the list is shorter.
    spSceneNode* after = m_firstChild;
    for (int i = 1; i < position && after->m_nextSibling != nullptr; ++i)
        after = after->m_nextSibling;
    child->m_nextSibling = after->m_nextSibling;
    after->m_nextSibling = child;
}

// Walks the list, so the cost grows with the index. Past the end it returns null; a negative index
// gives the first child.
spSceneNode* spSceneNode::GetChild(int index) const
{
    spSceneNode* child = m_firstChild;
    for (int i = 0; i < index && child != nullptr; ++i)
        child = child->m_nextSibling;
    return child;
}

int spSceneNode::GetChildCount() const
{
    int count = 0;
    for (spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        ++count;
    return count;
}

// Starts at the parent, so a node is not its own descendant.
bool spSceneNode::IsDescendentOf(const spSceneNode* node) const
{
    for (const spSceneNode* above = m_parent; above != nullptr; above = above->m_parent)
        if (above == node)
            return true;
    return false;
}

// Depends on the traversal reaching a parent before its children, because each depth is taken from
// the parent's new value.
void spSceneNode::SetDepth(int depth)
{
    m_depth = depth;
    // A walk rather than recursion: a loaded tree may be deep.
    for (spSceneNode* node = spSceneUtil::GetNextInTreeTraversal(this, this); node != nullptr;
         node = spSceneUtil::GetNextInTreeTraversal(this, node))
        node->m_depth = node->m_parent->m_depth + 1;
}

// Null for a tree that does not hang under a scene, since its root lacks the scene attribute.
spSceneNode* spSceneNode::GetScene() const
{
    spSceneNode* root = spSceneUtil::GetSceneNodeRoot(const_cast<spSceneNode*>(this));
    return root->HasAttribute(spSceneNodeAttribute_Scene) ? root : nullptr;
}

// Names.

void spSceneNode::SetName(const char* name)
{
    // The old string is freed only after the new one is copied, so the argument may point into the
    // node's current name.
    char* old = m_name;
    spSimpleString::Create(m_name, name);
    delete[] old;
}

// Tests this node first, then its subtree, and returns the first match, so duplicates further on
// are not found. The comparison is case-sensitive.
spSceneNode* spSceneNode::FindNode(const char* name)
{
    if (name == nullptr)
        name = "";
    for (spSceneNode* node = this; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(this, node))
        if (std::strcmp(node->GetName(), name) == 0)
            return node;
    return nullptr;
}

// Transforms.

mlTransform* spSceneNode::EnsureTransform()
{
    if (m_localTransform == nullptr)
        m_localTransform = CreateSceneNodeTransform();
    return m_localTransform;
}

// Works without a transform too, as deleting null does nothing.
void spSceneNode::FreeTransform()
{
    DeleteSceneNodeTransform(m_localTransform);
    m_localTransform = nullptr;
}

// May delete the transform, so a pointer obtained from EnsureTransform must not be used
// afterwards.
void spSceneNode::CollapseTransform()
{
    if (m_localTransform != nullptr && spIsIdentityTransform(*m_localTransform))
        FreeTransform();
}

// The reference points at the node's own transform or at the shared identity; do not hold it
// across a call that may create or free the transform.
const mlTransform& spSceneNode::GetLocalToParentTransformOrIdentity() const
{
    return m_localTransform != nullptr ? *m_localTransform : mlTransformIdentity;
}

// Zero on a node without a transform is already true, so nothing is allocated. With a transform,
// zero is stored and the transform stays, even if it is now the identity. SetOrientation and
// SetScale follow the same pattern.
void spSceneNode::SetPosition(const mlVector3D& position)
{
    bool zero = position.x == 0.0f && position.y == 0.0f && position.z == 0.0f;
    if (zero && m_localTransform == nullptr)
        return;
    EnsureTransform()->SetTranslation(position);
}

mlVector3D spSceneNode::GetPosition() const
{
    return m_localTransform != nullptr ? m_localTransform->m_translation : mlVector3D(0.0f, 0.0f, 0.0f);
}

void spSceneNode::SetOrientation(const mlQuaternion& orientation)
{
    bool identity =
        orientation.w == 1.0f && orientation.x == 0.0f && orientation.y == 0.0f && orientation.z == 0.0f;
    if (identity && m_localTransform == nullptr)
        return;
    EnsureTransform()->SetRotation(orientation);
}

mlQuaternion spSceneNode::GetOrientation() const
{
    return m_localTransform != nullptr ? m_localTransform->m_rotation : mlQuaternionIdentity;
}

void spSceneNode::SetScale(float scale)
{
    if (scale == 1.0f && m_localTransform == nullptr)
        return;
    EnsureTransform()->SetScale(scale);
}

float spSceneNode::GetScale() const
{
    return m_localTransform != nullptr ? m_localTransform->m_scale : 1.0f;
}

// Multiplies the present scale, whereas SetScale replaces it.
void spSceneNode::Scale(float factor)
{
    if (factor == 1.0f)
        return;
    EnsureTransform()->ApplyScale(factor);
}

void spSceneNode::SetLocalToParentTransform(const mlTransform& transform)
{
    if (spIsIdentityTransform(transform))
    {
        FreeTransform();
        return;
    }
    mlTransform* local = EnsureTransform();
    local->m_rotation = transform.m_rotation;
    local->m_translation = transform.m_translation;
    local->m_scale = transform.m_scale;
    // The three parts were written directly, past the setters, so the cached matrix has to be
    // marked stale by hand.
    local->m_matrixValid = false;
}

void spSceneNode::Translate(TranslationType type, const mlVector3D& v)
{
    mlTransform* local = EnsureTransform();
    switch (type)
    {
    case TranslationType_Local:
        // The point v, in the node's own space, becomes its new origin, so the node's rotation and
        // scale affect the step. A node at (10, 0, 0) with scale 2 and no rotation, moved by (1,
        // 0, 0), goes to (12, 0, 0); in parent space it would go to (11, 0, 0).
        local->SetTranslation(local->TransformPoint(v));
        break;
    case TranslationType_Parent:
        local->ApplyTranslation(v);
        break;
    case TranslationType_World:
    {
        mlTransform parentToWorld;
        if (m_parent != nullptr)
            spSceneUtil::BuildLocalToWorldTransform(parentToWorld, m_parent);
        local->ApplyTranslation(parentToWorld.TransformVector(v));
        break;
    }
    }
    // EnsureTransform may have created a transform for a move that amounts to nothing, or the move
    // may have led back to identity; either way it is dropped.
    CollapseTransform();
}

void spSceneNode::Rotate(RotationType type, const mlQuaternion& q)
{
    mlTransform* local = EnsureTransform();
    mlTransform r(q, mlVector3D(0.0f, 0.0f, 0.0f), 1.0f);
    switch (type)
    {
    case RotationType_Local:
        // The new rotation is applied before the local transform, so the node turns about its own
        // origin and its position stays.
        mlCombineTransform(*local, r, *local);
        break;
    case RotationType_Parent:
        // Applied after the local transform, so the position is turned too: a node at (5, 0, 0)
        // swings round the parent's origin, staying 5 away from it.
        mlCombineTransform(*local, *local, r);
        break;
    case RotationType_ParentAtNode:
    {
        // Turns about the parent's axes but in place. The position is taken out of the copy and
        // carried by r instead, so it is added after the rotation and comes out unchanged.
        r.SetTranslation(local->m_translation);
        mlTransform copy = *local;
        copy.SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
        mlCombineTransform(*local, copy, r);
        break;
    }
    case RotationType_WorldAtNode:
    {
        mlTransform p;
        if (m_parent != nullptr)
        {
            spSceneNode* root = spSceneUtil::GetSceneNodeRoot(m_parent);
            spSceneUtil::BuildTransform(p, m_parent,
                                        root->HasAttribute(spSceneNodeAttribute_Scene) ? root : nullptr);
        }
        mlTransform w;
        mlCombineTransformInverse(w, *local, p);
        r.SetTranslation(w.m_translation);
        w.SetTranslation(mlVector3D(0.0f, 0.0f, 0.0f));
        mlTransform v;
        mlCombineTransform(v, w, r);
        // Only the rotation is written back, so the node keeps its local position and scale.
        local->SetRotation(p.m_rotation * v.m_rotation);
        break;
    }
    default:
        break;
    }
    CollapseTransform();
}

void spSceneNode::Rotate(RotationType type, const mlVector3D& axis, float angle)
{
    Rotate(type, mlQuaternion(axis, angle));
}

void spSceneNode::Rotate(RotationType type, mlAxis axis, float angle)
{
    Rotate(type, mlQuaternion(axis, angle));
}

// Behaviours.

void spSceneNode::SetCullBehaviour(spSceneNodeCullBehaviour* behaviour, spSceneNodeBehaviourUsage usage)
{
    spSceneNodeBehaviourHelper::SetSceneNodeBehaviour(this, m_cullBehaviour, behaviour, usage);
}

void spSceneNode::SetRenderBehaviour(spSceneNodeRenderBehaviour* behaviour, spSceneNodeBehaviourUsage usage)
{
    spSceneNodeBehaviourHelper::SetSceneNodeBehaviour(this, m_renderBehaviour, behaviour, usage);
}

void spSceneNode::SetUpdateBehaviour(spSceneNodeUpdateBehaviour* behaviour, spSceneNodeBehaviourUsage usage)
{
    spSceneNodeBehaviourHelper::SetSceneNodeBehaviour(this, m_updateBehaviour, behaviour, usage);
}

// Cloning.

namespace
{

// An owner on the source means that it belongs to its node, and the copy is then attached as owned
// by the destination; without an owner it is attached as shared. The slot must be the
// destination's member of the same kind.
template <class Behaviour>
void CopyBehaviour(spSceneNode* destination, Behaviour* source, Behaviour*& slot)
{
    if (source == nullptr)
        return;
    bool owned = source->GetOwner() != nullptr;
    Behaviour* copy = spSceneNodeBehaviourHelper::CloneOrShareBehaviour(source);
    spSceneNodeBehaviourHelper::SetSceneNodeBehaviour(
        destination, slot, copy, owned ? spSceneNodeBehaviourUsage_Owned : spSceneNodeBehaviourUsage_Shared);
}

} // namespace

spSceneNode* spSceneNode::Clone() const
{
    kswString className = spSceneNodeFactory::FindTypeClassName(GetTypeInformation());
    // A type the factory has no name for is cloned as a plain scene node.
    if (className.empty())
        className = "SceneNode";
    spSceneNode* copy = spSceneNodeFactory::CreateInstance(className);
    if (copy != nullptr)
        CloneData(copy);
    return copy;
}

// Null when the top node cannot be created. A child that cannot be cloned is left out with its
// whole subtree, and the rest still goes through.
spSceneNode* spSceneNode::CloneTree() const
{
    spSceneNode* copy = Clone();
    if (copy == nullptr)
        return nullptr;
    for (const spSceneNode* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
    {
        // CloneData first puts the copy at the front of this node's own child list, ahead of
        // child, so the loop never meets it; SetParent then moves it under the new parent.
        spSceneNode* childCopy = child->CloneTree();
        if (childCopy != nullptr)
            childCopy->SetParent(copy, c_last);
    }
    return copy;
}

void spSceneNode::CloneData(spSceneNode* destination) const
{
    // The copy becomes the first sibling of its source, so Clone on a node inside a tree returns
    // one that is already linked in. A copied root has no parent.
    destination->SetParent(m_parent, c_first);
    if (m_localTransform == nullptr || spIsIdentityTransform(*m_localTransform))
        destination->FreeTransform();
    else
        destination->SetLocalToParentTransform(*m_localTransform);
    // SetName duplicates the string, so each node frees its own.
    destination->SetName(m_name);
    destination->m_attributes = m_attributes;
    destination->m_nodeVolume = m_nodeVolume;
    destination->m_treeVolume = m_treeVolume;
    CopyBehaviour(destination, m_cullBehaviour, destination->m_cullBehaviour);
    CopyBehaviour(destination, m_updateBehaviour, destination->m_updateBehaviour);
    CopyBehaviour(destination, m_renderBehaviour, destination->m_renderBehaviour);
}
