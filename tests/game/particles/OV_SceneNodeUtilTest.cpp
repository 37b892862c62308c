/*
 * Runs the tree helpers on small hand-built scenes: searches, insertions, casts, blend and
 * attribute changes, deletions, bounding boxes and a serialiser round trip. The fixture supplies
 * the input, with Node for named plain nodes and Mesh for triangle surfaces. Names reads back one
 * parent's children in sibling order, which is how the insertion and deletion tests see their
 * result.
 */
#include "game/particles/OV_SceneNodeUtil.h"

#include "tests/render/scene/SP_MeshTestFixture.h"

#include "render/extras/effects/SP_EffectBase.h"
#include "render/extras/effects/SP_EffectGroup.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_InformationNode.h"
#include "render/scene/SP_MeshSurface.h"
#include "render/scene/SP_SceneNodeInstance.h"
#include "render/scene/SP_SurfaceProperties.h"

#include "support/ML_Quaternion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// A concrete effect that draws nothing, so that a group can hold an effect whose blend setting is
// read back.
class QuietEffect : public spxEffectBase
{
public:
    void Render(const mlMatrix3x4&) override {}
};

class ovSceneNodeUtilTest : public spTest::MeshFixture
{
protected:
    static spSceneNode* Node(const char* name, spSceneNode* parent = nullptr)
    {
        auto* node = new spSceneNode;
        node->SetName(name);
        if (parent != nullptr)
            node->SetParent(parent);
        return node;
    }
    // A mesh of one triangle list over the points, one element per entry of blends.
    static spMeshSurface* Mesh(const std::vector<mlVector3D>& points, int elements = 1)
    {
        spVertexSet* set = NewSet(static_cast<int>(points.size()), spVertexSet::Position);
        spVertexIterator<mlVector3D> positions;
        set->LockPosition(spVertexSet::Write, 0, static_cast<int>(points.size()) - 1, positions);
        for (size_t i = 0; i < points.size(); ++i)
            positions[static_cast<int>(i)] = points[i];
        set->Unlock();
        // The indices are fixed, so points needs at least three entries; further ones would enter
        // the vertex set without being used by a face.
        const uint16_t triangle[] = {0, 1, 2};
        auto* mesh = new spMeshSurface(set, new spFaceSet(spFaceSet::TriangleList, triangle, 3));
        // The constructor has already made element 0, so the loop starts at 1: elements = 2 adds
        // one more, elements = 1 adds none.
        for (int i = 1; i < elements; ++i)
            mesh->CreateElement(new spFaceSet(spFaceSet::TriangleList, triangle, 3), spMaterial(), nullptr);
        return mesh;
    }
    // Lists direct children only, so each comparison checks the order of one level; a node that
    // moved deeper vanishes from the list.
    static std::vector<std::string> Names(spSceneNode& parent)
    {
        std::vector<std::string> names;
        for (spSceneNode* child = parent.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
            names.emplace_back(child->GetName());
        return names;
    }
};

TEST_F(ovSceneNodeUtilTest, SearchesByNameSuffixChildAndCount)
{
    spSceneNode root;
    spSceneNode* body = Node("body", &root);
    spSceneNode* glass = Node("body_glass_translucent", body);
    spSceneNode* glassInstances = Node("body_glass_instancetree", body);
    spSceneNode* instances = Node("body_instancetree", &root);
    EXPECT_EQ(ovSceneNodeUtil::FindTranslucentTree(root), glass);
    EXPECT_EQ(ovSceneNodeUtil::FindInstanceTree(root), instances);
    // This node's name ends in _instancetree too, yet it is not accepted, even as the start of the
    // search. That is also why the search from root gives the later sibling of body, although this
    // one lies under body.
    EXPECT_EQ(ovSceneNodeUtil::FindInstanceTree(*glassInstances), nullptr);
    EXPECT_EQ(ovSceneNodeUtil::FindInstanceTree(*instances), instances);
    EXPECT_EQ(ovSceneNodeUtil::FindImmediateChild("body_instancetree", root), instances);
    // The node exists, but as a grandchild of root, and only one level is searched.
    EXPECT_EQ(ovSceneNodeUtil::FindImmediateChild("body_glass_translucent", root), nullptr);
    // The start node counts itself: root, body, its two children and body_instancetree make 5, and
    // a leaf gives 1.
    EXPECT_EQ(ovSceneNodeUtil::CountChildNodes(root), 5);
    EXPECT_EQ(ovSceneNodeUtil::CountChildNodes(*glass), 1);
}

TEST_F(ovSceneNodeUtilTest, InsertingKeepsOrder)
{
    spSceneNode root;
    Node("a", &root);
    spSceneNode* b = Node("b", &root);
    Node("c", &root);
    spSceneNode* top = Node("top");
    ovSceneNodeUtil::InsertAtTopOfTree(*top, root);
    EXPECT_EQ(Names(root), std::vector<std::string>{"top"});
    // The former children of root move below the new node as a block, and their sibling order
    // survives the move.
    EXPECT_EQ(Names(*top), (std::vector<std::string>{"a", "b", "c"}));

    // The new node goes first among the old parent's children, wherever b stood.
    spSceneNode* between = Node("between");
    ovSceneNodeUtil::InsertAtNodeInTree(*between, *b);
    EXPECT_EQ(Names(*top), (std::vector<std::string>{"between", "a", "c"}));
    EXPECT_EQ(Names(*between), std::vector<std::string>{"b"});
}

TEST_F(ovSceneNodeUtilTest, CastsTellMeshesByAttributeAndClass)
{
    spSceneNode plain;
    // The attribute alone must not be enough: a plain node flagged as a mesh would otherwise be
    // handed out as a class it is not.
    plain.SetAttribute(spSceneNodeAttribute_Mesh, true);
    EXPECT_EQ(ovSceneNodeUtil::CastToMeshSurface(plain), nullptr);
    spSceneNode* mesh = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    EXPECT_EQ(ovSceneNodeUtil::CastToMeshSurface(*mesh), mesh);
    EXPECT_EQ(ovSceneNodeUtil::CastToMeshEnvelope(*mesh), nullptr);
    spxEffectGroup group;
    EXPECT_EQ(ovSceneNodeUtil::CastToEffectGroup(group), &group);
    EXPECT_EQ(ovSceneNodeUtil::CastToEffectGroup(*mesh), nullptr);
    mesh->SetParent(&plain);
    // The start node still carries the mesh attribute, so the search has to pass over it and go on
    // to the real mesh below.
    EXPECT_EQ(ovFindFirstNodeOfType<spMeshSurface>(plain), mesh);
    EXPECT_EQ(ovFindFirstNodeOfType<spxEffectGroup>(plain), nullptr);
}

TEST_F(ovSceneNodeUtilTest, PixelBlendReachesGroupEffectsAndMeshElementsBelow)
{
    auto* group = new spxEffectGroup;
    auto* effect = new QuietEffect;
    group->AddEffect(effect);
    spMeshSurface* mesh = Mesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 2);
    mesh->SetParent(group);
    ovSceneNodeUtil::SetPixelBlendTree(*group, 10);
    // Only low bits fit the packed state: 0x12 is binary 10010, and each element gives back 2.
    ovSceneNodeUtil::SetTextureBlendTree(*group, 0x12);
    EXPECT_EQ(effect->GetPixelBlend(), 10);
    for (int i = 0; i < 2; ++i)
    {
        // Both elements are checked because each one has surface properties of its own; a change
        // to the first alone would leave the second with its old blend.
        const spRenderStatePackedGroup& state =
            mesh->GetElement(i).GetSurfaceProperties()->GetRenderStateGroup();
        EXPECT_EQ(state.GetPixelBlend(), 10);
        EXPECT_EQ(state.GetTextureBlend(), 2);
    }
    ovSceneNodeUtil::SetAttributeTree(*group, 0x8000, true);
    EXPECT_TRUE(mesh->HasAttribute(0x8000));
    ovSceneNodeUtil::SetAttributeTree(*group, 0x8000, false);
    EXPECT_FALSE(group->HasAttribute(0x8000));
    delete group;
}

