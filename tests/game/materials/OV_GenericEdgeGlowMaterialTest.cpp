/*
 * Builds small meshes, attaches edge glows or a smear to them, and checks the result through
 * getters and through the triangle strips that the test device records. The glow tests that draw
 * first call BeginView, which sets the transforms and empties the device, and then call Render
 * themselves. The smear test instead renders the whole display once per frame, because a smear
 * depends on where its model stood in earlier frames. The ring and fade tests check the smear's
 * arithmetic without a scene.
 */
#include "game/materials/OV_GenericEdgeGlowMaterial.h"

#include "game/core/OV_Game.h"
#include "game/materials/OV_DeferredRenderControl.h"
#include "game/materials/OV_RegulatedRenderState.h"
#include "game/materials/OV_RenderStateBlock.h"
#include "game/materials/OV_RenderingInfo.h"

#include "tests/game/materials/OV_EdgeMeshes.h"
#include "tests/render/scene/SP_MeshTestFixture.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "files/DK_Object.h"
#include "support/UT_Noise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{

// A camera at (-50, 0, 0) looking along +x.
class ovGenericEdgeGlowTest : public spTest::MeshFixture, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        MeshFixture::SetUp();
        MakeSceneView();
    }
    // Undoes the set-up in reverse. The rendering info was built on the display, so it goes before
    // the scene view, and the mesh fixture goes last. In tests that never call BeginView the
    // pointer is empty and the reset does nothing.
    void TearDown() override
    {
        m_info.reset();
        DeleteSceneView();
        MeshFixture::TearDown();
    }
    // A rendering info for the view, with the model's space as world space.
    void BeginView()
    {
        m_info = std::make_unique<ovRenderingInfo>(*m_display, nullptr, 1);
        const mlMatrix4x4 worldToCamera(m_info->GetWorldToCameraMatrix());
        m_device->SetTransform(spRenderTransform_WorldToCamera, worldToCamera);
        // Both transforms get the same matrix, so the coordinates given to a mesh can be compared
        // directly with the positions in the strips.
        m_device->SetTransform(spRenderTransform_ModelToCamera, worldToCamera);
        m_device->ClearPrimitives();
    }
    static void ExpectAt(const spPrimitiveVertex& v, const mlVector3D& p)
    {
        EXPECT_NEAR(v.x, p.x, 1e-4f);
        EXPECT_NEAR(v.y, p.y, 1e-4f);
        EXPECT_NEAR(v.z, p.z, 1e-4f);
    }

    ovRegulatedRenderStateEnvironment m_environment;
    std::unique_ptr<ovRenderingInfo> m_info;
};

TEST_F(ovGenericEdgeGlowTest, ParametersFromTheRecord)
{
    ovEdgeGlowMaterialParameters parameters(nullptr);
    // The constructor leaves the flicker speed at 0, while Gather sets 1 for a record without one,
    // so the two defaults must not be merged.
    EXPECT_EQ(parameters.m_colorFlickerSpeed, 0.0f);
    EXPECT_EQ(parameters.FindRegisteredType(), nullptr);
    dkObject record;
    ASSERT_TRUE(record.AddData("MaterialIdentifier", kswString("Rim")));
    ASSERT_TRUE(record.AddData("InteriorColor[1]", kswString("1 0 0 0.5")));
    ASSERT_TRUE(record.AddData("ExteriorRadius", 2.5f));
    ASSERT_TRUE(record.AddData("Texture", kswString("rim")));
    // Written in lower case, the name must still resolve to spPixelBlendMode_AddAlpha.
    ASSERT_TRUE(record.AddData("PixelBlend", kswString("addalpha")));
    ASSERT_TRUE(record.AddData("WrapsPerMetreV", 4.0f));
    parameters.Gather(record);
    EXPECT_EQ(parameters.MaterialIdentifier(), "Rim");
    EXPECT_EQ(parameters.m_interiorColor[1].r, 1.0f);
    EXPECT_EQ(parameters.m_interiorColor[1].g, 0.0f);
    EXPECT_EQ(parameters.m_interiorColor[1].a, 0.5f);
    // The record gave only the colour with index 1, so index 0 keeps its white.
    EXPECT_EQ(parameters.m_interiorColor[0].g, 1.0f);
    EXPECT_EQ(parameters.m_exteriorRadius, 2.5f);
    EXPECT_EQ(parameters.m_interiorRadius, 0.0f);
    EXPECT_EQ(parameters.m_colorFlickerSpeed, 1.0f); // a missing speed flickers
    EXPECT_EQ(parameters.m_textureName, "rim");
    EXPECT_EQ(parameters.m_pixelBlendMode, spPixelBlendMode_AddAlpha);
    EXPECT_EQ(parameters.m_wrapsPerMetreU, 1.0f);
    EXPECT_EQ(parameters.m_wrapsPerMetreV, 4.0f);
    dkObject unknown;
    ASSERT_TRUE(unknown.AddData("PixelBlend", kswString("Sparkly")));
    // This gathers into the same object, so an unknown blend name must replace the earlier
    // AddAlpha with Opaque and not leave it standing.
    parameters.Gather(unknown);
    EXPECT_EQ(parameters.m_pixelBlendMode, spPixelBlendMode_Opaque);
}

