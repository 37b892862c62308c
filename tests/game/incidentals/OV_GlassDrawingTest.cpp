// Glass through a whole console device and the GS model, the camera at (-4, 0, 0) looking along +x
// at a pane in the plane x = 0: without textures, a pane becoming starred (its glass faded, the crack
// disc over it round the impact) and the falling shards and splinters of a break; with the disc's
// textures, a tree's pane after starring, drawn with the cracked-glass texels along its planar map.
// Each is checked at the pixels the camera's projection gives.

#include "tests/game/support/OV_ConsoleGeometrySets.h"
#include "tests/game/support/OV_ScenePictureFixture.h"

#include "game/core/OV_Game.h"
#include "game/incidentals/OV_GlassPanelSet.h"
#include "game/incidentals/OV_GlassRenderBehaviour.h"
#include "game/incidentals/OV_GlassShatter.h"
#include "game/materials/OV_PrimitiveRenderer.h"
#include "game/materials/OV_TextureSource.h"
#include "game/particles/OV_ScheduledObjectArchive.h"

#include "tests/files/HR_TestFolder.h"
#include "tests/render/extras/SP_GBSPTestTrees.h"

#include "platform/lib/CD_Drive.h"
#include "render/extras/gbsp/SP_GBSPTree.h"
#include "render/extras/textures/SP_Texture.h"
#include "render/extras/textures/SP_TextureArchive.h"
#include "render/scene/SP_SurfaceProperties.h"
#include "shell/SH_Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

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
    // Just starred: the glass still shows everywhere, the cracks only faintly over it round the impact.
    behaviour.m_progress = 0.25f;
    auto early = Draw(draw);
    const uint32_t glass = At(*early, V(0.0f, 0.5f, 0.5f));
    EXPECT_GT(PaneGreen(glass), 0u) << std::hex << glass;
    EXPECT_EQ(At(*early, V(0.0f, -0.8f, 0.2f)), glass) << "outside the disc";
    const uint32_t faint = At(*early, V(0.0f, -0.8f, -0.8f));
    EXPECT_GT(PaneGreen(faint), PaneGreen(glass)) << std::hex << faint;
    EXPECT_EQ(At(*early, V(0.0f, 1.5f, 0.0f)), 0u);
    EXPECT_TRUE(behaviour.m_incomplete);

    // Fully progressed: the glass is gone and the white cracks show round the impact, not beyond.
    behaviour.m_progress = 1.0f;
    auto late = Draw(draw);
    const uint32_t impact = At(*late, V(0.0f, -0.8f, -0.8f));
    EXPECT_GT(PaneGreen(impact), PaneGreen(faint)) << std::hex << impact;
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


namespace
{

// The disc's cracked-glass picture: 64 x 64 texels of four bytes (red, green, blue, alpha up to 0x80).
struct CrackTexels
{
    static constexpr int c_size = 64;
    std::vector<uint8_t> m_bytes;