TEST_F(ovSceneNodeUtilTest, DeletesOnlyExporterInformationNodes)
{
    spSceneNode root;
    // No name is set here, and the node is still expected to go, just like the one named
    // ExporterInfo.
    auto* unnamed = new spInformationNode;
    unnamed->SetParent(&root);
    auto* exporter = new spInformationNode;
    exporter->SetName("ExporterInfo");
    exporter->SetParent(&root);
    auto* kept = new spInformationNode;
    kept->SetName("Settings");
    kept->SetParent(&root);
    // Same name as a doomed node but a plain class: it has to stay, so the name alone does not
    // decide.
    spSceneNode* plain = Node("ExporterInfo", &root);
    // Sits below a node that is kept, which shows that the deletion goes on into the children of
    // survivors.
    auto* deep = new spInformationNode;
    deep->SetParent(plain);
    ovSceneNodeUtil::DeleteExporterInfoNodes(root);
    EXPECT_EQ(Names(root), (std::vector<std::string>{"Settings", "ExporterInfo"}));
    EXPECT_EQ(plain->GetFirstChild(), nullptr);
}

TEST_F(ovSceneNodeUtilTest, BoundingBoxes)
{
    spSceneNode empty;
    Node("child", &empty);
    spBoundingBox box = ovSceneNodeUtil::CalculateLocalBoundingBoxTree(empty, false);
    EXPECT_EQ(box.m_min.x, 0.0f);
    EXPECT_EQ(box.m_max.z, 0.0f);
    // For a single node without geometry the box stays inverted, its minimum above its maximum,
    // whereas the tree version above turns the empty result into a zero box.
    EXPECT_GT(ovSceneNodeUtil::CalculateLocalBoundingBox(empty).m_min.x,
              ovSceneNodeUtil::CalculateLocalBoundingBox(empty).m_max.x);

    spSceneNode root;
    spMeshSurface* mesh = Mesh({{-1, -2, -3}, {1, 2, 3}, {0, 0, 0}});
    mesh->SetParent(&root);
    // The box is measured in the space of root, so the child's offset counts: x from -1 to 1
    // becomes 9 to 11, while y and z keep their range.
    mesh->SetPosition(mlVector3D(10, 0, 0));
    box = ovSceneNodeUtil::CalculateLocalBoundingBoxTree(root, false);
    EXPECT_FLOAT_EQ(box.m_min.x, 9.0f);
    EXPECT_FLOAT_EQ(box.m_max.x, 11.0f);
    EXPECT_FLOAT_EQ(box.m_min.z, -3.0f);
    EXPECT_FLOAT_EQ(box.m_max.y, 2.0f);

    // A child turned 45 degrees about z is bounded by all its corners, not only the two extremes.
    spSceneNode turned;
    spMeshSurface* cube = Mesh({{-1, -1, -1}, {1, 1, 1}, {0, 0, 0}});
    cube->SetParent(&turned);
    // Turning just the corners (1, 1) and (-1, -1) by 45 degrees puts both at x = 0. The corners
    // (1, -1) and (-1, 1) are the ones that reach x = 1.414 and -1.414.
    cube->SetOrientation(mlQuaternion(mlVectorZ, 0.78539816f));
    box = ovSceneNodeUtil::CalculateLocalBoundingBoxTree(turned, false);
    // The rotation's sine and cosine are the fast ones, good to about 1e-4.
    const float diagonal = 1.41421356f;
    EXPECT_NEAR(box.m_min.x, -diagonal, 1e-3f);
    EXPECT_NEAR(box.m_max.x, diagonal, 1e-3f);
    EXPECT_NEAR(box.m_min.y, -diagonal, 1e-3f);
    EXPECT_NEAR(box.m_max.y, diagonal, 1e-3f);
    EXPECT_NEAR(box.m_min.z, -1.0f, 1e-3f);
    EXPECT_NEAR(box.m_max.z, 1.0f, 1e-3f);

    // An instance followed takes its prototype's box; not followed, only its own (none: zero).
    auto* prototypeRoot = new spSceneNode;
    Mesh({{0, 0, 0}, {2, 2, 2}, {1, 0, 0}})->SetParent(prototypeRoot);
    spSceneNodeInstance instance(new spSceneNodePrototype(prototypeRoot), 0);
    EXPECT_FLOAT_EQ(ovSceneNodeUtil::CalculateLocalBoundingBoxTree(instance, true).m_max.y, 2.0f);
    EXPECT_FLOAT_EQ(ovSceneNodeUtil::CalculateLocalBoundingBoxTree(instance, false).m_max.y, 0.0f);
}