TEST_F(ovGenericEdgeGlowTest, ApplyingPutsAGlowUnderMeshSurfacesOnly)
{
    // The control stands before any glow is made, because the test counts the behaviours
    // registered with it: 1 after ApplyToNode and 2 after the clone.
    ovDeferredRenderControl control;
    spSceneNode plain;
    // A plain scene node has no mesh surface, so it must come back without a child.
    ovGenericEdgeGlow::ApplyToNode(plain, nullptr, nullptr);
    EXPECT_EQ(plain.GetFirstChild(), nullptr);

    std::unique_ptr<spMeshSurface> cube(ovTest::Cube(mlVector3D(0, 10, 5), 1.0f));
    // The cube already has a child, so finding the glow through GetFirstChild shows that it is put
    // ahead of existing children.
    auto* child = new spSceneNode;
    child->SetParent(cube.get());
    ovGenericEdgeGlow::ApplyToNode(*cube, nullptr, nullptr);
    spSceneNode* first = cube->GetFirstChild();
    ASSERT_NE(first, nullptr);
    // A failed assertion ends the test here, so the static_cast below is reached only with a node
    // of the right type.
    ASSERT_EQ(first->GetTypeInformation(), ovGenericEdgeGlow::GetStaticTypeInformation());
    auto& glow = static_cast<ovGenericEdgeGlow&>(*first);
    // The cube's face diagonals are flat and go: twelve edges are left.
    EXPECT_EQ(glow.EdgeCount(), 12);
    EXPECT_EQ(control.GetBehaviours().size(), 1u);
    EXPECT_TRUE(glow.HasAttribute(spSceneNodeAttribute_Visible));
    // The sphere grows by 1, the same distance the default band stands out from its edge in
    // TheBandFacesTheCameraFromTheEdgeOut.
    EXPECT_FLOAT_EQ(glow.GetBoundingVolume().GetSphereRadius(),
                    cube->GetBoundingVolume().GetSphereRadius() + 1.0f);
    ASSERT_NE(glow.GetStateBlock(), nullptr);
    EXPECT_FALSE(glow.GetStateBlock()->GetDepthWrite());
    EXPECT_EQ(ovGenericEdgeGlow::RequiredVertexAttributes(), 0u);

    // A clone shares the edges and brings its own block and deferred behaviour.
    std::unique_ptr<spSceneNode> clone(glow.Clone());
    ASSERT_NE(clone, nullptr);
    ASSERT_EQ(clone->GetTypeInformation(), ovGenericEdgeGlow::GetStaticTypeInformation());
    auto& copy = static_cast<ovGenericEdgeGlow&>(*clone);
    EXPECT_EQ(copy.GetEdgeSet(), glow.GetEdgeSet());
    ASSERT_NE(copy.GetStateBlock(), nullptr);
    EXPECT_NE(copy.GetStateBlock(), glow.GetStateBlock());
    EXPECT_EQ(control.GetBehaviours().size(), 2u);
}

