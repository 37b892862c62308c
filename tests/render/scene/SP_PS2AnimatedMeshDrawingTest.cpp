// A skinned arm and a tween drawn through the console device's animation extension and the whole
// hardware model (display list, DMA, VIF1, the envelope and tween VU1 programs, GIF, GS), checked by
// the pixels they cover.

#include "tests/render/SP_TestVertexSet.h"
#include "tests/render/device/ps2/SP_VU1PacketDecoder.h"
#include "tests/render/scene/SP_PS2MeshDrawingFixture.h"

#include "render/device/SP_DeviceExtension.h"
#include "render/device/ps2/SP_MicrocodeClient.h"
#include "render/device/ps2/SP_PS2DeviceTransform.h"
#include "render/device/ps2/SP_PS2GeometrySet.h"
#include "render/device/ps2/SP_PS2RenderState.h"
#include "render/device/ps2/SP_PS2StandardShaders.h"
#include "render/device/ps2/SP_PS2Transform.h"
#include "render/device/ps2/SP_RenderDevicePS2.h"
#include "render/scene/SP_FaceSet.h"
#include "render/scene/SP_MeshEnvelope.h"
#include "render/scene/SP_MeshVertexTween.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SceneOptimiser.h"
#include "render/scene/ps2/SP_PS2GeometrySource.h"

#include "platform/host/HOST_Image.h"
#include "support/ML_Transform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

using spTest::c_height;
using spTest::c_width;
constexpr float c_depth = 10.0f;

// Camera-space x and y at depth 10 of pixel (px, py): 32 pixels a unit across, 22.4 down.
float PixelX(float x)
{
    return 160.0f + x * 320.0f / c_depth;
}
float PixelY(float y)
{
    return 112.0f - y * 224.0f / c_depth;
}

class spPS2AnimatedMeshDrawingTest : public spTest::PS2MeshDrawingFixture
{
protected:
    // Whether a triangle covers the point.
    static bool Covered(float x, float y) { return CoveredPixel(PixelX(x), PixelY(y)); }

    static void ClearPicture()
    {
        for (uint32_t y = 0; y < c_height; ++y)
            for (uint32_t x = 0; x < c_width; ++x)
                Hw().Memory().WritePixel(gs::PSMCT32, x, y, 0, c_width / 64, 0);
        ClearDepth();
    }

    // With ORV_WRITE_GOLDEN set (a folder), writes the covered pixels (white) there as <name>.png for a
    // person to see.
    void WritePicture(const char* name) const
    {
        spTest::WritePictureForReview(
            name,
            [](uint32_t x, uint32_t y)
            {
                return Hw().Memory().ReadPixel(gs::PSMZ24, x, y, spTest::c_depthBlock, c_width / 64) != 0
                           ? 0xFFFFFFu
                           : 0u;
            });
    }

    // A band of quads along x from -3 to 3 (columns one unit apart), y from -0.5 to 0.5, at depth 10,
    // blue, with normals and texture coordinates.
    static spVertexSet* Band(int columns, float x0, std::vector<uint16_t>& list)
    {
        auto* set =
            new spTest::MemoryVertexSet(2 * columns, spVertexSet::Position | spVertexSet::Normal |
                                                         spVertexSet::Color | spVertexSet::TextureCoords);
        set->AddReference();
        set->InitialiseDefaultAttributes();
        spVertexIteratorGroup group(*set, spVertexSet::Write);
        for (int c = 0; c < columns; ++c)
            for (int r = 0; r < 2; ++r)
            {
                int i = 2 * c + r;
                group.m_position[i] = mlVector3D(x0 + static_cast<float>(c), r == 0 ? -0.5f : 0.5f, c_depth);
                group.m_color[i] = spColor(0.0f, 0.0f, 1.0f, 1.0f);
            }
        set->Unlock();
        for (int c = 0; c + 1 < columns; ++c)
        {
            auto v = [c](int dc, int r) { return static_cast<uint16_t>(2 * (c + dc) + r); };
            list.insert(list.end(), {v(0, 0), v(1, 0), v(0, 1), v(0, 1), v(1, 0), v(1, 1)});
        }
        return set;
    }
};