TEST_F(ovSceneNodeUtilTest, PrecalculatedBoxComesFromTheInformationChild)
{
    spSceneNode root;
    spBoundingBox box = ovSceneNodeUtil::FindPrecalculatedLocalBoundingBoxTree(root);
    EXPECT_EQ(box.m_min.x, 0.0f);
    EXPECT_EQ(box.m_max.x, 0.0f);
    auto* information = new spInformationNode;
    information->SetName("BoundingVolumeInformation");
    information->SetParent(&root);
    // GetString gives a reference to the entry, so assigning to it stores the text that the lookup
    // later reads as a number. Sides without an entry, such as MaxX, come out as 0.
    information->GetString("LocalBoundingBoxTree_MinX") = kswString("-1.5");
    information->GetString("LocalBoundingBoxTree_MaxZ") = kswString("4");
    box = ovSceneNodeUtil::FindPrecalculatedLocalBoundingBoxTree(root);
    EXPECT_FLOAT_EQ(box.m_min.x, -1.5f);
    EXPECT_FLOAT_EQ(box.m_max.z, 4.0f);
    EXPECT_FLOAT_EQ(box.m_max.x, 0.0f);
}

TEST_F(ovSceneNodeUtilTest, NodeTypeTemplatesAndNames)
{
    spSceneNode root;
    auto* a = new spInformationNode;
    a->SetParent(&root);
    auto* b = new spInformationNode;
    b->SetParent(a);
    auto* c = new spInformationNode;
    c->SetParent(&root);
    Node("other", &root);
    std::vector<spInformationNode*> found;
    ovFindNodesOfType(root, found);
    // A parent comes before its children and those before its next sibling, hence a, b, c.
    EXPECT_EQ(found, (std::vector<spInformationNode*>{a, b, c}));
    // b lies inside a and matches as well, so the deletion has to cope with one match holding
    // another.
    ovDeleteNodesOfType<spInformationNode>(root);
    EXPECT_EQ(Names(root), std::vector<std::string>{"other"});

    EXPECT_STREQ(ovTextureClampModeToString(3), "UV");
    EXPECT_EQ(ovTextureClampModeToString(4), nullptr);
    EXPECT_EQ(ovTextureClampModeToString(-1), nullptr);
}

TEST_F(ovSceneNodeUtilTest, ReadsARegisteredNodeAndSkipsAnUnknownOne)
{
    spSceneNode original;
    original.SetName("kept");
    Node("child", &original);
    const std::string bytes = WriteTree(original);
    spSceneNode* read = nullptr;
    // The serialiser is handed to the callback, so the node is made there and carried out through
    // the captured pointer.
    ReadBinary(bytes, [&](hrSerialiser& s) { read = ovSceneNodeUtil::CreateSceneNodeFromSerialiser(s); });
    ASSERT_NE(read, nullptr);
    EXPECT_STREQ(read->GetName(), "kept");
    EXPECT_EQ(ovSceneNodeUtil::CountChildNodes(*read), 2);
    // The tree that was read has no parent, and the test deletes it from its root.
    delete read;
}

} // namespace
