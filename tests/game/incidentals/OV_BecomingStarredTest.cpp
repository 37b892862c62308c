// Drawing a leaf of a pane that is becoming starred, through a recording device: the leaf's glass
// shaken and faded, then the part of the leaf inside the crack disc (where the star sphere cuts the
// leaf's plane) in the crack texture, faded from the impact outwards and lifted towards the camera;
// the flags tell the panel set whether the disc covered the leaf. The camera of the rendering info
// stands at (-50, 0, 0); the leaves lie in the plane x = 0.

#include "game/incidentals/OV_GlassRenderBehaviour.h"
#include "game/materials/OV_RenderingInfo.h"

#include "tests/render/SP_TestRenderDevice.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"
#include "tests/render/scene/SP_SceneViewTestSetUp.h"

#include "render/extras/textures/SP_Texture.h"
#include "render/scene/SP_SceneNodeFactory.h"
#include "render/scene/SP_SurfaceProperties.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using spTest::V;

// Notes the texture each strip is drawn with.
class TextureNotingDevice : public spTest::TestRenderDevice
{
public:
    void RenderPrimitive(spRenderPrimitiveType type, const spPrimitiveVertex* vertices, int count) override
    {
        m_stripTextures.push_back(GetTexture(0));
        TestRenderDevice::RenderPrimitive(type, vertices, count);
    }
    std::vector<const spTexture*> m_stripTextures;
};

uint32_t Alpha(const spPrimitiveVertex& vertex)
{
    return vertex.colour >> 24;
}

mlVector3D Position(const spPrimitiveVertex& vertex)
{
    return mlVector3D(vertex.x, vertex.y, vertex.z);
}

class ovBecomingStarredTest : public ::testing::Test, protected spTest::SceneView
{
protected:
    void SetUp() override
    {
        spSceneNodeFactory::Startup();
        MakeSceneView();
        m_surface.SetTexture(0, &m_own);
        m_behaviour.m_glassTexture = &m_glass;
    }
    void TearDown() override
    {
        DeleteSceneView();
        spSceneNodeFactory::Shutdown();
    }

    void Render(spxGBSPLeaf& leaf)
    {
        const ovRenderingInfo info(*m_display, nullptr, 1);
        m_behaviour.Render(leaf, m_surface, m_state, m_stream);
    }
    const std::vector<std::vector<spPrimitiveVertex>>& Strips() const { return m_device.GetStrips(); }

    TextureNotingDevice m_device;
    spTexture m_own{"glass_own", "glass_own"};
    spTexture m_glass{"glass_pane", "glass_pane"};
    spTexture m_crack{"shattered_glass", "shattered_glass"};
    spSurfaceProperties m_surface;
    spxGBSPCurrentState m_state;
    spxGBSPPrimitiveStream m_stream;
    ovGBSPRenderBehaviour_BecomingStarred m_behaviour{&m_crack};
};

} // namespace

TEST_F(ovBecomingStarredTest, RightAfterStarringALeafOutOfReachShowsOnlyItsFadingGlass)
{
    spxGBSPLeaf leaf = spTest::Wall(0.0f, 0.0f, 0.0f, 1.0f, 2.0f);
    m_behaviour.m_centre = V(1.0f, 0.5f, 1.0f);
    m_behaviour.m_radius = 0.75f;
    m_behaviour.m_progress = 0.25f;
    m_behaviour.m_jitter = V(0.0f, 0.01f, -0.01f);
    Render(leaf);
    ASSERT_EQ(Strips().size(), 1u);
    const std::vector<spPrimitiveVertex>& glass = Strips()[0];
    ASSERT_EQ(glass.size(), 4u);
    for (size_t i = 0; i < glass.size(); ++i)
    {
        EXPECT_EQ(Alpha(glass[i]), 191u) << "three quarters of 255";
        EXPECT_EQ(glass[i].colour & 0xFFFFFFu, leaf.m_vertices[i].colour & 0xFFFFFFu);
        EXPECT_FLOAT_EQ(glass[i].y, leaf.m_vertices[i].y + 0.01f);
        EXPECT_FLOAT_EQ(glass[i].z, leaf.m_vertices[i].z - 0.01f);
    }
    EXPECT_EQ(m_device.m_stripTextures[0], &m_glass);
    EXPECT_EQ(m_device.GetTexture(0), &m_own);
    EXPECT_TRUE(m_behaviour.m_drawn);
    EXPECT_TRUE(m_behaviour.m_incomplete);
    // The leaf itself is not changed.
    EXPECT_EQ(leaf.m_vertices[0].colour, 0xFF8040C0u);
}

