/*
 * Tests a mesh whose vertices follow weighted bones, both when the processor moves the vertices
 * and when a device extension draws compiled patches. Envelope builds a skinned mesh from
 * positions, a triangle list, bone names and one weight set per vertex, and Arm puts such a mesh
 * into a small tree with its bones. Bones are given by name, so the tests that draw add nodes of
 * those names to the skin's tree. The usual order is build, optimise, move a bone, render, and
 * then read the vertex set, which holds the pose last drawn. Other tests send the mesh through the
 * file format to check normalising, regrouping and the refusal of damaged data.
 */
#include "SP_AnimationTestDevice.h"
#include "SP_MeshTestFixture.h"

#include "render/device/SP_DeviceExtension.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshEnvelope.h"
#include "render/scene/SP_SceneOptimiser.h"

#include "support/ML_Transform.h"

#include <string>
#include <vector>

namespace
{

using spTest::MeshFixture;
using Weights = spMeshEnvelope::VertexWeightSet;
using spTest::AnimationTestDevice;
using spTest::RecordingAnimationExtension;

// Fills the leading slots in the order given, without sorting or normalising: {{1, 3}, {0, 1}}
// puts bone 1 in slot 0. The caller keeps the number of pairs within the set's arrays.
Weights Pairs(std::vector<std::pair<int, float>> pairs)
{
    Weights w;
    w.m_count = static_cast<int>(pairs.size());
    for (size_t k = 0; k < pairs.size(); ++k)
    {
        w.m_boneIndices[k] = pairs[k].first;
        w.m_weights[k] = pairs[k].second;
    }
    return w;
}

class spMeshEnvelopeTest : public MeshFixture
{
protected:
    // An envelope of the positions with one list element.
    static spMeshEnvelope* Envelope(const std::vector<mlVector3D>& positions, std::vector<uint16_t> list,
                                    const std::vector<kswString>& bones, const std::vector<Weights>& weights)
    {
        // Only positions and normals are stored, as these tests do not use texture coordinates.
        spVertexSet* set =
            NewSet(static_cast<int>(positions.size()), spVertexSet::Position | spVertexSet::Normal);
        set->InitialiseDefaultAttributes();
        {
            // Positions are written after the default attributes, which would otherwise overwrite
            // them. The block limits the iterator group to the time before the set is handed to
            // the mesh.
            spVertexIteratorGroup group(*set, spVertexSet::Write);
            for (size_t i = 0; i < positions.size(); ++i)
                group.m_position[static_cast<int>(i)] = positions[i];
            set->Unlock();
        }
        auto* envelope = new spMeshEnvelope;
        // The creation's reference goes with the mesh.
        envelope->SetVertexSet(set);
        envelope->CreateElement(
            new spFaceSet(spFaceSet::TriangleList, list.data(), static_cast<int>(list.size())),
            spMaterialDefault, nullptr);
        // Weight set i belongs to vertex i, and the bone numbers inside it index the list of
        // names.
        envelope->SetSkin(bones, weights);
        return envelope;
    }

    static std::vector<mlVector3D> Positions(spMeshSurface& mesh)
    {
        // Copies the positions out, since a later Render on the processor rewrites the same vertex
        // set. A test can thus hold the rest pose next to the drawn one.
        spVertexSet* set = mesh.GetVertexSet();
        spVertexIteratorGroup group(*set, spVertexSet::Read);
        std::vector<mlVector3D> out;
        for (int i = 0; i < set->GetVertexCount(); ++i)
            out.push_back(group.m_position[i]);
        set->Unlock();
        return out;
    }

    // A root holding the arm's two bones (the elbow at x = 1) and the skin: vertex 0 on the upper
    // bone, 1 half on each at the elbow, 2 and 3 on the lower bone.
    spSceneNode* Arm()
    {
        auto* root = new spSceneNode;
        root->SetName("root");
        auto* upper = new spSceneNode;
        upper->SetName("upper");
        upper->SetParent(root);
        auto* lower = new spSceneNode;
        lower->SetName("lower");
        lower->SetParent(upper);
        // The offset is relative to the upper bone, which itself stands at the root's origin, so
        // the elbow lies at x = 1 for the skin too.
        lower->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(1, 0, 0), 1.0f));
        // Vertex 1 sits exactly on the elbow, where both bones agree about its place however the
        // lower one turns. Vertices 2 and 3 are one unit further along and show the bend.
        spMeshEnvelope* skin = Envelope(
            {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}}, {0, 1, 3, 1, 2, 3}, {"upper", "lower"},
            {Pairs({{0, 1.0f}}), Pairs({{0, 0.5f}, {1, 0.5f}}), Pairs({{1, 1.0f}}), Pairs({{1, 1.0f}})});
        skin->SetName("skin");
        skin->SetParent(root);
        return root;
    }
};

