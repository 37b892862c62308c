/*
 * Exercises the scene node tree (sibling order, depth, name search, transforms, behaviours,
 * cloning, statistics and teardown) and a helper that copies a string into a raw char pointer. The
 * tests build small trees with MakeNode or new, change them, and check the result through getters
 * or through ChildNames, which turns sibling order into one string. Lifetimes are checked by two
 * helper classes that count destructor runs in static counters, so a test that reads a counter
 * zeroes it first. A parent deletes its children, so a heap root is deleted by its test and a
 * stack root takes its children along when it goes out of scope.
 */
#include "SP_SceneTestFixture.h"

#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Scalar.h"
#include "support/ML_Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using spTest::MakeNode;

class spSceneNodeTest : public spTest::SceneFixture
{
};

// Follows the sibling links instead of calling GetChild, so a broken link after an insert or a
// delete shows up as a missing or misplaced name.
std::string ChildNames(const spSceneNode* node)
{
    std::string names;
    for (spSceneNode* child = node->GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        names += std::string(names.empty() ? "" : " ") + child->GetName();
    return names;
}

// The tolerance is absolute and applies to each component, which leaves room for the rounding of
// quaternion turns by fractions of pi.
void ExpectNear(const mlVector3D& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 2e-3f);
    EXPECT_NEAR(v.y, y, 2e-3f);
    EXPECT_NEAR(v.z, z, 2e-3f);
}

// Counts deletions of its instances.
class CountedNode : public spSceneNode
{
    SP_DECLARE_TYPE(CountedNode)

public:
    ~CountedNode() override { ++s_deleted; }
    // Shared by all instances and kept between tests, so a test sets it to 0 before it starts
    // counting.
    static inline int s_deleted = 0;
};

// Counts its own updates per instance and deletions per class, so a test can tell how often a
// behaviour ran and whether a node deleted it.
class CountingUpdate : public spSceneNodeUpdateBehaviour
{
public:
    using spSceneNodeUpdateBehaviour::spSceneNodeUpdateBehaviour;
    ~CountingUpdate() override { ++s_deleted; }
    void Update() override { ++m_updates; }
    // The clone starts with no owner and a count of 0. Attaching it to the copied node is left to
    // the code that clones the node.
    spSceneNodeBehaviour* Clone() const override { return new CountingUpdate; }

    int m_updates = 0;
    static inline int s_deleted = 0;
};

TEST_F(spSceneNodeTest, NewNodeIsEmptyAndUntransformed)
{
    spSceneNode node;
    EXPECT_STREQ(node.GetName(), "");
    EXPECT_EQ(node.GetLocalToParentTransform(), nullptr);
    ExpectNear(node.GetPosition(), 0, 0, 0);
    EXPECT_EQ(node.GetAttributes(), 0xF2u);
    // The two volumes start at opposite extremes: the tree volume is infinite and the node's own
    // volume is zero.
    EXPECT_EQ(node.GetBoundingVolumeTree().GetType(), spBoundingVolumeType_Infinite);
    EXPECT_EQ(node.GetBoundingVolume().GetType(), spBoundingVolumeType_Zero);
    EXPECT_EQ(node.GetDepth(), 0);
    EXPECT_EQ(node.GetDisplayListIndex(), 0);
    EXPECT_EQ(node.GetScene(), nullptr);
    EXPECT_EQ(spInternal_GetSceneNodeTypeString(&node), "spSceneNode");
    EXPECT_EQ(spSceneNode::GetDefaultCloneOptions(), 2u);

    // Identity values create no transform.
    node.SetPosition(mlVector3D(0, 0, 0));
    node.SetOrientation(mlQuaternionIdentity);
    node.SetScale(1.0f);
    node.Scale(1.0f);
    EXPECT_EQ(node.GetLocalToParentTransform(), nullptr);
    node.SetName("");
    EXPECT_STREQ(node.GetName(), "");
    node.SetName("lamp");
    EXPECT_STREQ(node.GetName(), "lamp");
}

