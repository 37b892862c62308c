/*
 * Checks what the scene optimiser does to a tree: building tree volumes, baking transforms into
 * geometry and stripping names, together with the validation that reports volumes lying outside
 * their tree volume. The tests build a tree, run Optimise with option flags and compare the result
 * with worked numbers or with world positions taken beforehand through WorldPoint. Validation
 * messages are caught by Reports, which has to exist before Validate is called, because it
 * installs itself as the error handler for its lifetime. The error handler and the name registry
 * are global state, so the tests that change them put them back or shut them down.
 */
#include "SP_MeshTestFixture.h"
#include "SP_SceneTestFixture.h"

#include "tests/files/HR_TestFolder.h"

#include "render/device/SP_NameRegistry.h"
#include "render/device/SP_Validation.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/SP_SceneUtil.h"
#include "render/scene/SP_SceneValidationInfo.h"

#include "support/ML_Transform.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{

using spTest::MakeNode;
using spTest::SceneFixture;

class spSceneOptimiserTest : public spTest::MeshFixture
{
};

// Collects every validation report.
class Reports : public spValidationErrorHandler
{
public:
    // SetErrorHandler returns the handler it replaces, which is kept so that the destructor can
    // put it back. Nested instances therefore have to be destroyed in reverse order, as scoping
    // does by itself.
    Reports() : m_previous(spValidationManager::SetErrorHandler(this)) {}
    ~Reports() override { spValidationManager::SetErrorHandler(m_previous); }
    // The text is copied, so the collected messages do not depend on the lifetime of the argument.
    void HandleSceneError(const kswString& message) override { m_messages.emplace_back(message.c_str()); }

    std::vector<std::string> m_messages;

private:
    spValidationErrorHandler* m_previous;
};

// With no ancestor given, the transform runs through the whole parent chain and includes that of
// the root, so results can be compared before and after any node in the chain is changed.
mlVector3D WorldPoint(const spSceneNode* node, const mlVector3D& p)
{
    mlTransform toWorld;
    spSceneUtil::BuildTransform(toWorld, node, nullptr);
    return toWorld.TransformPoint(p);
}

// The extra text names the point being compared, since the callers check many points in loops and
// a bare mismatch would not say which one failed.
void ExpectNear(const mlVector3D& a, const mlVector3D& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(spSceneOptimiserTest, TreeVolumeOfOneNodeIsItsNodeVolumeGrownByOnePercent)
{
    spSceneNode node;
    node.SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
    spSceneOptimiser::Optimise(&node, spSceneOptimiserInfo::UpdateBoundingVolumeTree);
    // 2.0 grown by one percent is 2.02. The margin enlarges only the radius, and the centre stays
    // where it was.
    EXPECT_FLOAT_EQ(node.GetBoundingVolumeTree().GetSphereRadius(), 2.02f);
    EXPECT_EQ(node.GetBoundingVolumeTree().GetSphereCentre().x, 0.0f);
}

TEST_F(spSceneOptimiserTest, TreeVolumesAreBuiltBottomUpAndPassValidation)
{
    spSceneNode* root = MakeNode("root");
    root->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    // The arm gets no volume of its own. It only passes its position and scale on to what hangs
    // below it.
    spSceneNode* arm = MakeNode("arm", root);
    arm->SetPosition(mlVector3D(10.0f, 0.0f, 0.0f));
    arm->SetScale(2.0f);
    spSceneNode* hand = MakeNode("hand", arm);
    hand->SetPosition(mlVector3D(0.0f, 5.0f, 0.0f));
    hand->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    // The rebuild option is valid only together with the update option; the last test of the file
    // shows that it is fatal alone.
    spSceneOptimiser::Optimise(root, spSceneOptimiserInfo::c_optionRecurse |
                                         spSceneOptimiserInfo::UpdateBoundingVolumeTree |
                                         spSceneOptimiserInfo::RebuildBoundingVolumeTree);
    // The hand lies at (10, 10, 0) with radius 2 in the root's space.
    const spBoundingVolume& tree = root->GetBoundingVolumeTree();
    ASSERT_EQ(tree.GetType(), spBoundingVolumeType_Sphere);
    EXPECT_TRUE(tree.Contains(spBoundingVolume(mlVector3D(10, 10, 0), 2.0f)));
    EXPECT_TRUE(tree.Contains(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f)));
    // A tree volume is kept in its node's own space, so the arm's scale of 2 does not enter here:
    // 1.0 grown by one percent is 1.01.
    EXPECT_FLOAT_EQ(hand->GetBoundingVolumeTree().GetSphereRadius(), 1.01f);

    Reports reports;
    spSceneValidationInfo info;
    info.m_flags = spSceneValidation_BoundingVolumes | spSceneValidation_Transforms;
    // The traversal visits the subtree of root, root included, and returns null after the last
    // node, so each node is validated once.
    for (spSceneNode* node = root; node != nullptr; node = spSceneUtil::GetNextInTreeTraversal(root, node))
        node->Validate(info);
    EXPECT_TRUE(reports.m_messages.empty());
    delete root;
}

