// Glass through a whole console device and the GS model, the camera at (-4, 0, 0) looking along +x
// at a pane in the plane x = 0, without textures: a pane becoming starred (its glass faded, the crack
// disc over it round the impact) and the falling shards and splinters of a break, each checked at the
// pixels the camera's projection gives.

#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_GlassRenderBehaviour.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "tests/render/extras/SP_GBSPTestTrees.h"

#include "render/scene/SP_SurfaceProperties.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using spTest::V;

uint32_t PaneGreen(uint32_t pixel)
{
    return pixel >> 8 & 0xFFu;
}

class ovGlassDrawingTest : public ovTest::ScenePictureFixture
{
protected:
    void SetUp() override
    {
        ScenePictureFixture::SetUp();
        m_camera->SetPosition(V(-4.0f, 0.0f, 0.0f));
        m_savedStep = ovGame::GetStepTime();
        ovGame::SetStepTime(1.0f / 30.0f);
        const ovScheduledObjectDistribution table[] = {
            {&ovShatteredPane::CreationMethod, "ovShatteredPane", 1, nullptr}};
        m_archive = std::make_unique<ovScheduledObjectArchive>(table, 1);
    }
    void TearDown() override
    {
        m_archive.reset();
        ovGame::SetStepTime(m_savedStep);
        ScenePictureFixture::TearDown();
    }

    static ovRealTimeProcessingPoly Polygon(std::initializer_list<mlVector3D> points)
    {
        ovRealTimeProcessingPoly polygon;
        for (const mlVector3D& p : points)
        {
            spPrimitiveVertex v;
            v.x = p.x;
            v.y = p.y;
            v.z = p.z;
            v.colour = 0xFF404040u;
            polygon += v;
        }
        return polygon;
    }

    shRandom m_random;
    std::unique_ptr<ovScheduledObjectArchive> m_archive;
    float m_savedStep = 0.0f;
};

} // namespace

TEST_F(ovGlassDrawingTest, APaneBecomingStarredFadesItsGlassAndShowsTheCrackDiscRoundTheImpact)
{
    // The impact near a corner of the leaf: the disc covers the corner and cuts the two edges there.
    spxGBSPLeaf leaf = spTest::Wall(0.0f, 1.0f, -1.0f, -1.0f, 1.0f);
    spSurfaceProperties surface;
    surface.GetRenderStateGroup().SetPixelBlend(2);
    surface.GetRenderStateGroup().SetTextureBlend(2);
    ovGBSPRenderBehaviour_BecomingStarred behaviour(nullptr);
    behaviour.m_centre = V(0.0f, -0.8f, -0.8f);
    behaviour.m_radius = 0.5f;
    auto draw = [&] {
        // The tree draws its leaves with the device's own states, not a state block.
        const ovPrimitiveRenderer states;
        spxGBSPCurrentState state;
        spxGBSPPrimitiveStream stream;
        behaviour.Render(leaf, surface, state, stream);
    };
    // Just starred: the glass still shows everywhere, the faint cracks do not yet.
    behaviour.m_progress = 0.25f;
    auto early = Draw(draw);
    const uint32_t glass = At(*early, V(0.0f, 0.5f, 0.5f));
    EXPECT_GT(PaneGreen(glass), 0u) << std::hex << glass;
    EXPECT_EQ(At(*early, V(0.0f, -0.8f, -0.8f)), glass);
    EXPECT_EQ(At(*early, V(0.0f, 1.5f, 0.0f)), 0u);
    EXPECT_TRUE(behaviour.m_incomplete);

    // Fully progressed: the glass is gone and the white cracks show round the impact, not beyond.
    behaviour.m_progress = 1.0f;
    auto late = Draw(draw);
    const uint32_t impact = At(*late, V(0.0f, -0.8f, -0.8f));
    EXPECT_GT(PaneGreen(impact), PaneGreen(glass)) << std::hex << impact;
    EXPECT_EQ(impact & 0xFFu, impact >> 16 & 0xFFu) << std::hex << impact << " white";
    EXPECT_EQ(At(*late, V(0.0f, 0.5f, 0.5f)), 0u);
    EXPECT_EQ(At(*late, V(0.0f, -0.8f, 0.2f)), 0u) << "outside the disc";
    // Grown, the disc reaches further.
    behaviour.m_radius = 1.5f;
    auto grown = Draw(draw);
    EXPECT_NE(At(*grown, V(0.0f, -0.8f, 0.2f)), 0u);
}

TEST_F(ovGlassDrawingTest, FallingShardsAndSplintersAreDrawnWhereTheyAre)
{
    auto* pane = ovScheduledObjectArchive_FindFreeObject<ovShatteredPane>();
    ASSERT_NE(pane, nullptr);
    const ovRealTimeProcessingPoly polygons[] = {
        Polygon({V(0, 0.5f, 0), V(0, 1.0f, 0.5f), V(0, 1.5f, 0), V(0, 1.0f, -0.5f)}),
        Polygon({V(0, -1.5f, 0), V(0, -1.0f, 0), V(0, -1.5f, 0.5f)}),
    };
    pane->Begin(polygons, 2, nullptr, V(0, 0, 0), V(1, 0, 0), 0.0f, false);
    ASSERT_EQ(pane->GetShardCount(), 1);
    ASSERT_EQ(pane->GetSplinterCount(), 1);
    auto first = Draw([&] { pane->Render(); });
    EXPECT_NE(At(*first, V(0.0f, 1.0f, 0.0f)), 0u);
    EXPECT_NE(At(*first, V(0.0f, -1.4f, 0.1f)), 0u);
    EXPECT_EQ(At(*first, V(0.0f, 0.0f, 0.0f)), 0u);
    EXPECT_EQ(At(*first, V(0.0f, 1.0f, -1.0f)), 0u);

    for (int step = 0; step < 15; ++step)
        pane->Update();
    const mlVector3D shard = pane->GetShard(0)->m_body.GetPosition();
    EXPECT_LT(shard.z, -0.5f) << "it has fallen";
    auto later = Draw([&] { pane->Render(); });
    EXPECT_NE(At(*later, shard), 0u);
    EXPECT_EQ(At(*later, V(0.0f, 1.0f, 0.0f)), 0u);
    pane->End();
}