TEST_F(ovGenericEdgeGlowTest, FlickerAndScrollStayInRange)
{
    std::unique_ptr<spMeshSurface> cube(ovTest::Cube(mlVector3D(0, 10, 5), 1.0f));
    ovEdgeGlowMaterialParameters parameters(nullptr);
    parameters.m_interiorColor[0] = spColor(1, 0, 0, 1);
    parameters.m_interiorColor[1] = spColor(0, 0, 1, 1);
    parameters.m_exteriorColor[0] = spColor(0, 1, 0, 0);
    // The 3000 steps of 1/30 second below make 100 seconds. Left to add up, the u scroll would
    // reach 10000 and a clock in seconds would pass 64, so the ranges hold only if Update brings
    // the values back.
    parameters.m_textureScrollU = 100.0f;
    parameters.m_textureScrollV = -70.0f;
    ovGenericEdgeGlow glow(*cube, parameters, nullptr);
    // The flicker speed is 0 here, so the factor stays 0 and the colours with index 0 come out
    // unmixed.
    EXPECT_EQ(glow.FlickerFactor(), 0.0f);
    EXPECT_EQ(glow.InteriorColor(glow.FlickerFactor()), 0xFFFF0000u);
    EXPECT_EQ(glow.ExteriorColor(glow.FlickerFactor()), 0x0000FF00u);
    // Halfway from red to blue each channel is 0.5 × 255 = 127.5, cut to 127 = 0x7F. Alpha is the
    // top byte, then red, green and blue.
    EXPECT_EQ(glow.InteriorColor(0.5f), 0xFF7F007Fu);

    ovGame::SetStepTime(1.0f / 30.0f);
    for (int i = 0; i < 3000; ++i)
    {
        glow.Update();
        ASSERT_GE(glow.GetFlickerTime(), 0.0f);
        ASSERT_LE(glow.GetFlickerTime(), 64.0f);
        ASSERT_GE(glow.GetTextureScroll().x, -8.0f);
        ASSERT_LE(glow.GetTextureScroll().x, 8.0f);
        ASSERT_GE(glow.GetTextureScroll().y, -8.0f);
        ASSERT_LE(glow.GetTextureScroll().y, 8.0f);
    }
}

TEST_F(ovGenericEdgeGlowTest, AFlickeringGlowBlendsByTheNoise)
{
    // The noise gets a repeatable source of 16-bit numbers: a counter that rises by 9973 and
    // wraps, so the seventh value is 69811 - 65536 = 4275. The counter is static and does not
    // restart with a second call of Startup.
    utNoise::Startup(
        []() -> uint32_t
        {
            static uint32_t s_next = 0;
            return s_next += 9973u, s_next & 0xFFFFu;
        });
    std::unique_ptr<spMeshSurface> cube(ovTest::Cube(mlVector3D(0, 10, 5), 1.0f));
    ovEdgeGlowMaterialParameters parameters(nullptr);
    parameters.m_colorFlickerSpeed = 3.0f;
    parameters.m_interiorColor[0] = spColor(0, 0, 0, 1);
    parameters.m_interiorColor[1] = spColor(1, 1, 1, 1);
    ovGenericEdgeGlow glow(*cube, parameters, nullptr);
    ovGame::SetStepTime(0.1f);
    bool blended = false;
    for (int i = 0; i < 20; ++i)
    {
        glow.Update();
        const float k = glow.FlickerFactor();
        // The expected factor samples the noise along x at flicker time × speed and maps -1 to 1
        // onto 0 to 1, so a noise of 0 gives 0.5.
        EXPECT_NEAR(
            k, 0.5f + 0.5f * utNoise::GetNoise(mlVector3D(std::fabs(glow.GetFlickerTime() * 3.0f), 0, 0)),
            1e-6f);
        // One factor well inside the range is enough. Without this check, a factor stuck at either
        // end might go unnoticed.
        blended |= k > 0.01f && k < 0.99f;
    }
    EXPECT_TRUE(blended);
    utNoise::Shutdown();
}

