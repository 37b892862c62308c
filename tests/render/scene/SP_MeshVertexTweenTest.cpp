/*
 * Checks shape-tween and vertex-blend meshes by reading back the vertices, files and device calls
 * they produce. The helpers build a three-vertex triangle and give it keys whose height equals the
 * key number, so a correct blend shows the shape value itself as y. With hardware acceleration
 * off, Render leaves its result in the mesh's vertex set, where Positions reads it. With it on and
 * an animation device in place, the recorded extension calls are compared instead. Tests that
 * switch the static acceleration flag off set it back at their end, because later tests share it.
 */
#include "SP_AnimationTestDevice.h"
#include "SP_MeshTestFixture.h"

#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SceneOptimiser.h"

#include <string>
#include <vector>

namespace
{

using spTest::MeshFixture;
using Key = spMeshVertexTween::Key;

class spMeshVertexTweenTest : public MeshFixture
{
protected:
    // Three vertices at x = 0, 1, 2 with normals (0, 0, 1) and one list element.
    template <class Mesh>
    static Mesh* Triangle(uint32_t attributes = spVertexSet::Position | spVertexSet::Normal)
    {
        spVertexSet* set = NewSet(3, attributes);
        set->InitialiseDefaultAttributes();
        {
            spVertexIteratorGroup group(*set, spVertexSet::Write);
            // x tells the vertices apart and y starts at 0, so any height found later comes from a
            // key or a blend.
            for (int i = 0; i < 3; ++i)
                group.m_position[i] = mlVector3D(static_cast<float>(i), 0.0f, 0.0f);
            set->Unlock();
        }
        auto* mesh = new Mesh;
        // The creation's reference goes with the mesh.
        mesh->SetVertexSet(set);
        uint16_t list[] = {0, 1, 2};
        mesh->CreateElement(new spFaceSet(spFaceSet::TriangleList, list, 3), spMaterialDefault, nullptr);
        return mesh;
    }

    // Key k moves every vertex up by k and turns its normal to (k, 0, 1).
    static spMeshVertexTween* Tween(int keys)
    {
        auto* tween = Triangle<spMeshVertexTween>();
        std::vector<Key> extra;
        // Key 0 is the mesh's own vertices, so counting starts at 1: Tween(3) passes two keys and
        // GetKeyCount gives 3, while Tween(1) passes an empty list.
        for (int k = 1; k < keys; ++k)
        {
            Key key;
            for (int i = 0; i < 3; ++i)
            {
                key.m_positions.emplace_back(static_cast<float>(i), static_cast<float>(k), 0.0f);
                key.m_normals.emplace_back(static_cast<float>(k), 0.0f, 1.0f);
            }
            extra.push_back(key);
        }
        tween->SetKeys(extra);
        return tween;
    }

    // Copies the positions out so the set is unlocked again before the caller compares or renders.
    // After a processor-path Render these are the blended vertices, not key 0.
    static std::vector<mlVector3D> Positions(spMeshSurface& mesh)
    {
        spVertexSet* set = mesh.GetVertexSet();
        spVertexIteratorGroup group(*set, spVertexSet::Read);
        std::vector<mlVector3D> out;
        for (int i = 0; i < set->GetVertexCount(); ++i)
            out.push_back(group.m_position[i]);
        set->Unlock();
        return out;
    }
};

TEST_F(spMeshVertexTweenTest, ShapeValues)
{
    struct Case
    {
        int keys;
        float value;
        int index;
        float fraction;
    };
    // The index names the lower key of a pair, so the last key is reached as fraction 1 of the
    // pair before it: with 3 keys, 2.0 gives index 1 and fraction 1, and 7.5 is held there too.
    // With one key the same rule gives index -1 for a positive value, while a negative value still
    // gives 0 and 0.
    const Case cases[] = {
        {3, 1.25f, 1, 0.25f}, {3, 2.0f, 1, 1.0f}, {3, -0.5f, 0, 0.0f}, {3, 0.0f, 0, 0.0f},
        {3, 7.5f, 1, 1.0f},   {2, 0.5f, 0, 0.5f}, {1, 0.5f, -1, 1.0f}, {1, -1.0f, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.keys << " keys, value " << c.value);
        spMeshVertexTween* tween = Tween(c.keys);
        tween->SetShapeValue(c.value);
        EXPECT_EQ(tween->GetShapeIndex(), c.index);
        EXPECT_FLOAT_EQ(tween->GetShapeFraction(), c.fraction);
        delete tween;
    }
}

TEST_F(spMeshVertexTweenTest, TheProcessorPathBlendsTheKeyPair)
{
    spMeshVertexTween::s_hardwareAccelerationEnabled = false;
    spMeshVertexTween* tween = Tween(3);
    struct Case
    {
        float value;
        float y;
    };
    // 1.75 blends keys 1 and 2: 1 + 0.75 * (2 - 1) = 1.75. One tween serves all the values, so the
    // final -3 coming back to y = 0 also shows that key 0 survives the earlier renders.
    for (Case c : {Case{0.5f, 0.5f}, Case{1.75f, 1.75f}, Case{9.0f, 2.0f}, Case{-3.0f, 0.0f}})
    {
        tween->SetShapeValue(c.value);
        tween->Render();
        std::vector<mlVector3D> p = Positions(*tween);
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_FLOAT_EQ(p[static_cast<size_t>(i)].x, static_cast<float>(i));
            EXPECT_FLOAT_EQ(p[static_cast<size_t>(i)].y, c.y) << "value " << c.value;
        }
    }
    // One key: nothing to blend, the vertices stay.
    spMeshVertexTween* single = Tween(1);
    single->SetShapeValue(0.5f);
    single->Render();
    EXPECT_FLOAT_EQ(Positions(*single)[2].x, 2.0f);
    delete single;
    delete tween;
    spMeshVertexTween::s_hardwareAccelerationEnabled = true;
}