// MakeNode appends to the given parent, while SetParent takes an index that the inserted node will
// have among its new siblings.
TEST_F(spSceneNodeTest, InsertPositionsAndDepths)
{
    spSceneNode* root = MakeNode("root");
    MakeNode("a", root);
    MakeNode("b", root);
    spSceneNode* c = MakeNode("c");
    c->SetParent(root, spSceneNode::c_first);
    EXPECT_EQ(ChildNames(root), "c a b");
    spSceneNode* d = MakeNode("d");
    d->SetParent(root, 1);
    EXPECT_EQ(ChildNames(root), "c d a b");
    spSceneNode* e = MakeNode("e");
    // A negative index other than c_first does not mean the front: e lands behind the first child,
    // turning "c d a b" into "c e d a b".
    e->SetParent(root, -5);
    EXPECT_EQ(ChildNames(root), "c e d a b");
    // Past the child count: the end, never past it.
    spSceneNode* f = MakeNode("f");
    f->SetParent(root, 99);
    EXPECT_EQ(ChildNames(root), "c e d a b f");
    EXPECT_EQ(root->GetChildCount(), 6);
    EXPECT_EQ(root->GetChild(0), c);
    // Reading is lenient below zero and gives the first child, but an index equal to the child
    // count, here 6, gives null.
    EXPECT_EQ(root->GetChild(-1), c);
    EXPECT_EQ(root->GetChild(2), d);
    EXPECT_EQ(root->GetChild(6), nullptr);

    // A subtree moved under a deeper parent is renumbered.
    spSceneNode* g = MakeNode("g", f);
    spSceneNode* h = MakeNode("h", g);
    EXPECT_EQ(h->GetDepth(), 3);
    // The chain is now root 0, d 1, deep 2, f 3, g 4, h 5, so h moves from depth 3 to 5 although
    // only f was reparented.
    f->SetParent(MakeNode("deep", d));
    EXPECT_EQ(f->GetDepth(), 3);
    EXPECT_EQ(h->GetDepth(), 5);
    EXPECT_TRUE(h->IsDescendentOf(root));
    EXPECT_TRUE(h->IsDescendentOf(d));
    // The relation is strict: a node does not count as its own descendant.
    EXPECT_FALSE(h->IsDescendentOf(h));
    EXPECT_FALSE(d->IsDescendentOf(h));

    // Out of the tree: a root of depth 0, its children 1.
    f->SetParent(nullptr);
    EXPECT_EQ(f->GetDepth(), 0);
    EXPECT_EQ(g->GetDepth(), 1);
    EXPECT_EQ(h->GetDepth(), 2);
    // Since f was detached, deleting root no longer reaches it. Deleting f takes g and h along.
    delete f;
    delete root;
}

TEST_F(spSceneNodeTest, DeletingAParentDeletesTheSubtreeAndAChildLeavesItsSiblings)
{
    CountedNode::s_deleted = 0;
    spSceneNode* root = MakeNode("root");
    CountedNode* a = new CountedNode;
    a->SetName("a");
    a->SetParent(root);
    CountedNode* b = new CountedNode;
    b->SetName("b");
    b->SetParent(root);
    CountedNode* deep = new CountedNode;
    deep->SetParent(a);
    CountedNode* c = new CountedNode;
    c->SetName("c");
    c->SetParent(root);
    // The deleted child must unlink itself from between a and c, or the walk in ChildNames and the
    // later delete of root would touch freed memory.
    delete b;
    EXPECT_EQ(ChildNames(root), "a c");
    EXPECT_EQ(CountedNode::s_deleted, 1);
    delete root;
    // One from b, then a, deep and c through root. The root is a plain node and is not counted.
    EXPECT_EQ(CountedNode::s_deleted, 4);
}

TEST_F(spSceneNodeTest, FindNodeSearchesPreOrderFromItself)
{
    spSceneNode* root = MakeNode("x");
    spSceneNode* a = MakeNode("a", root);
    spSceneNode* inA = MakeNode("x", a);
    spSceneNode* b = MakeNode("b", root);
    MakeNode("x", b);
    EXPECT_EQ(root->FindNode("x"), root);
    // The search covers only the subtree of the node it is called on, so starting at a skips the
    // root of the same name.
    EXPECT_EQ(a->FindNode("x"), inA);
    EXPECT_EQ(root->FindNode("b"), b);
    // Names are compared with regard to case.
    EXPECT_EQ(root->FindNode("B"), nullptr);
    EXPECT_EQ(b->FindNode("a"), nullptr);
    spSceneNode* unnamed = MakeNode(nullptr, b);
    EXPECT_EQ(root->FindNode(""), unnamed);
    delete root;
}