TEST_F(ovGenericEdgeGlowTest, TheBandFacesTheCameraFromTheEdgeOut)
{
    BeginView();
    // A flat triangle at height 1 seen from the side: its end normals point up, across the view.
    std::unique_ptr<spMeshSurface> flat(
        ovTest::EdgeMesh({{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}, {ovTest::List({0, 1, 2})}));
    ovEdgeGlowMaterialParameters parameters(nullptr);
    parameters.m_wrapsPerMetreV = 3.0f;
    ovGenericEdgeGlow glow(*flat, parameters, nullptr);
    ASSERT_EQ(glow.EdgeCount(), 3);
    glow.Render();
    const auto& strips = m_device->GetStrips();
    ASSERT_EQ(strips.size(), 3u); // one-triangle edges always glow
    const std::vector<spPrimitiveVertex>& band = strips[0];
    ASSERT_EQ(band.size(), 4u);
    // The strip holds a pair of vertices for each end of the edge, inner before outer. The inner
    // one lies on the edge and the outer one 1 unit along the end normal, here from height 1 to 2.
    ExpectAt(band[0], mlVector3D(0, 0, 1));
    ExpectAt(band[1], mlVector3D(0, 0, 2));
    ExpectAt(band[2], mlVector3D(2, 0, 1));
    ExpectAt(band[3], mlVector3D(2, 0, 2));
    EXPECT_EQ(band[0].colour, 0xFFFFFFFFu);
    // u follows x + y + z at one wrap per metre; v runs from 0 inside to the wraps per metre outside.
    EXPECT_FLOAT_EQ(band[0].u, 1.0f);
    // The ends (0, 0, 1) and (2, 0, 1) sum to 1 and 3, so the texture wraps twice along this edge.
    EXPECT_FLOAT_EQ(band[2].u, 3.0f);
    EXPECT_FLOAT_EQ(band[0].v, 0.0f);
    EXPECT_FLOAT_EQ(band[1].v, 3.0f);

    // A triangle facing the camera has end normals along the view: the band narrows to the edge.
    // (Its plane keeps clear of the origin, where one-triangle edges count as flat.)
    std::unique_ptr<spMeshSurface> facing(
        ovTest::EdgeMesh({{5, 0, 0}, {5, 0, 2}, {5, 2, 0}}, {ovTest::List({0, 1, 2})}));
    ovGenericEdgeGlow edgeOn(*facing, parameters, nullptr);
    // Drops the first glow's strips, so that index 0 below belongs to the new glow.
    m_device->ClearPrimitives();
    edgeOn.Render();
    ASSERT_EQ(m_device->GetStrips().size(), 3u);
    const std::vector<spPrimitiveVertex>& narrow = m_device->GetStrips()[0];
    // The outer vertex falls on the inner one, so the strip is still drawn but has no width.
    ExpectAt(narrow[1], mlVector3D(narrow[0].x, narrow[0].y, narrow[0].z));
}

TEST_F(ovGenericEdgeGlowTest, SilhouettesOfACube)
{
    BeginView();
    std::unique_ptr<spMeshSurface> cube(ovTest::Cube(mlVector3D(0, 10, 5), 1.0f));
    ovEdgeGlowMaterialParameters parameters(nullptr);
    ovGenericEdgeGlow glow(*cube, parameters, nullptr);
    glow.Render();
    // The camera sees three faces, those towards -x, -y and -z. Of the twelve edges, three lie
    // between two seen faces and three between two hidden ones. The other six separate seen from
    // hidden and form the outline.
    EXPECT_EQ(m_device->GetStrips().size(), 6u);
}

TEST(ovCircularArrayTest, ARingOfFourHoldsTheLastThreeOldestFirst)
{
    utCircularArray<mlMatrix3x4> ring(ovGenericEdgeSmear::c_historyCapacity);
    for (int i = 1; i <= 5; ++i)
    {
        mlMatrix3x4 m = mlMatrix3x4Identity;
        // Row 3 is the translation, so each matrix carries its own number and the survivors can be
        // told apart.
        m[3].x = static_cast<float>(i);
        ring.Add(m);
    }
    // One place of the capacity stays unused. After adding 1 to 5 the ring holds 3, 4 and 5, with
    // the oldest at index 0.
    ASSERT_EQ(ring.GetCount(), 3);
    EXPECT_EQ(ring[0][3].x, 3.0f);
    EXPECT_EQ(ring[2][3].x, 5.0f);
    ring.Clear();
    EXPECT_EQ(ring.GetCount(), 0);
}

TEST(ovGenericEdgeSmearFadeTest, FadesOnlyPastTwentyFiveUnits)
{
    EXPECT_EQ(ovGenericEdgeSmear::Fade(0.0f), 1.0f);
    EXPECT_EQ(ovGenericEdgeSmear::Fade(25.0f), 1.0f);
    // Past 25 the fade is 25 / distance, here 25 / 50. At exactly 25 that gives 1, so there is no
    // jump.
    EXPECT_FLOAT_EQ(ovGenericEdgeSmear::Fade(50.0f), 0.5f);
}

TEST_F(ovGenericEdgeGlowTest, TheSmearTrailsBackToTheOldestFrame)
{
    auto* control = new ovDeferredRenderControl;
    control->SetParent(m_scene);
    std::unique_ptr<spMeshSurface> flat(
        ovTest::EdgeMesh({{0, 0, 1}, {2, 0, 1}, {0, 2, 1}}, {ovTest::List({0, 1, 2})}));
    auto* holder = new spSceneNode;
    // c_first places the holder ahead of the control among the scene's children, although it is
    // parented later.
    holder->SetParent(m_scene, spSceneNode::c_first);
    auto* smear = new ovGenericEdgeSmear(*flat, nullptr);
    // The sphere is set by hand and covers the triangle, whose far corners lie 2 from its centre.
    // The off-screen frame below relies on it.
    smear->SetBoundingVolume(spBoundingVolume(mlVector3D(0, 0, 1), 3.0f));
    smear->SetParent(holder);
    smear->SetColors(0xFFFFFFFFu, 0x80FFFFFFu);

    // Each call is one frame of history: it moves the holder, empties the device and renders the
    // display under a rendering info that lives only for that frame.
    auto frame = [&](float y)
    {
        holder->SetPosition(mlVector3D(0, y, 0));
        m_device->ClearPrimitives();
        ovRenderingInfo info(*m_display, nullptr, 1);
        m_display->Render();
    };
    frame(0.0f); // the first frame only starts the history
    EXPECT_TRUE(m_device->GetStrips().empty());
    EXPECT_EQ(smear->GetHistory().GetCount(), 1);

    frame(10.0f);
    ASSERT_EQ(m_device->GetStrips().size(), 3u);
    const std::vector<spPrimitiveVertex>& band = m_device->GetStrips()[0];
    // The trailing copy lies where the model stood, 10 back along y in its present space.
    ExpectAt(band[0], mlVector3D(0, 0, 1));
    ExpectAt(band[1], mlVector3D(0, -10, 1));
    EXPECT_EQ(band[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(band[1].colour, 0x80FFFFFFu);

    frame(40.0f); // 40 units from the oldest frame: alpha × 25/40
    ASSERT_EQ(m_device->GetStrips().size(), 3u);
    // The fade is 25 / 40 = 0.625, so 255 becomes 159.375 and is cut to 159, while the trailing
    // 128 becomes exactly 80.
    EXPECT_EQ(m_device->GetStrips()[0][0].colour >> 24, 159u);
    EXPECT_EQ(m_device->GetStrips()[0][1].colour >> 24, 80u);
    frame(45.0f);
    // Four frames have been drawn, at 0, 10, 40 and 45, and the first has dropped out.
    EXPECT_EQ(smear->GetHistory().GetCount(), 3);

    frame(5000.0f); // off screen: not drawn
    EXPECT_TRUE(m_device->GetStrips().empty());
    frame(50.0f); // back: a fresh history, nothing drawn yet
    EXPECT_TRUE(m_device->GetStrips().empty());
    EXPECT_EQ(smear->GetHistory().GetCount(), 1);

    // Without a deferred behaviour it never trails.
    smear->SetCullBehaviour(nullptr, spSceneNodeBehaviourUsage_Owned);
    // The frame before left one entry in the history, so this is a second frame, the kind that
    // drew three strips earlier. Only the removed behaviour explains the empty device.
    frame(50.0f);
    EXPECT_TRUE(m_device->GetStrips().empty());
}

} // namespace