TEST_F(spMeshVertexTweenTest, FilesKeepKeysAndStoreKeyZeroAsTheMesh)
{
    spMeshVertexTween::s_hardwareAccelerationEnabled = false;
    spMeshVertexTween* tween = Tween(3);
    // The mesh is left in the shape of key 2 before writing. Without this the vertex set would
    // hold key 0 anyway, and finding y = 0 after reading would prove nothing.
    tween->SetShapeValue(2.0f);
    tween->Render();
    ASSERT_FLOAT_EQ(Positions(*tween)[0].y, 2.0f);
    std::string bytes = WriteTree(*tween);
    delete tween;
    spMeshVertexTween::s_hardwareAccelerationEnabled = true;

    bool good = false;
    auto* read = static_cast<spMeshVertexTween*>(ReadTree(bytes, &good));
    ASSERT_TRUE(good);
    ASSERT_EQ(read->GetKeyCount(), 3);
    EXPECT_FLOAT_EQ(Positions(*read)[1].y, 0.0f);
    EXPECT_FLOAT_EQ(read->GetKey(0).m_positions[1].y, 0.0f);
    EXPECT_FLOAT_EQ(read->GetKey(2).m_positions[1].y, 2.0f);
    // The normal comes back as (2, 0, 1), with the length it was given.
    EXPECT_FLOAT_EQ(read->GetKey(2).m_normals[1].x, 2.0f);
    delete read;

    // A key index that goes back, or past the key count, fails the read.
    size_t keyArray = bytes.find("keyArray");
    ASSERT_NE(keyArray, std::string::npos);
    // The length 4 is needed because the literal holds zero bytes, at which a plain C string would
    // end. The search takes the first little-endian 1 after the array's name as the index of the
    // first stored key.
    size_t first = bytes.find(std::string("\x01\x00\x00\x00", 4), keyArray);
    ASSERT_NE(first, std::string::npos);
    for (char index : {0, 3})
    {
        std::string bad = bytes;
        // Only the low byte changes, so the index becomes 0, which is key 0 again, or 3, one past
        // the last valid index of three keys.
        bad[first] = index;
        spSceneNode* damaged = ReadTree(bad, &good);
        EXPECT_FALSE(good) << "index " << int(index);
        // A failed read can still hand back a node, which the test then owns; deleting null does
        // nothing.
        delete damaged;
    }
}

class spMeshVertexTweenDeviceTest : public spMeshVertexTweenTest
{
protected:
    void SetUp() override
    {
        spMeshVertexTweenTest::SetUp();
        // The old device is destroyed first, since assigning straight from make_unique would build
        // the second while the first still exists. The new one then needs its own call to
        // UseMemoryVertexSets.
        m_device.reset();
        m_device = std::make_unique<spTest::AnimationTestDevice>();
        spTest::UseMemoryVertexSets(*m_device);
    }
};

TEST_F(spMeshVertexTweenDeviceTest, EveryKeyGetsDeviceGeometryAndDrawsWithTheFraction)
{
    auto& device = static_cast<spTest::AnimationTestDevice&>(*m_device);
    spMeshVertexTween* tween = Tween(3);
    spTest::RecordingAnimationExtension* extension = device.m_extension;
    ASSERT_NE(extension, nullptr);
    spSceneOptimiser::Optimise(tween, 0x2);

    // Pairs (0, 1), (1, 2) and (2, 2).
    ASSERT_EQ(extension->m_tweens.size(), 3u);
    // Addresses are compared, not values: the device geometry is expected to refer to the key's
    // own arrays.
    EXPECT_EQ(extension->m_tweens[0].m_positions1, tween->GetKey(1).m_positions.data());
    EXPECT_EQ(extension->m_tweens[1].m_positions0, tween->GetKey(1).m_positions.data());
    // The last key has no successor and is paired with itself, so there is one geometry for each
    // key.
    EXPECT_EQ(extension->m_tweens[2].m_positions1, tween->GetKey(2).m_positions.data());
    EXPECT_EQ(extension->m_tweens[2].m_vertexCount, 3);
    auto* proxy = static_cast<spGeometrySetTweenProxy*>(tween->GetElement(0).GetGeometrySet());
    ASSERT_NE(proxy, nullptr);
    EXPECT_EQ(proxy->GetKeyCount(), 3);
    EXPECT_EQ(proxy->GetKey(1), tween->GetTweenGeometry(0, 1));
    // A shader block set on the proxy must reach the geometry of the keys behind it, checked here
    // on key 2.
    proxy->SetShaderBlock(0x1234);
    EXPECT_EQ(tween->GetTweenGeometry(0, 2)->GetShaderBlock(), 0x1234u);

    // 1.5 selects pair (1, 2) at fraction 0.5, so geometry 1 alone is drawn.
    tween->SetShapeValue(1.5f);
    tween->Render();
    ASSERT_EQ(extension->m_drawn.size(), 1u);
    EXPECT_EQ(extension->m_drawn[0], tween->GetTweenGeometry(0, 1));
    EXPECT_FLOAT_EQ(extension->m_fractions[0], 0.5f);
    delete tween;
    // The device is expected to have no extension once the tween is gone, so the recorded lists
    // are read before the delete.
    EXPECT_EQ(device.m_extension, nullptr);
}