TEST_F(spSceneNodeTest, TranslateThereAndBackFreesTheTransform)
{
    spSceneNode node;
    // The node has no parent, so moving in parent space and in world space must give the same
    // positions.
    for (spSceneNode::TranslationType type :
         {spSceneNode::TranslationType_Parent, spSceneNode::TranslationType_World})
    {
        node.Translate(type, mlVector3D(1, 2, 3));
        ASSERT_NE(node.GetLocalToParentTransform(), nullptr);
        ExpectNear(node.GetPosition(), 1, 2, 3);
        // These small whole numbers cancel exactly, which brings the transform back to the
        // identity, and it is then released.
        node.Translate(type, mlVector3D(-1, -2, -3));
        EXPECT_EQ(node.GetLocalToParentTransform(), nullptr) << type;
    }
    // Along the node's own axes: turned and scaled.
    node.SetOrientation(mlQuaternion(mlAxis_Z, c_mlPi / 2));
    node.SetScale(2.0f);
    // The local step (1, 0, 0) is doubled to (2, 0, 0) by the scale and then turned a quarter
    // about Z to (0, 2, 0).
    node.Translate(spSceneNode::TranslationType_Local, mlVector3D(1, 0, 0));
    ExpectNear(node.GetPosition(), 0, 2, 0);
    node.SetLocalToParentTransform(mlTransformIdentity);
    EXPECT_EQ(node.GetLocalToParentTransform(), nullptr);
}

TEST_F(spSceneNodeTest, RotateKinds)
{
    const mlQuaternion quarter(mlAxis_Z, c_mlPi / 2);
    // The parent is moved and turned so that a rotation wrongly done in world space would give
    // different numbers. It lives on the stack and deletes its child at the end.
    spSceneNode parent;
    parent.SetPosition(mlVector3D(10, 0, 0));
    parent.SetOrientation(quarter);
    spSceneNode* node = MakeNode("n", &parent);

    // About the parent's origin the position turns; about the node's own position it stays.
    node->SetPosition(mlVector3D(1, 0, 0));
    node->Rotate(spSceneNode::RotationType_Parent, quarter);
    ExpectNear(node->GetPosition(), 0, 1, 0);
    // The first rotation turned the orientation as well as the position, so this second quarter
    // makes a half turn and the X axis points to -X.
    node->Rotate(spSceneNode::RotationType_ParentAtNode, quarter);
    ExpectNear(node->GetPosition(), 0, 1, 0);
    ExpectNear(node->GetOrientation().TransformVector(mlVector3D(1, 0, 0)), -1, 0, 0);
    // This overload takes an axis and an angle. Half a turn more completes the circle, so the X
    // axis points to +X again.
    node->Rotate(spSceneNode::RotationType_Local, mlVector3D(0, 0, 1), c_mlPi);
    ExpectNear(node->GetOrientation().TransformVector(mlVector3D(1, 0, 0)), 1, 0, 0);
    ExpectNear(node->GetPosition(), 0, 1, 0);

    // A full turn back to the identity frees the transform.
    spSceneNode plain;
    plain.Rotate(spSceneNode::RotationType_Local, mlQuaternion(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(plain.GetLocalToParentTransform(), nullptr);
    // An unknown kind changes nothing.
    node->Rotate(static_cast<spSceneNode::RotationType>(9), quarter);
    ExpectNear(node->GetPosition(), 0, 1, 0);
}

TEST_F(spSceneNodeTest, UpdateRunsBehaviourThenChildrenAndOwnedBehavioursAreDeleted)
{
    CountingUpdate::s_deleted = 0;
    spSceneNode* root = MakeNode("root");
    // Constructing a behaviour with a node attaches it to that node as owned, which is why nothing
    // here deletes it.
    auto* owned = new CountingUpdate(root);
    EXPECT_EQ(owned->GetOwner(), root);
    spSceneNode* child = MakeNode("child", root);
    // Declared on the stack, it outlives the child, which is deleted with root before the end of
    // the test. A shared behaviour has no single owner, so GetOwner stays null.
    CountingUpdate shared;
    child->SetUpdateBehaviour(&shared, spSceneNodeBehaviourUsage_Shared);
    EXPECT_EQ(shared.GetOwner(), nullptr);
    root->Update();
    root->Update();
    EXPECT_EQ(owned->m_updates, 2);
    EXPECT_EQ(shared.m_updates, 2);

    // Setting the same behaviour again only re-attaches it.
    root->SetUpdateBehaviour(owned, spSceneNodeBehaviourUsage_Owned);
    EXPECT_EQ(CountingUpdate::s_deleted, 0);
    // A replaced owned behaviour is deleted; a shared one never is.
    root->SetUpdateBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
    EXPECT_EQ(CountingUpdate::s_deleted, 1);
    delete root;
    // The child died with the shared behaviour still attached, and the count did not rise.
    EXPECT_EQ(CountingUpdate::s_deleted, 1);
}

TEST_F(spSceneNodeTest, CloneOfAnUnregisteredClassIsAPlainNodeFirstUnderTheParent)
{
    // Shared behaviours outlive the nodes that point at them.
    spSceneNodeRenderBehaviour sharedRender;
    spSceneNode parent;
    MakeNode("other", &parent);
    CountedNode* source = new CountedNode;
    source->SetParent(&parent);
    source->SetName("source");
    source->SetPosition(mlVector3D(1, 2, 3));
    // The attributes and both volumes are set to values that differ from those of a new node, so
    // that the checks below can tell a copy from a default.
    source->SetAttributes(0x10F3);
    source->SetBoundingVolume(spBoundingVolume(mlVector3D(1, 1, 1), 2.0f));
    source->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(0, 0, 0), 9.0f));
    auto* owned = new CountingUpdate(source);
    source->SetRenderBehaviour(&sharedRender, spSceneNodeBehaviourUsage_Shared);

    // Clone inserts the copy ahead of the existing siblings, so the order becomes copy, other,
    // source.
    spSceneNode* copy = source->Clone();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(spInternal_GetSceneNodeTypeString(copy), "spSceneNode");
    EXPECT_EQ(parent.GetFirstChild(), copy);
    EXPECT_STREQ(copy->GetName(), "source");
    ExpectNear(copy->GetPosition(), 1, 2, 3);
    // Each node has its own transform object, so moving one does not move the other.
    EXPECT_NE(copy->GetLocalToParentTransform(), source->GetLocalToParentTransform());
    EXPECT_EQ(copy->GetAttributes(), 0x10F3u);
    EXPECT_TRUE(copy->GetBoundingVolume() == source->GetBoundingVolume());
    EXPECT_TRUE(copy->GetBoundingVolumeTree() == source->GetBoundingVolumeTree());
    // The usage decides what is copied: a shared behaviour is passed on as the same pointer, an
    // owned one is cloned and attached to the copy.
    EXPECT_EQ(copy->GetRenderBehaviour(), &sharedRender);
    ASSERT_NE(copy->GetUpdateBehaviour(), nullptr);
    EXPECT_NE(copy->GetUpdateBehaviour(), owned);
    EXPECT_EQ(copy->GetUpdateBehaviour()->GetOwner(), copy);
    EXPECT_EQ(copy->GetDepth(), 1);
}