TEST_F(ovBecomingStarredTest, ALeafWhollyInsideTheDiscIsDrawnTwiceAndComplete)
{
    spxGBSPLeaf leaf = spTest::Wall(0.0f, 0.0f, 0.0f, 1.0f, 2.0f);
    m_behaviour.m_centre = V(0.2f, 0.5f, 1.0f);
    m_behaviour.m_radius = 3.0f;
    m_behaviour.m_progress = 0.5f;
    Render(leaf);
    ASSERT_EQ(Strips().size(), 2u);
    EXPECT_EQ(m_device.m_stripTextures[0], &m_glass);
    EXPECT_EQ(m_device.m_stripTextures[1], &m_crack);
    const std::vector<spPrimitiveVertex>& crack = Strips()[1];
    ASSERT_EQ(crack.size(), 4u);
    // The same corners, a hundredth towards the camera, white fading with the distance from the
    // centre: 255 x progress x (1 - 0.5 d² / r²).
    for (const spPrimitiveVertex& vertex : crack)
    {
        EXPECT_NEAR(vertex.x, -0.01f, 1e-6f);
        EXPECT_EQ(vertex.colour & 0xFFFFFFu, 0xFFFFFFu);
        const float d2 = (V(0.0f, vertex.y, vertex.z) - m_behaviour.m_centre).MagnitudeSquared();
        EXPECT_EQ(Alpha(vertex), static_cast<uint32_t>(255.0f * 0.5f * (1.0f - 0.5f * d2 * (1.0f / 9.0f)))) << vertex.y;
    }
    EXPECT_TRUE(m_behaviour.m_drawn);
    EXPECT_FALSE(m_behaviour.m_incomplete);
    EXPECT_EQ(m_device.GetTexture(0), &m_own);
}

TEST_F(ovBecomingStarredTest, AnEdgeCrossingTheDiscAddsFourPointsOnItsChord)
{
    // A tall triangle whose base passes 0.5 under the centre, none of its corners within reach.
    spxGBSPLeaf leaf = spTest::Strip({V(0, -5, -0.5f), V(0, 5, -0.5f), V(0, 0, 10)});
    m_behaviour.m_centre = V(0.0f, 0.0f, 0.0f);
    m_behaviour.m_radius = 1.0f;
    m_behaviour.m_progress = 1.0f;
    Render(leaf);
    ASSERT_EQ(Strips().size(), 2u);
    const std::vector<spPrimitiveVertex>& crack = Strips()[1];
    ASSERT_EQ(crack.size(), 4u);
    float lowest = 1e9f;
    float highest = -1e9f;
    for (const spPrimitiveVertex& vertex : crack)
    {
        EXPECT_NEAR(vertex.z, -0.5f, 1e-5f);
        lowest = std::min(lowest, vertex.y);
        highest = std::max(highest, vertex.y);
    }
    // The chord's ends lie on the circle, at the radius: alpha 127 there at full progress.
    EXPECT_NEAR(lowest, -std::sqrt(0.75f), 1e-4f);
    EXPECT_NEAR(highest, std::sqrt(0.75f), 1e-4f);
    int onCircle = 0;
    for (const spPrimitiveVertex& vertex : crack)
        if (std::fabs(std::fabs(vertex.y) - std::sqrt(0.75f)) < 1e-4f)
        {
            ++onCircle;
            EXPECT_EQ(Alpha(vertex), 127u);
        }
    EXPECT_EQ(onCircle, 2);
    EXPECT_TRUE(m_behaviour.m_incomplete);
}

TEST_F(ovBecomingStarredTest, AtFullProgressTheGlassIsGoneAndTheCracksFadeFromTheImpact)
{
    spxGBSPLeaf leaf = spTest::Strip({V(0, 0, 0), V(0, 1, 0), V(0, 0, 1)});
    m_behaviour.m_centre = V(0.0f, 0.0f, 0.0f);
    m_behaviour.m_radius = 2.0f;
    m_behaviour.m_progress = 1.0f;
    Render(leaf);
    ASSERT_EQ(Strips().size(), 2u);
    for (const spPrimitiveVertex& vertex : Strips()[0])
        EXPECT_EQ(Alpha(vertex), 0u);
    for (const spPrimitiveVertex& vertex : Strips()[1])
    {
        const bool atImpact = vertex.y == 0.0f && vertex.z == 0.0f;
        EXPECT_EQ(Alpha(vertex), atImpact ? 255u : 223u) << vertex.y << " " << vertex.z;
    }
    EXPECT_FALSE(m_behaviour.m_incomplete);
}

TEST_F(ovBecomingStarredTest, TheCracksSitAHundredthInFrontOfTheGlassOnTheCamerasSide)
{
    for (float cameraX : {-50.0f, 50.0f})
    {
        m_device.ClearPrimitives();
        m_camera->SetPosition(V(cameraX, 0.0f, 0.0f));
        spxGBSPLeaf leaf = spTest::Wall(0.0f, 0.0f, 0.0f, 1.0f, 2.0f);
        m_behaviour.m_centre = V(0.0f, 0.5f, 1.0f);
        m_behaviour.m_radius = 3.0f;
        m_behaviour.m_progress = 1.0f;
        Render(leaf);
        ASSERT_EQ(Strips().size(), 2u);
        for (const spPrimitiveVertex& vertex : Strips()[1])
            EXPECT_NEAR(vertex.x, cameraX < 0.0f ? -0.01f : 0.01f, 1e-6f) << cameraX;
        // The crack texture's coordinates follow the plane, two units to a repeat.
        const std::vector<spPrimitiveVertex>& crack = Strips()[1];
        const mlVector3D along = Position(crack[1]) - Position(crack[0]);
        EXPECT_NEAR(std::hypot(crack[1].u - crack[0].u, crack[1].v - crack[0].v), along.Magnitude() / 2.0f, 1e-5f);
    }
}