// The volumes are chosen so that validating the leaf alone breaks three rules at once: its own
// volume leaves its tree volume, and both of them leave the tree volume of root.
TEST_F(spSceneOptimiserTest, ValidationDescribesVolumesThatLeaveTheirTreeVolume)
{
    spSceneNode* root = MakeNode("root");
    root->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(0, 0, 0), 1.0f));
    spSceneNode* leaf = MakeNode("leaf", root);
    leaf->SetPosition(mlVector3D(4.0f, 0.0f, 0.0f));
    leaf->SetAttribute(spSceneNodeAttribute_Visible, true);
    leaf->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 0), 0.5f));
    leaf->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(1, 0, 0), 0.25f));

    Reports reports;
    spSceneValidationInfo info;
    info.m_flags = spSceneValidation_BoundingVolumes;
    leaf->Validate(info);
    // An assertion that stops the test, because the checks below index the three messages.
    ASSERT_EQ(reports.m_messages.size(), 3u);
    EXPECT_EQ(reports.m_messages[0], "node's bounding volume exceeds node's tree volume\n"
                                     "  tree bound:     [(1.000000,0.000000,0.000000) r=0.250000]\n"
                                     "  node bound:     [(0.000000,0.000000,0.000000) r=0.500000]\n");
    // The node descriptions come from the same utility that the expected message uses, so this
    // test fixes the layout of the report and not the wording of a description.
    std::string ancestor = spSceneUtil::GetSceneNodeDescription(root).c_str();
    std::string descendent = spSceneUtil::GetSceneNodeDescription(leaf).c_str();
    EXPECT_EQ(reports.m_messages[1], "descendent's node bounding volume exceeds ancestor's tree volume\n"
                                     "  ancestor:       " +
                                         ancestor +
                                         "\n"
                                         "    tree bound:     [(0.000000,0.000000,0.000000) r=1.000000]\n"
                                         "  descendent:     " +
                                         descendent +
                                         "\n"
                                         "    node bound:     [(4.000000,0.000000,0.000000) r=0.500000] (in "
                                         "ancestor's coordinates)\n");
    // The leaf's tree volume is centred at x = 1 in its own space and the leaf sits at x = 4, so
    // it is reported at x = 5 in the space of root.
    EXPECT_NE(reports.m_messages[2].find("    tree bound:     [(5.000000,0.000000,0.000000) r=0.250000]"),
              std::string::npos);
    EXPECT_EQ(GetBoundingVolumeDescription(spSharedBoundingVolumeInfinite), "<infinite>");
    EXPECT_EQ(GetBoundingVolumeDescription(spSharedBoundingVolumeZero), "<zero>");
    delete root;
}