// Compares with a tolerance of 0.001, as turning and blending in floats does not give exact
// results.
void ExpectNear(const mlVector3D& a, const mlVector3D& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(spMeshEnvelopeTest, AnArmBentNinetyDegreesOnTheProcessor)
{
    // Drawn as made (vertex by vertex) and as read back from a file (grouped by bone set).
    spSceneNode* made = Arm();
    spSceneNode* read = ReadTree(WriteTree(*made));
    ASSERT_NE(read, nullptr);
    // Makes sure the mesh that was read really has bone sets; without them both passes of the loop
    // would take the same path.
    EXPECT_FALSE(static_cast<spMeshEnvelope*>(read->FindNode("skin"))->GetBoneSets().empty());
    for (spSceneNode* root : {made, read})
    {
        auto* skin = static_cast<spMeshEnvelope*>(root->FindNode("skin"));
        // Taken from each mesh by itself and before the first Render, because reading can reorder
        // the vertices and drawing overwrites them.
        std::vector<mlVector3D> rest = Positions(*skin);
        spSceneOptimiser::Optimise(skin, 0);
        // The bones have not moved yet, so this drawing must give back the rest positions.
        skin->Render();
        std::vector<mlVector3D> still = Positions(*skin);
        for (size_t i = 0; i < rest.size(); ++i)
            ExpectNear(still[i], rest[i]);

        // 1.5707964 radians is a quarter turn, here about the z axis. The new transform keeps the
        // elbow's offset of (1, 0, 0) and only adds the rotation.
        mlQuaternion bend(mlVector3D(0, 0, 1), 1.5707964f);
        mlTransform elbow(bend, mlVector3D(1, 0, 0), 1.0f);
        root->FindNode("lower")->SetLocalToParentTransform(elbow);
        skin->Render();
        std::vector<mlVector3D> bent = Positions(*skin);
        for (size_t i = 0; i < rest.size(); ++i)
        {
            SCOPED_TRACE(i);
            // Lower-bone vertices turn about the elbow; the elbow vertex is half on each bone.
            mlVector3D expected = rest[i];
            // A rest x of 2 marks the vertices of the lower bone, wherever reading has put them.
            // Subtracting 1 expresses a vertex relative to the elbow, so (2, 1, 0) becomes (1, 1,
            // 0), which the elbow's transform turns and moves back out.
            if (rest[i].x > 1.5f)
                expected = elbow.TransformPoint(mlVector3D(rest[i].x - 1, rest[i].y, rest[i].z));
            ExpectNear(bent[i], expected);
        }
        delete root;
    }
}

TEST_F(spMeshEnvelopeTest, ReadingNormalisesWeightsAndGroupsVerticesByBoneMask)
{
    // One mesh of four vertices to be written and read. An empty order means that the vertices
    // stay in place and that no bone sets are made.
    struct Case
    {
        const char* name;
        int boneCount;
        // As given to the writer, before normalising, one set per vertex.
        std::vector<Weights> weights;
        std::vector<int> order; // old vertex at each new position
        // Vertex counts of the bone sets, in the order the mesh lists them.
        std::vector<int> setSizes;
    };
    // A vertex's mask has one bit per bone it uses, and vertices are sorted by ascending mask,
    // with equal masks in their old order. In the first case the masks are 3, 1, 3, 2, which gives
    // the order 1, 3, 0, 2 and sets of 1, 1 and 2 vertices. In the last case bone 30 has the
    // highest mask, so vertex 1 goes to the end. With 31 bones vertices are still grouped; with 32
    // they are not.
    const Case cases[] = {
        {"masks 11 01 11 10",
         2,
         {Pairs({{0, 2}, {1, 2}}), Pairs({{0, 1}}), Pairs({{1, 3}, {0, 1}}), Pairs({{1, 1}})},
         {1, 3, 0, 2},
         {1, 1, 2}},
        {"32 bones keep the order",
         32,
         {Pairs({{0, 1}}), Pairs({{31, 1}}), Pairs({{1, 1}}), Pairs({{2, 1}})},
         {},
         {}},
        {"one bone set per distinct mask",
         31,
         {Pairs({{0, 1}}), Pairs({{30, 1}}), Pairs({{1, 1}}), Pairs({{0, 1}})},
         {0, 3, 2, 1},
         {2, 1, 1}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<kswString> bones;
        for (int b = 0; b < c.boneCount; ++b)
            bones.push_back(kswString("b") + std::to_string(b).c_str());
        std::vector<mlVector3D> positions;
        // The x coordinate is the vertex's old number, so it tells after reading where each vertex
        // came from.
        for (int i = 0; i < 4; ++i)
            positions.emplace_back(static_cast<float>(i), 0.0f, 0.0f);
        spMeshEnvelope* made = Envelope(positions, {0, 1, 2, 1, 2, 3}, bones, c.weights);
        bool good = false;
        auto* read = static_cast<spMeshEnvelope*>(ReadTree(WriteTree(*made), &good));
        ASSERT_TRUE(good);
        std::vector<mlVector3D> moved = Positions(*read);
        if (c.order.empty())
        {
            // 32 bones: the order is kept and there are no bone sets.
            EXPECT_TRUE(read->GetBoneSets().empty());
            EXPECT_EQ(moved[1].x, 1.0f);
        }
        else
        {
            // The vertex now at position k must carry the x of its old number.
            for (size_t k = 0; k < c.order.size(); ++k)
                EXPECT_EQ(moved[k].x, static_cast<float>(c.order[k])) << "position " << k;
            std::vector<int> sizes;
            for (const spMeshEnvelope::BoneSet& set : read->GetBoneSets())
                sizes.push_back(set.m_vertexCount);
            EXPECT_EQ(sizes, c.setSizes);
        }
        // Every vertex's weights sum to 1 and follow it.
        for (size_t k = 0; k < read->GetWeightSets().size(); ++k)
        {
            const Weights& w = read->GetWeightSets()[k];
            float sum = 0;
            for (int p = 0; p < w.m_count; ++p)
                sum += w.m_weights[p];
            EXPECT_FLOAT_EQ(sum, 1.0f);
        }
        if (c.boneCount == 2)
        {
            // Position 2 holds old vertex 0, whose weights 2 and 2 were divided by their sum 4.
            const Weights& twoAndTwo = read->GetWeightSets()[2];
            EXPECT_EQ(twoAndTwo.m_weights[0], 0.5f);
            EXPECT_EQ(twoAndTwo.m_weights[1], 0.5f);
            // The flat list follows the new vertex order: the counts 1, 1, 2 and 2 make six
            // weights. Entry 2 is therefore the first weight of the vertex at position 2.
            EXPECT_EQ(read->GetWeights().size(), 6u);
            EXPECT_EQ(read->GetWeights()[2], 0.5f);
        }
        delete made;
        delete read;
    }
}

TEST_F(spMeshEnvelopeTest, DamagedOrUnknownSkinData)
{
    // Written once as valid bytes; each damaged variant below is a copy with one value changed.
    spMeshEnvelope* made = Envelope({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {0, 1, 2}, {"a", "b"},
                                    {Pairs({{0, 1}}), Pairs({{1, 1}}), Pairs({{0, 1}})});
    std::string good = WriteTree(*made);
    delete made;
    // The version follows the block type, the name (flag and empty string) and the block length.
    size_t version = good.find(std::string("MeshEnvelope\0", 13));
    ASSERT_NE(version, std::string::npos);
    // Steps over 13 characters of type name with its zero, 1 for the flag, 4 for the empty string
    // and 4 for the block length, 22 in all. The assertion below confirms that the offset really
    // lands on version 1 before anything is altered.
    version += 13 + 1 + 4 + 4;
    ASSERT_EQ(good[version], 1);

    std::string newer = good;
    // Raises only the lowest byte, which turns version 1 into 2 and leaves the block's length
    // valid, so the reader can step over it.
    newer[version] = 2;
    bool ok = false;
    auto* skipped = static_cast<spMeshEnvelope*>(ReadTree(newer, &ok));
    ASSERT_NE(skipped, nullptr);
    // A node is still made, but with neither bones nor vertices.
    EXPECT_TRUE(skipped->GetBones().empty());
    EXPECT_EQ(skipped->GetVertexSet(), nullptr);
    delete skipped;

    // Pair count 9, then bone index 7 of two bones.
    size_t pairs = good.find(std::string("\x03\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00", 12));
    ASSERT_NE(pairs, std::string::npos);
    // Counted from the match, offset 4 is the first vertex's pair count and offset 8 its first
    // bone index. Each pass changes one of them in a new copy: the count to 9, then the index to 7
    // and to -1.
    for (auto [offset, value] : {std::pair<size_t, char>{4, 9}, {8, 7}, {8, -1}})
    {
        std::string bad = good;
        bad[pairs + offset] = value;
        // A single byte of 0xFF would read as index 255, merely another one that is too high. All
        // four bytes have to be 0xFF to make the index negative.
        if (value < 0)
            bad.replace(pairs + offset, 4, "\xFF\xFF\xFF\xFF");
        // Set to true beforehand, so a false afterwards comes from this read.
        ok = true;
        spSceneNode* read = ReadTree(bad, &ok);
        EXPECT_FALSE(ok);
        delete read;
    }
}

TEST_F(spMeshEnvelopeTest, AVertexWithoutBonesKeepsItsRestPosition)
{
    spSceneNode* root = Arm();
    auto* skin = static_cast<spMeshEnvelope*>(root->FindNode("skin"));
    // Vertex 0 has no pairs at all, and vertex 1 has two pairs whose weights sum to zero, so there
    // is nothing to divide by in normalising.
    skin->SetSkin({"upper", "lower"}, {Pairs({}), Pairs({{0, 0}, {1, 0}}), Pairs({{1, 1}}), Pairs({{1, 1}})});
    spSceneOptimiser::Optimise(skin, 0);
    // Moves the lower bone from (1, 0, 0) to (1, 5, 0) without turning it, so vertex 2, wholly on
    // that bone, must rise from (2, 0, 0) to (2, 5, 0). Vertex 0 has no bone to follow and stays.
    root->FindNode("lower")->SetLocalToParentTransform(
        mlTransform(mlQuaternionIdentity, mlVector3D(1, 5, 0), 1.0f));
    skin->Render();
    std::vector<mlVector3D> p = Positions(*skin);
    ExpectNear(p[0], mlVector3D(0, 0, 0));
    ExpectNear(p[2], mlVector3D(2, 5, 0));
    delete root;
}

// Repeats the envelope fixture with a device that has the animation extension, which records the
// patches it is given and the drawing calls.
class spMeshEnvelopePatchTest : public spMeshEnvelopeTest
{
protected:
    void SetUp() override
    {
        spMeshEnvelopeTest::SetUp();
        // The base fixture has already made a device. It is destroyed before its successor is
        // built, and the new device then needs its own memory vertex sets.
        m_device.reset();
        m_device = std::make_unique<AnimationTestDevice>();
        spTest::UseMemoryVertexSets(*m_device);
    }
    AnimationTestDevice& Device() { return static_cast<AnimationTestDevice&>(*m_device); }
};

TEST_F(spMeshEnvelopePatchTest, PatchesGroupTrianglesByBoneCombination)
{
    // A band of six triangles: the first two on bone 0 alone, the rest touching bones 0 and 1.
    std::vector<mlVector3D> positions;
    // Integer division places the vertices in pairs: 0 and 1 at x = 0, 2 and 3 at x = 1, up to 6
    // and 7 at x = 3, with y alternating between 0 and 1.
    for (int i = 0; i < 8; ++i)
        positions.emplace_back(static_cast<float>(i / 2), static_cast<float>(i % 2), 0.0f);
    // Vertices 0 to 3 use bone 0 only, and 4, 6 and 7 bone 1 only. Vertex 5 uses both and lists
    // bone 1 first, so the test can tell whether weights are put into the order of the patch's
    // slots.
    std::vector<Weights> weights = {Pairs({{0, 1}}), Pairs({{0, 1}}), Pairs({{0, 1}}),
                                    Pairs({{0, 1}}), Pairs({{1, 1}}), Pairs({{1, 0.25f}, {0, 0.75f}}),
                                    Pairs({{1, 1}}), Pairs({{1, 1}})};
    spSceneNode* root = new spSceneNode;
    // The first two triangles stay within vertices 0 to 3. The third, 2 3 4, is the first to reach
    // a vertex of bone 1, so its patch needs both bones.
    spMeshEnvelope* skin =
        Envelope(positions, {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5, 4, 5, 6, 6, 5, 7}, {"b0", "b1"}, weights);
    skin->SetParent(root);
    auto* b0 = new spSceneNode;
    b0->SetName("b0");
    b0->SetParent(root);
    auto* b1 = new spSceneNode;
    b1->SetName("b1");
    b1->SetParent(root);
    // Kept as a pointer to read the records from; the device has it and loses it again when the
    // tree is deleted at the end.
    RecordingAnimationExtension* extension = Device().m_extension;
    ASSERT_NE(extension, nullptr);

    // With the extension present, option 0x2 makes the element into patches, one for each
    // combination of bones its triangles need.
    spSceneOptimiser::Optimise(skin, 0x2);
    ASSERT_EQ(skin->GetPatchArrays().size(), 1u);
    const spMeshEnvelope::ElementPatchArray& element = skin->GetPatchArrays()[0];
    EXPECT_EQ(element.m_boneCount, 2);
    ASSERT_EQ(element.m_patches.size(), 2u);
    EXPECT_EQ(extension->m_elementBones, (std::vector<int>{0, 1}));
    // Combination {0} first, then {0, 1}; weights by slot, the unused slots -1.
    const spMeshEnvelopePatchInfo& only0 = extension->m_patches[0];
    EXPECT_EQ(only0.m_boneCount, 1);
    EXPECT_EQ(only0.m_boneIndices[1], -1);
    // A recorded strip begins with its length: four vertices, 0 1 2 3, which cover both triangles
    // of bone 0.
    EXPECT_EQ(extension->m_strips[0], (std::vector<int>{4, 0, 1, 2, 3}));
    const spMeshEnvelopePatchInfo& both = extension->m_patches[1];
    EXPECT_EQ(both.m_boneCount, 2);
    EXPECT_EQ(both.m_boneIndices[0], 0);
    EXPECT_EQ(both.m_boneIndices[1], 1);
    EXPECT_EQ(both.m_boneIndices[4], -1);
    // One less than the recorded size leaves out the leading length, giving the number of vertices
    // in the strip.
    int strips = static_cast<int>(extension->m_strips[1].size());
    EXPECT_EQ(both.m_vertexCount, strips - 1);
    // Searches for mesh vertex 5, since its place in the patch depends on how the strip was laid.
    // Slot 0 is bone 0, so 0.75 comes first although the input named bone 1 first.
    for (int k = 0; k < both.m_vertexCount; ++k)
        if (both.m_vertices[k].m_index == 5)
        {
            EXPECT_EQ(both.m_vertices[k].m_weights[0], 0.75f);
            EXPECT_EQ(both.m_vertices[k].m_weights[1], 0.25f);
        }
    // The mark for a fixed geometry set, which the optimiser's release option leaves in place.
    EXPECT_NE(skin->GetElement(0).GetAttributes() & spMeshElementAttribute_FixedGeometrySet, 0u);

    // Drawing loads the element's two matrices and draws both patches; a clone shares them and draws
    // them after its source is gone.
    skin->Render();
    EXPECT_EQ(extension->m_loaded, (std::vector<int>{2}));
    EXPECT_EQ(extension->m_drawn.size(), 2u);
    auto* copy = static_cast<spMeshEnvelope*>(skin->Clone());
    ASSERT_NE(copy, nullptr);
    delete skin;
    EXPECT_EQ(copy->GetPatchArrays()[0].m_patches[0].m_geometrySet->GetReferenceCount(), 2);
    // Cleared so that the two drawings counted next come from the clone alone.
    extension->m_drawn.clear();
    copy->Render();
    EXPECT_EQ(extension->m_drawn.size(), 2u);
    delete root;
    // With the tree gone the device no longer has the extension, so the local pointer must not be
    // used beyond this point.
    EXPECT_EQ(Device().m_extension, nullptr);
}

} // namespace