TEST_F(spSceneNodeTest, CloneTreeCopiesChildrenInOrder)
{
    spSceneNode* root = MakeNode("root");
    spSceneNode* a = MakeNode("a", root);
    MakeNode("a1", a);
    MakeNode("b", root);
    // The source has no parent, so the copy is a separate root that the test must delete itself.
    spSceneNode* copy = root->CloneTree();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(ChildNames(copy), "a b");
    EXPECT_EQ(ChildNames(copy->GetChild(0)), "a1");
    EXPECT_EQ(copy->GetChild(0)->GetChild(0)->GetDepth(), 2);
    EXPECT_EQ(ChildNames(root), "a b");
    delete copy;
    delete root;
}

TEST_F(spSceneNodeTest, GenerateStatsAddsChildrenAndKeepsTheLargestLast)
{
    // Adds to the first five totals but overwrites the sixth, so combining the sixth value across
    // siblings is up to the node that calls its children.
    class StatsNode : public spSceneNode
    {
    public:
        explicit StatsNode(int value) : m_value(value) {}
        void GenerateStats(int* a, int* b, int* c, int* d, int* e, int* f) override
        {
            *a += m_value;
            *b += 1;
            *c += 0;
            *d += 0;
            *e += 2;
            *f = m_value;
        }
        int m_value;
    };
    spSceneNode root;
    (new StatsNode(5))->SetParent(&root);
    (new StatsNode(9))->SetParent(&root);
    // The totals start above zero to show that they are added to: a becomes 1 + 5 + 9 = 15. For f
    // the largest of 7, 5 and 9 is expected.
    int a = 1, b = 0, c = 0, d = 0, e = 0, f = 7;
    root.GenerateStats(&a, &b, &c, &d, &e, &f);
    EXPECT_EQ(a, 15);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(e, 4);
    EXPECT_EQ(f, 9);
}

TEST(spSimpleStringTest, CreateCopiesOrLeavesNull)
{
    // A bogus non-null start value shows that Create really writes null. It also means that Create
    // must not read or free what the slot held before.
    char* slot = reinterpret_cast<char*>(1);
    spSimpleString::Create(slot, "");
    EXPECT_EQ(slot, nullptr);
    spSimpleString::Create(slot, "abc");
    EXPECT_STREQ(slot, "abc");
    // The copy belongs to the caller and is an array, hence delete[].
    delete[] slot;
}

} // namespace