TEST_F(spSceneOptimiserTest, BakingKeepsEveryNodesWorldPlace)
{
    // root → arm (a mesh of three vertices) → hand, each placed, turned and scaled.
    spSceneNode* root = MakeNode("root");
    root->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    root->SetOrientation(mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), 0.5f));
    root->SetScale(2.0f);
    spVertexSet* vertices = NewSet(3, spVertexSet::Position | spVertexSet::Normal);
    vertices->InitialiseDefaultAttributes();
    {
        // Writing needs the vertex set locked, and the matching Unlock has to come before the set
        // is read or optimised.
        spVertexIteratorGroup group(*vertices, spVertexSet::Write);
        // Gives the points (0, 1, 0), (1, 1, -2) and (2, 1, -4). The volume set on the arm below
        // is centred on the middle one.
        for (int i = 0; i < 3; ++i)
            group.m_position[i] = mlVector3D(static_cast<float>(i), 1.0f, -2.0f * static_cast<float>(i));
        vertices->Unlock();
    }
    uint16_t triangle[3] = {0, 1, 2};
    auto* arm = new spMeshSurface(vertices, new spFaceSet(spFaceSet::TriangleList, triangle, 3));
    arm->SetParent(root);
    arm->SetPosition(mlVector3D(0.0f, 4.0f, 0.0f));
    arm->SetOrientation(mlQuaternion(mlVector3D(1.0f, 0.0f, 0.0f), 0.75f));
    arm->SetScale(0.5f);
    arm->SetBoundingVolume(spBoundingVolume(mlVector3D(1.0f, 1.0f, -2.0f), 3.0f));
    spSceneNode* hand = MakeNode("hand", arm);
    hand->SetPosition(mlVector3D(3.0f, 0.0f, 1.0f));
    hand->SetOrientation(mlQuaternion(mlVector3D(0.0f, 0.0f, 1.0f), -1.0f));

    // Returns the world places of the three vertices, followed by the centre of the arm's volume.
    // The set is fetched from the arm on each call, so the result follows whatever set the mesh
    // holds after baking.
    auto places = [&]
    {
        std::vector<mlVector3D> points;
        spVertexIteratorGroup group(*arm->GetVertexSet(), spVertexSet::Read);
        for (int i = 0; i < 3; ++i)
            points.push_back(WorldPoint(arm, group.m_position[i]));
        arm->GetVertexSet()->Unlock();
        points.push_back(WorldPoint(arm, arm->GetBoundingVolume().GetSphereCentre()));
        return points;
    };
    // Tracks where the nodes themselves lie, separately from the geometry, because the two kinds
    // of baking treat origins differently.
    auto origins = [&] {
        return std::vector<mlVector3D>{WorldPoint(root, {}), WorldPoint(arm, {}), WorldPoint(hand, {})};
    };
    // Both lists must be taken before the first Optimise call, as baking rewrites the values they
    // are computed from.
    std::vector<mlVector3D> before = places();
    std::vector<mlVector3D> originsBefore = origins();

    // Rotation and scale baked: every origin stays, and so does the geometry.
    spSceneOptimiser::Optimise(root, 0x1 | 0x400000 | 0x800000);
    // A quaternion and its negative describe the same rotation, so w may be 1 or -1 when no
    // rotation is left.
    EXPECT_EQ(std::fabs(hand->GetOrientation().w), 1.0f);
    EXPECT_EQ(arm->GetScale(), 1.0f);
    // For the arm, the offset (0, 4, 0) doubled by root's scale gives the world origin (1, 10, 3).
    // Once root no longer scales, the arm's own position has to make up the difference.
    for (size_t i = 0; i < 3; ++i)
        ExpectNear(origins()[i], originsBefore[i], "origin " + std::to_string(i));
    for (size_t i = 0; i < before.size(); ++i)
        ExpectNear(places()[i], before[i], "point " + std::to_string(i));

    // Whole transforms baked: no transform is left, the geometry stays where it was.
    std::vector<mlVector3D> handPlace{WorldPoint(hand, {})};
    spSceneOptimiser::Optimise(root, 0x1 | 0x4);
    EXPECT_EQ(root->GetLocalToParentTransform(), nullptr);
    EXPECT_EQ(arm->GetLocalToParentTransform(), nullptr);
    EXPECT_EQ(hand->GetLocalToParentTransform(), nullptr);
    // Only geometry is compared now. With no transforms left, the origin of each node maps to the
    // world origin, so the earlier origins no longer apply.
    for (size_t i = 0; i < before.size(); ++i)
        ExpectNear(places()[i], before[i], "baked point " + std::to_string(i));
    delete root;
}