    bool Load()
    {
        std::ifstream file(std::string(ORV_SOURCE_DIR) + "/disc/ORV2/FXTXTR/SHATTERED_GLASS.BTF", std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const size_t chunk = bytes.find("TXTR");
        if (chunk == std::string::npos || bytes.size() < chunk + 8 + 4 * c_size * c_size)
            return false;
        m_bytes.assign(bytes.begin() + static_cast<std::ptrdiff_t>(chunk + 8), bytes.end());
        return true;
    }
    // The alpha of the texel holding a coordinate, wrapped.
    int Alpha(int x, int y) const
    {
        x = (x % c_size + c_size) % c_size;
        y = (y % c_size + c_size) % c_size;
        return m_bytes[static_cast<size_t>(4 * (y * c_size + x) + 3)];
    }
    // The least and the greatest alpha of the four texels a bilinear fetch at (u, v) blends.
    void AlphaRange(float u, float v, int& least, int& greatest) const
    {
        const int x = static_cast<int>(std::floor(u * c_size - 0.5f));
        const int y = static_cast<int>(std::floor(v * c_size - 0.5f));
        least = 255;
        greatest = 0;
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
            {
                least = std::min(least, Alpha(x + dx, y + dy));
                greatest = std::max(greatest, Alpha(x + dx, y + dy));
            }
    }
};

// The texture coordinates at a point of an upright leaf in the plane x = 0, from the coordinates its
// corners carry (an affine map of y and z).
mlVector2D LeafCoordinates(const spxGBSPLeaf& leaf, float y, float z)
{
    const spPrimitiveVertex& a = leaf.m_vertices[0];
    const spPrimitiveVertex& b = leaf.m_vertices[1];
    const spPrimitiveVertex& c = leaf.m_vertices[2];
    const float det = (b.y - a.y) * (c.z - a.z) - (c.y - a.y) * (b.z - a.z);
    const float s = ((y - a.y) * (c.z - a.z) - (c.y - a.y) * (z - a.z)) / det;
    const float t = ((b.y - a.y) * (z - a.z) - (y - a.y) * (b.z - a.z)) / det;
    return mlVector2D(a.u + s * (b.u - a.u) + t * (c.u - a.u), a.v + s * (b.v - a.v) + t * (c.v - a.v));
}

} // namespace

// A two-leaf pane of a tree in the scene, starred from its middle and drawn every step until it is
// static cracked glass: then, over a grid of its points, every point whose texels are all clear is
// black and every point whose texels are all crack shows the crack's blue-white.
TEST_F(ovGlassDrawingTest, AStarredPaneShowsTheCrackedGlassTexelsAlongItsPlanarMap)
{
    CrackTexels texels;
    ASSERT_TRUE(texels.Load());
    const ovTest::ConsoleGeometrySets geometrySets;
    hrTest::UseRepositoryDisc();
    cdDrive::Reset();
    const int loading = spTexture::GetLoadingMode();
    spTexture::SetLoadingMode(1);
    spTextureArchiveSimple archive;
    ovTextureSource source;
    spTexture::SetLoadingMode(loading);

    auto tree = std::make_unique<spxGBSPTree>();
    const spxGBSPLeaf leaves[] = {spTest::Wall(0.0f, -1.0f, -1.0f, 0.0f, 1.0f, -2, 0),
                                  spTest::Wall(0.0f, 0.0f, -1.0f, 1.0f, 1.0f, 0, 0)};
    ASSERT_TRUE(tree->Build(nullptr, 0, leaves, 2, -1, 1));
    tree->GetElement(0)->SetAttribute(c_ovSurfaceAttributeGlass, true);
    tree->SetFarClipScale(1.0f);
    tree->SetParent(m_scene);
    // The scene draws the tree under the view's rendering info, as the game's view does.
    auto drawScene = [&] {
        const ovRenderingInfo info(*m_display, nullptr, 1);
        return Draw([] {});
    };
    ovGlassPanelSet panels(*tree);
    ASSERT_EQ(panels.GetPanelCount(), 1);
    panels.StarGlassPanel(-1, V(0.0f, 0.0f, 0.0f));
    auto starred = [&] {
        return tree->GetConstLeaf(-1)->m_elementIndex == panels.GetStarredElement() &&
               tree->GetConstLeaf(-2)->m_elementIndex == panels.GetStarredElement();
    };
    for (int step = 0; step < 30 && !starred(); ++step)
    {
        drawScene();
        panels.Update();
    }
    ASSERT_TRUE(starred());

    auto picture = drawScene();
    int clear = 0;
    int cracked = 0;
    for (int row = 0; row < 96; ++row)
        for (int column = 0; column < 96; ++column)
        {
            const float y = -0.98f + 1.96f * static_cast<float>(column) / 95.0f;
            const float z = -0.98f + 1.96f * static_cast<float>(row) / 95.0f;
            const mlVector2D uv = LeafCoordinates(*tree->GetConstLeaf(y < 0.0f ? -1 : -2), y, z);
            int least = 0;
            int greatest = 0;
            texels.AlphaRange(uv.x, uv.y, least, greatest);
            const uint32_t pixel = At(*picture, V(0.0f, y, z));
            if (greatest == 0)
            {
                ++clear;
                EXPECT_EQ(pixel, 0u) << "clear glass at " << y << ", " << z;
            }
            else if (least >= 0x40)
            {
                ++cracked;
                EXPECT_GT(pixel >> 16 & 0xFFu, 0x40u) << std::hex << pixel << " crack at " << y << ", " << z;
                EXPECT_GE(pixel >> 16 & 0xFFu, pixel & 0xFFu) << std::hex << pixel << " blue-white";
            }
        }
    // Both kinds of texel are met often enough for the map to be pinned down.
    EXPECT_GT(clear, 3000);
    EXPECT_GT(cracked, 30);
    tree.reset();
}
