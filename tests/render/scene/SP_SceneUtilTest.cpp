/*
 * Checks the helpers that walk a scene tree and compose transforms between nodes. The tests build
 * small trees with MakeNode, where a node given a parent goes in as its last child, so creation
 * order fixes the walk order. Transforms are checked by sending a point through the result and
 * comparing coordinates, not by comparing matrices. Deleting the top node of a tree is the
 * clean-up for the nodes below it.
 */
#include "SP_SceneTestFixture.h"

#include "render/scene/SP_SceneUtil.h"

#include "support/ML_Transform.h"

#include <vector>

namespace
{

using spTest::MakeNode;

class spSceneUtilTest : public spTest::SceneFixture
{
};

TEST_F(spSceneUtilTest, PreOrderWalkVisitsEveryNodeOnceNeverLeavingTheRoot)
{
    spSceneNode* top = MakeNode("top");
    spSceneNode* root = MakeNode("root", top);
    spSceneNode* a = MakeNode("a", root);
    MakeNode("a1", a);
    MakeNode("a2", a);
    MakeNode("b", root);
    MakeNode("after", top);
    std::string order;
    for (spSceneNode* n = root; n != nullptr; n = spSceneUtil::GetNextInTreeTraversal(root, n))
        order += std::string(n->GetName()) + " ";
    // "after" follows root under top but is missing from the string, so the walk ends when root's
    // subtree is done and does not climb to root's siblings.
    EXPECT_EQ(order, "root a a1 a2 b ");
    spSceneNode* lone = MakeNode("lone");
    EXPECT_EQ(spSceneUtil::GetNextInTreeTraversal(lone, lone), nullptr);
    // Starts at a1 and climbs past root, which is itself a child, to the parentless top.
    EXPECT_EQ(spSceneUtil::GetSceneNodeRoot(a->GetFirstChild()), top);
    delete lone;
    delete top;
}

TEST_F(spSceneUtilTest, TransformsBetweenNodes)
{
    spSceneNode* root = MakeNode("root");
    root->SetPosition(mlVector3D(100, 0, 0));
    spSceneNode* a = MakeNode("a", root);
    a->SetPosition(mlVector3D(1, 0, 0));
    a->SetScale(2.0f);
    spSceneNode* child = MakeNode("child", a);
    child->SetPosition(mlVector3D(0, 3, 0));
    spSceneNode* b = MakeNode("b", root);
    b->SetPosition(mlVector3D(0, 0, 5));

    mlTransform t;
    spSceneUtil::BuildTransform(t, child, a);
    // The result is in a's own space, so a's scale of 2 and its position play no part: the child's
    // origin lands at its position (0, 3, 0).
    EXPECT_EQ(t.TransformPoint(mlVector3D(0, 0, 0)).y, 3.0f);
    spSceneUtil::BuildTransform(t, child, child);
    EXPECT_EQ(t.TransformPoint(mlVector3D(1, 2, 3)).z, 3.0f);
    // child -> b: scaled by a, then brought back from b's origin.
    spSceneUtil::BuildTransform(t, child, b);
    mlVector3D p = t.TransformPoint(mlVector3D(0, 0, 0));
    // Child origin to root space is (0, 3, 0) x 2 + (1, 0, 0) = (1, 6, 0); taking away b's (0, 0,
    // 5) gives (1, 6, -5). Root's 100 does not show, as it lies above both nodes.
    EXPECT_FLOAT_EQ(p.x, 1.0f);
    EXPECT_FLOAT_EQ(p.y, 6.0f);
    EXPECT_FLOAT_EQ(p.z, -5.0f);
    // Not in a scene: the root's own transform counts too.
    spSceneUtil::BuildLocalToWorldTransform(t, child);
    // The root's 100 plus a's 1; the child adds nothing along x.
    EXPECT_FLOAT_EQ(t.TransformPoint(mlVector3D(0, 0, 0)).x, 101.0f);
    spSceneUtil::BuildTransform(t, child, root);
    EXPECT_FLOAT_EQ(t.TransformPoint(mlVector3D(0, 0, 0)).x, 1.0f);

    // In a scene: the scene root's transform is left out.
    root->SetAttribute(spSceneNodeAttribute_Scene, true);
    EXPECT_EQ(child->GetScene(), root);
    spSceneUtil::BuildLocalToWorldTransform(t, child);
    // Same tree and same call as above, yet 1 instead of 101: the attribute alone turns root into
    // the scene whose position is skipped.
    EXPECT_FLOAT_EQ(t.TransformPoint(mlVector3D(0, 0, 0)).x, 1.0f);
    // Translating in world axes through a scaled parent.
    child->Translate(spSceneNode::TranslationType_World, mlVector3D(0, 1, 0));
    EXPECT_FLOAT_EQ(child->GetPosition().y, 5.0f);
    delete root;
}

} // namespace