TEST_F(spMeshVertexTweenTest, BlendsAddWeightedDisplacementsAndMoveTextureCoordinates)
{
    auto* blend = Triangle<spMeshVertexBlend>(spVertexSet::Position | spVertexSet::TextureCoords);
    {
        spVertexIteratorGroup group(*blend->GetVertexSet(), spVertexSet::Write);
        group.m_textureCoords[0] = mlVector2D(1.0f, 1.0f);
        group.m_textureCoords[1] = mlVector2D(0.25f, 0.5f);
        blend->GetVertexSet()->Unlock();
    }
    spVertexSet* up = NewSet(3, spVertexSet::Position);
    // One vertex fewer than the mesh has, to test a displacement set that is too short.
    spVertexSet* side = NewSet(2, spVertexSet::Position);
    for (auto [set, offset] : {std::pair{up, mlVector3D(0, 1, 0)}, std::pair{side, mlVector3D(1, 0, 0)}})
    {
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int i = 0; i < set->GetVertexCount(); ++i)
            group.m_position[i] = offset;
        set->Unlock();
    }
    blend->AddVertexBlend(up, 0.5f);
    blend->AddVertexBlend(side, 0.0f); // ignored
    blend->AddVertexBlend(side, 2.0f);
    for (int k = 0; k < 3; ++k)
        blend->AddVertexBlend(up, 1.0f);
    // Five of the calls carry a weight other than zero, but a mesh keeps at most four blends.
    EXPECT_EQ(blend->GetBlendCount(), 4);
    blend->ClearVertexBlends();
    blend->AddVertexBlend(up, 0.5f);
    blend->AddVertexBlend(side, 2.0f);
    blend->SetTextureOffsetU(0.5f);
    blend->SetTextureScaleU(2.0f);
    blend->Render();

    std::vector<mlVector3D> p = Positions(*blend);
    // Vertex 0 starts at the origin and gets 2.0 * (1, 0, 0) + 0.5 * (0, 1, 0) = (2, 0.5, 0).
    EXPECT_FLOAT_EQ(p[0].x, 2.0f);
    EXPECT_FLOAT_EQ(p[0].y, 0.5f);
    // The shorter displacement set moves its own vertices only.
    EXPECT_FLOAT_EQ(p[2].x, 2.0f);
    spVertexIteratorGroup group(*blend->GetVertexSet(), spVertexSet::Read);
    EXPECT_FLOAT_EQ(group.m_textureCoords[0].x, 1.0f);
    EXPECT_FLOAT_EQ(group.m_textureCoords[0].y, 1.0f);
    // The offset is taken off before scaling: (0.25 - 0.5) * 2 = -0.5, and for vertex 0 (1 - 0.5)
    // * 2 = 1. V keeps its values.
    EXPECT_FLOAT_EQ(group.m_textureCoords[1].x, -0.5f);
    EXPECT_FLOAT_EQ(group.m_textureCoords[1].y, 0.5f);
    blend->GetVertexSet()->Unlock();

    // Rendering again from the rest copy does not add up.
    blend->Render();
    // Had the displacement been added to the previous result, x would be 4.
    EXPECT_FLOAT_EQ(Positions(*blend)[0].x, 2.0f);
    delete blend;
    // The test still holds the references from creating both sets; keeping them would fail the
    // live-set count in TearDown.
    up->Release();
    side->Release();
}

TEST_F(spMeshVertexTweenTest, BlendMeshesAreMadeByClassName)
{
    // The factory knows the class by its name without the sp prefix, and the caller owns the node
    // it returns.
    spSceneNode* node = spSceneNodeFactory::CreateInstance("MeshVertexBlend");
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->GetTypeInformation() == spMeshVertexBlend::GetStaticTypeInformation());
    delete node;
    for (const char* name : {"MeshVertexTween", "MeshEnvelope"})
    {
        spSceneNode* made = spSceneNodeFactory::CreateInstance(name);
        EXPECT_NE(made, nullptr) << name;
        delete made;
    }
}

} // namespace