TEST_F(spSceneOptimiserTest, KeptTransformsResistWholeBakingButNotRotationBaking)
{
    spSceneNode node;
    node.SetPosition(mlVector3D(1.0f, 0.0f, 0.0f));
    node.SetOrientation(mlQuaternion(mlVector3D(0.0f, 1.0f, 0.0f), 0.5f));
    // The attribute protects the transform as a whole, but not its rotation: the first call leaves
    // everything in place, while the second clears the rotation and keeps the position.
    node.SetAttribute(spSceneNodeAttribute_KeepTransform, true);
    spSceneOptimiser::Optimise(&node, 0x4);
    ASSERT_NE(node.GetLocalToParentTransform(), nullptr);
    EXPECT_NE(node.GetOrientation().w, 1.0f);
    spSceneOptimiser::Optimise(&node, 0x400000);
    EXPECT_EQ(node.GetOrientation().w, 1.0f);
    EXPECT_EQ(node.GetPosition().x, 1.0f);
}

TEST_F(spSceneOptimiserTest, MovingATreeByTheIdentityChangesNothing)
{
    spSceneNode* root = MakeNode("root");
    root->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
    root->SetBoundingVolume(spBoundingVolume(mlVector3D(1, 1, 1), 2.0f));
    spSceneNode* child = MakeNode("child", root);
    child->SetScale(3.0f);
    child->SetBoundingVolumeTree(spBoundingVolume(mlVector3D(0, 1, 0), 5.0f));
    // The values are compared exactly where they were set, so even a pass through the identity
    // must not add rounding.
    root->TransformCoordinatesTree(mlTransform());
    EXPECT_EQ(root->GetPosition().y, 2.0f);
    EXPECT_EQ(root->GetBoundingVolume(), spBoundingVolume(mlVector3D(1, 1, 1), 2.0f));
    EXPECT_EQ(child->GetScale(), 3.0f);
    EXPECT_EQ(child->GetBoundingVolumeTree(), spBoundingVolume(mlVector3D(0, 1, 0), 5.0f));
    EXPECT_EQ(child->GetPosition().x, 0.0f);

    // A real move shifts what the tree holds in its parent's space.
    root->TransformCoordinatesTree(mlTransform(mlQuaternionIdentity, mlVector3D(0.0f, 0.0f, 10.0f), 1.0f));
    // The centre (0, 1, 0) is tripled by the child's scale to (0, 3, 0), then moved by root, which
    // now lies at (1, 2, 13), giving (1, 5, 13).
    ExpectNear(WorldPoint(child, child->GetBoundingVolumeTree().GetSphereCentre()),
               mlVector3D(1.0f, 5.0f, 13.0f), "moved child volume");
    delete root;
}

TEST_F(spSceneOptimiserTest, UnregisteredNamesAreStrippedUnlessKept)
{
    // Registering a name under the scene node category is one of two ways to save it from
    // stripping. The other is the attribute set on the second node; the third node has neither.
    spNameRegistry::RegisterName(spNameRegistry::Category_SceneNode, "door");
    spSceneNode* root = MakeNode("door");
    spSceneNode* kept = MakeNode("kept", root);
    kept->SetAttribute(spSceneNodeAttribute_KeepName, true);
    spSceneNode* lost = MakeNode("lost", root);
    spSceneOptimiser::Optimise(root, 0x1 | spSceneOptimiserInfo::c_optionStripNames);
    EXPECT_STREQ(root->GetName(), "door");
    EXPECT_STREQ(kept->GetName(), "kept");
    EXPECT_STREQ(lost->GetName(), "");
    delete root;
    // The registry is reached through static calls and is not tied to the fixture, so the test
    // shuts it down itself instead of leaving its entry to later tests.
    spNameRegistry::Shutdown();
}

using spSceneOptimiserDeathTest = spSceneOptimiserTest;

// The alias reuses the same fixture under another name, because googletest runs suites whose names
// end in DeathTest before the others.
TEST_F(spSceneOptimiserDeathTest, RebuildingWithoutUpdatingIsFatal)
{
    spSceneNode node;
    // The statement runs in a child process, and its error output is matched against the text. The
    // comma operator makes sure that fatal errors are sent to stderr before Optimise raises one;
    // the parent process is unaffected by either call.
    EXPECT_DEATH((hrTest::FatalToStderr(),
                  spSceneOptimiser::Optimise(&node, spSceneOptimiserInfo::RebuildBoundingVolumeTree)),
                 "You must set 'UpdateBoundingVolumeTree' if you choose 'RebuildBoundingVolumeTree'");
}

} // namespace