TEST_F(spPS2AnimatedMeshDrawingTest, ASkinnedArmBentNinetyDegrees)
{
    // The upper arm from x = -3 to 0 on bone "upper", the lower arm to x = 3 on "lower", the elbow
    // column half on each.
    std::vector<uint16_t> list;
    spVertexSet* set = Band(7, -3.0f, list);
    auto* root = new spSceneNode;
    auto* upper = new spSceneNode;
    upper->SetName("upper");
    upper->SetParent(root);
    upper->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(-3, 0, c_depth), 1.0f));
    auto* lower = new spSceneNode;
    lower->SetName("lower");
    lower->SetParent(upper);
    lower->SetLocalToParentTransform(mlTransform(mlQuaternionIdentity, mlVector3D(3, 0, 0), 1.0f));
    auto* skin = new spMeshEnvelope;
    skin->SetParent(root);
    skin->SetVertexSet(set);
    skin->CreateElement(new spFaceSet(spFaceSet::TriangleList, list.data(), static_cast<int>(list.size())),
                        spMaterialDefault, nullptr);
    std::vector<spMeshEnvelope::VertexWeightSet> weights(14);
    for (int i = 0; i < 14; ++i)
    {
        int column = i / 2;
        spMeshEnvelope::VertexWeightSet& w = weights[static_cast<size_t>(i)];
        if (column == 3)
            w = {2, {0, 1}, {0.5f, 0.5f}};
        else
            w = {1, {column < 3 ? 0 : 1}, {1.0f}};
    }
    skin->SetSkin({"upper", "lower"}, weights);
    spSceneOptimiser::Optimise(skin, 0x2);
    ASSERT_EQ(skin->GetPatchArrays().size(), 1u);
    EXPECT_EQ(skin->GetPatchArrays()[0].m_patches.size(), 3u);
    EXPECT_EQ(skin->GetPatchArrays()[0].m_patches[0].m_geometrySet->GetShaderBlock(),
              g_shadersForMeshEnvelopePNT);

    skin->Render();
    Send();
    WritePicture("envelope_rest");
    EXPECT_TRUE(Covered(-2.0f, 0.0f));
    EXPECT_TRUE(Covered(2.0f, 0.0f));
    EXPECT_FALSE(Covered(0.0f, 2.0f));

    mlTransform elbow(mlQuaternion(mlVector3D(0, 0, 1), 1.5707964f), mlVector3D(3, 0, 0), 1.0f);
    lower->SetLocalToParentTransform(elbow);
    // Where the lower arm's middle turns to, relative to the elbow.
    mlVector3D turned = elbow.TransformVector(mlVector3D(2, 0, 0));
    ClearPicture();
    skin->Render();
    Send();
    WritePicture("envelope_bent");
    EXPECT_TRUE(Covered(-2.0f, 0.0f));
    EXPECT_FALSE(Covered(2.0f, 0.0f));
    EXPECT_TRUE(Covered(turned.x, turned.y));
    EXPECT_FALSE(Covered(-turned.x, -turned.y));
    delete root;
}

TEST_F(spPS2AnimatedMeshDrawingTest, ATweenHalfWay)
{
    // Key 0 a square from x = -3 to -2, key 1 the same square moved to x = 2 to 3.
    std::vector<uint16_t> list;
    spVertexSet* set = Band(2, -3.0f, list);
    auto* tween = new spMeshVertexTween;
    tween->SetVertexSet(set);
    tween->CreateElement(new spFaceSet(spFaceSet::TriangleList, list.data(), static_cast<int>(list.size())),
                         spMaterialDefault, nullptr);
    spMeshVertexTween::Key moved;
    for (int i = 0; i < 4; ++i)
    {
        moved.m_positions.emplace_back(i < 2 ? 2.0f : 3.0f, (i & 1) == 0 ? -0.5f : 0.5f, c_depth);
        moved.m_normals.emplace_back(0.0f, 0.0f, 1.0f);
    }
    tween->SetKeys({moved});
    spSceneOptimiser::Optimise(tween, 0x2);
    ASSERT_NE(tween->GetTweenGeometry(0, 0), nullptr);
    EXPECT_EQ(tween->GetTweenGeometry(0, 1)->GetShaderBlock(), g_shadersForMeshVertexTweenPNT);

    tween->SetShapeValue(0.5f);
    tween->Render();
    Send();
    WritePicture("tween_half");
    EXPECT_TRUE(Covered(0.0f, 0.0f));
    EXPECT_FALSE(Covered(-2.5f, 0.0f));
    EXPECT_FALSE(Covered(2.5f, 0.0f));

    ClearPicture();
    tween->SetShapeValue(1.0f);
    tween->Render();
    Send();
    EXPECT_TRUE(Covered(2.5f, 0.0f));
    EXPECT_FALSE(Covered(0.0f, 0.0f));
    delete tween;
}

} // namespace
